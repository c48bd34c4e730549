// City battle (城池争夺战), main-loop step 28.
//
// Opens the day's city battle from its icon in the top bar and registers at
// the configured level. With automatic play on it then waits for the battle
// to start (the disconnection check notes the battle's dialogs during this
// step), answers the start dialog, buys the chosen upgrade, takes the chosen
// route, enters, and collects the reward in the chosen way once the battle
// is over. The task keeps its schedule in the profile file: [城池争夺战]
// 执行时间 (the last run, seconds) and 当天次数 (runs today); the main loop's
// gate reads them.
#pragma once

#include <array>

#include "tasks/toolkit.h"

namespace zrv {

namespace city_battle {

inline constexpr TriplePattern EventIcon{{0xCF675B, 0xA0372C, 0xB03E32}, {300, 30, 820, 139}};
inline constexpr ReadingRect RegisteredNumber{490, 277, 50, 12, 0x00FFFF, 0};
inline constexpr ReadingRect RunningNumber{200, 80, 80, 20, 0x99FF33, 0};
inline constexpr ReadingRect OverNumber{808, 573, 37, 13, 0xFFFF66, 0};
inline constexpr std::array<ScreenPoint, 3> LevelPoints{{{339, 350}, {500, 350}, {650, 350}}};
// The registration's answer: these counts of its text colour mean the game
// refused it for today.
inline constexpr Area LevelTextArea{390, 280, 612, 302};
inline constexpr Colorref LevelTextColour = 0xCFE7E9;
inline constexpr std::array<int, 2> RefusalCounts{787, 769};
// Clicked in this order.
inline constexpr std::array<ScreenPoint, 2> RefusalPoints{{{518, 353}, {518, 323}}};
inline constexpr ScreenPoint ExitPoint{950, 570};
inline constexpr ScreenPoint RallyButton{326, 576};
// The start dialog's answer: both are clicked, in this order.
inline constexpr std::array<ScreenPoint, 2> StartPoints{{{456, 328}, {456, 352}}};
// A pair; either number above 0 once the battle screen shows.
inline constexpr ReadingRect BattleCounter{120, 73, 80, 30, 0xCFE7E9, 0};
inline constexpr ScreenPoint BattleMenuPoint{680, 495};
// 升阶, 武器, 防具, 坐骑, 兵书, 披风, 盾牌.
inline constexpr std::array<ScreenPoint, 7> UpgradePoints{
    {{355, 159}, {455, 159}, {555, 159}, {355, 182}, {455, 182}, {555, 182}, {355, 208}}};
// 左, 中, 右.
inline constexpr std::array<ScreenPoint, 3> RoutePoints{{{355, 276}, {455, 276}, {555, 276}}};
inline constexpr ScreenPoint EnterPoint{489, 473};
inline constexpr ColourProbe BattleOverPixel{500, 350, 501, 351, 0x2817EB, 0};
// 直接领取, 20金币, 100金币: a paid choice is clicked, then the first.
inline constexpr std::array<ScreenPoint, 3> RewardPoints{{{540, 440}, {500, 380}, {600, 380}}};

inline constexpr int kIconSearches = 10;
inline constexpr int kStatusReadings = 30;
inline constexpr int kCounterReadings = 60;
inline constexpr int kRallyEverySeconds = 30;
// The battle's end is awaited this many passes (a little over a second
// each, about 66 minutes); a battle that never ends has the page reloaded.
inline constexpr int kOverWaitPasses = 3600;

}  // namespace city_battle

// Main-loop step 28: 0 when the event icon was not found, else 1.
int CityBattle(TaskContext& ctx);

}  // namespace zrv
