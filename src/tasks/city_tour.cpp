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
constexpr int kRetries = 10;

const BotSettings& Cfg(TaskContext& ctx) {
    return *ctx.settings;
}

void Click(TaskContext& ctx, ScreenPoint p) {
    ClickAndPause(ctx.surface, p);
}

void WaitForWindow(TaskContext& ctx) {
    WaitForProbe(ctx.surface, kWindowMark);
}

int CountIn(TaskContext& ctx, const TourArea& a, unsigned colour) {
    return CountColourPixels(ctx.surface, a.left, a.top, a.right, a.bottom, colour);
}

ColumnSignature Brightness(TaskContext& ctx, const TourRect& r, int threshold) {
    return ReadBrightnessSignature(ctx.surface, r.x, r.y, r.w, r.h, threshold);
}

ColumnSignature Colour(TaskContext& ctx, const TourRect& r, unsigned colour) {
    return ReadColourSignature(ctx.surface, r.x, r.y, r.w, r.h, colour);
}

bool Option(TaskContext& ctx, int index) {
    return Cfg(ctx).patrolOptions[static_cast<std::size_t>(index)] != 0;
}

// The grain market row is switched by the derived grain-trade switch (the
// loader leaves the row's own column untouched).
int RowSkip(TaskContext& ctx, int row) {
    if (row == tour::kMarketRow) return Cfg(ctx).grainTradeOn;
    return Cfg(ctx).cityBuildings[static_cast<std::size_t>(row)].tourSkip;
}

void MarkDone(TaskContext& ctx, int row) {
    ctx.marks.cityBuildings[static_cast<std::size_t>(row)].tourDone.store(-1);
}

ScreenPoint BuildingPoint(int row) {
    return kCityBuildings[static_cast<std::size_t>(row)].clickPoint;
}

void Meetings(TaskContext& ctx) {
    Click(ctx, tour::kMeetingMenu);
    WaitForWindow(ctx);
    Click(ctx, tour::kMeetingTab);
    int m = ReadNumber(Brightness(ctx, tour::kMeetingCount, tour::kMeetingCountThreshold));
    for (int i = 0; i < kRetries && m < 0; ++i) {
        m = ReadNumber(Brightness(ctx, tour::kMeetingCount, tour::kMeetingCountThreshold));
        PacedWait(ctx.surface, 1000);
    }
    if (m <= 0) {
        MarkDone(ctx, tour::kMeetingRow);
    } else {
        for (int i = 0; i < m; ++i) ClickXYAndPause(ctx.surface, tour::kMeetingButton.x, tour::kMeetingButton.y, 3000);
    }
    Click(ctx, kClosePoint);
}

void Volunteers(TaskContext& ctx) {
    Click(ctx, BuildingPoint(tour::kVolunteersRow));
    Click(ctx, tour::kVolunteersButton);
    Click(ctx, kPopupClosePoint.point);
}

NumberPair ReadPatrolCount(TaskContext& ctx) {
    return ReadNumberPair(Colour(ctx, tour::kPatrolCount, tour::kPatrolCountColour));
}

void Patrol(TaskContext& ctx) {
    if (Option(ctx, kOptionDisabled)) return;
    Click(ctx, BuildingPoint(kPatrolRow));
    Click(ctx, tour::kPatrolEntry);
    WaitForWindow(ctx);
    NumberPair count = ReadPatrolCount(ctx);
    for (int i = 0; i < kRetries && (count.first < 0 || count.second < 1); ++i) {
        count = ReadPatrolCount(ctx);
        PacedWait(ctx.surface, 1000);
    }
    if (count.first > 0) {
        const bool princess = Option(ctx, kOptionPrincess);
        for (int visit = 0; visit < kMaxPatrolVisits; ++visit) {
            const int silver = ReadNumberPair(Brightness(ctx, tour::kSilver, tour::kPatrolSilverThreshold)).first;
            if (!ctx.surface.Running() || silver < tour::kPatrolMinimumSilver || silver < Cfg(ctx).patrolKeepSilver)
                break;
            if ((princess ? PrincessPatrolDecision(ctx) : PatrolDecision(ctx)) != 0) break;
            PacedWait(ctx.surface, 3000);
        }
    }
    if (count.first == 0) MarkDone(ctx, kPatrolRow);
    PacedWait(ctx.surface, 1000);
    Click(ctx, kClosePoint);
}

