/*
 * Drives JoinParty and CreateParty against a simulated party window and compares the game's own
 * record of joins, creations, battles and clicks with the expected outcome. A test edits a copy of
 * the game state, writes it back, opens the list, sets a time limit and only then calls the task.
 * The shared fixture supplies settings, the player's own names and a clock tied to the game. One
 * derived fixture runs the table of cases, another runs the gold payment with both values of a
 * flag, and a plain test covers too little gold.
 */
#include "tasks/party.h"

#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "recognition/numbers.h"
#include "sim/screen_party.h"
#include "support/game_time_clock.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

using testing::TaskTest;

// The digits of ownNameSecond, "4066", one number per digit as the rows store their names. Change
// the two together, or the own-name case no longer finds its row.
const std::vector<int> kOwnCorps{4, 0, 6, 6};

// Cases fill these fields by position, and several neighbours share a type, so swapping two of
// them can still compile while checking the wrong thing. Keep the order here and in the table the
// same.
struct PartyCase {
    const char* name;
    std::function<void(sim::PartyState&, BotSettings&)> setUp;
    bool create;  // call CreateParty rather than JoinParty
    // Outcome.
    int result;
    // -1 when no row was joined, which includes the cases where a party is created instead.
    int joinedRow;
    bool created;
    bool started;
    int battles;
    bool left;
    bool cancelled;
    bool allClosed;
    std::vector<ScreenPoint> blind;
    // Passed to budget.Limit right before the task runs. It is chosen per case: a wait of one
    // second gets 5000, a cooldown that never ends gets 185000.
    std::uint64_t budgetMs;
};

class PartyGameTest : public TaskTest {
protected:
    PartyGameTest() {
        settings.legionWaitSeconds = 30;
        settings.createLegion = 0;
        // The two join counts differ on purpose of the checks: cases that start with 3 members
        // reach caveJoinCount but stay far below this 8.
        settings.legionJoinCount = 8;
        settings.caveJoinCount = 3;
        settings.alreadyInLegion = 0;
        settings.legionAutoOpenFull = 0;
        // The own names that rows are compared with when alreadyInLegion is 1; a match on either
        // one is enough, as the cases for rows 2 and 3 show.
        ctx.marks.startChecks.ownNameFirst.Store("35072");
        ctx.marks.startChecks.ownNameSecond.Store("4066");
        game.Attach(sim, clock);
        // Waits made through the surface now go by the game's clock.
        ctx.surface.clock = &gameTime;
    }
    // The dungeon's attack button: the party list opens over the target's
    // dialog.
    void OpenList() {
        ClickAndPause(ctx.surface, {549, 295}, 1000);
        // Drops the opening click from the log, so what it holds later comes from the task under
        // test.
        sim.ClearLog();
    }
    // Members are initialised in the order declared: family must come before the reference that
    // dereferences it, and game before gameTime, which is built from it.
    std::unique_ptr<sim::PartyFamily> family = sim::MakePartyFamily();
    sim::PartyFamily& game = *family;
    testing::GameTimeClock<sim::PartyFamily> gameTime{budget, game};
};

// Kept apart from the base fixture because a GoogleTest fixture carries one parameter type, and
// the gold test below needs bool instead of PartyCase.
class PartyTest : public PartyGameTest, public ::testing::WithParamInterface<PartyCase> {};

// Fills each row to its own capacity, leaving no row to join.
void Full(sim::PartyState& s) {
    for (auto& r : s.rows) r.members = r.capacity;
}

TEST_P(PartyTest, EndsAsTheGameSays) {
    const PartyCase& c = GetParam();
    sim::PartyState s = game.Get();
    c.setUp(s, settings);
    // The edits were made on a copy, so this has to come before OpenList for the list to open on
    // the case's state.
    game.Set(s);
    OpenList();
    budget.Limit(c.budgetMs);

    // The arguments to JoinParty are payGold and then cave, so the table covers joining without
    // gold; paying is tested separately below.
    const int result = c.create ? CreateParty(ctx, true) : JoinParty(ctx, false, true);
    EXPECT_EQ(result, c.result);
    const sim::PartyState after = game.Get();
    EXPECT_EQ(after.lastJoinedRow, c.joinedRow);
    // An exact count, so creating a second party fails the test as well.
    EXPECT_EQ(after.partiesCreated, c.created ? 1 : 0);
    EXPECT_EQ(after.started, c.started);
    EXPECT_EQ(after.battles, c.battles);
    EXPECT_EQ(after.left, c.left);
    EXPECT_EQ(after.cancelled, c.cancelled);
    // Closed is the usual ending. Only the cooldown that never ends expects the window still open,
    // even though its result is 1.
    EXPECT_EQ(!game.WindowOpen(), c.allClosed);
    // Clicks at the case's blind points are accounted for; other stray ones fail the test. Only
    // the case with full rows lists such a point.
    ExpectNoStrayClicks(game.StrayClicks(), c.blind);
}

