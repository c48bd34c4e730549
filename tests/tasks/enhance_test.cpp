/*
 * Drives the equipment task against a simulated equipment window and checks its three jobs:
 * announcing the success rate, enhancing items, and washing their damage reduction. A test sets
 * rates, item levels, silver and a queue of wash rolls through Edit, runs EquipmentEnhancement,
 * and compares the simulation's counters with what the settings allow. EnhanceTest holds the
 * simulation, and WashTest narrows it to washing one ticked item. Tests in which the window stops
 * answering expect a stopped bot and a restart timer instead of a return to the city, and clear
 * `settles` to say so.
 */
#include "tasks/enhance.h"

#include <deque>
#include <gtest/gtest.h>
#include <string>

#include "sim/screen_enhance.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

using testing::TaskTest;
using Roll = sim::WashRoll;

// The game's pictures of a roll.
constexpr Colorref kWorse = 0x0000FF;
// Colours are stored as blue, green, red from the high byte down: this one has red 0x20, green
// 0xEF and blue 0x4C, a green, while 0x0000FF above is pure red.
constexpr Colorref kBetter = 0x4CEF20;
// A dark colour that is neither of the two markers, so a roll drawn with it looks as if no marker
// had appeared.
constexpr Colorref kNoMarker = 0x1E1C11;
// Points of the game clicked on purpose where nothing may answer.
constexpr ScreenPoint kWashButtonPoint{555, 427};
// This point and the wash button are listed as expected misses by the stuck-window tests.
constexpr ScreenPoint kKeepOldPoint{502, 427};

// The item grid, slots 1 ... 16 row by row.
ScreenPoint GridSlot(int slot) {
    // Slot 7 gives column 6 % 4 = 2 and row 6 / 4 = 1, the point 331, 291. The slot must be 1 to
    // 16; 0 would give a negative index. The pages share this grid, so an item on a later page is
    // clicked at the slot it has within its page.
    constexpr int kX[4] = {221, 276, 331, 383};
    constexpr int kY[4] = {233, 291, 350, 407};
    return {kX[(slot - 1) % 4], kY[(slot - 1) / 4]};
}

class EnhanceTest : public TaskTest {
protected:
    // The delay after the city button makes the task wait for the city view to come back before it
    // goes on.
    EnhanceTest() {
        game.Attach(sim, clock);
        // The city view reloads after its button.
        game.SetCityReturn({2000, 3500});
    }
    void TearDown() override {
        TaskTest::TearDown();
        ExpectNoStrayClicks(game.StrayClicks(), blind);
        // Tests that end in a restart leave the window open and clear this flag. The stray-click
        // check above applies to them all the same.
        if (settles) {
            EXPECT_FALSE(game.WindowOpen()) << "the task leaves the game on the city view";
        }
    }
    void Edit(const std::function<void(sim::EnhanceState&)>& f) { game.Edit(f); }
    // Slots count from 1 and the settings from 0. Ticking adds to earlier ticks and clears none,
    // so a test derived from WashTest that ticks slot 2 works on slots 2 and 4.
    void Tick(std::initializer_list<int> slots) {
        for (int slot : slots) settings.enhanceSlots[static_cast<std::size_t>(slot - 1)].on = 0;
    }
    sim::EnhanceState Game() const { return game.Get(); }
    // Returns a reference, so a test can assign the game's silver through it as well as read it.
    long long& Silver() { return game.AloneGame().silver; }

    // Declared before the reference below, which is bound to the object it owns.
    std::unique_ptr<sim::EnhanceFamily> family = sim::MakeEnhanceFamily();
    sim::EnhanceFamily& game = *family;
    std::vector<ScreenPoint> blind;  // clicks the task makes on purpose where nothing answers
    bool settles = true;
};

// ---- the rate and its notice ----

struct RateCase {
    // -1 stands for a rate that does not show, and as the expected value for one that could not be
    // read.
    int green, red, expected;
};

class RateReadTest : public EnhanceTest, public ::testing::WithParamInterface<RateCase> {};

