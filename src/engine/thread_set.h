// The engine's worker threads (automation threads and the watchdog). A start
// command may create a new automation thread while the old one is still
// winding down, so several can exist; window destruction joins them all.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "surface/clock.h"

namespace zrv {

class ThreadSet {
public:
    ThreadSet() = default;
    ThreadSet(const ThreadSet&) = delete;
    ThreadSet& operator=(const ThreadSet&) = delete;
    ~ThreadSet() { JoinAll(); }

    // Starts `body` on a new thread that takes part in `clock` (when given)
    // for its whole life; returns once the thread has joined the clock, so
    // virtual time cannot run past its start. Joins threads that have ended.
    void Spawn(std::function<void()> body, Clock* clock = nullptr);
    // True when every thread started so far has left its body.
    bool AllDone() const;
    // Number of threads whose body has not returned yet.
    int Active() const;
    // Joins every thread (call only once AllDone, or from a thread the
    // workers never wait for).
    void JoinAll();

private:
    struct Worker {
        std::thread thread;
        std::atomic<bool> done{false};
    };
    void ReapLocked();
    mutable std::mutex mutex_;
    std::list<std::unique_ptr<Worker>> workers_;
};

}  // namespace zrv
