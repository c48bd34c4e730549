#include "tasks/pirate_fight.h"

#include "settings/bot_settings.h"

namespace zrv {

using namespace pirate_fight;

namespace {

// The event's time is up: 16:08 or 21:38 (each until the end of its hour).
bool TimeIsUp(GameSurface& s) {
    const LocalTime t = s.clock->Now();
    for (int i = 0; i < 2; ++i)
        if (t.hour == kEndHours[i] && t.minute >= kEndMinutes[i]) return true;
    return false;
}

// The first wanted ship on the screen, the flagship first, then ship 8 down
// to ship 1: attacked with an unjittered click. Nothing wanted showing: no
// click.
void AttackFirstShip(GameSurface& s, const BotSettings& cfg) {
    for (int k = kShipCount; k >= 0; --k) {
        const bool wanted =
            k == kFlagship ? cfg.attackFlagship != 0 : cfg.pirateShips[static_cast<std::size_t>(k)] != 0;
        if (!wanted) continue;
        const TriplePoint p = FindColourTriple(s, ShipTriples[static_cast<std::size_t>(k)], ShipSearchArea.left,
                                               ShipSearchArea.top, ShipSearchArea.right, ShipSearchArea.bottom);
        if (p.x >= 0) {
            ClickAtExact(s, p.x, p.y);
            return;
        }
    }
}

void ClearCooldown(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    ClickAndPause(s, CooldownClearButton, 1500);
    if (ConfirmPopup(ctx) == 0) ClickAndPause(s, CooldownClearConfirm, 1000);
}

void Fight(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    const std::uint32_t begun = s.clock->TickCount();
    while (true) {
        const int fight = ReadNumberAt(s, FightNumber);
        const int cooldown = ReadNumberAt(s, CooldownNumbers[0]);
        const int otherCooldown = ReadNumberAt(s, CooldownNumbers[1]);
        if (cooldown == -1 && otherCooldown == -1) {
            AttackFirstShip(s, cfg);
        } else if (cooldown != -1 && cfg.pirateCooldown != 0) {
            ClearCooldown(ctx);
        }
        if (fight >= 0 && fight <= kFightOverAtMost) return;
        PacedWait(s, 10);
        if (TimeIsUp(s) || !s.Running()) return;
        if (s.clock->TickCount() - begun >= kFightLoopLimitMs) return;
    }
}

void CollectReward(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    for (int check = 0; check < kRewardChecks && s.Running(); ++check) {
        if (CountPixels(s, RewardProbe) >= kRewardPixels) {
            PacedWait(s, 1000);
            ClickAndPause(s, RewardButton, 1000);
            ClickAndPause(s, kCityButton, 1000);
            return;
        }
        PacedWait(s, 1000);
    }
}

}  // namespace

void PirateFight(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    if (cfg.fightPirates == 0) return;

    TriplePoint icon = FindPattern(s, PirateEventIcon);
    for (int search = 0; search < kIconSearches && icon.x < 0; ++search) {
        icon = FindPattern(s, PirateEventIcon);
        PacedWait(s, 1000);
    }
    // No event showing, or a popup at its entry: the scheduler may start the
    // task again within its window.
    if (icon.x < 0) return;
    ClickXYAndPause(s, icon.x, icon.y, 1000);
    if (ConfirmPopup(ctx) != 0) return;

    (void)WaitForProbe(s, PirateBattleMark);
    PacedWait(s, 3000);
    for (int k = 0; k < cfg.pirateCheers; ++k) ClickAndPause(s, InspireButton, 1000);
    for (int check = 0; check < kStartChecks && s.Running(); ++check) {
        if (CountPixels(s, CountdownProbe) < kCountdownPixels) break;
        PacedWait(s, 1000);
    }
    PacedWait(s, 1000);

    Fight(ctx);

    ClickAndPause(s, EventExit, 1000);
    ClickAndPause(s, kCityButton, 1000);
    CollectReward(ctx);
    // The fight was entered: done for today, whether or not it was fought
    // to its end or its reward showed.
    ctx.marks.pirateFight.doneToday.store(1);
}

bool PirateFightDoneToday(const TaskMarks& marks) {
    return marks.pirateFight.doneToday.load() != 0;
}

void ClearPirateFightDone(TaskMarks& marks) {
    marks.pirateFight.doneToday.store(0);
}

}  // namespace zrv
