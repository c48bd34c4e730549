// The real engine against the simulated game for hours of game time on the
// virtual clock: faults are recovered by the restart chains, nothing
// deadlocks, and the tour trades on the market.
#include "sim/sim_session.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

#include "sim/bmp_file.h"
#include "sim/fault_injector.h"
#include "surface/clock.h"

namespace zrv::sim {
namespace {

struct Played {
    SessionSummary summary;
    std::vector<std::string> log;
    bool Saw(const std::string& part) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    int Count(const std::string& part) const {
        return static_cast<int>(std::count_if(log.begin(), log.end(),
                                              [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
};

Played Play(int startHour, int minutes, const std::vector<std::string>& faults, std::uint32_t seed) {
    const std::int64_t start = UnixFromCivil(2026, 12, 14, startHour, 0, 0);
    VirtualClock clock(start);
    SessionOptions o;
    o.workDir = PrepareWorkDir(ZRV_DEMO_PROFILE_DIR, seed);
    EXPECT_FALSE(o.workDir.empty());
    o.startUnix = start;
    o.minutes = minutes;
    o.seed = seed;
    for (const std::string& text : faults) {
        Fault f;
        EXPECT_TRUE(ParseFault(text, start, f)) << text;
        o.faults.push_back(f);
    }
    Played p;
    std::mutex m;
    o.log = [&](const std::string& line) {
        std::lock_guard<std::mutex> lock(m);
        p.log.push_back(line);
    };
    {
        SimSession session(clock, o);
        p.summary = session.Run();
    }
    std::error_code ec;
    std::filesystem::remove_all(o.workDir, ec);
    return p;
}

TEST(SimSession, TwoHoursWithADisconnectionRecoverThroughTheRestartChain) {
    const Played p = Play(9, 120, {"disconnect@40"}, 7);
    const SessionSummary& s = p.summary;
    EXPECT_GE(s.virtualSeconds, 120 * 60);
    EXPECT_FALSE(s.closedByEngine);
    EXPECT_EQ(s.faultsInjected, 1);
    EXPECT_GT(s.playerLevel, 0);
    EXPECT_GE(s.cycles, 5);
    // The disconnection: detected, counted down, reloaded, rediscovered and
    // started again.
    EXPECT_TRUE(p.Saw("disconnected"));
    EXPECT_TRUE(p.Saw("游戏断开连接，准备60秒后重新连接！"));
    EXPECT_TRUE(p.Saw("page reloaded"));
    EXPECT_EQ(s.reloads, 1u);
    EXPECT_EQ(s.automationStarts, 2);
    EXPECT_TRUE(p.Saw("health check passed"));
    EXPECT_TRUE(p.Saw("market: bought grain at"));
    EXPECT_TRUE(p.Saw("tray notice: 现在粮价:"));
    EXPECT_TRUE(s.messageBoxes.empty());
    // The daily chores of the demo profile all act, and the summary counts
    // them by family.
    for (const char* family : {"enhance", "wash", "training", "levy", "salary", "sign-in", "jars", "hunt"})
        EXPECT_GT(s.eventsByFamily.count(family) != 0 ? s.eventsByFamily.at(family) : 0, 0) << family;
}

TEST(SimSession, AFullDayWithADisconnectionAndALostWindow) {
#if defined(__SANITIZE_THREAD__) || defined(_WIN32)
    // The same portable code runs natively; under ThreadSanitizer and Wine a
    // day of game time takes too long, and the two-hour session covers both.
    GTEST_SKIP() << "a day of game time runs in the native build only";
#endif
    const Played p = Play(0, 24 * 60, {"disconnect@300", "lose-window@900"}, 3);
    const SessionSummary& s = p.summary;
    EXPECT_GE(s.virtualSeconds, 24 * 3600);
    EXPECT_FALSE(s.closedByEngine);
    EXPECT_EQ(s.faultsInjected, 2);
    EXPECT_GE(s.reloads, 2u);  // one per fault
    EXPECT_GE(s.automationStarts, 3);
    EXPECT_GE(s.cycles, 100);
    // The special steps of the day came and went.
    EXPECT_TRUE(p.Saw("special step"));
    EXPECT_TRUE(p.Saw("market: sold grain at"));
    EXPECT_TRUE(p.Saw("patrol: finished"));
}

TEST(BmpFile, HeaderAndBottomUpRows) {
    ScreenImage img;
    img.Reset(3, 2);
    img.SetPixel(0, 0, 0x0000FF);  // red, top-left
    const std::vector<std::uint8_t> bmp = EncodeBmp(img);
    ASSERT_EQ(bmp.size(), 54u + 2 * 12);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(bmp[28], 24);  // bits per pixel
    // The top row is stored last: its first pixel starts at 54 + 12.
    EXPECT_EQ(bmp[54 + 12 + 2], 0xFF);
    EXPECT_EQ(bmp[54 + 2], 0x00);
}

TEST(FaultInjector, ParsesMinutesAfterTheStart) {
    Fault f;
    EXPECT_TRUE(ParseFault("disconnect@40", 1000, f));
    EXPECT_EQ(f.kind, Fault::Disconnect);
    EXPECT_EQ(f.atUnix, 1000 + 2400);
    EXPECT_TRUE(ParseFault("lose-window@0", 1000, f));
    EXPECT_EQ(f.kind, Fault::LoseWindow);
    for (const char* bad : {"disconnect", "disconnect@", "disconnect@x", "disconnect@-5", "crash@5", "disconnect@5m"})
        EXPECT_FALSE(ParseFault(bad, 1000, f)) << bad;
}

}  // namespace
}  // namespace zrv::sim
