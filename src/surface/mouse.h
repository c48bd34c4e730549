// Click bursts and the paced wait of the automation thread.
#pragma once

#include <cstdint>

#include "surface/game_surface.h"

namespace zrv {

// A point of a task: (x, y) client coordinates of the render window.
struct ScreenPoint {
    int x = 0;
    int y = 0;
};

inline constexpr ScreenPoint kRestPoint{1, 1};

void ClickAt(GameSurface& s, int x, int y);
void ClickAtExact(GameSurface& s, int x, int y);
void ClickFixedUnjittered(GameSurface& s, int x, int y);
void ClickAndPause(GameSurface& s, ScreenPoint p);
// A click, then a paced wait of `pauseMs`: the tasks' one click call.
void ClickAndPause(GameSurface& s, ScreenPoint p, std::uint32_t pauseMs);
void ClickXYAndPause(GameSurface& s, int x, int y, std::uint32_t ms);
void ExactClickAndPause(GameSurface& s, ScreenPoint p);
void ExactClickShortPause(GameSurface& s, ScreenPoint p);
// One mouse move to (x, y) and nothing else: the pointer rests there, as
// over something that shows more while hovered. Nothing is sent while
// Running is clear.
void MoveMouseTo(GameSurface& s, int x, int y);
// Waits `ms` while running (Running read once at entry); 10 ms otherwise.
void PacedWait(GameSurface& s, std::uint32_t ms);

}  // namespace zrv
