// Ancient city exploration against the simulated exploration standing
// alone: entry points, explorations left, six legs of prompts and the
// reward. Every test asserts what came of it in the game, an empty
// stray-click log and the game left on the city view, within a budget of
// virtual time.
#include "tasks/ancient_city.h"

#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "sim/screen_city.h"
#include "support/profile_keys.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

using testing::TaskTest;

using testing::ProfileKeys;

// Joins the simulated exploration to the task fixture and gives the task its settings through
// `keys`. The constructor switches the task on, with place 2 and no doubling, so a test writes
// only the keys it changes.
class AncientTest : public TaskTest {
protected:
    AncientTest() {
        ancient.Attach(sim, clock);
        ctx.services = &keys;
        Key("启用", "1");
        Key("进入ID", "2");
        Key("翻倍", "0");
        budget.Limit(10 * 60 * 1000);
    }
    void TearDown() override {
        TaskTest::TearDown();
        ExpectNoStrayClicks(ancient.StrayClicks());
        EXPECT_FALSE(ancient.WindowOpen()) << "the task leaves the game on the city view";
    }
    // Writes a setting to the one profile section these tests use. The values are text, also for
    // numbers and switches.
    void Key(const char* key, const char* value) { keys.WriteProfileKey("古城探秘", key, value); }
    sim::AncientState Get() const { return ancient.Get(); }

    ProfileKeys keys;
    std::unique_ptr<sim::AncientFamily> family = sim::MakeAncientFamily();
    // Refers into `family`, so it must stay declared after it: members are set up in the order of
    // declaration.
    sim::AncientFamily& ancient = *family;
};

TEST_F(AncientTest, SixLegsFollowThePromptsThenTheRewardIsTaken) {
    struct Case {
        const char* name;
        const char* place;
        const char* doubled;
        // One string for each leg, its letters being the prompts in the order they appear. The
        // first case joins "AB", "BA", "A", "B", "" and "AA" into the eight answers A B B A A B A
        // A; the empty leg asks nothing but still counts as done.
        std::array<std::string, 6> legs;
        std::vector<char> answered;
        int placeIndex;
        int doubledRewards;
    };
    const Case cases[] = {
        {"prompts A and B", "0", "0", {"AB", "BA", "A", "B", "", "AA"}, {'A', 'B', 'B', 'A', 'A', 'B', 'A', 'A'}, 0, 0},
        {"last place, doubled", "9", "1", {"A", "A", "A", "A", "A", "A"}, {'A', 'A', 'A', 'A', 'A', 'A'}, 9, 1},
        {"place 5", "4", "0", {"B", "B", "A", "B", "A", "B"}, {'B', 'B', 'A', 'B', 'A', 'B'}, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Key("进入ID", c.place);
        Key("翻倍", c.doubled);
        // A new state for each case sets the counts back, so one reward means one from this run.
        sim::AncientState s;
        s.legs = c.legs;
        ancient.Set(s);
        AncientCityExplore(ctx);
        const sim::AncientState after = Get();
        // The place setting counts from 0, so "9" is the tenth place. Comparing the whole list
        // also shows that a place was entered just once.
        EXPECT_EQ(after.places, std::vector<int>{c.placeIndex});
        EXPECT_EQ(after.legsDone, 6);
        EXPECT_EQ(after.answered, c.answered);
        EXPECT_EQ(after.rewards, 1);
        EXPECT_EQ(after.doubledRewards, c.doubledRewards);
        EXPECT_TRUE(after.optionTicked) << "the panel's option box is ticked once";
    }
}

TEST_F(AncientTest, AnEventOrAnUnknownDialogEndsTheExploration) {
    struct Case {
        const char* name;
        std::array<std::string, 6> legs;
        int legsDone;
        bool byEvent, cancelled;
    };
    const Case cases[] = {
        {"event exit", {"A", "BX", "A", "A", "A", "A"}, 1, true, false},
        {"unknown dialog", {"A", "A", "U", "A", "A", "A"}, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::AncientState s;
        s.legs = c.legs;
        ancient.Set(s);
        AncientCityExplore(ctx);
        EXPECT_EQ(Get().legsDone, c.legsDone);
        EXPECT_EQ(Get().endedByEvent, c.byEvent);
        EXPECT_EQ(Get().cancelled, c.cancelled);
        EXPECT_EQ(Get().rewards, 0);
    }
}

TEST_F(AncientTest, NothingLeftOrTooFewEntriesEntersNoPlace) {
    struct Case {
        const char* name;
        int entries, left;
        std::uint32_t leftLoadMs;
        int done;
    };
    const Case cases[] = {
        {"five entry points", 5, 3, 0, 0},
        {"no explorations left: done for the day", 10, 0, 0, 1},
        {"left shows late, none left", 10, 0, 8000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mark outlives a run; left at 1 by an earlier case, it would make the next call
        // return before it looked at the game.
        ctx.marks.ancientCity.exploreDone.store(0);
        sim::AncientState s;
        s.entries = c.entries;
        s.left = c.left;
        s.leftLoadMs = c.leftLoadMs;
        ancient.Set(s);
        AncientCityExplore(ctx);
        EXPECT_TRUE(Get().places.empty());
        EXPECT_EQ(ctx.marks.ancientCity.exploreDone.load(), c.done);
    }
    // The last case left the mark at 1, and this call relies on it. The log is cleared first
    // because the cases above may have clicked.
    sim.ClearLog();
    AncientCityExplore(ctx);
    EXPECT_TRUE(Clicks().empty()) << "done today: later calls return at once";
    ClearExploreDone(ctx.marks);
    // Edit changes only these fields of the current state, whose list of places is still empty, so
    // the one place found below comes from this run.
    ancient.Edit([](sim::AncientState& s) {
        s.left = 2;
        s.entries = 10;
    });
    AncientCityExplore(ctx);
    EXPECT_EQ(Get().places.size(), 1u) << "the daily reset lets it run again";
}

TEST_F(AncientTest, OffOrNoIconClicksNothing) {
    Key("启用", "0");
    AncientCityExplore(ctx);
    // Switched on again, so that in the second run only the missing icon can hold the task back.
    // The check at the end covers both runs.
    Key("启用", "1");
    ancient.Edit([](sim::AncientState& s) { s.iconShown = false; });
    AncientCityExplore(ctx);
    EXPECT_TRUE(Clicks().empty());
}

}  // namespace
}  // namespace zrv
