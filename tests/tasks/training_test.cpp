#include "tasks/training.h"

#include <gtest/gtest.h>

#include "sim/screen_training.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

using testing::TaskTest;

class TrainingTest : public TaskTest {
protected:
    void TearDown() override {
        TaskTest::TearDown();
        ExpectNoStrayClicks(screen.StrayClicks());
    }
    TrainingTest() {
        screen.Attach(sim);
        settings.scanInterval = 1;
        settings.trainingCountdown = 1;
    }
    void Train(int record, int time = 0, int intensity = 0) {
        settings.generalTraining[static_cast<std::size_t>(record)].on = 0;
        settings.generalTraining[static_cast<std::size_t>(record)].timeChoice = time;
        settings.generalTraining[static_cast<std::size_t>(record)].intensityChoice = intensity;
        settings.anyTraining = 1;
    }
    void Rebirth(int record) {
        settings.generalTraining[static_cast<std::size_t>(record)].rebirth = 0;
        settings.anyRebirth = 1;
    }
    void Edit(const std::function<void(sim::TrainingScreen::State&)>& f) {
        auto s = screen.Get();
        f(s);
        screen.Set(s);
    }
    void Trainable(const std::vector<int>& records) {
        Edit([&](auto& s) {
            for (int k : records) s.generals[static_cast<std::size_t>(k)].trainable = true;
        });
    }
    // Index in the click log of the first exact click at (x, y), or -1.
    int FirstExact(int x, int y) const {
        const auto clicks = Clicks();
        for (std::size_t i = 0; i < clicks.size(); ++i)
            if (clicks[i].x == x && clicks[i].y == y) return static_cast<int>(i);
        return -1;
    }
    sim::TrainingScreen screen;
};

struct PagingCase {
    const char* name;
    std::vector<int> records;
    int nextPageClicks;
};

class PagingTest : public TrainingTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(PagingTest, PagesForwardTheFirstTimeAPageIsReached) {
    for (int k : GetParam().records) Train(k);
    Trainable(GetParam().records);
    GeneralTraining(ctx);
    const auto s = screen.Get();
    EXPECT_EQ(s.nextPageClicks, GetParam().nextPageClicks);
    for (int k : GetParam().records) EXPECT_TRUE(s.generals[static_cast<std::size_t>(k)].training) << k;
    int trained = 0;
    for (const auto& g : s.generals) trained += g.training ? 1 : 0;
    EXPECT_EQ(trained, static_cast<int>(GetParam().records.size()));
}

