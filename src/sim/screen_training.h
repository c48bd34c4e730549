// The generals pages of the simulated game: the side panel's work and
// default tabs that switch the bottom menu's button, and the generals window
// with thirty generals over three pages, the training dialog with its
// duration and intensity lists and its confirmation, rapid advance with merit
// and cost, and rebirth with the general's level, the required level and two
// confirmations.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "sim/pages.h"

namespace zrv::sim {

struct General {
    bool trainable = false;   // the train button shows for this general
    int level = 50;           // as shown: above 200 a star digit leads (245 is level 45)
    int requiredFirst = -1;   // required level for rebirth in the first place, -1 none
    int requiredSecond = -1;  // ... in the second place
    // Outcome.
    bool training = false;
    int duration = -1;
    int intensity = -1;
    bool reborn = false;
};

struct TrainingState {
    // ---- the game ----
    std::array<General, 30> generals{};
    // The window shows its number once it has loaded and after this many
    // clicks on its retry tab.
    int readyAfterRetries = 0;
    std::uint32_t loadMs = 1500;  // from the click that opens the window
    int merit = 100000;
    int advanceCost = 100;
    int advancesNeeded = 3;  // advance clicks until the result shows

    // ---- the window as the player left it ----
    bool loaded = false;
    int retries = 0;
    int tab = 0;        // 0 the general's page (retry tab), 1 training, 2 rebirth
    int page = 0;       // of the list, kept between visits
    int selected = -1;  // general 0 ... 29, -1 none
    int list = 0;       // the open list: 0 none, 1 duration, 2 intensity
    int duration = 0;
    int intensity = 0;
    int advancesHere = 0;  // advances of the selected general

    // ---- outcome ----
    int advanceClicks = 0;    // advances made
    int advanceAttempts = 0;  // presses of the advance button, refused ones too
    int nextPageClicks = 0;
    int workTabClicks = 0;
    int defaultTabClicks = 0;
};

using TrainingFamily = PageFamily<TrainingState>;
std::unique_ptr<TrainingFamily> MakeTrainingFamily();

}  // namespace zrv::sim