void Delegation(TaskContext& ctx) {
    const BotSettings& cfg = Cfg(ctx);
    Click(ctx, tour::kDelegationMenu);
    WaitForWindow(ctx);
    Click(ctx, tour::kDelegationTab);
    Click(ctx, cfg.warTools == 0 ? tour::kWarGearTab : tour::kEquipmentTab);
    int t = ReadNumber(Colour(ctx, tour::kDelegationTimer, tour::kDelegationTimerColour));
    bool first = false, second = false;
    for (int tries = tour::kDelegationTries; ctx.surface.Running() && t == -1 && tries > 0; --tries) {
        ClickXYAndPause(ctx.surface, tour::kDelegateButton.x, tour::kDelegateButton.y, 1500);
        if (CountIn(ctx, tour::kRefusedArea, tour::kRefusedColour) > 0) break;
        if (first) second = true;
        first = true;
        t = ReadNumber(Colour(ctx, tour::kDelegationTimer, tour::kDelegationTimerColour));
        const TourArea& area = CountIn(ctx, tour::kWideResultTest, kConfirmText) > tour::kWideResultMinimum
                                   ? tour::kWideResult
                                   : tour::kNarrowResult;
        const bool keep = CountIn(ctx, area, tour::kPurpleResult) > 0 || CountIn(ctx, area, tour::kRedResult) > 0 ||
                          (cfg.keepYellowGear != 0 && CountIn(ctx, area, tour::kYellowResult) > 0);
        if (keep) {
            Click(ctx, tour::kKeepButton);
        } else {
            Click(ctx, tour::kDiscardButton);
            if (CountIn(ctx, tour::kDiscardConfirmLower, kConfirmText) >= tour::kDiscardConfirmMinimum)
                Click(ctx, tour::kDiscardConfirmLowerPoint);
            else if (CountIn(ctx, tour::kDiscardConfirmUpper, kConfirmText) >= tour::kDiscardConfirmMinimum)
                Click(ctx, tour::kDiscardConfirmUpperPoint);
        }
    }
    if (ProbeColour(ctx.surface, kSidePanelMark, 100)) Click(ctx, kSidePanelToggle);
    if (first && second)
        for (const ScreenPoint& slot : tour::kBagSlots) Click(ctx, slot);
    Click(ctx, kClosePoint);
}

int ReadFreeProductions(TaskContext& ctx) {
    return ReadNumber(Colour(ctx, tour::kProductionFree, tour::kProductionFreeColour));
}

void Production(TaskContext& ctx) {
    const BotSettings& cfg = Cfg(ctx);
    Click(ctx, BuildingPoint(tour::kProductionRow));
    ClickXYAndPause(ctx.surface, tour::kProductionEntry.x, tour::kProductionEntry.y, 1500);
    WaitForWindow(ctx);
    int f = ReadFreeProductions(ctx);
    for (int i = 0; i < kRetries && f < 0; ++i) {
        f = ReadFreeProductions(ctx);
        if (f < 0) PacedWait(ctx.surface, 1000);
    }
    if (f <= 0) {
        MarkDone(ctx, tour::kProductionRow);
    } else {
        const auto& box = tour::kDropRateBox;
        if (cfg.dropRate != 0 &&
            !ProbeColour(ctx.surface, ColourProbe{box.left, box.top, box.right, box.bottom, tour::kDropRateColour, 0},
                         100))
            Click(ctx, ScreenPoint{box.left, box.top});
        if (ReadNumber(Brightness(ctx, tour::kProductionStatus, tour::kProductionStatusThreshold)) == -1) {
            for (std::size_t k = 0; k < tour::kGoodsRows.size(); ++k)
                if (cfg.productionGoods[k].on == 0) {
                    Click(ctx, tour::kGoodsRows[k]);
                    break;
                }
        }
    }
    Click(ctx, kClosePoint);
}

