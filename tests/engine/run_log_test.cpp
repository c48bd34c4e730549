// The run log (local time per line, appended, rotated by size, secrets
// masked) and the error reports (frames, log lines, masked settings, the
// newest 20 kept), and how the restart timers report their causes.
#include "engine/run_log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/engine_context.h"
#include "engine/error_report.h"
#include "settings/ini_store.h"
#include "settings/settings_schema.h"
#include "sim/engine_rig.h"
#include "support/temp_folder.h"
#include "surface/clock.h"

namespace zrv {
namespace {

namespace fs = std::filesystem;
using zrv::testing::TempFolder;

// Binary mode keeps the bytes as they are on disk, so sizes and '\n' checks hold. A file that
// cannot be opened reads as an empty string, so a missing file shows up as a failed search, not as
// an error here.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only text ended by '\n' counts as a line, and a tail without one is dropped: "a\nb" gives just
// "a". The line counts below therefore also check that the log ends its lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        out.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    return out;
}

// The inner scope destroys the first log before the second opens the same file, as two runs of the
// program would. The second must add to the file and not start it anew.
TEST(RunLog, LinesCarryTheLocalTimeAndAreAppendedAcrossRuns) {
    TempFolder dir;
    ManualClock clock;
    clock.SetLocal(2026, 12, 14, 9, 5, 7);
    const fs::path file = dir.Path() / kRunLogFileName;
    {
        RunLog log(clock, file);
        log.Write("游戏断开连接，准备60秒后重新连接！");
    }
    // 61 seconds carry into the minute: 09:05:07 becomes 09:06:08.
    clock.Advance(61000);
    RunLog again(clock, file);
    // A line break inside the text is written as a space, so one Write stays one line. Otherwise
    // Lines would return three entries.
    again.Write("two\nlines");
    const std::vector<std::string> lines = Lines(ReadAll(file));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "2026-12-14 09:05:07 游戏断开连接，准备60秒后重新连接！");
    EXPECT_EQ(lines[1], "2026-12-14 09:06:08 two lines");
    // The recent lines belong to one RunLog and are not read back from the file, so the first
    // run's line is missing here. They hold the whole line, time included.
    EXPECT_EQ(again.RecentLines(), std::vector<std::string>{lines[1]});
}

TEST(RunLog, RotatesBySizeKeepingThreeOldFiles) {
    TempFolder dir;
    ManualClock clock;
    const fs::path file = dir.Path() / kRunLogFileName;
    RunLog log(clock, file);
    log.SetRotateBytes(1000);
    // 30-byte lines: 33 to a file, so 200 lines fill six files.
    for (int i = 0; i < 200; ++i) log.Write("line " + std::to_string(1000 + i));
    for (const char* name : {"zrvtool.log", "zrvtool.log.1", "zrvtool.log.2", "zrvtool.log.3"}) {
        ASSERT_TRUE(fs::exists(dir.Path() / name)) << name;
        EXPECT_LE(fs::file_size(dir.Path() / name), 1000u) << name;
    }
    // 200 lines are 6000 bytes, more than four files of 1000 can hold, so the oldest lines must
    // have been dropped by now and not moved on to a fourth old file.
    EXPECT_FALSE(fs::exists(dir.Path() / "zrvtool.log.4"));
    // The newest line is in the file, the ones just before in .1.
    EXPECT_NE(ReadAll(file).find("line 1199"), std::string::npos);
    const std::vector<std::string> older = Lines(ReadAll(dir.Path() / "zrvtool.log.1"));
    ASSERT_FALSE(older.empty());
    const std::vector<std::string> newer = Lines(ReadAll(file));
    // substr(20) skips the time and its space, leaving "line NNNN". Comparing these as text gives
    // the numeric order because the numbers are equally long.
    EXPECT_LT(older.back().substr(20), newer.front().substr(20));
}

