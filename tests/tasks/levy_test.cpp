/*
 * Runs LevyAndSalary against a simulated levy screen and checks its result by the recorded
 * answers, the logged clicks and the daily salary mark. Each test sets what the game offers
 * through Offer or levy.Edit, calls the task one or more times, then reads the simulator's
 * counters. The simulator state and the click log carry over between calls within a test, so
 * several checks compare with an earlier count or clear the log first.
 */
#include "tasks/levy.h"

#include <gtest/gtest.h>

#include "sim/screen_levy.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

using testing::TaskTest;

class LevyTest : public TaskTest {
protected:
    // The base teardown runs first, then the two checks that hold for every test in the fixture,
    // whatever its body asserted.
    void TearDown() override {
        TaskTest::TearDown();
        ExpectNoStrayClicks(levy.StrayClicks());
        EXPECT_FALSE(levy.WindowOpen()) << "the task leaves the game on the city view";
    }
    LevyTest() {
        levy.Attach(sim, clock);
        settings.levy = 1;
    }
    // The question is a row index of LevyEventSignatures; -1 stands for a question the table does
    // not hold. The salary flag is written on each call, so a plain Offer(0) also withdraws an
    // earlier salary offer.
    void Offer(int question, bool salary = false) {
        levy.Edit([&](sim::LevyState& s) {
            s.levyOffered = true;
            s.question = question;
            s.salaryOffered = salary;
        });
    }
    std::unique_ptr<sim::LevyFamily> family = sim::MakeLevyFamily();
    // Bound to *family, so it must stay declared after it: members are initialised in declaration
    // order.
    sim::LevyFamily& levy = *family;
};

TEST_F(LevyTest, EveryKnownQuestionGetsItsAnswerFromTheTable) {
    for (int row = 0; row < kLevyEventCount; ++row) {
        SCOPED_TRACE(row);
        ASSERT_EQ(sim::SplitSignature(std::string(LevyEventSignatures[row].question), levy::kQuestionText.w).size(),
                  static_cast<std::size_t>(levy::kQuestionText.w))
            << "the recorded question does not fit the question rectangle";
        Offer(row);
        // Answers pile up over the rows, so each row is checked by growth of one and by the last
        // entry.
        const std::size_t before = levy.Get().answers.size();
        LevyAndSalary(ctx);
        const auto answers = levy.Get().answers;
        ASSERT_EQ(answers.size(), before + 1);
        EXPECT_EQ(answers.back(), LevyEventSignatures[row].answer);
        EXPECT_FALSE(levy.WindowOpen()) << "the levy window is closed afterwards";
    }
}

TEST_F(LevyTest, FirstRowIsAnsweredAtTheFirstAnswerPoint) {
    Offer(0);
    LevyAndSalary(ctx);
    EXPECT_EQ(CountHits(390, 440), 1);
    EXPECT_EQ(CountHits(390, 458), 0);
    // menu, levy button, its confirmation, answer, close
    ASSERT_EQ(Clicks().size(), 5u);
    EXPECT_TRUE(Hit(Clicks()[0], 120, 144));
    EXPECT_TRUE(Hit(Clicks()[1], 432, 251));
    EXPECT_TRUE(Hit(Clicks()[2], 502, 361));
    EXPECT_TRUE(Hit(Clicks()[4], 802, 120));
}

TEST_F(LevyTest, LookupIsExactAndUntrimmed) {
    const std::string row0(LevyEventSignatures[0].question);
    // The lookup returns 1 or 2 for an answer and 0 for no match; one character missing or added
    // at the front is enough to lose the match.
    EXPECT_EQ(LevyAnswerFor(row0), 1);
    EXPECT_EQ(LevyAnswerFor(row0.substr(1)), 0);
    EXPECT_EQ(LevyAnswerFor("0" + row0), 0);
    EXPECT_EQ(LevyAnswerFor(""), 0);
    EXPECT_EQ(LevyAnswerFor(LevyEventSignatures[48].question), 2);
}

