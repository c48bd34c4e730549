// The stage map and the way to a stage, played against the simulated game
// with titles recorded from it by the recorder.
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "settings/ini_store.h"
#include "settings/signature_file.h"
#include "sim/screen_campaign.h"
#include "sim/screen_dungeon.h"
#include "sim/sim_game.h"
#include "support/task_fixture.h"
#include "support/temp_folder.h"
#include "tasks/campaign.h"
#include "tasks/campaign_recorder.h"

namespace zrv {
namespace {

using testing::TaskTest;

// Reads every title of the simulated game off its screen, as a player with
// the recorder would, into a fresh signature file.
struct Recordings {
    // Declared before folder, which is initialised from its path; members are initialised in the
    // order of declaration.
    zrv::testing::TempFolder temp{"campaign-recordings"};
    std::filesystem::path folder = temp.Path();
    RecordedTables tables;
    std::vector<std::string> refused;

    // The surface holds pointers to locals of this constructor and must not outlive it. What
    // remains afterwards is the tables in memory, the list of refusals and the folder with the
    // signature file.
    Recordings() {
        ManualClock clock;
        RandomSource random{3};
        std::atomic<bool> running{true};
        sim::CampaignBench bench(clock);
        GameSurface surface;
        surface.backend = &bench.Surface();
        surface.clock = &clock;
        surface.random = &random;
        surface.running = &running;
        surface.SetRenderWindow(bench.Surface().Render());
        const IniStore store(folder);
        // The recorder gets a callback that puts the wanted stage and variant on the bench's
        // screen, in place of a player who would go there by hand.
        refused = RecordStageTitles(surface, store, tables, sim::kCampaignTitleVariants,
                                    [&bench](int stage, int variant) { bench.ShowStage(stage, variant); });
    }
};

// Built at the first call and then shared by the tests of the process, so the recording runs once.
// The result is const: a test that needs other tables builds its own, as the one without stage 48
// does.
const Recordings& SharedRecordings() {
    static const Recordings recordings;
    return recordings;
}

class CampaignGame : public TaskTest {
protected:
    // Attaches the campaign family straight to the simulator, without a SimGame around it. The
    // tasks get the shared recordings as their tables, which they need to tell a stage by its
    // title.
    CampaignGame() {
        campaign.Attach(sim, clock);
        campaign.SetCityReturn({200, 500});  // the city view reloads
        ctx.recordedTables.Set(std::make_shared<const RecordedTables>(SharedRecordings().tables));
    }
    void TearDown() override {
        TaskTest::TearDown();
        ExpectNoStrayClicks(campaign.StrayClicks());
    }
    // Sets the state behind the map without any click. Mode 0 is the one OpenStageMap has to leave
    // the map in; another value makes it switch first.
    void ShowsStage(int stage, int mode = 0) {
        campaign.Edit([&](sim::CampaignState& s) {
            s.stage = stage;
            s.mode = mode;
        });
    }

    // The family owns the object and must be declared before the reference that is bound to it.
    std::unique_ptr<sim::CampaignFamily> family = sim::MakeCampaignFamily();
    sim::CampaignFamily& campaign = *family;
};

TEST(CampaignRecordings, EveryTitleOfTheGameIsRecordedInBothVariants) {
    const Recordings& r = SharedRecordings();
    // The message is evaluated only when the expectation fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(r.refused.empty()) << r.refused.front();
    // Loads the file back from the folder, so the loop compares what was written with what the
    // recorder kept in memory: 55 stages in two variants, 110 entries.
    const SignatureFileLoad load = LoadSignatureFile(IniStore(r.folder));
    EXPECT_TRUE(load.problems.empty());
    for (int stage = 0; stage < 55; ++stage)
        for (int variant = 1; variant <= 2; ++variant) {
            // Needed beside the comparison below, which two empty entries would also pass.
            EXPECT_FALSE(load.tables.Entry(RecordedTable::StageTitleSignatures, stage, variant).empty())
                << stage << "." << variant;
            EXPECT_EQ(load.tables.Entry(RecordedTable::StageTitleSignatures, stage, variant),
                      r.tables.Entry(RecordedTable::StageTitleSignatures, stage, variant));
        }
}

TEST_F(CampaignGame, OpensTheMapSwitchesItsModeAndReadsTheStage) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        campaign.Edit([](sim::CampaignState& s) { s.cleared[23] = true; });
        ShowsStage(23, mode);
        budget.Limit(30 * 1000);
        EXPECT_EQ(OpenStageMap(ctx), 23);
        EXPECT_EQ(campaign.Shown(), "stage-map");
        EXPECT_EQ(campaign.Get().mode, 0);
        ClickAndPause(ctx.surface, {937, 537}, 1000);  // the caller closes the campaign window
    }
}

