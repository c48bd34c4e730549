#include "engine/native_ui_loop.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "engine/thread_set.h"
#include "surface/clock.h"

namespace zrv {
namespace {

// Timers fire once per period on the injected clock, a late loop does not
// make up for missed periods, and a timer stopped or restarted by an earlier
// handler of the same pass does not fire with its old setting.
TEST(NativeUiLoop, TimersFireOnTheInjectedClockAtTheirPeriod) {
    ManualClock clock;
    NativeUiLoop loop(clock);
    std::vector<std::pair<int, std::uint64_t>> fired;
    loop.SetTimerHandler([&](int id) {
        fired.emplace_back(id, clock.ElapsedMs());
        if (id == 1004) loop.StopTimer(1004);  // one shot
    });
    loop.StartTimer(1000, 1000);
    loop.StartTimer(1004, 2500);
    ASSERT_TRUE(loop.RunUntil([&] { return fired.size() >= 4; }, 60000));

    ASSERT_EQ(fired.size(), 4u);
    EXPECT_EQ(fired[0], (std::pair<int, std::uint64_t>{1000, 1000}));
    EXPECT_EQ(fired[1], (std::pair<int, std::uint64_t>{1000, 2000}));
    EXPECT_EQ(fired[2], (std::pair<int, std::uint64_t>{1004, 2500}));
    EXPECT_EQ(fired[3], (std::pair<int, std::uint64_t>{1000, 3000}));
    EXPECT_FALSE(loop.TimerActive(1004));
    EXPECT_TRUE(loop.TimerActive(1000));
}

TEST(NativeUiLoop, LateLoopFiresATimerOnceAndAHandlerCanStopAnotherDueTimer) {
    ManualClock clock;
    NativeUiLoop loop(clock);
    std::vector<int> fired;
    loop.SetTimerHandler([&](int id) {
        fired.push_back(id);
        if (id == 1004) loop.StopTimer(1005);
    });
    loop.StartTimer(1004, 0);
    loop.StartTimer(1005, 0);
    loop.StartTimer(1000, 1000);
    clock.Advance(5500);  // five periods of 1000 missed
    loop.RunPending();
    EXPECT_EQ(fired, (std::vector<int>{1000, 1004}));
    fired.clear();
    loop.RunPending();
    EXPECT_EQ(fired, (std::vector<int>{1004}));  // 1000 waits for its next period
}

TEST(NativeUiLoop, CallFromAWorkerRunsOnTheLoopThreadAndWaitsForIt) {
    ManualClock clock;
    NativeUiLoop loop(clock);
    std::thread::id ranOn;
    std::atomic<bool> returned{false};
    int value = 0;
    std::thread worker([&] {
        loop.Call([&] {
            ranOn = std::this_thread::get_id();
            value = 42;
        });
        EXPECT_EQ(value, 42);  // the work is done when Call returns
        returned.store(true);
    });
    ASSERT_TRUE(loop.RunUntil([&] { return returned.load(); }, 3600000));
    worker.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    // On the loop's own thread the work runs at once.
    bool inline_ran = false;
    loop.Call([&] { inline_ran = true; });
    EXPECT_TRUE(inline_ran);
}

TEST(NativeUiLoop, PostedWorkRunsInOrderAndWakesAnIdleLoopOnTheVirtualClock) {
    VirtualClock clock;
    ClockThread member(clock);
    NativeUiLoop loop(clock);
    std::vector<int> order;
    std::atomic<bool> done{false};
    loop.SetTimerHandler([](int) {});
    loop.StartTimer(1000, 3600000);  // the only timer is an hour away
    ThreadSet workers;
    workers.Spawn(
        [&] {
            clock.Sleep(500);
            loop.Post([&] { order.push_back(1); });
            loop.Post([&] {
                order.push_back(2);
                done.store(true);
            });
        },
        &clock);
    ASSERT_TRUE(loop.RunUntil([&] { return done.load(); }, 7200000));
    workers.JoinAll();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The loop woke for the work, not for the timer an hour later.
    EXPECT_LT(clock.ElapsedMs(), 1000u);
}

// An idle hour costs a few hand-offs per timer period: the loop sleeps
// until its timer and the clock wakes only the thread that is due.
TEST(NativeUiLoop, AnIdleVirtualHourWakesTheLoopOncePerTimerPeriod) {
    VirtualClock clock;
    ClockThread member(clock);
    NativeUiLoop loop(clock);
    int fired = 0;
    loop.SetTimerHandler([&](int) {
        if (++fired == 60) loop.Quit();
    });
    loop.StartTimer(1000, 60000);
    ThreadSet workers;
    std::atomic<int> naps{0};
    workers.Spawn(
        [&] {
            for (int i = 0; i < 4; ++i) {
                clock.Sleep(900000);
                ++naps;
            }
        },
        &clock);
    const std::uint64_t before = clock.Wakeups();
    loop.Run();
    workers.JoinAll();
    EXPECT_EQ(fired, 60);
    EXPECT_EQ(naps.load(), 4);
    EXPECT_EQ(clock.ElapsedMs(), 3600000u);
    // 64 wake-ups are due; rechecks in real time under load add a few.
    EXPECT_LE(clock.Wakeups() - before, 3u * 64u);
    EXPECT_LE(clock.Jumps(), 64u);
}

}  // namespace
}  // namespace zrv
