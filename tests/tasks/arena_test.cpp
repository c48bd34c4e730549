// Arena sign-up and cheering against the simulated game's arena: the
// sign-up page with its places, the cheer page with its contestants' odds,
// and the timed-event scheduler starting each in its minutes. Every test
// asserts what came of it in the game, an empty stray-click log and the
// game back on the city view, within a budget of virtual time.
#include "tasks/arena.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/main_loop.h"
#include "sim/screen_arena.h"
#include "sim/sim_game.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

using Phase = sim::ArenaState::Phase;

constexpr ScreenPoint kIcon{452, 96};
constexpr ScreenPoint kClose{912, 550};

// Runs the arena tasks against a simulated game that has the arena added as a screen. The base
// class is built first, so its `sim` and `clock` are ready for `game`, and both members below
// exist before the constructor's body edits them.
class ArenaTest : public testing::TaskTest {
protected:
    ArenaTest() {
        game.Attach();
        settings.arenaSignUp = 1;
        settings.arenaCheer = 1;
        // Holds the arena in the phase a test sets; otherwise the phase would come from the game's
        // clock. The main loop test turns this back on.
        Edit([](sim::ArenaState& s) { s.followClock = false; });
        budget.Limit(10 * 60 * 1000);
    }
    // Runs after each test's body, so the city view is checked once, after the last round of a
    // test that plays several.
    void TearDown() override {
        TaskTest::TearDown();
        ReadPixel(ctx.surface, 0, 0);
        for (const sim::StrayClick& c : game.StrayClicks())
            ADD_FAILURE() << "stray click at " << c.x << "," << c.y << " on " << c.where;
        EXPECT_EQ(game.TopName(), "city") << "the arena is left closed";
    }
    void Edit(const std::function<void(sim::ArenaState&)>& edit) { arena.Edit(edit); }
    // A fresh round of the arena in the given phase.
    void Round(Phase phase, const std::function<void(sim::ArenaState&)>& edit = nullptr) {
        // Starts from a default state, so no place, count or odds of an earlier round carry over.
        // The edit runs last and can override anything set here, and the cleared log makes click
        // counts cover this round alone. The game's silver is not reset.
        sim::ArenaState s;
        s.followClock = false;
        s.phase = phase;
        if (edit) edit(s);
        arena.Set(s);
        sim.ClearLog();
    }
    sim::ArenaState Game() const { return arena.Get(); }

    sim::SimGame game{sim, clock, 5};
    // Must stay below `game`, because its initializer adds the screen to it. The static_cast
    // checks nothing at run time, so what is added here has to be an ArenaFamily.
    sim::ArenaFamily& arena = [this]() -> sim::ArenaFamily& {
        return static_cast<sim::ArenaFamily&>(game.AddScreen(sim::MakeArenaFamily()));
    }();
};

