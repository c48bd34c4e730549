/*
 * Runs NpcEliteRun against the simulated dungeon and compares the attacks the game recorded, the
 * done marks and the page left showing. A case starts on stage 32 with two attempts per elite,
 * ticks some table entries, adjusts the game, settings or marks through its setUp, and is run
 * once. The three single tests after the table cover a run with nothing ticked, one with no
 * recorded tables and one whose target stage has no recorded title. Entries are numbered from 1 in
 * the cases but from 0 in eliteRows and eliteDone, so entry 28 is index 27.
 */
#include "tasks/npc_elite.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/dungeon_fixture.h"

namespace zrv {
namespace {

using testing::DungeonTest;

// The elites of the table on the game's stage maps, with their attempts.
std::vector<sim::DungeonTarget> Elites(int attempts) {
    // Targets keep the table's order, so s.targets[0] belongs to entry 1; the case that hides the
    // attempts of its only ticked elite relies on this.
    std::vector<sim::DungeonTarget> out;
    for (const npc_elite::Elite& e : npc_elite::EliteTable) {
        sim::DungeonTarget t;
        t.stage = e.stage;
        t.at = e.point;
        // Both counts start equal, so no attempt has been used yet. With 2, an elite takes two won
        // attacks before its entry is done.
        t.attempts = t.maxAttempts = attempts;
        out.push_back(t);
    }
    return out;
}

// One scenario: what is ticked and changed before the run, then what the game and the marks must
// show after it.
struct EliteCase {
    const char* name;
    std::vector<int> ticked;  // table entries 1 ... 28
    // Called before the run. Game changes must go into the state passed in, because that copy is
    // written to the simulator afterwards and would overwrite an edit made there directly.
    std::function<void(sim::DungeonState&, BotSettings&, TaskContext&)> setUp;
    bool watch;
    // Outcome.
    std::vector<int> stagesAttacked;
    // Must be in ascending order, as the test rebuilds the list by walking the marks from entry 1
    // up. The case ticking 27, 4, 9 therefore expects 4, 9, 27, although its stages are attacked
    // from 31 down to 19.
    std::vector<int> done;  // entries marked done
    bool navigated;
};

class NpcEliteTest : public DungeonTest, public ::testing::WithParamInterface<EliteCase> {
protected:
    NpcEliteTest() {
        // In these rows -1 is off and 0 is on, so every entry has to be cleared here before a test
        // ticks its own.
        for (auto& row : settings.eliteRows) row.enabled = -1;
        Edit([](sim::DungeonState& s) {
            s.stage = 32;
            s.targets = Elites(2);
        });
    }
};

TEST_P(NpcEliteTest, EndsAsTheGameSays) {
    const EliteCase& c = GetParam();
    for (int entry : c.ticked) settings.eliteRows[static_cast<std::size_t>(entry - 1)].enabled = 0;
    sim::DungeonState s = Game();
    c.setUp(s, settings, ctx);
    // Checked after setUp, since that is where a case turns playBattles on.
    if (s.playBattles) blind.push_back({537, 410});  // the second skip point, clicked blind
    dungeon.Set(s);

    NpcEliteRun(ctx, c.watch);

    const sim::DungeonState after = Game();
    EXPECT_EQ(after.stagesAttacked, c.stagesAttacked);
    std::vector<int> done;
    for (int i = 0; i < npc_elite::kEliteCount; ++i)
        if (ctx.marks.dungeon.eliteDone[static_cast<std::size_t>(i)].load() != 0) done.push_back(i + 1);
    EXPECT_EQ(done, c.done);
    // A selection is needed only to leave the starting stage. Entries 1 and 2 are on stage 32 and
    // expect none, while entry 28 on stage 19 does.
    EXPECT_EQ(after.selections > 0, c.navigated);
    EXPECT_EQ(dungeon.Shown(), std::string(sim::kCityPage)) << "the run ends in the city";
}

void Nothing(sim::DungeonState&, BotSettings&, TaskContext&) {}

// Tests are named by index because the descriptions contain spaces and punctuation, which gtest
// does not accept in a test name. Inserting a case renumbers the ones after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, NpcEliteTest,
    ::testing::Values(
        EliteCase{"the last entry alone: back from 32 to 19, two attacks, then done",
                  {28},
                  Nothing,
                  false,
                  {19, 19},
                  {28},
                  true},
        EliteCase{"two on the showing stage: no navigation", {1, 2}, Nothing, false, {32, 32, 32, 32}, {1, 2}, false},
        EliteCase{
            "from the highest stage down", {27, 4, 9}, Nothing, false, {31, 31, 28, 28, 19, 19}, {4, 9, 27}, true},
        EliteCase{"no orders above the reserve: nothing attacked",
                  {1},
                  [](sim::DungeonState& s, BotSettings&, TaskContext&) { s.orders = 0; },
                  false,
                  {},
                  {},
                  false},
        EliteCase{"orders running out mid-sweep leave the rest for the next",
                  {1, 2},
                  [](sim::DungeonState& s, BotSettings& b, TaskContext&) {
                      // 8 orders with 5 kept back leave three attacks: two finish entry 1, the
                      // third goes to entry 2, which still has an attempt and stays unmarked.
                      s.orders = 8;
                      b.keepTokens = 5;
                  },
                  false,
                  {32, 32, 32},
                  {1},
                  false},
        EliteCase{"free orders only: as long as they last",
                  {1},
                  [](sim::DungeonState& s, BotSettings& b, TaskContext&) {
                      // One free order pays for one attack, so one of the two attempts remains and
                      // the entry is not done.
                      b.freeTokensNpc = 1;
                      s.freeOrders = 1;
                      s.freeNpcOrders = true;
                  },
                  false,
                  {32},
                  {},
                  false},
        EliteCase{"battles played back, one lost and fought again",
                  {1},
                  [](sim::DungeonState& s, BotSettings& b, TaskContext&) {
                      // The lost battle costs an extra attack: three are recorded for an elite
                      // with two attempts, and the entry still ends up done.
                      b.playBattles = 1;
                      s.playBattles = true;
                      s.battlesToLose = 1;
                  },
                  false,
                  {32, 32, 32},
                  {1},
                  false},
        EliteCase{"an attack whose battle never shows: the dialog is closed, the entry left for later",
                  {1, 2},
                  [](sim::DungeonState& s, BotSettings& b, TaskContext&) {
                      // The lost attack falls on entry 1 and is not recorded by the game. Both
                      // recorded attacks are entry 2's, which is why only 2 is done.
                      b.playBattles = 1;
                      s.playBattles = true;
                      s.attacksLost = 1;
                  },
                  false,
                  {32, 32},
                  {2},
                  false},
        EliteCase{"attempts not drawn but the attack button shown: attacked, left for later",
                  {1},
                  [](sim::DungeonState& s, BotSettings&, TaskContext&) { s.targets[0].pairHidden = true; },
                  false,
                  {32},
                  {},
                  false},
        EliteCase{"done entries are not visited again",
                  {1, 2},
                  [](sim::DungeonState&, BotSettings&, TaskContext& ctx) {
                      // The marks are set before the run, so the expected {1, 2} shows that they
                      // are kept, not that the run earned them.
                      ctx.marks.dungeon.eliteDone[0].store(-1);
                      ctx.marks.dungeon.eliteDone[1].store(-1);
                  },
                  false,
                  {},
                  {1, 2},
                  false},
        EliteCase{"the window's watch: the first attack comes after the event opens",
                  {1},
                  [](sim::DungeonState& s, BotSettings&, TaskContext&) { s.firstAttackMovesIn = 40; },
                  true,
                  {32, 32},
                  {1},
                  false},
        EliteCase{"the window's watch never sees the event: nothing attacked", {1}, Nothing, true, {}, {}, false},
        EliteCase{
            "the watch is skipped once the first attack was seen",
            {1},
            [](sim::DungeonState&, BotSettings&, TaskContext& ctx) { ctx.marks.campaign.firstAttackSeen.store(true); },
            true,
            {32, 32},
            {1},
            false}),
    [](const ::testing::TestParamInfo<EliteCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(NpcEliteTest, NothingTickedTouchesNothing) {
    NpcEliteRun(ctx, false);
    EXPECT_TRUE(Clicks().empty());
}

// With empty tables the run must give up without attacking. The mark has to stay 0, because a
// marked entry is skipped by later runs.
TEST_F(NpcEliteTest, MapNotReadEndsTheRunInTheCity) {
    settings.eliteRows[0].enabled = 0;
    ctx.recordedTables.Set(std::make_shared<const RecordedTables>());
    NpcEliteRun(ctx, false);
    EXPECT_TRUE(Game().stagesAttacked.empty());
    EXPECT_EQ(dungeon.Shown(), std::string(sim::kCityPage));
    EXPECT_EQ(ctx.marks.dungeon.eliteDone[0].load(), 0);
}

TEST_F(NpcEliteTest, NavigationFailureEndsTheRunInTheCity) {
    // Stage 19's title is not known: the list runs to its end.
    RecordedTables without19;
    // The inner condition drops both variants of stage 19 and copies those of the other stages, so
    // only the title needed for entry 28 is absent.
    for (int stage = 0; stage < 55; ++stage)
        for (int v = 1; v <= 2 && stage != 19; ++v)
            without19.Set(RecordedTable::StageTitleSignatures, stage, v,
                          testing::DungeonStageTitles().Entry(RecordedTable::StageTitleSignatures, stage, v));
    ctx.recordedTables.Set(std::make_shared<const RecordedTables>(without19));
    settings.eliteRows[27].enabled = 0;
    NpcEliteRun(ctx, false);
    EXPECT_TRUE(Game().stagesAttacked.empty());
    EXPECT_EQ(ctx.marks.dungeon.eliteDone[27].load(), 0);
    EXPECT_EQ(dungeon.Shown(), std::string(sim::kCityPage)) << "the stage list is closed";
}

}  // namespace
}  // namespace zrv
