// The 1000 x 600 BGRX frames the recognition and reading benchmarks work on:
// a game-like screen and hostile ones where no test can be decided early.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>

#include "recognition/colour_search.h"
#include "surface/screen_image.h"

namespace zrv::bench {

inline constexpr int kW = 1000, kH = 600;
inline constexpr Colorref kText = 0x00FFFF;  // yellow text
inline constexpr ColourTriple kIcon{0x1E90FF, 0xF0F0F0, 0x8B4513};

// A game-like screen: smooth artwork with grain, a few text lines in the
// target colour, one icon, gold specks on the map.
inline ScreenImage TypicalScreen() {
    ScreenImage im;
    im.Reset(kW, kH);
    std::mt19937 rng(1);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int grain = static_cast<int>(rng() % 17) - 8;
            auto c = [&](int v) { return static_cast<std::uint8_t>(std::clamp(v + grain, 0, 255)); };
            im.SetPixel(x, y, MakeColorref(c(60 + x / 8), c(90 + y / 6), c(40 + (x + y) / 12)));
        }
    for (int line = 0; line < 12; ++line)
        for (int x = 100; x < 400; ++x)
            for (int k = 0; k < 1 + (x * 7 + line) % 8; ++k) im.SetPixel(x, 40 + line * 45 + k, kText);
    im.SetPixel(600, 300, TripleColourToColorref(kIcon.c0));
    im.SetPixel(601, 300, TripleColourToColorref(kIcon.c1));
    im.SetPixel(600, 301, TripleColourToColorref(kIcon.c2));
    for (int i = 0; i < 3000; ++i)
        im.SetPixel(205 + static_cast<int>(rng() % 718), 82 + static_cast<int>(rng() % 472), kGoldColour);
    return im;
}

// Every channel within 20 of the target: the colour test cannot be decided
// early and a branchy test mispredicts about half of the time.
inline ScreenImage HostileScreen(Colorref target) {
    ScreenImage im;
    im.Reset(kW, kH);
    std::mt19937 rng(2);
    auto near = [&](int v) {
        return static_cast<std::uint8_t>(std::clamp(v + static_cast<int>(rng() % 41) - 20, 0, 255));
    };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            im.SetPixel(x, y, MakeColorref(near(RedOf(target)), near(GreenOf(target)), near(BlueOf(target))));
    return im;
}

// The triple's colours scattered everywhere: many partial matches.
inline ScreenImage HostileTripleScreen() {
    ScreenImage im;
    im.Reset(kW, kH);
    std::mt19937 rng(3);
    const Colorref palette[] = {TripleColourToColorref(kIcon.c0), TripleColourToColorref(kIcon.c1),
                                TripleColourToColorref(kIcon.c2), 0x202020};
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) im.SetPixel(x, y, palette[rng() % 4]);
    return im;
}

}  // namespace zrv::bench
