// Soul star chart (武魂助手, section 将魂), main-loop step 24.
//
// Spends the player's general-soul points on the star chart: opens the soul
// window and, while the points exceed the amount the player keeps, clicks
// the star signs from the first up to the chosen level, pass after pass.
// Points that read 1000 or less (or never read) have the page reloaded and
// automation started again, at most once a day; the spending stops as well
// when the clicks no longer lower the points.
#pragma once

#include <array>
#include <cstdint>

#include "tasks/toolkit.h"

namespace zrv {

namespace soul_star {

// Clicked in this order; level L clicks the first L of them.
inline constexpr int kLevels = 6;
inline constexpr std::array<ScreenPoint, kLevels> StarSignPoints{{
    {360, 300},
    {208, 217},
    {350, 133},
    {510, 180},
    {680, 160},
    {830, 250},
}};

inline constexpr ScreenPoint SoulWindowEntry{520, 320};
inline constexpr ScreenPoint SoulTab{620, 370};
inline constexpr ReadingRect SoulPoints{360, 566, 73, 16, 0xCFE7E9};
inline constexpr ScreenPoint SoulWindowClose{950, 570};

inline constexpr int kPointReadings = 30;
// Points at or below this have the page reloaded.
inline constexpr int kReloadAtMost = 1000;
inline constexpr std::uint32_t kStarPauseMs = 50;
// The spending stops once the points have not fallen for this long.
inline constexpr std::uint32_t kNoFallLimitMs = 5000;

}  // namespace soul_star

// Main-loop step 24.
void SoulStarChart(TaskContext& ctx);

}  // namespace zrv
