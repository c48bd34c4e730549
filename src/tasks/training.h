// General training (武将训练), rapid advance (突飞) and rebirth (转生),
// main-loop step 4.
//
// The player's generals are listed ten to a page over three pages. Every
// general ticked in the training grid gets a training of the chosen duration
// and intensity; the one general named by number is also advanced while
// merit allows; generals ticked for rebirth are reborn once their level has
// reached the required one. The work runs every N-th call ([扫描间隔] 次数);
// every call ends by putting the left side panel back to its default tab.
#pragma once

#include "tasks/toolkit.h"

namespace zrv {

namespace training {

inline constexpr int kGeneralsPerPage = 10;
inline constexpr int kGeneralPages = 3;
// The row points, the same ten on every page.
inline constexpr ScreenPoint kRowPoints[kGeneralsPerPage] = {{290, 224}, {287, 249}, {291, 274}, {289, 300},
                                                             {292, 321}, {288, 345}, {288, 371}, {291, 398},
                                                             {289, 422}, {291, 445}};

// Screen records.
inline constexpr ScreenPoint kSidePanelTabWork{215, 557};
inline constexpr ScreenPoint kSidePanelTabDefault{83, 557};
inline constexpr ScreenPoint kGeneralsMenuPoint{803, 555};
inline constexpr ReadingRect kGeneralsReadyNumber{711, 330, 80, 18, 0x4CEF20};
inline constexpr ScreenPoint kRetryTab{200, 162};
inline constexpr ScreenPoint kTrainingTab{314, 159};
inline constexpr ScreenPoint kFirstPageButton{213, 188};  // clicked unjittered
inline constexpr ScreenPoint kNextPageButton{283, 190};   // clicked unjittered
// The train button shows when 95 ... 150 pixels of its text colour lie in
// the area.
inline constexpr ColourProbe kTrainButtonTest{545, 320, 616, 339, kConfirmText, 0};
inline constexpr int kTrainButtonMin = 95, kTrainButtonMax = 150;
inline constexpr ScreenPoint kDurationBox{477, 247};   // clicked unjittered
inline constexpr ScreenPoint kIntensityBox{477, 273};  // clicked unjittered
inline constexpr ScreenPoint kDurationOptions[5] = {{460, 265}, {460, 280}, {460, 296}, {460, 313}, {460, 329}};
inline constexpr ScreenPoint kIntensityOptions[5] = {{460, 290}, {460, 307}, {460, 325}, {460, 338}, {460, 353}};
inline constexpr ScreenPoint kStartTraining{598, 329};
inline constexpr ReadingRect kAdvanceResult{427, 435, 78, 16, 0xFFFF33};
inline constexpr ScreenPoint kAdvanceButton{579, 422};
inline constexpr ReadingRect kMerit{264, 35, 52, 16, 0, 200};
inline constexpr ReadingRect kAdvanceCost{426, 409, 80, 18, 0, 200};
inline constexpr ReadingRect kRebirthReadyNumber{520, 430, 41, 15, 0x4CEF20};
inline constexpr ScreenPoint kRebirthRetryPoint{453, 160};
inline constexpr ReadingRect kGeneralLevel{713, 307, 94, 18, 0xCFE7E9};
inline constexpr ReadingRect kRequiredLevelFirst{520, 430, 38, 16, 0, 680};
inline constexpr ReadingRect kRequiredLevelSecond{470, 460, 30, 12, 0, 680};
// The rebirth buttons: the first for a required level in the first place,
// the second for one in the second place, then the two confirmations.
inline constexpr ScreenPoint kRebirthFirstButton{490, 469};
inline constexpr ScreenPoint kRebirthSecondButton{581, 457};
inline constexpr ScreenPoint kRebirthConfirm[2] = {{455, 333}, {455, 355}};

inline constexpr int kGeneralsReadyTries = 30;
inline constexpr int kAdvanceClicks = 30;
inline constexpr int kRebirthReadyTries = 5;

}  // namespace training

// A general level above 200 shows with a star digit in front: 245 is 45.
constexpr int TrueGeneralLevel(int shown) {
    return shown >= 201 ? shown % 100 : shown;
}

// Main-loop step 4.
void GeneralTraining(TaskContext& ctx);

}  // namespace zrv
