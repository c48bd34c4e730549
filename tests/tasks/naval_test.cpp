// The naval building upgrades and the naval training against the simulated
// harbour standing alone: the level scan, the walk over the ticked buildings
// with its queue check and its budget of 20 attempts, the drill ground's
// grid with its pages, the rapid advance and the every-N-th-call countdown.
// Every test asserts what came of it in the game, the stray-click log (blind
// clicks named) and the harbour left for the city, within a budget of
// virtual time.
#include "tasks/naval.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

#include "sim/screen_naval.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

using testing::TaskTest;

// The popup's close point: clicked once more after the popup is gone when
// the queue has filled (the harbour shows nothing there).
constexpr ScreenPoint kPopupClose{683, 198};

class NavalTest : public TaskTest {
protected:
    NavalTest() {
        harbour.Attach(sim, clock);
        // The city view reloads after the city button.
        harbour.SetCityReturn({300, 600});
        settings.scanInterval = 1;
        settings.navalTrainingCountdown = 1;
        budget.Limit(20 * 60 * 1000);
    }
    void TearDown() override {
        TaskTest::TearDown();
        ExpectNoStrayClicks(harbour.StrayClicks(), blind);
        EXPECT_FALSE(harbour.WindowOpen()) << "the task leaves the game on the city view";
    }
    void Tick(const std::vector<int>& rows) {
        for (int r : rows) settings.navalBuildings[static_cast<std::size_t>(r)].on = 0;
    }
    void Train(int record, int time = 0, int intensity = 0, bool trainable = true) {
        auto& slot = settings.navyTraining[static_cast<std::size_t>(record)];
        slot.on = 0;
        slot.timeChoice = time;
        slot.intensityChoice = intensity;
        settings.anyNavyTraining = 1;
        harbour.Edit([&](sim::HarbourState& s) { s.generals[static_cast<std::size_t>(record)].trainable = trainable; });
    }
    sim::HarbourState Game() const { return harbour.Get(); }
    int Level(int row) const { return ctx.marks.harbour.buildingLevels[static_cast<std::size_t>(row)].load(); }

    std::unique_ptr<sim::HarbourFamily> family = sim::MakeHarbourFamily();
    sim::HarbourFamily& harbour = *family;
    std::vector<ScreenPoint> blind;
};

TEST_F(NavalTest, LevelScanReadsEveryBuildingWithALevelFromOneCapture) {
    harbour.Edit([](sim::HarbourState& s) { s.levels = {12, -1, 7, 9, 105, 3}; });
    ClickAndPause(ctx.surface, naval::kNavalEntryPoint, 1500);
    NavalLevelScan(ctx);
    EXPECT_EQ((std::vector<int>{Level(0), Level(2), Level(3), Level(4), Level(5)}),
              (std::vector<int>{12, 7, 9, 105, 3}));
    EXPECT_EQ(Level(1), 0) << "the closed building has no level and keeps its start value";
    ClickAndPause(ctx.surface, kCityButton, 1000);

    // Nothing shown: every level reads -1.
    NavalLevelScan(ctx);
    EXPECT_EQ(Level(0), -1);
    EXPECT_EQ(Level(4), -1);
}

struct UpgradeCase {
    const char* name;
    std::vector<int> ticked;
    int slots;
    int silverLevels;  // silver for this many level costs; 0 plenty
    std::vector<int> started;
    int presses;
    bool closeAfterFullQueue;  // the popup close once more on a full queue
};

class NavalUpgradeTest : public NavalTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(NavalUpgradeTest, WalksTheTickedBuildingsWhileTheQueueHasRoom) {
    const UpgradeCase& c = GetParam();
    Tick(c.ticked);
    harbour.Edit([&](sim::HarbourState& s) { s.slots = c.slots; });
    if (c.closeAfterFullQueue) blind.push_back(kPopupClose);
    NavalBuilding(ctx);
    const auto s = Game();
    EXPECT_EQ(s.started, c.started);
    EXPECT_EQ(s.presses, c.presses);
    EXPECT_EQ(CountHits(937, 537), 1) << "back to the city";
}

