// The travel run against the simulated travel board standing alone: moves,
// the squares' events, forks, the last move's fight and the trader, whose
// price shows only while the pointer rests on him. Every test asserts what
// came of it in the game, an empty stray-click log and the board closed,
// within a budget of virtual time.
#include "tasks/travel.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "sim/screen_city.h"
#include "support/profile_keys.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

using testing::ProfileKeys;
using testing::TaskTest;

// Twenty virtual minutes, 1,200,000 ms, twice the ten-minute budget the fixture sets. A delay of
// this length cannot elapse inside a test, so the run has to give up by its own limit. Keep it
// above the budget if either number changes.
constexpr std::uint32_t kNever = 20 * 60 * 1000;

class TravelTest : public TaskTest {
protected:
    TravelTest() {
        travel.Attach(sim, clock);
        // The city view reloads after the city button.
        travel.SetCityReturn({300, 600});
        // The run finds its switch through ctx.services, so the fake key store has to be in place
        // before TravelRun. "1" turns the task on for the whole fixture; OffClicksNothing
        // overwrites the same key with "0".
        ctx.services = &keys;
        keys.WriteProfileKey("其它2", "游历", "1");
        budget.Limit(10 * 60 * 1000);
    }
    void TearDown() override {
        TaskTest::TearDown();
        ExpectNoStrayClicks(travel.StrayClicks());
    }
    // One run on a fresh board: the board is closed after it.
    sim::TravelState Run(const sim::TravelState& board) {
        // Set hands over the whole state, so counters such as made and fightsWon start from the
        // values in `board`. Looping tests depend on this to expect exact counts in each case.
        travel.Set(board);
        TravelRun(ctx);
        EXPECT_FALSE(travel.WindowOpen()) << "the run closes the board and waits for it to go";
        // Returned by value, so the caller checks a snapshot taken after the run, which a later
        // Set does not alter.
        return travel.Get();
    }

    ProfileKeys keys;
    // Must stay declared above `travel`: members are initialised in declaration order, and the
    // reference is bound by dereferencing this pointer.
    std::unique_ptr<sim::TravelFamily> family = sim::MakeTravelFamily();
    sim::TravelFamily& travel = *family;
};

