// The pages the automation start looks at: the elite group's window (its
// join button on the elite tab) and the corps panel with the player's
// country and corps names.
#pragma once

#include <memory>
#include <vector>

#include "sim/pages.h"

namespace zrv::sim {

struct StartChecksState {
    // The elite window.
    bool eliteRefused = false;  // the menu answers with a popup instead
    bool eliteOpens = true;
    int joinPixels = 100;  // the caption in the join button's place; 61 ... 149 is the join button
    bool joined = false;
    // The corps panel's name lines, in the game's glyph columns.
    std::vector<int> countryName{3, 5, 0, 7, 2};
    std::vector<int> corpsName{4, 0, 6, 6};
    // Seconds after the panel opened during which the country line is still
    // blank (counted down by game time).
    int countryBlankSeconds = 0;
    bool corpsShown = true;
    bool panelOpened = false;
    // Outcome.
    int joins = 0;
    int eliteCloses = 0;
    int panelOpens = 0;
};

using StartChecksFamily = PageFamily<StartChecksState>;
std::unique_ptr<StartChecksFamily> MakeStartChecksFamily();

}  // namespace zrv::sim
