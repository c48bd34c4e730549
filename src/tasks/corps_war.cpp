/*
 * Enters the corps war from its configured icon and fights it until the timer runs down. CorpsWar
 * checks the settings, the icon and the war's screen, each a condition for going on, and
 * CorpsWarBattle then loops over inspiring, attacking and reading the timer. The two share the
 * settings record, where the inspire budget is spent.
 */
#include "tasks/corps_war.h"

namespace zrv {

using namespace corps_war;

void CorpsWar(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    if (cfg.corpsWarOn != 1) return;
    const int number = cfg.corpsWarNumber;
    // The range is checked before the subtraction below: 1 to 5 become indexes 0 to 4.
    if (number < 1 || number > static_cast<int>(CorpsWarIcons.size())) return;
    const CorpsWarIcon& icon = CorpsWarIcons[static_cast<std::size_t>(number - 1)];
    if (CountPixels(s, icon.area, IconColour) < kIconPixels) {
        PacedWait(s, 1000);
        return;
    }
    ClickAndPause(s, icon.clickPoint);
    if (ConfirmPopup(ctx) != 0) return;

    bool warScreen = false;
    // Up to 30 looks, 100 ms apart, give the screen about three seconds to appear.
    for (int check = 0; check < kRedChecks && s.Running() && !warScreen; ++check) {
        warScreen = CountPixels(s, RedArea, RedColour) >= kRedPixels;
        if (!warScreen) PacedWait(s, 100);
    }
    if (!warScreen) {
        // The war's screen never showed: nothing is pressed on a screen
        // that is not known; the city view is brought back.
        ClickAndPause(s, kCityButton, 1000);
        return;
    }
    PacedWait(s, 3000);
    if (ReadNumberAt(s, BattleTimer) > 0) {
        CorpsWarBattle(ctx);
        return;
    }
    PacedWait(s, 1000);
}

void CorpsWarBattle(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    BotSettings& cfg = *ctx.settings;
    int countdown = 0;
    bool timerEnded = false;
    for (int passes = kBattlePasses; passes > 0 && !timerEnded;) {
        // Countdown starts at 0, so the first pass inspires and sets it to 26; passes 2 to 27
        // bring it back to 0, and pass 28 inspires again.
        if (cfg.corpsWarCheers > 0 && --countdown < 0) {
            ClickAndPause(s, InspireButton, 1000);
            --cfg.corpsWarCheers;
            countdown = kInspireCountdown;
        }
        if (ReadNumberPairAt(s, LeftCounter).first > 0 || ReadNumberPairAt(s, RightCounter).first > 0)
            ClickAndPause(s, AttackButton, 1000);
        const int t = ReadNumberAt(s, BattleTimer);
        // An unread timer gives -1, which would pass the limit test and end the battle early.
        if (t != -1 && t <= kTimerEndsAt) {
            timerEnded = true;
            break;
        }
        --passes;
        PacedWait(s, 1000);
        if (!s.Running()) return;
    }
    // When the passes run out without the timer ending, the playback is not skipped.
    if (!timerEnded) return;
    PacedWait(s, 10000);
    if (!s.Running()) return;
    for (int round = 0; round < kSkipRounds; ++round) {
        ClickAndPause(s, PlaybackSkipPoints[0], 1000);
        ClickAndPause(s, PlaybackSkipPoints[1], 1000);
        const NumberPair bar = ReadNumberPairAt(s, CityBar);
        if (bar.first > 0 && bar.second > 0) return;
        PacedWait(s, 1000);
    }
}

}  // namespace zrv
