// The platform's own clock: the system tick count (wraps after 49.7 days,
// exactly as the waits of the engine expect) and the local time of Windows.
#pragma once

#include "surface/clock.h"

namespace zrv::win32 {

class Win32Clock final : public Clock {
public:
    std::uint32_t TickCount() override;
    void Sleep(std::uint32_t ms) override;
    LocalTime Now() override;
    std::int64_t UnixSeconds() override;
};

}  // namespace zrv::win32
