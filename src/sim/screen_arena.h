// The arena (擂台): at 10, 15 and 21 o'clock its icon shows in the city's
// top bar. From the full hour to minute 7 the arena takes sign-ups: its page
// shows 64 places, the player's place number once signed up, a refresh and
// a close button. From minute 8 to minute 29 it shows its eight contestants
// with their odds, and a cheer costs silver. Tests set a scene up through
// the family's Edit and read the outcome from its Get and events.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "sim/pages.h"

namespace zrv::sim {

struct ArenaState {
    static constexpr int kPlaces = 64;
    static constexpr int kContestants = 8;
    enum class Phase { Closed, SignUp, Cheer };
    // The phase follows the game's clock; tests may fix it instead.
    bool followClock = true;
    Phase phase = Phase::Closed;
    // The game answers the icon with its standard popup instead of the arena.
    bool entryPopup = false;
    std::uint32_t pageLoadMs = 2500;
    // A sign-up without a chosen place takes the first free one.
    bool autoPlace = true;
    std::array<bool, kPlaces> taken{};
    // At this refresh (1 = the first) another player takes the player's
    // place; 0: never.
    int placeLostAtRefresh = 0;
    // The contestants' odds; below 0 a number that does not show.
    std::array<int, kContestants> odds{12, 30, 7, 45, 45, 9, 21, 3};
    long long cheerCost = 20000;
    // Shown.
    bool pageReady = false;    // the title
    bool placesReady = false;  // the places and buttons
    int place = -1;            // the player's place, 0 ... 63
    int chosen = -1;           // the place chosen on the grid
    int selected = -1;
    int cheerStep = 0;  // 1 the cheer dialog, 2 its result note
    // Outcome.
    int signUps = 0;
    int refreshes = 0;
    std::vector<int> placesTried;  // grid clicks, in order
    int cheered = -1;              // the contestant cheered for
    int cheers = 0;
};
using ArenaFamily = PageFamily<ArenaState>;
std::unique_ptr<ArenaFamily> MakeArenaFamily();

}  // namespace zrv::sim
