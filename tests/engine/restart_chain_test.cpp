// The restart chains end to end: the engine's threads, the user-interface
// loop, the fake browser and the simulated game on the virtual clock.
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/watchdog.h"
#include "recognition/colour_search.h"
#include "sim/engine_rig.h"
#include "support/rig_fixture.h"

namespace zrv {
namespace {

// PaintDialog fills pixels with exactly this colour, so the simulated frame holds as many of them
// as the test asked for.
constexpr Colorref kDialog = MakeColorref(233, 231, 207);
constexpr std::uint64_t kHour = 3600000;
constexpr const char* kPage = "http://game.example/play";

std::string ReconnectText(int n) {
    return "游戏断开连接，准备" + std::to_string(n) + "秒后重新连接！";
}
std::string LostText(int n) {
    return "游戏内容丢失，准备" + std::to_string(n) + "秒后重新连接！";
}

// Paints the disconnection dialog: `count` pixels of its colour in the band.
void PaintDialog(sim::SimSurface& game, int count) {
    // Pixels fill rows of 222 from x 390, y 280, and no position repeats, so the number painted is
    // exactly `count`. For 839 that is three full rows (666) plus 173 pixels on y 283; for 902,
    // four full rows (888) plus 14 on y 284.
    game.Paint([count](ScreenImage& frame) {
        for (int i = 0; i < count; ++i) frame.SetPixel(390 + i % 222, 280 + i / 222, kDialog);
    });
}

// Blacks out the whole frame. The fixture hooks this to the reload, because a painted dialog would
// otherwise stay on screen and be read again by the new run.
void ClearFrame(sim::SimSurface& game) {
    game.Fill(0, 0, sim::SimSurface::kWidth, sim::SimSurface::kHeight, 0);
}

// Texts of `history` that start like `prefix` (the countdown texts).
std::vector<std::string> Matching(const std::vector<std::string>& history, const std::string& prefix) {
    // Order and duplicates are kept, so comparing the result with a full expected list also
    // catches a countdown that skips, repeats or restarts. A text shorter than the prefix simply
    // does not match.
    std::vector<std::string> out;
    for (const auto& t : history)
        if (t.compare(0, prefix.size(), prefix) == 0) out.push_back(t);
    return out;
}

// Shared set-up for the chains: a rig on the virtual clock with a fixed local time, a known page
// address and a reload that clears the frame. Tests drive it through rig.RunUntil, whose last
// argument is the limit in milliseconds of waiting.
class RestartChain : public ::testing::Test, protected testing::RigFixture<VirtualClock> {
protected:
    RestartChain() : RigFixture(Options()) {
        clock.SetLocal(2026, 12, 14, 9, 40);  // a Monday morning outside every special window
        rig.browser.SetCurrentAddress(kPage);
        rig.SetReloadHook([this] { ClearFrame(rig.game); });
    }
    static sim::EngineRigOptions Options() {
        sim::EngineRigOptions o;
        o.synchronousControls = true;
        return o;
    }
    // Writes the delay in both places, minutes in the stored setting and seconds in the live one,
    // so the two agree: 2 becomes 120, which is also the first number of the countdown.
    void SetReconnectMinutes(int minutes) {
        rig.WriteSetting("断线重连", "时间", std::to_string(minutes));
        rig.settings.reconnectDelaySeconds = minutes * 60;
    }
    // All three signs must agree. Asking for exactly one thread rejects a moment when an old run
    // is still ending beside a new one, or when the flag is up before its thread.
    bool AutomationRunning() {
        return rig.ctx.state.running.load() && rig.ctx.automationThreads.load() == 1 && rig.buttons.Buttons().stop;
    }
    // State for a failure message; streamed into an ASSERT, it is built only when the assertion
    // fails.
    std::string Dump() {
        std::string s =
            "accepted=" + std::to_string(rig.ctx.surface.LastAccepted().value) +
            " render=" + std::to_string(rig.game.Render().value) +
            " rw=" + std::to_string(rig.ctx.surface.RenderWindow().value) +
            " threads=" + std::to_string(rig.ctx.automationThreads.load()) +
            " served=" + std::to_string(rig.ctx.automationTicketServed.load()) +
            " next=" + std::to_string(rig.ctx.automationTicketNext.load()) +
            " running=" + std::to_string(rig.ctx.state.running.load()) +
            " pending=" + std::to_string(rig.ctx.state.restartPending.load()) +
            " reloads=" + std::to_string(rig.browser.Reloads()) + " disc=" + std::to_string(rig.ui.TimerActive(1000)) +
            " stop=" + std::to_string(rig.buttons.Buttons().stop) + " elapsed=" + std::to_string(clock.ElapsedMs());
        return s;
    }
    // Returns void because the ASSERT macros leave a function with a plain return. The wait at the
    // end is needed since automation comes up on its own thread after StartCommand.
    void OpenAndStart() {
        ASSERT_TRUE(rig.OpenGame());
        ASSERT_TRUE(rig.ctx.state.watchdogRunning.load());
        StartCommand(rig.ctx);
        ASSERT_TRUE(rig.RunUntil([this] { return AutomationRunning(); }, 60000));
    }
};

TEST_F(RestartChain, DisconnectionDialogCountsDownReloadsAndStartsAgainOnce) {
    SetReconnectMinutes(2);
    OpenAndStart();
    // A reload brings a new render window, so this handle is what later tells the restarted run
    // from the one before it.
    const WindowHandle first = rig.game.Render();
    rig.buttons.SetAddressObserver(nullptr);

    // The dialog shows; the next readings (the loop's, and one of ours) see it.
    PaintDialog(rig.game, 839);
    // The count is ignored; the reading is made for its side effect of noticing the dialog and
    // taking the running flag down.
    CountColourPixels(rig.ctx.surface, 30, 140, 120, 150, 0x4CEF20);
    EXPECT_FALSE(rig.ctx.state.running.load());
    // A second reading with the dialog still up must not begin a second chain; the single reload
    // and single countdown below depend on that.
    CountColourPixels(rig.ctx.surface, 30, 140, 120, 150, 0x4CEF20);

    ASSERT_TRUE(rig.RunUntil([this] { return rig.browser.Reloads() == 1; }, kHour));
    ASSERT_TRUE(rig.RunUntil([&] { return rig.ctx.surface.LastAccepted() != first && AutomationRunning(); }, kHour));
    EXPECT_NE(rig.game.Render(), first);
    EXPECT_EQ(rig.ctx.surface.LastAccepted(), rig.game.Render());
    EXPECT_FALSE(rig.ctx.state.restartPending.load());
    EXPECT_FALSE(rig.ctx.state.reconnectRequest.load());
    EXPECT_FALSE(rig.ctx.state.disconnectLatch.load());
    EXPECT_FALSE(rig.ctx.state.dialogLatch.load());

    // Let the new run play a while: nothing repeats.
    const std::uint64_t restarted = clock.ElapsedMs();
    rig.RunUntil([&] { return clock.ElapsedMs() > restarted + 30000; }, kHour);
    EXPECT_EQ(rig.browser.Reloads(), 1);
    std::vector<std::string> expected;
    // Two minutes give 120 texts, from 120 down to 1, with none for 0.
    for (int n = 120; n >= 1; --n) expected.push_back(ReconnectText(n));
    EXPECT_EQ(Matching(rig.buttons.AddressHistory(), "游戏断开连接"), expected);
    EXPECT_TRUE(Matching(rig.buttons.AddressHistory(), "游戏内容丢失").empty());
}

TEST_F(RestartChain, DialogThenUserStopBeforeTheTimerStillArmsTheReconnection) {
    SetReconnectMinutes(0);
    OpenAndStart();
    PaintDialog(rig.game, 902);
    CountColourPixels(rig.ctx.surface, 30, 140, 120, 150, 0x4CEF20);
    StopCommand(rig.ctx);  // the player presses stop at once
    ASSERT_TRUE(rig.RunUntil([this] { return rig.browser.Reloads() == 1 && AutomationRunning(); }, kHour));
    // A delay of 0 reloads without a countdown.
    EXPECT_TRUE(Matching(rig.buttons.AddressHistory(), "游戏断开连接").empty());
}

TEST_F(RestartChain, NegativeReconnectDelayNeverReloadsButClearsTheLatches) {
    // Only the live value is set, and the two flags are raised by hand below, so this test needs
    // neither a dialog nor a running automation.
    rig.settings.reconnectDelaySeconds = -60;
    ASSERT_TRUE(rig.OpenGame());
    rig.ctx.state.disconnectLatch.store(true);
    rig.ctx.state.reconnectRequest.store(true);
    ASSERT_TRUE(rig.RunUntil([this] { return !rig.ctx.state.reconnectRequest.load(); }, kHour));
    // The condition is never true, so this runs the loop for the full 5000 ms; the false result is
    // expected and ignored.
    rig.RunUntil([] { return false; }, 5000);
    EXPECT_FALSE(rig.ctx.state.disconnectLatch.load());
    EXPECT_EQ(rig.browser.Reloads(), 0);
}

TEST_F(RestartChain, FailedHealthCheckReloadsAndStartsAgain) {
    OpenAndStart();
    const WindowHandle first = rig.game.Render();
    // What the loop does when the health reading fails.
    rig.ctx.state.running.store(false);
    // A period of 0 makes the timer due on the loop's next pass. It would stay due on later passes
    // too, hence the check below that it has been stopped.
    rig.ctx.ui->StartTimer(kTimerRestartRefresh, 0);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.ctx.surface.LastAccepted() != first && AutomationRunning(); }, kHour))
        << Dump();
    EXPECT_EQ(rig.browser.Reloads(), 1);
    EXPECT_FALSE(rig.ui.TimerActive(kTimerRestartRefresh));
    EXPECT_FALSE(rig.ctx.state.reconnectRequest.load());  // no countdown on this road
}

