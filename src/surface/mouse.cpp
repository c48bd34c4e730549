#include "surface/mouse.h"

namespace zrv {

namespace {
void Send(GameSurface& s, MouseEvent kind, std::uint32_t lparam) {
    s.backend->SendMouse(s.RenderWindow(), kind, lparam);
}

// move, down, move, up, move, rest
void SixMessageBurst(GameSurface& s, int x, int y) {
    const std::uint32_t at = PackPoint(x, y);
    Send(s, MouseEvent::Move, at);
    Send(s, MouseEvent::LeftDown, at);
    Send(s, MouseEvent::Move, at);
    Send(s, MouseEvent::LeftUp, at);
    Send(s, MouseEvent::Move, at);
    Send(s, MouseEvent::Move, PackPoint(kRestPoint.x, kRestPoint.y));
}
}  // namespace

void ClickAt(GameSurface& s, int x, int y) {
    if (!s.Running()) return;
    const int jx = s.random->Next() % 2;
    const int jy = s.random->Next() % 2;
    SixMessageBurst(s, x + jx, y + jy);
}

void ClickAtExact(GameSurface& s, int x, int y) {
    if (!s.Running()) return;
    const std::uint32_t at = PackPoint(x, y);
    Send(s, MouseEvent::Move, at);
    Send(s, MouseEvent::LeftDown, at);
    Send(s, MouseEvent::LeftUp, at);
    Send(s, MouseEvent::Move, at);
    Send(s, MouseEvent::Move, PackPoint(kRestPoint.x, kRestPoint.y));
}

void ClickFixedUnjittered(GameSurface& s, int x, int y) {
    if (!s.Running()) return;
    SixMessageBurst(s, x, y);
}

void MoveMouseTo(GameSurface& s, int x, int y) {
    if (!s.Running()) return;
    Send(s, MouseEvent::Move, PackPoint(x, y));
}

void PacedWait(GameSurface& s, std::uint32_t ms) {
    Clock& clock = *s.clock;
    if (!s.Running()) {
        clock.Sleep(10);
        return;
    }
    // Elapsed time, not a deadline: the tick count wraps every 49.7 days.
    const std::uint32_t start = clock.TickCount();
    if (TicksSince(start, clock.TickCount()) >= ms) return;
    // Sleeping in 1 ms steps until a reading taken before a sleep shows the
    // wait is over: that is, until it is over, then one more step.
    clock.SleepUntilElapsed(start, ms);
    clock.Sleep(1);
}

void ClickAndPause(GameSurface& s, ScreenPoint p) {
    ClickAt(s, p.x, p.y);
    PacedWait(s, 1000);
}
void ClickAndPause(GameSurface& s, ScreenPoint p, std::uint32_t pauseMs) {
    ClickAt(s, p.x, p.y);
    PacedWait(s, pauseMs);
}
void ClickXYAndPause(GameSurface& s, int x, int y, std::uint32_t ms) {
    ClickAt(s, x, y);
    PacedWait(s, ms);
}
void ExactClickAndPause(GameSurface& s, ScreenPoint p) {
    ClickAtExact(s, p.x, p.y);
    PacedWait(s, 1000);
}
void ExactClickShortPause(GameSurface& s, ScreenPoint p) {
    ClickAtExact(s, p.x, p.y);
    PacedWait(s, 100);
}

}  // namespace zrv
