// The merchant caravan, the kingship war and the national war against the
// simulated game: the caravan window of 商社, the kingship war's icon and
// entry page, the national war's entry and map, and the main loop starting
// the wars on their days. Every test asserts what came of it in the game,
// the done marks and an empty stray-click log, within a budget of virtual
// time.
#include "tasks/caravan_wars.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/main_loop.h"
#include "sim/screen_caravan.h"
#include "sim/sim_game.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

// Clicks at this point are counted against the number of caravans sent, one for each.
constexpr ScreenPoint kSend{606, 279};

class CaravanWarsTest : public testing::TaskTest {
protected:
    // The members are initialised before this body runs, so the families can be edited here. Both
    // wars are taken off the clock and opened, which lets a test run them at any date; the main
    // loop test puts them back on it.
    CaravanWarsTest() {
        game.Attach();
        settings.caravan = 1;
        settings.kingshipWar = 1;
        settings.nationalWar = 1;
        kingship.Edit([](sim::KingshipState& s) {
            s.followClock = false;
            s.iconShown = true;
        });
        war.Edit([](sim::NationalWarState& s) {
            s.followClock = false;
            s.open = true;
        });
        budget.Limit(10 * 60 * 1000);
    }
    // The capture comes before the log is read because the game settles at a capture: a last click
    // would otherwise not be judged yet.
    void TearDown() override {
        TaskTest::TearDown();
        ReadPixel(ctx.surface, 0, 0);
        for (const sim::StrayClick& c : game.StrayClicks())
            ADD_FAILURE() << "stray click at " << c.x << "," << c.y << " on " << c.where;
    }
    // Hands the family over to the game and returns a reference to the same object. The cast holds
    // because the object passed in was an F, and the reference is good for as long as the game
    // keeps the screen.
    template <class F>
    F& Add(std::unique_ptr<F> family) {
        return static_cast<F&>(game.AddScreen(std::move(family)));
    }
    CaravanWarMarks& Marks() { return ctx.marks.caravanWars; }

    // Must stay above the three families: their initialisers call Add, which uses the game.
    sim::SimGame game{sim, clock, 9};
    sim::CaravanFamily& caravan = Add(sim::MakeCaravanFamily());
    sim::KingshipFamily& kingship = Add(sim::MakeKingshipFamily());
    sim::NationalWarFamily& war = Add(sim::MakeNationalWarFamily());
};

