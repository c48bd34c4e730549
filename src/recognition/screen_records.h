// The record types that name places on the game screen, shared by the tasks
// (which read and click them) and the simulated game (which paints and
// answers them); each side keeps its own values.
#pragma once

#include "recognition/colour_search.h"
#include "surface/mouse.h"

namespace zrv {

// A reading rectangle (x, y, w x h) with the colour its text is read in.
struct ReadingRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    Colorref colour = 0;
};

// A point that is also probed: its probe record starts at the point.
struct ProbedPoint {
    ScreenPoint point;
    ColourProbe probe;
};

}  // namespace zrv
