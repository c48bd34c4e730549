// The small once-a-day tasks: hunting (step 10, 打猎), jar smashing (step 15,
// 砸罐) and the daily sign-in (step 16, 签到). Each keeps a done-today mark
// that the daily reset clears; a run that fails early leaves its mark clear,
// so the task is tried again on the next pass.
#pragma once

#include "tasks/toolkit.h"

namespace zrv {

// ---- the top bar, where the event icons sit ----
struct SearchArea {
    int left, top, right, bottom;
};
inline constexpr SearchArea kTopBarArea{300, 30, 820, 139};
inline constexpr SearchArea kToolbarArea{kToolbarLeft, kToolbarTop, kToolbarRight, kToolbarBottom};
inline constexpr ColourTriple kJarIcon{0x8B0D00, 0x931000, 0xC3440B};
inline constexpr ColourTriple kSignInIcon{0x4BA32C, 0x214823, 0x26412E};

// ---- jar smashing ----
inline constexpr ColourProbe kJarWindowMark{600, 20, 603, 22, 0xEDF1CF, 0};
inline constexpr ReadingRect kJarStatus{800, 356, 100, 22};
inline constexpr Colorref kJarStatusColour = 0x00FFFF;
inline constexpr ScreenPoint kJarSmashStart{922, 35};
inline constexpr ColourProbe kJarSmashOffered{910, 304, 921, 309, 0x73EEFF, 0};
inline constexpr int kJarColumnsX[4] = {428, 513, 598, 682};
inline constexpr int kJarRowsY[4] = {263, 353, 433, 523};
inline constexpr int kJarCount = 16;
// Random picks hit a jar already smashed now and then: a few more smashes
// than the grid holds before the window counts as not answering.
inline constexpr int kJarSmashLimit = 24;
inline constexpr ScreenPoint kJarClosePoint{940, 578};
inline constexpr int kJarIconRetries = 10;
// Jar k sits in row k / 4, column k % 4.
constexpr ScreenPoint JarPoint(int k) {
    return {kJarColumnsX[k % 4], kJarRowsY[k / 4]};
}

// ---- sign-in ----
inline constexpr ScreenPoint kSignInButton{756, 369};
inline constexpr ScreenPoint kSignInRewards[5] = {{560, 456}, {620, 457}, {677, 459}, {736, 458}, {793, 457}};

// ---- hunting ----
inline constexpr ScreenPoint kHuntEntry{280, 150};
inline constexpr int kHuntEntryWaits = 20;
// The hunt's buttons: the first one present is pressed.
struct HuntButton {
    ColourProbe probe;
    ScreenPoint click;
};
inline constexpr HuntButton kHuntButtons[3] = {
    {{521, 208, 535, 223, 0xB0FFFF, 0}, {521, 208}},
    {{430, 138, 566, 184, 0xB0FFFF, 0}, {440, 148}},
    {{430, 230, 565, 275, 0xB0FFFF, 0}, {440, 240}},
};
inline constexpr SearchArea kHuntOverMark{474, 321, 487, 334};
inline constexpr Colorref kHuntOverColour = 0x0099FF;
inline constexpr SearchArea kHuntingArea{76, 97, 918, 485};
// An animal is a patch of one colour; the click lands at the found point
// plus the offset.
struct AnimalPattern {
    std::uint32_t colour;  // 0x00RRGGBB, as the pattern search stores it
    int dx, dy;
};
inline constexpr AnimalPattern kAnimals[6] = {
    {0x51301C, 33, 16}, {0x563117, 21, -3}, {0x795F49, 0, 8}, {0x50270B, 0, -3}, {0x856F71, 33, 16}, {0x3C2725, 39, 10},
};
// A find within this many pixels of the last clicked animal on both axes is
// the same animal.
inline constexpr int kSameAnimalDistance = 50;
inline constexpr int kHuntTurns = 1000;

// The daily reset's part of this family (marks.daily), one per step.
void ClearHuntMark(TaskMarks& marks);    // step 10
void ClearJarsMark(TaskMarks& marks);    // step 15
void ClearSignInMark(TaskMarks& marks);  // step 16

void AutoHunt(TaskContext& ctx);     // step 10
void JarSmash(TaskContext& ctx);     // step 15
void DailySignIn(TaskContext& ctx);  // step 16

}  // namespace zrv
