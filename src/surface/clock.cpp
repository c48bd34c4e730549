#include "surface/clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

namespace zrv {

namespace {
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
std::int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

// Days-from-civil and civil-from-days after H. Hinnant's public algorithms.
std::int64_t UnixFromCivil(int year, int month, int day, int hour, int minute, int second) {
    std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

LocalTime CivilFromUnix(std::int64_t unixSeconds, std::int64_t offsetSeconds) {
    const std::int64_t t = unixSeconds + offsetSeconds;
    std::int64_t days = FloorDiv(t, 86400);
    const std::int64_t secs = t - days * 86400;
    LocalTime lt;
    lt.hour = static_cast<int>(secs / 3600);
    lt.minute = static_cast<int>(secs % 3600 / 60);
    lt.second = static_cast<int>(secs % 60);
    lt.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    days += 719468;
    const std::int64_t era = FloorDiv(days, 146097);
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    lt.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    lt.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    lt.year = static_cast<int>(yoe + era * 400 + (lt.month <= 2 ? 1 : 0));
    lt.valid = true;
    return lt;
}

// ---- Clock ----
void Clock::SleepUntilElapsed(std::uint32_t start, std::uint32_t ms) {
    while (TicksSince(start, TickCount()) < ms) Sleep(1);
}

void Clock::WaitFor(std::uint32_t ms, const std::function<bool()>& ready) {
    const std::uint32_t start = TickCount();
    while (!ready() && TicksSince(start, TickCount()) < ms) Sleep(1);
}

std::uint64_t Clock::SleepTurns(std::uint32_t periodMs, const std::function<bool()>& quiet) {
    std::uint64_t turns = 0;
    do {
        Sleep(std::max<std::uint32_t>(periodMs, 1));
        ++turns;
    } while (quiet());
    return turns;
}

// ---- RealClock ----
std::uint32_t RealClock::TickCount() {
    return static_cast<std::uint32_t>(SteadyNs() / 1000000);
}
void RealClock::Sleep(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
std::int64_t RealClock::UnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}
LocalTime RealClock::Now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
#if defined(_WIN32)
    if (localtime_s(&tm, &t) != 0) return {};
#else
    if (localtime_r(&t, &tm) == nullptr) return {};
#endif
    LocalTime lt;
    lt.year = tm.tm_year + 1900;
    lt.month = tm.tm_mon + 1;
    lt.day = tm.tm_mday;
    lt.hour = tm.tm_hour;
    lt.minute = tm.tm_min;
    lt.second = tm.tm_sec;
    lt.weekday = tm.tm_wday;
    lt.valid = true;
    return lt;
}

// ---- ScaledClock ----
ScaledClock::ScaledClock(double factor, std::int64_t virtualStartUnix, std::uint32_t startTick)
    : factor_(factor > 0 ? factor : 1.0),
      startUnixMs_(virtualStartUnix * 1000),
      startTick_(startTick),
      realOriginNs_(SteadyNs()) {}
double ScaledClock::VirtualMs() {
    return static_cast<double>(SteadyNs() - realOriginNs_) / 1e6 * factor_;
}
std::uint32_t ScaledClock::TickCount() {
    return startTick_ + static_cast<std::uint32_t>(static_cast<std::uint64_t>(VirtualMs()));
}
void ScaledClock::Sleep(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::nanoseconds(static_cast<std::int64_t>(ms * 1e6 / factor_)));
}
std::int64_t ScaledClock::UnixSeconds() {
    return (startUnixMs_ + static_cast<std::int64_t>(VirtualMs())) / 1000;
}
LocalTime ScaledClock::Now() {
    return CivilFromUnix(UnixSeconds());
}

// ---- ManualClock ----
ManualClock::ManualClock(std::int64_t startUnix, std::uint32_t startTick)
    : startUnixMs_(startUnix * 1000), startTick_(startTick) {}
std::uint32_t ManualClock::TickCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return startTick_ + static_cast<std::uint32_t>(elapsedMs_);
}
void ManualClock::Sleep(std::uint32_t ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    elapsedMs_ += ms;
    sleptMs_ += ms;
}
std::int64_t ManualClock::UnixSeconds() {
    std::lock_guard<std::mutex> lock(mutex_);
    return (startUnixMs_ + static_cast<std::int64_t>(elapsedMs_)) / 1000;
}
LocalTime ManualClock::Now() {
    return CivilFromUnix(UnixSeconds());
}
void ManualClock::Advance(std::uint64_t ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    elapsedMs_ += ms;
}
void ManualClock::SetLocal(int year, int month, int day, int hour, int minute, int second) {
    std::lock_guard<std::mutex> lock(mutex_);
    startUnixMs_ = UnixFromCivil(year, month, day, hour, minute, second) * 1000 - static_cast<std::int64_t>(elapsedMs_);
}
void ManualClock::SetTick(std::uint32_t tick) {
    std::lock_guard<std::mutex> lock(mutex_);
    startTick_ = tick - static_cast<std::uint32_t>(elapsedMs_);
}
std::uint64_t ManualClock::SleptMs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sleptMs_;
}
std::uint64_t ManualClock::ElapsedMs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return elapsedMs_;
}

