/*
 * Runs the two start routines, EliteJoin and OwnCorpsNames, against a simulated game screen and
 * checks what they return, store, click and leave open. A test copies the simulated state with
 * Get, changes it, puts it back with Set, sets a time limit, runs the routine and then reads the
 * state again. What a routine remembers between calls sits in ctx.marks.startChecks, so several
 * tests call it twice to show what the second call skips. The joined flag also lives in a profile
 * key, which outlasts a clearing of the marks.
 */
#include "tasks/start_checks.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "recognition/numbers.h"
#include "sim/screen_start_checks.h"
#include "support/game_time_clock.h"
#include "support/profile_keys.h"
#include "support/task_fixture.h"
#include "tasks/task_table.h"

namespace zrv {
namespace {

using testing::TaskTest;

using testing::ProfileKeys;

class StartChecksTest : public TaskTest {
protected:
    // The body runs after all members are built, so the addresses of keys and gameTime are valid
    // here. The elite setting starts switched on because EliteJoin does nothing without it.
    StartChecksTest() {
        ctx.services = &keys;
        settings.plunderWarJoinElite = 1;
        game.Attach(sim, clock);
        ctx.surface.clock = &gameTime;
    }
    std::string Joined() { return keys.ReadProfileKey("精英", "已经加入"); }
    std::string First() const { return ctx.marks.startChecks.ownNameFirst.Load(); }
    std::string Second() const { return ctx.marks.startChecks.ownNameSecond.Load(); }

