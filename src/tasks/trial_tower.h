// Trial tower runs (刷塔), main-loop step 14.
//
// The city's trial tower lets the player fight a chosen floor again and
// again for tower tokens. The run opens the tower, pages to the floor of the
// settings, starts the fight with automatic play, waits for the outcome,
// retries a lost fight up to three times (optionally buying inspiration
// first) and repeats the floor while more tokens are left than the player
// keeps. A tower screen that cannot be read, or a fight whose outcome never
// shows, has the page reloaded and automation started again.
#pragma once

#include "tasks/toolkit.h"

namespace zrv {

namespace trial_tower {

// Screen records.
// Clicked twice.
inline constexpr ScreenPoint TowerPoint{520, 320};
inline constexpr ReadingRect FloorPageNumber{220, 470, 51, 12, 0xFFFFFF, 0};
inline constexpr ReadingRect TokensFirstReading{406, 377, 42, 12, 0xCFE7E9, 0};
inline constexpr ReadingRect TokensLaterReadings{406, 377, 42, 12, 0, 650};
// Clicked unjittered with a 100 ms pause.
inline constexpr ScreenPoint NextPage{290, 477};
inline constexpr ScreenPoint PreviousPage{206, 477};
// The ten floor buttons of a page, clicked unjittered.
inline constexpr ScreenPoint FloorButtons[10] = {{275, 220}, {275, 245}, {275, 270}, {275, 295}, {275, 320},
                                                 {270, 345}, {270, 370}, {270, 395}, {270, 420}, {270, 445}};
// Clicked in this order.
inline constexpr ScreenPoint EnterPoints[3] = {{387, 470}, {449, 334}, {453, 354}};
inline constexpr ColourProbe BattleScreenMark{113, 291, 123, 301, 0x00FFFF, 0};
// "0" after trimming: the box is not ticked.
inline constexpr ReadingRect AutomaticPlayBox{772, 560, 14, 14, 0, 300};
inline constexpr ScreenPoint AutomaticPlayBoxPoint{778, 566};
inline constexpr TriplePattern FightButtonA{{0xDCD062, 0xB09B45, 0x8B7935}, {180, 92, 825, 551}};
inline constexpr TriplePattern FightButtonB{{0xD6C65C, 0xC4B050, 0x877739}, {180, 92, 825, 551}};
inline constexpr ColourProbe WonMark{487, 187, 493, 190, 0x00FFFF, 0};
inline constexpr ColourProbe LostMark{488, 198, 491, 200, 0x006BFF, 0};
inline constexpr ScreenPoint ResultConfirmPoint{538, 409};
inline constexpr ScreenPoint LeavePoints[2] = {{453, 354}, {453, 331}};
inline constexpr ScreenPoint RetryPoint{464, 408};
inline constexpr ScreenPoint InspirePoint{50, 290};

// The fight button is clicked this far right of the pattern found.
inline constexpr int kFightButtonDx = 20;
inline constexpr int kPageReadings = 10;
inline constexpr int kMaxAttempts = 600;
inline constexpr int kLostFightBudget = 4;
inline constexpr int kInspireClicks = 5;
// Turns (4 s each) of waiting for an outcome before the game counts as
// stuck: far beyond any automatic fight.
inline constexpr int kOutcomeTurns = 75;

// The page of floor L (1 ...) and its button on that page (0 ... 9).
constexpr int FloorPage(int floor) {
    return (floor - 1) / 10 + 1;
}
constexpr int FloorButtonIndex(int floor) {
    const int d = floor % 10;
    return (d == 0 ? 10 : d) - 1;
}

}  // namespace trial_tower

// Main-loop step 14.
void TowerRun(TaskContext& ctx);

}  // namespace zrv
