// Development investment against the simulated development map standing
// alone: plots showing gold, the investment form, the price and the silver.
// Every test asserts what came of it in the game, an empty stray-click log
// (but for the corner clicks after a refused payment) and the game left on
// the city view, within a budget of virtual time.
#include "tasks/development_investment.h"

#include <gtest/gtest.h>
#include <vector>

#include "sim/screen_city.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

using testing::TaskTest;

// Fixture with the simulated map attached, investing switched on, and category 0 with amount 1
// chosen, which the first test shows to be an investment of 1000. A test changes just what it is
// about and inherits the checks in TearDown.
class InvestTest : public TaskTest {
protected:
    InvestTest() {
        invest.Attach(sim, clock);
        settings.investOn = 1;
        Choose(0, 1);
        budget.Limit(3 * 60 * 1000);
    }
    // `blind` is read after the test body has run, so a test may name its expected misses at
    // whatever point they become known.
    void TearDown() override {
        TaskTest::TearDown();
        ExpectNoStrayClicks(invest.StrayClicks(), blind);
        EXPECT_FALSE(invest.WindowOpen()) << "the task leaves the game on the city view";
    }
    // One category and one amount (0 ... 2) chosen.
    void Choose(int category, int amount) {
        // On these rows 0 means chosen and -1 not chosen. Clearing both tables first makes a
        // second call replace the earlier choice instead of adding to it.
        for (auto& k : settings.investKinds) k.on = -1;
        for (auto& a : settings.investAmounts) a.on = -1;
        settings.investKinds[static_cast<std::size_t>(category)].on = 0;
        settings.investAmounts[static_cast<std::size_t>(amount)].on = 0;
    }
    // Plots count from 0. Clearing the map first keeps gold of an earlier case from outbidding the
    // plots named here.
    void Gold(std::vector<std::pair<int, int>> plots) {
        invest.Edit([&](sim::InvestState& s) {
            s.gold.fill(0);
            for (auto [plot, count] : plots) s.gold[static_cast<std::size_t>(plot)] = count;
        });
    }
    void Silver(long long silver) { invest.AloneGame().silver = silver; }
    std::vector<sim::InvestState::Investment> Investments() const { return invest.Get().investments; }

    // `family` owns the simulation and `invest` refers into it, so `family` has to be declared
    // first: members are initialised in order of declaration.
    std::unique_ptr<sim::InvestFamily> family = sim::MakeInvestFamily();
    sim::InvestFamily& invest = *family;
    std::vector<ScreenPoint> blind;
};

TEST_F(InvestTest, InvestmentGoesToThePlotShowingTheMostGold) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> gold;
        std::uint32_t goldLoadMs;
        int plot;
    };
    // In "last plot" a single pixel decides, 51 against 50, and the winner is index 23. A count
    // that is slightly off, or a loop that ends one plot early, would pick plot 0.
    const Case cases[] = {
        {"richest", {{3, 40}, {7, 300}, {20, 120}}, 0, 7},
        {"last plot", {{0, 50}, {23, 51}}, 0, 23},
        {"the gold shows late", {{12, 90}}, 4000, 12},
        // Nine pixels after every retry: that plot all the same.
        {"poor map", {{15, 9}, {2, 4}}, 0, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gold(c.gold);
        // The simulated game lives on through the loop, so the investment of the previous case is
        // removed; otherwise the size check would find two.
        invest.Edit([&](sim::InvestState& s) {
            s.open = true;
            s.goldLoadMs = c.goldLoadMs;
            s.investments.clear();
        });
        Silver(1000000);
        DevelopmentInvestment(ctx);
        ASSERT_EQ(Investments().size(), 1u);
        EXPECT_EQ(Investments()[0].plot, c.plot);
        EXPECT_EQ(Investments()[0].category, 0);
        EXPECT_EQ(Investments()[0].amount, 1000);
        EXPECT_EQ(invest.AloneGame().silver, 1000000 - sim::InvestPrice(1000));
    }
}