// A green rate of 70 or more is taken without regard to red, so 70 wins over 55. Below that red
// decides whatever its size: there is no lower bound on it, and 40 comes back as 40.
TEST_P(RateReadTest, GreenFirstThenRed) {
    Edit([&](auto& s) {
        s.greenRate = GetParam().green;
        s.redRate = GetParam().red;
    });
    EXPECT_EQ(EnhanceRateRead(ctx), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Enhance, RateReadTest,
                         ::testing::Values(RateCase{85, -1, 85}, RateCase{70, 55, 70},
                                           RateCase{69, 75, 75},  // green below 70: red decides
                                           RateCase{69, -1, -1},  // ... even when red shows nothing
                                           RateCase{-1, 40, 40}, RateCase{-1, -1, -1}));

TEST_F(EnhanceTest, NoticeOncePerNewRateFromTheRange) {
    settings.enhanceNotice = 1;
    settings.enhanceRange = 80;
    // The range is inclusive, so 79 is silent and 80 is announced. Repeats are silent, but the
    // closing 80 is announced again: the rate is compared with the last one announced, not with
    // everything announced before.
    for (int rate : {79, 80, 80, 81, 81, 80}) {
        Edit([&](auto& s) { s.greenRate = rate; });
        EquipmentEnhancement(ctx);
    }
    EXPECT_EQ(Notices(), (std::vector<std::string>{"强化成功率80啦", "强化成功率81啦", "强化成功率80啦"}));
    EXPECT_TRUE(Clicks().empty()) << "enhancing and washing are off";
}

TEST_F(EnhanceTest, NoNoticeWhenOff) {
    // A rate of 90 is far above this range, so the notice setting alone keeps the task quiet.
    settings.enhanceRange = 10;
    Edit([](auto& s) { s.greenRate = 90; });
    EquipmentEnhancement(ctx);
    EXPECT_TRUE(Notices().empty());
}

// ---- the enhance loop ----

struct LoopCase {
    const char* name;
    long long silver;
    // costStep is added to the cost after each enhancement. cooldownAfter is the number of
    // enhancements after which the game's cooldown begins, with -1 for no cooldown.
    int cost, costStep, cooldownAfter;
    int enhancements;
};

class EnhanceLoopTest : public EnhanceTest, public ::testing::WithParamInterface<LoopCase> {};

// Runs one ticked item, slot 3 or index 2, until some limit ends the loop. The level has to rise
// by exactly the number of enhancements counted.
TEST_P(EnhanceLoopTest, Bounds) {
    const LoopCase& c = GetParam();
    settings.enhanceOn = 1;
    Tick({3});
    Silver() = c.silver;
    Edit([&](auto& s) {
        s.greenRate = 90;
        s.cost = c.cost;
        s.costStep = c.costStep;
        s.cooldownAfter = c.cooldownAfter;
        s.itemLevel[2] = 5;
    });
    EquipmentEnhancement(ctx);
    EXPECT_EQ(Game().enhancedBySlot[2], c.enhancements);
    EXPECT_EQ(Game().itemLevel[2], 5 + c.enhancements);
    EXPECT_EQ(Game().enhancements, c.enhancements) << "no other item";
}

// In "plenty" neither silver nor cooldown stops the loop: 11 enhancements at 1000 take 11000 of
// 10000000, so 11 is the task's own limit for one item in one run. "cost_equals_silver" shows that
// the silver must exceed the cost, since 5000 against 5000 buys nothing.
INSTANTIATE_TEST_SUITE_P(Enhance, EnhanceLoopTest,
                         ::testing::Values(LoopCase{"plenty", 10000000, 1000, 0, -1, 11},
                                           LoopCase{"cooldown_after_3", 10000000, 1000, 0, 3, 3},
                                           LoopCase{"cost_equals_silver", 5000, 5000, 0, -1, 0},
                                           // 10000 -> 9000 -> 7000 -> 4000; 4000 is not above the cost 4000
                                           LoopCase{"silver_runs_out", 10000, 1000, 1000, -1, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnhanceTest, NormalModeWorksTheTickedSlotsOnly) {
    settings.enhanceOn = 1;
    Tick({2, 7, 16});
    game.AloneGame().sidePanelOpen = true;  // lies over the grid until closed
    // All items get a level, so a click on a slot that is not ticked would enhance something and
    // be noticed.
    Edit([](auto& s) {
        s.greenRate = 90;
        for (auto& l : s.itemLevel) l = 3;
    });
    EquipmentEnhancement(ctx);
    // The 48 items are three pages of 16. Ticked slots 2, 7 and 16 are indexes 1, 6 and 15 of the
    // first page; the same slots on the other two pages must stay untouched.
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ(Game().enhancedBySlot[static_cast<std::size_t>(i)], i == 1 || i == 6 || i == 15 ? 11 : 0)
            << "item " << i;
    EXPECT_FALSE(game.AloneGame().sidePanelOpen);
}

// The rate, 89, is one below the minimum of 90, which blocks enhancing. Washing does not depend on
// the rate: 49 is below the target of 50, one roll of +2 brings it to 51, and the target being
// passed ends the washing.
TEST_F(EnhanceTest, RateBelowTheMinimumSkipsEnhancingButStillWashes) {
    settings.enhanceOn = 1;
    settings.enhanceSuccessRate = 90;
    settings.washDamageReduction = 1;
    settings.damageReductionMax = 50;
    Tick({1});
    Edit([](auto& s) {
        s.greenRate = 89;
        s.itemLevel[0] = 5;
        s.reduction[0] = 49;
        // A roll is its marker's colour, the marker's column, the change in the value, and whether
        // further markers show.
        s.rolls = {Roll{kBetter, 0, 2, false}};
    });
    EquipmentEnhancement(ctx);
    EXPECT_EQ(CountHits(937, 537), 0) << "no city button";
    EXPECT_EQ(Game().enhancements, 0);
    EXPECT_EQ(Game().washes, 1);
    EXPECT_EQ(Game().reduction[0], 51);
}

// ---- unlocked-only mode ----

TEST_F(EnhanceTest, UnlockedOnlyRemembersTheItemExceptInTheFirstSlot) {
    settings.enhanceOn = 1;
    settings.enhanceUnlockedOnly = 1;
    Edit([](auto& s) {
        s.greenRate = 90;
        s.itemLevel[5] = 7;  // slot 6 of the first page
        // Stops the first run after one enhancement, so the item still has room for the second
        // run.
        s.cooldownAfter = 1;
    });
    EquipmentEnhancement(ctx);
    EXPECT_EQ(ctx.marks.enhance.rememberedSlot.load(), 5);
    EXPECT_EQ(Game().enhancedBySlot[5], 1);
    EXPECT_EQ(CountHits(429, 428), 14 + 15) << "every page is scanned";

    sim.ClearLog();
    // One enhancement was made in the first run, so a limit of 2 leaves room for one more, and the
    // count below becomes 2. The cleared log makes the click check cover this run alone.
    Edit([](auto& s) { s.cooldownAfter = 2; });
    EquipmentEnhancement(ctx);
    EXPECT_EQ(Game().enhancedBySlot[5], 2) << "straight to the remembered item";
    EXPECT_EQ(CountHits(GridSlot(1).x, GridSlot(1).y), 0) << "no scan";

    // An item in slot 1 is remembered as 0, which means none.
    Edit([](auto& s) {
        // Removes the item in slot 6, so that slot 1 holds the one item a scan can find.
        s.itemLevel.fill(0);
        s.itemLevel[0] = 4;
        s.cooldownAfter = -1;
    });
    ctx.marks.enhance.rememberedSlot.store(0);
    EquipmentEnhancement(ctx);
    EXPECT_EQ(ctx.marks.enhance.rememberedSlot.load(), 0);
    EXPECT_EQ(Game().enhancedBySlot[0], 11);
    sim.ClearLog();
    // A mark of 0 cannot be told from "nothing remembered", so this run scans the three pages
    // again, clicking slot 1 once on each, and adds another 11 to the first 11.
    EquipmentEnhancement(ctx);
    EXPECT_EQ(CountHits(GridSlot(1).x, GridSlot(1).y), 3) << "scanned again, one click per page";
    EXPECT_EQ(Game().enhancedBySlot[0], 22);
}

TEST_F(EnhanceTest, UnlockedOnlyFindsItemsOnEveryPage) {
    settings.enhanceOn = 1;
    settings.enhanceUnlockedOnly = 1;
    Edit([](auto& s) {
        s.greenRate = 90;
        // The index is 16 per page before it plus the slot less one: 16 + 12 is page 2, slot 13,
        // and 32 + 9 is page 3, slot 10.
        s.itemLevel[16 + 12] = 2;  // page 2, slot 13
        s.itemLevel[32 + 9] = 2;   // page 3, slot 10
    });
    EquipmentEnhancement(ctx);
    // The mark holds the position within the page and not the page: index 41 is remembered as 9.
    // It replaced the 12 of the item found before it.
    EXPECT_EQ(ctx.marks.enhance.rememberedSlot.load(), 9) << "the last item found";
    EXPECT_EQ(Game().enhancedBySlot[16 + 12], 11);
    EXPECT_EQ(Game().enhancedBySlot[32 + 9], 11);
    // The limit of 11 counts per item and not per run, hence 22 for the two.
    EXPECT_EQ(Game().enhancements, 22);
}

// ---- washing ----

class WashTest : public EnhanceTest {
protected:
    // Leaves enhancing off and ticks slot 4, which starts at 50 with a target of 60, so the tests
    // below need a gain of 10 to finish.
    WashTest() {
        settings.washDamageReduction = 1;
        settings.damageReductionMax = 60;
        Tick({4});
        Edit([](auto& s) {
            // -1 in the other slots means they show no value to wash; a test that needs a second
            // item sets it itself.
            s.reduction.fill(-1);
            s.reduction[3] = 50;
        });
    }
};

// The silver must be above the floor of 1000000, not equal to it. The check comes after the
// attribute has been chosen, which is why that is already set while no silver has been spent.
TEST_F(WashTest, SilverAtExactlyTheFloorWashesNothing) {
    Silver() = 1000000;
    EquipmentEnhancement(ctx);
    EXPECT_TRUE(Game().attribute) << "the attribute is chosen";
    EXPECT_EQ(Game().washes, 0);
    EXPECT_EQ(Silver(), 1000000);
}

TEST_F(WashTest, WashesWhileSilverIsAboveTheFloor) {
    // A wash costs 20000, so the silver goes 1060000, 1040000, 1020000, 1000000 and then sits on
    // the floor. Three washes are made and the fourth queued roll is not drawn.
    Silver() = 1000000 + 3 * 20000;
    Edit([](auto& s) { s.rolls = {Roll{kWorse}, Roll{kWorse}, Roll{kWorse}, Roll{kWorse}}; });
    EquipmentEnhancement(ctx);
    EXPECT_EQ(Game().washes, 3);
    EXPECT_EQ(Game().keptOld, 3);
    EXPECT_EQ(Game().reduction[3], 50) << "no worse roll accepted";
}

TEST_F(WashTest, AcceptsBetterRollsUntilTheTargetIsReached) {
    game.AloneGame().sidePanelOpen = true;  // lies over the grid until closed
    Edit([](auto& s) {
        s.rolls = {Roll{kBetter, 0, 4, false}, Roll{kWorse},
                   Roll{kBetter, 0, 0, false},  // no change and no further markers: keep the old one
                   Roll{kBetter, 0, 0, true},   // no change but further markers: accept
                   Roll{kBetter, 0, 6, false}};
    });
    EquipmentEnhancement(ctx);
    const auto s = Game();
    // The value goes 50, 54 after the first roll, stays at 54 through two rolls that are turned
    // down and one accepted without a change, then reaches 60. That is five washes, three accepted
    // and two kept old; meeting the target exactly is enough to stop.
    EXPECT_EQ(s.washes, 5);
    EXPECT_EQ(s.accepted, 3);
    EXPECT_EQ(s.keptOld, 2);
    EXPECT_EQ(s.reduction[3], 60);
}

// The wash tab's page shows late or early; either way the task waits for
// it and for its panel.
struct WashTabCase {
    const char* name;
    // The shortest and the longest time until the page shows, in milliseconds; 8000 for both makes
    // it a fixed, late appearance.
    sim::AppearDelay show;
    bool panelOpen;  // left open by the last visit
    bool upperRow;
    std::deque<Roll> rolls;
    int keptOld;
};

class WashTabTest : public WashTest, public ::testing::WithParamInterface<WashTabCase> {};

TEST_P(WashTabTest, WashesTheTickedItem) {
    const WashTabCase& c = GetParam();
    Edit([&](auto& s) {
        s.washTabDelay = c.show;
        s.washPanel = c.panelOpen;
        s.upperRow[3] = c.upperRow;
        s.rolls = c.rolls;
    });
    EquipmentEnhancement(ctx);
    // The number of washes equals the number of queued rolls, so the task used each of them and
    // stopped at the target with the last.
    EXPECT_EQ(Game().washes, static_cast<int>(c.rolls.size()));
    EXPECT_EQ(Game().keptOld, c.keptOld);
    EXPECT_EQ(Game().reduction[3], 60);
    // Holds whether the panel was closed or already open on arrival, so the task must not toggle
    // it shut when it finds it open.
    EXPECT_TRUE(Game().washPanel) << "the panel stays open";
}

INSTANTIATE_TEST_SUITE_P(
    Wash, WashTabTest,
    ::testing::Values(WashTabCase{"prompt", {200, 500}, false, false, {Roll{kBetter, 0, 10}}, 0},
                      WashTabCase{"slow", {8000, 8000}, false, false, {Roll{kBetter, 0, 10}}, 0},
                      WashTabCase{"panel_left_open", {200, 500}, true, false, {Roll{kBetter, 0, 10}}, 0},
                      // No change shown: the further markers decide.
                      WashTabCase{"upper_row",
                                  {200, 500},
                                  false,
                                  true,
                                  {Roll{kBetter, 0, 0, false}, Roll{kBetter, 0, 0, true}, Roll{kBetter, 0, 10, false}},
                                  1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WashTest, SlotsAtTheTargetAreLeftAlone) {
    // Adds slot 2 to the slot 4 ticked by the fixture. One lies above the target and one exactly
    // on it, and both count as finished. Each is clicked once to read its value, and the attribute
    // is not even chosen.
    Tick({2});
    Edit([](auto& s) {
        s.reduction[1] = 70;
        s.reduction[3] = 60;
    });
    EquipmentEnhancement(ctx);
    EXPECT_FALSE(Game().attribute);
    EXPECT_EQ(Game().washes, 0);
    EXPECT_EQ(CountHits(GridSlot(2).x, GridSlot(2).y), 1);
    EXPECT_EQ(CountHits(GridSlot(4).x, GridSlot(4).y), 1);
}

TEST_F(WashTest, ThreeRollsWithoutAMarkerRestartTheGame) {
    settles = false;  // no close click
    // The fourth roll would show a marker again, but it must not be drawn: the count of three ends
    // the run first.
    Edit([](auto& s) { s.rolls = {Roll{kNoMarker}, Roll{kNoMarker}, Roll{kNoMarker}, Roll{kWorse}}; });
    EquipmentEnhancement(ctx);
    EXPECT_FALSE(ctx.state.running.load());
    ASSERT_EQ(ui.Timers().size(), 1u);
    // A delay of 0 asks for the restart at once. The bot is stopped along with it, and the window
    // is left as it stands.
    EXPECT_EQ(ui.Timers()[0], std::make_pair(kTimerRestartRefresh, std::uint32_t{0}));
    EXPECT_EQ(Game().washes, 3);
    EXPECT_TRUE(game.WindowOpen());

    // The next enhancement starts from the city, whatever was left open.
    ctx.state.running.store(true);
    settles = true;
    settings.enhanceOn = 1;
    settings.washDamageReduction = 0;
    Edit([](auto& s) {
        s.greenRate = 90;
        s.itemLevel[3] = 1;
    });
    EquipmentEnhancement(ctx);
    EXPECT_EQ(Game().enhancedBySlot[3], 11);
}

TEST_F(WashTest, MarkerlessRollsInterruptedByARedOneResetTheCountAndKeepTheSecondColumn) {
    // Two markerless rolls, a red one, then two more: the red roll sets the count back to 0, so it
    // does not reach three. Without the reset the fourth wash would have restarted the game. The
    // sixth roll is green without a change and is kept old like the red one, which makes two, and
    // the last adds 10 to reach 60.
    Edit([](auto& s) {
        s.rolls = {Roll{kNoMarker},
                   Roll{kNoMarker},
                   Roll{kWorse, 1},
                   Roll{kNoMarker},
                   Roll{kNoMarker},
                   Roll{kBetter, 1, 0, false},
                   Roll{kBetter, 1, 10, false}};
    });
    EquipmentEnhancement(ctx);
    EXPECT_TRUE(ctx.state.running.load());
    EXPECT_TRUE(ui.Timers().empty());
    const auto s = Game();
    EXPECT_EQ(s.washes, 7);
    EXPECT_EQ(s.keptOld, 2) << "the markers and the change were seen in the second column";
    EXPECT_EQ(s.reduction[3], 60);
}

// A window that no longer answers ends the washing through a reload, within
// a few rolls, however it fails to answer.
struct StuckWashCase {
    const char* name;
    // The number of washes the window still answers: 0 for none, 1 for the first alone, -1 for a
    // window that does not get stuck.
    int stuckAfterWashes;
    // A colour drawn over the markers, with 0 for no cover.
    Colorref markerCover;
    std::deque<Roll> rolls;
    int washClicks;
};

class StuckWashTest : public WashTest, public ::testing::WithParamInterface<StuckWashCase> {};

TEST_P(StuckWashTest, EndsThroughTheRestart) {
    const StuckWashCase& c = GetParam();
    settles = false;                            // no close click
    // Clicks on a stuck window land where nothing answers, so both buttons are listed before the
    // run for TearDown's stray-click check.
    blind = {kWashButtonPoint, kKeepOldPoint};  // the clicks the stuck window does not take
    Edit([&](auto& s) {
        s.stuckAfterWashes = c.stuckAfterWashes;
        s.markerCover = c.markerCover;
        s.rolls = c.rolls;
    });
    // Two minutes of virtual time. A task that went on clicking the stuck window would use them up
    // and fail the check below instead of hanging the test.
    budget.Limit(120000);
    EquipmentEnhancement(ctx);
    EXPECT_FALSE(budget.Exceeded());
    EXPECT_FALSE(ctx.state.running.load());
    EXPECT_EQ(ui.Timers(), (std::vector<std::pair<int, std::uint32_t>>{{kTimerRestartRefresh, 0}}));
    // Three attempts without a result end the washing. In the case where the window sticks after
    // one wash, that first click was answered, so the total is 1 + 3 = 4.
    EXPECT_EQ(CountHits(kWashButtonPoint.x, kWashButtonPoint.y), c.washClicks);
}

INSTANTIATE_TEST_SUITE_P(Wash, StuckWashTest,
                         ::testing::Values(StuckWashCase{"NothingAnswersTheWashButton", 0, 0, {}, 3},
                                           StuckWashCase{
                                               "ARedRollStaysOnAWindowThatNoLongerAnswers", 1, 0, {Roll{kWorse}}, 4},
                                           StuckWashCase{"APopupCoversTheMarkers", -1, 0xB0FFFF, {}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zrv