TEST_F(LevyTest, UnknownQuestionGetsBothAnswersOverManyCalls) {
    // The answer to an unknown question varies between calls, so one call proves nothing; over 40
    // calls both answers must turn up.
    for (int i = 0; i < 40; ++i) {
        Offer(-1);
        LevyAndSalary(ctx);
    }
    const auto answers = levy.Get().answers;
    ASSERT_EQ(answers.size(), 40u);
    EXPECT_GT(std::count(answers.begin(), answers.end(), 1), 0);
    EXPECT_GT(std::count(answers.begin(), answers.end(), 2), 0);
}

TEST_F(LevyTest, NoLevyMarkNoClick) {
    LevyAndSalary(ctx);
    EXPECT_TRUE(Clicks().empty());
    settings.levy = 0;
    Offer(0);
    LevyAndSalary(ctx);
    EXPECT_TRUE(Clicks().empty()) << "levy off: the mark is ignored";
}

TEST_F(LevyTest, LevyOnSalaryOffClicksNoSalaryAnywhere) {
    settings.salary = -1;  // 功能3 off
    Offer(0, /*salary=*/true);
    LevyAndSalary(ctx);
    // The first call uses up the levy; the second sees only the salary mark, which must be ignored
    // too.
    LevyAndSalary(ctx);
    const auto s = levy.Get();
    EXPECT_EQ(s.levies, 1);
    EXPECT_EQ(s.salariesFromLevy, 0);
    EXPECT_EQ(s.salaries, 0);
    EXPECT_EQ(CountHits(283, 158), 0);
    EXPECT_EQ(CountHits(623, 547), 0);
}

TEST_F(LevyTest, SalaryInsideTheLevyWhenBothAreOn) {
    settings.salary = 0;
    // No salary mark is offered here, so the one salary counted can only come from inside the levy
    // window.
    Offer(3);
    const std::uint64_t before = clock.SleptMs();
    LevyAndSalary(ctx);
    EXPECT_EQ(levy.Get().salariesFromLevy, 1);
    EXPECT_GE(clock.SleptMs() - before, 3000u);
}

TEST_F(LevyTest, SalaryCollectedOnTheFirstCallThatSeesItsMarkThenOncePerDay) {
    settings.salary = 0;
    LevyAndSalary(ctx);
    EXPECT_EQ(levy.Get().salaries, 0);
    EXPECT_FALSE(ctx.marks.levy.salaryDone.load()) << "no mark: not an attempt";

    levy.Edit([](sim::LevyState& s) { s.salaryOffered = true; });
    LevyAndSalary(ctx);
    EXPECT_EQ(levy.Get().salaries, 1);
    EXPECT_TRUE(ctx.marks.levy.salaryDone.load());

    levy.Edit([](sim::LevyState& s) { s.salaryOffered = true; });
    sim.ClearLog();
    LevyAndSalary(ctx);
    EXPECT_TRUE(Clicks().empty()) << "done for today";

    ClearLevyDailyMarks(ctx.marks);
    // The offer made before the previous call was not taken, so it still stands and no new Edit is
    // needed.
    LevyAndSalary(ctx);
    EXPECT_EQ(levy.Get().salaries, 2) << "the daily reset lets it run again";
}

TEST_F(LevyTest, SalaryPaidFromItsConfirmationOnTheDaysTheGameAsks) {
    settings.salary = 0;
    levy.Edit([](sim::LevyState& s) {
        s.salaryOffered = true;
        s.salaryByPopup = true;
    });
    LevyAndSalary(ctx);
    EXPECT_EQ(levy.Get().salaries, 1);
    EXPECT_EQ(CountHits(97, 142), 0) << "no salary window to open";
    EXPECT_TRUE(ctx.marks.levy.salaryDone.load());
}

}  // namespace
}  // namespace zrv
