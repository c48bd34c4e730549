// The talent search (寻访): four candidates at a time, each recruited by the
// button above it, or refreshed all four. Wanted candidates (merchants and
// the purple-named women) show their names in purple, the others dim;
// refreshing away a purple name asks to confirm first. Recruiting spends a
// free search; the refreshes run out into a yellow timer; a green timer
// refills the free searches when it ends.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "sim/pages.h"

namespace zrv::sim {

struct TalentCandidate {
    enum class Kind { Ordinary, Merchant, Purple };
    Kind kind = Kind::Ordinary;
    int index = 0;    // merchant 0 ... 3, or purple option 1 ... 17
    int variant = 0;  // the purple name's recorded variant, 0 ... 3
    friend bool operator==(const TalentCandidate&, const TalentCandidate&) = default;
};

struct TalentState {
    int freeSearches = 3;
    int freeMax = 5;
    // The pair shows this long after the search tab; never when hidden.
    std::uint32_t freeLoadMs = 500;
    bool freeHidden = false;
    // Refreshes before the yellow timer starts, and how long it then runs.
    int refreshesLeft = 30;
    int refreshCooldownSeconds = 3600;
    // Seconds left on the timers (counted down by game time); 0: not shown.
    int yellowSeconds = 0;
    int greenSeconds = 0;
    // The menu's entry opens the search window.
    bool windowOpens = true;
    // The candidates shown, and those the next refreshes bring, four at a
    // time (ordinary ones once they are used up).
    std::array<TalentCandidate, 4> shown{};
    std::array<bool, 4> slotEmpty{};
    std::vector<TalentCandidate> upcoming;
    // After those, the game draws candidates at random (ordinary ones when
    // not).
    bool drawsAtRandom = false;

    // ---- shown ----
    bool freeShown = false;
    int recruiting = -1;  // the purple candidate whose dialog shows

    // ---- outcome ----
    std::vector<TalentCandidate> recruited;
    int refreshes = 0;
    int confirmedRefreshes = 0;
    int windowOpened = 0;
};

using TalentFamily = PageFamily<TalentState>;
std::unique_ptr<TalentFamily> MakeTalentFamily();

}  // namespace zrv::sim
