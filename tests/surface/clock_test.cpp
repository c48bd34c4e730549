/*
 * Checks the conversion between civil dates and Unix seconds, and the hand-driven clock that tests
 * use in place of real time. Each date goes to seconds and back, and its weekday is compared with
 * a known one, 0 being Sunday. One sleep must move both the date and the 32-bit tick.
 */
#include "surface/clock.h"

#include <gtest/gtest.h>

namespace zrv {
namespace {

TEST(CivilTime, RoundTripsAndWeekdays) {
    struct Case {
        int y, mo, d, h, mi, s, weekday;
    } cases[] = {
        {1970, 1, 1, 0, 0, 0, 4},
        {2000, 2, 29, 12, 30, 15, 2},
        {2026, 12, 14, 9, 0, 0, 1},
        {2027, 1, 3, 23, 59, 59, 0},
    };
    for (const Case& c : cases) {
        const std::int64_t t = UnixFromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s);
        const LocalTime lt = CivilFromUnix(t);
        EXPECT_TRUE(lt.valid);
        EXPECT_EQ(lt.year, c.y);
        EXPECT_EQ(lt.month, c.mo);
        EXPECT_EQ(lt.day, c.d);
        EXPECT_EQ(lt.hour, c.h);
        EXPECT_EQ(lt.minute, c.mi);
        EXPECT_EQ(lt.second, c.s);
        EXPECT_EQ(lt.weekday, c.weekday) << c.y << "-" << c.mo << "-" << c.d;
    }
}

TEST(ManualClock, SleepAdvancesTimeAtOnceAndTickWraps) {
    ManualClock clock;
    clock.SetLocal(2026, 12, 14, 23, 59, 59);
    clock.SetTick(0xFFFFFFF0u);
    clock.Sleep(1000);
    // The tick starts 16 short of its wrap, so after 1000 ms it reads 1000 - 16 = 984, or 0x3D8.
    EXPECT_EQ(clock.TickCount(), 0x3D8u);  // wrapped
    EXPECT_EQ(TicksSince(0xFFFFFFF0u, clock.TickCount()), 1000u);
    const LocalTime lt = clock.Now();
    EXPECT_EQ(lt.day, 15);
    EXPECT_EQ(lt.hour, 0);
    EXPECT_EQ(lt.second, 0);
    EXPECT_EQ(clock.SleptMs(), 1000u);
}

}  // namespace
}  // namespace zrv
