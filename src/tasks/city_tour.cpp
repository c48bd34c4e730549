/*
 * Walks the city building table row by row and works each building's dialog by clicking fixed
 * points and reading numbers, colours and names off the screen. A row is visited while its skip
 * setting and its tourDone mark are both 0; several handlers set the mark when they find nothing
 * left to do. A handler that opens a window clicks it closed before it returns, so that the next
 * row can start from the city view. The patrol leaves each visit to one of two decision functions,
 * whose result 1 ends the visits and 0 lets the next one follow.
 */
#include "tasks/city_tour.h"

#include <atomic>
#include <cstdio>

#include "settings/bot_settings.h"
#include "tasks/toolkit.h"

namespace zrv {

namespace {

// [巡查] option flags, in the order of the settings record.
constexpr int kOptionDisabled = 0;    // 禁用
constexpr int kOptionPrincess = 1;    // 公主(金币)
constexpr int kOptionNoneHammer = 2;  // 一个没有(铁锤)
constexpr int kOptionTwoHammer = 4;   // 任意两个(铁锤)

// Patrol visits per tour. The game ends a visit long before this (each one
// costs silver); the bound keeps a screen that stopped answering from
// holding the tour for ever.
constexpr int kMaxPatrolVisits = 100;
// Extra reads of a count that is not readable yet. With the pause of one second after a miss, a
// handler waits about ten seconds before it takes the count as it stands.
constexpr int kRetries = 10;

const BotSettings& Cfg(TaskContext& ctx) {
    return *ctx.settings;
}

void WaitForWindow(TaskContext& ctx) {
    WaitForProbe(ctx.surface, kWindowMark);
}

bool Option(TaskContext& ctx, int index) {
    return Cfg(ctx).patrolOptions[static_cast<std::size_t>(index)] != 0;
}

// The grain market row is switched by the derived grain-trade switch (the
// loader leaves the row's own column untouched).
int RowSkip(TaskContext& ctx, int row) {
    // Whichever setting the value comes from, anything other than 0 makes the tour pass the row
    // by.
    if (row == tour::kMarketRow) return Cfg(ctx).grainTradeOn;
    return Cfg(ctx).cityBuildings[static_cast<std::size_t>(row)].tourSkip;
}

void MarkDone(TaskContext& ctx, int row) {
    ctx.marks.cityBuildings[static_cast<std::size_t>(row)].tourDone.store(-1);
}

ScreenPoint BuildingPoint(int row) {
    return kCityBuildingTable[static_cast<std::size_t>(row)].clickPoint;
}

void Meetings(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    ClickAndPause(s, tour::kMeetingMenuPoint, 1000);
    WaitForWindow(ctx);
    ClickAndPause(s, tour::kMeetingTabPoint, 1000);
    int m = ReadNumberAt(s, tour::kMeetingCount);
    for (int i = 0; i < kRetries && m < 0; ++i) {
        m = ReadNumberAt(s, tour::kMeetingCount);
        PacedWait(s, 1000);
    }
    if (m <= 0) {
        MarkDone(ctx, tour::kMeetingRow);
    } else {
        // The count is read once and fixes the number of clicks; the 3 seconds after each click
        // let the game finish before the next one.
        for (int i = 0; i < m; ++i) ClickAndPause(s, tour::kMeetingButton, 3000);
    }
    ClickAndPause(s, kClosePoint, 1000);
}

void Volunteers(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    ClickAndPause(s, BuildingPoint(tour::kVolunteersRow), 1000);
    ClickAndPause(s, tour::kVolunteersButton, 1000);
    ClickAndPause(s, kPopupClosePoint.point, 1000);
}

void Patrol(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    // Leaves before the building is opened and without a done mark, so switching the patrol on
    // again takes effect on the next tour.
    if (Option(ctx, kOptionDisabled)) return;
    ClickAndPause(s, BuildingPoint(kPatrolRow), 1000);
    ClickAndPause(s, tour::kPatrolEntryPoint, 1000);
    WaitForWindow(ctx);
    NumberPair count = ReadNumberPairAt(s, tour::kPatrolCount);
    // A usable pair has a first number of 0 or more and a second of at least 1; anything else is
    // read again.
    for (int i = 0; i < kRetries && (count.first < 0 || count.second < 1); ++i) {
        count = ReadNumberPairAt(s, tour::kPatrolCount);
        PacedWait(s, 1000);
    }
    if (count.first > 0) {
        const bool princess = Option(ctx, kOptionPrincess);
        for (int visit = 0; visit < kMaxPatrolVisits; ++visit) {
            // Silver is read afresh before each visit because visits cost silver. Both floors
            // apply: with patrolKeepSilver 0 a reading of 4999 stops and 5000 goes on, with 20000
            // a reading of 12000 stops. A negative reading is below the fixed minimum and stops
            // too.
            const int silver = ReadNumberPairAt(s, tour::kSilver).first;
            if (!s.Running() || silver < tour::kPatrolMinimumSilver || silver < Cfg(ctx).patrolKeepSilver) break;
            if ((princess ? PrincessPatrolDecision(ctx) : PatrolDecision(ctx)) != 0) break;
            PacedWait(s, 3000);
        }
    }
    // This is the count from before the visits. A tour that made visits therefore leaves the row
    // open, and a later tour that reads 0 marks it; an unreadable count never marks it.
    if (count.first == 0) MarkDone(ctx, kPatrolRow);
    PacedWait(s, 1000);
    ClickAndPause(s, kClosePoint, 1000);
}

void Delegation(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = Cfg(ctx);
    ClickAndPause(s, tour::kDelegationMenuPoint, 1000);
    WaitForWindow(ctx);
    ClickAndPause(s, tour::kDelegationTabPoint, 1000);
    ClickAndPause(s, cfg.warTools == 0 ? tour::kWarGearTab : tour::kEquipmentTab, 1000);
    int t = ReadNumberAt(s, tour::kDelegationTimer);
    bool first = false, second = false;
    // Delegating goes on only while the timer reads -1, that is, while no number shows. A timer
    // already running on entry skips the loop altogether.
    for (int tries = tour::kDelegationTries; s.Running() && t == -1 && tries > 0; --tries) {
        ClickAndPause(s, tour::kDelegateButton, 1500);
        // Tested before the two flags change, so a refused click does not count as a delegation.
        if (CountPixels(s, tour::kDelegationRefused) > 0) break;
        // The order matters: second looks at first before first is set, so round one sets only
        // first and round two sets both. The bag slots below are clicked only after at least two
        // rounds.
        if (first) second = true;
        first = true;
        t = ReadNumberAt(s, tour::kDelegationTimer);
        // The result is drawn in one of two places, and the colours must be counted in the right
        // one. Exactly 40 pixels still means the narrow area, 41 the wide one.
        const Area& area = CountPixels(s, tour::kWideResultTest) > tour::kWideResultMinimum ? tour::kWideResultArea
                                                                                            : tour::kNarrowResultArea;
        const bool keep = CountPixels(s, area, tour::kPurpleResult) > 0 || CountPixels(s, area, tour::kRedResult) > 0 ||
                          (cfg.keepYellowGear != 0 && CountPixels(s, area, tour::kYellowResult) > 0);
        if (keep) {
            ClickAndPause(s, tour::kKeepButton, 1000);
        } else {
            ClickAndPause(s, tour::kDiscardButton, 1000);
            // The confirmation can show at two heights or not at all. The lower place is tested
            // first and at most one of the two points is clicked.
            if (CountPixels(s, tour::kDiscardConfirmLower) >= tour::kDiscardConfirmMinimum)
                ClickAndPause(s, tour::kDiscardConfirmLowerPoint, 1000);
            else if (CountPixels(s, tour::kDiscardConfirmUpper) >= tour::kDiscardConfirmMinimum)
                ClickAndPause(s, tour::kDiscardConfirmUpperPoint, 1000);
        }
    }
    if (ProbeColour(s, kSidePanelMark, 100)) ClickAndPause(s, kSidePanelToggle, 1000);
    if (first && second)
        for (const ScreenPoint& slot : tour::kBagSlots) ClickAndPause(s, slot, 1000);
    ClickAndPause(s, kClosePoint, 1000);
}

void Production(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = Cfg(ctx);
    ClickAndPause(s, BuildingPoint(tour::kProductionRow), 1000);
    ClickAndPause(s, tour::kProductionEntryPoint, 1500);
    WaitForWindow(ctx);
    int f = ReadNumberAt(s, tour::kProductionFreeCount);
    for (int i = 0; i < kRetries && f < 0; ++i) {
        f = ReadNumberAt(s, tour::kProductionFreeCount);
        if (f < 0) PacedWait(s, 1000);
    }
    if (f <= 0) {
        MarkDone(ctx, tour::kProductionRow);
    } else {
        // The box is clicked only when its probe colour is missing, so one that is already ticked
        // is left alone.
        if (cfg.dropRate != 0 && !ProbeColour(s, tour::kDropRateBox.probe, 100))
            ClickAndPause(s, tour::kDropRateBox.point, 1000);
        // Goods are chosen only when the status shows no number. A flag of 0 marks the wanted
        // goods and the first such row wins: flags 1, 0, 0, 1 click the second row and no other.
        if (ReadNumberAt(s, tour::kProductionStatus) == -1) {
            for (std::size_t k = 0; k < tour::kGoodsRows.size(); ++k)
                if (cfg.productionGoods[k].on == 0) {
                    ClickAndPause(s, tour::kGoodsRows[k], 1000);
                    break;
                }
        }
    }
    ClickAndPause(s, kClosePoint, 1000);
}

void GrainMarket(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = Cfg(ctx);
    ClickAndPause(s, BuildingPoint(tour::kMarketRow), 1000);
    ClickAndPause(s, tour::kMarketEntryPoint, 1000);
    WaitForWindow(ctx);
    const float p = static_cast<float>(ReadDecimalAt(s, tour::kGrainPrice));
    // Without a readable price nothing is traded or announced, and the black grain below is left
    // alone too.
    if (p > 0.0f) {
        // At most one trade a visit, and buying comes first: with both switches on, a buy price of
        // 1.20, a sell price of 1.00 and a reading of 1.10, grain is bought.
        if (cfg.buyGrain != 0 && p <= cfg.buyPrice) {
            ClickAndPause(s, tour::kBuyGrain, 1000);
            ClickAndPause(s, tour::kBuyGrainConfirm, 1000);
        } else if (cfg.sellGrain != 0 && p >= cfg.sellPrice) {
            ClickAndPause(s, tour::kSellGrain, 1000);
            ClickAndPause(s, tour::kSellGrainConfirm, 1000);
        }
        // The notice depends on the two price limits but not on the buy and sell switches. The
        // remembered price keeps an unchanged reading from raising it again on each tour; a
        // different price within the limits raises it anew.
        if (cfg.grainPriceNotice != 0 && p != ctx.marks.cityTour.lastNoticedPrice.load() &&
            (p <= cfg.buyPrice || p >= cfg.sellPrice)) {
            char text[64];
            std::snprintf(text, sizeof text, "现在粮价:%.2f", static_cast<double>(p));
            ShowTrayNotice(ctx, text);
            ctx.marks.cityTour.lastNoticedPrice.store(p);
            ctx.marks.cityTour.priceNoticeShown.store(true);
        }
        if (cfg.sellGrain != 0 && cfg.buyGrain == 0 && ctx.marks.cityTour.priceNoticeShown.load())
            MarkDone(ctx, tour::kMarketRow);
        // Read after the grain trade above, so that the reserve is compared with the silver shown
        // once that trade has been clicked.
        const int silver = ReadNumberPairAt(s, tour::kMarketSilver).first;
        if (cfg.buyBlackGrain != 0 && silver >= cfg.keepSilver) {
            PacedWait(s, 1000);
            const float q = static_cast<float>(ReadDecimalAt(s, tour::kBlackGrainPrice));
            PacedWait(s, 1000);
            // An unreadable price (-1) is no price: it never buys.
            if (q > 0.0f && q <= cfg.blackGrainPrice) {
                ClickAndPause(s, tour::kBuyBlackGrain, 1000);
                ClickAndPause(s, tour::kBuyBlackGrainConfirm, 1000);
            }
        }
    }
    ClickAndPause(s, kClosePoint, 1000);
}

bool Matches(std::string_view trimmed, const std::array<VisitorSet, 4>& sets, std::size_t slot) {
    for (const VisitorSet& set : sets)
        if (trimmed == set[slot]) return true;
    return false;
}

std::string ReadVisitor(TaskContext& ctx, std::size_t slot) {
    return TrimSignature(ReadSignatureAt(ctx.surface, patrol::kVisitorName[slot]));
}

}  // namespace

// Puts each slot in class A, class B or neither. A is tried first and B only if it fails, so a
// slot is never in both and the two counts of PatrolDecision add up to at most 3.
VisitorClasses PatrolVisitorScan(TaskContext& ctx) {
    VisitorClasses v;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string name = ReadVisitor(ctx, i);
        if (Matches(name, patrol::PatrolVisitorSignatures::kClassA, i))
            v.a[i] = true;
        else if (Matches(name, patrol::PatrolVisitorSignatures::kClassB, i))
            v.b[i] = true;
    }
    return v;
}