TEST(RunLog, SecretsAreMaskedAndOnlyTheNewest500LinesAreKept) {
    TempFolder dir;
    ManualClock clock;
    std::vector<std::string> echoed;
    // The callback gets the text without the time in front, already masked. The vector is declared
    // before the log, so it outlives the callback that refers to it.
    RunLog log(clock, dir.Path() / kRunLogFileName,
               [&](const LocalTime&, const std::string& text) { echoed.push_back(text); });
    log.AddSecret("0");   // a missing key reads "0": never a secret
    log.AddSecret("pw");  // the password
    log.AddSecret("QUJDcHdERUY=");
    log.Write("typed pw into the form; stored QUJDcHdERUY= beside 0");
    for (int i = 0; i < 600; ++i) log.Write("n" + std::to_string(i));
    const std::string text = ReadAll(dir.Path() / kRunLogFileName);
    EXPECT_EQ(text.find("pw"), std::string::npos);
    EXPECT_EQ(text.find("QUJD"), std::string::npos);
    // Both secrets turn into the same six stars although their lengths differ, so the mask does
    // not show how long a secret is. The single "0" stays.
    EXPECT_NE(text.find("typed ****** into the form; stored ****** beside 0"), std::string::npos);
    EXPECT_EQ(echoed.front(), "typed ****** into the form; stored ****** beside 0");
    // 601 lines were written and 500 are kept, so the first line and n0 to n99 are gone, and n100
    // is the oldest left.
    const std::vector<std::string> recent = log.RecentLines();
    ASSERT_EQ(recent.size(), kRunLogRecentLines);
    EXPECT_NE(recent.front().find(" n100"), std::string::npos);
    EXPECT_NE(recent.back().find(" n599"), std::string::npos);
}

// Masking goes by section and key together: the user name and password of the account section are
// hidden, while the zone in that section and a password key elsewhere stay readable.
TEST(ErrorReports, MaskedSettingsHideTheAccountOnly) {
    TempFolder dir;
    IniStore store(dir.Path());
    const std::string file = ".\\setting1.ini";
    ASSERT_TRUE(store.WriteString(file, ini::account::kSection, ini::account::kUserName, "c2VjcmV0dXNlcg=="));
    ASSERT_TRUE(store.WriteString(file, ini::account::kSection, ini::account::kPassword, "cHJvdGVjdGVk"));
    ASSERT_TRUE(store.WriteString(file, ini::account::kSection, ini::account::kZone, "MTIz"));
    ASSERT_TRUE(store.WriteString(file, "强化装备", "成功率", "70"));
    // Another section's key of the same name stays as it is.
    ASSERT_TRUE(store.WriteString(file, "其它", ini::account::kPassword, "1"));
    const std::string text = MaskedSettingsText(store, file);
    EXPECT_NE(text.find("[账号信息]"), std::string::npos);
    EXPECT_NE(text.find("用户名=******"), std::string::npos);
    EXPECT_NE(text.find("密码=******"), std::string::npos);
    EXPECT_NE(text.find("区号=MTIz"), std::string::npos);
    EXPECT_NE(text.find("成功率=70"), std::string::npos);
    EXPECT_NE(text.find("[其它]\n密码=1"), std::string::npos);
    EXPECT_EQ(text.find("c2VjcmV0dXNlcg"), std::string::npos);
    EXPECT_EQ(text.find("cHJvdGVjdGVk"), std::string::npos);
    // A settings file that does not exist gives empty text.
    EXPECT_EQ(MaskedSettingsText(store, ".\\setting9.ini"), "");
}