// Names become test names, so they must be unique and made of letters, digits or underscores. A
// result of 1 does not mean a battle was fought: finding no row with creation off also gives 1.
// Here 0 appears only when creation is refused or the members are never read. No case expects both
// left and cancelled: a party nobody joins in time is cancelled, while one whose start fails is
// left.
INSTANTIATE_TEST_SUITE_P(
    Party, PartyTest,
    ::testing::Values(
        // JoinParty.
        PartyCase{"joinsFirstOpenRow", [](auto&, auto&) {}, false, 1, 0, false, true, 1, false, false, true, {}, 20000},
        PartyCase{"listNumberNeverShows",
                  [](auto& s, auto&) { s.readyShown = false; },
                  false,
                  1,
                  0,
                  false,
                  true,
                  1,
                  false,
                  false,
                  true,
                  {},
                  21000},
        PartyCase{"fullRowsAreSkipped",
                  [](auto& s, auto&) {
                      s.rows[0].members = s.rows[0].capacity;
                      // With row 0 full and row 1 absent, row 2 is the first that can be joined,
                      // so both kinds of unusable row are passed over.
                      s.rows[1].present = false;
                  },
                  false,
                  1,
                  2,
                  false,
                  true,
                  1,
                  false,
                  false,
                  true,
                  {{580, 273}},
                  25000},
        PartyCase{"ownNameOnRow2",
                  [](auto& s, auto& cfg) {
                      // With this set, only a row bearing an own name will do: row 0 is open, yet
                      // row 2 is the one expected.
                      cfg.alreadyInLegion = 1;
                      s.rows[2].name = kOwnCorps;
                  },
                  false,
                  1,
                  2,
                  false,
                  true,
                  1,
                  false,
                  false,
                  true,
                  {},
                  20000},
        PartyCase{"ownCountryOnRow3",
                  [](auto& s, auto& cfg) {
                      cfg.alreadyInLegion = 1;
                      // Without its two leading zeros this reads 35072, the value of ownNameFirst.
                      s.rows[3].name = {0, 0, 3, 5, 0, 7, 2};  // trimmed before the comparison
                  },
                  false,
                  1,
                  3,
                  false,
                  true,
                  1,
                  false,
                  false,
                  true,
                  {},
                  20000},
        PartyCase{"noOwnNameCreationOff",
                  [](auto&, auto& cfg) { cfg.alreadyInLegion = 1; },
                  false,
                  1,
                  -1,
                  false,
                  false,
                  0,
                  false,
                  false,
                  true,
                  {},
                  2500},
        PartyCase{"allFullCreationOff",
                  [](auto& s, auto&) { Full(s); },
                  false,
                  1,
                  -1,
                  false,
                  false,
                  0,
                  false,
                  false,
                  true,
                  {},
                  8000},
        PartyCase{"joinedBattleNeverStarts",
                  [](auto& s, auto& cfg) {
                      // Joining works but no battle follows, so the run waits out the 10 seconds
                      // set below and then leaves the party. The limit of 16000 allows for that
                      // wait plus the steps around it.
                      s.rows[0].leaderStarts = false;
                      cfg.legionWaitSeconds = 10;
                  },
                  false,
                  1,
                  0,
                  false,
                  false,
                  0,
                  true,
                  false,
                  true,
                  {},
                  16000},
        PartyCase{"cooldownNeverReady",
                  [](auto& s, auto&) { s.cooldownSeconds = -1; },
                  false,
                  1,
                  -1,
                  false,
                  false,
                  0,
                  false,
                  false,
                  false,
                  {},
                  185000},
        PartyCase{"cooldownOverAfterFiveSeconds",
                  [](auto& s, auto&) { s.cooldownSeconds = 5; },
                  false,
                  1,
                  0,
                  false,
                  true,
                  1,
                  false,
                  false,
                  true,
                  {},
                  26000},
        PartyCase{"noOwnNameCreates",
                  [](auto& s, auto& cfg) {
                      cfg.alreadyInLegion = 1;
                      // No row carries an own name, which with creation off ends the run without a
                      // party; here it leads to CreateParty's path instead, and joinedRow stays
                      // -1.
                      cfg.createLegion = 1;
                      // Three members already meet caveJoinCount, so the battle can start without
                      // waiting for more.
                      s.ownMembersAtStart = 3;
                  },
                  false,
                  1,
                  -1,
                  true,
                  true,
                  1,
                  false,
                  false,
                  true,
                  {},
                  20000},
        PartyCase{"allFullCreates",
                  [](auto& s, auto& cfg) {
                      Full(s);
                      cfg.createLegion = 1;
                      // Members arrive one by one, so this party has to be waited for, within the
                      // 30 seconds of legionWaitSeconds.
                      s.memberEverySeconds = 3;
                  },
                  false,
                  1,
                  -1,
                  true,
                  true,
                  1,
                  false,
                  false,
                  true,
                  {},
                  40000},
        // CreateParty.
        PartyCase{"createRefused",
                  [](auto& s, auto&) { s.createRefused = true; },
                  true,
                  0,
                  -1,
                  false,
                  false,
                  0,
                  false,
                  false,
                  true,
                  {},
                  3500},
        PartyCase{"membersNeverRead",
                  [](auto& s, auto&) { s.pairHiddenAfterSeconds = 0; },
                  true,
                  0,
                  -1,
                  true,
                  false,
                  0,
                  true,
                  false,
                  true,
                  {},
                  7000},
        PartyCase{"enoughMembersAtOnce",
                  [](auto& s, auto&) { s.ownMembersAtStart = 3; },
                  true,
                  1,
                  -1,
                  true,
                  true,
                  1,
                  false,
                  false,
                  true,
                  {},
                  15000},
        PartyCase{"fullPartyStarts",
                  [](auto& s, auto& cfg) {
                      cfg.legionAutoOpenFull = 1;
                      // Raised above the 5 members present, so the count alone cannot start the
                      // battle and the start has to come from legionAutoOpenFull.
                      cfg.caveJoinCount = 10;
                      s.ownMembersAtStart = 5;
                  },
                  true,
                  1,
                  -1,
                  true,
                  true,
                  1,
                  false,
                  false,
                  true,
                  {},
                  15000},
        PartyCase{"pairGoesMissing",
                  [](auto& s, auto&) { s.pairHiddenAfterSeconds = 2; },
                  true,
                  1,
                  -1,
                  true,
                  false,
                  0,
                  true,
                  false,
                  true,
                  {},
                  12000},
        PartyCase{"nobodyComesInTime",
                  [](auto&, auto& cfg) { cfg.legionWaitSeconds = 5; },
                  true,
                  1,
                  -1,
                  true,
                  false,
                  0,
                  false,
                  true,
                  true,
                  {},
                  30000},
        PartyCase{"waitOfOne",
                  [](auto&, auto& cfg) { cfg.legionWaitSeconds = 1; },
                  true,
                  1,
                  -1,
                  true,
                  false,
                  0,
                  false,
                  true,
                  true,
                  {},
                  5000},
        PartyCase{"startFails",
                  [](auto& s, auto& cfg) {
                      s.ownMembersAtStart = 3;
                      // Enough members are there, but the start does not take effect. The run must
                      // give up after the wait, leave the party and still return 1.
                      s.startAllowed = false;
                      cfg.legionWaitSeconds = 5;
                  },
                  true,
                  1,
                  -1,
                  true,
                  false,
                  0,
                  true,
                  false,
                  true,
                  {},
                  12000}),
    [](const ::testing::TestParamInfo<PartyCase>& info) { return std::string(info.param.name); });

