// The generals window of the simulated game: thirty generals over three
// pages, the training dialog with its duration and intensity lists, rapid
// advance with merit and cost, and rebirth with the general's level and the
// required level.
#pragma once

#include <array>
#include <mutex>

#include "sim/screen_model.h"
#include "sim/sim_surface.h"
#include "surface/screen_image.h"

namespace zrv::sim {

class TrainingScreen : public ScreenModel<TrainingScreen> {
public:
    struct General {
        bool trainable = false;   // the train button shows for this general
        int level = 50;           // as shown (245 shows a level of 45)
        int requiredFirst = -1;   // required level in the first place, -1 none
        int requiredSecond = -1;  // ... in the second place
        // Outcome.
        bool training = false;
        int duration = -1;
        int intensity = -1;
        int trainClicks = 0;  // start-training clicks
        bool reborn = false;
    };
    struct State {
        std::array<General, 30> generals{};
        bool sidePanelOpen = true;
        int readyAfterRetries = 0;  // retry-tab clicks before the window shows its number
        int merit = 100000;
        int advanceCost = 100;
        int advancesNeeded = 3;  // advance clicks until the result shows
        // Outcome.
        int advanceClicks = 0;
        int nextPageClicks = 0;
        int defaultTabClicks = 0;
        int workTabClicks = 0;
    };

    void Paint(ScreenImage& frame);
    bool OnClick(const Click& click);
    bool WindowOpen() const;
    // Closes whatever window is open (the game closed it from outside).
    void CloseWindows();
    int Page() const;

private:
    friend class ScreenModel<TrainingScreen>;
    enum class List { None, Duration, Intensity };
    mutable std::mutex mutex_;
    State state_;
    bool open_ = false;
    int retries_ = 0;
    int page_ = 0;
    int selected_ = -1;
    List list_ = List::None;
    int duration_ = 0;
    int intensity_ = 0;
    int advanceClicksHere_ = 0;
    int rebirthStep_ = 0;
};

}  // namespace zrv::sim
