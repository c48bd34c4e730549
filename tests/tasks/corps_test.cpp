// Corps technology and resource donations against the simulated game: the
// corps panel of the start-up checks, whose technology tab hands over to the
// corps family, and the mines' country map, whose corps resources do the
// same. Every test asserts the donations the game took, the done marks, no
// stray click and the game back on the city view, within a budget of
// virtual time.
#include "tasks/corps.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "sim/screen_corps.h"
#include "sim/screen_mines.h"
#include "sim/screen_start_checks.h"
#include "sim/sim_game.h"
#include "support/task_fixture.h"
#include "tasks/task_table.h"

namespace zrv {
namespace {

// Three screen families share one simulated game here, so a donation can walk from its starting
// screen into the corps windows. A test sets the corps state through Edit, runs a task and reads
// the outcome back through After.
class CorpsTest : public testing::TaskTest {
protected:
    CorpsTest() {
        game.Attach();
        // The game's first frame begins its day.
        ReadPixel(ctx.surface, 0, 0);
        budget.Limit(5 * 60 * 1000);
    }
    // These checks run after each test in the fixture. The pixel read makes the game draw a frame
    // first, so the stray-click log and the top screen are up to date when they are examined.
    void TearDown() override {
        TaskTest::TearDown();
        ReadPixel(ctx.surface, 0, 0);
        for (const sim::StrayClick& c : game.StrayClicks())
            ADD_FAILURE() << "stray click at " << c.x << "," << c.y << " on " << c.where;
        EXPECT_EQ(game.TopName(), "city") << "the task leaves the game on the city view";
    }
    template <class F>
    void Edit(F edit) {
        corps.Edit([&](sim::CorpsState& s) { edit(s); });
    }
    sim::CorpsState After() const { return corps.Get(); }
    // The top screen, as the game shows it now.
    std::string Top() {
        ReadPixel(ctx.surface, 0, 0);
        return game.TopName();
    }
    // The technologies (1 ... 6) whose points were clicked, in order.
    std::vector<int> TechnologiesLookedAt() const {
        std::vector<int> out;
        // The result keeps the order of the click log, and clicks that hit none of the six points
        // add nothing. Technologies count from 1 and the array from 0, so technology 1 is compared
        // with entry 0.
        for (const sim::Click& c : Clicks())
            for (int k = 1; k <= 6; ++k)
                if (Hit(c, corps::TechnologyPoints[static_cast<std::size_t>(k - 1)].x,
                        corps::TechnologyPoints[static_cast<std::size_t>(k - 1)].y))
                    out.push_back(k);
        return out;
    }

