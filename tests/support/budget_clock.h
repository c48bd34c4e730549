// A manual clock with a budget of virtual time: once a task has slept past
// it, the clock clears Running, so every click goes silent and every wait
// lasts 10 ms, and a loop that waits for the screen ends at its next Running
// test instead of hanging the test. The test then fails on Exceeded().
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>

#include "surface/clock.h"

namespace zrv::testing {

class BudgetClock final : public Clock {
public:
    BudgetClock(ManualClock& inner, std::atomic<bool>& running) : inner_(inner), running_(running) {}

    // Virtual milliseconds from now that the task may use.
    void Limit(std::uint64_t ms) {
        start_ = inner_.ElapsedMs();
        limit_ = ms;
        exceeded_ = false;
    }
    bool Exceeded() const { return exceeded_.load(); }
    std::uint64_t Used() const { return inner_.ElapsedMs() - start_; }

    std::uint32_t TickCount() override { return inner_.TickCount(); }
    LocalTime Now() override { return inner_.Now(); }
    std::int64_t UnixSeconds() override { return inner_.UnixSeconds(); }
    void Sleep(std::uint32_t ms) override {
        inner_.Sleep(ms);
        if (Used() > limit_ && !exceeded_.exchange(true)) running_.store(false);
    }

private:
    ManualClock& inner_;
    std::atomic<bool>& running_;
    std::uint64_t start_ = 0;
    std::uint64_t limit_ = std::numeric_limits<std::uint64_t>::max();
    std::atomic<bool> exceeded_{false};
};

}  // namespace zrv::testing
