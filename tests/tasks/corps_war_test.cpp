// The corps war against the simulated war standing alone: each way a run
// ends, the inspire budget shared by the wars of a run, and the loop's
// hours. Each test asserts what came of it in the game and an empty
// stray-click log, within a budget of virtual time.
#include "tasks/corps_war.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/main_loop.h"
#include "sim/screen_battles.h"
#include "support/game_time_clock.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

using testing::TaskTest;

class CorpsWarTest : public TaskTest {
protected:
    CorpsWarTest() {
        war.Attach(sim, clock);
        ctx.surface.clock = &gameTime;
        settings.corpsWarOn = 1;
        settings.corpsWarNumber = 2;
        budget.Limit(60 * 60 * 1000);
    }
    void TearDown() override {
        TaskTest::TearDown();
        ExpectNoStrayClicks(war.StrayClicks());
    }

    std::unique_ptr<sim::CorpsWarFamily> family = sim::MakeCorpsWarFamily();
    sim::CorpsWarFamily& war = *family;
    testing::GameTimeClock<sim::CorpsWarFamily> gameTime{budget, war};
};

TEST_F(CorpsWarTest, EachWayARunEnds) {
    struct Case {
        const char* name;
        int number;
        sim::CorpsWarState war;
        // Outcome.
        int entries, attacks, skips;
        bool inCity;      // the city view is back
        int cityButtons;  // clicks on the city button
    };
    auto with = [](auto edit) {
        sim::CorpsWarState s;
        edit(s);
        return s;
    };
    const Case cases[] = {
        {"fights while a gate counts, leaves at the timer, skips the playback", 2, {}, 1, 10, 2, true, 0},
        {"the icon at the fifth place", 5, with([](auto& s) { s.iconPlace = 5; }), 1, 10, 2, true, 0},
        {"no icon at the configured place", 3, {}, 0, 0, 0, true, 0},
        {"a popup answers the entry", 2, with([](auto& s) { s.entryRefused = true; }), 0, 0, 0, true, 0},
        {"the war has not begun: the timer reads 0", 2, with([](auto& s) { s.timer = 0; }), 1, 0, 0, false, 0},
        {"the war's map never shows: nothing is pressed, back to the city", 2, with([](auto& s) { s.redLoadMs = -1; }),
         1, 0, 0, true, 1},
        {"the timer unreadable at the entry: no battle", 2, with([](auto& s) { s.timer = -1; }), 1, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The war left open by the case before is closed.
        ClickAndPause(ctx.surface, kCityButton, 1000);
        sim.ClearLog();
        settings.corpsWarNumber = c.number;
        settings.corpsWarCheers = 0;
        war.Set(c.war);
        CorpsWar(ctx);
        const sim::CorpsWarState after = war.Get();
        EXPECT_EQ(after.entries, c.entries);
        EXPECT_EQ(after.attacks, c.attacks);
        EXPECT_EQ(after.skips, c.skips);
        EXPECT_EQ(war.WindowOpen(), !c.inCity);
        EXPECT_EQ(CountHits(937, 537), c.cityButtons);
        EXPECT_TRUE(after.inspiredAt.empty());
        EXPECT_EQ(CountHits(502, 361), c.war.entryRefused ? 1 : 0);
    }
}

// A timer that stops reading during the battle never ends it: the passes
// run out and the war is left as it is.
TEST_F(CorpsWarTest, ATimerUnreadableInTheBattleEndsItByThePasses) {
    budget.Limit(2 * 60 * 60 * 1000);
    sim::CorpsWarState s;
    s.timer = 5000;
    s.left = 3;
    s.right = 0;
    war.Set(s);
    ClickAndPause(ctx.surface, ScreenPoint{973, 102}, 1000);
    PacedWait(ctx.surface, 3000);
    war.Edit([](sim::CorpsWarState& st) { st.timer = -1; });
    const auto start = budget.Used();
    CorpsWarBattle(ctx);
    EXPECT_EQ(war.Get().attacks, 3);
    EXPECT_EQ(war.Get().skips, 0);
    EXPECT_TRUE(war.WindowOpen());
    EXPECT_GE(budget.Used() - start, 1200u * 1000) << "1200 passes of a second at least";
}

TEST_F(CorpsWarTest, APlaceOutsideOneToFiveReadsAndClicksNothing) {
    for (int number : {0, 6, -1}) {
        SCOPED_TRACE(number);
        settings.corpsWarNumber = number;
        const auto captures = sim.CaptureCount();
        CorpsWar(ctx);
        EXPECT_EQ(sim.CaptureCount(), captures);
    }
    EXPECT_TRUE(Clicks().empty());
}

// The budget is spent in the settings record: the first pass inspires,
// then every 27th, and what is left carries over to the next war.
TEST_F(CorpsWarTest, TheInspireBudgetIsSharedByTheWarsOfARun) {
    settings.corpsWarCheers = 3;
    sim::CorpsWarState s;
    s.left = 1000;
    s.timer = 90;
    war.Set(s);
    CorpsWar(ctx);
    EXPECT_EQ(war.Get().inspiredAt, (std::vector<int>{0, 27}));
    EXPECT_EQ(settings.corpsWarCheers, 1);
    war.Set(s);
    CorpsWar(ctx);
    EXPECT_EQ(war.Get().inspiredAt, std::vector<int>{0});
    EXPECT_EQ(settings.corpsWarCheers, 0);
}

// In the loop on the manual clock: step 20 runs the war only in the hours
// 19 and 20.
TEST_F(CorpsWarTest, TheLoopRunsTheWarOnlyInTheHours19And20) {
    struct Turn {
        int hour, minute;
        bool runs;
    };
    const Turn turns[] = {{18, 30, false}, {19, 0, true}, {20, 45, true}, {21, 10, false}, {12, 0, false}};
    MainLoop loop(ctx, DefaultTaskTable());
    int entries = 0;
    for (const Turn& t : turns) {
        SCOPED_TRACE(std::to_string(t.hour) + ":" + std::to_string(t.minute));
        sim::CorpsWarState s;
        s.timer = 20;
        war.Set(s);
        clock.SetLocal(2026, 12, 15, t.hour, t.minute);
        ctx.loopMarks.RememberReset("", clock.UnixSeconds());
        ctx.step.store(20);
        loop.Turn();
        EXPECT_EQ(ctx.step.load(), 21);
        entries += t.runs;
        EXPECT_EQ(war.Get().entries, t.runs ? 1 : 0);
        EXPECT_EQ(war.Get().skips, t.runs ? 2 : 0);
    }
    EXPECT_EQ(entries, 2);
}

TEST_F(CorpsWarTest, OffClicksNothing) {
    settings.corpsWarOn = 0;
    CorpsWar(ctx);
    EXPECT_TRUE(Clicks().empty());
}

}  // namespace
}  // namespace zrv