TEST_F(ArenaTest, SignUpTakesAPlaceAndKeepsThePageRefreshed) {
    struct Case {
        const char* name;
        std::function<void(sim::ArenaState&)> edit;
        int signUps;
        bool placeHeld;
        bool gridClicked;
    };
    // The slow page appears after 121500 ms, 1500 ms past the two minutes. The place lost at the
    // fourth refresh costs a second sign-up, so that case expects 2.
    const std::vector<Case> cases = {
        {"the game places the player: no place is clicked", nullptr, 1, true, false},
        {"no place given: a random place is taken", [](auto& s) { s.autoPlace = false; }, 1, true, true},
        {"the place goes to another player at a refresh and is taken again", [](auto& s) { s.placeLostAtRefresh = 4; },
         2, true, true},
        {"the page shows only after the two minutes' wait: the sign-up goes on", [](auto& s) { s.pageLoadMs = 121500; },
         1, true, false},
        {"every place is full: a random place is tried at every pass",
         [](auto& s) {
             s.autoPlace = false;
             s.taken.fill(true);
         },
         0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Round(Phase::SignUp, c.edit);
        ArenaSignUp(ctx);
        const sim::ArenaState after = Game();
        EXPECT_EQ(after.signUps, c.signUps);
        EXPECT_EQ(after.place >= 0, c.placeHeld);
        // The same count in every case: the passes run to the end whether a place is held, lost or
        // never won.
        EXPECT_EQ(after.refreshes, 15);
        EXPECT_EQ(!after.placesTried.empty(), c.gridClicked);
        EXPECT_EQ(CountHits(937, 537), 1) << "the city button first";
        EXPECT_EQ(CountHits(kClose.x, kClose.y), 1);
        // A place is numbered 0 to 63, for 16 columns by 4 rows.
        for (int i : after.placesTried) {
            EXPECT_GE(i, 0);
            EXPECT_LT(i, 64);
        }
    }
}

TEST_F(ArenaTest, AReadablePlaceNumberMeansOnlyTheRefresh) {
    Round(Phase::SignUp);
    ArenaSignUp(ctx);
    // The place number showed after the first sign-up: every pass is the
    // refresh alone, and the sign-up button had the one click.
    EXPECT_EQ(CountHits(413, 562), 1);
    EXPECT_EQ(CountHits(936, 86), 15);
    EXPECT_TRUE(Game().placesTried.empty());
}

TEST_F(ArenaTest, EveryRandomPlaceIsOneOfTheGridsPoints) {
    Round(Phase::SignUp, [](auto& s) {
        s.autoPlace = false;
        s.taken.fill(true);
    });
    ArenaSignUp(ctx);
    // Grid points are at least 40 pixels apart, so a click jittered by one pixel counts for one of
    // them at most. A click beside the grid would leave the sum short of the 15 places tried, one
    // for each pass.
    int onGrid = 0;
    for (const sim::Click& c : Clicks())
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 16; ++col) onGrid += Hit(c, 339 + 40 * col, 151 + 102 * r);
    EXPECT_EQ(onGrid, 15);
    EXPECT_EQ(Game().placesTried.size(), 15u);
}

