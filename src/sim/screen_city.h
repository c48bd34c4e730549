// The city's own pages and mini-games: building upgrades with the build
// queue, the trial tower, development investment, the ancient city's
// exploration and the travel board. Tests set a scene up through a family's
// Edit (or the game's state) and read the outcome from its Get and events.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/pages.h"

namespace zrv::sim {

// ---- building upgrades and the build queue ----
struct BuildState {
    struct Upgrade {
        int row = 0;
        std::int64_t doneUnix = 0;
    };
    static constexpr int kQueueRows = 7;
    int slots = 2;               // queue rows the player has (the others are locked)
    std::vector<Upgrade> queue;  // running upgrades, oldest first
    int stuckRow = -1;           // a building whose upgrade button does nothing
    int noticeKind = 0;          // 0 none, 1 the yellow notice, 2 the main city's
    std::vector<int> started;    // rows whose upgrade began, in order
    int presses = 0;             // upgrade button presses
    int refusals = 0;
};
using BuildFamily = PageFamily<BuildState>;
std::unique_ptr<BuildFamily> MakeBuildFamily();

}  // namespace zrv::sim
