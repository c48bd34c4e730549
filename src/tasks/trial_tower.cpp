/*
 * Fights the configured floor again and again until the tokens no longer exceed the number to
 * keep. TowerRun opens the tower, reads page and tokens, and hands each attempt to FightFloor,
 * which turns to the floor, starts the fight and polls for a win or loss mark. Between attempts
 * only the token count is read anew; the page stays the one read at the start.
 */
#include "tasks/trial_tower.h"

#include "settings/bot_settings.h"

namespace zrv {

using namespace trial_tower;

namespace {

// Done means the attempt is over, not that it was won: a missing fight button or too many losses
// also gives Done.
enum class Attempt { Done, Stuck };

void ConfirmAndLeave(GameSurface& s) {
    ClickAndPause(s, ResultConfirmPoint, 1000);
    for (const ScreenPoint& p : LeavePoints) ClickAndPause(s, p, 1000);
}

// Clicks the fight button beside the pattern found: false when neither
// pattern shows.
bool StartFight(GameSurface& s) {
    TriplePoint at = FindPattern(s, FightButtonA);
    if (at.x < 0) at = FindPattern(s, FightButtonB);
    if (at.x < 0) return false;
    ClickXYAndPause(s, at.x + kFightButtonDx, at.y, 1000);
    return true;
}

// One fight of the floor, with its retries.
Attempt FightFloor(TaskContext& ctx, int page, int floor) {
    GameSurface& s = ctx.surface;
    // Clicks are counted from the page passed in, so the tower must show that page here. Floor 20
    // from page 1 takes one click and button index 9; floor 21 takes two and index 0.
    const int wanted = FloorPage(floor);
    for (int i = page; i < wanted; ++i) UnjitteredClickAndPause(s, NextPage, 100);
    for (int i = wanted; i < page; ++i) UnjitteredClickAndPause(s, PreviousPage, 100);
    UnjitteredClickAndPause(s, FloorButtons[FloorButtonIndex(floor)], 1000);
    for (const ScreenPoint& p : EnterPoints) ClickAndPause(s, p, 1000);
    WaitForProbe(s, BattleScreenMark);

    if (TrimSignature(ReadSignatureAt(s, AutomaticPlayBox)) == "0") ClickAndPause(s, AutomaticPlayBoxPoint, 1000);
    if (!StartFight(s)) {
        ConfirmAndLeave(s);
        return Attempt::Done;
    }
    const bool inspire = ctx.settings->towerCheerOnFail != 0;
    // Lowered before it is tested, so 4 allows three retries and the fourth loss leaves.
    int lostBudget = kLostFightBudget;
    for (int turn = 0; s.Running(); ++turn) {
        // Retries do not reset the turn count, so all fights of one attempt share the 75 turns.
        if (turn == kOutcomeTurns) return Attempt::Stuck;
        PacedWait(s, 1500);
        if (CountPixels(s, WonMark) >= 1) {
            ClickAndPause(s, ResultConfirmPoint, 1000);
            break;
        }
        PacedWait(s, 1500);
        if (CountPixels(s, LostMark) >= 1) {
            if (--lostBudget == 0) {
                ConfirmAndLeave(s);
                break;
            }
            ClickAndPause(s, RetryPoint, 1500);
            if (inspire)
                for (int k = 0; k < kInspireClicks; ++k) ClickAndPause(s, InspirePoint, 300);
            if (!StartFight(s)) {
                ConfirmAndLeave(s);
                break;
            }
        }
        PacedWait(s, 1000);
    }
    return Attempt::Done;
}

}  // namespace

void TowerRun(TaskContext& ctx) {
    const BotSettings& cfg = *ctx.settings;
    GameSurface& s = ctx.surface;
    if (cfg.towerOn == 0) return;
    if (ProbeColour(s, kSidePanelMark, 100)) ClickAndPause(s, kSidePanelToggle, 1000);
    ClickAndPause(s, TowerPoint, 3000);
    ClickAndPause(s, TowerPoint, 3000);

    int page = 0;
    for (int reading = 0; reading < kPageReadings && s.Running(); ++reading) {
        page = ReadNumberAt(s, FloorPageNumber);
        if (page > 0) break;
        PacedWait(s, 1000);
    }
    int tokens = ReadNumberAt(s, TokensFirstReading);
    if (tokens == -1 || page <= 0) {
        // The tower screen cannot be read: reload the page.
        RestartAfterFailure(ctx);
        return;
    }
    const int keep = cfg.towerKeepTokens;
    // With a keep value of 0 or more, a later reading of -1 also ends the loop.
    for (int attempt = 0; attempt < kMaxAttempts && s.Running() && tokens > keep; ++attempt) {
        if (FightFloor(ctx, page, cfg.towerFloors) == Attempt::Stuck) {
            // The fight never ends: reload the page.
            RestartAfterFailure(ctx);
            return;
        }
        PacedWait(s, 1000);
        tokens = ReadNumberAt(s, TokensLaterReadings);
    }
    PacedWait(s, 1000);
    ClickAndPause(s, kClosePoint, 1000);
}

}  // namespace zrv
