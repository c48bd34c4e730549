// The pirate fight against the simulated pirate event in the game: the
// event's icon at its hour, the countdown, the fleet, the ships drawn as
// colour triples, the two cooldowns and the reward. Every test asserts what
// came of it in the game, the done-today mark, an empty stray-click log and
// a budget of virtual time.
#include "tasks/pirate_fight.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/main_loop.h"
#include "sim/screen_pirates.h"
#include "sim/sim_game.h"
#include "support/task_fixture.h"
#include "tasks/task_table.h"

namespace zrv {
namespace {

using testing::TaskTest;

constexpr int kFlagship = 8;

class PirateFightTest : public TaskTest {
protected:
    PirateFightTest() {
        clock.SetLocal(2026, 12, 15, 16, 0, 10);
        game.Attach();
        settings.fightPirates = 1;
        settings.pirateCheers = 2;
        settings.pirateCooldown = 1;
        settings.pirateShips.fill(1);
        settings.attackFlagship = 1;
    }
    // The event as the game holds it today; `edit` changes it before the run.
    template <class F>
    void Event(F edit) {
        pirates.Edit([&](sim::PirateState& s) {
            s = {};
            edit(s);
        });
        ReadPixel(ctx.surface, 0, 0);  // the game's clock catches up
    }
    // One run, within the fight's longest time and some; the stray clicks
    // are reported with the case.
    sim::PirateState Run() {
        ctx.marks.pirateFight.doneToday.store(0);
        budget.Limit(12 * 60 * 1000);
        const std::size_t before = game.StrayClicks().size();
        PirateFight(ctx);
        ReadPixel(ctx.surface, 0, 0);
        const std::vector<sim::StrayClick> strays = game.StrayClicks();
        for (std::size_t i = before; i < strays.size(); ++i)
            ADD_FAILURE() << "stray click at " << strays[i].x << "," << strays[i].y << " on " << strays[i].where
                          << " at " << strays[i].unixTime % 86400;
        return pirates.Get();
    }
    bool Done() const { return ctx.marks.pirateFight.doneToday.load() != 0; }
    LocalTime Now() { return clock.Now(); }

    static bool Register(sim::SimGame& game) {
        sim::RegisterPiratesScreens(game);
        return true;
    }

