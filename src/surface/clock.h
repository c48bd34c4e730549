// Injected time: every wait, tick and calendar reading of the engine goes
// through a Clock, so tests and the accelerated demo control time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace zrv {

// Local calendar time. `valid` is false when the conversion failed.
struct LocalTime {
    int year = 0;
    int month = 0;  // 1 ... 12
    int day = 0;    // day of month, 1 ... 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0;  // 0 = Sunday ... 6 = Saturday
    bool valid = false;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary origin; wraps at 2^32 like the
    // platform's tick count.
    virtual std::uint32_t TickCount() = 0;
    virtual void Sleep(std::uint32_t ms) = 0;
    virtual LocalTime Now() = 0;
    // Seconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t UnixSeconds() = 0;

    // Sleeps in 1 ms steps until at least `ms` have passed since the tick
    // reading `start`: the value read before a sleep decides, so the wait ends
    // within about a millisecond of its end. Virtual clocks jump instead.
    virtual void SleepUntilElapsed(std::uint32_t start, std::uint32_t ms);

    // Waits until `ready()` holds or `ms` have passed; `ready` is re-checked
    // whenever Notify() is called (and now and then in real time). Used by
    // threads that wait for posted work. `ready` may be called on the
    // notifying thread, under the clock's own lock: it reads only state that
    // is safe to read from any thread (atomics) and never calls the clock.
    virtual void WaitFor(std::uint32_t ms, const std::function<bool()>& ready);
    virtual void Notify() {}

    // Sleeps one turn of `periodMs`, then further whole turns for as long as
    // `quiet()` holds at a turn's end; returns the turns slept. For a thread
    // that wakes on a period only to find nothing to do: virtual clocks look
    // at `quiet` themselves and wake the thread only for a turn that is not
    // quiet. `quiet` follows the rules of WaitFor's `ready`.
    virtual std::uint64_t SleepTurns(std::uint32_t periodMs, const std::function<bool()>& quiet);

    // A thread that sleeps on this clock begins or ends. Virtual clocks move
    // time on only while every such thread is waiting on the clock, so any
    // wait of a registered thread must go through the clock.
    virtual void ThreadBegins() {}
    virtual void ThreadEnds() {}
};

// Registers the current thread with a clock for its scope.
class ClockThread {
public:
    explicit ClockThread(Clock& clock) : clock_(clock) { clock_.ThreadBegins(); }
    ~ClockThread() { clock_.ThreadEnds(); }
    ClockThread(const ClockThread&) = delete;
    ClockThread& operator=(const ClockThread&) = delete;

private:
    Clock& clock_;
};

// Elapsed milliseconds between two tick readings, correct across a wrap.
inline std::uint32_t TicksSince(std::uint32_t start, std::uint32_t now) {
    return now - start;
}

// Converts seconds since 1970 to a calendar date as if the local zone were
// UTC plus `offsetSeconds`. Used by the virtual clocks.
LocalTime CivilFromUnix(std::int64_t unixSeconds, std::int64_t offsetSeconds = 0);
std::int64_t UnixFromCivil(int year, int month, int day, int hour, int minute, int second);

// The process's real clock (steady tick count, local time of the system).
class RealClock final : public Clock {
public:
    std::uint32_t TickCount() override;
    void Sleep(std::uint32_t ms) override;
    LocalTime Now() override;
    std::int64_t UnixSeconds() override;
};

// Runs `factor` times faster than real time from a chosen virtual start:
// a real sleep of ms/factor passes ms of virtual time.
class ScaledClock final : public Clock {
public:
    ScaledClock(double factor, std::int64_t virtualStartUnix, std::uint32_t startTick = 0);
    std::uint32_t TickCount() override;
    void Sleep(std::uint32_t ms) override;
    LocalTime Now() override;
    std::int64_t UnixSeconds() override;

private:
    double VirtualMs();
    double factor_;
    std::int64_t startUnixMs_;
    std::uint32_t startTick_;
    std::int64_t realOriginNs_;
};

// Deterministic clock for tests: time moves only when someone sleeps or
// calls Advance. Sleep advances the clock at once and never blocks. Safe to
// share between threads (each sleep advances the one shared time).
class ManualClock final : public Clock {
public:
    // Local time is UTC: the virtual start is given as a local date.
    explicit ManualClock(std::int64_t startUnix = 1767225600 /* 2026-01-01 00:00 */, std::uint32_t startTick = 1000000);
    std::uint32_t TickCount() override;
    void Sleep(std::uint32_t ms) override;
    LocalTime Now() override;
    std::int64_t UnixSeconds() override;

    void Advance(std::uint64_t ms);
    void SetLocal(int year, int month, int day, int hour, int minute, int second = 0);
    void SetTick(std::uint32_t tick);
    // Total milliseconds that Sleep was asked for (not Advance).
    std::uint64_t SleptMs() const;
    std::uint64_t ElapsedMs() const;

private:
    mutable std::mutex mutex_;
    std::uint64_t elapsedMs_ = 0;
    std::uint64_t sleptMs_ = 0;
    std::int64_t startUnixMs_;
    std::uint32_t startTick_;
};

// Time for simulations and threaded tests: it stands still while any
// registered thread runs, and jumps to the earliest wake-up as soon as every
// registered thread waits on it. Deterministic for a given order of events,
// and hours of game time pass in a moment. A thread that was not registered
// counts as registered while it waits.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::int64_t startUnix = 1767225600, std::uint32_t startTick = 1000000);
    std::uint32_t TickCount() override;
    void Sleep(std::uint32_t ms) override;
    LocalTime Now() override;
    std::int64_t UnixSeconds() override;
    void SleepUntilElapsed(std::uint32_t start, std::uint32_t ms) override;
    void WaitFor(std::uint32_t ms, const std::function<bool()>& ready) override;
    std::uint64_t SleepTurns(std::uint32_t periodMs, const std::function<bool()>& quiet) override;
    void Notify() override;
    void ThreadBegins() override;
    void ThreadEnds() override;

    void SetLocal(int year, int month, int day, int hour, int minute, int second = 0);
    std::uint64_t ElapsedMs() const;
    int Participants() const;
    // Times a waiting thread was woken (by a jump of time, posted work or
    // its real-time recheck): the hand-offs between threads.
    std::uint64_t Wakeups() const;
    // Times virtual time jumped forward.
    std::uint64_t Jumps() const;

private:
    struct Turns {
        std::uint32_t periodMs;
        const std::function<bool()>* quiet;
        std::uint64_t count;
    };
    // Waits until virtual time reaches `wakeMs` or `ready()` holds. With
    // `turns`, a wake-up whose turn is quiet moves on by a period instead.
    void WaitUntil(std::unique_lock<std::mutex>& lock, std::uint64_t wakeMs, const std::function<bool()>* ready,
                   Turns* turns = nullptr);
    void AdvanceIfAllWaiting();

    mutable std::mutex mutex_;
    std::uint64_t nowMs_ = 0;
    std::int64_t startUnixMs_;
    std::uint32_t startTick_;
    int participants_ = 0;
    struct Waiter {
        std::uint64_t wakeMs;
        const std::function<bool()>* ready;
        Turns* turns;
        // Told to run (its time came or its condition holds) and not
        // running yet: time stands still until it has run.
        bool woken;
        // Each waiter sleeps on its own condition, so a jump of time or a
        // notification wakes only the threads concerned.
        std::condition_variable cv;
    };
    void WakeReadyWaiters();
    std::vector<Waiter*> waiters_;
    std::uint64_t wakeups_ = 0;
    std::uint64_t jumps_ = 0;
};

}  // namespace zrv
