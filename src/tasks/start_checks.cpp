/*
 * Carries out two start-time errands on the game's menus: joining the elite group and learning the
 * player's own names for the party list to compare. EliteJoin is held back by an in-memory flag
 * and by a key in the profile file, which outlasts the process. OwnCorpsNames fills two remembered
 * texts and reads the lines only while either is still uncaptured.
 */
#include "tasks/start_checks.h"

#include <cctype>
#include <string>

#include "settings/settings_schema.h"

namespace zrv {

using namespace start_checks;

namespace {

// A profile value as the program reads numbers: its leading decimal digits.
long LeadingNumber(const std::string& text) {
    long n = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        n = n * 10 + (c - '0');
        // Stopping past 1000000 keeps a long digit string from overflowing. Text without a leading
        // digit gives 0, and "1x" gives 1.
        if (n > 1000000) break;
    }
    return n;
}

std::string ReadSignature(GameSurface& s, const ReadingRect& r) {
    return ReadColourSignature(s, r.x, r.y, r.w, r.h, r.colour);
}

int CountIn(GameSurface& s, const Area& a, Colorref colour) {
    return CountColourPixels(s, a.left, a.top, a.right, a.bottom, colour);
}

// Reads a name line; a blank reading leaves the remembered name as it is.
void CaptureName(GameSurface& s, const ReadingRect& line, MarkText& name) {
    const std::string read = TrimSignature(ReadSignature(s, line));
    if (!IsBlankSignature(read)) name.Store(read);
}

bool Captured(const MarkText& name) {
    return name.Load() != kNameNotCaptured;
}

}  // namespace

int EliteJoin(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    StartCheckMarks& marks = ctx.marks.startChecks;
    if (ctx.settings->plunderWarJoinElite == 0 || marks.eliteChecked.load()) return 0;
    // Set before the first click, so an attempt that ends early is not repeated until
    // ClearEliteCheck runs.
    marks.eliteChecked.store(true);

    if (ctx.services == nullptr) return 0;
    if (LeadingNumber(ctx.services->ReadProfileKey(ini::elite::kStateSection, ini::elite::kJoined)) != 0) return 0;

    ClickAndPause(s, kEliteMenuPoint, 1000);
    if (ConfirmPopup(ctx) != 0) return 0;

    WaitForProbe(s, kEliteWindowMark);
    ClickAndPause(s, kEliteTab, 1000);
    WaitForProbe(s, kWindowMark);

    int count = 0;
    for (int i = 0; i < kJoinTestAttempts; ++i) {
        count = CountIn(s, kJoinButtonTest, kConfirmText);
        // Any count from 1 to 149 ends the polling, but the click below needs at least 61. A count
        // of 40 stops the loop without joining, while 0 or 150 is measured again.
        if (count >= kJoinTestLow && count <= kJoinTestHigh) break;
        PacedWait(s, 100);
    }
    if (count >= kJoinButtonLow && count <= kJoinTestHigh) {
        ClickAndPause(s, kJoinButton, 1000);
        ctx.services->WriteProfileKey(ini::elite::kStateSection, ini::elite::kJoined, "1");
    }

    ClickAndPause(s, kEliteClosePoint, 1000);
    return 1;
}

void OwnCorpsNames(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    StartCheckMarks& marks = ctx.marks.startChecks;

    ClickAndPause(s, kCorpsMenuPoint, 1000);
    for (int i = 0; i < kCorpsPanelAttempts; ++i) {
        if (ReadNumberAt(ctx, kCorpsPanelNumber) >= 1) break;
        PacedWait(s, 1000);
    }

    // Once both names are known only the reading is skipped; the panel is still opened and closed.
    if (!Captured(marks.ownNameFirst) || !Captured(marks.ownNameSecond)) {
        for (int i = 0; i < kCorpsNameAttempts; ++i) {
            PacedWait(s, 1000);
            // Both lines are read in each round, so a name already captured is replaced by a later
            // non-blank reading.
            CaptureName(s, kFirstNameLine, marks.ownNameFirst);
            PacedWait(s, 1000);
            CaptureName(s, kSecondNameLine, marks.ownNameSecond);
            if (Captured(marks.ownNameFirst) && Captured(marks.ownNameSecond)) break;
        }
    }

    ClickAndPause(s, kClosePoint, 1000);
}

void ClearEliteCheck(TaskMarks& marks) {
    // The profile key is untouched, so a recorded join still makes EliteJoin return 0.
    marks.startChecks.eliteChecked.store(false);
}

}  // namespace zrv
