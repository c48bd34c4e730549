/*
 * Runs the dungeon sweep and the festival run against simulated dungeon windows and checks who was
 * fought, which marks were set and that the game ends on the city page. A test edits the simulated
 * state and the settings, calls DungeonSweep or FestivalEventRun, and reads the outcome back from
 * the game's state and the click log. SweepTest starts with the kinds switched off, and
 * FestivalTest adds a festival with three NPCs on top of it. The marks in the context outlast a
 * run, so tests that sweep repeatedly clear them before each pass.
 */
#include "tasks/dungeon_sweep.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/dungeon_fixture.h"
#include "tasks/cave_dungeon.h"
#include "tasks/corps_dungeon.h"
#include "tasks/npc_elite.h"
#include "tasks/task_table.h"

namespace zrv {
namespace {

using testing::DungeonTest;

// The daily reset clears the caves' and the elites' rows, a dungeon window
// all three tables: each clearer clears its own table's rows only.
TEST(DungeonMarkTables, EachClearerClearsItsOwnRows) {
    const TaskTable& table = DefaultTaskTable();
    struct Case {
        MarkTable t;
        bool caves, elites, corps;  // cleared
    };
    // Each case names one table and the one group of rows that may change.
    for (const Case& c : {Case{MarkTable::Cave, true, false, false}, Case{MarkTable::NpcElite, false, true, false},
                          Case{MarkTable::Legion, false, false, true}}) {
        TaskMarks marks;
        // -1 is the mark for done and 0 the cleared state. With every row at -1 beforehand, a row
        // cleared by mistake shows up as clearly as one left standing.
        for (auto& m : marks.dungeon.caveDone) m.store(-1);
        for (auto& m : marks.dungeon.eliteDone) m.store(-1);
        for (auto& m : marks.dungeon.corpsDone) m.store(-1);
        table.ClearTable(c.t, marks);
        for (const auto& m : marks.dungeon.caveDone) EXPECT_EQ(m.load(), c.caves ? 0 : -1);
        for (const auto& m : marks.dungeon.eliteDone) EXPECT_EQ(m.load(), c.elites ? 0 : -1);
        for (const auto& m : marks.dungeon.corpsDone) EXPECT_EQ(m.load(), c.corps ? 0 : -1);
    }
    // These steps of the default table must have a function to run; an empty entry fails here.
    for (int step : {11, 23, 102}) EXPECT_NE(table.Step(step).run, nullptr) << step;
}

class SweepTest : public DungeonTest {
protected:
    // "Off" is written differently per table: -1 for elites, corps dungeons and legion slots,
    // where 0 already selects something, but 0 for caves, where 1 is on. Filling them all with one
    // value would switch a kind on.
    SweepTest() {
        for (auto& row : settings.eliteRows) row.enabled = -1;
        for (auto& row : settings.caveDungeons) row.enabled = 0;
        for (auto& row : settings.legionDungeons) row.chosen = -1;
        for (auto& slot : settings.legionSlots) slot = -1;
        settings.legionScanCount = 1;
        settings.festivalOn = 0;
    }
    // One of each kind: the last elite (stage 19), the first solo cave
    // (stage 17, in its area) and the first corps dungeon (stage 8, its
    // attempts used up), as the game shows them.
    void OneOfEachKind() {
        // The same positions are used in the settings and in the game's tables: 27 for the elite,
        // 7 for the cave, 1 for the corps dungeon, which legion slot 0 names as well.
        settings.eliteRows[27].enabled = 0;
        settings.caveDungeons[7].enabled = 1;
        settings.legionSlots[0] = 1;
        settings.legionDungeons[1].chosen = 0;
        const npc_elite::Elite& elite = npc_elite::EliteTable[27];
        const cave_dungeon::Cave& cave = cave_dungeon::CaveTable[7];
        const corps_dungeon::CorpsDungeon& corps = corps_dungeon::CorpsDungeonTable[1];
        // The tests address the targets by position: 0 the elite, 1 the cave, 2 the corps dungeon.
        // The last argument of At is the number of attempts left, so the corps dungeon can be
        // visited but not fought.
        Edit([&](sim::DungeonState& s) {
            s.stage = 32;
            s.targets = {At(elite.stage, elite.point, 1), At(cave.stage, cave.cavePoint, 1),
                         At(corps.stage, corps.point, 0)};
            // Only the cave lies inside an area, entered from the map at this point; the other two
            // keep the default.
            s.targets[1].area = cave.mapPoint;
            // KindsVisited reads this list, so dialogs of the previous order must not remain in
            // it.
            s.dialogsOpened.clear();
        });
    }
    // The kinds in the order their dialogs opened.
    std::string KindsVisited() const {
        // Indexed by the kind number the simulation logs, which is not the order of the
        // DungeonKind names in the order table.
        static const char* kKinds[] = {"elites", "caves", "corps"};
        std::string out;
        int last = -1;
        for (int k : Game().dialogsOpened) {
            // Runs of the same kind are folded into one: 1, 1, 2, 0 gives "caves-corps-elites". A
            // return to an earlier kind still shows, since 1, 2, 1 gives "caves-corps-caves".
            if (k == last) continue;
            last = k;
            out += std::string(out.empty() ? "" : "-") + kKinds[k];
        }
        return out;
    }
};

TEST_F(SweepTest, KindsRunInTheChosenOrder) {
    struct Case {
        int chosen;
        const char* kinds;
    };
    // The last two cases, 9 and -1, lie outside the table and run as order 0.
    const std::vector<Case> cases = {
        {0, "caves-corps-elites"}, {1, "caves-elites-corps"}, {2, "corps-caves-elites"}, {3, "corps-elites-caves"},
        {4, "elites-caves-corps"}, {5, "elites-corps-caves"}, {9, "caves-corps-elites"}, {-1, "caves-corps-elites"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Without this the marks checked below could be left over from the previous order and
        // prove nothing.
        ctx.marks.dungeon.ClearAll();
        OneOfEachKind();
        settings.dungeonOrder = c.chosen;
        DungeonSweep(ctx, false);
        EXPECT_EQ(KindsVisited(), c.kinds);
        EXPECT_EQ(Game().targets[0].attacked, 1);
        EXPECT_EQ(Game().targets[1].attacked, 1);
        EXPECT_EQ(ctx.marks.dungeon.eliteDone[27].load(), -1);
        EXPECT_EQ(ctx.marks.dungeon.caveDone[7].load(), -1);
        EXPECT_EQ(ctx.marks.dungeon.corpsDone[1].load(), 0) << "a corps dungeon is never marked";
        EXPECT_EQ(dungeon.Shown(), std::string(sim::kCityPage));
    }
}

TEST_F(SweepTest, TheWindowsRunWatchesForTheFirstAttackAndTheStepDoesNot) {
    for (bool watch : {false, true}) {
        SCOPED_TRACE(watch);
        ctx.marks.dungeon.ClearAll();
        // The flag is kept in the marks, so both passes start with the attack not yet seen.
        ctx.marks.campaign.firstAttackSeen.store(false);
        settings.eliteRows[0].enabled = 0;
        Edit([](sim::DungeonState& s) {
            s.stage = 32;
            s.targets = {At(32, npc_elite::EliteTable[0].point, 1)};
            // With the event never opening, the run that watches for it leaves the elite unfought,
            // while the run that does not watch fights it once. The settings and the target are
            // the same in both passes.
            s.firstAttackMovesIn = -1;  // the event never opens
        });
        DungeonSweep(ctx, watch);
        EXPECT_EQ(Game().targets[0].attacked, watch ? 0 : 1);
        EXPECT_EQ(dungeon.Shown(), std::string(sim::kCityPage));
    }
}

// No kind is switched on here, so the single click at 830, 66 shows that the toolbar is opened for
// the sweep itself and not on behalf of some target.
TEST_F(SweepTest, FoldedToolbarIsOpenedBeforeTheKinds) {
    Edit([](sim::DungeonState& s) { s.toolbarOpen = false; });
    DungeonSweep(ctx, false);
    EXPECT_TRUE(Game().toolbarOpen);
    EXPECT_EQ(CountHits(830, 66), 1);
}

struct FestivalCase {
    const char* name;
    // Receives a copy of the game's state, the settings, and the fixture for actions that go
    // beyond the state, such as opening the side panel.
    std::function<void(sim::DungeonState&, BotSettings&, DungeonTest&)> setUp;
    bool watch;
    // Outcome.
    std::vector<int> attacked;  // per NPC of the game
    int bonuses;
    bool eventEntered;
};

class FestivalTest : public SweepTest, public ::testing::WithParamInterface<FestivalCase> {
protected:
    FestivalTest() {
        settings.festivalOn = 1;
        settings.festivalCooldown = 0;
        // The second NPC has one fight left: its done dialog is closed before
        // the first NPC's fights.
        settings.festivalTargets = {{500, 350, 2}, {400, 300, 2}, {600, 250, 0}};
        // The game's NPC order differs from the settings' order, and results are read in the
        // game's order. 400, 300 is fought twice as listed; 500, 350 is listed for two fights but
        // has one left, so it gets one; 600, 250 is listed with 0. That makes {2, 1, 0}.
        Edit([](sim::DungeonState& s) {
            s.festivalOn = true;
            s.festivalNpcs = {{{400, 300}, 5, 0}, {{500, 350}, 1, 0}, {{600, 250}, 5, 0}};
        });
    }
};

TEST_P(FestivalTest, FightsTheListedNpcs) {
    const FestivalCase& c = GetParam();
    // The state is copied, changed by the case and put back whole. A case therefore has to change
    // `s`; an edit made directly to the dungeon state would be overwritten by Set.
    sim::DungeonState s = Game();
    c.setUp(s, settings, *this);
    dungeon.Set(s);

    FestivalEventRun(ctx, c.watch);

    const sim::DungeonState after = Game();
    std::vector<int> attacked;
    for (const sim::FestivalNpc& n : after.festivalNpcs) attacked.push_back(n.attacked);
    EXPECT_EQ(attacked, c.attacked);
    EXPECT_EQ(after.bonusesTaken, c.bonuses);
    // 262, 382 is the event map's enter point. Entered means exactly one click there, so a
    // repeated entry fails too.
    EXPECT_EQ(CountHits(262, 382), c.eventEntered ? 1 : 0);
    EXPECT_EQ(dungeon.Shown(), std::string(sim::kCityPage));
    EXPECT_FALSE(dungeon.AloneGame().sidePanelOpen);
}

// For cases that keep the fixture's state. The test calls setUp without checking it, and an empty
// std::function would throw.
void Plain(sim::DungeonState&, BotSettings&, DungeonTest&) {}

// The cases are named by index because their descriptions hold spaces and punctuation, which test
// names may not contain. Two outcomes are easy to misread: a watch that never sees the event still
// enters the event map and merely fights nobody, and with one order left the fight goes to the NPC
// listed first in the settings, 500, 350, which is the game's second, hence {0, 1, 0}.
INSTANTIATE_TEST_SUITE_P(
    Cases, FestivalTest,
    ::testing::Values(FestivalCase{"each NPC its count; one with nothing left is closed; a count of 0 is skipped",
                                   Plain,
                                   false,
                                   {2, 1, 0},
                                   0,
                                   true},
                      FestivalCase{"the icon's third look, and a bonus on the way in",
                                   [](sim::DungeonState& s, BotSettings&, DungeonTest&) {
                                       // Counted from 0, so 2 selects the last of the icon's three
                                       // pictures.
                                       s.festivalLook = 2;
                                       s.bonusOffered = true;
                                   },
                                   false,
                                   {2, 1, 0},
                                   1,
                                   true},
                      FestivalCase{"a side panel open is closed first",
                                   [](sim::DungeonState&, BotSettings&, DungeonTest& t) { t.OpenSidePanel(); },
                                   false,
                                   {2, 1, 0},
                                   0,
                                   true},
                      FestivalCase{"a slow event map is waited for",
                                   [](sim::DungeonState& s, BotSettings&, DungeonTest&) { s.eventLoadMs = 20000; },
                                   false,
                                   {2, 1, 0},
                                   0,
                                   true},
                      FestivalCase{"an icon that shows late is searched for again",
                                   [](sim::DungeonState& s, BotSettings&, DungeonTest&) { s.festivalShowsIn = 12; },
                                   false,
                                   {2, 1, 0},
                                   0,
                                   true},
                      FestivalCase{"no event on: nothing clicked",
                                   [](sim::DungeonState& s, BotSettings&, DungeonTest&) { s.festivalOn = false; },
                                   false,
                                   {0, 0, 0},
                                   0,
                                   false},
                      FestivalCase{"the window's watch waits for the event",
                                   [](sim::DungeonState& s, BotSettings&, DungeonTest&) { s.firstAttackMovesIn = 90; },
                                   true,
                                   {2, 1, 0},
                                   0,
                                   true},
                      FestivalCase{"the window's watch never sees it: no fight", Plain, true, {0, 0, 0}, 0, true},
                      FestivalCase{"orders running out",
                                   [](sim::DungeonState& s, BotSettings&, DungeonTest&) { s.orders = 1; },
                                   false,
                                   {0, 1, 0},
                                   0,
                                   true}),
    [](const ::testing::TestParamInfo<FestivalCase>& info) { return "case" + std::to_string(info.index); });

// A plain TEST_F on the parameterised fixture runs once and has no parameter, so GetParam must not
// be called in it. The festival itself is on in the game; the setting alone keeps the task from
// clicking.
TEST_F(FestivalTest, OffTouchesNothing) {
    settings.festivalOn = 0;
    FestivalEventRun(ctx, false);
    EXPECT_TRUE(Clicks().empty());
}

}  // namespace
}  // namespace zrv
