// The plunder war against the simulated event standing alone: the idle
// turn's watch at its two places, the entry by the icon's number, and the
// battle's routes, re-sends and result. Each test asserts what came of it in
// the game, an empty stray-click log and the city view back, within a
// budget of virtual time.
#include "tasks/plunder_war.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/main_loop.h"
#include "sim/screen_battles.h"
#include "support/game_time_clock.h"
#include "support/profile_keys.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

using testing::TaskTest;

// The profile keys, and the step the watch asks for.
class Services : public testing::ProfileKeys {
public:
    void GoToStep(int step) override { steps.push_back(step); }
    std::vector<int> steps;
};

class PlunderWarTest : public TaskTest {
protected:
    PlunderWarTest() {
        war.Attach(sim, clock);
        // The city view reloads after the city button.
        war.SetCityReturn({500, 900});
        ctx.surface.clock = &gameTime;
        engineServices = ctx.services;
        ctx.services = &services;
        settings.plunderWarOn = 1;
        Route(3);
        budget.Limit(30 * 60 * 1000);
    }
    void TearDown() override {
        TaskTest::TearDown();
        ExpectNoStrayClicks(war.StrayClicks());
    }
    // Route key `key` on (0: none).
    void Route(int key) {
        for (auto& table : settings.plunderWarRoutes)
            for (std::size_t i = 0; i < table.size(); ++i) table[i].on = static_cast<int>(i) + 1 == key ? 0 : -1;
    }

    Services services;
    TaskServices* engineServices = nullptr;  // the engine's own
    std::unique_ptr<sim::PlunderWarFamily> family = sim::MakePlunderWarFamily();
    sim::PlunderWarFamily& war = *family;
    testing::GameTimeClock<sim::PlunderWarFamily> gameTime{budget, war};
};