// The parameter decides whether the clear mark is shown; the outcome must be the same either way.
class PartyGoldTest : public PartyGameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PartyGoldTest, GoldClearsTheCooldownThroughTheButtonShown) {
    sim::PartyState s = game.Get();
    // -1 is a cooldown that never runs out by itself, so a joined row proves that the gold cleared
    // it.
    s.cooldownSeconds = -1;
    s.gold = 5;
    s.clearMarkShown = GetParam();
    game.Set(s);
    OpenList();
    budget.Limit(20000);
    EXPECT_EQ(JoinParty(ctx, /*payGold=*/true, /*cave=*/false), 1);
    // Clearing costs 2 of the 5 gold; a second payment would make this 4 and fail.
    EXPECT_EQ(game.Get().goldPaid, 2);
    EXPECT_EQ(game.Get().lastJoinedRow, 0);
    EXPECT_EQ(game.Get().battles, 1);
    EXPECT_FALSE(game.WindowOpen());
    ExpectNoStrayClicks(game.StrayClicks());
}

INSTANTIATE_TEST_SUITE_P(Party, PartyGoldTest, ::testing::Bool());

TEST_F(PartyGameTest, NoGoldNoClearClick) {
    sim::PartyState s = game.Get();
    s.cooldownSeconds = 4;
    // One less than the 2 gold a clearing costs. The cooldown of 4 seconds ends on its own, so the
    // battle is still expected, with nothing paid although payGold is true.
    s.gold = 1;
    game.Set(s);
    OpenList();
    budget.Limit(20000);
    EXPECT_EQ(JoinParty(ctx, /*payGold=*/true, /*cave=*/false), 1);
    EXPECT_EQ(game.Get().goldPaid, 0);
    EXPECT_EQ(game.Get().battles, 1);
    ExpectNoStrayClicks(game.StrayClicks());
}

}  // namespace
}  // namespace zrv
