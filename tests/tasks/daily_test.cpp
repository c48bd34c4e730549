#include "tasks/daily.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "sim/screen_daily.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

using testing::TaskTest;
using Animal = sim::DailyScreen::Animal;

class DailyTest : public TaskTest {
protected:
    void TearDown() override {
        TaskTest::TearDown();
        ExpectNoStrayClicks(screen.StrayClicks());
    }
    DailyTest() {
        screen.Attach(sim);
        settings.hunting = 1;
        settings.smashJars = 1;
        settings.signIn = 1;
    }
    void Edit(const std::function<void(sim::DailyScreen::State&)>& f) {
        auto s = screen.Get();
        f(s);
        screen.Set(s);
    }
    sim::DailyScreen screen;
};

// ---- hunting ----

struct HuntCase {
    const char* name;
    std::vector<Animal> animals;
    int overAfterCatches;
    int expectedAnimalClicks;
};

class HuntTest : public DailyTest, public ::testing::WithParamInterface<HuntCase> {};

TEST_P(HuntTest, SameAnimalRuleWithinFiftyPixels) {
    const HuntCase& c = GetParam();
    Edit([&](auto& s) {
        s.animals = c.animals;
        s.overAfterCatches = c.overAfterCatches;
    });
    AutoHunt(ctx);
    EXPECT_EQ(screen.Get().animalClicks, c.expectedAnimalClicks);
    EXPECT_TRUE(ctx.marks.daily.huntDone.load());
    EXPECT_TRUE(screen.Get().huntLeft) << "left by the corner button";
}

INSTANTIATE_TEST_SUITE_P(
    Daily, HuntTest,
    ::testing::Values(
        // The second pattern is found 20 px from the first one clicked: the same animal.
        HuntCase{"near", {{0, 300, 300}, {1, 320, 310}}, 1, 1},
        // 60 px apart horizontally: two animals.
        HuntCase{"apart", {{0, 300, 300}, {1, 360, 300}}, 2, 2},
        // 60 px apart vertically only: two animals as well.
        HuntCase{"below", {{2, 400, 200}, {3, 420, 260}}, 2, 2},
        // Every pattern, far apart, each with its own click offset.
        HuntCase{
            "all", {{0, 100, 120}, {1, 200, 200}, {2, 300, 280}, {3, 400, 360}, {4, 500, 120}, {5, 600, 200}}, -1, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyTest, HuntPressesTheStartButtonAndClicksAnimalsAtTheirOffsets) {
    Edit([](auto& s) {
        s.huntButton = true;
        s.animals = {{5, 600, 200}};
    });
    AutoHunt(ctx);
    EXPECT_EQ(CountHits(521, 208), 1);
    EXPECT_EQ(CountHits(280, 150), 1);
    EXPECT_EQ(CountHits(639, 210), 1) << "pattern 5 is clicked 39 right and 10 down";
    EXPECT_TRUE(ctx.marks.daily.huntDone.load());
}

TEST_F(DailyTest, HuntOffOrDoneDoesNothing) {
    settings.hunting = 0;
    AutoHunt(ctx);
    settings.hunting = 1;
    ctx.marks.daily.huntDone.store(1);
    AutoHunt(ctx);
    EXPECT_TRUE(Clicks().empty());
}

TEST_F(DailyTest, StoppedHuntLeavesTheMarkClear) {
    Edit([](auto& s) { s.animals = {{0, 300, 300}, {1, 500, 300}}; });
    sim.SetClickHandler([&](const sim::Click& c) {
        screen.OnClick(c);
        if (screen.Get().catches == 1) ctx.state.running.store(false);
    });
    AutoHunt(ctx);
    EXPECT_FALSE(ctx.marks.daily.huntDone.load());
}

// ---- jars ----

TEST_F(DailyTest, JarIconFoundOnlyAfterTheTopBarIsUnfolded) {
    Edit([](auto& s) {
        s.jarEvent = true;
        s.jarIconFolded = true;
        s.smashes = 3;
    });
    JarSmash(ctx);
    const auto s = screen.Get();
    EXPECT_TRUE(s.topBarUnfolded);
    EXPECT_EQ(CountHits(sim::DailyScreen::kToolbarX, sim::DailyScreen::kToolbarY), 1);
    EXPECT_EQ(s.smashedJars.size(), 3u);
    EXPECT_EQ(CountHits(922, 35), 1) << "smashing started once";
    EXPECT_EQ(CountHits(940, 578), 1);
    EXPECT_TRUE(ctx.marks.daily.jarsDone.load());
}

TEST_F(DailyTest, JarsAreDrawnAtRandomOverTheWholeGrid) {
    Edit([](auto& s) {
        s.jarEvent = true;
        s.smashes = 16;
    });
    JarSmash(ctx);
    const auto s = screen.Get();
    EXPECT_EQ(s.smashes, 0);
    std::vector<int> seen(daily::kJarCount, 0);
    for (int k : s.smashedJars) ++seen[static_cast<std::size_t>(k)];
    EXPECT_GE(std::count_if(seen.begin(), seen.end(), [](int n) { return n > 0; }), 6) << "spread over the grid";
    EXPECT_TRUE(ctx.marks.daily.jarsDone.load());
}

TEST_F(DailyTest, JarWindowThatStopsAnsweringEndsThroughTheRestart) {
    Edit([](auto& s) {
        s.jarEvent = true;
        s.smashes = 5;
        s.jarsStuck = true;
    });
    budget.Limit(120000);
    JarSmash(ctx);
    EXPECT_FALSE(budget.Exceeded());
    EXPECT_FALSE(ctx.state.running.load());
    EXPECT_EQ(ui.Timers(), (std::vector<std::pair<int, std::uint32_t>>{{kTimerRestartRefresh, 0}}));
    EXPECT_EQ(screen.Get().smashedJars.size(), 0u);
    EXPECT_FALSE(ctx.marks.daily.jarsDone.load()) << "tried again after the restart";
    std::vector<ScreenPoint> jars;
    for (int k = 0; k < daily::kJarCount; ++k) jars.push_back(daily::JarPoint(k));
    ExpectNoStrayClicks(screen.TakeStrayClicks(), jars);  // the clicks the stuck window did not take
}

TEST_F(DailyTest, StatusNumberShownMeansNoSmashingButDone) {
    Edit([](auto& s) {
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
    Edit([](auto& s) { s.signInEvent = true; });
    DailySignIn(ctx);
    auto s = screen.Get();
    EXPECT_TRUE(s.signedIn);
    EXPECT_EQ(s.rewards, 5);
    EXPECT_EQ(CountHits(802, 120), 1);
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
