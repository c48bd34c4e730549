// Injected time: every wait, tick and calendar reading of the engine goes
// through a Clock, so tests and the accelerated demo control time.
#pragma once

#include <cstdint>
#include <mutex>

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

}  // namespace zrv
