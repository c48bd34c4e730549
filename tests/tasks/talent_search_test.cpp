// The talent search against the simulated search window standing alone: its
// free searches, its two timers, the four candidates' names and the
// refreshes. Every test asserts what came of it in the game and in
// [寻访] 执行时间, an empty stray-click log and the window closed, within a
// budget of virtual time.
#include "tasks/talent_search.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "sim/screen_talent.h"
#include "support/game_time_clock.h"
#include "support/profile_keys.h"
#include "support/task_fixture.h"
#include "tasks/task_table.h"

namespace zrv {
namespace {

using testing::ProfileKeys;
using Candidate = sim::TalentCandidate;
using Kind = sim::TalentCandidate::Kind;

const Candidate kPlain{};
Candidate Merchant(int i) {
    return {Kind::Merchant, i, 0};
}
Candidate Purple(int option, int variant = 0) {
    return {Kind::Purple, option, variant};
}

class TalentSearchTest : public testing::TaskTest {
protected:
    TalentSearchTest() {
        talent.Attach(sim, clock);
        ctx.surface.clock = &gameTime;
        ctx.services = &keys;
        settings.talentSearchOn = 1;
        budget.Limit(10 * 60 * 1000);
    }
    void TearDown() override {
        TaskTest::TearDown();
        ExpectNoStrayClicks(talent.StrayClicks());
        EXPECT_FALSE(talent.WindowOpen()) << "the search window is closed";
    }
    // The search window as the tests start it: three free searches of five,
    // no timer, ordinary candidates, and the refreshes run out after two.
    static sim::TalentState Window() {
        sim::TalentState s;
        s.refreshesLeft = 2;
        return s;
    }
    std::int64_t Now() { return clock.UnixSeconds(); }
    std::int64_t RunTime() { return std::stoll(keys.ReadProfileKey("寻访", "执行时间")); }
    // One call on a fresh window, as if the program had just started.
    sim::TalentState Search(const sim::TalentState& window) {
        talent.Set(window);
        ctx.marks.talentSearch.searchFirstCall.store(1);
        TalentSearch(ctx);
        return talent.Get();
    }

