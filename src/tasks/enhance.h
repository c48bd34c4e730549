// Equipment enhancement and damage-reduction washing, main-loop step 9
// (强化提示).
//
// Three parts run in this order on every call: a tray notice when the
// game's global enhancement success rate reaches the player's value; the
// enhancement of ticked grid slots (or of the first unlocked item) while no
// cooldown shows and silver lasts; and the washing of the damage-reduction
// attribute of ticked slots until it reaches the wanted value or silver runs
// down to 1 000 000.
#pragma once

#include <cstdint>

#include "tasks/toolkit.h"

namespace zrv {

namespace enhance {

// The 4 x 4 item grid, slots 1 ... 16 row by row.
namespace EquipmentGrid {
inline constexpr int kColumnsX[4] = {221, 276, 331, 383};
inline constexpr int kRowsY[4] = {233, 291, 350, 407};
inline constexpr int kSlots = 16;
// Slot index 0 ... 15 (slot number - 1).
constexpr ScreenPoint Slot(int index) {
    return {kColumnsX[index % 4], kRowsY[index / 4]};
}
}  // namespace EquipmentGrid

// Screen records.
// The rate reads green, or red when green reads nothing or below 70.
inline constexpr ReadingRect kRate{969, 16, 26, 10, 0x4CEF20};
inline constexpr ReadingRect kRateRed{969, 16, 26, 10, 0x0000FF};
inline constexpr ScreenPoint kEquipmentMenuPoint{763, 553};
inline constexpr ReadingRect kWindowReadyNumber{718, 317, 90, 16, 0xFFFFFF};
inline constexpr ScreenPoint kFirstTab{466, 160};
inline constexpr ScreenPoint kSecondTab{477, 187};
inline constexpr ReadingRect kItemLevel{677, 197, 56, 15, 0xFFFFFF};
inline constexpr ReadingRect kCooldown{578, 340, 44, 16, 0xFFFF33};
inline constexpr ReadingRect kCost{555, 268, 94, 13, 0, 500};
// The resource bar's first number.
inline constexpr ReadingRect kSilver{126, 13, 106, 16, 0, 200};
inline constexpr ScreenPoint kEnhanceButton{577, 382};
inline constexpr ScreenPoint kPageStepButton{429, 428};
inline constexpr int kPageStepCounts[2] = {14, 15};  // after page 1, after page 2
inline constexpr ScreenPoint kWashTab{539, 188};
inline constexpr ReadingRect kWashBusyText{551, 266, 100, 16, 0xDAF3F3};
inline constexpr ScreenPoint kWashReadyPixel{531, 268};
inline constexpr Colorref kWashReadyColour = 0x14110A;
inline constexpr ScreenPoint kWashPanelPoint{557, 481};
inline constexpr ScreenPoint kAttributePoint{480, 340};
inline constexpr ReadingRect kDamageReductionLower{750, 440, 23, 10, 0x4CEF20};
inline constexpr ReadingRect kDamageReductionUpper{750, 415, 23, 10, 0x4CEF20};
inline constexpr ScreenPoint kWashButton{555, 427};
inline constexpr ScreenPoint kKeepOldButton{502, 427};
inline constexpr ScreenPoint kAcceptButton{602, 427};
// The roll marker pixel: x by column (first, second), y by row (lower, upper).
inline constexpr int kRollMarkerX[2] = {785, 765};
inline constexpr int kRollMarkerY[2] = {443, 419};
constexpr ScreenPoint RollMarker(int column, int row) {
    return {kRollMarkerX[column], kRollMarkerY[row]};
}
// The roll change number, 14 x 12 in colour 0x4CEF20.
inline constexpr int kRollChangeX[2] = {782, 762};
inline constexpr int kRollChangeY[2] = {438, 414};
constexpr ReadingRect RollChange(int column, int row) {
    return {kRollChangeX[column], kRollChangeY[row], 14, 12, 0x4CEF20};
}
// The two further markers, at the roll marker's x; y by row.
inline constexpr int kFurtherMarkersY[2][2] = {{395, 419}, {371, 395}};
constexpr ScreenPoint FurtherMarker(int column, int row, int k) {
    return {kRollMarkerX[column], kFurtherMarkersY[row][k]};
}
// Marker colours.
inline constexpr Colorref kMarkerWorse = 0x0000FF;
inline constexpr Colorref kMarkerBetter = 0x4CEF20;
inline constexpr Colorref kMarkerNone = 0x1E1C11;

inline constexpr int kRateGreenFloor = 70;  // below it the rate is shown in red
inline constexpr int kWindowReadyTries = 60;
inline constexpr int kEnhanceClicks = 11;
inline constexpr int kUnlockedPages = 3;
inline constexpr int kWashSilverFloor = 1000000;
// Rolls in a row without a taken roll (no marker, another picture, or no
// silver spent) before the page is reloaded.
inline constexpr int kWashFailLimit = 3;

}  // namespace enhance

// The success rate: green, or red when green reads nothing or below 70.
int EnhanceRateRead(TaskContext& ctx);

// Main-loop step 9.
void EquipmentEnhancement(TaskContext& ctx);

}  // namespace zrv
