/*
 * These are three once-a-day screen tasks, each guarded by its setting and by a done mark in
 * marks.daily. A task clicks its way into its window, works there and then stores its mark. When
 * its icon is not found, the hunt does not end or the jar window stops answering, it returns
 * before that store, so the next call starts from the beginning. The Clear functions put the marks
 * back to 0.
 */
#include "tasks/daily.h"

#include <cstdlib>

#include "settings/bot_settings.h"

namespace zrv {

using namespace daily;

void ClearHuntMark(TaskMarks& marks) {
    marks.daily.huntDone.store(0);
}
void ClearJarsMark(TaskMarks& marks) {
    marks.daily.jarsDone.store(0);
}
void ClearSignInMark(TaskMarks& marks) {
    marks.daily.signInDone.store(0);
}

namespace {

// A negative x stands for no find; y is not looked at.
bool Found(const TriplePoint& p) {
    return p.x >= 0;
}

}  // namespace

void AutoHunt(TaskContext& ctx) {
    if (ctx.settings->hunting == 0 || ctx.marks.daily.huntDone.load()) return;
    GameSurface& s = ctx.surface;

    ClickAndPause(s, kHuntEntryPoint, 1000);
    // Wait up to 20 rounds for the corner mark. The hunt goes on even if it never shows.
    for (int i = 0; i < kHuntEntryWaits && s.Running(); ++i) {
        if (ProbeColour(s, kCornerMark.probe, 100)) break;
        PacedWait(s, 300);
    }
    if (ProbeColour(s, kSidePanelMark, 100)) ClickAndPause(s, kSidePanelToggle, 1000);

    // The searched area starts at x 76, y 97, so a find is always more than 50 pixels from (0, 0)
    // and the first one is not taken for a repeat.
    int lastX = 0;
    int lastY = 0;
    for (int turn = 1;; ++turn) {
        for (const ProbedPoint& b : kButtonProbes) {
            if (ProbeColour(s, b.probe, 100)) {
                ClickAndPause(s, b.point, 1000);
                break;
            }
        }
        for (int i = 0; i < 6; ++i) {
            const TriplePoint p = FindPattern(s, kAnimalPatterns[i]);
            if (!Found(p)) continue;
            // With the last find at (400, 300), one at (440, 330) is skipped and one at (460, 300)
            // is clicked. The last find is shared by all six patterns and carries over from turn
            // to turn.
            if (std::abs(p.x - lastX) <= kSameAnimalDistance && std::abs(p.y - lastY) <= kSameAnimalDistance) continue;
            const ScreenPoint offset = kAnimalClickOffsets[i];
            ClickAndPause(s, {p.x + offset.x, p.y + offset.y}, 100);
            // Keep the place found, not the place clicked, because the next distance test compares
            // finds with finds.
            lastX = p.x;
            lastY = p.y;
        }
        PacedWait(s, 100);
        // Tested before the turn limit, so a hunt that ends on the last allowed turn still counts
        // as done.
        if (CountPixels(s, kHuntOverMark) >= 1) break;
        if (!s.Running() || turn >= kHuntTurns) return;  // tried again on the next pass
    }
    ctx.marks.daily.huntDone.store(1);
    ClickAndPause(s, kCornerMark.point, 1000);
}

void JarSmash(TaskContext& ctx) {
    if (ctx.settings->smashJars == 0 || ctx.marks.daily.jarsDone.load()) return;
    GameSurface& s = ctx.surface;

    ClickAndPause(s, kCityButton, 1000);
    TriplePoint icon = FindPattern(s, kJarEventIcon);
    // The icon may sit in the folded part of the top bar: unfold it.
    for (int i = 0; i < kJarIconRetries && !Found(icon); ++i) {
        icon = FindPattern(s, kJarEventIcon);
        if (Found(icon)) break;
        const TriplePoint toolbar = FindPattern(s, kToolbarPattern);
        if (Found(toolbar)) ClickAndPause(s, {toolbar.x, toolbar.y}, 3000);
        PacedWait(s, 1000);
    }
    if (!Found(icon)) return;

    ClickAndPause(s, {icon.x, icon.y}, 1000);
    WaitForProbe(s, kJarWindowMark);
    // A readable number skips the smashing, yet the day is still marked as done.
    if (ReadNumberAt(s, kStatusNumber) == -1) {
        // No count shown: smashes are on offer.
        ClickAndPause(s, kSmashStartPoint, 1500);
        int smashes = 0;
        while (s.Running()) {
            if (!ProbeColour(s, kSmashOfferedMark, 100)) break;
            // Tested after the offer probe: if the 24th smash ends the offers, the loop has
            // already left in the normal way.
            if (smashes == kJarSmashLimit) {
                // Still offered after more smashes than the grid holds: the
                // window no longer answers. Reload the page and start again.
                RestartAfterFailure(ctx);
                return;
            }
            // A pick of 22 gives jar 6, which is row 1, column 2, so the click lands at (598,
            // 353).
            ClickAndPause(s, JarPoint(s.random->Next() % kJarCount), 1000);
            ++smashes;
        }
    }
    ClickAndPause(s, kJarClosePoint, 1000);
    ctx.marks.daily.jarsDone.store(1);
}

void DailySignIn(TaskContext& ctx) {
    if (ctx.settings->signIn == 0 || ctx.marks.daily.signInDone.load()) return;
    GameSurface& s = ctx.surface;

    const TriplePoint icon = FindPattern(s, kSignInIcon);
    if (!Found(icon)) return;
    ClickAndPause(s, {icon.x, icon.y}, 100);
    WaitForProbe(s, kWindowMark);
    ClickAndPause(s, kSignInButton, 1000);
    // All five reward points are clicked in turn without checking which of them can be claimed.
    for (const ScreenPoint& p : kRewardPoints) ClickAndPause(s, p, 1000);
    ClickAndPause(s, kClosePoint, 1000);
    ctx.marks.daily.signInDone.store(1);
}

}  // namespace zrv
