/*
 * Runs the search for the render window, the closing of browser dialogs and the frame capture
 * against a simulated window tree and a manual clock. A discovery tick ties the first two
 * together: it deals with a dialog, looks for the render window and calls the hooks when the
 * handle is a new one. The capture test sets the window itself, so it depends on no earlier tick.
 */
#include <gtest/gtest.h>

#include "sim/sim_surface.h"
#include "surface/game_surface.h"

namespace zrv {
namespace {

using sim::SimSurface;

TEST(FindRenderWindow, DepthFirstPreOrderAndExactCase) {
    SimSurface s;
    // Takes away the simulator's own render window, so the only matches are those added below and
    // the last search can come back empty.
    s.LoseRenderWindow();
    const WindowHandle main = s.MainWindow();
    // A decoy that differs only in case comes first; a grandchild of an
    // earlier sibling is found before a later sibling.
    const WindowHandle a = s.AddWindow(main, "macromediaflashplayeractivex");
    const WindowHandle b = s.AddWindow(main, "Container");
    // This match lies three levels under main and `later` only one, so a breadth-first search
    // would return the wrong one.
    const WindowHandle deep = s.AddWindow(s.AddWindow(b, "Inner"), kRenderWindowClass);
    const WindowHandle later = s.AddWindow(main, kRenderWindowClass);
    (void)a;
    (void)later;
    EXPECT_EQ(FindRenderWindow(s, main), deep);
    // Removing the container takes its whole subtree out of the search, which leaves `later` as
    // the first match.
    s.RemoveWindow(b);
    EXPECT_EQ(FindRenderWindow(s, main), later);
    s.RemoveWindow(later);
    EXPECT_FALSE(FindRenderWindow(s, main));
}

TEST(DismissBrowserDialog, FirstTitleOnlyAndDirectButtonRule) {
    SimSurface s;
    const WindowHandle ie = s.AddWindow({}, "#32770");
    s.AddWindow(ie, "Button", 7);
    const WindowHandle web = s.AddWindow({}, "#32770");
    const WindowHandle pane = s.AddWindow(web, "Static");
    // The button hangs under the pane, not directly under the dialog, which is what makes the
    // second call below return false.
    s.AddWindow(pane, "Button", 2);
    s.AddTopLevel(ie, "Windows Internet Explorer");
    s.AddTopLevel(web, "Web Browser");

    // "Windows Internet Explorer" comes before "Web Browser" in the order.
    EXPECT_TRUE(DismissBrowserDialog(s));
    EXPECT_EQ(s.Commands(), std::vector<int>{7});

    s.RemoveWindow(ie);
    // Without this the log would still hold the 7 of the first call.
    s.ClearLog();
    // The nested button is pressed, yet nothing counts as pressed.
    EXPECT_FALSE(DismissBrowserDialog(s));
    EXPECT_EQ(s.Commands(), std::vector<int>{2});
}

TEST(DiscoveryTick, AcceptsOnceAndIssuesPendingStart) {
    SimSurface s;
    ManualClock clock;
    GameSurface g;
    g.backend = &s;
    g.clock = &clock;
    int watchdogStarts = 0, ready = 0, starts = 0, timerStops = 0;
    bool pending = true;
    DiscoveryHooks hooks;
    hooks.watchdogRunning = [&] { return watchdogStarts > 0; };
    hooks.startWatchdog = [&] { ++watchdogStarts; };
    hooks.enableReady = [&] { ++ready; };
    // Hands out the request once: the first call gives true and clears it, later calls give false.
    // That is why `starts` stays at 1 when the reloaded window is accepted.
    hooks.takeStartRequest = [&] { return std::exchange(pending, false); };
    hooks.issueStart = [&] { ++starts; };
    hooks.stopDiscoveryTimer = [&] { ++timerStops; };

    EXPECT_TRUE(DiscoveryTick(g, s.MainWindow(), hooks));
    EXPECT_EQ(g.RenderWindow(), s.Render());
    EXPECT_EQ(g.LastAccepted(), s.Render());
    // The same handle again changes nothing.
    EXPECT_FALSE(DiscoveryTick(g, s.MainWindow(), hooks));
    EXPECT_EQ(watchdogStarts, 1);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(timerStops, 1);

    // A reload gives a new handle, accepted again; the watchdog runs already.
    s.ReloadRenderWindow();
    EXPECT_TRUE(DiscoveryTick(g, s.MainWindow(), hooks));
    EXPECT_EQ(watchdogStarts, 1);
    EXPECT_EQ(ready, 2);
    EXPECT_EQ(starts, 1);
}

TEST(DiscoveryTick, DismissedDialogMarksPopupOnlyWithKnownWindow) {
    SimSurface s;
    ManualClock clock;
    GameSurface g;
    g.backend = &s;
    g.clock = &clock;
    const WindowHandle dlg = s.AddWindow({}, "#32770");
    s.AddWindow(dlg, "Button", 1);
    s.AddTopLevel(dlg, "Web 浏览器");
    // Empty hooks, so the tick must manage with no callbacks. It handles the dialog before it
    // accepts the window, so this first tick still counts the window as unknown; the second tick
    // finds it known and the dialog still there.
    DiscoveryTick(g, s.MainWindow(), {});
    EXPECT_FALSE(g.popupDismissed.load());  // no render window known before
    DiscoveryTick(g, s.MainWindow(), {});
    EXPECT_TRUE(g.popupDismissed.load());
}

TEST(Capture, PauseIsPlainSleepWhenStoppedAndReturnsFrame) {
    SimSurface s;
    ManualClock clock;
    std::atomic<bool> running{false};
    GameSurface g;
    g.backend = &s;
    g.clock = &clock;
    g.running = &running;
    g.SetRenderWindow(s.Render());
    s.SetPixel(3, 2, MakeColorref(10, 20, 30));

    const std::uint64_t before = clock.ElapsedMs();
    const ScreenImage& img = CaptureFrame(g);
    EXPECT_EQ(clock.ElapsedMs() - before, 10u);
    ASSERT_EQ(img.width, SimSurface::kWidth);
    // A Colorref keeps red in the low byte: 10, 20, 30 are 0x0A, 0x14, 0x1E, giving 0x1E140A. The
    // pixel buffer holds the same pixel in the opposite order.
    EXPECT_EQ(img.Pixel(3, 2), 0x1E140Au);
    EXPECT_EQ(img.pixels[2 * img.stride + 3 * 4 + 0], 30);  // blue first

    running = true;
    const std::uint64_t t = clock.ElapsedMs();
    CaptureFrame(g);
    // While running, the 10 ms pause may overshoot by 1 ms; the stopped case above must take
    // exactly 10.
    EXPECT_GE(clock.ElapsedMs() - t, 10u);
    EXPECT_LE(clock.ElapsedMs() - t, 11u);
}

}  // namespace
}  // namespace zrv
