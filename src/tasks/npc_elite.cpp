/*
 * Attacks the selected elites in table order, moving the stage map only when the next row lies on
 * another stage. NpcEliteRun picks the rows and handles navigation, while RunSoloAttack works on
 * one target and reports why it stopped. That result steers the outer loop: EndRun ends the visit,
 * Done marks the row, and Left keeps the row for a later visit.
 */
#include "tasks/npc_elite.h"

#include "tasks/campaign.h"

namespace zrv {

using namespace npc_elite;

namespace {

bool Running(TaskContext& ctx) {
    return ctx.state.running.load();
}

// Ticked and not done.
bool Pending(TaskContext& ctx, int i) {
    // A row's enabled value of 0 means selected, and a done mark of 0 means still to visit, so
    // both tests look for zero.
    const auto k = static_cast<std::size_t>(i);
    return ctx.settings->eliteRows[k].enabled == 0 && ctx.marks.dungeon.eliteDone[k].load() == 0;
}

}  // namespace

SoloAttackEnd RunSoloAttack(TaskContext& ctx, const SoloAttack& a) {
    using namespace battle;
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    int attacks = 0;
    int attempts = 0;
    do {
        if (!EnoughOrders(ReadOrders(ctx), cfg.keepTokens) ||
            (a.freeOrdersOnly && !FreeOrdersAvailable(ctx, FreeOrderKind::Npc))) {
            // This click already leaves the campaign, so a caller getting EndRun returns without
            // clicking the city button again.
            ClickAndPause(s, CityButton, 1000);
            return SoloAttackEnd::EndRun;
        }
        WaitCooldown(ctx, a.payGold);
        ClickAndPause(s, a.point, a.pointPauseMs);

        NumberPair remaining = ReadNumberPairAt(s, RemainingArea);
        for (int read = 0; read < a.remainingReads && remaining.first == -1; ++read) {
            PacedWait(s, a.remainingRetryMs);
            remaining = ReadNumberPairAt(s, RemainingArea);
        }
        attempts = remaining.first;
        // An unread pair gives -1, so the attack mark decides too: if it shows, one attack is
        // made, and the loop then ends as Left.
        if (attempts <= 0 && !ProbeColour(s, AttackMark, 100)) {
            ClickAndPause(s, TargetDialogClosePoint, 1000);
            return SoloAttackEnd::Done;
        }

        ClickAndPause(s, AttackPoint, 250);
        if (cfg.playBattles != 0) {
            if (WaitOutBattle(ctx) == -1) {
                ClickAndPause(s, TargetDialogClosePoint, 1000);
                return SoloAttackEnd::Left;
            }
        } else {
            PacedWait(s, 3000);
        }
        // attempts was read before this attack. A reading of 1 therefore allows another pass,
        // which reads 0 and, without the attack mark, returns Done. The cap is tested after
        // attacking, so a maxAttacks of 0 still makes one attack.
        ++attacks;
    } while (Running(ctx) && attempts > 0 && (a.maxAttacks < 0 || attacks < a.maxAttacks));
    return SoloAttackEnd::Left;
}

void NpcEliteRun(TaskContext& ctx, bool watch) {
    using namespace battle;
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;

    bool any = false;
    for (int i = 0; i < kEliteCount; ++i) any = any || Pending(ctx, i);
    if (!any) return;

    int current = OpenStageMap(ctx);
    if (current < 0) {
        ClickAndPause(s, CityButton, 1000);
        return;
    }
    for (int i = 0; i < kEliteCount; ++i) {
        if (!Pending(ctx, i)) continue;
        const Elite& e = EliteTable[static_cast<std::size_t>(i)];
        if (current != e.stage) {
            current = NavigateToStage(ctx, current, e.stage);
            if (current < 0) {
                ClickAndPause(s, CityButton, 1000);
                return;
            }
            PacedWait(s, 3000);
        }
        if (watch && !FirstAttackWatch(ctx, kFirstAttackIntervalMs)) return;

        SoloAttack a;
        a.point = e.point;
        a.payGold = cfg.eliteCooldown != 0;
        a.freeOrdersOnly = cfg.freeTokensNpc != 0;
        const SoloAttackEnd end = RunSoloAttack(ctx, a);
        if (end == SoloAttackEnd::EndRun) return;
        // Left stores nothing, so the elite stays pending for the next call.
        if (end == SoloAttackEnd::Done) ctx.marks.dungeon.eliteDone[static_cast<std::size_t>(i)].store(-1);
        PacedWait(s, 1000);
    }
    ClickAndPause(s, CityButton, 1000);
}

void ClearEliteDone(TaskMarks& marks) {
    for (TaskMark& m : marks.dungeon.eliteDone) m.store(0);
}

}  // namespace zrv