TEST_F(TravelTest, MovesUntilNoneAreLeftAnsweringWhatEachSquareShows) {
    struct Case {
        const char* name;
        int moves;
        // `squares` holds one letter per square in walking order. From the outcomes below, A and B
        // end up in `answered`, R gives a reward, T a purchase, P a fork taken, and a dot nothing.
        // "RATBP" with five moves therefore yields one reward, "AB", one purchase and one path.
        std::string squares, rolls;
        bool finalFight;
        std::uint32_t pairHiddenMs;
        // Outcome.
        int rewards;
        std::string answered;
        std::size_t bought;
        int paths, fights;
    };
    const Case cases[] = {
        {"every kind of square", 5, "RATBP", "", false, 0, 1, "AB", 1, 1, 0},
        {"a six shows in white", 3, "B.A", "626", false, 0, 0, "BA", 0, 0, 0},
        {"two forks in a row, then a box", 3, "PPR", "", false, 0, 1, "", 0, 2, 0},
        {"the last move ends in a fight that leaves a box", 2, "A.", "", true, 0, 1, "A", 0, 0, 1},
        {"the moves pair unreadable after each move", 3, "ABR", "", false, 1500, 1, "AB", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::TravelState board;
        board.moves = c.moves;
        board.squares = c.squares;
        board.rolls = c.rolls;
        board.finalFight = c.finalFight;
        board.pairHiddenMs = c.pairHiddenMs;
        const sim::TravelState after = Run(board);
        // Made and left are checked together: five moves at the start must become five made and
        // none left, so a run that stops early or counts a move twice fails here.
        EXPECT_EQ(after.made, c.moves);
        EXPECT_EQ(after.moves, 0);
        EXPECT_EQ(after.rewards, c.rewards);
        EXPECT_EQ(after.answered, c.answered);
        EXPECT_EQ(after.bought.size(), c.bought);
        EXPECT_EQ(after.paths, c.paths);
        EXPECT_EQ(after.fightsWon, c.fights);
        // A fight won costs 100 of the 600 troops the board starts with, so 500 remain. The cases
        // without a fight must leave the troops untouched.
        EXPECT_EQ(after.troops, c.fights > 0 ? 500 : 600);
    }
}

TEST_F(TravelTest, TheTraderIsBoughtFromOnlyBelowTheLimitAndOnlyWhenHisPriceReads) {
    struct Case {
        const char* name;
        int price;
        bool hidden;
        bool bought;
    };
    // The limit itself is excluded: 5119999 is bought and 5120000 is not. The unreadable case
    // carries a price of 1000, well below the limit, so nothing but the hidden text can explain
    // the refusal.
    const Case cases[] = {
        {"one below the limit", 5119999, false, true}, {"at the limit", 5120000, false, false},
        {"far above", 9000000, false, false},          {"cheap", 1000, false, true},
        {"unreadable price", 1000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled for each case because a purchase is deducted: after the first, 6000000 -
        // 5119999 leaves 880001. With the full sum, 5120000 would be affordable, so its refusal
        // comes from the limit and not from lack of silver.
        travel.AloneGame().silver = 6000000;
        // The message log grows across runs; without this, the rest and click counts below would
        // include earlier cases.
        sim.ClearLog();
        sim::TravelState board;
        board.moves = 2;
        // The plain square after the trader gives the run a second move, which shows that it goes
        // on whether or not he was bought from.
        board.squares = "T.";
        board.price = c.price;
        board.priceHidden = c.hidden;
        const sim::TravelState after = Run(board);
        EXPECT_EQ(after.made, 2) << "a trader left standing does not hold up the next move";
        EXPECT_EQ(after.bought, c.bought ? std::vector<int>{c.price} : std::vector<int>{});
        EXPECT_EQ(travel.AloneGame().silver, c.bought ? 6000000 - c.price : 6000000);
        // The pointer rested on the trader without a click.
        int restsOnTrader = 0;
        for (const sim::MouseMessage& m : sim.Messages())
            if (m.kind == MouseEvent::Move && m.x == 708 && m.y == 310) ++restsOnTrader;
        // A lower bound, since the pointer may pass this point more than once. The click count
        // below is exact, and in the refused cases it proves that the hover came without a click.
        EXPECT_GE(restsOnTrader, 1);
        EXPECT_EQ(CountHits(708, 310), c.bought ? 1 : 0);
    }
}

TEST_F(TravelTest, EachWayTheRunEndsEarlyClosesTheBoard) {
    struct Case {
        const char* name;
        sim::TravelState board;
        int made, refused, paths, fights;
    };
    // Builds a board of three plain squares and applies `edit` last, so a case states just what
    // differs and may also replace the default moves or squares.
    auto with = [](auto edit) {
        sim::TravelState s;
        s.moves = 3;
        s.squares = "...";
        edit(s);
        return s;
    };
    // `made` tells how far the run came. It stays 0 when the run stops before a throw, while a die
    // that never lands already counts as 1. A refused move is counted in `refused` and not in
    // `made`.
    const Case cases[] = {
        {"the board never loads", with([](auto& s) { s.boardLoadMs = kNever; }), 0, 0, 0, 0},
        {"no troops", with([](auto& s) { s.troops = 0; }), 0, 0, 0, 0},
        {"the board takes no move today", with([](auto& s) { s.disabled = true; }), 0, 0, 0, 0},
        {"no moves left", with([](auto& s) { s.moves = 0; }), 0, 0, 0, 0},
        {"the game refuses the move", with([](auto& s) { s.refuseMoves = true; }), 0, 1, 0, 0},
        {"the die never lands", with([](auto& s) { s.rollMs = kNever; }), 1, 0, 0, 0},
        {"the fork lies beyond the advances allowed", with([](auto& s) {
             // The fork is the first square, so the move itself is made, but with 30 steps to go
             // the run stops advancing first and no path is chosen.
             s.squares = "P..";
             s.forkSteps = 30;
         }),
         1, 0, 0, 0},
        {"the fight's step counter never shows", with([](auto& s) {
             // With a single move the first throw is also the last, which is the one that leads
             // into the final fight. The move counts, the fight is never won.
             s.moves = 1;
             s.finalFight = true;
             s.fightLoadMs = kNever;
         }),
         1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.ClearLog();
        const sim::TravelState after = Run(c.board);
        EXPECT_EQ(after.made, c.made);
        EXPECT_EQ(after.refused, c.refused);
        EXPECT_EQ(after.paths, c.paths);
        EXPECT_EQ(after.fightsWon, c.fights);
        EXPECT_EQ(CountHits(930, 565), 1) << "closed once";
    }
}

TEST_F(TravelTest, ARunStartsFromTheCityAndClosesTheSidePanelOverTheBoard) {
    sim::TravelState board;
    board.moves = 2;
    board.squares = "A.";
    // Set directly instead of through Run(), because the same board has to stay in place from the
    // click that opens it until TravelRun takes it over.
    travel.Set(board);
    // A run stopped midway left the board open, and the player opened the
    // side panel.
    ClickAt(ctx.surface, 640, 72);
    PacedWait(ctx.surface, 5000);
    // A precondition: if the click had not opened the board, the rest would test an ordinary start
    // and prove nothing about resuming.
    ASSERT_TRUE(travel.WindowOpen());
    travel.AloneGame().sidePanelOpen = true;
    sim.ClearLog();
    TravelRun(ctx);
    EXPECT_FALSE(travel.WindowOpen());
    EXPECT_FALSE(travel.AloneGame().sidePanelOpen);
    EXPECT_EQ(travel.Get().made, 2);
    EXPECT_EQ(travel.Get().answered, "A");
}

TEST_F(TravelTest, WithoutTheIconOnlyTheBoardsClosePointIsClicked) {
    sim::TravelState board;
    board.iconShown = false;
    Run(board);
    EXPECT_EQ(CountHits(930, 565), 1) << "a blind click on the city's empty ground";
    // The exact total rules out any further attempt at opening or moving once the icon is not
    // found.
    EXPECT_EQ(Clicks().size(), 2u) << "the city button and the close point";
    EXPECT_EQ(travel.Get().made, 0);
}

TEST_F(TravelTest, OffClicksNothing) {
    keys.WriteProfileKey("其它2", "游历", "0");
    TravelRun(ctx);
    // Not even the city button is clicked, unlike the run without an icon, which makes two clicks.
    // The switch is thus honoured before the run touches the game.
    EXPECT_TRUE(Clicks().empty());
}

}  // namespace
}  // namespace zrv
