// The equipment pages of the simulated game: the global success rate in the
// top-right corner of the city, and the equipment window with its enhance
// tabs (an item grid over three pages, item level, cost, cooldown) and its
// wash tab (the damage reduction of each item, rolls with their markers).
// The same window holds the delegation tab, which another screen draws.
#pragma once

#include <array>
#include <deque>
#include <memory>

#include "sim/pages.h"

namespace zrv::sim {

// One outcome of the wash button.
struct WashRoll {
    Colorref marker = 0;         // worse (red), better (green) or none shown
    int column = 0;              // 0 first, 1 second marker column
    int change = 0;              // the number shown beside a better roll
    bool furtherBetter = false;  // both further markers green
};

struct EnhanceState {
    // ---- the game ----
    int greenRate = -1;  // the success rate painted in green, -1 none
    int redRate = -1;    // ... in red
    // Standing alone the family paints the city's resource bar (silver from
    // the shared state); in the game the city paints it.
    bool paintResourceBar = true;
    // Items: level by page * 16 + slot index (0 = locked or empty).
    std::array<int, 48> itemLevel{};
    int cost = 1000;
    int costStep = 0;        // the cost grows by this per enhancement
    int cooldownAfter = -1;  // enhancements until the cooldown shows; -1 never
    // Damage reduction of the first page's items (-1 none), shown in the
    // upper row instead of the lower one where set.
    std::array<int, 16> reduction{};
    std::array<bool, 16> upperRow{};
    std::deque<WashRoll> rolls;  // scripted outcomes; drawn by chance when empty
    int washCost = 20000;
    // How long the wash tab's page takes to show, and how long after the
    // click its panel starts answering.
    AppearDelay washTabDelay{200, 500};
    std::uint32_t washLoadMs = 6500;
    // Once washing began the window stops answering after this many washes
    // (-1 never): every click there is refused, the picture stays.
    int stuckAfterWashes = -1;
    // A popup colour over the roll markers (0 none).
    Colorref markerCover = 0;

    // ---- the window as the player left it ----
    int tab = 0;                 // 0 none chosen, 1 the first tab, 2 its second tab
    bool secondLoaded = false;   // the second tab's panel has loaded
    int pageSteps = 0;           // page step clicks since the window opened
    int selected = -1;           // slot index of the shown grid page, -1 none
    bool washReady = false;      // the wash tab's panel answers
    bool washPanel = false;      // the wash panel is open (it stays open between visits)
    bool attributeList = false;  // the selected item's attributes are listed
    bool attribute = false;      // the damage-reduction attribute is chosen
    bool rollShown = false;      // a roll is shown
    WashRoll roll;

    // ---- outcome ----
    int enhancements = 0;
    std::array<int, 48> enhancedBySlot{};
    int washes = 0;
    int accepted = 0;
    int keptOld = 0;
};

using EnhanceFamily = PageFamily<EnhanceState>;
std::unique_ptr<EnhanceFamily> MakeEnhanceFamily();

}  // namespace zrv::sim
