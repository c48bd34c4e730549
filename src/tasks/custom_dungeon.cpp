#include "tasks/custom_dungeon.h"

#include "settings/settings_schema.h"
#include "tasks/campaign.h"

namespace zrv {

using namespace custom_dungeon;

namespace {

bool Running(TaskContext& ctx) {
    return ctx.state.running.load();
}

// The count is used up or the target has nothing left: off in memory and in
// the profile, so that a restart does not bring it back.
void SwitchOff(TaskContext& ctx) {
    ctx.settings->customDungeonOn = 0;
    if (ctx.services != nullptr) ctx.services->WriteProfileKey(ini::custom::kSection, ini::kEnabled, "0");
}

// The target's stage, or -1 when the stored choice names none of the list.
int TargetStage(const BotSettings& cfg) {
    const int stage = cfg.customDungeonStage;
    return stage >= kFirstStage && stage < kFirstStage + kMapCount ? stage : -1;
}

}  // namespace

void CustomDungeonRun(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    BotSettings& cfg = *ctx.settings;
    // Off, or on without a map chosen (nothing to aim at).
    if (cfg.customDungeonOn == 0 || TargetStage(cfg) < 0) return;

    int current = OpenStageMap(ctx);
    const ScreenPoint point{cfg.customDungeonX, cfg.customDungeonY};
    if (current < 0) {
        // Grain short for the troops or the map not read: this turn only.
        ClickAndPause(s, battle::CityButton, 1000);
        return;
    }

    if (cfg.customDungeonAllAtOnce != 0) {
        while (current >= 0 && cfg.customDungeonOn != 0 && cfg.customDungeonRuns > 0 && Running(ctx))
            current = CustomDungeonAttack(ctx, point, current);
    } else {
        current = CustomDungeonAttack(ctx, point, current);
    }
    ClickAndPause(s, battle::CityButton, 1000);
}

int CustomDungeonAttack(TaskContext& ctx, ScreenPoint point, int current) {
    using namespace battle;
    GameSurface& s = ctx.surface;
    BotSettings& cfg = *ctx.settings;
    const int target = TargetStage(cfg);
    if (target < 0) return -1;

    bool navigated = false;
    if (current != target) {
        current = NavigateToStage(ctx, current, target);
        if (current < 0) return -1;
        navigated = true;
    }
    // Orders at the reserve: the next turn tries again.
    if (!EnoughOrders(ReadOrders(ctx), cfg.keepTokens)) {
        ClickAndPause(s, CityButton, 1000);
        return -1;
    }
    if (navigated) PacedWait(s, 3000);

    WaitCooldown(ctx, false);
    ClickAndPause(s, point, 1000);

    NumberPair remaining = ReadNumberPairAt(s, RemainingArea);
    for (int read = 0; read < kRemainingReads && remaining.first == -1; ++read) {
        PacedWait(s, 10);
        remaining = ReadNumberPairAt(s, RemainingArea);
    }
    if (remaining.first < 1 && !ProbeColour(s, AttackMark, 100)) {
        // Nothing left to attack: the task is finished.
        ClickAndPause(s, TargetDialogClosePoint, 1000);
        ClickAndPause(s, CityButton, 1000);
        SwitchOff(ctx);
        return -1;
    }

    ClickAndPause(s, AttackPoint, 250);
    if (cfg.playBattles != 0) {
        if (WaitOutBattle(ctx) == -1) ClickAndPause(s, TargetDialogClosePoint, 1000);
    } else {
        PacedWait(s, 3000);
    }

    if (--cfg.customDungeonRuns <= 0) SwitchOff(ctx);
    return current;
}

}  // namespace zrv
