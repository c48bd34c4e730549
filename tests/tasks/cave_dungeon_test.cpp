/*
 * Drives the cave and corps dungeon tasks against a simulated game and compares the state they
 * leave behind with the expected outcome. Each test selects dungeons in the settings, edits the
 * simulated state, calls CaveDungeonRun or CorpsDungeonRun, and reads the state back: attacks,
 * opened areas and dialogs, orders. One fixture gives every cave one attempt; the other clears
 * both tasks' selections, so that a test enables just the dungeon it is about. Whatever stops a
 * run, it has to end on the city page, which every test checks last or near the end.
 */
#include "tasks/cave_dungeon.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "support/dungeon_fixture.h"
#include "tasks/corps_dungeon.h"

namespace zrv {
namespace {

using testing::DungeonTest;

// The caves of the table in the game, in their areas, with their attempts.
std::vector<sim::DungeonTarget> Caves(int attempts) {
    // Targets keep the order of the table, so target i is cave row i. The cases depend on this
    // when they edit s.targets[7] for row 7.
    std::vector<sim::DungeonTarget> out;
    for (const cave_dungeon::Cave& c : cave_dungeon::CaveTable) {
        sim::DungeonTarget t;
        t.stage = c.stage;
        t.at = c.cavePoint;
        t.area = c.mapPoint;
        t.attempts = t.maxAttempts = attempts;
        out.push_back(t);
    }
    return out;
}

struct CaveCase {
    const char* name;
    std::vector<int> ticked;  // table rows 0 ... 16
    std::function<void(sim::DungeonState&, BotSettings&)> setUp;
    // Outcome.
    std::vector<int> stagesAttacked;
    // Rows whose done mark is set after the run, in ascending order whatever the order of ticked.
    std::vector<int> done;
    int areasOpened;
    // Can be lower than areasOpened: a run that ends because the orders are used up opens an area
    // but counts no exit, and still finishes in the city.
    int areaExits;
};

class CaveTest : public DungeonTest, public ::testing::WithParamInterface<CaveCase> {
protected:
    CaveTest() {
        // Every row is switched off first, so the ticked list of a case is the complete set of
        // enabled caves.
        for (auto& row : settings.caveDungeons) row.enabled = 0;
        settings.legionScanCount = 1;
        Edit([](sim::DungeonState& s) {
            s.stage = 32;
            s.targets = Caves(1);
        });
    }
};

TEST_P(CaveTest, EndsAsTheGameSays) {
    const CaveCase& c = GetParam();
    // Ticking only sets flags on rows, so the order of the list has no effect: {9, 7} still
    // attacks stage 17 (row 7) before stage 16 (row 9).
    for (int i : c.ticked) settings.caveDungeons[static_cast<std::size_t>(i)].enabled = 1;
    // The set-up works on a copy of the game's state, and its changes reach the simulation only
    // through dungeon.Set. The settings are passed by reference and change directly.
    sim::DungeonState s = Game();
    c.setUp(s, settings);
    dungeon.Set(s);

    CaveDungeonRun(ctx, false);

    const sim::DungeonState after = Game();
    EXPECT_EQ(after.stagesAttacked, c.stagesAttacked);
    // The marks are gathered into a list of row numbers, so a mismatch prints which caves were
    // marked, and a mark on a row that was not ticked fails too.
    std::vector<int> done;
    for (int i = 0; i < cave_dungeon::kCaveCount; ++i)
        if (ctx.marks.dungeon.caveDone[static_cast<std::size_t>(i)].load() != 0) done.push_back(i);
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(after.areasOpened, c.areasOpened);
    EXPECT_EQ(after.areaExits, c.areaExits);
    EXPECT_EQ(dungeon.Shown(), std::string(sim::kCityPage));
}

// Set-up for the cases that need nothing beyond the fixture. A real function is needed because
// calling an empty std::function throws.
void Nothing(sim::DungeonState&, BotSettings&) {}

// The test name is built from the index because GoogleTest does not accept spaces or punctuation
// in parameter names; case3 is the fourth entry. In that entry 12 attempts meet the limit of ten
// attacks, so two remain and row 7 is not marked done.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaveTest,
    ::testing::Values(
        CaveCase{"two caves of one stage: its area opened and left once", {7, 8}, Nothing, {17, 17}, {7, 8}, 1, 1},
        CaveCase{"the last cave alone: its area is left after it", {16}, Nothing, {11}, {16}, 1, 1},
        CaveCase{"caves on two stages, in table order", {9, 7}, Nothing, {17, 16}, {7, 9}, 2, 2},
        CaveCase{"at most ten attacks a visit",
                 {7},
                 [](sim::DungeonState& s, BotSettings&) { s.targets[7].attempts = s.targets[7].maxAttempts = 12; },
                 std::vector<int>(10, 17),
                 {},
                 1,
                 1},
        CaveCase{"a party cave without attempts is left unmarked",
                 {0},
                 [](sim::DungeonState& s, BotSettings&) { s.targets[0].attempts = 0; },
                 {},
                 {},
                 1,
                 1},
        CaveCase{"free party orders only and none: nothing visited",
                 {0, 7},
                 [](sim::DungeonState&, BotSettings& b) { b.freeTokensLegion = 1; },
                 {},
                 {},
                 0,
                 0},
        CaveCase{"the stage map's title never read: the map is closed again",
                 {7},
                 [](sim::DungeonState& s, BotSettings&) { s.barDelayMs = 120 * 1000; },
                 {},
                 {},
                 0,
                 0},
        CaveCase{"orders at the reserve end the run",
                 {7, 9},
                 [](sim::DungeonState& s, BotSettings& b) {
                     // One order above a reserve of 0 allows the attack on row 7. The orders are
                     // then at the reserve, so row 9 is not attacked. Row 7 stays unmarked
                     // although its single attempt is gone.
                     s.orders = 1;
                     b.keepTokens = 0;
                 },
                 {17},
                 {},
                 1,
                 0}),
    [](const ::testing::TestParamInfo<CaveCase>& info) { return "case" + std::to_string(info.index); });

// Corps dungeons whose attempts are used up: each slot's dungeon is opened
// and closed again; slots naming the same dungeon visit it twice.
TEST_F(CaveTest, CorpsSlotsVisitTheirDungeonsInSlotOrder) {
    for (auto& row : settings.legionDungeons) row.chosen = -1;
    // Slots hold indices into CorpsDungeonTable, and -1 is an empty slot. Read in slot order this
    // gives entries 3, 1, 3, which are targets 2, 0, 2 in the check below.
    settings.legionSlots = {3, -1, 1, 3, -1, -1, -1, -1};
    settings.legionDungeons[1].chosen = settings.legionDungeons[3].chosen = 0;
    Edit([](sim::DungeonState& s) {
        s.stage = 32;
        s.targets.clear();
        for (const corps_dungeon::CorpsDungeon& d : corps_dungeon::CorpsDungeonTable) {
            // Entries with a negative stage get no target, which is why target numbers run one
            // behind table numbers.
            if (d.stage < 0) continue;
            sim::DungeonTarget t;
            t.stage = d.stage;
            t.at = d.point;
            // With no attempts there is nothing to fight, so the list of opened dialogs shows the
            // visiting order alone.
            t.attempts = 0;
            s.targets.push_back(t);
        }
    });
    CorpsDungeonRun(ctx, false);
    // Target k of the game is table entry k + 1.
    EXPECT_EQ(Game().dialogsOpened, (std::vector<int>{2, 0, 2}));
    EXPECT_EQ(dungeon.Shown(), std::string(sim::kCityPage));
}

// Party targets with attempts left, through the party list to the party's
// battle and back, until the dialog shows no attempts.
class PartyTargetTest : public DungeonTest {
protected:
    // Clears the selections of both tasks but leaves the simulated game as it is, so each test has
    // to set the stage and the targets itself.
    PartyTargetTest() {
        for (auto& row : settings.caveDungeons) row.enabled = 0;
        for (auto& row : settings.legionDungeons) row.chosen = -1;
        for (auto& slot : settings.legionSlots) slot = -1;
        settings.legionWaitSeconds = 30;
        settings.createLegion = 0;
        settings.alreadyInLegion = 0;
        settings.forcedScan = 0;
        settings.caveGoldCooldown = 0;
    }
};

TEST_F(PartyTargetTest, PartyCaveIsFoughtWithJoinedPartiesWhileAttemptsLast) {
    settings.caveDungeons[1].enabled = 1;  // 榕树, stage 32
    settings.legionScanCount = 3;
    Edit([](sim::DungeonState& s) {
        s.stage = 32;
        s.targets = Caves(0);
        s.targets[1].attempts = s.targets[1].maxAttempts = 2;
        s.targets[1].party = true;
    });
    const int ordersBefore = Game().orders;
    // The limit is in milliseconds: 5 * 60 * 1000 is five minutes for the whole run.
    budget.Limit(5 * 60 * 1000);

    CaveDungeonRun(ctx, false);

    const sim::DungeonState after = Game();
    EXPECT_EQ(after.partyBattles, 2);
    EXPECT_EQ(after.targets[1].attempts, 0);
    EXPECT_EQ(after.stagesAttacked, (std::vector<int>{32, 32}));
    // Each of the two party battles costs one order.
    EXPECT_EQ(after.orders, ordersBefore - 2);
    // Joined twice at the top row; the third visit found no attempts.
    EXPECT_EQ(after.party.lastJoinedRow, 0);
    EXPECT_EQ(after.party.battles, 2);
    EXPECT_EQ(after.dialogsOpened, (std::vector<int>{1, 1, 1}));
    // The area stays open between the battles: three dialog visits share one opening and one exit.
    EXPECT_EQ(after.areasOpened, 1);
    EXPECT_EQ(after.areaExits, 1);
    // Party caves are never marked done: the next sweep visits again.
    EXPECT_EQ(ctx.marks.dungeon.caveDone[1].load(), 0);
    EXPECT_EQ(dungeon.Shown(), std::string(sim::kCityPage));
}

// A run that cannot reach its stage closes the campaign and leaves its
// rows for the next sweep.
TEST_F(PartyTargetTest, RunsThatCannotReachTheirStageEndInTheCity) {
    // Both tasks are given work up front, and the caves flag of each case decides which of them
    // runs.
    settings.caveDungeons[7].enabled = 1;  // 孟获, stage 17
    settings.legionSlots[0] = 9;           // 吕布, stage 16
    settings.legionDungeons[9].chosen = 0;
    settings.legionScanCount = 1;
    Edit([](sim::DungeonState& s) {
        s.stage = 32;
        s.targets = Caves(1);
        sim::DungeonTarget t = At(16, corps_dungeon::CorpsDungeonTable[9].point, 1);
        t.party = true;
        s.targets.push_back(t);
    });
    struct Case {
        const char* name;
        RecordedTables titles;
        bool caves;
    };
    const Case cases[] = {
        {"caves, the map's title not read", RecordedTables{}, true},
        {"caves, stage 17 not in the list", testing::DungeonStageTitlesWithout(17), true},
        {"corps, the map's title not read", RecordedTables{}, false},
        {"corps, stage 16 not in the list", testing::DungeonStageTitlesWithout(16), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty table leaves no title to recognise, while the other cases lack just the title
        // of the stage they need. The two fail at different points, and both must end in the city.
        ctx.recordedTables.Set(std::make_shared<const RecordedTables>(c.titles));
        if (c.caves) {
            CaveDungeonRun(ctx, false);
        } else {
            CorpsDungeonRun(ctx, false);
        }
        // The game is not reset between the cases, so these checks also cover the cases before: a
        // dialog opened once would fail each later case too.
        EXPECT_TRUE(Game().dialogsOpened.empty());
        EXPECT_EQ(Game().areasOpened, 0);
        EXPECT_EQ(ctx.marks.dungeon.caveDone[7].load(), 0);
        EXPECT_EQ(dungeon.Shown(), std::string(sim::kCityPage));
        PacedWait(ctx.surface, 1000);
    }
}

// A corps run that may not spend what it has left closes the map before
// the dungeon's dialog.
TEST_F(PartyTargetTest, CorpsDungeonWithoutOrdersToSpendClosesTheMap) {
    settings.legionSlots[0] = 9;
    settings.legionDungeons[9].chosen = 0;
    settings.legionScanCount = 2;
    settings.keepTokens = 5;
    Edit([](sim::DungeonState& s) {
        s.stage = 16;
        s.targets.clear();
        sim::DungeonTarget t = At(16, corps_dungeon::CorpsDungeonTable[9].point, 1);
        t.party = true;
        s.targets.push_back(t);
    });
    struct Case {
        const char* name;
        int orders;
        int freePartyOnly;
    };
    // The reserve is 5. Five orders leave none to spend; twenty leave fifteen, so in the second
    // case it is the free party setting alone that stops the run.
    for (const Case& c : {Case{"orders at the reserve", 5, 0}, Case{"free party orders only, and none", 20, 1}}) {
        SCOPED_TRACE(c.name);
        Edit([&c](sim::DungeonState& s) { s.orders = c.orders; });
        settings.freeTokensLegion = c.freePartyOnly;

        CorpsDungeonRun(ctx, false);

        EXPECT_TRUE(Game().dialogsOpened.empty());
        EXPECT_EQ(Game().orders, c.orders);
        EXPECT_EQ(dungeon.Shown(), std::string(sim::kCityPage));
        PacedWait(ctx.surface, 1000);
    }
}

TEST_F(PartyTargetTest, CorpsDungeonSkipsAFullPartyAndJoinsTheNext) {
    // Slot 1 names 吕布 (entry 9, stage 16).
    settings.legionSlots[0] = 9;
    settings.legionDungeons[9].chosen = 0;
    settings.legionScanCount = 2;
    Edit([](sim::DungeonState& s) {
        s.stage = 16;
        s.targets.clear();
        sim::DungeonTarget t = At(16, corps_dungeon::CorpsDungeonTable[9].point, 1);
        t.party = true;
        s.targets.push_back(t);
        // Members equal to capacity make the top party full, so the join must land on row 1,
        // counted from 0.
        s.party.rows[0].members = s.party.rows[0].capacity = 5;
    });
    budget.Limit(3 * 60 * 1000);

    CorpsDungeonRun(ctx, false);

    const sim::DungeonState after = Game();
    EXPECT_EQ(after.partyBattles, 1);
    // The target list was cleared before this one was added, so index 0 is the corps dungeon, and
    // its single attempt allows one battle.
    EXPECT_EQ(after.targets[0].attempts, 0);
    EXPECT_EQ(after.party.lastJoinedRow, 1);
    EXPECT_EQ(after.party.rows[1].members, 3);
    // The second visit reads no attempts left and closes the dialog.
    EXPECT_EQ(after.dialogsOpened, (std::vector<int>{0, 0}));
    EXPECT_EQ(dungeon.Shown(), std::string(sim::kCityPage));
}

}  // namespace
}  // namespace zrv
