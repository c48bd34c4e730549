// The soul star chart (武魂): reached from the trial tower's gate, whose
// second entry opens the soul window on its star chart. The chart loads a
// moment later and shows the player's soul points at the bottom; each of its
// six star signs lights a star for its price in points (the first 10, the
// sixth 60), and the points shown fall a moment after the click. With the
// chart full a click lights nothing; with too few points neither. A new day
// brings fresh points.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "sim/pages.h"

namespace zrv::sim {

struct SoulStarState {
    int points = 8000;
    bool chartFull = false;     // every star is lit: clicks light nothing
    bool pointsHidden = false;  // the points never read
    std::uint32_t chartLoadMs = 1200;
    int dailyPoints = 3000;
    // Shown.
    bool chartShown = false;
    int shownPoints = 0;  // the points as the chart shows them (a moment behind)
    // Outcome.
    int opened = 0;
    std::array<int, 6> lit{};  // stars lit by each sign
    int clicksUnanswered = 0;  // clicks that lit nothing
};
using SoulStarFamily = PageFamily<SoulStarState>;
std::unique_ptr<SoulStarFamily> MakeSoulStarFamily();
void RegisterSoulStarScreens(SimGame& game);

}  // namespace zrv::sim