    sim::SimGame game{sim, clock, 5};
    const bool registered = Register(game);
    sim::PirateFamily& pirates = *game.Screen<sim::PirateFamily>("pirates");
};

TEST_F(PirateFightTest, FightsUntilTheFleetIsBeatenAndCollectsTheReward) {
    struct Case {
        const char* name;
        int fleet, hitsToSink;
        bool payCooldown, standardPayment;
        int cheers;
        int sunkEvery;  // the player's ship is sunk: only the second cooldown reads
        int attacks;
    };
    const Case cases[] = {
        {"gold clears every cooldown", 14, 2, true, false, 2, 0, 12},
        {"the payment asks in the standard popup", 12, 2, true, true, 1, 0, 8},
        {"without gold the cooldowns are waited out", 11, 2, false, false, 0, 0, 6},
        {"a sunk ship's repair is waited out, never paid", 12, 1, true, false, 3, 2, 4},
        {"fleet 9 fights on, 8 ends the fight", 10, 1, true, false, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.pirateCooldown = c.payCooldown ? 1 : 0;
        settings.pirateCheers = c.cheers;
        clock.SetLocal(2026, 12, 15, 16, 0, 10);
        Event([&](sim::PirateState& s) {
            s.fleet = c.fleet;
            s.hitsToSink = c.hitsToSink;
            s.standardPayment = c.standardPayment;
            s.sunkEvery = c.sunkEvery;
        });
        game.Edit([](sim::GameState& g) { g.gold = 500; });
        const sim::PirateState after = Run();
        EXPECT_EQ(after.entered, 1);
        EXPECT_EQ(after.inspirations, c.cheers);
        EXPECT_EQ(after.fightsWon, 1);
        EXPECT_EQ(static_cast<int>(after.attacked.size()), c.attacks);
        EXPECT_EQ(after.attacked, std::vector<int>(static_cast<std::size_t>(c.attacks), kFlagship))
            << "the flagship comes first";
        EXPECT_EQ(after.cleared, c.payCooldown ? c.attacks : 0) << "every cooldown read is paid for";
        EXPECT_EQ(after.rewards, 1);
        EXPECT_TRUE(Done());
        EXPECT_EQ(game.TopName(), "city");
        EXPECT_LT(Now().minute, 8) << "over before its time";
    }
}

TEST_F(PirateFightTest, TheFirstWantedShipOnTheSeaIsAttackedFromTheFlagshipDown) {
    struct Case {
        const char* name;
        std::vector<int> kinds;   // on the sea
        std::vector<int> wanted;  // 船1 ... 船8 on, by kind; 8 the flagship
        int attackedKind;         // -1: none
    };
    const Case cases[] = {
        {"flagship and ship 3 both on and on the sea", {2, 8}, {2, 8}, kFlagship},
        {"ship 5 before ship 3", {0, 2, 4, 6}, {2, 4}, 4},
        {"the wanted ship alone among others", {0, 1, 3, 5, 7}, {3}, 3},
        {"the flagship not wanted", {2, 8}, {2}, 2},
        {"no wanted ship on the sea", {0, 1}, {5, 8}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.pirateShips.fill(0);
        settings.attackFlagship = 0;
        for (const int k : c.wanted) {
            if (k == kFlagship)
                settings.attackFlagship = 1;
            else
                settings.pirateShips[static_cast<std::size_t>(k)] = 1;
        }
        clock.SetLocal(2026, 12, 15, 16, 0, 10);
        Event([&](sim::PirateState& s) {
            s.kinds = c.kinds;
            s.fleet = 10;
            s.hitsToSink = 1;
        });
        const sim::PirateState after = Run();
        if (c.attackedKind < 0) {
            EXPECT_TRUE(after.attacked.empty());
            EXPECT_EQ(after.fightsTimedOut, 1) << "the loop only looks until the time is up";
            EXPECT_EQ(after.rewards, 0) << "nothing to collect without an attack";
        } else {
            EXPECT_EQ(after.attacked, (std::vector<int>{c.attackedKind, c.attackedKind}));
            EXPECT_EQ(after.rewards, 1);
        }
        EXPECT_TRUE(Done());
    }
}

TEST_F(PirateFightTest, TheFightStopsCleanlyWhenItsTimeIsUp) {
    struct Case {
        const char* name;
        int pirateTime;  // 0 下午16:00, 1 晚上21:30
        int hour, minute;
        int endHour, endMinute;
    };
    const Case cases[] = {
        {"at 16:08", 0, 16, 0, 16, 8},
        {"at 21:38", 1, 21, 30, 21, 38},
        {"entered late, still at 16:08", 0, 16, 3, 16, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.pirateTime = c.pirateTime;
        clock.SetLocal(2026, 12, 15, c.hour, c.minute, 20);
        // A fleet never beaten, and its number never readable.
        Event([](sim::PirateState& s) {
            s.fleet = 100000;
            s.fleetHidden = true;
        });
        const sim::PirateState after = Run();
        const LocalTime end = Now();
        EXPECT_EQ(end.hour, c.endHour);
        EXPECT_EQ(end.minute, c.endMinute) << "left within the minute, reward included";
        EXPECT_FALSE(after.attacked.empty());
        EXPECT_EQ(after.fightsWon, 0);
        EXPECT_EQ(after.fightsTimedOut, 1);
        EXPECT_EQ(after.rewards, 1) << "the reward of a fight fought to its end";
        EXPECT_TRUE(Done());
        EXPECT_EQ(game.TopName(), "city");
    }
}

TEST_F(PirateFightTest, AnIconThatShowsLateIsLookedForAboutTenSeconds) {
    struct Case {
        int lateSeconds;
        bool entered;
    };
    for (const Case& c : {Case{7, true}, Case{14, false}}) {
        SCOPED_TRACE(c.lateSeconds);
        clock.SetLocal(2026, 12, 15, 16, 0, 1);
        Event([&](sim::PirateState& s) {
            s.iconLateSeconds = c.lateSeconds;
            s.fleet = 9;
            s.hitsToSink = 1;
        });
        const sim::PirateState after = Run();
        EXPECT_EQ(after.entered, c.entered ? 1 : 0);
        EXPECT_EQ(Done(), c.entered);
        EXPECT_EQ(game.TopName(), "city");
    }
}

TEST_F(PirateFightTest, AStopDuringTheFightStillMarksTheDayDone) {
    Event([](sim::PirateState& s) { s.fleet = 100000; });
    ctx.marks.pirateFight.doneToday.store(0);
    budget.Limit(3 * 60 * 1000);  // Running clears three minutes in
    PirateFight(ctx);
    const sim::PirateState after = pirates.Get();
    EXPECT_FALSE(after.attacked.empty());
    EXPECT_EQ(after.rewards, 0);
    EXPECT_TRUE(Done()) << "the fight was entered";
    budget.Limit(kDefaultBudgetMs);  // the stop was this test's own
}

TEST_F(PirateFightTest, NoEventOrANoticeAtItsEntryLeavesTheMarkClear) {
    // No icon: searched eleven times, nothing clicked.
    Event([](sim::PirateState& s) { s.iconHidden = true; });
    sim.ClearLog();
    sim::PirateState after = Run();
    EXPECT_TRUE(sim.Clicks().empty());
    EXPECT_FALSE(Done());

    // Before the hour the game answers the icon with a notice.
    clock.SetLocal(2026, 12, 15, 15, 59, 40);
    Event([](sim::PirateState&) {});
    after = Run();
    EXPECT_EQ(after.notices, 1);
    EXPECT_EQ(after.entered, 0);
    EXPECT_FALSE(Done());

    // Switched off.
    settings.fightPirates = 0;
    clock.SetLocal(2026, 12, 15, 16, 0, 10);
    sim.ClearLog();
    after = Run();
    EXPECT_TRUE(sim.Clicks().empty());
    EXPECT_FALSE(Done());
}

// Through the main loop and the program's task table: the fight starts at
// the top of a turn inside its window only, once a day.
TEST_F(PirateFightTest, TheMainLoopStartsItOnlyInsideTheChosenWindowOnceADay) {
    struct Case {
        const char* name;
        int pirateTime;
        int hour, minute;
        bool fights;
    };
    const Case cases[] = {
        {"16:00 option at 15:59", 0, 15, 59, false}, {"16:00 option at 16:00", 0, 16, 0, true},
        {"16:00 option at 16:03", 0, 16, 3, true},   {"16:00 option at 16:04", 0, 16, 4, false},
        {"16:00 option at 21:30", 0, 21, 30, false}, {"21:30 option at 16:00", 1, 16, 0, false},
        {"21:30 option at 21:29", 1, 21, 29, false}, {"21:30 option at 21:30", 1, 21, 30, true},
        {"21:30 option at 21:33", 1, 21, 33, true},  {"21:30 option at 21:34", 1, 21, 34, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.pirateTime = c.pirateTime;
        ctx.marks.pirateFight.doneToday.store(0);
        clock.SetLocal(2026, 12, 15, c.hour, c.minute, 5);
        Event([](sim::PirateState& s) {
            s.fleet = 9;
            s.hitsToSink = 1;
        });
        MainLoop loop(ctx, DefaultTaskTable());
        ctx.step.store(kFirstIdleStep);
        loop.Turn();
        EXPECT_EQ(pirates.Get().entered, c.fights ? 1 : 0);
        EXPECT_EQ(ctx.marks.pirateFight.doneToday.load(), c.fights ? 1 : 0);
        EXPECT_EQ(ctx.step.load(), c.fights ? kStepIdleAfterSpecial : kFirstIdleStep);
        if (!c.fights) continue;
        // Done today: the rest of the window passes it by.
        loop.Turn();
        EXPECT_EQ(pirates.Get().entered, 1);
    }
    // The daily reset clears the mark for the next day's fight.
    clock.SetLocal(2026, 12, 16, 4, 5, 0);
    MainLoop loop(ctx, DefaultTaskTable());
    ctx.step.store(kFirstIdleStep);
    loop.Turn();
    EXPECT_EQ(ctx.marks.pirateFight.doneToday.load(), 0);
}

}  // namespace
}  // namespace zrv