TEST(ErrorReports, FoldersAreNamedByTimeAndCauseAndTheNewest20Stay) {
    TempFolder dir;
    ManualClock clock;
    clock.SetLocal(2026, 12, 14, 23, 59, 58);
    int framesWritten = 0;
    // This stands in for the image writer: it counts its calls and writes only the width, so the
    // test needs no real PNG encoding.
    ErrorReports reports(clock, dir.Path() / kErrorFolderName, [&](const fs::path& file, const ScreenImage& frame) {
        ++framesWritten;
        std::ofstream(file) << frame.width;
        return true;
    });
    ScreenImage frame;
    frame.Reset(4, 3);
    const fs::path first = reports.Write("disconnection", {frame, frame}, {"a", "b"}, "setting1.ini", "[x]\n");
    EXPECT_EQ(first.filename(), "20261214-235958-disconnection");
    EXPECT_EQ(framesWritten, 2);
    EXPECT_TRUE(fs::exists(first / "frame-01.png"));
    EXPECT_TRUE(fs::exists(first / "frame-02.png"));
    EXPECT_EQ(ReadAll(first / "zrvtool.log"), "a\nb\n");
    EXPECT_EQ(ReadAll(first / "setting1.ini"), "[x]\n");
    // The same second and cause again: a folder of its own; a cause with
    // other characters is cleaned.
    EXPECT_EQ(reports.Write("disconnection", {}, {}, "", "").filename(), "20261214-235958-disconnection-2");
    // Each byte that is not allowed becomes one dash: the two dots and the slash give three, the
    // two Chinese characters six in UTF-8. With the dash already there that makes ten.
    EXPECT_EQ(reports.Write("bound-../训练", {}, {}, "", "").filename(), "20261214-235958-bound----------");
    // The first pass is at 23:59:59 and the 25th at 00:00:23 of the next day. The newest 20 thus
    // begin at 00:00:04, and the three earlier folders and the first five of this loop are
    // removed.
    for (int i = 0; i < 25; ++i) {
        clock.Advance(1000);
        reports.Write("unusable-screen", {}, {}, "", "");
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.Path() / kErrorFolderName))
        left.push_back(e.path().filename().string());
    // A directory is listed in no fixed order. The names start with a fixed-width date and time,
    // so sorting them as text sorts them by age.
    std::sort(left.begin(), left.end());
    ASSERT_EQ(left.size(), kErrorReportsKept);
    EXPECT_EQ(left.front(), "20261215-000004-unusable-screen");
    EXPECT_EQ(left.back(), "20261215-000023-unusable-screen");
    // Written() also lists reports whose folders were removed since: 3 + 25 = 28.
    EXPECT_EQ(reports.Written().size(), 28u);
}

// The restart timers name their cause in the log and write one report each,
// except the planned four o'clock refresh.
TEST(ErrorReports, RestartTimersReportTheirCause) {
    struct Case {
        int timer;
        RestartCause cause;
        const char* folderCause;  // nullptr: no report
        const char* logged;
    };
    const Case cases[] = {
        {kTimerReconnectStop, RestartCause::kDisconnection, "disconnection", "the game disconnected"},
        {kTimerReconnectStop, RestartCause::kDailyRefresh, nullptr, "four o'clock refresh"},
        {kTimerRestartRefresh, RestartCause::kHealthCheck, "health-check", "the health check failed"},
        {kTimerRestartRefresh, RestartCause::kNone, "unusable-screen", "a task met a screen it cannot use"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        ManualClock clock;
        clock.SetLocal(2026, 12, 14, 10, 0, 0);
        sim::EngineRig rig(clock, dir.Path());
        RunLog log(clock, dir.Path() / kRunLogFileName);
        ErrorReports reports(clock, dir.Path() / kErrorFolderName, {});
        rig.ctx.log = &log;
        rig.ctx.reports = &reports;
        rig.ctx.restartCause.store(static_cast<int>(c.cause));
        OnEngineTimer(rig.ctx, c.timer);
        // The timer takes the cause and sets it back to 0, so a later restart does not report an
        // old cause.
        EXPECT_EQ(rig.ctx.restartCause.load(), 0);
        EXPECT_NE(ReadAll(dir.Path() / kRunLogFileName).find(c.logged), std::string::npos) << c.logged;
        const std::vector<fs::path> written = reports.Written();
        if (c.folderCause == nullptr) {
            EXPECT_TRUE(written.empty());
        } else {
            ASSERT_EQ(written.size(), 1u) << c.folderCause;
            EXPECT_EQ(written[0].filename(), std::string("20261214-100000-") + c.folderCause);
            // The report's copy of the log already names the cause, so the line has to be logged
            // before the report is written.
            EXPECT_NE(ReadAll(written[0] / "zrvtool.log").find(c.logged), std::string::npos);
        }
        // The log and the reports are declared after the rig and so are destroyed before it, while
        // its context still points to them. The rig is shut down here, while both exist.
        rig.Destroy();
    }
}

}  // namespace
}  // namespace zrv
