// Where the simulated game puts things that several families share (a
// family written as pages keeps its own layout at the top of its
// screen_<family>.cpp): the game's own layout of the screens
// the simulation plays, written down from the game's side (the points its
// buttons answer at, the places it paints marks, numbers and texts). Nothing
// here comes from the tasks: a task that clicks or reads anywhere else misses.
//
// Points are where a button answers (a click on the point or within the
// engine's jitter of one pixel right and down); areas are (left, top)-(right,
// bottom) without the right and bottom edges; text places are (x, y, w x h)
// with the colour the game paints the text in.
#pragma once

#include <array>
#include <cstdint>

#include "recognition/colour_search.h"
#include "recognition/screen_records.h"
#include "surface/mouse.h"

namespace zrv::sim {

using zrv::ProbedPoint;
using zrv::ReadingRect;

// ---- every window and the city view ----
inline constexpr ColourProbe kWindowMark{450, 106, 453, 108, 0x3C4318, 0};
inline constexpr ScreenPoint kClosePoint{802, 120};
inline constexpr ProbedPoint kPopupClosePoint{{683, 198}, {683, 198, 693, 205, 0x79C8DC, 0}};
inline constexpr ColourProbe kSidePanelMark{4, 392, 15, 403, 0xDDFF93, 0};
inline constexpr ScreenPoint kSidePanelToggle{9, 559};
inline constexpr ProbedPoint kOverlayMark{{758, 231}, {758, 231, 763, 235, 0x79C8DC, 0}};
inline constexpr ProbedPoint kCornerMark{{932, 75}, {932, 75, 936, 77, 0x20214B, 0}};
inline constexpr ScreenPoint kCityButton{937, 537};
inline constexpr ScreenPoint kWorldMapButton{979, 485};
inline constexpr ReadingRect kResourceBar{126, 13, 106, 16, 0xDAF3F3};
inline constexpr ColourTriple kToolbarPattern{0x9AF3EE, 0x1DC4A6, 0x1F9D7F};
inline constexpr ScreenPoint kToolbarPoint{830, 66};
inline constexpr Colorref kConfirmText = 0xB0FFFF;
// The city's bottom menu button that opens the equipment window (its tabs:
// enhancement, washing, delegation).
inline constexpr ScreenPoint kEquipmentMenuPoint{763, 553};
inline constexpr int kPatrolRow = 8;  // 民居

// ---- the city tour's buildings ----
namespace tour {
inline constexpr int kMeetingRow = 6;
inline constexpr int kVolunteersRow = 7;
inline constexpr int kDelegationRow = 9;
inline constexpr int kProductionRow = 12;
inline constexpr int kMarketRow = 17;

// Meetings.
inline constexpr ScreenPoint kMeetingMenu{803, 555};
inline constexpr ScreenPoint kMeetingTab{526, 159};
inline constexpr ReadingRect kMeetingCount{525, 414, 70, 20, 0xFFFFFF};
inline constexpr ScreenPoint kMeetingButton{571, 463};
// Volunteers.
inline constexpr ScreenPoint kVolunteersButton{638, 320};
// Patrol.
inline constexpr ScreenPoint kPatrolEntry{536, 320};
inline constexpr ReadingRect kPatrolCount{465, 447, 30, 17, 0x4CEF20};
inline constexpr Colorref kPatrolCountColour = 0x4CEF20;
inline constexpr std::array<ReadingRect, 3> kVisitorName{
    {{450, 347, 38, 19, 0xCFE7E9}, {582, 347, 38, 19, 0xCFE7E9}, {715, 347, 38, 19, 0xCFE7E9}}};
inline constexpr Colorref kVisitorColour = 0xCFE7E9;
inline constexpr std::array<ScreenPoint, 3> kVisitorButton{{{470, 403}, {600, 403}, {737, 403}}};
inline constexpr ScreenPoint kPatrolFinish{754, 455};
// Delegation.
inline constexpr ScreenPoint kDelegationTab{530, 158};
inline constexpr ScreenPoint kEquipmentTab{261, 217};
inline constexpr ScreenPoint kWarGearTab{261, 305};
inline constexpr ReadingRect kDelegationTimer{594, 227, 60, 20, 0xFFFF33};
inline constexpr Colorref kDelegationTimerColour = 0xFFFF33;
inline constexpr ScreenPoint kDelegateButton{580, 272};
inline constexpr ColourProbe kRefusedArea{616, 271, 688, 291, 0x0000FF, 0};
inline constexpr Colorref kRefusedColour = 0x0000FF;
inline constexpr ColourProbe kWideResultTest{710, 180, 780, 200, 0xB0FFFF, 0};
inline constexpr ColourProbe kWideResult{717, 317, 803, 330, 0, 0};
inline constexpr ColourProbe kNarrowResult{725, 293, 800, 303, 0, 0};
inline constexpr Colorref kPurpleResult = 0xFF0099;
inline constexpr Colorref kRedResult = 0x3333FF;
inline constexpr Colorref kYellowResult = 0x00FFFF;
inline constexpr ScreenPoint kKeepButton{608, 351};
inline constexpr ScreenPoint kDiscardButton{596, 306};
inline constexpr ColourProbe kDiscardConfirmLower{534, 346, 562, 360, 0xB0FFFF, 0};
inline constexpr ColourProbe kDiscardConfirmUpper{530, 321, 565, 336, 0xB0FFFF, 0};
inline constexpr ScreenPoint kDiscardConfirmLowerPoint{471, 352};
inline constexpr ScreenPoint kDiscardConfirmUpperPoint{480, 330};
inline constexpr std::array<ScreenPoint, 8> kBagSlots{
    {{253, 444}, {307, 444}, {361, 444}, {414, 447}, {470, 442}, {521, 444}, {574, 444}, {626, 446}}};
// Production.
inline constexpr ScreenPoint kProductionEntry{536, 321};
inline constexpr ReadingRect kProductionFree{306, 194, 16, 12, 0x00FF66};
inline constexpr Colorref kProductionFreeColour = 0x00FF66;
inline constexpr ColourProbe kDropRateBox{530, 193, 539, 201, 0x00DDFF, 0};
inline constexpr Colorref kDropRateColour = 0x00DDFF;
inline constexpr ReadingRect kProductionStatus{404, 190, 79, 20, 0xFFFFFF};
// 茶叶, 陶器, 食盐, 丝绸.
inline constexpr std::array<ScreenPoint, 4> kGoodsRows{{{562, 283}, {559, 328}, {562, 372}, {562, 415}}};
// Grain market.
inline constexpr ScreenPoint kMarketEntry{538, 321};
inline constexpr ReadingRect kGrainPrice{393, 213, 30, 16, 0xFFFFFF};
inline constexpr ScreenPoint kBuyGrain{739, 259};
inline constexpr ScreenPoint kBuyGrainConfirm{739, 293};
inline constexpr ScreenPoint kSellGrain{739, 339};
inline constexpr ScreenPoint kSellGrainConfirm{739, 373};
inline constexpr ReadingRect kBlackGrainPrice{570, 213, 30, 16, 0xFFFFFF};
inline constexpr ScreenPoint kBuyBlackGrain{765, 424};
inline constexpr ScreenPoint kBuyBlackGrainConfirm{763, 457};
}  // namespace tour

// ---- the equipment window: enhancement and washing ----
inline constexpr ReadingRect kEnhanceRate{969, 16, 26, 10, 0x4CEF20};
inline constexpr Colorref kRateGreen = 0x4CEF20;
inline constexpr Colorref kRateRed = 0x0000FF;
inline constexpr int kRateGreenFloor = 70;  // lower rates show in red
inline constexpr ReadingRect kEquipmentReady{718, 317, 90, 16, 0xFFFFFF};
inline constexpr ScreenPoint kEquipmentFirstTab{466, 160};
inline constexpr ScreenPoint kEquipmentSecondTab{477, 187};
inline constexpr ReadingRect kItemLevel{677, 197, 56, 15, 0xFFFFFF};
inline constexpr Colorref kItemLevelColour = 0xFFFFFF;
inline constexpr ReadingRect kEnhanceCooldown{578, 340, 44, 16, 0xFFFF33};
inline constexpr Colorref kCooldownColour = 0xFFFF33;
inline constexpr ReadingRect kEnhanceCost{555, 268, 94, 13, 0xFFFFFF};
inline constexpr ScreenPoint kEnhanceButton{577, 382};
inline constexpr ScreenPoint kPageStepButton{429, 428};
inline constexpr ScreenPoint kWashTab{539, 188};
inline constexpr ReadingRect kWashBusyText{551, 266, 100, 16, 0xDAF3F3};
inline constexpr Colorref kWashBusyColour = 0xDAF3F3;
inline constexpr ScreenPoint kWashReadyPixel{531, 268};
inline constexpr Colorref kWashReadyColour = 0x14110A;
inline constexpr ScreenPoint kWashPanelPoint{557, 481};
inline constexpr ScreenPoint kAttributePoint{480, 340};
inline constexpr ReadingRect kReductionLower{750, 440, 23, 10, 0x4CEF20};
inline constexpr ReadingRect kReductionUpper{750, 415, 23, 10, 0x4CEF20};
inline constexpr Colorref kReductionColour = 0x4CEF20;
inline constexpr ScreenPoint kWashButton{555, 427};
inline constexpr ScreenPoint kKeepOldButton{502, 427};
inline constexpr ScreenPoint kAcceptButton{602, 427};
inline constexpr int kMarkerX[2] = {785, 765};                          // first, second column
inline constexpr int kMarkerY[2] = {443, 419};                          // lower, upper row
inline constexpr int kChangeX[2] = {782, 762};                          // by column
inline constexpr int kChangeY[2] = {438, 414};                          // by row
inline constexpr int kFurtherMarkerY[2][2] = {{395, 419}, {371, 395}};  // by row
inline constexpr Colorref kMarkerWorse = 0x0000FF;
inline constexpr Colorref kMarkerBetter = 0x4CEF20;
inline constexpr Colorref kMarkerNone = 0x1E1C11;
// The item grid: slot 1 ... 16 row by row.
constexpr ScreenPoint EquipmentSlot(int index) {
    constexpr int kX[4] = {221, 276, 331, 383};
    constexpr int kY[4] = {233, 291, 350, 407};
    return {kX[index % 4], kY[index / 4]};
}

// ---- the generals window: training, rapid advance, rebirth ----
inline constexpr int kGeneralsPerPage = 10;
inline constexpr int kGeneralPages = 3;
inline constexpr ScreenPoint kGeneralRows[kGeneralsPerPage] = {{290, 224}, {287, 249}, {291, 274}, {289, 300},
                                                               {292, 321}, {288, 345}, {288, 371}, {291, 398},
                                                               {289, 422}, {291, 445}};
inline constexpr ScreenPoint kSideTabWork{215, 557};
inline constexpr ScreenPoint kSideTabDefault{83, 557};
inline constexpr ScreenPoint kGeneralsMenuPoint{803, 555};
inline constexpr ReadingRect kGeneralsReady{711, 330, 80, 18, 0x4CEF20};
inline constexpr Colorref kGeneralsReadyColour = 0x4CEF20;
inline constexpr ScreenPoint kGeneralsRetryTab{200, 162};
inline constexpr ScreenPoint kTrainingTab{314, 159};
inline constexpr ScreenPoint kFirstPageButton{213, 188};
inline constexpr ScreenPoint kNextPageButton{283, 190};
// The train button's text, 95 ... 150 pixels of kConfirmText in this area.
inline constexpr int kTrainButtonLeft = 545, kTrainButtonTop = 320, kTrainButtonRight = 616, kTrainButtonBottom = 339;
inline constexpr ScreenPoint kDurationBox{477, 247};
inline constexpr ScreenPoint kIntensityBox{477, 273};
inline constexpr ScreenPoint kDurationOptions[5] = {{460, 265}, {460, 280}, {460, 296}, {460, 313}, {460, 329}};
inline constexpr ScreenPoint kIntensityOptions[5] = {{460, 290}, {460, 307}, {460, 325}, {460, 338}, {460, 353}};
inline constexpr ScreenPoint kStartTraining{598, 329};
inline constexpr ReadingRect kAdvanceResult{427, 435, 78, 16, 0xFFFF33};
inline constexpr Colorref kAdvanceResultColour = 0xFFFF33;
inline constexpr ScreenPoint kAdvanceButton{579, 422};
inline constexpr ReadingRect kMerit{264, 35, 52, 16, 0xFFFFFF};
inline constexpr ReadingRect kAdvanceCost{426, 409, 80, 18, 0xFFFFFF};
inline constexpr ReadingRect kRebirthReady{520, 430, 41, 15, 0x4CEF20};
inline constexpr ScreenPoint kRebirthRetryPoint{453, 160};
inline constexpr ReadingRect kGeneralLevel{713, 307, 94, 18, 0xCFE7E9};
inline constexpr Colorref kGeneralLevelColour = 0xCFE7E9;
inline constexpr ReadingRect kRequiredLevelFirst{520, 430, 38, 16, 0xFFFFFF};
inline constexpr ReadingRect kRequiredLevelSecond{470, 460, 30, 12, 0xFFFFFF};
inline constexpr ScreenPoint kRebirthFirstButton{490, 469};
inline constexpr ScreenPoint kRebirthSecondButton{581, 457};
inline constexpr ScreenPoint kRebirthConfirm[2] = {{455, 333}, {455, 355}};

// ---- jars, sign-in, hunting ----
inline constexpr ColourTriple kJarIcon{0x8B0D00, 0x931000, 0xC3440B};
inline constexpr ColourTriple kSignInIcon{0x4BA32C, 0x214823, 0x26412E};
inline constexpr ColourProbe kJarWindowMark{600, 20, 603, 22, 0xEDF1CF, 0};
inline constexpr ReadingRect kJarStatus{800, 356, 100, 22, 0x00FFFF};
inline constexpr Colorref kJarStatusColour = 0x00FFFF;
inline constexpr ScreenPoint kJarSmashStart{922, 35};
inline constexpr ColourProbe kJarSmashOffered{910, 304, 921, 309, 0x73EEFF, 0};
inline constexpr int kJarCount = 16;
inline constexpr ScreenPoint kJarClosePoint{940, 578};
// Jar k: row k / 4, column k % 4.
constexpr ScreenPoint JarPoint(int k) {
    constexpr int kX[4] = {428, 513, 598, 682};
    constexpr int kY[4] = {263, 353, 433, 523};
    return {kX[k % 4], kY[k / 4]};
}
inline constexpr ScreenPoint kSignInButton{756, 369};
inline constexpr ScreenPoint kSignInRewards[5] = {{560, 456}, {620, 457}, {677, 459}, {736, 458}, {793, 457}};
inline constexpr ScreenPoint kHuntEntry{280, 150};
struct HuntButton {
    ColourProbe probe;
    ScreenPoint click;
};
inline constexpr HuntButton kHuntButtons[3] = {
    {{521, 208, 535, 223, 0xB0FFFF, 0}, {521, 208}},
    {{430, 138, 566, 184, 0xB0FFFF, 0}, {440, 148}},
    {{430, 230, 565, 275, 0xB0FFFF, 0}, {440, 240}},
};
inline constexpr ColourProbe kHuntOverMark{474, 321, 487, 334, 0x0099FF, 0};
inline constexpr Colorref kHuntOverColour = 0x0099FF;
// An animal: a patch of one colour (0x00RRGGBB); it is caught by a click at
// its place plus the offset.
struct AnimalPattern {
    std::uint32_t colour;
    int dx, dy;
};
inline constexpr AnimalPattern kAnimals[6] = {
    {0x51301C, 33, 16}, {0x563117, 21, -3}, {0x795F49, 0, 8}, {0x50270B, 0, -3}, {0x856F71, 33, 16}, {0x3C2725, 39, 10},
};

}  // namespace zrv::sim
