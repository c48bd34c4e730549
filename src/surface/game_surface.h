// The game surface: the render window of the Flash player inside the page,
// how it is found, captured and clicked.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "surface/backend.h"
#include "surface/clock.h"
#include "surface/frame_ring.h"
#include "surface/random.h"
#include "surface/screen_image.h"

namespace zrv {

inline constexpr const char* kRenderWindowClass = "MacromediaFlashPlayerActiveX";
inline constexpr int kClassNameBuffer = 128;
inline constexpr std::uint32_t kDiscoveryPeriodMs = 1000;
inline constexpr std::uint32_t kPostCapturePauseMs = 10;
inline constexpr int kRequiredDisplayDepth = 32;
inline constexpr const char* kBrowserDialogTitles[] = {"Web 浏览器", "Windows Internet Explorer",
                                                       "Microsoft Internet Explorer", "Web Browser"};
inline constexpr const char* kButtonClass = "Button";

// Called with every capture a reading made (all readings but ReadPixel);
// the engine installs the disconnection check here.
using ReadingHook = std::function<void(const ScreenImage&)>;

// Shared state of the surface. The render window and the discovery state are
// written on the user-interface thread and read whole by the others.
struct GameSurface {
    SurfaceBackend* backend = nullptr;
    Clock* clock = nullptr;
    RandomSource* random = nullptr;
    // The engine's Running flag (automation may act). Null reads as clear.
    const std::atomic<bool>* running = nullptr;
    ReadingHook readingHook;  // installed before any thread starts
    // Keeps the last frames the readings captured (for error reports); null
    // keeps none. Set before any thread starts.
    FrameRing* frames = nullptr;

    std::atomic<std::uintptr_t> renderWindow{0};
    std::atomic<std::uintptr_t> lastAccepted{0};
    std::atomic<bool> popupDismissed{false};

    bool Running() const { return running != nullptr && running->load(std::memory_order_acquire); }
    WindowHandle RenderWindow() const { return WindowHandle{renderWindow.load(std::memory_order_acquire)}; }
    void SetRenderWindow(WindowHandle w) { renderWindow.store(w.value, std::memory_order_release); }
    WindowHandle LastAccepted() const { return WindowHandle{lastAccepted.load(std::memory_order_acquire)}; }
};

// Depth-first, pre-order search of the children of `parent` for the class
// "MacromediaFlashPlayerActiveX" (exact, case-sensitive).
WindowHandle FindRenderWindow(SurfaceBackend& backend, WindowHandle parent);

// Captures the render window's client area into `out` and pauses 10 ms
// (1 ms sleeps on the tick count while running, else one 10 ms sleep).
void CaptureRenderArea(GameSurface& surface, ScreenImage& out);
// Same, into a buffer owned by the calling thread and reused by its next
// capture: valid until this thread captures again. With a frame ring the
// buffer is the ring's and the frame is recorded as its newest.
const ScreenImage& CaptureFrame(GameSurface& surface);
// Frees the calling thread's capture buffer (a thread that captured calls it
// before it ends; the next capture makes a new one).
void ReleaseThreadFrame();

int DisplayBitsPerPixel(GameSurface& surface);

// The keys the tasks press, as virtual key and keyboard scan code.
struct KeyCode {
    std::uint32_t virtualKey;
    std::uint32_t scanCode;
};
inline constexpr KeyCode kBackspaceKey{8, 0x0E};

// One key press sent to the render window: a key-down, then a key-up, each
// with its repeat count, scan code and transition bits. Nothing is sent
// while Running is clear; a press that has started is sent whole.
void PressKey(GameSurface& surface, KeyCode key);

// Presses the direct "Button" of the first browser dialog found by title;
// true only when a direct button was pressed.
bool DismissBrowserDialog(SurfaceBackend& backend);

// What the discovery step needs from its owner (the engine or the window).
struct DiscoveryHooks {
    std::function<bool()> watchdogRunning;
    std::function<void()> startWatchdog;
    std::function<void(WindowHandle)> keepRenderDc;
    std::function<void()> enableReady;       // start and settings on, stop off
    std::function<bool()> takeStartRequest;  // timed start armed or restart pending (clears pending)
    std::function<void()> issueStart;        // start command, then start/settings off, stop on
    std::function<void()> stopDiscoveryTimer;
    std::function<bool()> multiCharacterOn;
    std::function<void()> startMultiCharacterTimer;
};

// One tick of the discovery timer (id 1000). Returns true when a new render
// window was accepted.
bool DiscoveryTick(GameSurface& surface, WindowHandle mainWindow, const DiscoveryHooks& hooks);

}  // namespace zrv
