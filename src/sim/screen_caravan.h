// The merchant caravan (商旅) of the 商社 building, the kingship war (王位战)
// of Sunday evenings and the national war (国战) of Saturday evenings. Tests
// set a scene up through a family's Edit and read the outcome from its Get
// and events.
#pragma once

#include <cstdint>
#include <memory>

#include "sim/pages.h"

namespace zrv::sim {

// ---- the merchant caravan ----
struct CaravanState {
    int left = 3;  // caravans left today
    int perDay = 5;
    std::uint32_t countLoadMs = 800;  // the count shows this long after the window
    bool countHidden = false;         // the count never shows
    // Shown.
    bool countShown = false;
    // Outcome.
    int sent = 0;
};
using CaravanFamily = PageFamily<CaravanState>;
std::unique_ptr<CaravanFamily> MakeCaravanFamily();

// ---- the kingship war ----
struct KingshipState {
    // The icon shows on Sundays from 20:00 to 20:59; tests may fix it.
    bool followClock = true;
    bool iconShown = false;
    std::uint32_t pageLoadMs = 2000;
    // Pixels of the entry page's title once it shows.
    int titlePixels = 240;
    // Shown.
    bool pageShown = false;
    bool buttonsShown = false;
    int step = 0;  // 1 after the first entry button
    // Outcome.
    int joined = 0;
};
using KingshipFamily = PageFamily<KingshipState>;
std::unique_ptr<KingshipFamily> MakeKingshipFamily();

// ---- the national war ----
struct NationalWarState {
    // The war's entry shows on Saturdays from 19:30 to 20:29; tests may fix it.
    bool followClock = true;
    bool open = false;
    // The game answers the entry with its standard popup (the war is not
    // ready for the player yet).
    bool entryPopup = false;
    std::uint32_t mapLoadMs = 2500;
    bool pairHidden = false;       // the map's numbers never show
    int reported = 0, fronts = 3;  // the map's pair
    // Shown.
    bool mapShown = false;
    bool reportShown = false;
    int step = 0;  // 1 the report dialog, 2 its note
    // Outcome.
    int reports = 0;
};
using NationalWarFamily = PageFamily<NationalWarState>;
std::unique_ptr<NationalWarFamily> MakeNationalWarFamily();

}  // namespace zrv::sim
