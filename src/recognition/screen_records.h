// The record types that name places on the game screen, shared by the tasks
// (which read and click them) and the simulated game (which paints and
// answers them); each side keeps its own values.
#pragma once

#include "recognition/colour_search.h"
#include "surface/mouse.h"

namespace zrv {

// An area, right and bottom exclusive.
struct Area {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A reading rectangle (x, y, w x h): its text is read in `colour`, or, when
// `threshold` is above 0, as the pixels brighter than the threshold.
struct ReadingRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    Colorref colour = 0;
    int threshold = 0;
};

// A three-colour pattern and the area it is searched in.
struct TriplePattern {
    ColourTriple colours;
    Area area;
};

// A point that is also probed: its probe record starts at the point.
struct ProbedPoint {
    ScreenPoint point;
    ColourProbe probe;
};

}  // namespace zrv