TEST_F(InvestTest, PaysOnlyWhenTheSilverCoversThePrice) {
    struct Case {
        int amount;  // 0 ... 2
        long long silver;
        bool paid;
    };
    // The first two cases sit on either side of the limit for amount 2: one silver short cancels
    // the form, exactly the price pays. The comparison is therefore "silver at least the price".
    const Case cases[] = {
        {2, sim::InvestPrice(2000) - 1, false},
        {2, sim::InvestPrice(2000), true},
        {0, sim::InvestPrice(500), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.silver);
        Choose(3, c.amount);
        Gold({{5, 80}});
        invest.Edit([](sim::InvestState& s) {
            s.open = true;
            s.investments.clear();
            s.cancels = 0;
        });
        Silver(c.silver);
        DevelopmentInvestment(ctx);
        EXPECT_EQ(Investments().size(), c.paid ? 1u : 0u);
        // An unpaid form is closed by the task's own cancel. The refusal count of 0 tells this
        // apart from a payment the game turned down.
        EXPECT_EQ(invest.Get().cancels, c.paid ? 0 : 1);
        EXPECT_EQ(invest.Get().refusals, 0) << "the price was read and compared";
    }
}

TEST_F(InvestTest, AnUnreadablePricePaysAndTheGameRefusesWhatSilverDoesNotCover) {
    invest.Edit([](sim::InvestState& s) { s.priceHidden = true; });
    Gold({{5, 80}});
    // One silver short. With the price hidden the task cannot find that out beforehand, so it
    // presses pay, gets one refusal and then cancels once.
    Silver(sim::InvestPrice(1000) - 1);
    DevelopmentInvestment(ctx);
    EXPECT_TRUE(Investments().empty());
    EXPECT_EQ(invest.Get().refusals, 1);
    EXPECT_EQ(invest.Get().cancels, 1);
    blind = {development_investment::Dismiss};  // three corner clicks after the refusal

    // The second half keeps the hidden price and raises the silver by one to exactly the price.
    // The list was still empty, so the size of 1 comes from this run.
    invest.Edit([](sim::InvestState& s) { s.open = true; });
    Silver(sim::InvestPrice(1000));
    DevelopmentInvestment(ctx);
    EXPECT_EQ(Investments().size(), 1u) << "covered: paid";
}

TEST_F(InvestTest, EveryChosenCategoryIsPressedInTableOrder) {
    Choose(4, 0);
    // Has to follow Choose, which would clear it. Categories 1 and 4 are pressed in that order,
    // and the last press, 4, is the one the investment is made in.
    settings.investKinds[1].on = 0;  // a hand-edited file: two categories
    Gold({{5, 80}});
    DevelopmentInvestment(ctx);
    EXPECT_EQ(invest.Get().categoriesPressed, (std::vector<int>{1, 4}));
    ASSERT_EQ(Investments().size(), 1u);
    EXPECT_EQ(Investments()[0].category, 4);
}

TEST_F(InvestTest, NoInvestmentOpenOnlyLooksAtTheMap) {
    Gold({{5, 80}});
    invest.Edit([](sim::InvestState& s) { s.open = false; });
    DevelopmentInvestment(ctx);
    EXPECT_TRUE(Investments().empty());
    ASSERT_EQ(Clicks().size(), 2u) << "the map entry and the city button";
    EXPECT_TRUE(Hit(Clicks()[1], 937, 537));

    settings.investOn = 0;
    invest.Edit([](sim::InvestState& s) { s.open = true; });
    // Drops the two clicks of the first half. The investment is open again and gold still shows,
    // so an empty log is due to the switch alone.
    sim.ClearLog();
    DevelopmentInvestment(ctx);
    EXPECT_TRUE(Clicks().empty()) << "switched off";
}

}  // namespace
}  // namespace zrv
