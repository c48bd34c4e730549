/*
 * Visits the corps dungeons the player has put into slots, in slot order, from one opening of the
 * stage map. CorpsDungeonRun moves the map to each dungeon's stage, and CorpsDungeonEntry joins
 * parties there until the scan count, the orders or the attempts run out. A return of 0 from the
 * entry ends the whole run, 1 moves on to the next slot.
 */
#include "tasks/corps_dungeon.h"

#include "tasks/campaign.h"
#include "tasks/party.h"

namespace zrv {

using namespace corps_dungeon;

namespace {

// Chosen by a slot and not done.
bool Pending(TaskContext& ctx, int d) {
    // The number may come straight from a slot setting, so its range is tested before it is used
    // as an index; 0 counts as no dungeon.
    if (d < 1 || d >= kEntryCount) return false;
    const auto k = static_cast<std::size_t>(d);
    // A stored 0 means chosen.
    return ctx.settings->legionDungeons[k].chosen == 0 && ctx.marks.dungeon.corpsDone[k].load() == 0;
}

}  // namespace

void CorpsDungeonRun(TaskContext& ctx, bool watch) {
    using namespace battle;
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;

    bool any = false;
    for (int d = 1; d < kEntryCount; ++d) any = any || Pending(ctx, d);
    if (!any) return;

    int current = OpenStageMap(ctx);
    if (current < 0) {
        ClickAndPause(s, CityButton, 1000);
        return;
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const int d = cfg.legionSlots[static_cast<std::size_t>(slot)];
        // Asked when the slot's turn comes, so a dungeon marked done by then is passed over even
        // if a later slot names it again.
        if (!Pending(ctx, d)) continue;
        const CorpsDungeon& entry = CorpsDungeonTable[static_cast<std::size_t>(d)];
        if (current != entry.stage) {
            current = NavigateToStage(ctx, current, entry.stage);
            if (current < 0) {
                ClickAndPause(s, CityButton, 1000);
                return;
            }
            PacedWait(s, 3000);
        }
        // When orders run out, the entry has already clicked the city button, so the run just
        // returns.
        if (CorpsDungeonEntry(ctx, d, watch) == 0) return;
        PacedWait(s, 1000);
    }
    ClickAndPause(s, CityButton, 1000);
}

int CorpsDungeonEntry(TaskContext& ctx, int d, bool watch) {
    using namespace battle;
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    const auto k = static_cast<std::size_t>(d);
    int visits = cfg.legionScanCount;
    if (watch && !FirstAttackWatch(ctx, kWatchIntervalMs)) return 0;
    for (;;) {
        // Checked before each visit, since an earlier one may have used up orders.
        if (!EnoughOrders(ReadOrders(ctx), cfg.keepTokens)) {
            ClickAndPause(s, CityButton, 1000);
            return 0;
        }
        if (cfg.freeTokensLegion != 0 && !FreeOrdersAvailable(ctx, FreeOrderKind::Party)) {
            ClickAndPause(s, CityButton, 1000);
            return 0;
        }
        if (d < kEntryCount) ClickAndPause(s, CorpsDungeonTable[k].point, 1000);
        if (cfg.forcedScan == 0) {
            for (int read = 0; read < kRemainingReads; ++read) {
                const int attempts = ReadNumberPairAt(s, RemainingArea).first;
                if (attempts == 0) {
                    ClickAndPause(s, TargetDialogClosePoint, 1000);
                    return 1;
                }
                // A negative count is read again, and once the reads are used up the attack is
                // clicked anyway.
                if (attempts > 0) break;
                PacedWait(s, kRemainingRetryMs);
            }
        }
        ClickAndPause(s, AttackPoint, 1000);
        if (JoinParty(ctx, cfg.legionDungeons[k].goldCooldown == 0, false) == 0) return 1;
        --visits;
        if (!ctx.state.running.load() || visits < 1) return 1;
    }
}

void ClearCorpsDone(TaskMarks& marks) {
    for (TaskMark& m : marks.dungeon.corpsDone) m.store(0);
}

}  // namespace zrv
