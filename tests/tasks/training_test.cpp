/*
 * Runs GeneralTraining against a simulated list of 30 generals, ten to a page, and checks who was
 * trained, advanced or reborn and how the list was paged. A test ticks records in the settings,
 * prepares the same generals in the simulated game, calls the task and reads a copy of the state.
 * The countdown in the settings decides which calls do the work and carries over from call to
 * call. TearDown adds checks on stray clicks and open windows after every test.
 */
#include "tasks/training.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

#include "sim/screen_training.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

using testing::TaskTest;

class TrainingTest : public TaskTest {
protected:
    // Interval and countdown of 1 let the very first call do the work; tests about the interval
    // set their own values.
    TrainingTest() {
        game.Attach(sim, clock);
        settings.scanInterval = 1;
        settings.trainingCountdown = 1;
    }
    // Holds for every test in this group: clicks that hit nothing must be listed in blind
    // beforehand, and no window may be left open.
    void TearDown() override {
        TaskTest::TearDown();
        ExpectNoStrayClicks(game.StrayClicks(), blind);
        EXPECT_FALSE(game.WindowOpen()) << "the task leaves the game on the city view";
    }
    // Ticks a general in the settings. A value of 0 means ticked, while the -1 from the base
    // fixture means off. The separate anyTraining switch is set along with it. Records count from
    // 0.
    void Train(int record, int time = 0, int intensity = 0) {
        settings.generalTraining[static_cast<std::size_t>(record)].on = 0;
        settings.generalTraining[static_cast<std::size_t>(record)].timeChoice = time;
        settings.generalTraining[static_cast<std::size_t>(record)].intensityChoice = intensity;
        settings.anyTraining = 1;
    }
    // Uses the same convention as training, 0 for ticked, but its own field and switch, so a
    // general can be ticked for one without the other.
    void Rebirth(int record) {
        settings.generalTraining[static_cast<std::size_t>(record)].rebirth = 0;
        settings.anyRebirth = 1;
    }
    void Edit(const std::function<void(sim::TrainingState&)>& f) { game.Edit(f); }
    // The game's side of the setup: gives these generals a train button. Train only changes the
    // settings, so a general that should end up training needs both.
    void Trainable(const std::vector<int>& records) {
        Edit([&](auto& s) {
            for (int k : records) s.generals[static_cast<std::size_t>(k)].trainable = true;
        });
    }
    sim::TrainingState Game() const { return game.Get(); }

    // Owns the simulated game. It must stay declared before game, which is bound to the object it
    // points to.
    std::unique_ptr<sim::TrainingFamily> family = sim::MakeTrainingFamily();
    sim::TrainingFamily& game = *family;
    std::vector<ScreenPoint> blind;  // clicks the task makes on purpose where nothing answers
};

struct PagingCase {
    const char* name;
    std::vector<int> records;
    int nextPageClicks;
};

class PagingTest : public TrainingTest, public ::testing::WithParamInterface<PagingCase> {};