    ProfileKeys keys;
    // Declaration order matters: game dereferences family, and gameTime is built from game, so
    // family has to be initialised first and destroyed last.
    std::unique_ptr<sim::StartChecksFamily> family = sim::MakeStartChecksFamily();
    sim::StartChecksFamily& game = *family;
    testing::GameTimeClock<sim::StartChecksFamily> gameTime{budget, game};
};

// ---- EliteJoin ----

struct EliteCase {
    const char* name;
    int settingOn;
    const char* joinedKey;
    bool refused;
    bool opens;
    // Size of the button the window shows: the cases join at 100 and 149 pixels but not at 60.
    int joinPixels;
    // Outcome.
    int result;
    bool joined;
    const char* keyAfter;
    int closes;
    std::vector<ScreenPoint> blind;  // clicked on purpose, window or not
    std::uint64_t budgetMs;
};

class EliteJoinTest : public StartChecksTest, public ::testing::WithParamInterface<EliteCase> {};

TEST_P(EliteJoinTest, EndsAsTheScreenSays) {
    const EliteCase& c = GetParam();
    settings.plunderWarJoinElite = c.settingOn;
    keys.WriteProfileKey("精英", "已经加入", c.joinedKey);
    sim::StartChecksState s = game.Get();
    s.eliteRefused = c.refused;
    s.eliteOpens = c.opens;
    s.joinPixels = c.joinPixels;
    game.Set(s);
    // One above the case's figure, so a case with budgetMs 0 still gets a limit of 1.
    budget.Limit(c.budgetMs + 1);

    EXPECT_EQ(EliteJoin(ctx), c.result);
    const sim::StartChecksState after = game.Get();
    EXPECT_EQ(after.joined, c.joined);
    EXPECT_EQ(Joined(), c.keyAfter);
    EXPECT_EQ(after.eliteCloses, c.closes);
    EXPECT_FALSE(game.WindowOpen());
    // The mark follows the setting alone: it is set even when the game refuses or the key already
    // says joined.
    EXPECT_EQ(ctx.marks.startChecks.eliteChecked.load(), c.settingOn != 0);
    ExpectNoStrayClicks(game.StrayClicks(), c.blind);
    // The refused case also returns 0 but is left out here, as only these two end before the
    // screen is touched.
    if (c.settingOn == 0 || std::string(c.joinedKey) == "1") {
        EXPECT_TRUE(Clicks().empty());
    }
}

// A result of 1 does not mean joined: button60 and windowNeverOpens both return 1 while the key
// stays "0". Only the key and the simulated joined flag tell the two apart.
INSTANTIATE_TEST_SUITE_P(
    StartChecks, EliteJoinTest,
    ::testing::Values(
        EliteCase{"joins", 1, "0", false, true, 100, 1, true, "1", 1, {}, 6000},
        EliteCase{"button149", 1, "0", false, true, 149, 1, true, "1", 1, {}, 6000},
        // Another button of 60 pixels: nothing joined, the window still closed.
        EliteCase{"button60", 1, "0", false, true, 60, 1, false, "0", 1, {}, 6000},
        EliteCase{"settingOff", 0, "0", false, true, 100, 0, false, "0", 0, {}, 0},
        EliteCase{"joinedToday", 1, "1", false, true, 100, 0, false, "1", 0, {}, 0},
        EliteCase{"refusedWithPopup", 1, "0", true, true, 100, 0, false, "0", 0, {}, 1200},
        // The tab and the close point are clicked blind.
        EliteCase{"windowNeverOpens", 1, "0", false, false, 100, 1, false, "0", 0, {{97, 92}, {515, 581}}, 160000}),
    [](const ::testing::TestParamInfo<EliteCase>& info) { return std::string(info.param.name); });

TEST_F(StartChecksTest, EliteJoinIsTriedOncePerDayUntilTheDailyReset) {
    sim::StartChecksState s = game.Get();
    s.joinPixels = 60;  // not offered: nothing joined, so the key stays "0"
    game.Set(s);
    EXPECT_EQ(EliteJoin(ctx), 1);
    // The click log is cumulative, so an unchanged size after the second call proves that call
    // clicked nothing.
    const std::size_t clicks = Clicks().size();
    EXPECT_EQ(EliteJoin(ctx), 0) << "a second thread start the same day";
    EXPECT_EQ(Clicks().size(), clicks);

    // The key is still "0", so the mark is what held back the second call. Clearing it through the
    // table row lets the next run try again, now with a button of 100 pixels.
    DefaultTaskTable().Loop(LoopTask::EliteJoinCheck).clearDoneMarks(ctx.marks);
    s = game.Get();
    s.joinPixels = 100;
    game.Set(s);
    EXPECT_TRUE(DefaultTaskTable().RunLoop(LoopTask::EliteJoinCheck, ctx));
    EXPECT_TRUE(game.Get().joined);
    EXPECT_EQ(Joined(), "1");
    ExpectNoStrayClicks(game.StrayClicks());
}

// ---- OwnCorpsNames ----

TEST_F(StartChecksTest, OwnCorpsNamesCapturesBothLinesTrimmed) {
    budget.Limit(5000);
    EXPECT_TRUE(DefaultTaskTable().RunLoop(LoopTask::DailyCorpsTask, ctx));
    EXPECT_EQ(First(), "35072");
    EXPECT_EQ(Second(), "4066");
    EXPECT_EQ(game.Get().panelOpens, 1);
    EXPECT_FALSE(game.WindowOpen());
    ExpectNoStrayClicks(game.StrayClicks());
}

TEST_F(StartChecksTest, NameLineBlankTwiceIsCapturedOnTheThirdAttempt) {
    sim::StartChecksState s = game.Get();
    // Read 2, 4 and 6 s after the menu click.
    s.countryBlankSeconds = 5;
    game.Set(s);
    // The expected 8 s fit, but the spare second is too short for a fourth attempt of 2 s.
    budget.Limit(9000);
    OwnCorpsNames(ctx);
    EXPECT_EQ(First(), "35072");
    EXPECT_EQ(Second(), "4066");
    // Menu 1 s, three attempts of 2 s, close 1 s.
    EXPECT_GE(budget.Used(), 8000u) << "three attempts";
    ExpectNoStrayClicks(game.StrayClicks());
}

// The two lines are kept independently: the first is stored although the second never becomes
// readable. The long first limit leaves room for the repeated attempts at the blank line.
TEST_F(StartChecksTest, BlankNameIsNotKeptAndIsReadAtTheNextRun) {
    sim::StartChecksState s = game.Get();
    s.corpsShown = false;  // the second line stays blank
    game.Set(s);
    budget.Limit(64000);
    OwnCorpsNames(ctx);
    EXPECT_EQ(First(), "35072");
    EXPECT_EQ(Second(), "NULL") << "a blank reading is not a captured name";
    EXPECT_FALSE(game.WindowOpen());

    s = game.Get();
    s.corpsShown = true;
    game.Set(s);
    budget.Limit(5000);
    OwnCorpsNames(ctx);
    EXPECT_EQ(Second(), "4066") << "read again at the next run";
    EXPECT_EQ(game.Get().panelOpens, 2);
    EXPECT_FALSE(game.WindowOpen());
    ExpectNoStrayClicks(game.StrayClicks());
}

TEST_F(StartChecksTest, CapturedNamesAreKeptAndTheNextRunOnlyOpensAndCloses) {
    OwnCorpsNames(ctx);
    sim::StartChecksState s = game.Get();
    // A different name on screen would show up in First() if the line were read again; the old
    // value proves it is not.
    s.countryName = {9, 9, 9};
    game.Set(s);
    budget.Limit(2500);
    OwnCorpsNames(ctx);
    EXPECT_EQ(First(), "35072");
    EXPECT_EQ(game.Get().panelOpens, 2);
    EXPECT_FALSE(game.WindowOpen());
    EXPECT_LT(budget.Used(), 2500u);
    ExpectNoStrayClicks(game.StrayClicks());
}

TEST_F(StartChecksTest, SlowPanelIsWaitedForBeforeItIsClosed) {
    // The first run captures both names at normal speed, so the slow second run has nothing to
    // read and could be tempted to close before the panel is there.
    OwnCorpsNames(ctx);
    game.SetDelay({2500, 2500});
    budget.Limit(6000);
    OwnCorpsNames(ctx);
    EXPECT_EQ(game.Get().panelOpens, 2);
    EXPECT_FALSE(game.WindowOpen());
    ExpectNoStrayClicks(game.StrayClicks());
}

}  // namespace
}  // namespace zrv
