// The corps panel's technology tab and the corps resources of the country
// map. The corps panel itself is the start-up checks' (its technology tab
// hands the window over to this family), and the country map is the mines'
// (a click on a corps resource hands the window over): this family draws the
// technology tab with its six technologies and their donation dialogs, and a
// resource's panel with the day's donations.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "sim/pages.h"

namespace zrv::sim {

inline constexpr int kCorpsTechnologies = 6;
inline constexpr int kCorpsResources = 7;

struct CorpsState {
    // Progress of technologies 1 ... 6 (等级 ... 贸易); 100 is complete.
    std::array<int, kCorpsTechnologies> technology{40, 40, 40, 40, 40, 40};
    // A donation adds this much progress.
    int donationProgress = 10;
    // The value shows this long after a technology is chosen.
    std::uint32_t valueLoadMs = 600;
    // The value of this technology (1 ... 6) is never drawn; 0: none.
    int valueHidden = 0;
    // The player's donations left today on the corps resources, of the
    // day's maximum.
    int donationsLeft = 3;
    int donationsMax = 5;
    // The counter shows this long after a resource's panel opens; never when
    // hidden.
    std::uint32_t counterLoadMs = 800;
    bool counterHidden = false;

    // ---- shown ----
    int selected = 0;  // the technology chosen on the tab (the first when it opens), 0: none
    bool valueShown = false;
    int choices = 0;       // technologies chosen so far (a value shows for the last one only)
    int openResource = 0;  // the resource whose panel shows, 0: none
    bool counterShown = false;
    // Technologies (1 ... 6) that took the player's donation today.
    std::array<bool, kCorpsTechnologies> donatedToday{};

    // ---- outcome ----
    std::vector<int> techDonations;      // the technology of every donation, in order
    std::vector<int> resourceDonations;  // the resource of every donation, in order
    int resourcePanelsOpened = 0;
};

using CorpsFamily = PageFamily<CorpsState>;
std::unique_ptr<CorpsFamily> MakeCorpsFamily();

}  // namespace zrv::sim