// The clicks follow from the highest page needed, record / 10: record 12 is on page 1 and costs
// one click, record 25 is on page 2 and costs two, even when page 1 holds nothing to do. Records
// 10 and 19 share page 1, so the second adds no click.
TEST_P(PagingTest, PagesForwardTheFirstTimeAPageIsReached) {
    for (int k : GetParam().records) Train(k);
    Trainable(GetParam().records);
    GeneralTraining(ctx);
    const auto s = Game();
    EXPECT_EQ(s.nextPageClicks, GetParam().nextPageClicks);
    for (int k = 0; k < 30; ++k) {
        const bool ticked = std::count(GetParam().records.begin(), GetParam().records.end(), k) != 0;
        EXPECT_EQ(s.generals[static_cast<std::size_t>(k)].training, ticked) << "general " << k + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Training, PagingTest,
    ::testing::Values(PagingCase{"page0", {0, 4, 9}, 0}, PagingCase{"record12", {12}, 1},
                      PagingCase{"pages0and2", {3, 25}, 2}, PagingCase{"page1twice", {10, 19}, 1},
                      PagingCase{"every_row_of_the_last_page", {20, 21, 22, 23, 24, 25, 26, 27, 28, 29}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrainingTest, EachGeneralGetsItsDurationAndIntensity) {
    // General, duration, intensity: every option of both lists.
    const std::tuple<int, int, int> choices[] = {{3, 0, 1}, {12, 1, 2}, {13, 2, 3}, {25, 3, 4}, {27, 4, 0}};
    for (auto [k, time, intensity] : choices) {
        Train(k, time, intensity);
        Trainable({k});
    }
    GeneralTraining(ctx);
    const auto s = Game();
    for (auto [k, time, intensity] : choices) {
        const auto& g = s.generals[static_cast<std::size_t>(k)];
        EXPECT_TRUE(g.training) << k;
        EXPECT_EQ(g.duration, time) << k;
        EXPECT_EQ(g.intensity, intensity) << k;
    }
}

TEST_F(TrainingTest, RowWithoutTheTrainButtonIsSkipped) {
    Train(3);
    Train(5);
    Trainable({5});
    Edit([](auto& s) { s.generals[3].training = true; });  // already training: no train button
    GeneralTraining(ctx);
    // Still -1: no duration was chosen for the skipped general. The row after it is trained all
    // the same, so a skip does not end the pass.
    EXPECT_EQ(Game().generals[3].duration, -1);
    EXPECT_TRUE(Game().generals[5].training);
}

TEST_F(TrainingTest, RapidAdvanceOnlyForATickedGeneral) {
    settings.rapidAdvanceOn = 1;
    // This setting counts generals from 1, unlike the records: general 5 is record 4, which is why
    // Train(4) below makes it eligible.
    settings.rapidAdvanceGeneral = 5;
    Train(2);
    Trainable({2});
    GeneralTraining(ctx);
    EXPECT_EQ(Game().advanceClicks, 0) << "general 5 is not ticked for training";

    Train(4);
    Trainable({4});
    GeneralTraining(ctx);
    EXPECT_TRUE(Game().generals[4].training);
    EXPECT_EQ(Game().advanceClicks, 3) << "until the result shows";
    // Three clicks at 100 merit each leave 99700.
    EXPECT_EQ(Game().merit, 100000 - 3 * 100);
}

TEST_F(TrainingTest, RapidAdvanceStopsWhenMeritIsShortUnlessIgnored) {
    settings.rapidAdvanceOn = 1;
    settings.rapidAdvanceGeneral = 1;
    Train(0);
    // One advance takes 150 merit down to 50, less than the next one costs, so the first call
    // stops after one click although five are needed.
    Edit([](auto& s) {
        s.merit = 150;
        s.advanceCost = 100;
        s.advancesNeeded = 5;
    });
    GeneralTraining(ctx);
    EXPECT_EQ(Game().advanceClicks, 1);
    EXPECT_TRUE(game.StrayClicks().empty());

    // Merit already short: the one press the check needs is answered by the
    // game's notice and changes nothing.
    GeneralTraining(ctx);
    EXPECT_EQ(Game().advanceClicks, 1);
    // Attempts count refused presses as well, clicks only the accepted ones: one of each so far.
    EXPECT_EQ(Game().advanceAttempts, 2);
    EXPECT_TRUE(game.StrayClicks().empty());

    // Ignoring merit, the task keeps pressing a button the game refuses.
    settings.ignoreMerit = 1;
    GeneralTraining(ctx);
    EXPECT_EQ(Game().advanceClicks, 1);
    EXPECT_EQ(Game().advanceAttempts, 2 + 30) << "bounded at 30 clicks";
    EXPECT_TRUE(game.StrayClicks().empty());
}

// Starting from 3, two calls only count down and the third works and starts the count again, so
// call 6 is the next to work. The default tab is clicked on all six calls, whether or not there
// was work.
TEST_F(TrainingTest, WorkRunsEveryNthCallAndTheDefaultTabEveryCall) {
    settings.scanInterval = 3;
    settings.trainingCountdown = 3;
    Train(0);
    Trainable({0});
    std::vector<int> workCalls;
    for (int call = 1; call <= 6; ++call) {
        // The counter only grows, so a rise during this call marks it as a working call.
        const int before = Game().workTabClicks;
        GeneralTraining(ctx);
        if (Game().workTabClicks > before) workCalls.push_back(call);
        EXPECT_EQ(Game().defaultTabClicks, call);
        EXPECT_FALSE(game.AloneGame().workTab) << "the side panel is back on its default tab";
    }
    EXPECT_EQ(workCalls, (std::vector<int>{3, 6}));
    EXPECT_TRUE(Game().generals[0].training);
}

TEST_F(TrainingTest, IntervalZeroWorksOnEveryCall) {
    settings.scanInterval = 0;
    settings.trainingCountdown = 0;
    for (int call = 0; call < 3; ++call) GeneralTraining(ctx);
    EXPECT_EQ(Game().workTabClicks, 3);
    // The countdown stays at 0 and does not run below it.
    EXPECT_EQ(settings.trainingCountdown, 0);
}

TEST_F(TrainingTest, GeneralsWindowThatNeverShowsItsNumberIsTriedAgainNextCall) {
    settings.scanInterval = 5;
    Train(0);
    Trainable({0});
    // So many retries that the task gives up before the window is ready.
    Edit([](auto& s) { s.readyAfterRetries = 1000; });
    GeneralTraining(ctx);
    EXPECT_EQ(CountHits(979, 485), 1) << "the world map";
    EXPECT_EQ(CountHits(937, 537), 1) << "then the city";
    EXPECT_FALSE(Game().generals[0].training);
    // The countdown is started again only after a successful pass. Left below 2, it makes the next
    // call work at once instead of four calls later; the success below then sets it to 5.
    EXPECT_LT(settings.trainingCountdown, 2) << "not reset";

    Edit([](auto& s) { s.readyAfterRetries = 0; });
    GeneralTraining(ctx);
    EXPECT_TRUE(Game().generals[0].training);
    EXPECT_EQ(settings.trainingCountdown, 5);
}

TEST_F(TrainingTest, TrainingAndRebirthInOneCall) {
    Train(1);
    Train(25);
    Trainable({1, 25});
    Rebirth(4);
    Rebirth(29);
    Edit([](auto& s) {
        // Two clicks per pass are expected although the list starts on page 2, so each pass has to
        // go back to the first page before paging forward.
        s.page = 2;  // the list was left on its last page
        s.generals[4].requiredFirst = 50;
        s.generals[29].level = 90;
        s.generals[29].requiredSecond = 80;
    });
    GeneralTraining(ctx);
    const auto s = Game();
    EXPECT_TRUE(s.generals[1].training);
    EXPECT_TRUE(s.generals[25].training);
    EXPECT_TRUE(s.generals[4].reborn);
    EXPECT_TRUE(s.generals[29].reborn);
    // Training pages forward for record 25 and rebirth again for record 29, two clicks each: the
    // passes do not share their paging.
    EXPECT_EQ(s.nextPageClicks, 2 + 2);
}

struct RebirthCase {
    const char* name;
    // The general's level and the two places where the required level may be shown; -1 stands for
    // a number that cannot be read.
    int level, first, second;
    bool reborn;
};

class RebirthTest : public TrainingTest, public ::testing::WithParamInterface<RebirthCase> {};

// Rebirth needs a level at or above the required one: 60 against 60 passes, 59 does not. A level
// of 245 counts as 45, so it meets 45 but not 50. The second place is used when the first is
// unreadable. With no readable requirement, or no readable level, nothing is reborn.
TEST_P(RebirthTest, LevelAgainstTheRequiredLevel) {
    const RebirthCase& c = GetParam();
    Rebirth(14);
    Edit([&](auto& s) {
        s.generals[14].level = c.level;
        s.generals[14].requiredFirst = c.first;
        s.generals[14].requiredSecond = c.second;
    });
    GeneralTraining(ctx);
    EXPECT_EQ(Game().generals[14].reborn, c.reborn);
    // Record 14 is on page 1, so one click is spent whatever the outcome.
    EXPECT_EQ(Game().nextPageClicks, 1);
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
