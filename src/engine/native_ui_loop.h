// The user-interface thread of the native build (the simulator and tests):
// posted work, synchronous calls from worker threads and timers measured on
// the injected clock. Every wait of the loop is a sleep on that clock, so it
// runs alike on the real, the scaled, the manual and the virtual clock. The
// thread that runs the loop should take part in a virtual clock
// (ClockThread) like the engine's worker threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "engine/seams.h"
#include "surface/clock.h"

namespace zrv {

class NativeUiLoop final : public UiThread {
public:
    // The constructing thread is the user-interface thread until
    // BindToCurrentThread says otherwise. An idle loop sleeps until its next
    // timer is due or work is posted; `pollMs` is the longest sleep of
    // RunUntil and PumpUntil, whose condition may be changed by another
    // thread without posting anything.
    explicit NativeUiLoop(Clock& clock, std::uint32_t pollMs = 10);

    // How often RunUntil and PumpUntil look at their condition when nothing
    // else wakes them.
    void SetPollPeriod(std::uint32_t ms);

    void BindToCurrentThread();

    void Post(std::function<void()> work) override;
    void Call(const std::function<void()>& work) override;
    void StartTimer(int id, std::uint32_t periodMs) override;
    void StopTimer(int id) override;
    void SetTimerHandler(std::function<void(int id)> handler) override;
    void PumpUntil(const std::function<bool()>& done) override;
    bool OnUiThread() const override;

    // Serves work until `done` returns true or `limitMs` of clock time have
    // passed; false on the limit.
    bool RunUntil(const std::function<bool()>& done, std::uint64_t limitMs);
    // Serves work until Quit is called (from any thread).
    void Run();
    void Quit();
    // Runs the posted work and the due timers once, without waiting; true
    // when anything ran.
    bool RunPending();

    bool TimerActive(int id) const;
    std::uint32_t TimerPeriod(int id) const;  // 0 when not active

private:
    struct Timer {
        std::uint32_t period = 0;
        std::uint32_t last = 0;  // tick of the start or of the last firing
        std::uint64_t generation = 0;
    };
    // Sleeps until the next timer, posted work, Quit or `limitMs`.
    void IdleWait(std::uint32_t limitMs);

    Clock& clock_;
    std::atomic<std::uint32_t> pollMs_;
    std::atomic<std::thread::id> owner_;
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> work_;
    std::map<int, Timer> timers_;
    std::uint64_t nextGeneration_ = 1;
    std::function<void(int)> timerHandler_;
    std::atomic<int> pending_{0};
    std::atomic<bool> quit_{false};
    static constexpr std::uint32_t kCallWaitSliceMs = 1000;
};

}  // namespace zrv
