// Attacks on purple-named players against the simulated city maps standing
// alone: the day's budget of attacks kept in the profile, the extra attack
// of a free order, free-order mode, levels, protection, players who walk
// away and an order that is never ready. Every test asserts what came of it
// in the game, an empty stray-click log but the blind clicks it names, and
// the city shown at the end, within a budget of virtual time.
#include "tasks/purple_names.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "sim/screen_goods.h"
#include "support/game_time_clock.h"
#include "support/profile_keys.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

using testing::ProfileKeys;
using testing::TaskTest;

sim::PurplePlayer Player(int x, int y, int level) {
    sim::PurplePlayer p;
    p.marker = {x, y};
    p.level = level;
    return p;
}

class PurpleNamesTest : public TaskTest {
protected:
    PurpleNamesTest() {
        purple.Attach(sim, clock);
        purple.SetCityReturn({300, 600});
        ctx.surface.clock = &gameTime;
        ctx.services = &keys;
        settings.attackPurple = 1;
        settings.tokenChoice = 3;
        settings.purpleCity = 1;
        settings.purpleTargetLevel = 65;
        budget.Limit(40 * 60 * 1000);
    }
    // Strays but the named blind clicks.
    void ExpectStrays(std::vector<ScreenPoint> blind = {}) {
        ExpectNoStrayClicks(purple.StrayClicks(), std::move(blind));
    }
    std::string Count() { return keys.ReadProfileKey("其它2", "紫名执行次数"); }
    sim::PurpleState Pass() {
        PurpleNameAttack(ctx);
        EXPECT_FALSE(purple.WindowOpen()) << "the pass ends in the city";
        return purple.Get();
    }
    // Three pages of the city's map: levels 60, 70 (above the limit) and
    // 50, then 55, then 62.
    static sim::PurpleState Scene() {
        sim::PurpleState s;
        s.pages = {{Player(300, 200, 60), Player(600, 250, 70), Player(420, 420, 50)},
                   {Player(250, 300, 55)},
                   {Player(700, 400, 62)}};
        return s;
    }

    ProfileKeys keys;
    std::unique_ptr<sim::PurpleFamily> family = sim::MakePurpleFamily();
    sim::PurpleFamily& purple = *family;
    // The game's seconds pass as the task waits.
    testing::GameTimeClock<sim::PurpleFamily> gameTime{budget, purple};
};

TEST_F(PurpleNamesTest, TheDaysBudgetHoldsAcrossPassesAndAFreeOrderAddsOneAttack) {
    purple.Set(Scene());
    sim::PurpleState after = Pass();
    EXPECT_EQ(after.attackedLevels, (std::vector<int>{60, 50, 55})) << "no attack past the budget of three";
    EXPECT_EQ(after.ordersSpent, 3);
    EXPECT_EQ(Count(), "3");

    // Later the same day: the budget is spent.
    after = Pass();
    EXPECT_EQ(after.attackedLevels.size(), 3u);
    EXPECT_EQ(after.opened, 4);

    // A free order shows: one attack more, on it.
    purple.Edit([](sim::PurpleState& s) { s.freeOrders = 2; });
    after = Pass();
    EXPECT_EQ(after.attackedLevels, (std::vector<int>{60, 50, 55, 60}));
    EXPECT_EQ(after.freeOrdersSpent, 1);
    EXPECT_EQ(after.ordersSpent, 3);
    EXPECT_EQ(Count(), "4");

    // The count read back from the profile is the one that counts (a
    // restart keeps it), and the daily reset sets it back to 0.
    purple.Edit([](sim::PurpleState& s) { s.freeOrders = 0; });
    keys.WriteProfileKey("其它2", "紫名执行次数", "0");
    after = Pass();
    EXPECT_EQ(after.attackedLevels, (std::vector<int>{60, 50, 55, 60, 60, 50, 55}));
    EXPECT_EQ(Count(), "3");
    ExpectStrays();
}

TEST_F(PurpleNamesTest, EachPlayerIsAttackedOrPassedAsHisWindowShows) {
    struct Case {
        const char* name;
        int tokenChoice;
        sim::PurpleState scene;
        std::vector<int> attacked;
        std::string count;
        std::vector<ScreenPoint> blind;
    };
    auto with = [](auto edit) {
        sim::PurpleState s;
        s.pages = {{Player(300, 200, 60), Player(600, 250, 50)}};
        edit(s);
        return s;
    };
    const Case cases[] = {
        {"a level equal to the limit is attacked",
         3,
         with([](auto& s) { s.pages[0][0].level = 65; }),
         {65, 50},
         "2",
         {}},
        {"a protected player is passed and not counted",
         3,
         with([](auto& s) { s.pages[0][0].protectedNow = true; }),
         {50},
         "1",
         {}},
        {"free-order mode: the pass ends after the first attack",
         0,
         with([](auto& s) { s.freeOrders = 2; }),
         {60},
         "1",
         {}},
        {"free-order mode without a free order: no attack", 0, with([](auto&) {}), {}, "0", {}},
        {"a player who walked away is passed after ten seconds",
         3,
         with([](auto& s) {
             s.pages[0][1].walksAfterSeconds = 4;
             s.pages[0][1].movesTo = {640, 450};
         }),
         {60},
         "1",
         {{630, 220}}},
        {"an order never ready: clicked, refused and not counted",
         3,
         with([](auto& s) {
             s.cooldownSeconds = 100000;
             s.pages[0].pop_back();
         }),
         {},
         "0",
         {{601, 231}}},
        {"the world map never shows", 3, with([](auto& s) { s.mapShown = false; }), {}, "0", {}},
        {"another city: nobody there", 3, with([](auto& s) { s.city = 4; }), {}, "0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keys.WriteProfileKey("其它2", "紫名执行次数", "0");
        settings.tokenChoice = c.tokenChoice;
        std::unique_ptr<sim::PurpleFamily> fresh = sim::MakePurpleFamily();
        fresh->Attach(sim, clock);
        fresh->SetCityReturn({300, 600});
        testing::GameTimeClock<sim::PurpleFamily> freshTime{budget, *fresh};
        ctx.surface.clock = &freshTime;
        fresh->Set(c.scene);
        PurpleNameAttack(ctx);
        EXPECT_FALSE(fresh->WindowOpen());
        EXPECT_EQ(fresh->Get().attackedLevels, c.attacked);
        EXPECT_EQ(Count(), c.count);
        ExpectNoStrayClicks(fresh->StrayClicks(), c.blind);
        purple.Attach(sim, clock);  // the fixture's family takes the surface back
        ctx.surface.clock = &gameTime;
    }
}

TEST_F(PurpleNamesTest, TheSidePanelIsClosedFirst) {
    purple.Set(Scene());
    purple.AloneGame().sidePanelOpen = true;
    EXPECT_EQ(Pass().attackedLevels, (std::vector<int>{60, 50, 55}));
    EXPECT_FALSE(purple.AloneGame().sidePanelOpen);
    ExpectStrays();
}

TEST_F(PurpleNamesTest, OffOrTheFourthBadgeClicksNothing) {
    purple.Set(Scene());
    ctx.marks.badgeColourIndex.store(3);
    PurpleNameAttack(ctx);
    ctx.marks.badgeColourIndex.store(0);
    settings.attackPurple = 0;
    PurpleNameAttack(ctx);
    EXPECT_TRUE(Clicks().empty());
    EXPECT_EQ(keys.Writes(), 0);
}

}  // namespace
}  // namespace zrv
