/*
 * Drives the custom dungeon task through simulated dungeon screens and checks what it attacked,
 * what it saved and where it left the game. A table of cases adjusts a common starting state, runs
 * one or more main-loop turns and compares the outcome. The settings record is both input and
 * output: the task counts its runs down there and clears its switch, so later turns depend on
 * earlier ones. Separate tests measure the waiting time of a direct attack and replace the
 * recorded map titles to make reading or navigation fail.
 */
#include "tasks/custom_dungeon.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/dungeon_fixture.h"
#include "tasks/campaign.h"

namespace zrv {
namespace {

using testing::DungeonTest;

// The same point goes into the simulated target and into the settings, so the task's click lands
// on the target.
constexpr ScreenPoint kTarget{612, 244};
constexpr int kTargetStage = 20;  // the tenth map of the list

// Cases are filled in by position, and three ints stand side by side: calls, attacks and runsLeft.
// Swapping two of them still compiles, so keep the order when adding a case or a field.
struct CustomCase {
    const char* name;
    // Receives the fixture's starting state and settings, so a case spells out just its
    // differences from them.
    std::function<void(sim::DungeonState&, BotSettings&)> setUp;
    int calls;  // turns of the main loop
    // Outcome.
    int attacks;
    // Starts at 3 unless the case changes it. A target with no attempts left switches the feature
    // off with the 3 runs still unspent, so a cleared switch does not imply a count of 0.
    int runsLeft;
    const char* enabledInFile;  // "" when never written
    bool onInMemory;
    // True when the task had to select a map. It separates conditions met before navigation from
    // those met after it.
    bool navigated;
    // Clicks the task makes whether or not anything is there. The two cases with battles played
    // back list one.
    std::vector<ScreenPoint> blind;
};

// The class serves both TEST_P and TEST_F tests. GetParam has no value in the latter, so the
// constructor must not call it.
class CustomDungeonTest : public DungeonTest, public ::testing::WithParamInterface<CustomCase> {
protected:
    CustomDungeonTest() {
        settings.customDungeonOn = 1;
        settings.customDungeonAllAtOnce = 0;
        settings.customDungeonStage = kTargetStage;
        settings.customDungeonX = kTarget.x;
        settings.customDungeonY = kTarget.y;
        settings.customDungeonRuns = 3;
        Edit([](sim::DungeonState& s) {
            // Map 7 is not the target's map, 20, so a case has to navigate unless it changes this.
            s.stage = 7;
            s.targets = {At(kTargetStage, kTarget, 10)};
        });
    }
};

TEST_P(CustomDungeonTest, EndsAsTheGameSays) {
    const CustomCase& c = GetParam();
    // The case edits a copy that already holds the fixture's state, and the copy is then put into
    // the game as a whole. The settings are edited in place.
    sim::DungeonState s = Game();
    c.setUp(s, settings);
    dungeon.Set(s);
    for (ScreenPoint p : c.blind) blind.push_back(p);
    // With 3 runs and 4 calls, the first three turns make one attack each and take the count to 0.
    // The fourth finds the switch off and does nothing.
    for (int turn = 0; turn < c.calls; ++turn) CustomDungeonRun(ctx);

    const sim::DungeonState after = Game();
    int attacks = 0;
    for (const sim::DungeonTarget& t : after.targets) attacks += t.attacked;
    EXPECT_EQ(attacks, c.attacks);
    EXPECT_EQ(settings.customDungeonRuns, c.runsLeft);
    EXPECT_EQ(settings.customDungeonOn != 0, c.onInMemory);
    if (std::string(c.enabledInFile).empty()) {
        // Counting writes is stricter than reading the key back: nothing at all may have been
        // saved.
        EXPECT_EQ(keys.Writes(), 0);
    } else {
        EXPECT_EQ(keys.ReadProfileKey("自定义副本", "启用"), c.enabledInFile);
    }
    EXPECT_EQ(after.selections > 0, c.navigated);
    EXPECT_EQ(dungeon.Shown(), std::string(sim::kCityPage)) << "every turn ends in the city";
}

void Nothing(sim::DungeonState&, BotSettings&) {}

// Test names may hold just letters, digits and underscores, so the readable case names cannot
// serve. The index is used instead, case0 to case12, and inserting a case renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CustomDungeonTest,
    ::testing::Values(
        CustomCase{"one per turn", Nothing, 1, 1, 2, "", true, true, {}},
        CustomCase{"a count of one ends with the file's switch off",
                   [](sim::DungeonState&, BotSettings& b) { b.customDungeonRuns = 1; },
                   1,
                   1,
                   0,
                   "0",
                   false,
                   true,
                   {}},
        CustomCase{"the count runs down over three turns, then nothing more", Nothing, 4, 3, 0, "0", false, true, {}},
        CustomCase{"all at once",
                   [](sim::DungeonState&, BotSettings& b) { b.customDungeonAllAtOnce = 1; },
                   1,
                   3,
                   0,
                   "0",
                   false,
                   true,
                   {}},
        CustomCase{"all at once with battles played back and one lost",
                   [](sim::DungeonState& s, BotSettings& b) {
                       b.customDungeonAllAtOnce = 1;
                       b.playBattles = 1;
                       // Playback is set on both sides: in the settings the task reads and in the
                       // game that shows the battle.
                       s.playBattles = true;
                       // A lost battle still uses up a run: 3 attacks are made and the count ends
                       // at 0.
                       s.battlesToLose = 1;
                   },
                   1,
                   3,
                   0,
                   "0",
                   false,
                   true,
                   {{537, 410}}},
        CustomCase{"all at once with an attack whose battle never shows: its dialog is closed, it counts",
                   [](sim::DungeonState& s, BotSettings& b) {
                       b.customDungeonAllAtOnce = 1;
                       b.playBattles = 1;
                       s.playBattles = true;
                       // The game swallows one of the three attacks and records 2, yet the task
                       // counts 3, so no run is left.
                       s.attacksLost = 1;
                   },
                   1,
                   2,
                   0,
                   "0",
                   false,
                   true,
                   {{537, 410}}},
        CustomCase{"the target already showing",
                   [](sim::DungeonState& s, BotSettings&) { s.stage = kTargetStage; },
                   1,
                   1,
                   2,
                   "",
                   true,
                   false,
                   {}},
        CustomCase{"orders at the reserve wait for the next turn",
                   [](sim::DungeonState& s, BotSettings& b) {
                       // Orders equal to the reserve already block the attack, on both turns. The
                       // map is selected first, so navigated is true.
                       s.orders = 5;
                       b.keepTokens = 5;
                   },
                   2,
                   0,
                   3,
                   "",
                   true,
                   true,
                   {}},
        CustomCase{"grain short for the troops waits for the next turn",
                   [](sim::DungeonState& s, BotSettings&) {
                       // The shortage is met before any map is selected, unlike the order reserve,
                       // so navigated is false.
                       s.troops = 100;
                       s.troopCapacity = 600;
                       s.grain = 3;
                   },
                   2,
                   0,
                   3,
                   "",
                   true,
                   false,
                   {}},
        CustomCase{"orders running out mid-way: the rest waits",
                   [](sim::DungeonState& s, BotSettings& b) {
                       b.customDungeonAllAtOnce = 1;
                       // Two orders lie above the reserve: 7 goes to 6, then to 5, where the task
                       // stops. That makes 2 attacks and leaves 1 run, with the switch still on.
                       s.orders = 7;
                       b.keepTokens = 5;
                   },
                   1,
                   2,
                   1,
                   "",
                   true,
                   true,
                   {}},
        CustomCase{"a target with nothing left switches the feature off",
                   [](sim::DungeonState& s, BotSettings&) { s.targets[0].attempts = 0; },
                   1,
                   0,
                   3,
                   "0",
                   false,
                   true,
                   {}},
        CustomCase{"attempts not drawn but the attack button shown",
                   [](sim::DungeonState& s, BotSettings&) { s.targets[0].pairHidden = true; },
                   1,
                   1,
                   2,
                   "",
                   true,
                   true,
                   {}},
        CustomCase{"switched off",
                   [](sim::DungeonState&, BotSettings& b) { b.customDungeonOn = 0; },
                   1,
                   0,
                   3,
                   "",
                   false,
                   false,
                   {}}),
    [](const ::testing::TestParamInfo<CustomCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(CustomDungeonTest, TargetShowingTakesNoNavigationAndNoSettlingWait) {
    Edit([](sim::DungeonState& s) { s.stage = kTargetStage; });
    // The attack step is called directly and works on an open stage map, so the test stops here if
    // the map did not open.
    ASSERT_EQ(OpenStageMap(ctx), kTargetStage);
    sim.ClearLog();
    // Opening the map has already slept, so the difference is taken from here. The listed waits
    // add up to 4250 ms plus one reading. A further 3000 ms of settling would exceed the 5500
    // limit.
    const std::uint64_t before = clock.SleptMs();
    EXPECT_EQ(CustomDungeonAttack(ctx, kTarget, kTargetStage), kTargetStage);
    // Orders (one reading), the point (1000), the attack (250), the battle
    // not played back (3000): no 3000 ms settling.
    EXPECT_LT(clock.SleptMs() - before, 5500u);
    EXPECT_EQ(Game().targets[0].attacked, 1);
    // The attack step alone does not return to the city as a whole run does, so the test presses
    // the city button itself.
    ClickAndPause(ctx.surface, {937, 537}, 1000);
}

TEST_F(CustomDungeonTest, MapTitleNotReadWaitsForTheNextTurnInTheCity) {
    // With an empty table no map title can be recognised, although the stage map itself opens.
    ctx.recordedTables.Set(std::make_shared<const RecordedTables>());
    CustomDungeonRun(ctx);
    EXPECT_EQ(settings.customDungeonOn, 1);
    EXPECT_EQ(keys.Writes(), 0);
    EXPECT_EQ(dungeon.Shown(), std::string(sim::kCityPage)) << "the stage map opened is closed";
}

TEST_F(CustomDungeonTest, NavigationFailureEndsTheRunAndKeepsTheFeature) {
    // The target's title is not known: the list runs to its end.
    RecordedTables withoutTarget;
    // Copies both variants of 54 maps, 108 entries. For the target the inner condition fails at
    // once, so its title stays unknown.
    for (int stage = 0; stage < 55; ++stage)
        for (int v = 1; v <= 2 && stage != kTargetStage; ++v)
            withoutTarget.Set(RecordedTable::StageTitleSignatures, stage, v,
                              testing::DungeonStageTitles().Entry(RecordedTable::StageTitleSignatures, stage, v));
    ctx.recordedTables.Set(std::make_shared<const RecordedTables>(withoutTarget));
    // Map 7 keeps its title, so the first reading succeeds and the failure falls in the
    // navigation.
    Edit([](sim::DungeonState& s) { s.stage = 7; });
    // With three runs due in one call, the failed navigation has to end the whole call.
    settings.customDungeonAllAtOnce = 1;
    CustomDungeonRun(ctx);
    EXPECT_EQ(settings.customDungeonOn, 1);
    EXPECT_EQ(keys.Writes(), 0);
    EXPECT_EQ(Game().targets[0].attacked, 0);
    EXPECT_EQ(dungeon.Shown(), std::string(sim::kCityPage));
}

}  // namespace
}  // namespace zrv
