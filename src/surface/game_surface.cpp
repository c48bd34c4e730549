#include "surface/game_surface.h"

#include <list>
#include <memory>
#include <mutex>

namespace zrv {

WindowHandle FindRenderWindow(SurfaceBackend& backend, WindowHandle parent) {
    for (WindowHandle child = backend.FirstChild(parent); child; child = backend.NextSibling(child)) {
        if (backend.ClassName(child, kClassNameBuffer) == kRenderWindowClass) return child;
        if (WindowHandle found = FindRenderWindow(backend, child)) return found;
    }
    return {};
}

void CaptureRenderArea(GameSurface& surface, ScreenImage& out) {
    surface.backend->CaptureClient(surface.RenderWindow(), out);
    Clock& clock = *surface.clock;
    if (surface.Running()) {
        clock.SleepUntilElapsed(clock.TickCount(), kPostCapturePauseMs);
    } else {
        clock.Sleep(kPostCapturePauseMs);
    }
}

namespace {
// The frames of the threads that captured, owned here and not by a
// thread_local object: the Windows runtime runs the destructors of
// thread_local objects after it has freed their storage, so a frame
// destroyed at thread exit would free its pixels twice. A thread's frame
// goes with ReleaseThreadFrame (the engine's threads call it as they end),
// the rest with the program.
std::mutex& FramesMutex() {
    static std::mutex m;
    return m;
}
std::list<std::unique_ptr<ScreenImage>>& Frames() {
    static std::list<std::unique_ptr<ScreenImage>> frames;
    return frames;
}
thread_local ScreenImage* tFrame = nullptr;  // trivially destructible
}  // namespace

const ScreenImage& CaptureFrame(GameSurface& surface) {
    if (surface.frames) {
        return surface.frames->Capture(surface.clock->TickCount(),
                                       [&](ScreenImage& out) { CaptureRenderArea(surface, out); });
    }
    if (!tFrame) {
        auto frame = std::make_unique<ScreenImage>();
        tFrame = frame.get();
        std::lock_guard<std::mutex> lock(FramesMutex());
        Frames().push_back(std::move(frame));
    }
    CaptureRenderArea(surface, *tFrame);
    return *tFrame;
}

void ReleaseThreadFrame() {
    ReleaseThreadFrameHoldings();
    if (!tFrame) return;
    std::unique_ptr<ScreenImage> gone;
    {
        std::lock_guard<std::mutex> lock(FramesMutex());
        auto& frames = Frames();
        for (auto it = frames.begin(); it != frames.end(); ++it) {
            if (it->get() == tFrame) {
                gone = std::move(*it);
                frames.erase(it);
                break;
            }
        }
    }
    tFrame = nullptr;
}

void PressKey(GameSurface& surface, KeyCode key) {
    if (!surface.Running()) return;
    for (const KeyEvent kind : {KeyEvent::Down, KeyEvent::Up})
        surface.backend->SendKey(surface.RenderWindow(), kind, key.virtualKey, KeyMessageParam(kind, key.scanCode));
}

int DisplayBitsPerPixel(GameSurface& surface) {
    return surface.backend->DisplayBitsPerPixel();
}

namespace {
// Presses the first direct "Button" child of `window`. Nested containers are
// searched too (and may press their button) but never make the result true.
bool PressDirectButton(SurfaceBackend& backend, WindowHandle window) {
    for (WindowHandle child = backend.FirstChild(window); child; child = backend.NextSibling(child)) {
        if (backend.ClassName(child, kClassNameBuffer) == kButtonClass) {
            backend.SendCommand(backend.Parent(child), backend.ControlId(child));
            return true;
        }
        (void)PressDirectButton(backend, child);
    }
    return false;
}
}  // namespace

bool DismissBrowserDialog(SurfaceBackend& backend) {
    for (const char* title : kBrowserDialogTitles) {
        if (WindowHandle dialog = backend.FindTopLevelWindow(title)) return PressDirectButton(backend, dialog);
    }
    return false;
}

bool DiscoveryTick(GameSurface& surface, WindowHandle mainWindow, const DiscoveryHooks& hooks) {
    if (surface.RenderWindow() && DismissBrowserDialog(*surface.backend)) surface.popupDismissed.store(true);

    const WindowHandle found = FindRenderWindow(*surface.backend, mainWindow);
    surface.SetRenderWindow(found);
    if (!found || found == surface.LastAccepted()) return false;

    if (hooks.watchdogRunning && hooks.startWatchdog && !hooks.watchdogRunning()) hooks.startWatchdog();
    if (hooks.keepRenderDc) hooks.keepRenderDc(found);
    if (hooks.enableReady) hooks.enableReady();
    if (hooks.takeStartRequest && hooks.takeStartRequest() && hooks.issueStart) hooks.issueStart();
    if (hooks.stopDiscoveryTimer) hooks.stopDiscoveryTimer();
    if (hooks.multiCharacterOn && hooks.startMultiCharacterTimer && hooks.multiCharacterOn())
        hooks.startMultiCharacterTimer();
    surface.lastAccepted.store(found.value);
    return true;
}

}  // namespace zrv
