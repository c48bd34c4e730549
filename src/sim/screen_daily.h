// The once-a-day screens of the simulated game: the event icons of the top
// bar (the jar event may sit in its folded part), the jar window with its
// 4 x 4 jars, the sign-in window, and the hunting ground with its animals.
#pragma once

#include <mutex>
#include <vector>

#include "sim/screen_model.h"
#include "sim/sim_surface.h"
#include "surface/screen_image.h"

namespace zrv::sim {

class DailyScreen : public ScreenModel<DailyScreen> {
public:
    struct Animal {
        int pattern;  // 0 ... 5
        int x, y;     // top-left of its 2 x 2 patch
        bool caught = false;
    };
    struct State {
        // Top bar.
        bool jarEvent = false;       // the jar icon is in the top bar
        bool jarIconFolded = false;  // ... in its folded part, shown once unfolded
        bool topBarUnfolded = false;
        bool signInEvent = false;
        // Jars: smashes on offer today; a number shows when none are left.
        int smashes = 0;
        int jarStatus = 5;  // shown when no smash is on offer
        std::vector<int> smashedJars;
        bool jarsStuck = false;  // the jar window stops answering once smashing began
        // Sign-in.
        bool signedIn = false;
        int rewards = 0;
        // Hunting.
        std::vector<Animal> animals;
        bool huntButton = false;    // the start button of the first probe
        int overAfterCatches = -1;  // the hunt ends after this many catches; -1 when all are caught
        int catches = 0;
        int animalClicks = 0;
        bool huntLeft = false;  // left by the corner button after the hunt
    };

    void Paint(ScreenImage& frame);
    bool OnClick(const Click& click);
    bool WindowOpen() const;
    // Closes whatever window is open (the game closed it from outside).
    void CloseWindows();

    // Where the screen puts its icons.
    static constexpr int kJarIconX = 520, kJarIconY = 60;
    static constexpr int kSignInIconX = 400, kSignInIconY = 70;
    static constexpr int kToolbarX = 822, kToolbarY = 50;

private:
    friend class ScreenModel<DailyScreen>;
    enum class Page { None, Jars, SignIn, Hunt };
    bool HuntOver() const;
    mutable std::mutex mutex_;
    State state_;
    Page page_ = Page::None;
    bool smashing_ = false;
};

}  // namespace zrv::sim
