// Trial tower runs against the simulated tower standing alone: floors ten to
// a page, battles with automatic play, won and lost marks. Every test
// asserts what came of it in the game, an empty stray-click log and the game
// left on the city view (or reloaded), within a budget of virtual time.
#include "tasks/trial_tower.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "sim/screen_city.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

using testing::TaskTest;

class TowerTest : public TaskTest {
protected:
    TowerTest() {
        tower.Attach(sim, clock);
        // The defaults fit together: three tokens are kept, so Scene(4) allows exactly one fight,
        // on floor 20. Changing the kept number changes the expected fights and tokens in most
        // tests below.
        settings.towerOn = 1;
        settings.towerFloors = 20;
        settings.towerKeepTokens = 3;
        settings.towerCheerOnFail = 0;
        budget.Limit(10 * 60 * 1000);
    }
    void TearDown() override {
        TaskTest::TearDown();
        ExpectNoStrayClicks(tower.StrayClicks());
        if (leavesCityView) {
            EXPECT_FALSE(tower.WindowOpen()) << "the run leaves the game on the city view";
        }
    }
    // Edits three fields and leaves the rest, so won floors and counters from an earlier run
    // survive. A loop has to clear them or Set a fresh TowerState first. In `script`, L is a lost
    // battle, W a won one and N one that never ends; with an empty script the battles are won.
    void Scene(int tokens, std::string script = "", int openPage = 1) {
        tower.Edit([&](sim::TowerState& s) {
            s.tokens = tokens;
            s.script = std::move(script);
            s.openPage = openPage;
        });
    }
    void ExpectRestart() {
        EXPECT_FALSE(ctx.state.running.load());
        // Compares the whole timer list, so one restart timer with a delay of 0 must be there and
        // no other. Together with the cleared running flag this is what ending through a restart
        // means here.
        EXPECT_EQ(ui.Timers(), (std::vector<std::pair<int, std::uint32_t>>{{kTimerRestartRefresh, 0}}));
        EXPECT_EQ(CountHits(802, 120), 0) << "no close click";
        leavesCityView = false;  // the restart reloads the page
    }
    std::unique_ptr<sim::TowerFamily> family = sim::MakeTowerFamily();
    sim::TowerFamily& tower = *family;
    // Stays true unless ExpectRestart clears it, so a test that ends normally gets the
    // closed-window check in TearDown without asking for it.
    bool leavesCityView = true;
};

TEST_F(TowerTest, PagesToTheFloorAndWinsIt) {
    struct Case {
        int floor;
        int openPage;  // the tower opens on this page
        int next, previous;
    };
    // With ten floors to a page, the page is (floor - 1) / 10 + 1 and the button (floor - 1) % 10
    // + 1. Floor 20 gives page 2, button 10, and floor 21 gives page 3, button 1, so the pair
    // catches an off-by-one at the page edge. Both paging directions and a page already right are
    // covered.
    const Case cases[] = {
        {20, 1, 1, 0},  // page 2, button 10
        {21, 1, 2, 0},  // page 3, button 1
        {21, 3, 0, 0},
        {5, 3, 0, 2},  // page 1, button 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor);
        settings.towerFloors = c.floor;
        Scene(4, "", c.openPage);
        tower.Edit([](sim::TowerState& s) { s.won.clear(); });
        sim.ClearLog();
        TowerRun(ctx);
        EXPECT_EQ(tower.Get().won, std::vector<int>{c.floor});
        EXPECT_EQ(CountHits(290, 477), c.next);
        EXPECT_EQ(CountHits(206, 477), c.previous);
        EXPECT_EQ(tower.Get().tokens, 3);
    }
}

TEST_F(TowerTest, TheFloorIsFoughtWhileMoreTokensThanKeptAreLeft) {
    struct Case {
        int tokens;
        int fights;
    };
    // The comparison is strict: with 3 tokens kept, 3 or 2 tokens give no fight, and 6 give three.
    for (const Case c : {Case{3, 0}, Case{2, 0}, Case{6, 3}}) {
        SCOPED_TRACE(c.tokens);
        Scene(c.tokens);
        // `won` is not cleared here, so its size matches the fights just because the cases without
        // a win come first. Clear it as well if the cases are reordered.
        tower.Edit([](sim::TowerState& s) { s.fights = 0; });
        sim.ClearLog();
        TowerRun(ctx);
        EXPECT_EQ(tower.Get().fights, c.fights);
        EXPECT_EQ(tower.Get().won.size(), static_cast<std::size_t>(c.fights));
        if (c.fights == 0) {
            EXPECT_EQ(Clicks().size(), 3u) << "the tower point twice and the close point";
        }
    }
}

