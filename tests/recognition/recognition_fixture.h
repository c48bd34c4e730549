// A game surface over the in-memory screen, on a manual clock, that counts
// the images handed to the reading hook.
#pragma once

#include <atomic>
#include <string_view>
#include <vector>

#include "sim/sim_surface.h"
#include "surface/game_surface.h"

namespace zrv::testing {

struct SurfaceFixture {
    sim::SimSurface sim;
    ManualClock clock;
    RandomSource random{1};
    std::atomic<bool> running{true};
    GameSurface surface;
    int hookCalls = 0;
    int lastHookWidth = -1;

    SurfaceFixture() {
        surface.backend = &sim;
        surface.clock = &clock;
        surface.random = &random;
        surface.running = &running;
        surface.SetRenderWindow(sim.Render());
        surface.readingHook = [this](const ScreenImage& image) {
            ++hookCalls;
            lastHookWidth = image.width;
        };
    }
};

// Column counts of a signature of single-digit counts ("62226" -> 6,2,2,2,6).
inline std::vector<int> CountsOf(std::string_view signature) {
    std::vector<int> counts;
    for (char c : signature) counts.push_back(c - '0');
    return counts;
}

// A blank image of w x h with `signature` painted from (left, top) down.
inline ScreenImage ImageWith(int w, int h, int left, int top, const std::vector<int>& counts, Colorref colour) {
    ScreenImage image;
    image.Reset(w, h);
    for (std::size_t i = 0; i < counts.size(); ++i)
        for (int k = 0; k < counts[i]; ++k) image.SetPixel(left + static_cast<int>(i), top + k, colour);
    return image;
}
inline ScreenImage ImageWith(int w, int h, int left, int top, std::string_view signature, Colorref colour) {
    return ImageWith(w, h, left, top, CountsOf(signature), colour);
}

}  // namespace zrv::testing
