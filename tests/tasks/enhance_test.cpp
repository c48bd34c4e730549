#include "tasks/enhance.h"

#include <deque>
#include <gtest/gtest.h>
#include <string>

#include "sim/screen_enhance.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

using testing::TaskTest;
using Roll = sim::EnhanceScreen::Roll;

class EnhanceTest : public TaskTest {
protected:
    void TearDown() override {
        TaskTest::TearDown();
        ExpectNoStrayClicks(screen.StrayClicks());
    }
    EnhanceTest() { screen.Attach(sim); }
    void Edit(const std::function<void(sim::EnhanceScreen::State&)>& f) {
        auto s = screen.Get();
        f(s);
        screen.Set(s);
    }
    void Tick(std::initializer_list<int> slots) {
        for (int slot : slots) settings.enhanceSlots[static_cast<std::size_t>(slot - 1)].on = 0;
    }
    int SlotClicks(int index) const {
        return CountHits(enhance::EquipmentGrid::Slot(index).x, enhance::EquipmentGrid::Slot(index).y);
    }
    sim::EnhanceScreen screen;
};

// ---- the rate and its notice ----

struct RateCase {
    int green, red, expected;
};

class RateReadTest : public EnhanceTest, public ::testing::WithParamInterface<RateCase> {};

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
    for (int rate : {79, 80, 80, 81, 81, 80}) {
        Edit([&](auto& s) { s.greenRate = rate; });
        EquipmentEnhancement(ctx);
    }
    EXPECT_EQ(Notices(), (std::vector<std::string>{"强化成功率80啦", "强化成功率81啦", "强化成功率80啦"}));
    EXPECT_TRUE(Clicks().empty()) << "enhancing and washing are off";
}

TEST_F(EnhanceTest, NoNoticeWhenOff) {
    settings.enhanceRange = 10;
    Edit([](auto& s) { s.greenRate = 90; });
    EquipmentEnhancement(ctx);
    EXPECT_TRUE(Notices().empty());
}

// ---- the enhance loop ----

struct LoopCase {
    const char* name;
    int silver, cost, costStep, cooldownAfter;
    int expectedClicks;
};

class EnhanceLoopTest : public EnhanceTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(EnhanceLoopTest, Bounds) {
    const LoopCase& c = GetParam();
    settings.enhanceOn = 1;
    Tick({3});
    Edit([&](auto& s) {
        s.greenRate = 90;
        s.silver = c.silver;
        s.cost = c.cost;
        s.costStep = c.costStep;
        s.cooldownAfter = c.cooldownAfter;
        s.itemLevel[2] = 5;
    });
    EquipmentEnhancement(ctx);
    EXPECT_EQ(CountHits(enhance::kEnhanceButton.x, enhance::kEnhanceButton.y), c.expectedClicks);
    EXPECT_FALSE(screen.WindowOpen()) << "closed at the end";
}

INSTANTIATE_TEST_SUITE_P(Enhance, EnhanceLoopTest,
                         ::testing::Values(LoopCase{"plenty", 10000000, 1000, 0, -1, 11},
                                           LoopCase{"cooldown_after_3", 10000000, 1000, 0, 3, 3},
                                           LoopCase{"cost_equals_silver", 5000, 5000, 0, -1, 0},
                                           // 10000 -> 9000 -> 7000 -> 4000; 4000 is not above the cost 4000
                                           LoopCase{"silver_runs_out", 10000, 1000, 1000, -1, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnhanceTest, NormalModeWorksTheTickedSlotsOnly) {
    settings.enhanceOn = 1;
    Tick({2, 16});
    Edit([](auto& s) {
        s.greenRate = 90;
        s.cooldownAfter = 4;
        for (auto& l : s.itemLevel) l = 3;
    });
    EquipmentEnhancement(ctx);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(SlotClicks(i), i == 1 || i == 15 ? 1 : 0) << "slot " << i + 1;
    EXPECT_EQ(screen.Get().enhancedBySlot[1], 4);
    EXPECT_EQ(screen.Get().enhancedBySlot[15], 0) << "the cooldown shows";
}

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
        s.rolls = {Roll{enhance::kMarkerBetter, 0, 2, false}};
    });
    EquipmentEnhancement(ctx);
    EXPECT_EQ(CountHits(kCityButton.x, kCityButton.y), 0);
    EXPECT_EQ(screen.Get().enhancements, 0);
    EXPECT_EQ(screen.Get().washes, 1);
    EXPECT_EQ(screen.Get().reduction[0], 51);
}