TEST_F(PlunderWarTest, TheWatchAsksForStepThreeWhenAnIconShowsWithoutItsNumber) {
    struct Case {
        const char* name;
        int place, minutesLeft;
        bool diverts;
    };
    const Case cases[] = {
        {"the first place below, no number", 1, -1, true},
        {"the second place below, no number", 2, -1, true},
        {"the second place below with its minutes", 2, 4, false},
        {"the first place is not watched", 0, -1, false},
        {"no icon", -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.steps.clear();
        sim::PlunderWarState s;
        s.place = c.place;
        s.minutesLeft = c.minutesLeft;
        war.Set(s);
        PlunderWarWatch(ctx);
        EXPECT_EQ(services.steps, c.diverts ? std::vector<int>{3} : std::vector<int>{});
    }
    EXPECT_TRUE(Clicks().empty());
}

TEST_F(PlunderWarTest, EntersOnlyWhenTheIconsNumberIsSmallOrGone) {
    struct Case {
        const char* name;
        int place, minutesLeft;
        bool refused;
        int entries, results;
    };
    const Case cases[] = {
        {"three minutes left: later", 0, 3, false, 0, 0},
        {"two minutes left", 0, 2, false, 1, 1},
        {"no minutes left", 0, 0, false, 1, 1},
        {"the war is on", 0, -1, false, 1, 1},
        {"the icon is not at the first place", 2, -1, false, 0, 0},
        {"a popup answers the entry: no battle", 0, -1, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.ClearLog();
        sim::PlunderWarState s;
        s.place = c.place;
        s.minutesLeft = c.minutesLeft;
        s.entryRefused = c.refused;
        war.Set(s);
        PlunderWar(ctx);
        EXPECT_FALSE(war.WindowOpen());
        EXPECT_EQ(war.Get().entries, c.entries);
        EXPECT_EQ(war.Get().results, c.results);
        EXPECT_EQ(CountHits(872, 150), c.entries + (c.refused ? 1 : 0));
        EXPECT_EQ(CountHits(502, 361), c.refused ? 1 : 0);
    }
}

TEST_F(PlunderWarTest, TheBattleSendsTheTroopsAgainWhenTheRouteRunsLow) {
    // Two of the wars play out all their passes.
    budget.Limit(2 * 60 * 60 * 1000);
    struct Case {
        const char* name;
        int route, pace, troops, warSeconds;
        bool entryHidden;
        std::vector<int> sends;  // empty: checked by size only below
        std::size_t minSends;
        int results;
    };
    const Case cases[] = {
        {"route 3 at pace 4", 3, 4, 20, 110, false, {}, 3, 1},
        {"route 1 at pace 3", 1, 3, 20, 110, false, {}, 3, 1},
        {"an unreadable pace", 5, -1, 20, 110, false, {}, 3, 1},
        {"no route on: only the result is watched", 0, 4, 20, 60, false, {}, 0, 1},
        {"the result shows as soon as the troops are sent", 2, 4, 20, 33, false, {2}, 1, 1},
        {"the route number stays high", 4, 4, 900, 60, false, {4}, 1, 1},
        {"the entry number never shows: the battle goes on", 3, 4, 900, 60, true, {3}, 1, 1},
        {"the result never shows", 2, 4, 900, -1, false, {2}, 1, 0},
        {"the result shows after the passes: taken while waiting for the city", 2, 4, 900, 790, false, {2}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.ClearLog();
        Route(c.route);
        sim::PlunderWarState s;
        s.pace = c.pace;
        s.troops = c.troops;
        s.warSeconds = c.warSeconds;
        s.entryNumberHidden = c.entryHidden;
        war.Set(s);
        const auto start = budget.Used();
        PlunderWar(ctx);
        const sim::PlunderWarState after = war.Get();
        if (c.warSeconds < 0) {
            EXPECT_GE(budget.Used() - start, 720u * 1000) << "every pass waits a second at least";
        }
        EXPECT_FALSE(war.WindowOpen());
        EXPECT_EQ(after.entries, 1);
        EXPECT_EQ(after.results, c.results);
        if (!c.sends.empty()) {
            EXPECT_EQ(after.sends, c.sends);
        }
        EXPECT_GE(after.sends.size(), c.minSends);
        for (int route : after.sends) EXPECT_EQ(route, c.route);
    }
}

// In the loop: the idle turn's watch sees the war and the next turn runs
// step 3, which enters it from the first place.
TEST_F(PlunderWarTest, TheIdleTurnsWatchLeadsTheLoopIntoTheWar) {
    ctx.services = engineServices;
    settings.plunderWarOn = 1;
    clock.SetLocal(2026, 12, 15, 13, 10);
    ctx.loopMarks.RememberReset("", clock.UnixSeconds());
    sim::PlunderWarState s;
    s.place = 2;
    war.Set(s);
    MainLoop loop(ctx, DefaultTaskTable());
    ctx.step.store(199);
    ctx.state.scanCountdown.store(50);
    loop.Turn();
    EXPECT_EQ(ctx.step.load(), 3);
    EXPECT_TRUE(Clicks().empty());
    // The icon has moved to the first place meanwhile.
    war.Edit([](sim::PlunderWarState& st) { st.place = 0; });
    loop.Turn();
    EXPECT_EQ(ctx.step.load(), 4);
    EXPECT_EQ(war.Get().entries, 1);
    EXPECT_EQ(war.Get().results, 1);
}

// A run stopped midway left the war's map open, and the player opened the
// side panel: the run starts from the city and closes the panel over the map.
TEST_F(PlunderWarTest, ARunStartsFromTheCityAndClosesTheSidePanel) {
    war.Set(sim::PlunderWarState{});
    ClickAndPause(ctx.surface, ScreenPoint{872, 150}, 5000);
    ASSERT_TRUE(war.WindowOpen());
    war.AloneGame().sidePanelOpen = true;
    war.Set(sim::PlunderWarState{});
    sim.ClearLog();
    PlunderWar(ctx);
    EXPECT_EQ(war.Get().entries, 1);
    EXPECT_EQ(war.Get().results, 1);
    EXPECT_FALSE(war.AloneGame().sidePanelOpen);
    EXPECT_FALSE(war.WindowOpen());
}

TEST_F(PlunderWarTest, OffClicksNothing) {
    settings.plunderWarOn = 0;
    PlunderWar(ctx);
    EXPECT_TRUE(Clicks().empty());
}

}  // namespace
}  // namespace zrv
