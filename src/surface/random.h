// The program's pseudo-random source: range 0 ... 32767, the sequence of the
// C runtime's rand() on the player's platform, seeded once.
#pragma once

#include <cstdint>
#include <mutex>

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

}  // namespace zrv