TEST_F(CaravanWarsTest, TheCaravansLeftAreSentOutOnceADay) {
    struct Case {
        const char* name;
        int left;
        bool hidden;
        std::uint32_t countLoadMs;
        int sent;
        bool done;
        const char* leftOn;
    };
    const Case cases[] = {
        {"three of five left: three sent", 3, false, 800, 3, true, "city"},
        {"none left: nothing sent, the day is done", 0, false, 800, 0, true, "city"},
        // Read again ten times, a second apart.
        {"the count shows just before the last reading", 2, false, 10700, 2, true, "city"},
        {"the count never reads: nothing sent, tried again next cycle", 3, true, 800, 0, false, "caravan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A mark left at 1 by the case before would make the task return without a click.
        Marks().caravanDoneToday.store(0);
        // The case with the unread count leaves the caravan window open, so each case starts by
        // closing whatever is shown.
        game.Edit([this](sim::GameState&) { game.CloseAll(); });
        caravan.Edit([&c](sim::CaravanState& s) {
            s.left = c.left;
            s.sent = 0;
            s.countHidden = c.hidden;
            s.countLoadMs = c.countLoadMs;
        });
        sim.ClearLog();
        MerchantCaravan(ctx);
        ReadPixel(ctx.surface, 0, 0);
        EXPECT_EQ(caravan.Get().sent, c.sent);
        // Compared with the game's own count above, this shows that no click on the send point was
        // wasted: three left give three clicks and three sent.
        EXPECT_EQ(CountHits(kSend.x, kSend.y), c.sent);
        // None left still completes the day, while an unread count does not: the task must not
        // take a failed reading for zero.
        EXPECT_EQ(Marks().caravanDoneToday.load(), c.done ? 1 : 0);
        // An unread count leaves the window as it is: only a popup is closed.
        EXPECT_EQ(game.TopName(), c.leftOn);
    }
}

TEST_F(CaravanWarsTest, APopupThatDoesNotShowInTimeLeavesTheDayToDo) {
    struct Case {
        const char* name;
        std::uint32_t popupMs;
        int closed;
    };
    // The popup is waited for some 74 seconds after the click.
    const Case cases[] = {
        {"the popup comes just too late: it is closed", 74250, 1},
        {"the popup never comes: nothing more is clicked", 200000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both ends of the range are equal, so the delay is exact. That matters for 74250 ms,
        // which lies just past the wait.
        caravan.SetPopupDelay({c.popupMs, c.popupMs});
        Marks().caravanDoneToday.store(0);
        sim.ClearLog();
        MerchantCaravan(ctx);
        EXPECT_EQ(CountHits(683, 198), c.closed);
        // One click opens the way to the popup and a late popup adds its closing click: two in the
        // first case, one in the second.
        EXPECT_EQ(Clicks().size(), 1u + static_cast<std::size_t>(c.closed)) << "no tab without the popup";
        EXPECT_EQ(Marks().caravanDoneToday.load(), 0);
        // Whatever was still coming is let go.
        clock.Advance(200000);
        // The clock has just moved on by 200000 ms, the longest delay used here. This capture lets
        // a pending popup appear, so that CloseAll removes it before the next case.
        ReadPixel(ctx.surface, 0, 0);
        game.Edit([this](sim::GameState&) { game.CloseAll(); });
    }
}

// The log is not cleared between the two calls, so the one check covers both the switched-off and
// the done case.
TEST_F(CaravanWarsTest, CaravanOffOrDoneClicksNothing) {
    settings.caravan = 0;
    MerchantCaravan(ctx);
    settings.caravan = 1;
    Marks().caravanDoneToday.store(1);
    MerchantCaravan(ctx);
    EXPECT_TRUE(Clicks().empty());
    // The daily reset lists step 26.
    DefaultTaskTable().Step(26).clearDoneMarks(ctx.marks);
    // The mark is back at 0 after the clearer of step 26, which lets the caravan run again.
    EXPECT_EQ(Marks().caravanDoneToday.load(), 0);
}

TEST_F(CaravanWarsTest, KingshipWarEntersOnceTheEntryPageHolds) {
    struct Case {
        const char* name;
        bool icon;
        int titlePixels;
        std::uint32_t loadMs;
        int joined;
    };
    const Case cases[] = {
        {"the page holds at once", true, 240, 500, 1},
        {"206 pixels hold", true, 206, 500, 1},
        {"205 pixels do not", true, 205, 500, 0},
        {"the page shows after nine seconds", true, 240, 9000, 1},
        // Checked again ten times, a second apart.
        {"the page shows just before the last check", true, 240, 10600, 1},
        {"the page never shows", true, 240, 60000, 0},
        {"no icon: the day is done all the same", false, 240, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The task sets this mark in every case below, so without the reset only the first case
        // would do anything.
        Marks().kingshipDoneToday.store(0);
        kingship.Edit([&c](sim::KingshipState& s) {
            s.iconShown = c.icon;
            s.titlePixels = c.titlePixels;
            s.pageLoadMs = c.loadMs;
            s.joined = 0;
        });
        sim.ClearLog();
        KingshipWar(ctx);
        ReadPixel(ctx.surface, 0, 0);
        EXPECT_EQ(kingship.Get().joined, c.joined);
        // The entry click is made only once the page holds: one at 206 title pixels, none at 205.
        EXPECT_EQ(CountHits(398, 552), c.joined);
        // Unlike the caravan, the war counts as done even when the page never shows or the icon is
        // missing, so there is no second try that day.
        EXPECT_EQ(Marks().kingshipDoneToday.load(), 1);
        EXPECT_EQ(CountHits(937, 537), 1) << "back to the city";
        EXPECT_EQ(game.TopName(), "city");
        if (!c.icon) {
            // The single click is the one back to the city, already counted above.
            EXPECT_EQ(Clicks().size(), 1u);
        }
    }
    // Done for the day: nothing more.
    sim.ClearLog();
    // Relies on the mark the last case left at 1.
    KingshipWar(ctx);
    EXPECT_TRUE(Clicks().empty());
    DefaultTaskTable().Step(104).clearDoneMarks(ctx.marks);
    EXPECT_EQ(Marks().kingshipDoneToday.load(), 0);
}

TEST_F(CaravanWarsTest, NationalWarReportsOncePerProgramRun) {
    struct Case {
        const char* name;
        bool popup;
        bool pairHidden;
        int reports;
    };
    const Case cases[] = {
        {"a popup at the entry: nothing else, tried again", true, false, 0},
        {"the numbers never read: the report goes ahead after 30 s", false, true, 1},
        {"the map's numbers read", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Marks().nationalWarDone.store(0);
        war.Edit([&c](sim::NationalWarState& s) {
            s.entryPopup = c.popup;
            s.pairHidden = c.pairHidden;
            s.reports = 0;
        });
        sim.ClearLog();
        // Virtual time, so the 30 seconds checked below cost the test no real waiting.
        const std::uint64_t start = clock.ElapsedMs();
        NationalWar(ctx);
        ReadPixel(ctx.surface, 0, 0);
        EXPECT_EQ(war.Get().reports, c.reports);
        // The mark follows the report: a popup at the entry leaves both at 0, and the war can be
        // tried again.
        EXPECT_EQ(Marks().nationalWarDone.load(), c.reports);
        EXPECT_FALSE(game.State().confirmShown);
        EXPECT_EQ(game.TopName(), "city");
        if (c.pairHidden) {
            EXPECT_GE(clock.ElapsedMs() - start, 30000u);
        }
        if (c.popup) {
            EXPECT_EQ(Clicks().size(), 2u) << "the entry and the popup's button";
        }
    }
    // Needs the last case to be one that reports, since its mark of 1 is what keeps this call from
    // clicking.
    sim.ClearLog();
    NationalWar(ctx);
    EXPECT_TRUE(Clicks().empty()) << "reported already in this run";
    // The daily reset leaves the mark.
    for (int step : kDailyResetSteps)
        if (MarkClearer clear = DefaultTaskTable().Step(step).clearDoneMarks) clear(ctx.marks);
    // The clearers of the reset steps have run, and steps without one were passed over. The mark
    // is still 1, so a new day does not bring a second report.
    EXPECT_EQ(Marks().nationalWarDone.load(), 1);
}

// The main loop starts the kingship war on Sundays at 20:00 only, once per
// program run, and the national war in Saturday evening's idle turns.
TEST_F(CaravanWarsTest, TheMainLoopStartsTheWarsOnTheirDays) {
    budget.Limit(60 * 60 * 1000);
    // From here the icon and the entry depend on the simulated date and hour, as the turns below
    // require.
    kingship.Edit([](sim::KingshipState& s) { s.followClock = true; });
    war.Edit([](sim::NationalWarState& s) { s.followClock = true; });
    MainLoop loop(ctx, DefaultTaskTable());
    ctx.state.scanCountdown.store(1000);
    struct Turn {
        int day, hour, minute;
        int joined, reports;
    };
    // 2026-12-19 is a Saturday, 12-20 a Sunday.
    const Turn turns[] = {
        {19, 19, 30, 0, 0}, {19, 19, 40, 0, 1}, {19, 19, 45, 0, 1}, {19, 20, 0, 0, 1},
        {20, 19, 59, 0, 1}, {20, 20, 0, 1, 1},  {20, 20, 2, 1, 1},  {27, 20, 0, 1, 1},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(std::to_string(t.day) + " " + std::to_string(t.hour) + ":" + std::to_string(t.minute));
        clock.SetLocal(2026, 12, t.day, t.hour, t.minute);
        // Has to follow SetLocal, because the time it remembers is read from the clock just set.
        ctx.loopMarks.RememberReset("", clock.UnixSeconds());
        // Cleared by hand before each turn, so the day's mark cannot be what stops a second entry.
        // On the 27th, again a Sunday at 20:00, the count stays at 1 because the loop starts this
        // war once per run.
        Marks().kingshipDoneToday.store(0);
        ctx.step.store(199);
        loop.Turn();
        // The counts add up over the turns and are not reset: reports goes to 1 on Saturday at
        // 19:40 and stays there, joined goes to 1 on Sunday at 20:00, not at 19:59.
        EXPECT_EQ(kingship.Get().joined, t.joined);
        EXPECT_EQ(war.Get().reports, t.reports);
        // A war started by the turn must leave the current step as it was.
        EXPECT_EQ(ctx.step.load(), 199);
    }
}

}  // namespace
}  // namespace zrv