TEST_F(RestartChain, RefreshWhileRunningReloadsWithoutRestartingUnlessTimedStartIsArmed) {
    for (bool timedStart : {false, true}) {
        SCOPED_TRACE(timedStart ? "timed start armed" : "no timed start");
        // Both cases share one rig: the first pass opens the game, the second finds the watchdog
        // already running and only needs a new start.
        if (!rig.ctx.state.watchdogRunning.load()) {
            OpenAndStart();
        } else {
            StartCommand(rig.ctx);
            ASSERT_TRUE(rig.RunUntil([this] { return AutomationRunning(); }, 60000));
        }
        rig.ctx.timedStartEnabled.store(timedStart);
        const WindowHandle before = rig.game.Render();
        RefreshCommand(rig.ctx);
        ASSERT_TRUE(rig.RunUntil(
            [&] {
                // The bool adds as 0 or 1, giving the expected thread count. The window must
                // differ too, because with timed start armed the old run's single thread would
                // satisfy the count before any reload.
                return rig.ctx.surface.LastAccepted() != before && rig.ctx.automationThreads.load() == 0 + timedStart;
            },
            kHour));
        rig.RunUntil([] { return false; }, 5000);
        EXPECT_EQ(rig.ctx.state.running.load(), timedStart);
        EXPECT_EQ(rig.buttons.Buttons().start, !timedStart);
    }
}

