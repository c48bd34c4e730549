/*
 * Fights the caves that are enabled and not yet marked done, all from one opening of the stage
 * map. CaveDungeonRun brings up the stage and the cave area, then hands a party cave to
 * PartyCaveEntry and a solo cave to RunSoloAttack; either can end the whole run. The marks in
 * ctx.marks.dungeon and the settings together decide what is pending, and ClearCaveDone makes
 * enabled caves pending again.
 */
#include "tasks/cave_dungeon.h"

#include "tasks/campaign.h"
#include "tasks/npc_elite.h"
#include "tasks/party.h"

namespace zrv {

using namespace cave_dungeon;

namespace {

bool Pending(TaskContext& ctx, int i) {
    const auto k = static_cast<std::size_t>(i);
    return ctx.settings->caveDungeons[k].enabled != 0 && ctx.marks.dungeon.caveDone[k].load() == 0;
}

}  // namespace

void CaveDungeonRun(TaskContext& ctx, bool watch) {
    using namespace battle;
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;

    bool any = false;
    for (int i = 0; i < kCaveCount; ++i) any = any || Pending(ctx, i);
    if (!any) return;

    int current = OpenStageMap(ctx);
    if (current < 0) {
        ClickAndPause(s, CityButton, 1000);
        return;
    }
    // The stage in current is 0 or more from here on, so -1 makes the first pending cave open its
    // area on the map.
    int lastStage = -1;
    for (int i = 0; i < kCaveCount; ++i) {
        if (!Pending(ctx, i)) continue;
        const Cave& cave = CaveTable[static_cast<std::size_t>(i)];
        if (cave.party && cfg.freeTokensLegion != 0 && !FreeOrdersAvailable(ctx, FreeOrderKind::Party)) {
            ClickAndPause(s, CityButton, 1000);
            return;
        }
        bool navigated = false;
        if (current != cave.stage) {
            current = NavigateToStage(ctx, current, cave.stage);
            if (current < 0) {
                ClickAndPause(s, CityButton, 1000);
                return;
            }
            navigated = true;
        }
        if (lastStage != current) ClickAndPause(s, cave.mapPoint, 1000);
        if (navigated) PacedWait(s, 3000);

        if (cave.party) {
            if (PartyCaveEntry(ctx, i, watch) == 0) {
                ClickAndPause(s, CityButton, 1000);
                return;
            }
        } else {
            if (watch && !FirstAttackWatch(ctx, kSoloWatchIntervalMs)) return;
            SoloAttack a;
            a.point = cave.cavePoint;
            a.pointPauseMs = kSoloPointPauseMs;
            // Either choice allows about 3 seconds of retries (30 x 100 ms or 300 x 10 ms); after
            // a navigation the dialog is only polled more often.
            a.remainingReads = navigated ? kFarReads : kNearReads;
            a.remainingRetryMs = navigated ? kFarRetryMs : kNearRetryMs;
            a.payGold = cfg.caveGoldCooldown != 0;
            a.freeOrdersOnly = cfg.freeTokensNpc != 0;
            a.maxAttacks = kSoloAttacksPerVisit;
            const SoloAttackEnd end = RunSoloAttack(ctx, a);
            if (end == SoloAttackEnd::EndRun) return;
            // Ends other than EndRun and Done set no mark here, and the run goes on with the next
            // cave.
            if (end == SoloAttackEnd::Done) ctx.marks.dungeon.caveDone[static_cast<std::size_t>(i)].store(-1);
        }
        lastStage = current;

        // The next cave on the same stage is reached from the cave area.
        const bool nextHere =
            i + 1 < kCaveCount && Pending(ctx, i + 1) && CaveTable[static_cast<std::size_t>(i + 1)].stage == current;
        // Looking one row ahead is enough because at most two caves share a stage and they stand
        // side by side: 孟获 keeps the area open for a pending 孟优 (both stage 17), while 孟优 leaves
        // it because 吕布 is on stage 16.
        if (!nextHere) ClickAndPause(s, CaveAreaExit, 1000);
    }
    ClickAndPause(s, CityButton, 1000);
}

int PartyCaveEntry(TaskContext& ctx, int cave, bool watch) {
    using namespace battle;
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    const Cave& c = CaveTable[static_cast<std::size_t>(cave)];
    int visits = cfg.legionScanCount;
    if (watch && !FirstAttackWatch(ctx, kPartyWatchIntervalMs)) return 0;
    for (;;) {
        if (!EnoughOrders(ReadOrders(ctx), cfg.keepTokens) ||
            (cfg.freeTokensLegion != 0 && !FreeOrdersAvailable(ctx, FreeOrderKind::Party))) {
            ClickAndPause(s, CityButton, 1000);
            return 0;
        }
        ClickAndPause(s, c.cavePoint, 1000);
        if (cfg.forcedScan == 0) {
            for (int read = 0; read < kPartyRemainingReads; ++read) {
                const int attempts = ReadNumberPairAt(s, RemainingArea).first;
                if (attempts == 0) {
                    ClickAndPause(s, TargetDialogClosePoint, 1000);
                    return 1;
                }
                // A negative count is read again; after ten negative reads the attack is clicked
                // all the same.
                if (attempts > 0) break;
                PacedWait(s, kPartyRemainingRetryMs);
            }
        }
        ClickAndPause(s, AttackPoint, 1000);
        if (JoinParty(ctx, cfg.caveGoldCooldown != 0, true) == 0) return 1;
        --visits;
        // The limit is tested after the attempt, so a scan count of 0 still makes one attempt and
        // 3 makes at most three.
        if (!ctx.state.running.load() || visits < 1) return 1;
    }
}

void ClearCaveDone(TaskMarks& marks) {
    for (TaskMark& m : marks.dungeon.caveDone) m.store(0);
}

}  // namespace zrv
