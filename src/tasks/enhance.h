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

// ---- screen records ----
inline constexpr ReadingRect kEnhanceRate{969, 16, 26, 10};
inline constexpr Colorref kRateGreen = 0x4CEF20;
inline constexpr Colorref kRateRed = 0x0000FF;
inline constexpr int kRateGreenFloor = 70;  // below it the rate is shown in red
inline constexpr ReadingRect kEquipmentReady{718, 317, 90, 16};
inline constexpr Colorref kEquipmentReadyColour = 0xFFFFFF;
inline constexpr int kEquipmentReadyTries = 60;
inline constexpr ScreenPoint kEquipmentFirstTab{466, 160};
inline constexpr ScreenPoint kEquipmentSecondTab{477, 187};
inline constexpr ReadingRect kItemLevel{677, 197, 56, 15};
inline constexpr Colorref kItemLevelColour = 0xFFFFFF;
inline constexpr ReadingRect kEnhanceCooldown{578, 340, 44, 16};
inline constexpr Colorref kCooldownColour = 0xFFFF33;
inline constexpr ReadingRect kEnhanceCost{555, 268, 94, 13};
inline constexpr int kCostBrightness = 500;
inline constexpr int kSilverBrightness = 200;  // the resource bar's first number
inline constexpr ScreenPoint kEnhanceButton{577, 382};
inline constexpr int kEnhanceClicks = 11;
inline constexpr ScreenPoint kPageStepButton{429, 428};
inline constexpr int kPageSteps[2] = {14, 15};  // after page 1, after page 2
inline constexpr int kUnlockedPages = 3;
inline constexpr ScreenPoint kWashTab{539, 188};
inline constexpr ReadingRect kWashBusyText{551, 266, 100, 16};
inline constexpr Colorref kWashBusyColour = 0xDAF3F3;
inline constexpr ScreenPoint kWashReadyPixel{531, 268};
inline constexpr Colorref kWashReadyColour = 0x14110A;
inline constexpr ScreenPoint kWashPanelPoint{557, 481};
inline constexpr ScreenPoint kAttributePoint{480, 340};
inline constexpr ReadingRect kReductionLower{750, 440, 23, 10};
inline constexpr ReadingRect kReductionUpper{750, 415, 23, 10};
inline constexpr Colorref kReductionColour = 0x4CEF20;
inline constexpr ScreenPoint kWashButton{555, 427};
inline constexpr ScreenPoint kKeepOldButton{502, 427};
inline constexpr ScreenPoint kAcceptButton{602, 427};
inline constexpr int kMarkerX[2] = {785, 765};                          // first, second column
inline constexpr int kMarkerY[2] = {443, 419};                          // lower, upper row
inline constexpr int kChangeX[2] = {782, 762};                          // roll change number, by column
inline constexpr int kChangeY[2] = {438, 414};                          // by row
inline constexpr int kChangeW = 14, kChangeH = 12;                      // colour kReductionColour
inline constexpr int kFurtherMarkerY[2][2] = {{395, 419}, {371, 395}};  // by row
inline constexpr Colorref kMarkerWorse = 0x0000FF;
inline constexpr Colorref kMarkerBetter = 0x4CEF20;
inline constexpr Colorref kMarkerNone = 0x1E1C11;
inline constexpr int kWashSilverFloor = 1000000;
// Rolls in a row without a taken roll (no marker, another picture, or no
// silver spent) before the page is reloaded.
inline constexpr int kWashFailLimit = 3;

// The 4 x 4 item grid, slots 1 ... 16 row by row.
inline constexpr int kSlotColumnsX[4] = {221, 276, 331, 383};
inline constexpr int kSlotRowsY[4] = {233, 291, 350, 407};
inline constexpr int kEquipmentSlots = 16;
// Slot index 0 ... 15.
constexpr ScreenPoint EquipmentSlot(int index) {
    return {kSlotColumnsX[index % 4], kSlotRowsY[index / 4]};
}

// The success rate: green, or red when green reads nothing or below 70.
int EnhanceRateRead(TaskContext& ctx);

// Main-loop step 9.
void EquipmentEnhancement(TaskContext& ctx);

}  // namespace zrv
