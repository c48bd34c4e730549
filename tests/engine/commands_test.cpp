// Start, stop and window destruction with the real automation thread,
// watchdog and user-interface loop on the virtual clock.
#include "engine/commands.h"

#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/settings_access.h"
#include "recognition/colour_search.h"
#include "settings/settings_schema.h"
#include "sim/engine_rig.h"
#include "support/click_check.h"
#include "support/rig_fixture.h"
#include "support/temp_folder.h"
#include "tasks/toolkit.h"

namespace zrv {
namespace {

constexpr std::uint64_t kHour = 3600000;

// Records, per thread, when an automation loop takes over the buttons
// (stop on) and when its epilogue hands them back (start on).
class LoopLog final : public MainButtons {
public:
    explicit LoopLog(MainButtons& target) : target_(target) {}
    void EnableStart(bool on) override {
        if (on) Add("end");
        target_.EnableStart(on);
    }
    void EnableStop(bool on) override {
        if (on) Add("begin");
        target_.EnableStop(on);
    }
    void EnableSettings(bool on) override { target_.EnableSettings(on); }
    void SetAddressText(const std::string& text) override { target_.SetAddressText(text); }
    std::string AddressText() override { return target_.AddressText(); }
    void ShowStatusLine(const std::string& text) override { target_.ShowStatusLine(text); }

    // "begin 1", "end 1", "begin 2" ...: threads numbered by first appearance;
    // only the automation threads' entries (the user-interface thread's are
    // left out).
    std::vector<std::string> Events() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }
    void IgnoreThread(std::thread::id id) {
        std::lock_guard<std::mutex> lock(mutex_);
        ignored_ = id;
    }

private:
    void Add(const char* what) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto id = std::this_thread::get_id();
        if (id == ignored_) return;
        auto [it, added] = numbers_.emplace(id, static_cast<int>(numbers_.size()) + 1);
        events_.push_back(std::string(what) + " " + std::to_string(it->second));
    }
    MainButtons& target_;
    mutable std::mutex mutex_;
    std::thread::id ignored_;
    std::map<std::thread::id, int> numbers_;
    std::vector<std::string> events_;
};

// The events from `first` on, with the threads numbered from 1 again.
std::vector<std::string> Renumbered(const std::vector<std::string>& events, std::size_t first) {
    std::map<std::string, int> numbers;
    std::vector<std::string> out;
    for (std::size_t i = first; i < events.size(); ++i) {
        const std::size_t space = events[i].find(' ');
        const std::string thread = events[i].substr(space + 1);
        auto [it, added] = numbers.emplace(thread, static_cast<int>(numbers.size()) + 1);
        out.push_back(events[i].substr(0, space) + " " + std::to_string(it->second));
    }
    return out;
}

class Commands : public ::testing::Test, protected testing::RigFixture<VirtualClock> {
protected:
    Commands() : log(rig.buttons) {
        clock.SetLocal(2026, 12, 14, 9, 40);  // a Monday morning outside every special window
        rig.browser.SetCurrentAddress("http://game.example/play");
        rig.ctx.buttons = &log;
        log.IgnoreThread(std::this_thread::get_id());
    }
    // The log is a seam of the rig's context and goes before the rig: the
    // engine's threads must be gone first, even when a test ends early.
    ~Commands() override { rig.Destroy(); }
    int Threads() const { return rig.ctx.automationThreads.load(); }

    LoopLog log;
};

TEST_F(Commands, TwoLoopsNeverOverlap) {
    struct Case {
        const char* what;
        std::vector<const char*> presses;  // in one go on the user-interface thread
        std::vector<std::string> events;   // after a final stop and the wind-down
    };
    const Case cases[] = {
        {"start twice", {"start", "start"}, {"begin 1", "end 1"}},
        {"start, stop, start", {"start", "stop", "start"}, {"begin 1", "end 1", "begin 2", "end 2"}},
        {"start, stop, start, start", {"start", "stop", "start", "start"}, {"begin 1", "end 1", "begin 2", "end 2"}},
    };
    ASSERT_TRUE(rig.OpenGame());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t first = log.Events().size();
        for (const char* p : c.presses) {
            if (std::string(p) == "start") {
                StartCommand(rig.ctx);
            } else {
                StopCommand(rig.ctx);
            }
        }
        // Let it play a good while, then stop and wait for the wind-down.
        const std::uint64_t began = clock.ElapsedMs();
        rig.RunUntil([&] { return clock.ElapsedMs() > began + 20000; }, kHour);
        StopCommand(rig.ctx);
        ASSERT_TRUE(rig.RunUntil([&] { return Threads() == 0; }, kHour));
        EXPECT_EQ(Renumbered(log.Events(), first), c.events);
    }
}

