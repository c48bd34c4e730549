#include "tasks/travel.h"

#include "settings/settings_schema.h"
#include "tasks/campaign.h"

namespace zrv {

using namespace travel;

namespace {

// The board's readings count as empty when nothing but blank columns shows;
// a reading of no window at all is not empty.
bool Empty(const ColumnSignature& s) {
    return TrimSignature(s) == "0";
}

bool Found(GameSurface& s, const TriplePattern& p) {
    return FindPattern(s, p).x >= 0;
}

void CloseBoard(GameSurface& s) {
    ClickAndPause(s, TravelClose, 1000);
}

// A fork: advance until the path mark shows, then take the path. False when
// the mark never shows.
bool TakePath(GameSurface& s) {
    for (int attempt = 0; attempt < kAdvanceAttempts && s.Running(); ++attempt) {
        ClickAndPause(s, Advance, 3000);
        if (Found(s, PathMark)) {
            ClickAndPause(s, PathChoice, 3000);
            return true;
        }
    }
    return false;
}

// A fight: its step counter shows, then it goes on like a fork.
bool PlayFight(GameSurface& s) {
    for (int reading = 0; ReadNumberAt(s, StepCounter) < 1; ++reading) {
        if (reading + 1 >= kCounterReadings || !s.Running()) return false;
        PacedWait(s, 1000);
    }
    return TakePath(s);
}

// The trader: his price shows while the pointer rests on him. An offer
// whose price cannot be read is not bought.
void AnswerTrader(GameSurface& s, TriplePoint trader) {
    const int x = trader.x + TraderOffer.x, y = trader.y + TraderOffer.y;
    MoveMouseTo(s, x, y);
    PacedWait(s, 300);
    const TriplePoint tag = FindPattern(s, PriceTag);
    if (tag.x < 0) return;
    ReadingRect price = TraderPrice;
    price.x += tag.x;
    price.y += tag.y;
    const int value = ReadNumberAt(s, price);
    if (value < 0 || value >= kPriceLimit) return;
    ClickXYAndPause(s, x, y, 1000);
    const TriplePoint again = FindColourTriple(s, Trader.colours, TraderDialog.left, TraderDialog.top,
                                               TraderDialog.right, TraderDialog.bottom);
    if (again.x >= 0) ClickXYAndPause(s, again.x + TraderOffer.x, again.y + TraderOffer.y, 1000);
}

void AnswerEvents(GameSurface& s) {
    PacedWait(s, 100);
    if (const TriplePoint p = FindPattern(s, RewardBox); p.x >= 0) ClickXYAndPause(s, p.x, p.y, 1000);
    PacedWait(s, 100);
    if (const TriplePoint p = FindPattern(s, EventA); p.x >= 0)
        ClickXYAndPause(s, p.x + EventAAnswer.x, p.y + EventAAnswer.y, 1000);
    PacedWait(s, 100);
    if (const TriplePoint p = FindPattern(s, Trader); p.x >= 0) AnswerTrader(s, p);
    PacedWait(s, 100);
    if (const TriplePoint p = FindPattern(s, EventB); p.x >= 0)
        ClickXYAndPause(s, p.x + EventBAnswer.x, p.y + EventBAnswer.y, 1000);
}

bool Rolled(GameSurface& s) {
    return !Empty(ReadSignatureAt(s, RollResult[0])) || !Empty(ReadSignatureAt(s, RollResult[1]));
}

}  // namespace

void TravelRun(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    if (ctx.services == nullptr || ctx.services->ReadProfileKey(ini::other2::kSection, ini::other2::kTravel) != "1")
        return;
    ClickAndPause(s, kCityButton, 1000);
    (void)TopUpTroops(ctx);

    const TriplePoint icon = FindPattern(s, TravelIcon);
    if (icon.x < 0) {
        CloseBoard(s);
        return;
    }
    ClickXYAndPause(s, icon.x, icon.y, 1000);
    bool ready = false;
    for (int attempt = 0; attempt < kBoardAttempts && s.Running() && !ready; ++attempt) {
        if (attempt > 0) PacedWait(s, 1000);
        ready = FindPattern(s, BoardReady).x >= 0;
    }
    if (!ready) {
        CloseBoard(s);
        return;
    }
    if (ProbeColour(s, kSidePanelMark, 100)) ClickAndPause(s, kSidePanelToggle, 1000);
    if (ReadNumberPairAt(s, TroopPair).first == 0) {
        CloseBoard(s);
        return;
    }
    PacedWait(s, 1000);
    if (!Empty(ReadSignatureAt(s, DisabledMark))) {
        CloseBoard(s);
        return;
    }
    ColumnSignature movesArea = ReadSignatureAt(s, MovesArea);
    if (Empty(movesArea)) {
        CloseBoard(s);
        return;
    }
    int moves = ReadNumberPairAt(s, MovesPair).first;

    while (s.Running()) {
        if (Empty(movesArea) || moves < 1) break;
        (void)ReadNumberPairAt(s, TroopPair);
        ClickAndPause(s, MoveButton, 1000);
        // Only a readable pair that did not change says the game refused the
        // move; an unreadable one keeps the last count.
        const int now = ReadNumberPairAt(s, MovesPair).first;
        if (now != -1 && now == moves) {
            CloseBoard(s);
            return;
        }
        if (now != -1) moves = now;
        PacedWait(s, 100);
        movesArea = ReadSignatureAt(s, MovesArea);

        bool rolled = false;
        for (int check = 0; check < kRollChecks && s.Running() && !rolled; ++check) {
            rolled = Rolled(s);
            if (!rolled) PacedWait(s, 1000);
        }
        if (!rolled) {
            CloseBoard(s);
            return;
        }

        // The last move may end in a fight.
        if (moves == 0 || Empty(movesArea)) {
            for (int pass = 0; pass < kFightPasses && s.Running(); ++pass) {
                if (ReadNumberAt(s, FightMarker) > 0 && !PlayFight(s)) {
                    CloseBoard(s);
                    return;
                }
                PacedWait(s, 100);
            }
            PacedWait(s, 7000);
        }
        if (ReadNumberAt(s, StepCounter) >= 1) {
            if (!TakePath(s)) {
                CloseBoard(s);
                return;
            }
            continue;
        }
        AnswerEvents(s);
    }
    CloseBoard(s);
}

}  // namespace zrv