INSTANTIATE_TEST_SUITE_P(Naval, NavalUpgradeTest,
                         ::testing::Values(
                             // The hall (level 8) is capped by the player's level (62): it is
                             // upgraded until the queue is full.
                             UpgradeCase{"queue_full_after_two", {0, 2}, 2, 0, {0, 0}, 2, true},
                             // The closed building answers with the main notice; the walk moves on.
                             UpgradeCase{"only_the_closed_building", {1}, 3, 0, {}, 1, false},
                             UpgradeCase{"closed_then_warehouse", {1, 2}, 2, 0, {2, 2}, 3, true},
                             // The wharf (4) reaches the hall's level (8) after four upgrades:
                             // the main notice, then the dock.
                             UpgradeCase{
                                 "wharf_up_to_the_hall_then_dock", {4, 5}, 7, 0, {4, 4, 4, 4, 5, 5, 5}, 8, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavalTest, NothingTickedOrQueueFullTouchesNothing) {
    NavalBuilding(ctx);
    EXPECT_TRUE(Clicks().empty());
    Tick({0});
    harbour.Edit([](sim::HarbourState& s) { s.slots = 0; });
    NavalBuilding(ctx);
    EXPECT_TRUE(Clicks().empty());
}

TEST_F(NavalTest, SilverShortIsTheNoticeAndTheWalkMovesOn) {
    Tick({0, 3});
    harbour.AloneGame().silver = 2000 * 9 + 100;  // one hall upgrade (to 9)
    NavalBuilding(ctx);
    EXPECT_EQ(Game().started, (std::vector<int>{0}));
    EXPECT_EQ(Game().refusals, 2) << "the hall again, then the drill ground";
}

TEST_F(NavalTest, ABuildingThatTakesEveryPressSilentlyIsTriedTwentyTimes) {
    Tick({2, 5});
    harbour.Edit([](sim::HarbourState& s) { s.stuckRow = 2; });
    NavalBuilding(ctx);
    EXPECT_EQ(Game().presses, 20);
    EXPECT_TRUE(Game().started.empty()) << "the budget is spent before the dock";
}

TEST_F(NavalTest, LevelsThatNeverShowAreScannedTwentyOneTimesThenTheWalkGoesOn) {
    Tick({2});
    harbour.Edit([](sim::HarbourState& s) {
        s.levelsReadable = false;
        s.slots = 1;
    });
    blind.push_back(kPopupClose);
    const std::uint64_t before = budget.Used();
    NavalBuilding(ctx);
    EXPECT_EQ(Game().started, (std::vector<int>{2}));
    EXPECT_EQ(Level(0), -1);
    EXPECT_GE(budget.Used() - before, 20u * 1000) << "twenty waits of a second between the scans";
}

TEST_F(NavalTest, LevelsThatComeLateAreWaitedForByBothTasks) {
    // The harbour's buildings answer only once it has loaded.
    harbour.Edit([](sim::HarbourState& s) { s.levelsMs = 4000; });
    Tick({3});
    harbour.Edit([](sim::HarbourState& s) { s.slots = 1; });
    blind.push_back(kPopupClose);
    NavalBuilding(ctx);
    EXPECT_EQ(Game().started, (std::vector<int>{3}));
    Train(0);
    NavalTraining(ctx);
    EXPECT_TRUE(Game().generals[0].training);
}

// ---- naval training ----

TEST_F(NavalTest, TrainsEachTickedGeneralWithItsChoicesOverThePages) {
    const std::tuple<int, int, int> choices[] = {{0, 0, 1}, {3, 1, 2}, {12, 2, 3}, {15, 3, 4}, {27, 4, 0}};
    for (auto [k, time, intensity] : choices) Train(k, time, intensity);
    harbour.Edit([](sim::HarbourState& s) { s.page = 2; });  // left on the last page
    NavalTraining(ctx);
    const auto s = Game();
    for (auto [k, time, intensity] : choices) {
        const auto& g = s.generals[static_cast<std::size_t>(k)];
        EXPECT_TRUE(g.training) << k;
        EXPECT_EQ(g.duration, time) << k;
        EXPECT_EQ(g.intensity, intensity) << k;
    }
    EXPECT_EQ(s.nextPageClicks, 1 + 2);
    EXPECT_EQ(s.workTabClicks, 1);
    EXPECT_EQ(s.defaultTabClicks, 1);
    EXPECT_FALSE(harbour.AloneGame().workTab) << "the side panel is back on its default tab";
    EXPECT_TRUE(harbour.AloneGame().sidePanelOpen);
}

TEST_F(NavalTest, RecordFifteenWithItsRapidAdvance) {
    settings.navalRapidAdvance = 1;
    settings.navalRapidAdvanceGeneral = 16;
    Train(15);
    NavalTraining(ctx);
    const auto s = Game();
    EXPECT_EQ(s.nextPageClicks, 1);
    EXPECT_TRUE(s.generals[15].training);
    EXPECT_EQ(s.advanceClicks, 3) << "until the result shows";
    EXPECT_GE(CountHits(250, 339), 2) << "row 5 of page 1: trained, then advanced";
}

TEST_F(NavalTest, RapidAdvanceWithoutATrainButtonAndItsStops) {
    struct Case {
        const char* name;
        int merit, cost, needed, ignoreMerit;
        int advances, attempts;
    };
    const Case cases[] = {
        {"result readable at once: no click", 100000, 100, 0, 0, 0, 0},
        {"merit runs short", 250, 100, 10, 0, 2, 2},
        {"merit ignored: bounded at 100 presses", 0, 100, 10, 1, 0, 100},
    };
    settings.navalRapidAdvance = 1;
    settings.navalRapidAdvanceGeneral = 3;
    Train(2, 0, 0, false);  // no train button: only the advance
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.ignoreMerit = c.ignoreMerit;
        harbour.Edit([&](sim::HarbourState& s) {
            s.merit = c.merit;
            s.advanceCost = c.cost;
            s.advancesNeeded = c.needed;
            s.advanceClicks = 0;
            s.advanceAttempts = 0;
            s.selected = -1;
        });
        budget.Limit(budget.Used() + 20 * 60 * 1000);
        NavalTraining(ctx);
        EXPECT_FALSE(Game().generals[2].training);
        EXPECT_EQ(Game().advanceClicks, c.advances);
        EXPECT_EQ(Game().advanceAttempts, c.attempts);
    }
}

TEST_F(NavalTest, WorkRunsEveryNthCallAndTheDefaultTabEveryCall) {
    settings.scanInterval = 3;
    settings.navalTrainingCountdown = 3;
    Train(0);
    std::vector<int> workCalls;
    for (int call = 1; call <= 6; ++call) {
        const int before = Game().workTabClicks;
        NavalTraining(ctx);
        if (Game().workTabClicks > before) workCalls.push_back(call);
        EXPECT_EQ(Game().defaultTabClicks, call);
    }
    EXPECT_EQ(workCalls, (std::vector<int>{3, 6}));
    EXPECT_TRUE(Game().generals[0].training);
}

TEST_F(NavalTest, NoRowOnStillResetsTheCountdownWithoutEnteringTheHarbour) {
    settings.scanInterval = 2;
    settings.navalTrainingCountdown = 1;
    NavalTraining(ctx);
    EXPECT_EQ(settings.navalTrainingCountdown, 2);
    EXPECT_EQ(Game().workTabClicks, 1);
    EXPECT_EQ(CountHits(306, 569), 0);
}

TEST_F(NavalTest, DrillGroundEnteredEvenWhenItsLevelNeverShows) {
    Train(1);
    harbour.Edit([](sim::HarbourState& s) { s.levelsReadable = false; });
    NavalTraining(ctx);
    EXPECT_TRUE(Game().generals[1].training);
    EXPECT_EQ(Level(3), -1);
}

}  // namespace
}  // namespace zrv