// ---- unlocked-only mode ----

TEST_F(EnhanceTest, UnlockedOnlyRemembersTheItemExceptInTheFirstSlot) {
    settings.enhanceOn = 1;
    settings.enhanceUnlockedOnly = 1;
    Edit([](auto& s) {
        s.greenRate = 90;
        s.itemLevel[5] = 7;  // slot 6 of page 1
        s.cooldownAfter = 1;
    });
    EquipmentEnhancement(ctx);
    EXPECT_EQ(ctx.marks.enhance.rememberedSlot.load(), 5);
    EXPECT_EQ(CountHits(enhance::kPageStepButton.x, enhance::kPageStepButton.y), 14 + 15) << "every page is scanned";

    sim.ClearLog();
    EquipmentEnhancement(ctx);
    EXPECT_EQ(SlotClicks(5), 1) << "straight to the remembered item";
    EXPECT_EQ(SlotClicks(0), 0) << "no scan";

    // An item in slot 1 is remembered as 0, which means none.
    Edit([](auto& s) {
        s.itemLevel.fill(0);
        s.itemLevel[0] = 4;
    });
    ctx.marks.enhance.rememberedSlot.store(0);
    EquipmentEnhancement(ctx);
    EXPECT_EQ(ctx.marks.enhance.rememberedSlot.load(), 0);
    sim.ClearLog();
    EquipmentEnhancement(ctx);
    EXPECT_EQ(SlotClicks(0), 3) << "scanned again, one click per page";
}

TEST_F(EnhanceTest, UnlockedOnlyFindsAnItemOnTheThirdPage) {
    settings.enhanceOn = 1;
    settings.enhanceUnlockedOnly = 1;
    Edit([](auto& s) {
        s.greenRate = 90;
        s.itemLevel[32 + 9] = 2;  // page 2, slot 10
    });
    EquipmentEnhancement(ctx);
    EXPECT_EQ(ctx.marks.enhance.rememberedSlot.load(), 9);
    EXPECT_EQ(screen.Get().enhancedBySlot[32 + 9], 11);
}

// ---- washing ----

class WashTest : public EnhanceTest {
protected:
    WashTest() {
        settings.washDamageReduction = 1;
        settings.damageReductionMax = 60;
        Tick({4});
        Edit([](auto& s) {
            s.reduction.fill(-1);
            s.reduction[3] = 50;
        });
    }
};

TEST_F(WashTest, SilverAtExactlyTheFloorWashesNothing) {
    Edit([](auto& s) { s.silver = 1000000; });
    EquipmentEnhancement(ctx);
    EXPECT_EQ(CountHits(enhance::kAttributePoint.x, enhance::kAttributePoint.y), 1) << "the attribute is selected";
    EXPECT_EQ(CountHits(enhance::kWashButton.x, enhance::kWashButton.y), 0);
    EXPECT_FALSE(screen.WindowOpen());
}

TEST_F(WashTest, WashesWhileSilverIsAboveTheFloor) {
    Edit([](auto& s) {
        s.silver = 1000000 + 3 * 20000;
        s.rolls = {Roll{enhance::kMarkerWorse}, Roll{enhance::kMarkerWorse}, Roll{enhance::kMarkerWorse},
                   Roll{enhance::kMarkerWorse}};
    });
    EquipmentEnhancement(ctx);
    EXPECT_EQ(screen.Get().washes, 3);
    EXPECT_EQ(screen.Get().keptOld, 3);
    EXPECT_FALSE(screen.WindowOpen());
}

TEST_F(WashTest, AcceptsBetterRollsUntilTheTargetIsReached) {
    Edit([](auto& s) {
        s.rolls = {Roll{enhance::kMarkerBetter, 0, 4, false}, Roll{enhance::kMarkerWorse},
                   Roll{enhance::kMarkerBetter, 0, 0, false},  // no change and no further markers: keep the old one
                   Roll{enhance::kMarkerBetter, 0, 0, true},   // no change but further markers: accept
                   Roll{enhance::kMarkerBetter, 0, 6, false}};
    });
    EquipmentEnhancement(ctx);
    const auto s = screen.Get();
    EXPECT_EQ(s.washes, 5);
    EXPECT_EQ(s.accepted, 3);
    EXPECT_EQ(s.keptOld, 2);
    EXPECT_EQ(s.reduction[3], 60);
    EXPECT_FALSE(screen.WindowOpen());
}

