// Game time for a family of pages standing alone on a surface: the family's
// clock hook runs once for every second the task waits.
#pragma once

#include <cstdint>

#include "surface/clock.h"

namespace zrv::testing {

template <class Family>
class GameTimeClock final : public Clock {
public:
    GameTimeClock(Clock& inner, Family& family) : inner_(inner), family_(family) {}
    std::uint32_t TickCount() override { return inner_.TickCount(); }
    LocalTime Now() override { return inner_.Now(); }
    std::int64_t UnixSeconds() override { return inner_.UnixSeconds(); }
    void Sleep(std::uint32_t ms) override {
        inner_.Sleep(ms);
        sleptMs_ += ms;
        for (; sleptMs_ >= 1000; sleptMs_ -= 1000) family_.TickAlone();
    }

private:
    Clock& inner_;
    Family& family_;
    std::uint64_t sleptMs_ = 0;
};

}  // namespace zrv::testing
