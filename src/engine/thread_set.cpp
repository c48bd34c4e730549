/*
 * Runs worker threads and keeps a record of each until it is joined. A worker raises its done flag
 * as its last act; Spawn clears out the flagged records, and Active counts the others.
 */
#include "engine/thread_set.h"

#include <future>
#include <optional>

#include "surface/game_surface.h"

namespace zrv {

void ThreadSet::Spawn(std::function<void()> body, Clock* clock) {
    std::lock_guard<std::mutex> lock(mutex_);
    ReapLocked();
    auto worker = std::make_unique<Worker>();
    Worker* w = worker.get();
    workers_.push_back(std::move(worker));
    // The promise travels with the thread: set_value may still be returning
    // when the wait below ends and this function returns.
    std::promise<void> joined;
    std::future<void> started = joined.get_future();
    w->thread = std::thread([w, clock, joined = std::move(joined), body = std::move(body)]() mutable {
        {
            std::optional<ClockThread> member;
            if (clock) member.emplace(*clock);
            joined.set_value();
            body();
        }
        // The scope above has closed, so the thread has left the clock before done allows it to be
        // reaped.
        ReleaseThreadFrame();
        w->done.store(true, std::memory_order_release);
    });
    started.wait();
}

void ThreadSet::ReapLocked() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if ((*it)->done.load(std::memory_order_acquire)) {
            // This join is brief although the mutex is held, because done is set at the very end
            // of the thread.
            if ((*it)->thread.joinable()) (*it)->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

bool ThreadSet::AllDone() const {
    return Active() == 0;
}

int ThreadSet::Active() const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const auto& w : workers_)
        if (!w->done.load(std::memory_order_acquire)) ++n;
    return n;
}

void ThreadSet::JoinAll() {
    std::list<std::unique_ptr<Worker>> all;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Joining outside the mutex lets a worker that calls Active still finish.
        all.swap(workers_);
    }
    for (auto& w : all)
        if (w->thread.joinable()) w->thread.join();
}

}  // namespace zrv