INSTANTIATE_TEST_SUITE_P(Training, PagingTest,
                         ::testing::Values(PagingCase{"page0", {0, 9}, 0}, PagingCase{"record12", {12}, 1},
                                           PagingCase{"pages0and2", {3, 25}, 2}, PagingCase{"page1twice", {10, 19}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrainingTest, RecordTwelveClicksNextPageOnceThenItsRow) {
    Train(12, 2, 4);
    Trainable({12});
    GeneralTraining(ctx);
    const int page = FirstExact(283, 190);
    ASSERT_GE(page, 0);
    const auto clicks = Clicks();
    bool rowAfter = false;
    for (std::size_t i = static_cast<std::size_t>(page) + 1; i < clicks.size(); ++i)
        rowAfter = rowAfter || Hit(clicks[i], 291, 274);
    EXPECT_TRUE(rowAfter) << "row 2's point after the page change";
    const auto g = screen.Get().generals[12];
    EXPECT_EQ(g.duration, 2);
    EXPECT_EQ(g.intensity, 4);
    EXPECT_GE(FirstExact(460, 296), 0);
    EXPECT_GE(FirstExact(460, 353), 0);
}

TEST_F(TrainingTest, RowWithoutTheTrainButtonIsSkipped) {
    Train(3);
    GeneralTraining(ctx);
    EXPECT_EQ(screen.Get().generals[3].trainClicks, 0);
    EXPECT_EQ(FirstExact(training::kDurationBox.x, training::kDurationBox.y), -1);
}

TEST_F(TrainingTest, RapidAdvanceOnlyForATickedGeneral) {
    settings.rapidAdvanceOn = 1;
    settings.rapidAdvanceGeneral = 5;
    Train(2);
    Trainable({2});
    GeneralTraining(ctx);
    EXPECT_EQ(screen.Get().advanceClicks, 0) << "record 4 is not ticked for training";

    Train(4);
    GeneralTraining(ctx);
    EXPECT_EQ(screen.Get().advanceClicks, 3) << "until the result shows";
}

TEST_F(TrainingTest, RapidAdvanceStopsWhenMeritIsShortUnlessIgnored) {
    settings.rapidAdvanceOn = 1;
    settings.rapidAdvanceGeneral = 1;
    Train(0);
    Edit([](auto& s) {
        s.merit = 150;
        s.advanceCost = 100;
        s.advancesNeeded = 5;
    });
    GeneralTraining(ctx);
    EXPECT_EQ(screen.Get().advanceClicks, 1);

    settings.ignoreMerit = 1;
    GeneralTraining(ctx);
    EXPECT_EQ(screen.Get().advanceClicks, 1 + 30) << "bounded at 30 clicks";
}

TEST_F(TrainingTest, WorkRunsEveryNthCallAndTheDefaultTabEveryCall) {
    settings.scanInterval = 3;
    settings.trainingCountdown = 3;
    Train(0);
    Trainable({0});
    std::vector<int> workCalls;
    for (int call = 1; call <= 6; ++call) {
        const int before = screen.Get().workTabClicks;
        GeneralTraining(ctx);
        if (screen.Get().workTabClicks > before) workCalls.push_back(call);
    }
    EXPECT_EQ(workCalls, (std::vector<int>{3, 6}));
    EXPECT_EQ(screen.Get().defaultTabClicks, 6);
}

TEST_F(TrainingTest, IntervalZeroWorksOnEveryCall) {
    settings.scanInterval = 0;
    settings.trainingCountdown = 0;
    for (int call = 0; call < 3; ++call) GeneralTraining(ctx);
    EXPECT_EQ(screen.Get().workTabClicks, 3);
    EXPECT_EQ(settings.trainingCountdown, 0);
}

TEST_F(TrainingTest, GeneralsWindowThatNeverShowsItsNumberIsTriedAgainNextCall) {
    settings.scanInterval = 5;
    Train(0);
    Trainable({0});
    Edit([](auto& s) { s.readyAfterRetries = 1000; });
    GeneralTraining(ctx);
    EXPECT_EQ(CountHits(kWorldMapButton.x, kWorldMapButton.y), 1);
    EXPECT_EQ(CountHits(kCityButton.x, kCityButton.y), 1);
    EXPECT_LT(settings.trainingCountdown, 2) << "not reset";
    ExpectNoStrayClicks(screen.TakeStrayClicks());

    Edit([](auto& s) { s.readyAfterRetries = 0; });
    sim.ClearLog();
    GeneralTraining(ctx);
    EXPECT_TRUE(screen.Get().generals[0].training);
    EXPECT_EQ(settings.trainingCountdown, 5);
}

struct RebirthCase {
    const char* name;
    int level, first, second;
    bool reborn;
};

class RebirthTest : public TrainingTest, public ::testing::WithParamInterface<RebirthCase> {};

TEST_P(RebirthTest, LevelAgainstTheRequiredLevel) {
    const RebirthCase& c = GetParam();
    Rebirth(14);
    Edit([&](auto& s) {
        s.generals[14].level = c.level;
        s.generals[14].requiredFirst = c.first;
        s.generals[14].requiredSecond = c.second;
    });
    GeneralTraining(ctx);
    EXPECT_EQ(screen.Get().generals[14].reborn, c.reborn);
    EXPECT_EQ(screen.Get().nextPageClicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Training, RebirthTest,
                         ::testing::Values(RebirthCase{"reached", 60, 60, -1, true},
                                           RebirthCase{"short", 59, 60, -1, false},
                                           RebirthCase{"star_245_is_45", 245, 45, -1, true},
                                           RebirthCase{"star_245_below_50", 245, 50, -1, false},
                                           RebirthCase{"second_place", 80, -1, 80, true},
                                           RebirthCase{"second_place_short", 70, -1, 80, false},
                                           RebirthCase{"both_places_unreadable", 90, -1, -1, false},
                                           RebirthCase{"level_unreadable", -1, 10, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zrv
