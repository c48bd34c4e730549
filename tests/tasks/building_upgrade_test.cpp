// Building upgrades against the simulated city: its building popups, level
// labels and build queue. Every test asserts what came of it in the game,
// that the game saw no stray click and that the task left it on the city
// view, within a budget of virtual time.
#include "tasks/building_upgrade.h"

#include <gtest/gtest.h>
#include <vector>

#include "sim/screen_city.h"
#include "sim/sim_game.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

class BuildingUpgradeTest : public testing::TaskTest {
protected:
    BuildingUpgradeTest() {
        game.Attach();
        for (auto& row : settings.cityBuildings) row.upgradeOn = -1;
        budget.Limit(5 * 60 * 1000);
    }
    void TearDown() override {
        TaskTest::TearDown();
        ReadPixel(ctx.surface, 0, 0);
        for (const sim::StrayClick& c : game.StrayClicks())
            ADD_FAILURE() << "stray click at " << c.x << "," << c.y << " on " << c.where;
        EXPECT_EQ(game.TopName(), "city") << "the task leaves the game on the city view";
    }
    void Tick(int row) { settings.cityBuildings[static_cast<std::size_t>(row)].upgradeOn = 0; }
    void Levels(std::vector<std::pair<int, int>> levels, long long silver = 10000000) {
        game.Edit([&](sim::GameState& g) {
            for (auto [row, level] : levels) g.buildingLevels[static_cast<std::size_t>(row)] = level;
            g.silver = silver;
        });
    }
    sim::BuildState Build() const { return build.Get(); }

    sim::SimGame game{sim, clock, 5};
    sim::BuildFamily& build = static_cast<sim::BuildFamily&>(game.AddScreen(sim::MakeBuildFamily()));
};

TEST_F(BuildingUpgradeTest, QueueFullAtTheStartClicksNothing) {
    Tick(2);
    Tick(6);
    build.Edit([](sim::BuildState& s) { s.queue = {{5, 1LL << 40}, {7, 1LL << 40}}; });
    BuildingUpgrade(ctx);
    EXPECT_TRUE(Clicks().empty());
}

TEST_F(BuildingUpgradeTest, UpgradesGoInTheOrderOfPreferenceUntilTheGameRefuses) {
    struct Case {
        const char* name;
        std::vector<int> ticked;
        std::vector<std::pair<int, int>> levels;  // the main city (row 2) at 10
        int slots;
        int playerLevel;
        std::vector<int> started;
        int refusals;
    };
    const Case cases[] = {
        // Row 6 at the main city's level is skipped; row 5 one below goes up
        // once, then the game refuses.
        {"kept below the main city", {5, 6}, {{2, 10}, {5, 9}, {6, 10}}, 7, 62, {5}, 1},
        {"order of preference", {0, 9, 6}, {{2, 10}, {0, 9}, {9, 9}, {6, 9}}, 7, 62, {6, 9, 0}, 3},
        // Only the main city: upgraded while a queue row is free.
        {"main city until the queue is full", {2}, {{2, 10}}, 2, 62, {2, 2}, 0},
        {"queue full ends the walk", {6, 5, 9}, {{2, 20}, {6, 9}, {5, 9}, {9, 9}}, 2, 62, {6, 6}, 0},
        // The player is at level 10: the main city's own notice.
        {"main city at the player's level", {2, 6}, {{2, 10}, {6, 8}}, 7, 10, {6, 6}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& row : settings.cityBuildings) row.upgradeOn = -1;
        for (int row : c.ticked) Tick(row);
        Levels(c.levels);
        game.Edit([&](sim::GameState& g) { g.level = c.playerLevel; });
        build.Edit([&](sim::BuildState& s) {
            s = sim::BuildState{};
            s.slots = c.slots;
        });
        BuildingUpgrade(ctx);
        EXPECT_EQ(Build().started, c.started);
        EXPECT_EQ(Build().refusals, c.refusals);
    }
}

TEST_F(BuildingUpgradeTest, ShortSilverEndsTheBuildingsUpgrades) {
    Tick(6);
    Tick(0);
    Levels({{2, 30}, {6, 10}, {0, 10}}, 11000 + 12000 + 500);  // two upgrades of row 6, none more
    build.Edit([](sim::BuildState& s) { s.slots = 7; });
    BuildingUpgrade(ctx);
    EXPECT_EQ(Build().started, (std::vector<int>{6, 6}));
    EXPECT_EQ(Build().refusals, 2) << "row 6 and then row 0 are refused for silver";
}

TEST_F(BuildingUpgradeTest, ABuildingThatSilentlyFailsSpendsTheAttemptBudget) {
    Tick(6);
    Tick(5);
    Levels({{2, 30}, {6, 10}, {5, 10}});
    build.Edit([](sim::BuildState& s) {
        s.stuckRow = 6;
        s.slots = 7;
    });
    BuildingUpgrade(ctx);
    EXPECT_EQ(Build().presses, building_upgrade::kAttemptBudget);
    EXPECT_TRUE(Build().started.empty()) << "the budget is spent on the stuck building";
}

TEST_F(BuildingUpgradeTest, UpgradesFinishInGameTime) {
    Tick(6);
    Levels({{2, 30}, {6, 10}});
    build.Edit([](sim::BuildState& s) { s.slots = 1; });
    BuildingUpgrade(ctx);
    EXPECT_EQ(Build().started, std::vector<int>{6});
    budget.Limit(budget.Used() + 30 * 60 * 1000 + 60 * 1000);
    clock.Advance(30 * 60 * 1000);
    ReadPixel(ctx.surface, 0, 0);
    EXPECT_EQ(game.State().buildingLevels[6], 11);
    BuildingUpgrade(ctx);
    EXPECT_EQ(Build().started, (std::vector<int>{6, 6})) << "the freed queue row takes the next upgrade";
}

}  // namespace
}  // namespace zrv