TEST_F(TowerTest, LostFightsAreRetriedThreeTimesThenLeft) {
    struct Case {
        std::string script;
        bool inspire;
        int retries, inspirations, leaves;
        std::vector<int> won;
    };
    // "LLLL" is the first battle plus three retries, all lost, followed by leaving. Each retry
    // brings five inspirations when they are on: 3 retries make 15, 2 make 10. "LLW" wins on its
    // second retry and so never leaves.
    const Case cases[] = {
        {"LLLL", false, 3, 0, 1, {}},
        {"LLLL", true, 3, 15, 1, {}},
        {"LLW", true, 2, 10, 0, {20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script + (c.inspire ? " inspired" : ""));
        settings.towerCheerOnFail = c.inspire ? 1 : 0;
        // Resets the counters before Scene, which edits on top of this state; in the other order
        // the tokens and script would be lost.
        tower.Set(sim::TowerState{});
        Scene(4, c.script);
        TowerRun(ctx);
        const sim::TowerState s = tower.Get();
        // Retries are counted apart, so four battles on one floor still make a single fight.
        EXPECT_EQ(s.fights, 1);
        EXPECT_EQ(s.retries, c.retries);
        EXPECT_EQ(s.inspirations, c.inspirations);
        EXPECT_EQ(s.leaves, c.leaves);
        EXPECT_EQ(s.won, c.won);
    }
}

TEST_F(TowerTest, AutomaticPlayIsTickedOnlyWhenItIsNot) {
    for (bool ticked : {false, true}) {
        SCOPED_TRACE(ticked);
        tower.Set(sim::TowerState{});
        Scene(4);
        tower.Edit([&](sim::TowerState& s) { s.autoPlay = ticked; });
        sim.ClearLog();
        TowerRun(ctx);
        // An exact count in both directions: one click when the box starts empty, none when it is
        // already ticked. The win below shows that the battle ran to its end either way.
        EXPECT_EQ(CountHits(778, 566), ticked ? 0 : 1);
        EXPECT_EQ(tower.Get().won, std::vector<int>{20});
    }
}

TEST_F(TowerTest, EitherFightButtonPatternStartsTheFightNeitherLeaves) {
    for (int variant : {0, 1, 2}) {
        SCOPED_TRACE(variant);
        tower.Set(sim::TowerState{});
        Scene(4);
        // Variant 0 keeps the default button picture, 1 shows the other pattern and 2 shows no
        // button. Without a button the run must leave the battle once and win nothing, instead of
        // waiting on it.
        tower.Edit([&](sim::TowerState& s) {
            s.patternB = variant == 1;
            s.noFightButton = variant == 2;
        });
        TowerRun(ctx);
        EXPECT_EQ(tower.Get().won.size(), variant == 2 ? 0u : 1u);
        EXPECT_EQ(tower.Get().leaves, variant == 2 ? 1 : 0);
    }
}

TEST_F(TowerTest, AnUnreadableTowerScreenEndsThroughTheRestart) {
    tower.Edit([](sim::TowerState& s) { s.pageHidden = true; });
    TowerRun(ctx);
    ExpectRestart();
    EXPECT_EQ(tower.Get().fights, 0);
}

TEST_F(TowerTest, UnreadableTokensEndThroughTheRestart) {
    tower.Edit([](sim::TowerState& s) { s.tokensHidden = true; });
    TowerRun(ctx);
    ExpectRestart();
}

TEST_F(TowerTest, APageNumberThatShowsLateIsWaitedFor) {
    tower.Edit([](sim::TowerState& s) {
        // The page number appears after seven virtual seconds. A run that gave up sooner would
        // take the restart path, as with a hidden page, and win nothing.
        s.pageLoadMs = 7000;
        s.tokens = 4;
    });
    TowerRun(ctx);
    EXPECT_EQ(tower.Get().won, std::vector<int>{20});
}

TEST_F(TowerTest, AFightThatNeverEndsEndsThroughTheRestart) {
    Scene(6, "N");
    TowerRun(ctx);
    ExpectRestart();
    // Six tokens would allow three fights, so a count of 1 shows that the run stops at the stuck
    // battle and does not go on to the next.
    EXPECT_EQ(tower.Get().fights, 1);
    EXPECT_TRUE(tower.Get().won.empty());
}

}  // namespace
}  // namespace zrv
