/*
 * Checks the timed exit with its optional shutdown, and the timed start that logs in at a set
 * minute. The rigs record what the engine asks of the desktop and the browser, and the tests read
 * those records back. The start is driven by hand: arm it, set the clock, then call the tick.
 */
#include <gtest/gtest.h>

#include "engine/timed_exit.h"
#include "settings/settings_schema.h"
#include "sim/engine_rig.h"
#include "support/rig_fixture.h"
#include "support/temp_folder.h"

namespace zrv {
namespace {

class Timed : public ::testing::Test, protected testing::RigFixture<> {
protected:
    Timed() {
        // The login needs these fields and the form to be present in the page, and the account
        // below to fill them.
        rig.browser.SetDocument({"username", "password", "userpwd"}, {"form1"});
        AccountRecord account;
        account.userName = "player";
        account.password = "secret";
        account.zone = "12";
        rig.profiles.WriteAccount(account);
    }
    std::string Key(std::string_view key) {
        return rig.store.ReadString(rig.profiles.ProfilePath(), ini::timed::kSection, key);
    }
};

TEST_F(Timed, ExitClosesTheProgramAndAsksForAShutdownOnlyWhenBothAreOn) {
    struct Case {
        bool exitOn;
        bool shutdownOn;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(::testing::Message() << "exit " << c.exitOn << " shutdown " << c.shutdownOn);
        // Each case has a rig of its own, apart from the fixture's, so request counts and files
        // start empty.
        testing::TempFolder caseFolder;
        ManualClock caseClock;
        sim::EngineRig r(caseClock, caseFolder.Path());
        r.WriteSetting(ini::timed::kSection, ini::timed::kExit, c.exitOn ? "1" : "0");
        r.WriteSetting(ini::timed::kSection, ini::timed::kShutdown, c.shutdownOn ? "1" : "0");
        // The switches are set both in the file and in the loaded settings, so the two agree when
        // TimedExit runs.
        r.settings.timedExit = c.exitOn ? 1 : 0;
        r.settings.timedShutdown = c.shutdownOn ? 1 : 0;

        TimedExit(r.ctx);

        const std::string file = r.profiles.ProfilePath();
        const auto key = [&](std::string_view k) { return r.store.ReadString(file, ini::timed::kSection, k); };
        if (!c.exitOn) {
            EXPECT_EQ(r.desktop.CloseRequests(), 0);
            EXPECT_FALSE(r.desktop.TrayIconRemoved());
            EXPECT_TRUE(r.desktop.ShutdownRequests().empty());
            EXPECT_EQ(key(ini::timed::kShutdown), c.shutdownOn ? "1" : "0");  // untouched
            continue;
        }
        // Both keys read "0" afterwards, so the next start does not exit again.
        EXPECT_EQ(key(ini::timed::kExit), "0");
        EXPECT_EQ(key(ini::timed::kShutdown), "0");
        // The command that cancels a shutdown is put on the clipboard even when no shutdown is
        // asked for. The message below tells the player to paste it.
        EXPECT_EQ(r.desktop.Clipboard(), "shutdown -a");
        EXPECT_TRUE(r.desktop.TrayIconRemoved());
        EXPECT_EQ(r.desktop.CloseRequests(), 1);
        const auto shutdowns = r.desktop.ShutdownRequests();
        if (c.shutdownOn) {
            ASSERT_EQ(shutdowns.size(), 1u);
            EXPECT_EQ(shutdowns[0].delaySeconds, 30);
            EXPECT_EQ(shutdowns[0].message,
                      "亲，设定时间到喽，30秒后关机!如果你不想关机你可以在开始菜单-运行 "
                      "按CTRL+V（粘贴）然后确定取消关机.");
        } else {
            EXPECT_TRUE(shutdowns.empty());
        }
    }
}

TEST_F(Timed, TimedStartLogsInOnceAtItsMinuteAndStops) {
    clock.SetLocal(2026, 12, 14, 7, 59, 50);
    ArmTimedStart(rig.ctx, 8, 0);
    EXPECT_TRUE(rig.ui.TimerActive(kTimerTimedStart));

    // 07:59:50 ... 07:59:59: nothing.
    for (int i = 0; i < 10; ++i) {
        TimedStartTick(rig.ctx);
        clock.Advance(1000);
    }
    EXPECT_TRUE(rig.browser.Submissions().empty());
    EXPECT_TRUE(rig.ui.TimerActive(kTimerTimedStart));

    // Confirmed at 08:00:30 the first tick still falls in the minute.
    clock.SetLocal(2026, 12, 14, 8, 0, 30);
    TimedStartTick(rig.ctx);
    // One tick submits the form once, and the timer is then stopped, so later ticks in the same
    // minute cannot log in again.
    EXPECT_EQ(rig.browser.Submissions(), std::vector<std::string>{"form1"});
    EXPECT_EQ(rig.browser.Values().at("username"), "player");
    EXPECT_FALSE(rig.ui.TimerActive(kTimerTimedStart));
}

// The tick compares the minute itself and not "at or after": at 08:01 a start set for 08:00 does
// nothing, and its timer goes on running.
TEST_F(Timed, TimedStartMissesAMinuteThatHasPassed) {
    clock.SetLocal(2026, 12, 14, 8, 1, 0);
    ArmTimedStart(rig.ctx, 8, 0);
    TimedStartTick(rig.ctx);
    EXPECT_TRUE(rig.browser.Submissions().empty());
    EXPECT_TRUE(rig.ui.TimerActive(kTimerTimedStart));
}

}  // namespace
}  // namespace zrv
