// The program's pseudo-random source: range 0 ... 32767, the sequence of the
// C runtime's rand() on the player's platform, seeded once.
#pragma once

#include <cstdint>
#include <mutex>

#include "surface/clock.h"

namespace zrv {

class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed = 1) : state_(seed) {}
    void Seed(std::uint32_t seed) {
        std::lock_guard<std::mutex> lock(mutex_);
        state_ = seed;
    }
    int Next() {
        std::lock_guard<std::mutex> lock(mutex_);
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }

private:
    std::mutex mutex_;
    std::uint32_t state_;
};

// A seed from the time at start: the seconds since 1970 and the tick count,
// mixed so that every bit of both reaches the low bits the jitter draws
// depend on (two starts within the same second still differ).
inline std::uint32_t SeedFromClock(Clock& clock) {
    std::uint64_t v = (static_cast<std::uint64_t>(clock.UnixSeconds()) << 32) ^ clock.TickCount();
    v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9u;
    v = (v ^ (v >> 27)) * 0x94D049BB133111EBu;
    return static_cast<std::uint32_t>(v ^ (v >> 31));
}

}  // namespace zrv