int PatrolDecision(TaskContext& ctx) {
    const VisitorClasses v = PatrolVisitorScan(ctx);
    int a = 0, b = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        a += v.a[i] ? 1 : 0;
        b += v.b[i] ? 1 : 0;
    }
    const bool none = Option(ctx, kOptionNoneHammer);
    const bool two = Option(ctx, kOptionTwoHammer);
    // Clicks the buttons of the slots the predicate picks and returns 0, so using it as the return
    // value also tells Patrol to go on with another visit.
    auto clickSlotsWhere = [&](auto keep) {
        for (std::size_t i = 0; i < 3; ++i)
            if (keep(i)) UnjitteredClickAndPause(ctx.surface, patrol::kSlotButton[i], 100);
        return 0;
    };
    if (a == 3 || b == 3) {
        ClickAndPause(ctx.surface, patrol::kFinishingButton, 1000);
        return 1;
    }
    if (a == 0 && b == 0) {
        if (none) return clickSlotsWhere([](std::size_t) { return true; });
        ClickAndPause(ctx.surface, patrol::kFinishingButton, 100);
        return 1;
    }
    // Class A leads. A count of 1 means no B is present; with two A the other slot is clicked
    // whatever it holds: A, B, A clicks the middle button only.
    if (a > b) {
        if (a == 1 && two) {
            ClickAndPause(ctx.surface, patrol::kFinishingButton, 100);
            return 1;
        }
        return clickSlotsWhere([&](std::size_t i) { return !v.a[i]; });
    }
    // The counts are equal and not 0, and three slots leave room only for one of each, so the
    // single slot that is in neither class is clicked.
    if (a == b) {
        if (two) {
            ClickAndPause(ctx.surface, patrol::kFinishingButton, 100);
            return 1;
        }
        return clickSlotsWhere([&](std::size_t i) { return !v.a[i] && !v.b[i]; });
    }
    // Class B leads here, the mirror of the case above: a count of 1 means there is no A.
    if (b == 1 && two) {
        ClickAndPause(ctx.surface, patrol::kFinishingButton, 100);
        return 1;
    }
    return clickSlotsWhere([&](std::size_t i) { return !v.b[i]; });
}