TEST_F(RestartChain, GameWindowMissingThirtySecondsRecoversWithoutReload) {
    ASSERT_TRUE(rig.OpenGame());
    // The simulated movie still exists here, so its handle can be put back when the text for 30
    // appears. That makes 30 the last text, 31 in all from 60.
    rig.buttons.SetAddressObserver([this](const std::string& text) {
        if (text == LostText(30)) rig.ctx.surface.SetRenderWindow(rig.game.Render());  // the movie is back
    });
    rig.ctx.surface.SetRenderWindow({});  // the page shows no movie
    ASSERT_TRUE(rig.RunUntil([this] { return rig.buttons.AddressText() == kPage; }, kHour));
    // Ninety seconds outlast a whole 60-second countdown, so one that had not really been
    // cancelled would show more texts or reload.
    rig.RunUntil([] { return false; }, 90000);

    std::vector<std::string> expected;
    for (int n = 60; n >= 30; --n) expected.push_back(LostText(n));
    EXPECT_EQ(Matching(rig.buttons.AddressHistory(), "游戏内容丢失"), expected);
    EXPECT_EQ(rig.buttons.AddressText(), kPage);
    EXPECT_EQ(rig.browser.Reloads(), 0);
}

TEST_F(RestartChain, GameWindowMissingSixtySecondsReloadsAndIsRediscovered) {
    ASSERT_TRUE(rig.OpenGame());
    const WindowHandle first = rig.game.Render();
    // Unlike the thirty-second case, the movie itself goes away as well, so recovery has to come
    // from the reload and a newly found window.
    rig.game.LoseRenderWindow();
    rig.ctx.surface.SetRenderWindow({});
    ASSERT_TRUE(rig.RunUntil([&] { return rig.browser.Reloads() == 1; }, kHour));
    ASSERT_TRUE(rig.RunUntil([&] { return rig.ctx.surface.LastAccepted() == rig.game.Render(); }, kHour));
    EXPECT_NE(rig.game.Render(), first);
    // While the reloaded page brings the movie back a new grace may begin;
    // it ends with the page's address in the box.
    ASSERT_TRUE(rig.RunUntil([&] { return rig.buttons.AddressText() == kPage; }, kHour));
    const auto lost = Matching(rig.buttons.AddressHistory(), "游戏内容丢失");
    // At least 60 rather than exactly 60, since a second grace may add texts. Only the first
    // countdown is compared: n = 60 is index 0 and n = 1 is index 59.
    ASSERT_GE(lost.size(), 60u);
    for (int n = 60; n >= 1; --n) EXPECT_EQ(lost[static_cast<std::size_t>(60 - n)], LostText(n));
    // Not a restart chain: automation stays off and start is offered.
    rig.RunUntil([] { return false; }, 5000);
    EXPECT_FALSE(rig.ctx.state.running.load());
    EXPECT_TRUE(rig.buttons.Buttons().start);
    EXPECT_EQ(rig.browser.Reloads(), 1);
}

}  // namespace
}  // namespace zrv
