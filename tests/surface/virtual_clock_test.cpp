#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "surface/clock.h"

namespace zrv {
namespace {

TEST(VirtualClock, JumpsOnlyWhenEveryRegisteredThreadWaits) {
    VirtualClock clock;
    clock.ThreadBegins();  // this test thread takes part
    std::atomic<int> phase{0};
    std::thread worker([&] {
        ClockThread reg(clock);
        clock.Sleep(5000);
        phase = 1;
        clock.Sleep(1000);
        phase = 2;
    });
    // The worker cannot move time on while this thread is busy.
    while (clock.Participants() < 2) std::this_thread::yield();
    EXPECT_EQ(clock.ElapsedMs(), 0u);
    clock.Sleep(5500);
    EXPECT_EQ(phase.load(), 1);
    EXPECT_EQ(clock.ElapsedMs(), 5500u);
    clock.Sleep(10000);
    EXPECT_EQ(phase.load(), 2);
    EXPECT_EQ(clock.ElapsedMs(), 15500u);
    clock.ThreadEnds();
    worker.join();
}

TEST(VirtualClock, WaitForWakesOnPostedWorkBeforeTimeMoves) {
    VirtualClock clock;
    clock.ThreadBegins();
    std::atomic<bool> posted{false};
    std::atomic<std::uint64_t> wokeAt{UINT64_MAX};
    std::thread ui([&] {
        ClockThread reg(clock);
        clock.WaitFor(60000, [&] { return posted.load(); });
        wokeAt = clock.ElapsedMs();
    });
    while (clock.Participants() < 2) std::this_thread::yield();
    posted = true;
    clock.Notify();
    // Time may not pass until the waiter has seen the work.
    clock.Sleep(10);
    ui.join();
    EXPECT_EQ(wokeAt.load(), 0u);
    EXPECT_EQ(clock.ElapsedMs(), 10u);
    clock.ThreadEnds();
}

TEST(VirtualClock, QuietTurnsPassWithoutWakingTheSleeper) {
    VirtualClock clock;
    clock.ThreadBegins();
    std::atomic<bool> work{false};
    std::atomic<std::uint64_t> turns{0}, wokeAt{0};
    std::thread watcher([&] {
        ClockThread reg(clock);
        turns = clock.SleepTurns(200, [&] { return !work.load(); });
        wokeAt = clock.ElapsedMs();
    });
    while (clock.Participants() < 2) std::this_thread::yield();
    const std::uint64_t before = clock.Wakeups();
    clock.Sleep(10050);
    work = true;
    clock.Sleep(1000);
    watcher.join();
    // Woken once, at the first turn's end after the work came.
    EXPECT_EQ(turns.load(), 51u);
    EXPECT_EQ(wokeAt.load(), 10200u);
    EXPECT_LE(clock.Wakeups() - before, 4u);
    clock.ThreadEnds();
}

TEST(VirtualClock, AQuietSleeperAloneStillLetsOthersReadTheClock) {
    VirtualClock clock;
    std::atomic<bool> stop{false};
    std::thread watcher([&] {
        ClockThread reg(clock);
        while (!stop.load()) clock.SleepTurns(200, [&] { return !stop.load(); });
    });
    // This thread takes no part, so time runs on; it must still get the
    // clock's lock to see it.
    while (clock.ElapsedMs() < 3600000u) std::this_thread::yield();
    stop = true;
    watcher.join();
    SUCCEED();
}

TEST(VirtualClock, UnregisteredSleeperBehavesLikeManualClock) {
    VirtualClock clock;
    clock.SetLocal(2026, 12, 14, 9, 0, 0);
    const std::uint32_t t0 = clock.TickCount();
    clock.SleepUntilElapsed(t0, 10);
    EXPECT_EQ(clock.TickCount() - t0, 10u);
    clock.Sleep(3600 * 1000);
    EXPECT_EQ(clock.Now().hour, 10);
}

TEST(VirtualClock, ManyThreadsPacedTogetherEndAtTheSameVirtualTime) {
    VirtualClock clock;
    clock.ThreadBegins();
    std::vector<std::thread> threads;
    std::atomic<int> done{0};
    for (int i = 0; i < 3; ++i)
        threads.emplace_back([&, i] {
            ClockThread reg(clock);
            for (int k = 0; k < 100; ++k) clock.Sleep(static_cast<std::uint32_t>(10 * (i + 1)));
            ++done;
        });
    while (clock.Participants() < 4) std::this_thread::yield();
    // The last worker wakes at 3000 ms; time cannot pass 3000 until it has
    // counted itself done and left.
    clock.Sleep(3001);
    EXPECT_EQ(done.load(), 3);
    EXPECT_EQ(clock.ElapsedMs(), 3001u);
    clock.ThreadEnds();
    for (auto& t : threads) t.join();
}

}  // namespace
}  // namespace zrv
