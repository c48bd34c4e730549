// The equipment screens of the simulated game: the global success rate in
// the top-right corner, and the equipment window with its enhance tab (item
// grid over three pages, item level, cost, cooldown) and its wash tab
// (damage reduction of each item, rolls with their markers).
#pragma once

#include <array>
#include <deque>
#include <mutex>

#include "sim/screen_model.h"
#include "sim/sim_surface.h"
#include "surface/screen_image.h"

namespace zrv::sim {

class EnhanceScreen : public ScreenModel<EnhanceScreen> {
public:
    // One outcome of the wash button.
    struct Roll {
        Colorref marker;             // worse (red), better (green) or none
        int column = 0;              // 0 first, 1 second marker column
        int change = 0;              // the number shown beside a better roll
        bool furtherBetter = false;  // both further markers green
    };
    struct State {
        int greenRate = -1;  // rate painted in green, -1 none
        int redRate = -1;    // rate painted in red, -1 none
        int silver = 5000000;
        bool sidePanelOpen = false;
        // Items: level per slot of pages 0 ... 2 (0 = locked or empty).
        std::array<int, 48> itemLevel{};
        int cost = 1000;
        int costStep = 0;                 // the cost grows by this per enhancement
        int cooldownAfter = -1;           // enhancements until the cooldown shows; -1 never
        std::array<int, 16> reduction{};  // damage reduction of page-0 items, -1 none
        std::array<bool, 16> upperRow{};  // shown in the upper row
        std::deque<Roll> rolls;           // scripted outcomes; random when empty
        int washCost = 20000;
        // Once washing began, the window stops answering after this many
        // washes (-1 never): every click is ignored, the picture stays.
        int stuckAfterWashes = -1;
        // A popup colour painted over the roll markers (0 none).
        Colorref markerCover = 0;
        bool paintResourceBar = true;  // off inside the game, whose city view shows it
        // Outcome.
        int enhancements = 0;
        std::array<int, 48> enhancedBySlot{};
        int washes = 0;
        int accepted = 0;
        int keptOld = 0;
    };

    void Paint(ScreenImage& frame);
    bool OnClick(const Click& click);
    bool WindowOpen() const;
    // Closes whatever window is open (the game closed it from outside).
    void CloseWindows();

private:
    friend class ScreenModel<EnhanceScreen>;
    enum class Tab { None, Enhance, Wash };
    int Page() const;
    int Selected() const;  // index 0 ... 47, -1 none
    mutable std::mutex mutex_;
    State state_;
    bool open_ = false;
    Tab tab_ = Tab::None;
    bool secondTab_ = false;
    int selected_ = -1;  // slot on the current page
    int pageSteps_ = 0;
    bool washPanel_ = false;
    bool attribute_ = false;
    bool rollShown_ = false;
    Roll roll_{};
    unsigned seed_ = 12345;
};

}  // namespace zrv::sim
