#include "tasks/daily.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "sim/screen_daily.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

using sim::DailyAnimal;
using testing::TaskTest;

class DailyTest : public TaskTest {
protected:
    DailyTest() {
        daily.Attach(sim, clock);
        settings.hunting = 1;
        settings.smashJars = 1;
        settings.signIn = 1;
    }
    void TearDown() override {
        TaskTest::TearDown();
        ExpectNoStrayClicks(daily.StrayClicks(), blind);
        if (leavesCityView) {
            EXPECT_FALSE(daily.WindowOpen()) << "the task leaves the game on the city view";
        }
    }
    // The player opened the hunting ground and left it there.
    void LeaveHuntingGroundOpen() {
        ClickAndPause(ctx.surface, {280, 150});
        ASSERT_EQ(daily.Shown(), "hunt");
        sim.ClearLog();
    }
    std::unique_ptr<sim::DailyFamily> family = sim::MakeDailyFamily();
    sim::DailyFamily& daily = *family;
    std::vector<ScreenPoint> blind;  // clicks the task makes whether or not anything is there
    bool leavesCityView = true;
};

// ---- hunting ----

struct HuntCase {
    const char* name;
    std::vector<DailyAnimal> animals;
    int overAfterCatches;
    int dialog;  // the dialog over the ground: 0 none, 1 ... 3
    bool sidePanelOpen;
    int catches;
};

class HuntTest : public DailyTest, public ::testing::WithParamInterface<HuntCase> {};

