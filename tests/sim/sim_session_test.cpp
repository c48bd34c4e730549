// The real engine against the simulated game for hours of game time on the
// virtual clock: faults are recovered by the restart chains, nothing
// deadlocks, and the tour trades on the market.
#include "sim/sim_session.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "engine/error_report.h"
#include "engine/run_log.h"
#include "engine/watchdog.h"
#include "png/png_file.h"
#include "settings/settings_schema.h"
#include "sim/bmp_file.h"
#include "sim/engine_rig.h"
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

// Looks at the work folder after the run, before it is removed.
using Inspect = std::function<void(const std::filesystem::path& workDir, const SessionSummary&)>;

Played Play(int startHour, int minutes, const std::vector<std::string>& faults, std::uint32_t seed,
            const std::function<void(SimSession&)>& before = {}, const Inspect& inspect = {}) {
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
        if (before) before(session);
        p.summary = session.Run();
    }
    if (inspect) inspect(o.workDir, p.summary);
    std::error_code ec;
    std::filesystem::remove_all(o.workDir, ec);
    return p;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool IsDisconnectionFrame(const ScreenImage& frame) {
    const int count = DisconnectBandCount(frame);
    return count == 826 || count == 839 || count == 902 || count == 935;
}

// What the run left in its folder: the log and the one error report of the
// disconnection, with nothing secret in either.
struct LeftBehind {
    std::string log;
    std::vector<std::string> reportFolders;
    int frames = 0;
    bool newestShowsTheDialog = false;
    bool oldestShowsTheDialog = false;
    std::string reportLog;
    std::string reportSettings;
};

TEST(SimSession, TwoHoursWithADisconnectionRecoverThroughTheRestartChain) {
    const std::string password = "Pw-of-the-player-42";
    std::string protectedValue;
    LeftBehind left;
    const Played p = Play(
        9, 120, {"disconnect@40"}, 7,
        [&](SimSession& session) {
            // The player's account, logged in automatically.
            EngineRig& rig = session.Rig();
            AccountRecord account;
            account.userName = "zhangsan";
            account.password = password;
            account.zone = "7";
            account.autoLogin = true;
            ASSERT_EQ(rig.profiles.WriteAccount(account), AccountSaveResult::kSaved);
            // The operator's site, so that the loaded game page is logged in to.
            rig.ctx.siteAddress.Set("http://game.example");
            protectedValue =
                rig.store.ReadWholeString(rig.profiles.ProfilePath(), ini::account::kSection, ini::account::kPassword);
        },
        [&](const std::filesystem::path& dir, const SessionSummary& s) {
            left.log = ReadAll(dir / kRunLogFileName);
            for (const auto& e : std::filesystem::directory_iterator(dir / kErrorFolderName))
                left.reportFolders.push_back(e.path().filename().string());
            if (s.reports.size() != 1) return;
            const std::filesystem::path report = s.reports[0];
            for (int i = 1; i <= 10; ++i) {
                ScreenImage frame;
                char name[32];
                std::snprintf(name, sizeof name, "frame-%02d.png", i);
                if (!ReadPngFile(report / name, frame) || frame.width != 1000 || frame.height != 600) continue;
                ++left.frames;
                if (i == 1) left.oldestShowsTheDialog = IsDisconnectionFrame(frame);
                if (i == 10) left.newestShowsTheDialog = IsDisconnectionFrame(frame);
            }
            left.reportLog = ReadAll(report / kReportLogName);
            left.reportSettings = ReadAll(report / "setting1.ini");
        });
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

    // The run logged in, and its log file holds what the console showed,
    // dated, without the password or its protected form.
    EXPECT_TRUE(p.Saw("logging in"));
    ASSERT_FALSE(protectedValue.empty());
    EXPECT_NE(left.log.find("2026-12-14 09:40:00 disconnected\n"), std::string::npos);
    EXPECT_NE(left.log.find("logging in"), std::string::npos);
    EXPECT_EQ(left.log.find(password), std::string::npos);
    EXPECT_EQ(left.log.find(protectedValue), std::string::npos);
    // Exactly one error report, for the disconnection: ten frames leading
    // up to the dialog, the log lines around it, masked settings.
    ASSERT_EQ(s.reports.size(), 1u);
    // Named by the second the restart chain wrote it, a second or two after
    // the disconnection, as the main loop's turn falls.
    ASSERT_EQ(left.reportFolders.size(), 1u);
    EXPECT_EQ(left.reportFolders[0].substr(0, 14), "20261214-09400");
    EXPECT_EQ(left.reportFolders[0].substr(15), "-disconnection");
    EXPECT_EQ(left.frames, 10);
    EXPECT_TRUE(left.newestShowsTheDialog);
    EXPECT_FALSE(left.oldestShowsTheDialog);
    EXPECT_NE(left.reportLog.find("09:40:00 disconnected\n"), std::string::npos);
    EXPECT_NE(left.reportLog.find("disconnection dialog seen"), std::string::npos);
    EXPECT_NE(left.reportLog.find("restart chain: the game disconnected"), std::string::npos);
    EXPECT_NE(left.reportLog.find("09:39:"), std::string::npos);
    EXPECT_NE(left.reportSettings.find("密码=******"), std::string::npos);
    EXPECT_NE(left.reportSettings.find("用户名=******"), std::string::npos);
    for (const std::string& secret : {password, protectedValue, std::string("emhhbmdzYW4")}) {
        EXPECT_EQ(left.reportSettings.find(secret), std::string::npos) << secret;
        EXPECT_EQ(left.reportLog.find(secret), std::string::npos) << secret;
    }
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
    // One error report per fault.
    ASSERT_EQ(s.reports.size(), 2u);
    EXPECT_NE(s.reports[0].filename().string().find("-disconnection"), std::string::npos);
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
