// The once-a-day pages of the simulated game: the event icons of the top
// bar (the jar event may sit in its folded part, which slides open slowly),
// the jar window with its 4 x 4 jars, the sign-in window with its five
// rewards, and the hunting ground with its dialogs and animals.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "sim/pages.h"

namespace zrv::sim {

struct DailyAnimal {
    int pattern = 0;   // 0 ... 5: its colour
    int x = 0, y = 0;  // top-left of its 2 x 2 patch
    bool caught = false;
};

struct DailyState {
    // ---- the top bar ----
    bool jarEvent = false;       // the jar icon is in the top bar
    bool jarIconFolded = false;  // ... in its folded part, shown once unfolded
    bool topBarUnfolded = false;
    bool signInEvent = false;
    // ---- jars: smashes on offer today; a number shows when none are ----
    int smashes = 0;
    int jarStatus = 5;
    bool smashing = false;   // the smash start button was pressed
    bool jarsStuck = false;  // the jars stop answering
    std::vector<int> smashedJars;
    // ---- sign-in ----
    bool signedIn = false;
    std::array<bool, 5> rewards{};  // claimed
    // ---- hunting ----
    // The dialog over the hunting ground when it opens (1 its start button,
    // 2 and 3 notices it may show instead; 0 none). The ground does not
    // answer under it.
    int huntDialog = 0;
    std::vector<DailyAnimal> animals;
    int overAfterCatches = -1;  // the hunt ends after this many catches; -1: when all are caught
    int catches = 0;
    bool huntFinished = false;  // left by the corner button after the hunt ended

    bool HuntOver() const;
    int Rewards() const;
};

// Where the game puts the button of the top bar's folded part.
inline constexpr ScreenPoint kFoldedToolbarAt{822, 50};

using DailyFamily = PageFamily<DailyState>;
std::unique_ptr<DailyFamily> MakeDailyFamily();

}  // namespace zrv::sim
