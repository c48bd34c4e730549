// Attacks on purple-named players (攻打紫名), main-loop step 32.
//
// On the map of the chosen city, players whose names show in purple carry a
// marker of that colour. Each marked player is opened; one whose level is at
// most the configured level and who is not protected is attacked. The day's
// attacks are counted in the profile ([其它2] 紫名执行次数, set back to 0 by
// the daily reset). With a number of military orders chosen, that many
// attacks are made a day, and one more whenever the free-order mark shows;
// in free-order mode, one attack whenever it shows.
#pragma once

#include "tasks/goods.h"

namespace zrv {

namespace purple_names {

inline constexpr ColourProbe FreeOrderMark{236, 89, 246, 99, 0xFFFFFF, 0};
inline constexpr ScreenPoint MapMenuPoint{943, 482};
inline constexpr ColourProbe MapWindowMark{474, 295, 520, 305, 0xDAF3F3, 0};
// 许昌, 永安, 江夏, 下邳, 汝南, 宛城, 寿春, 襄阳, 江陵.
inline constexpr ScreenPoint CityPoints[9] = {{587, 307}, {464, 440}, {727, 500}, {718, 300}, {657, 352},
                                              {577, 370}, {750, 360}, {644, 444}, {562, 452}};
inline constexpr ScreenPoint CityViewPoint{662, 207};
inline constexpr ReadingRect TargetLevel{400, 171, 180, 23, 0xB0FFFF, 0};
inline constexpr ReadingRect Protection{436, 289, 100, 12, 0xFFFF33, 0};
// The green order mark shows with more than this many pixels.
inline constexpr Area GreenOrderMark{50, 116, 82, 129};
inline constexpr Colorref GreenOrderColour = 0x4CEF20;
inline constexpr int kGreenOrderPixels = 50;
inline constexpr ScreenPoint AttackButton{601, 231};
inline constexpr ScreenPoint TargetClosePoint{638, 183};
inline constexpr ScreenPoint NextPageButton{557, 576};
inline constexpr ReadingRect PageNumber{472, 539, 43, 19, 0xFEE9E9, 0};

// A target's level is read up to this many times, a second apart.
inline constexpr int kTargetLevelReadings = 10;
// The green order mark is waited for up to this many seconds.
inline constexpr int kOrderMarkChecks = 120;
// Pages turned at most in one pass.
inline constexpr int kMaxPages = 50;

}  // namespace purple_names

// Main-loop step 32.
void PurpleNameAttack(TaskContext& ctx);
// One pass over the chosen city's marked players: with `stopAfterOne` it
// ends after the first attack; otherwise when the day's `budget` of
// attacks is made or the pages are done.
void AttackMarkedPlayers(TaskContext& ctx, bool stopAfterOne, int budget);

}  // namespace zrv
