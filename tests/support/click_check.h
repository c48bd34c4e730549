// Where a click landed. ClickAt moves every click by up to one pixel right
// and down, so a click aimed at (x, y) lands on x or x + 1 and on y or y + 1;
// the tests allow that much and nothing more.
#pragma once

#include "surface/mouse.h"

namespace zrv::testing {

// `click` is anything with x and y (the simulated game's click records).
template <class Click>
bool ClickedAt(const Click& click, int x, int y) {
    return (click.x == x || click.x == x + 1) && (click.y == y || click.y == y + 1);
}
template <class Click>
bool ClickedAt(const Click& click, ScreenPoint p) {
    return ClickedAt(click, p.x, p.y);
}

// How many of `clicks` were aimed at `p`.
template <class Clicks>
int ClicksAt(const Clicks& clicks, ScreenPoint p) {
    int n = 0;
    for (const auto& click : clicks) n += ClickedAt(click, p) ? 1 : 0;
    return n;
}

}  // namespace zrv::testing