// ---- VirtualClock ----
namespace {
// The clocks the calling thread takes part in. Plain values only: the
// Windows runtime runs the destructors of thread_local objects after their
// storage is freed, so a thread_local container would free its buffer twice
// at thread exit.
constexpr int kMaxClocksPerThread = 8;
thread_local const VirtualClock* tRegistered[kMaxClocksPerThread];
thread_local int tRegisteredCount = 0;
bool RegisteredWith(const VirtualClock* c) {
    for (int i = 0; i < tRegisteredCount; ++i)
        if (tRegistered[i] == c) return true;
    return false;
}
}  // namespace

VirtualClock::VirtualClock(std::int64_t startUnix, std::uint32_t startTick)
    : startUnixMs_(startUnix * 1000), startTick_(startTick) {}

std::uint32_t VirtualClock::TickCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return startTick_ + static_cast<std::uint32_t>(nowMs_);
}
std::int64_t VirtualClock::UnixSeconds() {
    std::lock_guard<std::mutex> lock(mutex_);
    return (startUnixMs_ + static_cast<std::int64_t>(nowMs_)) / 1000;
}
LocalTime VirtualClock::Now() {
    return CivilFromUnix(UnixSeconds());
}
void VirtualClock::SetLocal(int year, int month, int day, int hour, int minute, int second) {
    std::lock_guard<std::mutex> lock(mutex_);
    startUnixMs_ = UnixFromCivil(year, month, day, hour, minute, second) * 1000 - static_cast<std::int64_t>(nowMs_);
}
std::uint64_t VirtualClock::ElapsedMs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return nowMs_;
}
int VirtualClock::Participants() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return participants_;
}

void VirtualClock::ThreadBegins() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Beyond the limit the thread counts only while it waits, like a
    // thread that never registered.
    if (tRegisteredCount == kMaxClocksPerThread) return;
    tRegistered[tRegisteredCount++] = this;
    ++participants_;
}

void VirtualClock::ThreadEnds() {
    std::lock_guard<std::mutex> lock(mutex_);
    bool registered = false;
    for (int i = 0; i < tRegisteredCount && !registered; ++i) {
        if (tRegistered[i] == this) {
            tRegistered[i] = tRegistered[--tRegisteredCount];
            registered = true;
        }
    }
    if (registered) --participants_;
    // Those waiting for a condition may be waiting for this thread's end.
    WakeReadyWaiters();
    AdvanceIfAllWaiting();
}

void VirtualClock::Notify() {
    std::lock_guard<std::mutex> lock(mutex_);
    WakeReadyWaiters();
    // Nobody's condition holds: the notifier may have been the last one
    // holding time still.
    AdvanceIfAllWaiting();
}

std::uint64_t VirtualClock::Wakeups() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return wakeups_;
}

std::uint64_t VirtualClock::Jumps() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return jumps_;
}

