/*
 * Answers the engine's time questions straight from Windows, keeping no state between calls. Tick
 * counts serve for measuring waits, Now gives local calendar time, and UnixSeconds is in UTC and
 * so unaffected by the time zone.
 */
#include "platform/win32/win32_clock.h"

#include <windows.h>

namespace zrv::win32 {

std::uint32_t Win32Clock::TickCount() {
    return static_cast<std::uint32_t>(GetTickCount());
}

void Win32Clock::Sleep(std::uint32_t ms) {
    ::Sleep(ms);
}

LocalTime Win32Clock::Now() {
    SYSTEMTIME st{};
    GetLocalTime(&st);
    LocalTime t;
    t.year = st.wYear;
    t.month = st.wMonth;
    t.day = st.wDay;
    t.hour = st.wHour;
    t.minute = st.wMinute;
    t.second = st.wSecond;
    t.weekday = st.wDayOfWeek;  // 0 = Sunday, as LocalTime counts
    // The struct starts zeroed, so a year still 0 means that no time was filled in.
    t.valid = st.wYear != 0;
    return t;
}

std::int64_t Win32Clock::UnixSeconds() {
    FILETIME ft{};
    GetSystemTimeAsFileTime(&ft);
    ULARGE_INTEGER v{};
    v.LowPart = ft.dwLowDateTime;
    v.HighPart = ft.dwHighDateTime;
    // 100 ns intervals since 1601-01-01.
    constexpr std::uint64_t kEpochDifference = 116444736000000000ull;
    // FILETIME counts 100 ns units, 10,000,000 to a second: a value of 116444736010000000 leaves
    // 10,000,000 after the subtraction and returns 1.
    return static_cast<std::int64_t>((v.QuadPart - kEpochDifference) / 10000000ull);
}

}  // namespace zrv::win32
