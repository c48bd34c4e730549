// Plunder war (掠夺战): main-loop step 3, and the watch of the idle turns.
//
// The event is announced by an icon among the top-right icons with a number
// under it (the minutes until the war, gone once it is on). The watch looks
// at two places and, when the icon shows there without its number, has the
// next turn run step 3 instead of idling. Step 3 checks the icon at its
// first place, enters the event and plays it: sends the troops along the
// configured route, sends them again whenever the route's number drops low,
// and stays until the result dialog shows; then it waits for the city view.
#pragma once

#include <array>

#include "tasks/toolkit.h"

namespace zrv {

namespace plunder_war {

// One route: its two points are clicked in order.
struct PlunderRoute {
    ScreenPoint first;
    ScreenPoint second;
};
// The rows of route keys "1" ... "5".
inline constexpr std::array<PlunderRoute, 5> PlunderRoutes{{
    {{596, 38}, {168, 321}},
    {{683, 100}, {256, 361}},
    {{772, 135}, {345, 417}},
    {{858, 180}, {426, 458}},
    {{939, 229}, {510, 510}},
}};

// The icon shows where at least kIconPixels of its colour lie in a place.
inline constexpr Colorref IconColour = 0xB0FFFF;
inline constexpr Area IconFirstPlace{850, 131, 897, 165};
inline constexpr Area IconWatchPlace1{949, 191, 990, 220};
inline constexpr Area IconWatchPlace2{949, 245, 990, 274};
inline constexpr int kIconPixels = 61;
inline constexpr ReadingRect IconNumber1{850, 167, 48, 17, 0xFFFFFF, 0};
inline constexpr ReadingRect IconNumber2{950, 282, 40, 14, 0xFFFFFF, 0};
inline constexpr ScreenPoint EventEntry{872, 150};
inline constexpr ReadingRect EntryNumber{69, 228, 16, 12, 0x67DC6D, 0};
inline constexpr ReadingRect PaceNumber{83, 140, 33, 12, 0x67DC6D, 0};
inline constexpr ReadingRect RouteNumber{70, 183, 39, 13, 0x67DC6D, 0};
inline constexpr Area ResultProbe{475, 388, 541, 403};
inline constexpr int kResultPixels = 60;
inline constexpr ScreenPoint ResultButton{507, 395};
// The resource bar, read in the city's colour: the city view is back.
inline constexpr ReadingRect CityBar{126, 13, 106, 16, 0xDAF3F3, 0};

// An icon number above this keeps the war for later.
inline constexpr int kEnterAtMost = 2;
// A route number at or below this sends the troops again.
inline constexpr int kResendAtMost = 5;
// A pace above this passes every second, otherwise every five.
inline constexpr int kFastPaceAbove = 3;
inline constexpr int kEntryReadings = 20;
inline constexpr int kBattlePasses = 720;
inline constexpr int kCityReadings = 60;

}  // namespace plunder_war

// The idle turns' watch: no clicks; may have the next turn run step 3.
void PlunderWarWatch(TaskContext& ctx);
// Main-loop step 3.
void PlunderWar(TaskContext& ctx);
// The event itself, once entered (PlunderWar calls it).
void PlunderWarBattle(TaskContext& ctx);

}  // namespace zrv
