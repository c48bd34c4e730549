// The city battle against the simulated event standing alone: each way a
// run ends, with the start dialogs noted by the engine's disconnection check
// as during step 28; and the main loop's gate with the task's own count in
// the profile file across two days.
#include "tasks/city_battle.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/main_loop.h"
#include "engine/watchdog.h"
#include "settings/ini_store.h"
#include "settings/profiles.h"
#include "sim/screen_battles.h"
#include "sim/test_only_protected_store.h"
#include "support/game_time_clock.h"
#include "support/profile_keys.h"
#include "support/task_fixture.h"
#include "support/temp_folder.h"

namespace zrv {
namespace {

using testing::ProfileKeys;
using testing::TaskTest;
using Phase = sim::CityBattleState::Phase;

// Clicks are counted at exactly these coordinates, so they have to match the points the task
// clicks.
constexpr ScreenPoint kExit{950, 570};
constexpr ScreenPoint kRally{326, 576};
// The start dialog's two answers are both clicked: the one the dialog shown
// does not have lands on the page.
constexpr ScreenPoint kTakeA{456, 328}, kTakeB{456, 352};

// Joins the simulated event, the game clock and an in-test key store to the task context. The step
// is set to 28 and the disconnection check runs on every screen reading, so start dialogs are
// noted while CityBattle is working.
class CityBattleTest : public TaskTest {
protected:
    CityBattleTest() {
        event.Attach(sim, clock);
        ctx.surface.clock = &gameTime;
        // The engine's services are kept before they are replaced, because the main loop test puts
        // them back to work with a real profile file.
        engineServices = ctx.services;
        ctx.services = &keys;
        ctx.step.store(28);
        ctx.surface.readingHook = [this](const ScreenImage& image) { DisconnectDialogCheck(ctx, image); };
        settings.cityBattleOn = 1;
        settings.cityBattleIdle = 1;
        settings.cityBattleWaitMinutes = 5;
        // Thirty minutes in milliseconds, enough for the waits of a few minutes used here. The
        // test of the endless fight raises it.
        budget.Limit(30 * 60 * 1000);
    }
    void TearDown() override {
        TaskTest::TearDown();
        // The two answer points are exempt because the task clicks both and only one of them
        // belongs to the dialog shown.
        ExpectNoStrayClicks(event.StrayClicks(), {kTakeA, kTakeB});
    }
    std::string Key(const char* key) { return keys.ReadProfileKey("城池争夺战", key); }