TEST_F(ArenaTest, CheersTheHighestNumberAndNobodyWhenNoneReads) {
    struct Case {
        const char* name;
        std::array<int, 8> odds;
        int cheered;
    };
    // The index of the highest number wins, and a tie goes to the first: in 5, 9, 9 the second 9
    // does not displace index 1. A -1 stands for a number that does not read, while 0 is a real
    // reading that can win, so the search has to start below zero.
    const Case cases[] = {
        {"the first of two highest", {5, 9, 9, 2, -1, 0, 3, 1}, 1},
        {"the last", {1, 2, 3, 4, 5, 6, 7, 80}, 7},
        {"all equal", {4, 4, 4, 4, 4, 4, 4, 4}, 0},
        {"only a zero reads", {-1, -1, -1, -1, -1, -1, 0, -1}, 6},
        {"nothing reads: nobody is cheered", {-1, -1, -1, -1, -1, -1, -1, -1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Round(Phase::Cheer, [&c](auto& s) { s.odds = c.odds; });
        // Read anew in every round, since silver spent on an earlier cheer stays spent.
        const long long silver = game.State().silver;
        ArenaCheer(ctx);
        const sim::ArenaState after = Game();
        EXPECT_EQ(after.cheered, c.cheered);
        EXPECT_EQ(after.cheers, c.cheered >= 0 ? 1 : 0);
        EXPECT_EQ(game.State().silver, c.cheered >= 0 ? silver - after.cheerCost : silver);
        EXPECT_EQ(CountHits(kClose.x, kClose.y), 1);
        if (c.cheered < 0) {
            EXPECT_EQ(Clicks().size(), 2u) << "the icon and the close button only";
        }
    }
}

TEST_F(ArenaTest, PickCheerTargetReadsTheEightNumbers) {
    Round(Phase::Cheer, [](auto& s) { s.odds = {5, 9, 9, 2, -1, 0, 3, 1}; });
    // Opens the cheer page by hand and gives it four seconds, as PickCheerTarget is tried here
    // without the task around it. The close at the end is needed for the city view check in
    // TearDown.
    ClickAt(ctx.surface, kIcon.x, kIcon.y);
    PacedWait(ctx.surface, 4000);
    EXPECT_EQ(PickCheerTarget(ctx), 1);
    ClickAndPause(ctx.surface, kClose, 1000);
}

TEST_F(ArenaTest, ACheerRefusedForWantOfSilverStillClosesTheArena) {
    // Too little for the cheer, so neither the count nor the silver may move. That the arena was
    // closed is shown by TearDown finding the city view.
    game.Edit([](sim::GameState& g) { g.silver = 100; });
    Round(Phase::Cheer);
    ArenaCheer(ctx);
    EXPECT_EQ(Game().cheers, 0);
    EXPECT_EQ(game.State().silver, 100);
}

TEST_F(ArenaTest, NoIconOrAPopupAtTheEntryEndsTheTaskWithNothingElseClicked) {
    struct Case {
        const char* name;
        Phase phase;
        bool popup;
        bool signUp;
        std::size_t clicks;
    };
    // The sign-up clicks the city button before it looks for the icon, so its counts are one
    // higher than those of the cheering: 1 against 0 without an icon, 3 against 2 with a popup.
    const Case cases[] = {
        {"sign-up, no icon: the city button only", Phase::Closed, false, true, 1},
        {"cheering, no icon: nothing", Phase::Closed, false, false, 0},
        {"sign-up, a popup: the city button, the icon, the popup's button", Phase::SignUp, true, true, 3},
        {"cheering, a popup: the icon and the popup's button", Phase::Cheer, true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Round(c.phase, [&c](auto& s) { s.entryPopup = c.popup; });
        const std::uint64_t start = clock.ElapsedMs();
        if (c.signUp)
            ArenaSignUp(ctx);
        else
            ArenaCheer(ctx);
        EXPECT_EQ(Clicks().size(), c.clicks);
        EXPECT_FALSE(game.State().confirmShown);
        EXPECT_EQ(Game().signUps + Game().cheers, 0);
        // With a popup the icon was found, so the full search time is required only of the rounds
        // without one.
        if (!c.popup) {
            EXPECT_GE(clock.ElapsedMs() - start, 10000u) << "the icon is looked for ten seconds";
        }
    }
}

TEST_F(ArenaTest, EachTaskRunsOnlyWithItsChoice) {
    // 助威 alone: the sign-up returns at once, the cheering runs.
    settings.arenaSignUp = 0;
    // The arena is in the very phase the switched-off task needs, so an empty click log can come
    // only from the setting and not from a missing icon.
    Round(Phase::SignUp);
    ArenaSignUp(ctx);
    EXPECT_TRUE(Clicks().empty());
    Round(Phase::Cheer);
    ArenaCheer(ctx);
    EXPECT_EQ(Game().cheers, 1);
    // 报名 alone: the other way round.
    settings.arenaSignUp = 1;
    settings.arenaCheer = 0;
    Round(Phase::Cheer);
    ArenaCheer(ctx);
    EXPECT_TRUE(Clicks().empty());
    Round(Phase::SignUp);
    ArenaSignUp(ctx);
    EXPECT_EQ(Game().signUps, 1);
}

// The scheduler starts each task in its minutes; the arena follows the
// game's clock.
TEST_F(ArenaTest, TheMainLoopSignsUpAndCheersInTheirMinutes) {
    budget.Limit(60 * 60 * 1000);
    Edit([](sim::ArenaState& s) { s.followClock = true; });
    MainLoop loop(ctx, DefaultTaskTable());
    ctx.state.scanCountdown.store(1000);
    // The counts are running totals over all turns, so a task started twice in its minutes would
    // show as 2. Cheering begins between 15:08:05 and 15:08:10.
    struct Turn {
        int hour, minute, second;
        int signUps, cheers;
    };
    // A Tuesday: 15 o'clock's arena.
    const Turn turns[] = {
        {14, 59, 30, 0, 0}, {15, 0, 0, 1, 0},  {15, 4, 0, 1, 0},  {15, 7, 0, 1, 0},
        {15, 8, 5, 1, 0},   {15, 8, 10, 1, 1}, {15, 9, 30, 1, 1}, {15, 11, 0, 1, 1},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second));
        // Set afresh before every turn, so the time a task used up in the turn before does not
        // shift the next one.
        clock.SetLocal(2026, 12, 15, t.hour, t.minute, t.second);
        ctx.loopMarks.RememberReset("", clock.UnixSeconds());
        // Put at 199 and expected there after the turn: running a timed task must not move the
        // loop's own step.
        ctx.step.store(199);
        loop.Turn();
        EXPECT_EQ(Game().signUps, t.signUps);
        EXPECT_EQ(Game().cheers, t.cheers);
        EXPECT_EQ(ctx.step.load(), 199);
    }
}

}  // namespace
}  // namespace zrv