TEST_P(HuntTest, AnimalsCaughtUntilTheHuntIsOverThenLeftByTheCorner) {
    const HuntCase& c = GetParam();
    daily.Edit([&](sim::DailyState& s) {
        s.animals = c.animals;
        s.overAfterCatches = c.overAfterCatches;
        s.huntDialog = c.dialog;
    });
    daily.AloneGame().sidePanelOpen = c.sidePanelOpen;
    budget.Limit(120000);
    AutoHunt(ctx);
    const auto s = daily.Get();
    EXPECT_EQ(s.catches, c.catches);
    EXPECT_EQ(s.huntDialog, 0) << "the dialog was pressed";
    EXPECT_TRUE(s.huntFinished) << "left by the corner button after the hunt was over";
    EXPECT_TRUE(ctx.marks.daily.huntDone.load());
    EXPECT_FALSE(daily.AloneGame().sidePanelOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Daily, HuntTest,
    ::testing::Values(
        // The second pattern is found 20 px from the first one clicked: the same animal.
        HuntCase{"near", {{0, 300, 300}, {1, 320, 310}}, 1, 1, false, 1},
        // 60 px apart horizontally: two animals.
        HuntCase{"apart", {{0, 300, 300}, {1, 360, 300}}, 2, 2, false, 2},
        // 60 px apart vertically only: two animals as well.
        HuntCase{"below", {{2, 400, 200}, {3, 420, 260}}, 2, 3, false, 2},
        // Every pattern, far apart, each caught at its own click offset.
        HuntCase{"all",
                 {{0, 100, 120}, {1, 200, 200}, {2, 300, 280}, {3, 400, 360}, {4, 500, 120}, {5, 600, 200}},
                 -1,
                 0,
                 false,
                 6},
        // The side panel open over the ground: closed first.
        HuntCase{"panel", {{4, 700, 400}}, -1, 1, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyTest, HuntOffOrDoneDoesNothing) {
    settings.hunting = 0;
    AutoHunt(ctx);
    settings.hunting = 1;
    ctx.marks.daily.huntDone.store(1);
    AutoHunt(ctx);
    EXPECT_TRUE(Clicks().empty());
}

TEST_F(DailyTest, HuntStoppedBeforeItIsOverLeavesTheMarkClear) {
    // The ground is left as it is, for the next task's return to the city.
    leavesCityView = false;
    daily.Edit([](sim::DailyState& s) {
        s.animals = {{0, 300, 300}};
        s.overAfterCatches = 2;
    });
    budget.Limit(5000);
    AutoHunt(ctx);
    EXPECT_TRUE(budget.Exceeded());
    EXPECT_LT(budget.Used(), 6000u) << "a stop ends the hunt at once";
    budget.Limit(kDefaultBudgetMs);
    EXPECT_FALSE(ctx.marks.daily.huntDone.load());
    EXPECT_EQ(daily.Get().catches, 1);
    EXPECT_EQ(daily.Shown(), "hunt");
    EXPECT_FALSE(daily.Get().huntFinished);
}

// ---- jars ----

struct JarCase {
    const char* name;
    bool folded;    // the icon sits in the folded part of the top bar
    bool huntOpen;  // the hunting ground is open when the task starts
    int smashes;    // on offer
    int toolbarClicks;
};

class JarTest : public DailyTest, public ::testing::WithParamInterface<JarCase> {};

TEST_P(JarTest, EveryOfferedSmashIsUsedThenTheWindowIsClosed) {
    const JarCase& c = GetParam();
    daily.Edit([&](sim::DailyState& s) {
        s.jarEvent = true;
        s.jarIconFolded = c.folded;
        s.smashes = c.smashes;
    });
    if (c.huntOpen) LeaveHuntingGroundOpen();
    JarSmash(ctx);
    const auto s = daily.Get();
    EXPECT_EQ(s.smashedJars.size(), static_cast<std::size_t>(c.smashes));
    EXPECT_EQ(s.smashes, 0);
    EXPECT_EQ(CountHits(sim::kFoldedToolbarAt.x, sim::kFoldedToolbarAt.y), c.toolbarClicks);
    EXPECT_EQ(CountHits(922, 35), 1) << "smashing started once";
    EXPECT_EQ(CountHits(940, 578), 1);
    EXPECT_TRUE(ctx.marks.daily.jarsDone.load());
    if (c.smashes >= 16) {
        std::vector<int> seen(16, 0);
        for (int k : s.smashedJars) ++seen[static_cast<std::size_t>(k)];
        EXPECT_GE(std::count_if(seen.begin(), seen.end(), [](int n) { return n > 0; }), 6) << "spread over the grid";
    }
}

INSTANTIATE_TEST_SUITE_P(Daily, JarTest,
                         ::testing::Values(JarCase{"shown", false, false, 3, 0},
                                           // Found on a later search, once the top bar has slid open.
                                           JarCase{"folded", true, false, 3, 1},
                                           // The city button brings the top bar back first.
                                           JarCase{"fromTheHunt", false, true, 3, 0},
                                           // Jars drawn at random over the whole grid.
                                           JarCase{"many", false, false, 16, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyTest, JarWindowThatStopsAnsweringEndsThroughTheRestart) {
    daily.Edit([](sim::DailyState& s) {
        s.jarEvent = true;
        s.smashes = 5;
        s.jarsStuck = true;
    });
    budget.Limit(120000);
    JarSmash(ctx);
    EXPECT_FALSE(ctx.state.running.load());
    EXPECT_EQ(ui.Timers(), (std::vector<std::pair<int, std::uint32_t>>{{kTimerRestartRefresh, 0}}));
    EXPECT_EQ(daily.Get().smashedJars.size(), 0u);
    EXPECT_FALSE(ctx.marks.daily.jarsDone.load()) << "tried again after the restart";
    for (int k = 0; k < 16; ++k) blind.push_back(daily::JarPoint(k));  // the clicks the stuck jars did not take
    leavesCityView = false;                                            // the restart reloads the page
}

TEST_F(DailyTest, StatusNumberShownMeansNoSmashingButDone) {
    daily.Edit([](sim::DailyState& s) {
        s.jarEvent = true;
        s.smashes = 0;
        s.jarStatus = 12;
    });
    JarSmash(ctx);
    EXPECT_EQ(CountHits(922, 35), 0);
    EXPECT_EQ(CountHits(940, 578), 1);
    EXPECT_TRUE(ctx.marks.daily.jarsDone.load());
}

TEST_F(DailyTest, NoJarIconMeansTriedAgainLater) {
    JarSmash(ctx);
    EXPECT_FALSE(ctx.marks.daily.jarsDone.load());
    ASSERT_EQ(Clicks().size(), 1u) << "only the city button";
    EXPECT_TRUE(Hit(Clicks()[0], 937, 537));
}

// ---- sign-in ----

TEST_F(DailyTest, SignInClaimsEveryRewardOncePerDay) {
    daily.Edit([](sim::DailyState& s) { s.signInEvent = true; });
    DailySignIn(ctx);
    auto s = daily.Get();
    EXPECT_TRUE(s.signedIn);
    EXPECT_EQ(s.rewards, (std::array<bool, 5>{true, true, true, true, true}));
    EXPECT_TRUE(ctx.marks.daily.signInDone.load());

    sim.ClearLog();
    DailySignIn(ctx);
    EXPECT_TRUE(Clicks().empty());

    // Each step's clearer clears its own mark only.
    ctx.marks.daily.huntDone.store(1);
    ctx.marks.daily.jarsDone.store(1);
    ClearSignInMark(ctx.marks);
    EXPECT_FALSE(ctx.marks.daily.signInDone.load());
    EXPECT_TRUE(ctx.marks.daily.jarsDone.load());
    ClearJarsMark(ctx.marks);
    EXPECT_FALSE(ctx.marks.daily.jarsDone.load());
    EXPECT_TRUE(ctx.marks.daily.huntDone.load());
    ClearHuntMark(ctx.marks);
    EXPECT_FALSE(ctx.marks.daily.huntDone.load());
}

TEST_F(DailyTest, SignInIconMissingLeavesTheMarkClear) {
    DailySignIn(ctx);
    EXPECT_TRUE(Clicks().empty());
    EXPECT_FALSE(ctx.marks.daily.signInDone.load());
}

}  // namespace
}  // namespace zrv
