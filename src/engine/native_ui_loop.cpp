/*
 * Serves posted work and timers on one thread, waiting on the injected clock. Worker threads hand
 * work in through Post or Call; the looping thread takes it out in RunPending, which Run, RunUntil
 * and PumpUntil repeat, going to IdleWait when a pass found nothing to do. One mutex guards the
 * queue, the timers and the handler, and it is released before a callback runs, so callbacks may
 * post work and change timers. The quit flag, the pending count and the owner id are atomics read
 * without it.
 */
#include "engine/native_ui_loop.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace zrv {

// A poll period of 0 becomes 1: IdleWait returns at once for 0 ms, which would turn RunUntil and
// PumpUntil into busy loops.
NativeUiLoop::NativeUiLoop(Clock& clock, std::uint32_t pollMs)
    : clock_(clock), pollMs_(pollMs == 0 ? 1 : pollMs), owner_(std::this_thread::get_id()) {}

void NativeUiLoop::SetPollPeriod(std::uint32_t ms) {
    pollMs_.store(ms == 0 ? 1 : ms);
}

// Belongs on the thread that will run the loop, before that thread uses Call; with another owner
// on record, Call would queue the work and wait for the very thread that is waiting.
void NativeUiLoop::BindToCurrentThread() {
    owner_.store(std::this_thread::get_id());
}

bool NativeUiLoop::OnUiThread() const {
    return owner_.load() == std::this_thread::get_id();
}

void NativeUiLoop::Post(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        work_.push_back(std::move(work));
        // Counted under the same lock as the queue, so the wait condition in IdleWait can learn of
        // new work without taking the mutex.
        pending_.fetch_add(1, std::memory_order_release);
    }
    clock_.Notify();
}

void NativeUiLoop::Call(const std::function<void()>& work) {
    if (OnUiThread()) {
        work();
        return;
    }
    // Shared, because the caller may return as soon as the flag is set, while the posted lambda is
    // still finishing. The work can be captured by reference, since the lambda does not touch it
    // after setting the flag.
    auto done = std::make_shared<std::atomic<bool>>(false);
    Clock& clock = clock_;
    Post([&work, done, &clock] {
        work();
        done->store(true, std::memory_order_release);
        clock.Notify();
    });
    // The caller waits on the clock like every other wait of the engine.
    while (!done->load(std::memory_order_acquire))
        clock_.WaitFor(kCallWaitSliceMs, [&done] { return done->load(std::memory_order_acquire); });
}

void NativeUiLoop::StartTimer(int id, std::uint32_t periodMs) {
    const std::uint32_t now = clock_.TickCount();  // never under our lock: the clock may call back
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Timer& t = timers_[id];
        t.period = periodMs;
        t.last = now;
        // A new number on each start, also for an id already active, so a firing that RunPending
        // collected for the earlier start is dropped.
        t.generation = nextGeneration_++;
    }
    clock_.Notify();
}

void NativeUiLoop::StopTimer(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    timers_.erase(id);
}

void NativeUiLoop::SetTimerHandler(std::function<void(int)> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    timerHandler_ = std::move(handler);
}

bool NativeUiLoop::TimerActive(int id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return timers_.count(id) != 0;
}

std::uint32_t NativeUiLoop::TimerPeriod(int id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = timers_.find(id);
    return it == timers_.end() ? 0 : it->second.period;
}

bool NativeUiLoop::RunPending() {
    bool ran = false;
    // Posted work first, including what the work itself posts.
    for (;;) {
        std::function<void()> next;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (work_.empty()) break;
            next = std::move(work_.front());
            work_.pop_front();
            pending_.fetch_sub(1, std::memory_order_release);
        }
        // Runs without the lock, since the work may call Post or StartTimer, which take the same
        // non-recursive mutex.
        next();
        ran = true;
    }
    // Then every timer that is due, once each (a late timer does not catch
    // up on the periods it missed).
    std::vector<std::pair<int, std::uint64_t>> due;
    std::function<void(int)> handler;
    const std::uint32_t now = clock_.TickCount();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [id, t] : timers_) {
            if (TicksSince(t.last, now) >= t.period) {
                // Counted from now, not from the missed due time: with period 100 and last 1000, a
                // pass at 1350 fires once and the next firing is due at 1450.
                t.last = now;
                due.emplace_back(id, t.generation);
            }
        }
        handler = timerHandler_;
    }
    for (const auto& [id, generation] : due) {
        {
            // A handler that ran before may have stopped or restarted it.
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = timers_.find(id);
            if (it == timers_.end() || it->second.generation != generation) continue;
        }
        if (handler) handler(id);
        ran = true;
    }
    return ran;
}

void NativeUiLoop::IdleWait(std::uint32_t limitMs) {
    std::uint32_t wait = limitMs;
    const std::uint32_t now = clock_.TickCount();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!work_.empty()) return;
        for (const auto& [id, t] : timers_) {
            const std::uint32_t elapsed = TicksSince(t.last, now);
            // The nearest timer shortens the sleep: with a limit of 10, a period of 1000 and 993
            // elapsed, the wait is 7. An overdue timer gives 0, and no wait.
            const std::uint32_t left = elapsed >= t.period ? 0 : t.period - elapsed;
            if (left < wait) wait = left;
        }
    }
    if (wait == 0) return;
    // Posted work ends the wait early (Post notifies the clock).
    clock_.WaitFor(wait, [this] { return pending_.load(std::memory_order_acquire) > 0 || quit_.load(); });
}

bool NativeUiLoop::RunUntil(const std::function<bool()>& done, std::uint64_t limitMs) {
    std::uint32_t last = clock_.TickCount();
    std::uint64_t passed = 0;
    for (;;) {
        if (done()) return true;
        if (!RunPending()) {
            // One more than the rest, because the limit counts as over only when passed exceeds
            // it: at 50 of 50 the loop still needs one tick.
            const std::uint64_t left = limitMs >= passed ? limitMs - passed + 1 : 1;
            IdleWait(static_cast<std::uint32_t>(std::min<std::uint64_t>(pollMs_.load(), left)));
        }
        const std::uint32_t now = clock_.TickCount();
        passed += TicksSince(last, now);
        last = now;
        // A last look, so a condition met during the final wait still counts as success.
        if (passed > limitMs) return done();
    }
}

void NativeUiLoop::PumpUntil(const std::function<bool()>& done) {
    while (!done()) {
        if (!RunPending()) IdleWait(pollMs_.load());
    }
}

void NativeUiLoop::Run() {
    // Nothing but timers, posted work and Quit can end an idle wait here.
    while (!quit_.load()) {
        if (!RunPending()) IdleWait(UINT32_MAX);
    }
}

// Final for this object: the flag is not cleared again, so a later Run returns at once. It is set
// before the notification so that the woken wait sees it.
void NativeUiLoop::Quit() {
    quit_.store(true);
    clock_.Notify();
}

}  // namespace zrv
