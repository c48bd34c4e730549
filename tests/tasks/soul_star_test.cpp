// The soul star chart against the simulated game: the trial tower's gate
// hands over to the soul window, whose points fall a moment after each star
// lit. Every test asserts the points and stars in the game, the window
// closed (or the reload asked for), an empty stray-click log and a budget of
// virtual time.
#include "tasks/soul_star.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_context.h"
#include "sim/screen_city.h"
#include "sim/screen_soul_star.h"
#include "sim/sim_game.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

using testing::TaskTest;
using Timers = std::vector<std::pair<int, std::uint32_t>>;

class SoulStarTest : public TaskTest {
protected:
    SoulStarTest() {
        clock.SetLocal(2026, 12, 15, 10, 0, 0);
        game.Attach();
        ReadPixel(ctx.surface, 0, 0);  // the game's new day has come
        settings.soulOn = 1;
        for (OptionRow& r : settings.starLevels) r.on = -1;
        settings.soulKeep = 5000;
    }
    static bool Register(sim::SimGame& game) {
        game.AddScreen(sim::MakeTowerFamily());
        sim::RegisterSoulStarScreens(game);
        return true;
    }
    // The chart as the game holds it; the level chosen (1 ... 6, 0 none).
    void Chart(int points, int level, bool full = false, bool hidden = false) {
        for (OptionRow& r : settings.starLevels) r.on = -1;
        if (level > 0) settings.starLevels[static_cast<std::size_t>(level - 1)].on = 0;
        soul.Edit([&](sim::SoulStarState& s) {
            s = {};
            s.points = points;
            s.chartFull = full;
            s.pointsHidden = hidden;
        });
    }
    // One run within a budget; its stray clicks are reported with the case.
    sim::SoulStarState Run() {
        budget.Limit(5 * 60 * 1000);
        ctx.state.running.store(true);
        const std::size_t before = game.StrayClicks().size();
        SoulStarChart(ctx);
        ReadPixel(ctx.surface, 0, 0);
        const std::vector<sim::StrayClick> strays = game.StrayClicks();
        for (std::size_t i = before; i < strays.size(); ++i)
            ADD_FAILURE() << "stray click at " << strays[i].x << "," << strays[i].y << " on " << strays[i].where;
        return soul.Get();
    }
    // The page reload the restart asks for: the game starts on the city.
    void Reloaded() {
        game.Edit([this](sim::GameState&) { game.CloseAll(); });
    }
    int Lit(const sim::SoulStarState& s) const {
        int n = 0;
        for (const int k : s.lit) n += k;
        return n;
    }

    sim::SimGame game{sim, clock, 9};
    const bool registered = Register(game);
    sim::SoulStarFamily& soul = *game.Screen<sim::SoulStarFamily>("soul");
};

TEST_F(SoulStarTest, SpendsThePointsDownToWhatIsKeptOnTheChosenSigns) {
    struct Case {
        const char* name;
        int points, keep, level;
        int signs;  // signs clicked each pass
    };
    const Case cases[] = {
        {"level 3", 8000, 5000, 3, 3},
        {"no level chosen: the first sign only", 6000, 5500, 0, 1},
        {"level 6", 9000, 4000, 6, 6},
        {"level 1", 3000, 2000, 1, 1},
        {"nothing above what is kept", 1001, 5000, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.soulKeep = c.keep;
        Chart(c.points, c.level);
        const sim::SoulStarState after = Run();
        EXPECT_EQ(after.opened, 1);
        EXPECT_EQ(game.TopName(), "city") << "the window is closed";
        EXPECT_TRUE(ctx.state.running.load());
        if (c.signs == 0) {
            EXPECT_EQ(Lit(after), 0);
            EXPECT_EQ(after.points, c.points);
            continue;
        }
        // Each pass lights each chosen sign once; the points shown lag a
        // little behind, so the last passes may spend a little below.
        int passPrice = 0;
        for (int k = 0; k < 6; ++k) {
            if (k < c.signs) {
                EXPECT_GT(after.lit[static_cast<std::size_t>(k)], 0) << k;
                EXPECT_EQ(after.lit[static_cast<std::size_t>(k)], after.lit[0]) << k;
                passPrice += 10 * (k + 1);
            } else {
                EXPECT_EQ(after.lit[static_cast<std::size_t>(k)], 0) << k;
            }
        }
        EXPECT_LE(after.points, c.keep);
        EXPECT_GT(after.points, c.keep - 4 * passPrice);
        EXPECT_EQ(after.clicksUnanswered, 0);
    }
}

TEST_F(SoulStarTest, StopsWhenTheClicksNoLongerLowerThePoints) {
    struct Case {
        const char* name;
        int points, keep;
        bool full;
        int lit;  // -1: as many as the points allow
    };
    const Case cases[] = {
        {"every star already lit", 8000, 5000, true, 0},
        {"nothing kept: spent until too few points are left", 1500, 0, false, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.soulKeep = c.keep;
        Chart(c.points, 1, c.full);
        const std::uint64_t start = clock.ElapsedMs();
        const sim::SoulStarState after = Run();
        EXPECT_EQ(Lit(after), c.lit);
        EXPECT_GT(after.clicksUnanswered, 0);
        EXPECT_LT(clock.ElapsedMs() - start, 60u * 1000u) << "a few seconds without a fall end it";
        EXPECT_EQ(game.TopName(), "city");
        EXPECT_TRUE(ctx.state.running.load());
    }
}

TEST_F(SoulStarTest, LowOrUnreadablePointsReloadThePageOnceADay) {
    // 1000 points: a reload, even with nothing kept.
    settings.soulKeep = 0;
    Chart(1000, 3);
    sim::SoulStarState after = Run();
    EXPECT_FALSE(ctx.state.running.load());
    EXPECT_EQ(ui.Timers(), (Timers{{kTimerRestartRefresh, 0}}));
    EXPECT_EQ(Lit(after), 0);
    Reloaded();

    // The same day again: the window is only closed.
    Chart(1000, 3);
    after = Run();
    EXPECT_TRUE(ctx.state.running.load());
    EXPECT_EQ(ui.Timers().size(), 1u);
    EXPECT_EQ(Lit(after), 0);
    EXPECT_EQ(game.TopName(), "city");

    // The next day, points that never read: one reload again, after 30 s.
    clock.SetLocal(2026, 12, 16, 10, 0, 0);
    ReadPixel(ctx.surface, 0, 0);
    Chart(8000, 3, false, true);
    const std::uint64_t start = clock.ElapsedMs();
    after = Run();
    EXPECT_FALSE(ctx.state.running.load());
    EXPECT_EQ(ui.Timers(), (Timers{{kTimerRestartRefresh, 0}, {kTimerRestartRefresh, 0}}));
    EXPECT_GE(clock.ElapsedMs() - start, 30u * 1000u);
    EXPECT_EQ(Lit(after), 0);
}

TEST_F(SoulStarTest, ClosesTheSidePanelFirstAndDoesNothingWhenOff) {
    Chart(5100, 1);
    game.Edit([](sim::GameState& g) { g.sidePanelOpen = true; });
    sim::SoulStarState after = Run();
    EXPECT_FALSE(game.State().sidePanelOpen);
    EXPECT_GT(Lit(after), 0);

    settings.soulOn = 0;
    sim.ClearLog();
    after = Run();
    EXPECT_TRUE(sim.Clicks().empty());
}

}  // namespace
}  // namespace zrv