int PrincessPatrolDecision(TaskContext& ctx) {
    const std::string name = ReadVisitor(ctx, 2);
    for (std::string_view princess : patrol::PatrolVisitorSignatures::kPrincess)
        if (name == princess) {
            ClickAndPause(ctx.surface, patrol::kFinishingButton, 1000);
            return 1;
        }
    // Only the third slot matters in this mode, so the other two buttons are left alone.
    ClickAndPause(ctx.surface, patrol::kSlotButton[2], 100);
    return 0;
}

void CityBuildingTour(TaskContext& ctx) {
    // The row helpers read the settings without a test of their own, so this check has to come
    // before the loop.
    if (ctx.settings == nullptr) return;
    for (int row = 0; row < kCityBuildingCount; ++row) {
        if (RowSkip(ctx, row) != 0 || ctx.marks.cityBuildings[static_cast<std::size_t>(row)].tourDone.load() != 0)
            continue;
        switch (row) {
            case tour::kMeetingRow:
                Meetings(ctx);
                break;
            case tour::kVolunteersRow:
                Volunteers(ctx);
                break;
            case kPatrolRow:
                Patrol(ctx);
                break;
            case tour::kDelegationRow:
                Delegation(ctx);
                break;
            case tour::kProductionRow:
                Production(ctx);
                break;
            case tour::kMarketRow:
                GrainMarket(ctx);
                break;
            default:
                break;
        }
    }
}

}  // namespace zrv
