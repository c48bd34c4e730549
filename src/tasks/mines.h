// Mines and fields of the world map: grabbing unoccupied ones (main-loop
// step 2), renewing the held ones (step 1), plundering other players' ones
// (step 13) and camping at one until its holder leaves (step 25).
//
// The world map shows, zone by zone, ten mines and ten fields; a place
// without an owner marker is free. Clicking a place opens its panel: the
// occupy button, and for a holding of the player its remaining time, the
// withdraw-and-renew button and the diligence bonus (天道酬勤). The holdings
// the grab records go into the renewal slots of [其它], two for mines and
// two for fields.
#pragma once

#include <cstdint>

#include "tasks/toolkit.h"

namespace zrv {

// ---- grabbing ----
namespace mines {

inline constexpr int kPlaces = 10;
// Mine i: the point read for its owner marker, and the point clicked.
inline constexpr ScreenPoint kMineStatusPoints[kPlaces] = {
    {300, 256}, {318, 192}, {399, 216}, {467, 122}, {565, 91},
    {589, 157}, {750, 206}, {796, 146}, {849, 259}, {906, 214},
};
inline constexpr ScreenPoint kMineClickPoints[kPlaces] = {
    {280, 260}, {295, 195}, {377, 217}, {446, 126}, {546, 106},
    {567, 171}, {726, 216}, {776, 156}, {829, 250}, {886, 220},
};
// Field i: read and clicked at one point.
inline constexpr ScreenPoint kFieldPoints[kPlaces] = {
    {384, 369}, {491, 427}, {649, 487}, {477, 305}, {574, 352},
    {689, 409}, {794, 460}, {608, 270}, {705, 325}, {826, 384},
};
// The order of preference; field 3 is never taken.
inline constexpr int kMineOrder[kPlaces] = {5, 6, 3, 9, 4, 7, 8, 0, 1, 2};
inline constexpr int kFieldOrder[kPlaces] = {7, 8, 9, 3, 4, 5, 6, 0, 1, 2};
inline constexpr int kSkippedField = 3;

inline constexpr ColourProbe kMapLoadedMark{507, 293, 511, 296, 0x7FCDBB, 0};
inline constexpr ColourProbe kMineFreeOrderMark{305, 89, 315, 99, 0xFFFFFF, 0};
inline constexpr ColourProbe kFieldFreeOrderMark{282, 89, 292, 99, 0xFFFFFF, 0};
inline constexpr ScreenPoint kOccupyButton{606, 222};
inline constexpr ScreenPoint kPanelClosePoint{638, 185};
inline constexpr ScreenPoint kNextZoneButton{557, 576};
inline constexpr ScreenPoint kMapCornerPoint{10, 10};
// The diligence steps; the fourth only with [其它] 巡逻.
inline constexpr ScreenPoint kDiligencePoints[3] = {{592, 330}, {457, 354}, {469, 330}};
inline constexpr ScreenPoint kDiligencePatrolPoint{606, 361};
// More than 100 pixels: the diligence button shows in the panel.
inline constexpr ColourProbe kDiligenceTextTest{583, 323, 631, 335, kConfirmText, 0};

// The owner marker test: an 11 x 11 reading at the status point.
inline constexpr int kOwnerMarkerSize = 11;
inline constexpr Colorref kOwnerMarkerColour = 0xDAF3F3;
// The silver as the diligence bonus reads it.
inline constexpr ReadingRect kSilverReading{126, 13, 106, 16, 0, 200};
inline constexpr int kDiligenceTextPixels = 100;
inline constexpr int kDiligenceSilver = 25000;
inline constexpr int kBattleLevelLimit = 160;
// The zones the grab walks.
inline constexpr int kZones = 5;

}  // namespace mines

// ---- renewal ----
namespace renewal {

inline constexpr ScreenPoint kMapCornerPoint{50, 50};
// Orders left (first number of the pair).
inline constexpr ReadingRect kOrderCount{120, 88, 48, 16, 0, 600};
// More than 50 pixels each.
inline constexpr ColourProbe kGreenOrderMark{50, 116, 82, 129, 0x4CEF20, 0};
inline constexpr ColourProbe kGreyOrderMark{31, 116, 82, 129, 0xCCCCCC, 0};
inline constexpr ColourProbe kHoldingPanelMark{631, 188, 646, 203, 0x79C8DC, 0};
// Ready when more than 20 of its pixels show.
inline constexpr ReadingRect kRemainingTime{427, 237, 125, 20, 0xFFFF33};
inline constexpr ScreenPoint kRenewButton{606, 256};
// At least 80 pixels: the renew button is offered.
inline constexpr ColourProbe kRenewChoiceTest{582, 247, 626, 260, kConfirmText, 0};
// More than 100 pixels: the first option, else the second.
inline constexpr ColourProbe kRenewOptionTest{431, 321, 480, 338, kConfirmText, 0};
inline constexpr ScreenPoint kRenewOptions[2] = {{450, 330}, {450, 350}};

inline constexpr int kOrderMarkPixels = 50;
inline constexpr int kRemainingTimePixels = 20;
inline constexpr int kRenewChoicePixels = 80;
inline constexpr int kRenewOptionPixels = 100;
inline constexpr int kRemainingTimeChecks = 10;
inline constexpr int kPanelChecks = 10;
// The silver read before a diligence bonus of an untouched holding.
inline constexpr ReadingRect kSilverReading{126, 13, 106, 16, 0, 500};
// The zones a slot may name.
inline constexpr int kZones = 5;

}  // namespace renewal

// ---- plundering ----
namespace plunder {

// Country points by player level band (rows: 81 ... 200, 61 ... 80,
// 41 ... 60), columns 蜀国, 魏国, 吴国.
inline constexpr ScreenPoint kCountryPoints[3][3] = {
    {{464, 444}, {587, 306}, {729, 489}},
    {{408, 343}, {689, 231}, {636, 500}},
    {{279, 285}, {611, 189}, {785, 438}},
};
inline constexpr int kLevelBands[3][2] = {{81, 200}, {61, 80}, {41, 60}};
// The walking orders of the automatic mode.
inline constexpr int kMineWalkOrder[mines::kPlaces] = {2, 1, 0, 8, 7, 4, 9, 3, 6, 5};
inline constexpr int kFieldWalkOrder[mines::kPlaces] = {2, 1, 0, 6, 5, 4, 3, 9, 8, 7};

inline constexpr ScreenPoint kMapMenuPoint{943, 482};
inline constexpr ColourProbe kMapWindowMark{474, 295, 520, 305, 0xDAF3F3, 0};
inline constexpr ScreenPoint kCityViewPoint{662, 207};
inline constexpr ScreenPoint kResourceMapPoint{391, 581};
// Plunders left: grey when none is left, green (left, maximum) otherwise.
inline constexpr ReadingRect kPlundersExhausted{60, 200, 33, 15, 0xCCCCCC};
inline constexpr ReadingRect kPlundersLeft{60, 200, 33, 15, 0x4CEF20};
inline constexpr ScreenPoint kNextZoneButton{557, 576};
inline constexpr ScreenPoint kPreviousZoneButton{480, 576};
inline constexpr ReadingRect kHolderLevelCustom{427, 288, 135, 20, 0xB0FFFF};
inline constexpr ReadingRect kHolderLevelAuto{427, 288, 125, 20, 0xB0FFFF};
inline constexpr ReadingRect kProtection{427, 262, 125, 20, 0xFFFF33};
// More than 100 pixels: the plunder button shows.
inline constexpr ColourProbe kPlunderButtonTest{577, 280, 635, 293, kConfirmText, 0};
inline constexpr ScreenPoint kPlunderButton{605, 288};
inline constexpr ScreenPoint kPanelClosePoint{638, 185};

inline constexpr int kPlunderButtonPixels = 100;
inline constexpr int kHolderLevelReadings = 10;
inline constexpr int kZones = 5;
inline constexpr int kMainCityRow = 2;

}  // namespace plunder

// ---- camping ----
namespace camping {

inline constexpr ScreenPoint kMapCornerPoint{50, 50};
// At least one pixel: the target's panel is open.
inline constexpr ColourProbe kPanelMark{631, 188, 646, 203, 0x79C8DC, 0};

// The target's panel stays open while its holder keeps it; a holder who
// has not left after this long is not waited for any more this cycle.
inline constexpr std::uint32_t kHolderWaitMs = 30u * 60u * 1000u;
inline constexpr int kCampChecks = 2400;
inline constexpr int kPanelShowPolls = 1000;
// The zones a target may lie in.
inline constexpr int kZones = 10;

}  // namespace camping

// 1 when no owner marker shows at the point, else 0.
int IsUnoccupied(TaskContext& ctx, ScreenPoint p);
// The diligence bonus on the mine or field at `p` (applied only when
// `apply` is set; the battle of an occupation is waited out first).
void DiligenceBonus(TaskContext& ctx, ScreenPoint p, bool apply);

// The daily reset's part of the plunder (marks.mines.plunderDone).
void ClearPlunderMark(TaskMarks& marks);

// Main-loop steps 1, 2, 13 and 25.
void MineFieldRenewal(TaskContext& ctx);
void MineFieldGrab(TaskContext& ctx);
void MinePlunder(TaskContext& ctx);
void ResourceCamping(TaskContext& ctx);

}  // namespace zrv