void VirtualClock::WakeReadyWaiters() {
    // The conditions are looked at here, on the notifying thread, so only a
    // waiter whose condition holds is woken.
    for (Waiter* w : waiters_) {
        if (w->ready == nullptr || w->woken) continue;
        if ((*w->ready)()) {
            w->woken = true;
            w->cv.notify_one();
        }
    }
}

// Quiet turns passed over in one go, at most: beyond it the sleeper is woken
// anyway, so that the clock's lock is let go now and then even when a quiet
// sleeper is the only one left (the caller may be waiting for that lock).
constexpr int kMaxQuietTurnsAtOnce = 3000;

void VirtualClock::AdvanceIfAllWaiting() {
    int quietTurns = 0;
    for (;;) {
        if (waiters_.empty() || static_cast<int>(waiters_.size()) < participants_) return;
        std::uint64_t earliest = UINT64_MAX;
        for (const Waiter* w : waiters_) {
            // Someone was woken for its condition and has not run yet.
            if (w->woken) return;
            earliest = std::min(earliest, w->wakeMs);
        }
        if (earliest <= nowMs_) return;  // the one that is due has been woken already
        nowMs_ = earliest;
        ++jumps_;
        bool woke = false;
        for (Waiter* w : waiters_) {
            if (w->wakeMs > nowMs_) continue;
            if (w->turns != nullptr && quietTurns < kMaxQuietTurnsAtOnce && (*w->turns->quiet)()) {
                // A quiet turn: the sleeper would only go back to sleep.
                w->wakeMs += w->turns->periodMs;
                ++w->turns->count;
                ++quietTurns;
                continue;
            }
            w->woken = true;
            w->cv.notify_one();
            woke = true;
        }
        // When every due turn was quiet, time moves on to the next wake-up.
        if (woke) return;
    }
}

void VirtualClock::WaitUntil(std::unique_lock<std::mutex>& lock, std::uint64_t wakeMs,
                             const std::function<bool()>* ready, Turns* turns) {
    const bool temporary = !RegisteredWith(this);
    if (temporary) ++participants_;
    Waiter self{wakeMs, ready, turns, false, {}};
    waiters_.push_back(&self);
    for (;;) {
        self.woken = false;
        if (ready != nullptr && (*ready)()) break;
        if (nowMs_ >= self.wakeMs) break;
        AdvanceIfAllWaiting();
        if (nowMs_ >= self.wakeMs) break;
        if (ready != nullptr) {
            // The condition may change without a notification: look again
            // now and then in real time.
            self.cv.wait_for(lock, std::chrono::milliseconds(10));
        } else {
            // Only a jump of time to this wake-up ends a plain sleep.
            self.cv.wait(lock);
        }
        ++wakeups_;
    }
    waiters_.erase(std::find(waiters_.begin(), waiters_.end(), &self));
    if (temporary) --participants_;
    // Those still waiting may now be all there is.
    AdvanceIfAllWaiting();
}

void VirtualClock::Sleep(std::uint32_t ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    WaitUntil(lock, nowMs_ + ms, nullptr);
}

void VirtualClock::SleepUntilElapsed(std::uint32_t start, std::uint32_t ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint32_t elapsed = TicksSince(start, startTick_ + static_cast<std::uint32_t>(nowMs_));
    if (elapsed >= ms) return;
    WaitUntil(lock, nowMs_ + (ms - elapsed), nullptr);
}

void VirtualClock::WaitFor(std::uint32_t ms, const std::function<bool()>& ready) {
    std::unique_lock<std::mutex> lock(mutex_);
    WaitUntil(lock, nowMs_ + ms, &ready);
}

std::uint64_t VirtualClock::SleepTurns(std::uint32_t periodMs, const std::function<bool()>& quiet) {
    std::unique_lock<std::mutex> lock(mutex_);
    Turns turns{std::max<std::uint32_t>(periodMs, 1), &quiet, 1};
    WaitUntil(lock, nowMs_ + periodMs, nullptr, &turns);
    return turns.count;
}

}  // namespace zrv
