// The city building tour (main-loop step 6): meetings, volunteers, patrol,
// delegation, production and the grain market, and the patrol decisions.
#pragma once

#include <array>
#include <string_view>

#include "recognition/game_signatures.h"
#include "tasks/toolkit.h"

namespace zrv {

struct TaskContext;

// ---- the city building tour ----
namespace tour {

// The rows of the city building table the tour handles (the patrol row is
// the toolkit's kPatrolRow).
inline constexpr int kMeetingRow = 6;      // 校场
inline constexpr int kVolunteersRow = 7;   // 兵营
inline constexpr int kDelegationRow = 9;   // 商铺
inline constexpr int kProductionRow = 12;  // 作坊
inline constexpr int kMarketRow = 17;      // 市场

// Screen records.
inline constexpr ScreenPoint kMeetingMenuPoint{803, 555};
inline constexpr ScreenPoint kMeetingTabPoint{526, 159};
inline constexpr ReadingRect kMeetingCount{525, 414, 70, 20, 0, 500};
inline constexpr ScreenPoint kMeetingButton{571, 463};
inline constexpr ScreenPoint kVolunteersButton{638, 320};
inline constexpr ScreenPoint kPatrolEntryPoint{536, 320};
inline constexpr ReadingRect kPatrolCount{465, 447, 30, 17, 0x4CEF20};  // a pair
// The resource bar's pair, the first is the silver: read by the patrol with
// threshold 200, by the grain market with 500.
inline constexpr ReadingRect kSilver{126, 13, 106, 16, 0, 200};
inline constexpr ReadingRect kMarketSilver{126, 13, 106, 16, 0, 500};
inline constexpr ScreenPoint kDelegationMenuPoint{763, 553};
inline constexpr ScreenPoint kDelegationTabPoint{530, 158};
inline constexpr ScreenPoint kEquipmentTab{261, 217};
inline constexpr ScreenPoint kWarGearTab{261, 305};
inline constexpr ReadingRect kDelegationTimer{594, 227, 60, 20, 0xFFFF33};
inline constexpr ScreenPoint kDelegateButton{580, 272};
inline constexpr ColourProbe kDelegationRefused{616, 271, 688, 291, 0x0000FF, 0};
// More than 40 pixels: the result shows in the wide area.
inline constexpr ColourProbe kWideResultTest{710, 180, 780, 200, 0xB0FFFF, 0};
inline constexpr Area kWideResultArea{717, 317, 803, 330};
inline constexpr Area kNarrowResultArea{725, 293, 800, 303};
inline constexpr ScreenPoint kKeepButton{608, 351};
inline constexpr ScreenPoint kDiscardButton{596, 306};
// Shown when at least 20 pixels lie in the area.
inline constexpr ColourProbe kDiscardConfirmLower{534, 346, 562, 360, 0xB0FFFF, 0};
inline constexpr ColourProbe kDiscardConfirmUpper{530, 321, 565, 336, 0xB0FFFF, 0};
inline constexpr ScreenPoint kDiscardConfirmLowerPoint{471, 352};
inline constexpr ScreenPoint kDiscardConfirmUpperPoint{480, 330};
inline constexpr std::array<ScreenPoint, 8> kBagSlots{
    {{253, 444}, {307, 444}, {361, 444}, {414, 447}, {470, 442}, {521, 444}, {574, 444}, {626, 446}}};
inline constexpr ScreenPoint kProductionEntryPoint{536, 321};
inline constexpr ReadingRect kProductionFreeCount{306, 194, 16, 12, 0x00FF66};
inline constexpr ProbedPoint kDropRateBox{{530, 193}, {530, 193, 539, 201, 0x00DDFF, 0}};
inline constexpr ReadingRect kProductionStatus{404, 190, 79, 20, 0, 500};
// 茶叶, 陶器, 食盐, 丝绸.
inline constexpr std::array<ScreenPoint, 4> kGoodsRows{{{562, 283}, {559, 328}, {562, 372}, {562, 415}}};
inline constexpr ScreenPoint kMarketEntryPoint{538, 321};
inline constexpr ReadingRect kGrainPrice{393, 213, 30, 16, 0, 250};  // a decimal number
inline constexpr ScreenPoint kBuyGrain{739, 259};
inline constexpr ScreenPoint kBuyGrainConfirm{739, 293};
inline constexpr ScreenPoint kSellGrain{739, 339};
inline constexpr ScreenPoint kSellGrainConfirm{739, 373};
inline constexpr ReadingRect kBlackGrainPrice{570, 213, 30, 16, 0, 230};  // a decimal number
inline constexpr ScreenPoint kBuyBlackGrain{765, 424};
inline constexpr ScreenPoint kBuyBlackGrainConfirm{763, 457};

// The colours that keep a delegation result: purple, red, and (with
// 保留黄色装) yellow.
inline constexpr Colorref kPurpleResult = 0xFF0099;
inline constexpr Colorref kRedResult = 0x3333FF;
inline constexpr Colorref kYellowResult = 0x00FFFF;
inline constexpr int kWideResultMinimum = 40;
inline constexpr int kDiscardConfirmMinimum = 20;
inline constexpr int kDelegationTries = 13;
inline constexpr int kPatrolMinimumSilver = 5000;

}  // namespace tour

// ---- the patrol decision ----
namespace patrol {

// The visitors' names as the game draws them: sets A1 ... A4 make a
// visitor of class A, B1 ... B4 one of class B, each set with one entry per
// slot; the princess shows in slot 3 only. The recordings themselves are
// the recognition tables' (recognition/game_signatures.h).
namespace PatrolVisitorSignatures {
inline constexpr const std::array<VisitorSet, 4>& kClassA = kPatrolClassA;
inline constexpr const std::array<VisitorSet, 4>& kClassB = kPatrolClassB;
inline constexpr const std::array<std::string_view, 2>& kPrincess = kPatrolPrincess;
}  // namespace PatrolVisitorSignatures

// Screen records. A name is read in its colour, trimmed and compared with
// its own slot's entries only.
inline constexpr std::array<ReadingRect, 3> kVisitorName{
    {{450, 347, 38, 19, 0xCFE7E9}, {582, 347, 38, 19, 0xCFE7E9}, {715, 347, 38, 19, 0xCFE7E9}}};
inline constexpr std::array<ScreenPoint, 3> kSlotButton{{{470, 403}, {600, 403}, {737, 403}}};
inline constexpr ScreenPoint kFinishingButton{754, 455};

}  // namespace patrol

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