    // The game must stay declared above the three screens, since members are initialised in
    // declaration order and the screens' initialisers call AddScreen on it. The constructor body,
    // with its Attach, then runs with the three screens already added.
    sim::SimGame game{sim, clock, 3};
    sim::StartChecksFamily& panel = static_cast<sim::StartChecksFamily&>(game.AddScreen(sim::MakeStartChecksFamily()));
    sim::MinesFamily& mines = static_cast<sim::MinesFamily&>(game.AddScreen(sim::MakeMinesFamily()));
    sim::CorpsFamily& corps = static_cast<sim::CorpsFamily&>(game.AddScreen(sim::MakeCorpsFamily()));
};

// ---- technology ----

TEST_F(CorpsTest, TechnologyDonationsFollowTheChosenTechnologysProgress) {
    // The progress array is indexed by technology minus 1. With 征税 (2) chosen and {50, 100, 100,
    // 0, 99, 20}, technology 2 is looked at first and found complete. The task then looks at 1, 3,
    // 4, 5 and 6 and donates to 1, 4, 5 and 6, while 3 is passed over at 100.
    struct Case {
        const char* name;
        int chosen;
        std::array<int, 6> progress;
        std::uint32_t valueLoadMs;
        // Outcome.
        std::vector<int> lookedAt;
        std::vector<int> donated;
    };
    const Case cases[] = {
        {"征税 under way", 2, {40, 40, 40, 40, 40, 40}, 600, {2}, {2}},
        {"a value that shows late", 5, {40, 40, 40, 40, 90, 40}, 4000, {5}, {5}},
        // 0 is readable and below 100, after the readings a value below 1
        // is given.
        {"chosen at 0", 1, {0, 40, 40, 40, 40, 40}, 600, {1}, {1}},
        {"99 is not complete", 6, {40, 40, 40, 40, 40, 99}, 600, {6}, {6}},
        // The others, in option order, each donated to while below 100.
        {"征税 complete", 2, {50, 100, 100, 0, 99, 20}, 600, {2, 1, 3, 4, 5, 6}, {1, 4, 5, 6}},
        {"all complete", 3, {100, 100, 100, 100, 100, 100}, 600, {3, 1, 2, 4, 5, 6}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the technologies looked at and the count of closing clicks come from the whole
        // click log, so clicks left by the case before would be counted again.
        sim.ClearLog();
        // The case before left the mark at 1. Without this reset the check after the run would
        // pass even if the task had not set it.
        ctx.marks.corps.techDonated.store(0);
        settings.corpsTech = c.chosen;
        Edit([&](sim::CorpsState& s) {
            // A fresh state also empties the list of donations taken, so the comparison below sees
            // this case's run alone.
            s = {};
            s.technology = c.progress;
            s.valueLoadMs = c.valueLoadMs;
        });
        CorpsTechDonation(ctx);
        EXPECT_EQ(TechnologiesLookedAt(), c.lookedAt);
        EXPECT_EQ(After().techDonations, c.donated);
        // The mark is expected in the "all complete" case too: finding nothing to donate to still
        // finishes the day's work.
        EXPECT_EQ(ctx.marks.corps.techDonated.load(), 1);
        EXPECT_EQ(Top(), "city");
        EXPECT_EQ(CountHits(802, 120), 1) << "the window is closed once";
    }
}

TEST_F(CorpsTest, ASlowCorpsPanelIsWaitedForBeforeItsTechnologyTab) {
    settings.corpsTech = 2;
    panel.SetDelay({2500, 3500});
    CorpsTechDonation(ctx);
    EXPECT_EQ(After().techDonations, std::vector<int>{2});
    EXPECT_EQ(ctx.marks.corps.techDonated.load(), 1);
}

TEST_F(CorpsTest, AnUnreadableTechnologyValueClosesThePanelAndTriesAgainNextPass) {
    settings.corpsTech = 4;
    // The hidden value is named by technology number, so it has to match the chosen technology, 4,
    // for the task to meet it.
    Edit([](sim::CorpsState& s) { s.valueHidden = 4; });
    CorpsTechDonation(ctx);
    EXPECT_TRUE(After().techDonations.empty());
    EXPECT_EQ(ctx.marks.corps.techDonated.load(), 0);
    EXPECT_EQ(Top(), "city");

    // The state is edited, not replaced, so the donation list spans both runs. A single 4 at the
    // end therefore belongs to the second run. The mark needs no reset, as the first run left it
    // at 0.
    Edit([](sim::CorpsState& s) { s.valueHidden = 0; });
    CorpsTechDonation(ctx);
    EXPECT_EQ(After().techDonations, std::vector<int>{4});
    EXPECT_EQ(ctx.marks.corps.techDonated.load(), 1);
}

// ---- resources ----

TEST_F(CorpsTest, ResourceDonationsPressTheButtonAsOftenAsTheCounterAllows) {
    struct Case {
        const char* name;
        int left, max;
        bool hidden;
        std::uint32_t counterLoadMs;
        int donations;
    };
    const Case cases[] = {
        {"3 of 5", 3, 5, false, 800, 3},
        {"the counter shows late", 2, 5, false, 6000, 2},
        {"none left", 0, 5, false, 800, 0},
        // Nothing to go by: no donation, and the day's donation is done.
        {"unreadable counter", 3, 5, true, 800, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.marks.corps.resourceDonated.store(0);
        settings.corpsResource = 3;
        Edit([&](sim::CorpsState& s) {
            s = {};
            s.donationsLeft = c.left;
            s.donationsMax = c.max;
            s.counterHidden = c.hidden;
            s.counterLoadMs = c.counterLoadMs;
        });
        CorpsResourceDonation(ctx);
        // Parentheses matter here: they build a list of that many 3s, so 3 donations give {3, 3,
        // 3} and 0 give an empty list. Braces would make a list of two numbers instead.
        EXPECT_EQ(After().resourceDonations, std::vector<int>(static_cast<std::size_t>(c.donations), 3));
        // One opening is expected even where nothing is donated, because the counter has to be
        // looked for in the panel before the task can decide.
        EXPECT_EQ(After().resourcePanelsOpened, 1);
        EXPECT_EQ(ctx.marks.corps.resourceDonated.load(), 1);
        EXPECT_EQ(Top(), "city");
    }
}

TEST_F(CorpsTest, DonationsGoWhereTheSettingsSay) {
    for (int option = 1; option <= 7; ++option) {
        SCOPED_TRACE(option);
        ctx.marks.corps.resourceDonated.store(0);
        settings.corpsResource = option;
        Edit([](sim::CorpsState& s) {
            s = {};
            // One donation left keeps the expected list to a single entry, the option under test.
            s.donationsLeft = 1;
        });
        CorpsResourceDonation(ctx);
        EXPECT_EQ(After().resourceDonations, std::vector<int>{option});
    }
    for (int option = 1; option <= 6; ++option) {
        SCOPED_TRACE(option);
        ctx.marks.corps.techDonated.store(0);
        settings.corpsTech = option;
        // The default state has to keep the six technologies below 100. A chosen one at 100 would
        // send the task on to the others and change the list.
        Edit([](sim::CorpsState& s) { s = {}; });
        CorpsTechDonation(ctx);
        EXPECT_EQ(After().techDonations, std::vector<int>{option});
    }
}

TEST_F(CorpsTest, EachDonationRunsOnceADayAndNotAtAllWhenOff) {
    const TaskTable& table = DefaultTaskTable();
    settings.corpsTech = 0;
    settings.corpsResource = 0;
    table.RunStep(33, ctx);
    table.RunStep(29, ctx);
    EXPECT_TRUE(Clicks().empty()) << "关闭 clicks nothing";

    settings.corpsTech = 2;
    settings.corpsResource = 5;
    // The second pass finds the marks set by the first and must add nothing: one technology
    // donation and three resource donations remain.
    for (int pass = 0; pass < 2; ++pass) {
        table.RunStep(33, ctx);
        table.RunStep(29, ctx);
    }
    EXPECT_EQ(After().techDonations, std::vector<int>{2});
    EXPECT_EQ(After().resourceDonations, (std::vector<int>{5, 5, 5}));

    // The daily reset, and the game's new day.
    for (int step : {29, 33}) table.Step(step).clearDoneMarks(ctx.marks);
    // A day is 86,400,000 ms, which still fits an int. Clearing the marks alone would not be
    // enough, as the donation counter belongs to the game and is refilled by its own new day.
    clock.Advance(24 * 60 * 60 * 1000);
    budget.Limit(5 * 60 * 1000);
    // The game takes up the new day when it draws a frame, so one is drawn before the steps run.
    ReadPixel(ctx.surface, 0, 0);
    table.RunStep(33, ctx);
    table.RunStep(29, ctx);
    EXPECT_EQ(After().techDonations, (std::vector<int>{2, 2}));
    // Three donations from the first day and five from the second make eight, since the new day
    // starts with a full counter.
    EXPECT_EQ(After().resourceDonations, (std::vector<int>{5, 5, 5, 5, 5, 5, 5, 5}));
}

}  // namespace
}  // namespace zrv