TEST_F(CampaignGame, SlowMapIsWaitedForBeforeItsModeIsRead) {
    // The map takes five seconds to show, in its other mode.
    campaign.SetDelay({5000, 5000});
    // Starting in mode 2 makes the wait matter: the final mode is 0 only if the map was switched
    // after it had appeared.
    ShowsStage(31, 2);
    budget.Limit(40 * 1000);
    EXPECT_EQ(OpenStageMap(ctx), 31);
    EXPECT_EQ(campaign.Get().mode, 0);
    ClickAndPause(ctx.surface, {937, 537}, 1000);
}

TEST_F(CampaignGame, TitleDrawnLateIsReadAgain) {
    // A slow connection: the map's lower bar, with the title, comes four
    // seconds after the click that opened the map.
    campaign.Edit([](sim::CampaignState& s) { s.barDelayMs = 4000; });
    ShowsStage(12);
    budget.Limit(30 * 1000);
    EXPECT_EQ(OpenStageMap(ctx), 12);
    ClickAndPause(ctx.surface, {937, 537}, 1000);
}

TEST_F(CampaignGame, FirstAttackNeverAcceptedEndsTheRunOutsideTheCampaign) {
    ShowsStage(5);
    ASSERT_EQ(OpenStageMap(ctx), 5);
    // Cleared first, so that the false expected after the watch shows that the watch did not set
    // it.
    ctx.marks.campaign.firstAttackSeen.store(false);
    budget.Limit(300 * 1000);
    EXPECT_FALSE(FirstAttackWatch(ctx, 250));
    EXPECT_FALSE(ctx.marks.campaign.firstAttackSeen.load());
    EXPECT_EQ(campaign.Shown(), std::string(sim::kCityPage)) << "the campaign window is closed when it gives up";
    // A fresh campaign state starts at 12 attacks, and an accepted attack makes it 13, as in the
    // playback test. Still 12 means that none was accepted.
    EXPECT_EQ(campaign.Get().attacks, 12);
}

TEST_F(CampaignGame, RefusedTopUpLeavesTheMapClosed) {
    // Three grain are too few for the top-up; the test in the whole game has the same troops and
    // capacity with four, and there it succeeds.
    campaign.Edit([](sim::CampaignState& s) {
        s.troops = 100;
        s.troopCapacity = 600;
        s.grain = 3;
    });
    EXPECT_EQ(OpenStageMap(ctx), -1);
    EXPECT_EQ(campaign.Shown(), std::string(sim::kCityPage)) << "refused: the map stays closed";
    EXPECT_TRUE(Clicks().empty());
}

struct Trip {
    int from, to;
    bool scrolls;  // false: the target is among the rows shown at once
};

TEST_F(CampaignGame, NavigatesToSideStagesAndBack) {
    // The way is not symmetric: 18 to 51 needs no scroll, 51 to 18 does. Nor is the stage number
    // the place in the list, since 51 is among the rows shown at 18.
    const std::vector<Trip> trips = {
        {18, 51, false}, {51, 18, true}, {0, 53, true}, {53, 19, false}, {19, 50, false},
        {50, 21, false}, {21, 54, true}, {54, 2, true}, {40, 44, false}, {44, 30, true},
    };
    for (const Trip& t : trips) {
        SCOPED_TRACE(std::to_string(t.from) + " -> " + std::to_string(t.to));
        ShowsStage(t.from);
        budget.Limit(180 * 1000);
        // Scroll clicks are counted below for one trip, so those of the trip before must go.
        sim.ClearLog();
        const int current = OpenStageMap(ctx);
        ASSERT_EQ(current, t.from);
        EXPECT_EQ(NavigateToStage(ctx, current, t.to), t.to);
        // The game's own state is checked beside the returned number, which is only what the task
        // believes it reached.
        EXPECT_EQ(campaign.Get().stage, t.to);
        EXPECT_EQ(campaign.Shown(), "stage-map");
        // The two points are the list's scroll clicks: 575, 555 moves towards its end and 575, 392
        // the other way.
        const bool scrolled = CountHits(575, 555) + CountHits(575, 392) > 0;
        EXPECT_EQ(scrolled, t.scrolls);
        ClickAndPause(ctx.surface, {937, 537}, 1000);
    }
}

