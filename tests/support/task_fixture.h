// A task test: the engine fixture over the in-memory game, with the settings
// record as the real loader fills it from an empty profile, the click check
// of click_check.h, and a budget of virtual time that
// every test of the task must keep.
#pragma once

#include <gtest/gtest.h>

#include "settings/ini_store.h"
#include "settings/settings_loader.h"
#include "support/budget_clock.h"
#include "support/engine_fixture.h"

namespace zrv::testing {

class TaskTest : public ::testing::Test, public EngineFixture {
protected:
    // Enough for any task's full run on the simulated game; a test that
    // wants a tighter bound sets its own.
    static constexpr std::uint64_t kDefaultBudgetMs = 3ull * 60 * 60 * 1000;

    TaskTest() {
        SettingsLoader::Fill(IniSnapshot{}, settings);
        ctx.surface.clock = &budget;
        budget.Limit(kDefaultBudgetMs);
    }
    void TearDown() override {
        EXPECT_FALSE(budget.Exceeded()) << "the task ran past its budget of virtual time (" << budget.Used()
                                        << " ms used)";
    }
    std::vector<sim::Click> Clicks() const { return sim.Clicks(); }
    // The click check of click_check.h, by the names the task tests use.
    static bool Hit(const sim::Click& c, int x, int y) { return ClickedAt(c, x, y); }
    int CountHits(int x, int y) const { return ClicksAt(sim.Clicks(), ScreenPoint{x, y}); }
    std::vector<std::string> Notices() const { return desktop.Notices(); }
    // The screen's stray clicks, apart from the blind clicks a task makes on
    // purpose (points it clicks whether or not anything is there).
    static void ExpectNoStrayClicks(const std::vector<sim::Click>& strays, std::vector<ScreenPoint> blind = {}) {
        for (const sim::Click& c : strays) {
            bool named = false;
            for (const ScreenPoint& p : blind) named = named || ClickedAt(c, p);
            EXPECT_TRUE(named) << "stray click at " << c.x << "," << c.y;
        }
    }

    BudgetClock budget{clock, ctx.state.running};
};

}  // namespace zrv::testing