    ProfileKeys keys;
    // The engine's own: the profile file through the settings store.
    TaskServices* engineServices = nullptr;
    // The order of these three members matters: event refers to the object family owns, and
    // gameTime is built from event. Members are initialised in order of declaration, so moving
    // family below them would use it before it exists.
    std::unique_ptr<sim::CityBattleFamily> family = sim::MakeCityBattleFamily();
    sim::CityBattleFamily& event = *family;
    testing::GameTimeClock<sim::CityBattleFamily> gameTime{budget, event};
};

TEST_F(CityBattleTest, EachWayARunEnds) {
    // One run's settings, the event it meets and what must remain afterwards. The daily count and
    // the run time are separate outcomes: a refusal sets the count to 2 and leaves the time at 0,
    // while a battle that is already running or over writes the time and leaves the count at 0.
    struct Case {
        const char* name;
        int idle, waitMinutes, buy, route, reward;
        sim::CityBattleState event;
        // Outcome.
        int result;
        std::vector<int> levels;
        int refusals, entered, rewards;
        const char* runsToday;  // "0": never written
        bool runTimeWritten;
        int gold;  // the gold the reward cost
    };
    // Applies an edit to a default state, so each case lists only what differs from an event that
    // is open for registration.
    auto with = [](auto edit) {
        sim::CityBattleState s;
        edit(s);
        return s;
    };
    // A registration counts as one run. A refusal sets the count straight to 2, and since the main
    // loop admits the task only below two runs a day, that closes the day. Only a missing icon
    // gives result 0, with neither key written.
    const Case cases[] = {
        {"registered without automatic play", 0, 5, 0, 0, 0, {}, 1, {1}, 0, 0, 0, "1", true, 0},
        {"a level text of 768 pixels is no refusal",
         0,
         5,
         0,
         0,
         0,
         with([](auto& s) { s.acceptText = 768; }),
         1,
         {1},
         0,
         0,
         0,
         "1",
         true,
         0},
        {"refused with the 787-pixel text: done for the day",
         1,
         5,
         0,
         0,
         0,
         with([](auto& s) { s.refusalText = 787; }),
         1,
         {},
         1,
         0,
         0,
         "2",
         false,
         0},
        {"refused with the 769-pixel text",
         1,
         5,
         0,
         0,
         0,
         with([](auto& s) { s.refusalText = 769; }),
         1,
         {},
         1,
         0,
         0,
         "2",
         false,
         0},
        {"registered, the battle starts, 20 gold reward",
         1,
         5,
         1,
         2,
         1,
         with([](auto& s) { s.startInSeconds = 40; }),
         1,
         {1},
         0,
         1,
         1,
         "1",
         true,
         20},
        {"the other start dialog, the free reward",
         1,
         5,
         6,
         0,
         0,
         with([](auto& s) {
             // The battle starts 20 seconds in, well inside the wait of five minutes, so the run
             // goes on to enter it.
             s.startInSeconds = 20;
             s.dialogKind = 763;
         }),
         1,
         {1},
         0,
         1,
         1,
         "1",
         true,
         0},
        {"100 gold reward",
         1,
         5,
         3,
         1,
         2,
         with([](auto& s) { s.startInSeconds = 5; }),
         1,
         {1},
         0,
         1,
         1,
         "1",
         true,
         100},
        {"the battle never starts within the wait", 1, 2, 0, 0, 0, {}, 1, {1}, 0, 0, 0, "1", true, 0},
        {"a wait of 0 minutes finishes at once",
         1,
         0,
         0,
         0,
         0,
         with([](auto& s) { s.startInSeconds = 5; }),
         1,
         {1},
         0,
         0,
         0,
         "1",
         true,
         0},
        {"nobody registered yet: registers after the readings",
         0,
         5,
         0,
         0,
         0,
         with([](auto& s) { s.registeredCount = 0; }),
         1,
         {1},
         0,
         0,
         0,
         "1",
         true,
         0},
        {"the battle runs already, without automatic play",
         0,
         5,
         0,
         0,
         0,
         with([](auto& s) { s.phase = Phase::Running; }),
         1,
         {},
         0,
         0,
         0,
         "0",
         true,
         0},
        {"the battle is over",
         1,
         5,
         0,
         0,
         0,
         with([](auto& s) { s.phase = Phase::Over; }),
         1,
         {},
         0,
         0,
         0,
         "0",
         true,
         0},
        {"no icon", 1, 5, 0, 0, 0, with([](auto& s) { s.iconShown = false; }), 0, {}, 0, 0, 0, "0", false, 0},
        {"the icon shows a few seconds late",
         0,
         5,
         0,
         0,
         0,
         with([](auto& s) {
             // The icon is hidden at first and appears after four seconds. Together with the case
             // before, this shows that the task keeps looking for a while before it gives up with
             // 0.
             s.iconShown = false;
             s.iconInSeconds = 4;
         }),
         1,
         {1},
         0,
         0,
         0,
         "1",
         true,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys outlive a case, so both are put back to "0"; otherwise the count or time of one
        // case would pass into the next.
        keys.WriteProfileKey("城池争夺战", "当天次数", "0");
        keys.WriteProfileKey("城池争夺战", "执行时间", "0");
        settings.cityBattleIdle = c.idle;
        settings.cityBattleWaitMinutes = c.waitMinutes;
        settings.cityBattleLevel = 1;
        settings.cityBattleBuy = c.buy;
        settings.cityBattleRoute = c.route;
        settings.cityBattleReward = c.reward;
        event.Set(c.event);
        // 500 covers the dearest reward, 100 gold, so the cost can be read off as the difference
        // at the end.
        event.AloneGame().gold = 500;
        // The click log is emptied so that the CountHits checks below see this case alone.
        sim.ClearLog();
        const std::int64_t before = gameTime.UnixSeconds();
        const auto start = budget.Used();
        EXPECT_EQ(CityBattle(ctx), c.result);
        if (c.event.registeredCount == 0) {
            EXPECT_GE(budget.Used() - start, 60u * 1000) << "30 readings, two seconds apart";
        }
        const sim::CityBattleState after = event.Get();
        EXPECT_FALSE(event.WindowOpen());
        EXPECT_EQ(after.levels, c.levels);
        EXPECT_EQ(after.refusals, c.refusals);
        EXPECT_EQ(after.entered, c.entered);
        EXPECT_EQ(after.rewards, c.rewards);
        // Upgrade, route and reward are checked only for runs that entered the battle, since the
        // others never reach those choices.
        if (c.entered > 0) {
            EXPECT_EQ(after.upgrade, c.buy);
            EXPECT_EQ(after.route, c.route);
            EXPECT_EQ(CountHits(540, 440), 1) << "the collect button once";
            // Reward 1 is the 20 gold button and reward 2 the 100 gold one. Reward 0 is free and
            // must touch neither.
            EXPECT_EQ(CountHits(500, 380), c.reward == 1 ? 1 : 0);
            EXPECT_EQ(CountHits(600, 380), c.reward == 2 ? 1 : 0);
        }
        EXPECT_EQ(event.AloneGame().gold, 500 - c.gold);
        EXPECT_EQ(Key("当天次数"), c.runsToday);
        const std::int64_t written = std::stoll(Key("执行时间"));
        // The time written must lie between the start of the run and now on the game's clock.
        // Without a write it is still the 0 set above.
        if (c.runTimeWritten) {
            EXPECT_GE(written, before);
            EXPECT_LE(written, gameTime.UnixSeconds());
        } else {
            EXPECT_EQ(written, 0);
        }
        // The exit is clicked once by runs that finish without entering the battle. Runs that
        // entered it, or found no icon, must not click it.
        EXPECT_EQ(CountHits(kExit.x, kExit.y), c.result == 1 && c.entered == 0 ? 1 : 0);
        EXPECT_EQ(keys.restarts, 0);
    }
}

TEST_F(CityBattleTest, RalliesEveryThirtySecondsWhileWaiting) {
    settings.cityBattleCallOut = 1;
    // A wait of 2 minutes ends at 120 seconds, so the rally that would fall there is not made and
    // four remain.
    settings.cityBattleWaitMinutes = 2;
    CityBattle(ctx);
    EXPECT_EQ(event.Get().rallies, 4) << "at 0, 30, 60 and 90 seconds";
    EXPECT_EQ(CountHits(kRally.x, kRally.y), 4);
    EXPECT_EQ(Key("当天次数"), "1");
}

TEST_F(CityBattleTest, AStartDialogOutsideTheStepIsDismissedByTheCheck) {
    sim::CityBattleState s;
    s.phase = Phase::Running;
    s.registered = true;
    event.Set(s);
    // Any step other than 28 will do: outside the task's own step the check declines the dialog
    // instead of noting it for the task.
    ctx.step.store(12);
    PacedWait(ctx.surface, 2000);
    (void)CountPixels(ctx.surface, Area{0, 0, 1, 1}, 0);
    PacedWait(ctx.surface, 2000);
    EXPECT_EQ(event.Get().declines, 1);
    EXPECT_FALSE(ctx.state.cityBattleDialogSeen.load());
}

// A fight that never ends: after the bound the page is reloaded, and the
// run does not count.
TEST_F(CityBattleTest, AFightThatNeverEndsRestartsTheGame) {
    // The fight is given up only after at least an hour, which the fixture's thirty minutes would
    // not allow.
    budget.Limit(3 * 60 * 60 * 1000);
    sim::CityBattleState s;
    s.startInSeconds = 10;
    // A negative length is a battle that does not end.
    s.battleSeconds = -1;
    event.Set(s);
    CityBattle(ctx);
    EXPECT_EQ(event.Get().entered, 1);
    EXPECT_EQ(keys.restarts, 1);
    EXPECT_FALSE(ctx.state.running.load());
    EXPECT_EQ(Key("当天次数"), "0");
    EXPECT_GE(budget.Used(), 3600u * 1000);
}

TEST_F(CityBattleTest, OffClicksNothing) {
    settings.cityBattleOn = 0;
    // The result is 1, the same as for a finished run, so the empty click list is what shows that
    // nothing was done.
    EXPECT_EQ(CityBattle(ctx), 1);
    EXPECT_TRUE(Clicks().empty());
}

// The loop's gate on the manual clock: from the participation hour and its
// second minute, fewer than two runs today, more than an hour since the
// last; the count starts again on a new day.
TEST_F(CityBattleTest, TheLoopsGateAndTheDailyCountAcrossTwoDays) {
    testing::TempFolder dir{"city-battle"};
    sim::TestOnlyProtectedStore secrets;
    IniStore store{dir.Path()};
    Profiles profiles{store, secrets};
    // From here the keys go through the settings store to a profile file in the temporary folder,
    // so the counts checked below are the ones that persist between turns.
    ctx.store = &store;
    ctx.profiles = &profiles;
    ctx.services = engineServices;
    ctx.surface.readingHook = nullptr;
    settings.cityBattleIdle = 0;
    settings.cityBattleHour = 14;
    auto read = [&](const char* key) { return store.ReadString(profiles.ProfilePath(), "城池争夺战", key); };
    MainLoop loop(ctx, DefaultTaskTable());

    // One turn of the loop at a local time in December: whether the task should run, and the count
    // in the file afterwards.
    struct Turn {
        int day, hour, minute;
        bool runs;
        const char* runsToday;
    };
    // The first run is at 14:02. At 14:50 only 48 minutes have passed, so the gate holds; at 15:10
    // it is 68 minutes and the task runs again.
    const Turn turns[] = {
        {15, 13, 59, false, "0"},
        {15, 14, 1, false, "0"},
        {15, 14, 2, true, "1"},
        {15, 14, 50, false, "1"},  // less than an hour since
        {15, 15, 10, true, "2"},   // registered already: the game refuses, done for the day
        {15, 17, 0, false, "2"},
        // The new day's count is cleared only once the hour is reached.
        {16, 13, 0, false, "2"},
        {16, 14, 5, true, "1"},
    };
    int runs = 0;
    for (const Turn& t : turns) {
        SCOPED_TRACE(std::to_string(t.day) + " " + std::to_string(t.hour) + ":" + std::to_string(t.minute));
        // The new day opens registration again. If the event still held the first day's
        // registration, the run at 14:05 would be refused and the count would be 2.
        if (t.day == 16) event.Edit([](sim::CityBattleState& s) { s.registered = false; });
        clock.SetLocal(2026, 12, t.day, t.hour, t.minute);
        ctx.loopMarks.RememberReset(profiles.ProfilePath(), clock.UnixSeconds());
        // A turn moves the step on to 29 whether or not the task ran, so it is put back to 28 each
        // time.
        ctx.step.store(28);
        loop.Turn();
        EXPECT_EQ(ctx.step.load(), 29);
        // A running total: a turn that runs adds one and any other adds zero. The exits must
        // follow it as 0, 0, 1, 1, 2, 2, 2, 3, the refused run included.
        runs += t.runs;
        EXPECT_EQ(event.Get().exits, runs);
        EXPECT_EQ(read("当天次数"), t.runsToday);
    }
    // Three runs but two registrations, because the run at 15:10 was refused.
    EXPECT_EQ(event.Get().levels, (std::vector<int>{0, 0}));
}

}  // namespace
}  // namespace zrv