TEST_F(CampaignGame, ListEndAndStepBudgetEndTheWayWithMinusOne) {
    // Stage 48 unrecorded: the list's bottom stops moving.
    auto tables = std::make_shared<RecordedTables>(SharedRecordings().tables);
    // Copies both variants of stages 0 to 47 and 49 to 54 and leaves 48 empty, so the target can
    // never be recognised in the list.
    RecordedTables withoutLast;
    for (int stage = 0; stage < 48; ++stage)
        for (int v = 1; v <= 2; ++v)
            withoutLast.Set(RecordedTable::StageTitleSignatures, stage, v,
                            tables->Entry(RecordedTable::StageTitleSignatures, stage, v));
    for (int stage = 49; stage < 55; ++stage)
        for (int v = 1; v <= 2; ++v)
            withoutLast.Set(RecordedTable::StageTitleSignatures, stage, v,
                            tables->Entry(RecordedTable::StageTitleSignatures, stage, v));
    ctx.recordedTables.Set(std::make_shared<const RecordedTables>(withoutLast));
    ShowsStage(40);
    budget.Limit(120 * 1000);
    ASSERT_EQ(OpenStageMap(ctx), 40);
    EXPECT_EQ(NavigateToStage(ctx, 40, 48), -1);
    EXPECT_EQ(CountHits(575, 555), 3) << "two scrolls to the end, one that shows nothing new";
    EXPECT_EQ(campaign.Get().stage, 40);
    ClickAndPause(ctx.surface, {937, 537}, 1000);

    // From 48 to 49 the list would need 29 scrolls; the budget is 1 + 13.
    ctx.recordedTables.Set(std::make_shared<const RecordedTables>(SharedRecordings().tables));
    // The full tables are back in place by now; without the title of 48, OpenStageMap could not
    // return it.
    ShowsStage(48);
    sim.ClearLog();
    ASSERT_EQ(OpenStageMap(ctx), 48);
    EXPECT_EQ(NavigateToStage(ctx, 48, 49), -1);
    // The exact count pins the step budget: the walk stops after 13 of the 29 scrolls it would
    // need.
    EXPECT_EQ(CountHits(575, 392), 13);
    ClickAndPause(ctx.surface, {937, 537}, 1000);
}

TEST_F(CampaignGame, BattlePlayedBackIsSkippedToTheEnd) {
    ShowsStage(5);
    ASSERT_EQ(OpenStageMap(ctx), 5);
    // WaitOutBattle does not start a battle, so the attack is clicked here first. It raises the
    // attacks from 12 to 13.
    ClickAndPause(ctx.surface, {549, 295}, 1000);  // a dungeon task's attack
    EXPECT_EQ(WaitOutBattle(ctx), 1);
    EXPECT_EQ(campaign.Shown(), "stage-map");
    EXPECT_EQ(campaign.Get().attacks, 13);
    ClickAndPause(ctx.surface, {937, 537}, 1000);
}

// The whole game: the barracks refill the troops through the city's
// building popup, and the campaign's view keeps the top bar.
struct CampaignInGame : TaskTest {
    sim::SimGame game{sim, clock, 5};
    // The screens are registered before the game is attached, and Campaign() relies on the
    // registration to find the dungeon screen by name.
    CampaignInGame() {
        sim::RegisterGameScreens(game);
        game.Attach();
        ctx.recordedTables.Set(std::make_shared<const RecordedTables>(SharedRecordings().tables));
        ctx.state.playerLevel.store(62);
    }
    // Runs while the game member still exists, so its stray clicks can be read here.
    ~CampaignInGame() override {
        for (const sim::StrayClick& c : game.StrayClicks())
            ADD_FAILURE() << "stray click at " << c.x << "," << c.y << " on " << c.where;
    }
    sim::DungeonFamily& Campaign() { return *game.Screen<sim::DungeonFamily>("dungeon"); }
};

TEST_F(CampaignInGame, TopsUpThenOpensTheMapAndReachesASideStage) {
    Campaign().Edit([](sim::CampaignState& s) {
        s.troops = 100;
        s.troopCapacity = 600;
        s.grain = 4;
        s.stage = 18;
    });
    budget.Limit(120 * 1000);
    const int current = OpenStageMap(ctx);
    // One top-up has to lift the troops from 100 to at least 200. The lower bound leaves the exact
    // amount open.
    EXPECT_EQ(Campaign().Get().topUps, 1);
    EXPECT_GE(Campaign().Get().troops, 200);
    ASSERT_EQ(current, 18);
    EXPECT_EQ(NavigateToStage(ctx, current, 53), 53);
    EXPECT_EQ(Campaign().Get().stage, 53);
    ClickAndPause(ctx.surface, {937, 537}, 1000);
    // This capture must come before the check of the page below, since it lets the game act on the
    // click that closed the window.
    const NumberPair bar = ReadResourceBar(ctx);  // the game settles at a capture
    EXPECT_GT(bar.first, 0);
    EXPECT_EQ(Campaign().Shown(), std::string(sim::kCityPage));
}

}  // namespace
}  // namespace zrv