    ProfileKeys keys;
    std::unique_ptr<sim::TalentFamily> family = sim::MakeTalentFamily();
    sim::TalentFamily& talent = *family;
    testing::GameTimeClock<sim::TalentFamily> gameTime{budget, talent};
};

TEST_F(TalentSearchTest, TheSearchRunsEvery7800SecondsAndOnTheFirstCallRegardless) {
    const TaskTable& table = DefaultTaskTable();
    keys.WriteProfileKey("寻访", "执行时间", std::to_string(Now() - 300));
    talent.Set(Window());
    table.RunStep(27, ctx);
    EXPECT_EQ(talent.Get().windowOpened, 1) << "the first call runs five minutes after the last search";
    const std::int64_t ran = RunTime();
    EXPECT_NEAR(static_cast<double>(ran), static_cast<double>(Now()), 2.0);

    sim.ClearLog();
    table.RunStep(27, ctx);
    EXPECT_TRUE(Clicks().empty()) << "the second call within 7800 s clicks nothing";

    clock.Advance(static_cast<std::uint64_t>(ran + 7799 - Now()) * 1000);
    budget.Limit(10 * 60 * 1000);
    table.RunStep(27, ctx);
    EXPECT_TRUE(Clicks().empty()) << "one second early";

    clock.Advance(1000);
    budget.Limit(10 * 60 * 1000);
    table.RunStep(27, ctx);
    EXPECT_EQ(talent.Get().windowOpened, 2);
    EXPECT_GE(RunTime(), ran + 7800);
}

TEST_F(TalentSearchTest, ARunningRefillTimerMovesTheNextSearchToItsEnd) {
    sim::TalentState w = Window();
    w.greenSeconds = 5722;  // 1:35:22
    const sim::TalentState after = Search(w);
    EXPECT_EQ(after.refreshes, 0);
    // The timer counts down as the task waits: its end stays where it was.
    const std::int64_t refillEnds = Now() + after.greenSeconds;
    EXPECT_NEAR(static_cast<double>(RunTime() + 7800), static_cast<double>(refillEnds), 2.0);
    EXPECT_EQ(TimerSeconds(13522), 5722);
    EXPECT_EQ(TimerSeconds(0), 0);
    EXPECT_EQ(TimerSeconds(100000), 36000);
}

TEST_F(TalentSearchTest, EachWayTheSearchEndsClosesTheWindow) {
    struct Case {
        const char* name;
        sim::TalentState window;
        // Outcome.
        int refreshes;
        bool timeWritten;
        bool done;
    };
    auto with = [](auto edit) {
        sim::TalentState s = Window();
        edit(s);
        return s;
    };
    const Case cases[] = {
        {"no free searches", with([](auto& s) { s.freeSearches = 0; }), 0, false, true},
        {"free searches unreadable", with([](auto& s) { s.freeHidden = true; }), 0, false, true},
        {"free searches show late", with([](auto& s) { s.freeLoadMs = 6000; }), 2, true, false},
        {"the refreshes are spent already", with([](auto& s) { s.yellowSeconds = 600; }), 0, true, false},
        {"the refreshes run out", with([](auto& s) { s.refreshesLeft = 3; }), 3, true, false},
        // No timer after all 20 attempts: closed, and due an interval later.
        {"20 refreshes without a timer", with([](auto& s) { s.refreshesLeft = 100; }), 20, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keys.WriteProfileKey("寻访", "执行时间", "0");
        ctx.marks.talentSearch.searchDone.store(0);
        budget.Limit(10 * 60 * 1000);
        const sim::TalentState after = Search(c.window);
        EXPECT_EQ(after.refreshes, c.refreshes);
        EXPECT_EQ(after.confirmedRefreshes, 0);
        EXPECT_TRUE(after.recruited.empty());
        if (c.timeWritten)
            EXPECT_NEAR(static_cast<double>(RunTime()), static_cast<double>(Now()), 2.0);
        else
            EXPECT_EQ(RunTime(), 0);
        EXPECT_EQ(ctx.marks.talentSearch.searchDone.load(), c.done ? 1 : 0);
        EXPECT_FALSE(talent.WindowOpen());
    }
    // Done for the day: nothing more until the daily reset.
    sim.ClearLog();
    ctx.marks.talentSearch.searchDone.store(1);
    Search(Window());
    EXPECT_TRUE(Clicks().empty());
    DefaultTaskTable().Step(27).clearDoneMarks(ctx.marks);
    EXPECT_EQ(ctx.marks.talentSearch.searchDone.load(), 0);
}

TEST_F(TalentSearchTest, AWindowThatNeverOpensRestartsTheGame) {
    sim::TalentState w = Window();
    w.windowOpens = false;
    budget.Limit(5 * 60 * 1000);
    Search(w);
    EXPECT_EQ(keys.restarts, 1);
    EXPECT_FALSE(ctx.state.running.load());
    EXPECT_EQ(RunTime(), 0);
}

TEST_F(TalentSearchTest, AnOpenSidePanelIsClosedBeforeTheSearchTab) {
    talent.AloneGame().sidePanelOpen = true;
    const sim::TalentState after = Search(Window());
    EXPECT_FALSE(talent.AloneGame().sidePanelOpen);
    EXPECT_EQ(after.refreshes, 2);
}

TEST_F(TalentSearchTest, SwitchedOffTheSearchClicksNothing) {
    settings.talentSearchOn = 0;
    Search(Window());
    EXPECT_TRUE(Clicks().empty());
}

TEST_F(TalentSearchTest, WantedCandidatesAreRecruitedAsTheSettingsSay) {
    struct Case {
        const char* name;
        bool merchants, purple;
        std::array<int, 3> targets;
        std::array<Candidate, 4> shown;
        // Outcome.
        std::vector<Candidate> recruited;
        int confirmedRefreshes;
    };
    const Case cases[] = {
        {"a merchant", true, false, {0, 0, 0}, {kPlain, kPlain, Merchant(2), kPlain}, {Merchant(2)}, 0},
        // Three free searches: the third recruit spends the last.
        {"every merchant's name",
         true,
         false,
         {0, 0, 0},
         {Merchant(0), Merchant(1), Merchant(2), Merchant(3)},
         {Merchant(0), Merchant(1), Merchant(2)},
         0},
        {"the fourth merchant", true, false, {0, 0, 0}, {kPlain, kPlain, kPlain, Merchant(3)}, {Merchant(3)}, 0},
        {"merchants not looked for", false, true, {7, 0, 0}, {kPlain, Merchant(1), kPlain, kPlain}, {}, 1},
        // The three choices are tried in order; an unchosen one is skipped.
        {"a target of the second choice only",
         false,
         true,
         {0, 7, 0},
         {kPlain, kPlain, kPlain, Purple(7, 1)},
         {Purple(7, 1)},
         0},
        {"the third variant", false, true, {0, 0, 10}, {Purple(10, 3), kPlain, kPlain, kPlain}, {Purple(10, 3)}, 0},
        // Read by brightness, purple names are compared too.
        {"both on", true, true, {17, 0, 0}, {kPlain, Purple(17, 2), kPlain, kPlain}, {Purple(17, 2)}, 0},
        {"a purple name not chosen", false, true, {3, 4, 5}, {kPlain, Purple(6), kPlain, kPlain}, {}, 1},
        {"purple names not looked for", true, false, {6, 0, 0}, {kPlain, Purple(6), kPlain, kPlain}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.talentMerchant = c.merchants ? 1 : 0;
        settings.talentPurple = c.purple ? 1 : 0;
        settings.purpleTargets = c.targets;
        keys.WriteProfileKey("寻访", "执行时间", "0");
        budget.Limit(10 * 60 * 1000);
        sim::TalentState w = Window();
        w.shown = c.shown;
        w.refreshesLeft = 1;
        const sim::TalentState after = Search(w);
        EXPECT_EQ(after.recruited, c.recruited);
        EXPECT_EQ(after.confirmedRefreshes, c.confirmedRefreshes);
        EXPECT_EQ(after.freeSearches, 3 - static_cast<int>(c.recruited.size()));
    }
}

TEST_F(TalentSearchTest, TheLastFreeSearchSpentClosesTheWindow) {
    settings.talentPurple = 1;
    settings.purpleTargets = {12, 0, 0};
    sim::TalentState w = Window();
    w.freeSearches = 2;
    w.shown = {Purple(12), kPlain, Purple(12, 1), kPlain};
    w.refreshesLeft = 5;
    const sim::TalentState after = Search(w);
    // Two left: the first recruit leaves one and the search goes on; the
    // second spends it and the window closes.
    EXPECT_EQ(after.recruited, (std::vector<Candidate>{Purple(12), Purple(12, 1)}));
    EXPECT_EQ(after.refreshes, 0);
    EXPECT_EQ(after.freeSearches, 0);
    EXPECT_EQ(RunTime(), 0) << "the next call looks at the free searches again";
    EXPECT_EQ(ctx.marks.talentSearch.searchDone.load(), 0);

    sim.ClearLog();
    talent.Set(after);
    TalentSearch(ctx);
    EXPECT_EQ(ctx.marks.talentSearch.searchDone.load(), 1) << "none left: done for the day";
}

}  // namespace
}  // namespace zrv