void GrainMarket(TaskContext& ctx) {
    const BotSettings& cfg = Cfg(ctx);
    Click(ctx, BuildingPoint(tour::kMarketRow));
    Click(ctx, tour::kMarketEntry);
    WaitForWindow(ctx);
    const float p = static_cast<float>(ReadDecimal(Brightness(ctx, tour::kGrainPrice, tour::kGrainPriceThreshold)));
    if (p > 0.0f) {
        if (cfg.buyGrain != 0 && p <= cfg.buyPrice) {
            Click(ctx, tour::kBuyGrain);
            Click(ctx, tour::kBuyGrainConfirm);
        } else if (cfg.sellGrain != 0 && p >= cfg.sellPrice) {
            Click(ctx, tour::kSellGrain);
            Click(ctx, tour::kSellGrainConfirm);
        }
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
        const int silver = ReadNumberPair(Brightness(ctx, tour::kSilver, tour::kMarketSilverThreshold)).first;
        if (cfg.buyBlackGrain != 0 && silver >= cfg.keepSilver) {
            PacedWait(ctx.surface, 1000);
            const float q = static_cast<float>(
                ReadDecimal(Brightness(ctx, tour::kBlackGrainPrice, tour::kBlackGrainPriceThreshold)));
            PacedWait(ctx.surface, 1000);
            // An unreadable price (-1) is no price: it never buys.
            if (q > 0.0f && q <= cfg.blackGrainPrice) {
                Click(ctx, tour::kBuyBlackGrain);
                Click(ctx, tour::kBuyBlackGrainConfirm);
            }
        }
    }
    Click(ctx, kClosePoint);
}

bool Matches(std::string_view trimmed, const std::array<VisitorSet, 4>& sets, std::size_t slot) {
    for (const VisitorSet& set : sets)
        if (trimmed == set[slot]) return true;
    return false;
}

std::string ReadVisitor(TaskContext& ctx, std::size_t slot) {
    return TrimSignature(Colour(ctx, tour::kVisitorName[slot], tour::kVisitorColour));
}

void FinishAndStop(TaskContext& ctx, std::uint32_t pauseMs) {
    ClickXYAndPause(ctx.surface, tour::kPatrolFinish.x, tour::kPatrolFinish.y, pauseMs);
}

}  // namespace

VisitorClasses PatrolVisitorScan(TaskContext& ctx) {
    VisitorClasses v;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string name = ReadVisitor(ctx, i);
        if (Matches(name, kPatrolClassA, i))
            v.a[i] = true;
        else if (Matches(name, kPatrolClassB, i))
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
    auto clickSlotsWhere = [&](auto keep) {
        for (std::size_t i = 0; i < 3; ++i)
            if (keep(i)) ExactClickShortPause(ctx.surface, tour::kVisitorButton[i]);
        return 0;
    };
    if (a == 3 || b == 3) {
        FinishAndStop(ctx, 1000);
        return 1;
    }
    if (a == 0 && b == 0) {
        if (none) return clickSlotsWhere([](std::size_t) { return true; });
        FinishAndStop(ctx, 100);
        return 1;
    }
    if (a > b) {
        if (a == 1 && two) {
            FinishAndStop(ctx, 100);
            return 1;
        }
        return clickSlotsWhere([&](std::size_t i) { return !v.a[i]; });
    }
    if (a == b) {
        if (two) {
            FinishAndStop(ctx, 100);
            return 1;
        }
        return clickSlotsWhere([&](std::size_t i) { return !v.a[i] && !v.b[i]; });
    }
    if (b == 1 && two) {
        FinishAndStop(ctx, 100);
        return 1;
    }
    return clickSlotsWhere([&](std::size_t i) { return !v.b[i]; });
}

int PrincessPatrolDecision(TaskContext& ctx) {
    const std::string name = ReadVisitor(ctx, 2);
    for (std::string_view princess : kPatrolPrincess)
        if (name == princess) {
            FinishAndStop(ctx, 1000);
            return 1;
        }
    ClickXYAndPause(ctx.surface, tour::kVisitorButton[2].x, tour::kVisitorButton[2].y, 100);
    return 0;
}

void CityBuildingTour(TaskContext& ctx) {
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
