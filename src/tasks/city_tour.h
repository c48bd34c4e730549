// The city building tour (main-loop step 6): meetings, volunteers, patrol,
// delegation, production and the grain market, and the patrol decisions.
#pragma once

#include <array>
#include <string_view>

#include "recognition/game_signatures.h"
#include "surface/mouse.h"
#include "tasks/toolkit.h"

namespace zrv {

struct TaskContext;

// ---- screen records of the tour ----

using TourPoint = ScreenPoint;
struct TourRect {
    int x;
    int y;
    int w;
    int h;
};
struct TourArea {
    int left;
    int top;
    int right;
    int bottom;
};

namespace tour {
// Meetings (校场).
inline constexpr TourPoint kMeetingMenu{803, 555};
inline constexpr TourPoint kMeetingTab{526, 159};
inline constexpr TourRect kMeetingCount{525, 414, 70, 20};  // brightness 500
inline constexpr int kMeetingCountThreshold = 500;
inline constexpr TourPoint kMeetingButton{571, 463};
// Volunteers (兵营).
inline constexpr TourPoint kVolunteersButton{638, 320};
// Patrol (民居).
inline constexpr TourPoint kPatrolEntry{536, 320};
inline constexpr TourRect kPatrolCount{465, 447, 30, 17};  // colour, pair
inline constexpr unsigned kPatrolCountColour = 0x4CEF20;
inline constexpr TourRect kSilver{126, 13, 106, 16};  // pair, first = silver
inline constexpr int kPatrolSilverThreshold = 200;
inline constexpr int kMarketSilverThreshold = 500;
inline constexpr int kPatrolMinimumSilver = 5000;
inline constexpr std::array<TourRect, 3> kVisitorName{{{450, 347, 38, 19}, {582, 347, 38, 19}, {715, 347, 38, 19}}};
inline constexpr unsigned kVisitorColour = 0xCFE7E9;
inline constexpr std::array<TourPoint, 3> kVisitorButton{{{470, 403}, {600, 403}, {737, 403}}};
inline constexpr TourPoint kPatrolFinish{754, 455};
// Delegation (商铺).
inline constexpr TourPoint kDelegationMenu = kEquipmentMenuPoint;
inline constexpr TourPoint kDelegationTab{530, 158};
inline constexpr TourPoint kEquipmentTab{261, 217};
inline constexpr TourPoint kWarGearTab{261, 305};
inline constexpr TourRect kDelegationTimer{594, 227, 60, 20};
inline constexpr unsigned kDelegationTimerColour = 0xFFFF33;
inline constexpr TourPoint kDelegateButton{580, 272};
inline constexpr TourArea kRefusedArea{616, 271, 688, 291};
inline constexpr unsigned kRefusedColour = 0x0000FF;
inline constexpr TourArea kWideResultTest{710, 180, 780, 200};
inline constexpr int kWideResultMinimum = 40;  // more than this: the wide result area
inline constexpr TourArea kWideResult{717, 317, 803, 330};
inline constexpr TourArea kNarrowResult{725, 293, 800, 303};
inline constexpr unsigned kPurpleResult = 0xFF0099;
inline constexpr unsigned kRedResult = 0x3333FF;
inline constexpr unsigned kYellowResult = 0x00FFFF;
inline constexpr TourPoint kKeepButton{608, 351};
inline constexpr TourPoint kDiscardButton{596, 306};
inline constexpr TourArea kDiscardConfirmLower{534, 346, 562, 360};
inline constexpr TourArea kDiscardConfirmUpper{530, 321, 565, 336};
inline constexpr int kDiscardConfirmMinimum = 20;
inline constexpr TourPoint kDiscardConfirmLowerPoint{471, 352};
inline constexpr TourPoint kDiscardConfirmUpperPoint{480, 330};
inline constexpr std::array<TourPoint, 8> kBagSlots{
    {{253, 444}, {307, 444}, {361, 444}, {414, 447}, {470, 442}, {521, 444}, {574, 444}, {626, 446}}};
inline constexpr int kDelegationTries = 13;
// Production (作坊).
inline constexpr TourPoint kProductionEntry{536, 321};
inline constexpr TourRect kProductionFree{306, 194, 16, 12};
inline constexpr unsigned kProductionFreeColour = 0x00FF66;
inline constexpr TourArea kDropRateBox{530, 193, 539, 201};
inline constexpr unsigned kDropRateColour = 0x00DDFF;
inline constexpr TourRect kProductionStatus{404, 190, 79, 20};
inline constexpr int kProductionStatusThreshold = 500;
// 茶叶, 陶器, 食盐, 丝绸.
inline constexpr std::array<TourPoint, 4> kGoodsRows{{{562, 283}, {559, 328}, {562, 372}, {562, 415}}};
// Grain market (市场).
inline constexpr TourPoint kMarketEntry{538, 321};
inline constexpr TourRect kGrainPrice{393, 213, 30, 16};
inline constexpr int kGrainPriceThreshold = 250;
inline constexpr TourPoint kBuyGrain{739, 259};
inline constexpr TourPoint kBuyGrainConfirm{739, 293};
inline constexpr TourPoint kSellGrain{739, 339};
inline constexpr TourPoint kSellGrainConfirm{739, 373};
inline constexpr TourRect kBlackGrainPrice{570, 213, 30, 16};
inline constexpr int kBlackGrainPriceThreshold = 230;
inline constexpr TourPoint kBuyBlackGrain{765, 424};
inline constexpr TourPoint kBuyBlackGrainConfirm{763, 457};

// Rows of the CityBuildingTable that the tour handles.
inline constexpr int kMeetingRow = 6;
inline constexpr int kVolunteersRow = 7;
inline constexpr int kDelegationRow = 9;
inline constexpr int kProductionRow = 12;
inline constexpr int kMarketRow = 17;
}  // namespace tour

// ---- the task ----

// Step 6: visits the active rows of the city building table.
void CityBuildingTour(TaskContext& ctx);
// One patrol visit: 1 when the patrol must stop for this tour, else 0.
int PatrolDecision(TaskContext& ctx);
int PrincessPatrolDecision(TaskContext& ctx);

struct VisitorClasses {
    std::array<bool, 3> a{};
    std::array<bool, 3> b{};
};
VisitorClasses PatrolVisitorScan(TaskContext& ctx);

}  // namespace zrv
