// The small once-a-day tasks: hunting (step 10, 打猎), jar smashing (step 15,
// 砸罐) and the daily sign-in (step 16, 签到). Each keeps a done-today mark
// that the daily reset clears; a run that fails early leaves its mark clear,
// so the task is tried again on the next pass.
#pragma once

#include "tasks/toolkit.h"

namespace zrv {

namespace daily {

// Icon patterns, searched in the top bar.
inline constexpr Area kTopBarArea{300, 30, 820, 139};
inline constexpr TriplePattern kJarEventIcon{{0x8B0D00, 0x931000, 0xC3440B}, kTopBarArea};
inline constexpr TriplePattern kSignInIcon{{0x4BA32C, 0x214823, 0x26412E}, kTopBarArea};

// Screen records of JarSmash.
inline constexpr ColourProbe kJarWindowMark{600, 20, 603, 22, 0xEDF1CF, 0};
inline constexpr ReadingRect kStatusNumber{800, 356, 100, 22, 0x00FFFF};
inline constexpr ScreenPoint kSmashStartPoint{922, 35};
inline constexpr ColourProbe kSmashOfferedMark{910, 304, 921, 309, 0x73EEFF, 0};
// The jar points: x by column, y by row; jar k = row k / 4, column k % 4.
inline constexpr int kJarColumnsX[4] = {428, 513, 598, 682};
inline constexpr int kJarRowsY[4] = {263, 353, 433, 523};
inline constexpr int kJarCount = 16;
constexpr ScreenPoint JarPoint(int k) {
    return {kJarColumnsX[k % 4], kJarRowsY[k / 4]};
}
inline constexpr ScreenPoint kJarClosePoint{940, 578};

// Screen records of DailySignIn.
inline constexpr ScreenPoint kSignInButton{756, 369};
inline constexpr ScreenPoint kRewardPoints[5] = {{560, 456}, {620, 457}, {677, 459}, {736, 458}, {793, 457}};

// Screen records of AutoHunt.
inline constexpr ScreenPoint kHuntEntryPoint{280, 150};
// The hunt's buttons, each clicked at its point when its probe finds the
// ConfirmText colour: the first one present is pressed.
inline constexpr ProbedPoint kButtonProbes[3] = {
    {{521, 208}, {521, 208, 535, 223, kConfirmText, 0}},
    {{440, 148}, {430, 138, 566, 184, kConfirmText, 0}},
    {{440, 240}, {430, 230, 565, 275, kConfirmText, 0}},
};
inline constexpr ColourProbe kHuntOverMark{474, 321, 487, 334, 0x0099FF, 0};
inline constexpr Area kHuntingArea{76, 97, 918, 485};

// Animal patterns: a patch of one colour in the hunting area; the click
// lands at the place found plus the animal's click offset.
inline constexpr TriplePattern kAnimalPatterns[6] = {
    {{0x51301C, 0x51301C, 0x51301C}, kHuntingArea}, {{0x563117, 0x563117, 0x563117}, kHuntingArea},
    {{0x795F49, 0x795F49, 0x795F49}, kHuntingArea}, {{0x50270B, 0x50270B, 0x50270B}, kHuntingArea},
    {{0x856F71, 0x856F71, 0x856F71}, kHuntingArea}, {{0x3C2725, 0x3C2725, 0x3C2725}, kHuntingArea},
};
inline constexpr ScreenPoint kAnimalClickOffsets[6] = {{33, 16}, {21, -3}, {0, 8}, {0, -3}, {33, 16}, {39, 10}};

inline constexpr int kJarIconRetries = 10;
// Random picks hit a jar already smashed now and then: a few more smashes
// than the grid holds before the window counts as not answering.
inline constexpr int kJarSmashLimit = 24;
inline constexpr int kHuntEntryWaits = 20;
// A find within this many pixels of the last clicked animal on both axes is
// the same animal.
inline constexpr int kSameAnimalDistance = 50;
inline constexpr int kHuntTurns = 1000;

}  // namespace daily

// The daily reset's part of this family (marks.daily), one per step.
void ClearHuntMark(TaskMarks& marks);    // step 10
void ClearJarsMark(TaskMarks& marks);    // step 15
void ClearSignInMark(TaskMarks& marks);  // step 16

void AutoHunt(TaskContext& ctx);     // step 10
void JarSmash(TaskContext& ctx);     // step 15
void DailySignIn(TaskContext& ctx);  // step 16

}  // namespace zrv