TEST_F(Commands, StopDuringAThreeSecondWaitLetsItRunOutThenWindsDownWithoutClicking) {
    // The toolbar icon: the loop clicks it and then waits 3000 ms.
    const Colorref c0 = TripleColourToColorref(kToolbarPattern.colours.c0);
    const Colorref c1 = TripleColourToColorref(kToolbarPattern.colours.c1);
    const Colorref c2 = TripleColourToColorref(kToolbarPattern.colours.c2);
    rig.game.SetPixel(820, 50, c0);
    rig.game.SetPixel(821, 50, c1);
    rig.game.SetPixel(820, 51, c2);
    std::atomic<std::uint64_t> toolbarClickAt{0};
    rig.game.SetClickHandler([&](const sim::Click& click) {
        if (testing::ClickedAt(click, 820, 50) && toolbarClickAt.load() == 0) toolbarClickAt.store(clock.ElapsedMs());
    });
    ASSERT_TRUE(rig.OpenGame());
    StartCommand(rig.ctx);
    ASSERT_TRUE(rig.RunUntil([&] { return toolbarClickAt.load() != 0; }, kHour));
    const std::uint64_t clicked = toolbarClickAt.load();

    // A second into the wait the player presses stop.
    ASSERT_TRUE(rig.RunUntil([&] { return clock.ElapsedMs() >= clicked + 1000; }, kHour));
    StopCommand(rig.ctx);
    const std::size_t clicksAtStop = rig.game.Clicks().size();
    ASSERT_TRUE(rig.RunUntil([&] { return Threads() == 0; }, kHour));

    const std::uint64_t ended = clock.ElapsedMs();
    EXPECT_GE(ended - clicked, 3000u);          // the wait ran out
    EXPECT_LT(ended - clicked, 3000u + 2000u);  // and the rest went quickly
    EXPECT_EQ(rig.game.Clicks().size(), clicksAtStop);
    EXPECT_TRUE(rig.buttons.Buttons().start);
    EXPECT_FALSE(rig.buttons.Buttons().stop);
}

// The watchdog reads the reconnection delay and the status line's arena
// order, and readings on the user-interface thread the city-battle switch,
// while a start command loads the record: every value read is whole (run
// under the thread sanitizer, an unguarded record is a reported race).
TEST_F(Commands, SettingsReadOnOtherThreadsWhileAStartLoadsThem) {
    rig.WriteSetting(ini::reconnect::kSection, ini::reconnect::kMinutes, "3");
    rig.WriteSetting(ini::citybattle::kSection, ini::kEnabled, "1");
    rig.WriteSetting(ini::arena::kFirstSection, ini::kEnabled, "1");
    ASSERT_TRUE(rig.OpenGame());
    std::atomic<bool> done{false};
    std::atomic<bool> oddValue{false};
    std::thread reader([&] {
        while (!done.load()) {
            const int delay = ReconnectDelaySeconds(rig.ctx);
            if (delay != 0 && delay != 180) oddValue.store(true);
            (void)CityBattleEnabled(rig.ctx);
            (void)ArenaFirstOn(rig.ctx);
        }
    });
    for (int i = 0; i < 4; ++i) {
        StartCommand(rig.ctx);
        StopCommand(rig.ctx);
        ASSERT_TRUE(rig.RunUntil([&] { return Threads() == 0; }, kHour));
    }
    done.store(true);
    reader.join();
    EXPECT_FALSE(oddValue.load());
    EXPECT_EQ(ReconnectDelaySeconds(rig.ctx), 180);
    EXPECT_TRUE(CityBattleEnabled(rig.ctx));
    EXPECT_TRUE(ArenaFirstOn(rig.ctx));
}

TEST(WindowDestruction, ReturnsWithNoThreadLeftWhileWorkersWaitForTheUserInterface) {
    struct Case {
        const char* what;
        bool secondStart;  // a second automation thread waiting for its turn
        bool windowLost;   // the watchdog in its lost-window countdown
    };
    const Case cases[] = {
        {"automation and watchdog running", false, false},
        {"a start waiting behind the running loop", true, false},
        {"watchdog counting a lost window down", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempFolder folder;
        VirtualClock clock;
        sim::EngineRigOptions options;
        options.synchronousControls = true;  // every control call waits for the user-interface thread
        sim::EngineRig rig(clock, folder.Path(), options);
        clock.SetLocal(2026, 12, 14, 9, 40);
        rig.browser.SetCurrentAddress("http://game.example/play");
        ASSERT_TRUE(rig.OpenGame());
        StartCommand(rig.ctx);
        if (c.secondStart) StartCommand(rig.ctx);
        // Past the cycle preamble (which looks for the game window itself).
        ASSERT_TRUE(rig.RunUntil([&] { return rig.buttons.Buttons().stop && rig.ctx.step.load() >= 1; }, kHour));
        if (c.windowLost) {
            rig.ctx.surface.SetRenderWindow({});
            ASSERT_TRUE(rig.RunUntil([&] { return rig.buttons.AddressText().find("游戏内容丢失") == 0; }, kHour));
        }
        const std::uint64_t before = clock.ElapsedMs();
        rig.RunUntil([&] { return clock.ElapsedMs() > before + 5000; }, kHour);

        rig.Destroy();
        EXPECT_EQ(rig.ctx.threads.Active(), 0);
        EXPECT_EQ(rig.ctx.automationThreads.load(), 0);
        EXPECT_FALSE(rig.ctx.state.running.load());
        EXPECT_FALSE(rig.ctx.state.watchdogRunning.load());
        EXPECT_TRUE(rig.desktop.TrayIconRemoved());
        EXPECT_EQ(rig.browser.Reloads(), 0);
        // The mutexes are free again.
        EXPECT_TRUE(rig.ctx.automationMutex.try_lock());
        rig.ctx.automationMutex.unlock();
        EXPECT_TRUE(rig.ctx.watchdogMutex.try_lock());
        rig.ctx.watchdogMutex.unlock();
    }
}

}  // namespace
}  // namespace zrv