TEST_F(WashTest, UpperRowWhenTheLowerShowsNothing) {
    Edit([](auto& s) {
        s.upperRow[3] = true;
        s.rolls = {Roll{enhance::kMarkerBetter, 0, 10, false}};
    });
    EquipmentEnhancement(ctx);
    EXPECT_EQ(screen.Get().reduction[3], 60);
}

TEST_F(WashTest, SlotsAtTheTargetAreLeftAlone) {
    Edit([](auto& s) { s.reduction[3] = 60; });
    EquipmentEnhancement(ctx);
    EXPECT_EQ(CountHits(enhance::kAttributePoint.x, enhance::kAttributePoint.y), 0);
    EXPECT_EQ(screen.Get().washes, 0);
    EXPECT_FALSE(screen.WindowOpen());
}

TEST_F(WashTest, ThreeRollsWithoutAMarkerRestartTheGame) {
    Edit([](auto& s) {
        s.rolls = {Roll{enhance::kMarkerNone}, Roll{enhance::kMarkerNone}, Roll{enhance::kMarkerNone},
                   Roll{enhance::kMarkerWorse}};
    });
    EquipmentEnhancement(ctx);
    EXPECT_FALSE(ctx.state.running.load());
    ASSERT_EQ(ui.Timers().size(), 1u);
    EXPECT_EQ(ui.Timers()[0], std::make_pair(kTimerRestartRefresh, std::uint32_t{0}));
    EXPECT_EQ(screen.Get().washes, 3);
    EXPECT_TRUE(screen.WindowOpen()) << "no close click";
}

TEST_F(WashTest, MarkerlessRollsInterruptedByARedOneResetTheCountAndKeepTheSecondColumn) {
    Edit([](auto& s) {
        s.rolls = {Roll{enhance::kMarkerNone}, Roll{enhance::kMarkerNone}, Roll{enhance::kMarkerWorse, 1},
                   Roll{enhance::kMarkerNone}, Roll{enhance::kMarkerNone}, Roll{enhance::kMarkerBetter, 1, 10, false}};
    });
    EquipmentEnhancement(ctx);
    EXPECT_TRUE(ctx.state.running.load());
    EXPECT_TRUE(ui.Timers().empty());
    const auto s = screen.Get();
    EXPECT_EQ(s.washes, 6);
    EXPECT_EQ(s.keptOld, 1) << "the red marker was seen in the second column";
    EXPECT_EQ(s.reduction[3], 60);
}

// A window that no longer answers ends the washing through a reload, within
// a few rolls, however it fails to answer.
struct StuckWashCase {
    const char* name;
    int stuckAfterWashes;
    Colorref markerCover;
    std::deque<Roll> rolls;
    int washClicks;
};

class StuckWashTest : public WashTest, public ::testing::WithParamInterface<StuckWashCase> {};

TEST_P(StuckWashTest, EndsThroughTheRestart) {
    const StuckWashCase& c = GetParam();
    Edit([&](auto& s) {
        s.stuckAfterWashes = c.stuckAfterWashes;
        s.markerCover = c.markerCover;
        s.rolls = c.rolls;
    });
    budget.Limit(120000);
    EquipmentEnhancement(ctx);
    EXPECT_FALSE(budget.Exceeded());
    EXPECT_FALSE(ctx.state.running.load());
    EXPECT_EQ(ui.Timers(), (std::vector<std::pair<int, std::uint32_t>>{{kTimerRestartRefresh, 0}}));
    EXPECT_EQ(CountHits(enhance::kWashButton.x, enhance::kWashButton.y), c.washClicks);
    // The clicks the stuck window did not take.
    ExpectNoStrayClicks(screen.TakeStrayClicks(), {enhance::kWashButton, enhance::kKeepOldButton});
}

INSTANTIATE_TEST_SUITE_P(
    Wash, StuckWashTest,
    ::testing::Values(StuckWashCase{"NothingAnswersTheWashButton", 0, 0, {}, 3},
                      StuckWashCase{
                          "ARedRollStaysOnAWindowThatNoLongerAnswers", 1, 0, {Roll{enhance::kMarkerWorse}}, 4},
                      StuckWashCase{"APopupCoversTheMarkers", -1, 0xB0FFFF, {}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zrv
