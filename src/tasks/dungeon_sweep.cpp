/*
 * Runs the festival event's fights, opens the toolbar, then calls the runs of the three dungeon
 * kinds in the order the player chose. The festival returns nothing, so a missing icon or a
 * shortage of troops skips that part and the three kinds still run. The watch flag is handed
 * unchanged to every part.
 */
#include "tasks/dungeon_sweep.h"

#include "tasks/campaign.h"
#include "tasks/cave_dungeon.h"
#include "tasks/corps_dungeon.h"
#include "tasks/npc_elite.h"

namespace zrv {

using namespace dungeon_sweep;

// Keeps the table subscript in range: 0 to 5 pass through, while -1 or 6 become 0, the order
// caves, corps, elites.
int DungeonOrderIndex(int chosen) {
    return chosen >= 0 && chosen < kOrderCount ? chosen : 0;
}

void DungeonSweep(TaskContext& ctx, bool watch) {
    FestivalEventRun(ctx, watch);
    EnsureToolbarOpen(ctx);
    for (DungeonKind kind : kDungeonOrders[static_cast<std::size_t>(DungeonOrderIndex(ctx.settings->dungeonOrder))]) {
        switch (kind) {
            case DungeonKind::Caves:
                CaveDungeonRun(ctx, watch);
                break;
            case DungeonKind::Corps:
                CorpsDungeonRun(ctx, watch);
                break;
            case DungeonKind::Elites:
                NpcEliteRun(ctx, watch);
                break;
        }
    }
}

void FestivalEventRun(TaskContext& ctx, bool watch) {
    using namespace battle;
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    if (cfg.festivalOn == 0 || !TopUpTroops(ctx)) return;

    if (ProbeColour(s, SidePanelMark, 100)) ClickAndPause(s, SidePanelToggle, 1000);

    TriplePoint icon;
    // Each search tries the three looks of the icon in turn and stops at the first hit; the pause
    // comes only after all three have missed.
    for (int attempt = 0; attempt < kIconSearches && icon.x < 0; ++attempt) {
        for (const TriplePattern& look : FestivalIconPatterns) {
            icon = FindPattern(s, look);
            if (icon.x >= 0) break;
        }
        if (icon.x < 0) PacedWait(s, 1000);
    }
    if (icon.x < 0) return;

    ClickAndPause(s, {icon.x, icon.y}, 100);
    // Up to 6000 reads with 10 ms pauses, about a minute of waiting, and then the clicks below go
    // out whether or not the number was read.
    for (int read = 0; read < kEventReadyReads && ReadNumberAt(s, EventMapReadyNumber) == -1; ++read)
        PacedWait(s, kEventReadyRetryMs);
    ClickAndPause(s, EventMapEnterPoint, 1000);
    if (ProbeColour(s, EventBonusMark, 100)) ClickAndPause(s, EventBonusPoint, 1000);
    ClickAndPause(s, TargetDialogClosePoint, 1000);

    // A false result ends only the festival; DungeonSweep goes on to the three kinds.
    if (watch && !FirstAttackWatch(ctx, kFirstAttackIntervalMs)) return;

    for (const FestivalTarget& npc : cfg.festivalTargets) {
        for (int round = 0; round < npc.count && ctx.state.running.load(); ++round) {
            WaitCooldown(ctx, cfg.festivalCooldown != 0);
            ClickAndPause(s, {npc.x, npc.y}, 300);
            bool done = false;
            // The dialog gets ten looks, 20 ms apart, to show its button. More than 80 matching
            // pixels close it without a fight; otherwise the attack is clicked below.
            for (int check = 0; check < kDoneChecks && !done; ++check) {
                if (CountPixels(s, FestivalDoneMark) > kDonePixels) {
                    ClickAndPause(s, TargetDialogClosePoint, 1000);
                    done = true;
                } else {
                    PacedWait(s, kDoneCheckMs);
                }
            }
            if (!done) ClickAndPause(s, AttackPoint, 3000);
        }
    }
    ClickAndPause(s, CityButton, 1000);
}

}  // namespace zrv
