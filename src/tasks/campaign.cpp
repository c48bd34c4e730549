/*
 * Finds the way to a campaign stage and follows battles by reading screen rectangles and clicking
 * fixed points. A rectangle is turned into a column signature, which is either matched against
 * recorded tables or parsed as a number or a pair. Opening the stage map yields the stage index
 * that navigation needs as its start, so the two run in that order. The only state these routines
 * set for later calls is the first-attack mark in the context, which is shared with the tasks that
 * use them.
 */
#include "tasks/campaign.h"

#include <cstdlib>

namespace zrv {

namespace {

// A reading rectangle read by its colour, or by its brightness threshold.
ColumnSignature Read(GameSurface& s, const ReadingRect& r) {
    // A positive threshold wins over the colour: GrainPair, with colour 0 and threshold 500, is
    // read by brightness.
    if (r.threshold > 0) return ReadBrightnessSignature(s, r.x, r.y, r.w, r.h, r.threshold);
    return ReadColourSignature(s, r.x, r.y, r.w, r.h, r.colour);
}

bool InFirstSideGroup(int stage) {
    return stage == 49 || stage == 51 || stage == 53;
}
bool InSecondSideGroup(int stage) {
    return stage == 50 || stage == 52 || stage == 54;
}

// A zero in either number counts as "not normal", just like a failed reading.
bool NormalScreen(const NumberPair& bar) {
    return bar.first > 0 && bar.second > 0;
}

}  // namespace

// ---- the stage map ----

ColumnSignature ReadCurrentTitle(GameSurface& s) {
    return Read(s, stage_map::CurrentTitle);
}

ColumnSignature ReadModeButton(GameSurface& s) {
    return Read(s, stage_map::ModeButtonReading);
}

int FindStageTitle(const RecordedTables& tables, std::string_view reading) {
    return FindSignatureInVariants(tables.Variants(RecordedTable::StageTitleSignatures), reading,
                                   SignatureRule::TrimmedExact);
}

bool IsStageTitle(const RecordedTables& tables, int stage, std::string_view reading) {
    for (const SignatureTable& variant : tables.Variants(RecordedTable::StageTitleSignatures)) {
        // Negative stages are refused before the cast, which would turn them into huge indices.
        if (stage < 0 || static_cast<std::size_t>(stage) >= variant.size()) return false;
        if (SignatureMatches(variant[static_cast<std::size_t>(stage)], reading, SignatureRule::TrimmedExact))
            return true;
    }
    return false;
}

bool ScrollsForward(int current, int target) {
    using stage_map::kFirstSideStage;
    // Index order is not list order here. For side stage 51, stage 18 lies before it and scrolls
    // forward, while 19 lies after it and scrolls back although 51 is the higher index.
    if (current < kFirstSideStage && InFirstSideGroup(target)) return current < 19;
    if (current < kFirstSideStage && InSecondSideGroup(target)) return current < 21;
    if (InFirstSideGroup(current) && target < kFirstSideStage) return target > 19;
    if (InSecondSideGroup(current) && target < kFirstSideStage) return target > 21;
    return target > current;
}

bool TopUpTroops(TaskContext& ctx) {
    using namespace stage_map;
    GameSurface& s = ctx.surface;
    const NumberPair grain = ReadNumberPair(Read(s, GrainPair));
    const NumberPair troops = ReadNumberPair(Read(s, TroopPair));
    // With a capacity of 3000 the third is 1000; 500 troops then need 500 / 25 = 20 grain, so 19
    // grain returns false without a click.
    const int third = troops.second / 3;
    if (troops.first >= third) return true;
    const int needed = (third - troops.first) / kTroopsPerGrain;
    if (needed > grain.first) return false;
    for (const ScreenPoint& p : TopUpClicks) ClickAndPause(s, p, 1000);
    return true;
}

void TopUpTroopsAfterHealthCheck(TaskContext& ctx) {
    (void)TopUpTroops(ctx);
}

int OpenStageMap(TaskContext& ctx) {
    using namespace stage_map;
    GameSurface& s = ctx.surface;
    if (!TopUpTroops(ctx)) return -1;
    ClickAndPause(s, StageMapEntry, 1000);
    // Running out of attempts is not a failure in itself; the title search below decides the
    // result.
    for (int attempt = 0; attempt < kReadyAttempts; ++attempt) {
        if (ReadNumber(Read(s, StageMapReadyNumber)) > 0) break;
        PacedWait(s, 1000);
    }
    PacedWait(s, 1000);

    const std::shared_ptr<const RecordedTables> tables = ctx.recordedTables.Get();
    const SignatureTable modes = tables->Variants(RecordedTable::StageMapModeSignatures)[0];
    if (FindSignature(modes, ReadModeButton(s), SignatureRule::TrimmedExact) >= 0) ClickAndPause(s, ModeButton, 1000);
    PacedWait(s, 1000);

    int stage = -1;
    // The stop flag is checked after each reading, so at least one is made and a title recognised
    // just before a stop is still returned.
    for (int attempt = 0; attempt < kTitleAttempts && stage < 0; ++attempt) {
        stage = FindStageTitle(*tables, TrimSignature(ReadCurrentTitle(s)));
        PacedWait(s, 1000);
        if (!ctx.state.running.load()) break;
    }
    return stage;
}

int NavigateToStage(TaskContext& ctx, int current, int target) {
    using namespace stage_map;
    GameSurface& s = ctx.surface;
    if (current < 0) return -1;
    const bool forward = ScrollsForward(current, target);
    // From stage 10 to 15 the budget is 5 + 13 = 18; the check of the visible rows uses one, which
    // leaves at most 17 scrolls.
    int budget = std::abs(target - current) + kSpareSteps;
    // Holding the shared pointer keeps this set of tables alive for the whole walk.
    const std::shared_ptr<const RecordedTables> tables = ctx.recordedTables.Get();

    ClickAndPause(s, ListEntryPoint, 1000);
    // A target already visible is picked without scrolling. The first row gives (438, 395), the
    // same point as TopRowPick.
    for (const ReadingRect& row : StageListRows) {
        if (IsStageTitle(*tables, target, TrimSignature(Read(s, row)))) {
            ClickAtExact(s, row.x + kRowPickDx, row.y + kRowPickDy);
            PacedWait(s, 1000);
            return target;
        }
    }
    --budget;

    // The first scroll pass compares with an empty reading.
    std::string previous;
    while (budget > 0 && ctx.state.running.load()) {
        std::string reading;
        // Only the row at the leading edge is compared, the bottom one going forward and the top
        // one going back. A click that moved the list by more than one row would skip titles.
        if (forward) {
            ClickAndPause(s, ScrollDown, 1000);
            reading = TrimSignature(Read(s, StageListRows[kListRowCount - 1]));
        } else {
            ClickAndPause(s, ScrollUp, 1000);
            reading = TrimSignature(Read(s, StageListRows[0]));
        }
        // The list no longer moves: its end.
        if (reading == previous) return -1;
        previous = reading;
        if (IsStageTitle(*tables, target, reading)) {
            const ScreenPoint pick = forward ? BottomRowPick : TopRowPick;
            ClickAtExact(s, pick.x, pick.y);
            PacedWait(s, 1000);
            return target;
        }
        --budget;
    }
    return -1;
}

// ---- the battle checks ----

int ReadOrders(TaskContext& ctx) {
    using namespace battle;
    GameSurface& s = ctx.surface;
    int last = -1;
    for (int attempt = 0; attempt < kOrderReadings; ++attempt) {
        const NumberPair orders = ReadNumberPair(Read(s, OrdersArea));
        // Zero orders with a positive maximum is a valid answer and returns at once; only an
        // unreadable pair is retried, for about 6 seconds of waits in all.
        if (orders.first >= 0 && orders.second > 0) return orders.first;
        last = orders.first;
        PacedWait(s, kOrderRetryMs);
    }
    return last;
}

bool EnoughOrders(int orders, int keep) {
    // An unknown count (-1) lets the attacks go on. With 5 to keep, 6 orders pass and 5 do not.
    return orders == -1 || orders > keep;
}

bool FreeOrdersAvailable(TaskContext& ctx, FreeOrderKind kind) {
    using namespace battle;
    GameSurface& s = ctx.surface;
    auto shown = [&s](const ColourProbe& mark) {
        return CountColourPixels(s, mark.left, mark.top, mark.right, mark.bottom, mark.colour) > kFreeOrderPixels;
    };
    // A party fight accepts either mark, an NPC fight only its own.
    if (kind == FreeOrderKind::Party && shown(FreeOrderMarkParty)) return true;
    return shown(FreeOrderMarkNpc);
}

bool CooldownReady(TaskContext& ctx) {
    using namespace battle;
    const ColourProbe& bar = CooldownBarReady;
    return CountColourPixels(ctx.surface, bar.left, bar.top, bar.right, bar.bottom, bar.colour) > kCooldownReadyPixels;
}

void WaitCooldown(TaskContext& ctx, bool payGold) {
    using namespace battle;
    GameSurface& s = ctx.surface;
    // The caller is not told whether the cooldown ended or the checks ran out; CooldownReady
    // answers that.
    for (int check = 0; check < kCooldownChecks && ctx.state.running.load(); ++check) {
        if (CooldownReady(ctx)) return;
        // This is tried again on every pass while the cooldown lasts and the gold reads at least
        // 2. The final confirm click is made only when ConfirmPopup returns 1.
        if (payGold && ReadNumber(Read(s, GoldArea)) >= kClearCooldownGold) {
            const bool markShown = ProbeColour(s, CooldownClearMark, 100);
            ClickAndPause(s, markShown ? CooldownClearPointA : CooldownClearPointB, 1000);
            if (ConfirmPopup(ctx) == 1) ClickAndPause(s, CooldownClearConfirm, 1000);
        }
        PacedWait(s, 1000);
    }
}

int WaitOutBattle(TaskContext& ctx) {
    using namespace battle;
    GameSurface& s = ctx.surface;
    bool battleShown = false;
    for (int check = 0; check < kBattleStartChecks; ++check) {
        // The battle is inferred from the resource bar no longer reading as a valid pair, so a
        // single failed reading is enough to count as its start.
        if (!NormalScreen(ReadNumberPair(Read(s, ResourceBar)))) {
            battleShown = true;
            break;
        }
        PacedWait(s, 1000);
    }
    if (!battleShown) return -1;
    PacedWait(s, 1000);
    // The bar is read only after both clicks, so at least one pair is always made. The 200 rounds
    // amount to about 400 seconds of pauses.
    for (int round = 0; round < kBattleSkipRounds; ++round) {
        ClickAndPause(s, BattleSkipPoints[0], 1000);
        ClickAndPause(s, BattleSkipPoints[1], 1000);
        if (NormalScreen(ReadNumberPair(Read(s, ResourceBar)))) return 1;
    }
    return -1;
}

bool CheckFirstAttackSeen(TaskContext& ctx, std::string_view saved) {
    std::atomic<bool>& seen = ctx.marks.campaign.firstAttackSeen;
    const int now = ReadNumber(Read(ctx.surface, battle::FirstAttackArea));
    // A failed reading (-1) says nothing about the number.
    if (now != -1 && now != ReadNumber(saved)) seen.store(true);
    return seen.load();
}

bool FirstAttackWatch(TaskContext& ctx, std::uint32_t intervalMs) {
    using namespace battle;
    GameSurface& s = ctx.surface;
    if (ctx.marks.campaign.firstAttackSeen.load()) return true;
    PacedWait(s, 1000);
    const ColumnSignature saved = Read(s, FirstAttackArea);
    PacedWait(s, 1000);
    // The interval sets the total patience: 500 ms gives 1000 checks over about 500 seconds. The
    // saved reading is taken once, before the loop, so every check compares with the same starting
    // number.
    for (int check = 0; check < kFirstAttackChecks; ++check) {
        if (CheckFirstAttackSeen(ctx, saved)) return true;
        PacedWait(s, intervalMs);
    }
    ClickAndPause(s, CityButton, 1000);
    return false;
}

}  // namespace zrv
