// The city building tour and the patrol decisions, played against the
// simulated game's screens on the manual clock.
#include "tasks/city_tour.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "sim/screen_tour.h"
#include "sim/sim_game.h"
#include "support/budget_clock.h"
#include "support/engine_fixture.h"
#include "tasks/toolkit.h"

namespace zrv {
namespace {

using sim::DelegationScreen;
using sim::MarketScreen;
using sim::PatrolScreen;

struct TimedClick {
    int x, y;
    std::uint64_t ms;
};

struct TourFixture : testing::EngineFixture {
    sim::SimGame game{sim, clock, 11};
    std::vector<TimedClick> clicks;

    testing::BudgetClock budget{clock, ctx.state.running};

    TourFixture() {
        // A tour of every row ends well within two hours of game time.
        ctx.surface.clock = &budget;
        budget.Limit(2ull * 60 * 60 * 1000);
        sim::RegisterGameScreens(game);
        game.Attach();
        // Record when every click reached the game, then let it react.
        sim.SetClickHandler([this](const sim::Click& c) {
            clicks.push_back({c.x, c.y, clock.ElapsedMs()});
            game.HandleClick(c);
        });
        for (auto& row : settings.cityBuildings) row.tourSkip = -1;
        settings.grainTradeOn = -1;
        for (auto& g : settings.productionGoods) g.on = -1;
        settings.warTools = -1;
    }
    ~TourFixture() {
        sim.SetClickHandler(nullptr);
        EXPECT_FALSE(budget.Exceeded()) << "the tour ran past its budget of virtual time";
        // The tour clicks nothing the game does not show.
        for (const sim::StrayClick& c : game.StrayClicks())
            ADD_FAILURE() << "stray click at " << c.x << "," << c.y << " on " << c.where;
    }

    void Activate(int row) {
        if (row == tour::kMarketRow)
            settings.grainTradeOn = 0;
        else
            settings.cityBuildings[static_cast<std::size_t>(row)].tourSkip = 0;
    }
    int Done(int row) const { return ctx.marks.cityBuildings[static_cast<std::size_t>(row)].tourDone.load(); }
    int ClicksNear(ScreenPoint p) const { return testing::ClicksAt(clicks, p); }
    std::vector<std::string> Notices() const { return desktop.Notices(); }
    template <class T>
    T& Screen(const char* name) {
        return *game.Screen<T>(name);
    }
};

TEST(CityTour, InactiveOrDoneRowsGetNoClickAtAll) {
    struct Case {
        int row;
        int skip;
        int done;
    };
    const Case cases[] = {
        {tour::kMeetingRow, -1, 0}, {tour::kMeetingRow, 0, -1},    {tour::kVolunteersRow, -1, 0},
        {kPatrolRow, 0, -1},        {tour::kDelegationRow, -1, 0}, {tour::kProductionRow, 0, -1},
        {tour::kMarketRow, -1, 0},  {tour::kMarketRow, 0, -1},
    };
    for (const Case& c : cases) {
        TourFixture f;
        if (c.skip == 0) f.Activate(c.row);
        f.ctx.marks.cityBuildings[static_cast<std::size_t>(c.row)].tourDone.store(c.done);
        CityBuildingTour(f.ctx);
        EXPECT_TRUE(f.sim.Messages().empty()) << "row " << c.row;
    }
}

TEST(CityTour, MeetingsClickTheButtonOncePerMeetingThreeSecondsApart) {
    TourFixture f;
    f.Activate(tour::kMeetingRow);
    f.Screen<sim::MeetingScreen>("meeting").left = 3;
    CityBuildingTour(f.ctx);
    std::vector<std::uint64_t> times;
    for (const TimedClick& c : f.clicks)
        if (sim::Hits(c.x, c.y, tour::kMeetingButton.x, tour::kMeetingButton.y)) times.push_back(c.ms);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_GE(times[1] - times[0], 3000u);
    EXPECT_GE(times[2] - times[1], 3000u);
    EXPECT_LT(times[2] - times[0], 6000u + 200u);
    EXPECT_EQ(f.Screen<sim::MeetingScreen>("meeting").left, 0);
    EXPECT_EQ(f.Done(tour::kMeetingRow), 0);  // still active for the next tour
    EXPECT_EQ(f.game.TopName(), "city");

    // Nothing left: the next tour marks the row done.
    CityBuildingTour(f.ctx);
    EXPECT_EQ(f.Done(tour::kMeetingRow), -1);
}

TEST(CityTour, UnreadableMeetingCountRetriesThenCountsAsNoneLeft) {
    TourFixture f;
    f.Activate(tour::kMeetingRow);
    f.Screen<sim::MeetingScreen>("meeting").hideCount = true;
    CityBuildingTour(f.ctx);
    EXPECT_EQ(f.ClicksNear(tour::kMeetingButton), 0);
    EXPECT_EQ(f.Done(tour::kMeetingRow), -1);
}

TEST(CityTour, DisabledPatrolIsPassedOverWithoutAClick) {
    TourFixture f;
    f.Activate(kPatrolRow);
    f.settings.patrolOptions[0] = 1;  // 禁用
    CityBuildingTour(f.ctx);
    EXPECT_TRUE(f.sim.Messages().empty());
}

TEST(CityTour, PatrolStopsBelowFiveThousandSilverEvenWithNothingKept) {
    TourFixture f;
    f.Activate(kPatrolRow);
    f.settings.patrolKeepSilver = 0;
    f.game.Edit([](sim::GameState& s) { s.silver = 4999; });
    CityBuildingTour(f.ctx);
    auto& patrol = f.Screen<PatrolScreen>("patrol");
    EXPECT_EQ(patrol.finished + patrol.rerolls, 0);
    EXPECT_EQ(f.ClicksNear(patrol::kFinishingButton), 0);
    EXPECT_EQ(f.Done(kPatrolRow), 0);  // patrols are left: the row stays active
    EXPECT_GE(f.ClicksNear(kClosePoint), 1);
}

TEST(CityTour, PatrolPlaysVisitsUntilTheDecisionStops) {
    TourFixture f;
    f.Activate(kPatrolRow);
    auto& patrol = f.Screen<PatrolScreen>("patrol");
    patrol.fixedVisitors = true;
    patrol.visitors = {{{PatrolScreen::ClassA, 1}, {PatrolScreen::ClassA, 2}, {PatrolScreen::ClassA, 3}}};
    CityBuildingTour(f.ctx);
    EXPECT_EQ(patrol.finished, 1);
    EXPECT_EQ(patrol.left, PatrolScreen::kPerDay - 1);
    EXPECT_EQ(f.Done(kPatrolRow), 0);

    // No patrols left: the row is done.
    patrol.left = 0;
    CityBuildingTour(f.ctx);
    EXPECT_EQ(f.Done(kPatrolRow), -1);
}

TEST(CityTour, RefusedFirstDelegationClicksNoBagSlot) {
    TourFixture f;
    f.Activate(tour::kDelegationRow);
    auto& d = f.Screen<DelegationScreen>("delegation");
    d.bag.fill(DelegationScreen::Plain);  // a full bag refuses
    CityBuildingTour(f.ctx);
    for (const ScreenPoint& slot : tour::kBagSlots) EXPECT_EQ(f.ClicksNear(slot), 0);
    EXPECT_EQ(f.ClicksNear(tour::kDelegateButton), 1);
    EXPECT_EQ(f.ClicksNear(kSidePanelToggle), 1);  // the bag panel was open
    EXPECT_EQ(f.Done(tour::kDelegationRow), 0);
}

TEST(CityTour, DelegationKeepsColouredResultsAndEmptiesTheBag) {
    TourFixture f;
    f.Activate(tour::kDelegationRow);
    f.settings.keepYellowGear = 1;
    auto& d = f.Screen<DelegationScreen>("delegation");
    d.scripted = {DelegationScreen::Purple, DelegationScreen::Plain, DelegationScreen::Yellow, DelegationScreen::Red,
                  DelegationScreen::Plain};
    const long long silverBefore = f.game.State().silver;
    CityBuildingTour(f.ctx);
    EXPECT_EQ(d.delegated, 5);  // the batch, then the timer shows
    EXPECT_EQ(f.ClicksNear(tour::kKeepButton), 3);
    EXPECT_EQ(f.ClicksNear(tour::kDiscardButton), 2);
    EXPECT_EQ(d.discardConfirm, 0);                                   // every discard was confirmed
    for (auto slot : d.bag) EXPECT_EQ(slot, DelegationScreen::None);  // sold from the bag
    EXPECT_EQ(f.game.State().silver, silverBefore + 3 * 5000);
}

TEST(CityTour, ProductionStartsTheFirstChosenGoodsWithTheDropRate) {
    TourFixture f;
    f.Activate(tour::kProductionRow);
    f.settings.dropRate = 1;
    f.settings.productionGoods[2].on = 0;  // 食盐
    f.settings.productionGoods[3].on = 0;  // 丝绸
    CityBuildingTour(f.ctx);
    auto& p = f.Screen<sim::ProductionScreen>("production");
    EXPECT_EQ(p.good, 2);
    EXPECT_EQ(p.freeLeft, sim::ProductionScreen::kPerDay - 1);
    EXPECT_EQ(f.ClicksNear(ScreenPoint{530, 193}), 1);
    // In production: the next tour starts nothing.
    CityBuildingTour(f.ctx);
    EXPECT_EQ(f.ClicksNear(tour::kGoodsRows[2]), 1);
    // No free production left: done.
    p.freeLeft = 0;
    CityBuildingTour(f.ctx);
    EXPECT_EQ(f.Done(tour::kProductionRow), -1);
}

TEST(CityTour, GrainMarketTradesAtTheLimits) {
    struct Case {
        double price;
        int buy;
        float buyPrice;
        int sell;
        float sellPrice;
        int bought, sold;
    };
    const Case cases[] = {
        {0.5, 1, 0.5f, 0, 0.0f, 1, 0},                                  // equal to the buy limit buys
        {0.51, 1, 0.5f, 0, 0.0f, 0, 0},                                 // above it does not
        {1.8, 0, 0.0f, 1, 1.8f, 0, 1},                                  // equal to the sell limit sells
        {1.79, 0, 0.0f, 1, 1.8f, 0, 0}, {0.9, 1, 1.0f, 1, 0.8f, 1, 0},  // both on, limits crossed: only the purchase
        {0.9, 0, 1.0f, 0, 0.8f, 0, 0},                                  // limits reached, trading off
    };
    for (const Case& c : cases) {
        TourFixture f;
        f.Activate(tour::kMarketRow);
        f.settings.buyGrain = c.buy;
        f.settings.buyPrice = c.buyPrice;
        f.settings.sellGrain = c.sell;
        f.settings.sellPrice = c.sellPrice;
        auto& m = f.Screen<MarketScreen>("market");
        m.grainOverride = c.price;
        m.blackOverride = 5.0;
        CityBuildingTour(f.ctx);
        EXPECT_EQ(m.bought, c.bought) << c.price;
        EXPECT_EQ(m.sold, c.sold) << c.price;
        EXPECT_EQ(f.game.TopName(), "city");
    }
}

TEST(CityTour, OneNoticePerPrice) {
    TourFixture f;
    f.Activate(tour::kMarketRow);
    f.settings.buyGrain = 1;
    f.settings.buyPrice = 0.6f;
    f.settings.sellPrice = 1.5f;
    f.settings.grainPriceNotice = 1;
    auto& m = f.Screen<MarketScreen>("market");
    m.grainOverride = 0.55;
    CityBuildingTour(f.ctx);
    CityBuildingTour(f.ctx);
    m.grainOverride = 1.0;  // between the limits: no notice
    CityBuildingTour(f.ctx);
    m.grainOverride = 1.62;
    CityBuildingTour(f.ctx);
    EXPECT_EQ(f.Notices(), (std::vector<std::string>{"现在粮价:0.55", "现在粮价:1.62"}));
    EXPECT_EQ(m.bought, 2);
    EXPECT_EQ(f.Done(tour::kMarketRow), 0);  // buying keeps the market on every tour
}

TEST(CityTour, SellOnlyMarketIsDoneAfterItsNoticeAndActiveWithoutNotices) {
    for (int notice : {0, 1}) {
        TourFixture f;
        f.Activate(tour::kMarketRow);
        f.settings.sellGrain = 1;
        f.settings.sellPrice = 1.5f;
        f.settings.buyPrice = 0.3f;
        f.settings.grainPriceNotice = notice;
        f.Screen<MarketScreen>("market").grainOverride = 1.7;
        CityBuildingTour(f.ctx);
        CityBuildingTour(f.ctx);
        EXPECT_EQ(f.Screen<MarketScreen>("market").sold, notice ? 1 : 2);
        EXPECT_EQ(f.Done(tour::kMarketRow), notice ? -1 : 0);
    }
}

TEST(CityTour, BlackGrainNeedsAReadablePriceAndTheKeptSilver) {
    struct Case {
        double black;
        int keepSilver;
        int bought;
    };
    const Case cases[] = {
        {0.35, 0, 1},                                                  // cheap enough
        {0.4, 0, 1},                                                   // at the limit
        {0.45, 0, 0},                                                  // too dear
        {-1.0, 0, 0},                                                  // unreadable: never a purchase
        {0.35, static_cast<int>(sim::GameState{}.silver) + 50000, 0},  // would dig into the kept silver
    };
    for (const Case& c : cases) {
        TourFixture f;
        f.Activate(tour::kMarketRow);
        f.settings.buyBlackGrain = 1;
        f.settings.blackGrainPrice = 0.4f;
        f.settings.keepSilver = c.keepSilver;
        auto& m = f.Screen<MarketScreen>("market");
        m.grainOverride = 1.0;
        m.blackOverride = c.black;
        CityBuildingTour(f.ctx);
        EXPECT_EQ(m.boughtBlack, c.bought) << c.black << " " << c.keepSilver;
        EXPECT_EQ(f.ClicksNear(tour::kBuyBlackGrain), c.bought) << c.black;
    }
}

TEST(CityTour, UnreadableGrainPriceSkipsTheWholeMarket) {
    TourFixture f;
    f.Activate(tour::kMarketRow);
    f.settings.buyGrain = 1;
    f.settings.buyPrice = 5.0f;
    f.settings.buyBlackGrain = 1;
    f.settings.blackGrainPrice = 5.0f;
    auto& m = f.Screen<MarketScreen>("market");
    m.grainOverride = -1.0;
    m.blackOverride = 0.3;
    CityBuildingTour(f.ctx);
    EXPECT_EQ(m.bought + m.boughtBlack, 0);
    EXPECT_EQ(f.ClicksNear(kClosePoint), 1);
}

// ---- the patrol decision ----

struct DecisionCase {
    const char* name;
    std::array<PatrolScreen::Kind, 3> visitors;
    bool none;  // 一个没有(铁锤)
    bool two;   // 任意两个(铁锤)
    int result;
    std::vector<int> slotClicks;  // slots clicked, in order (1-based)
    bool finish;
};

class PatrolDecisionTable : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(PatrolDecisionTable, ClicksAndResult) {
    const DecisionCase& c = GetParam();
    TourFixture f;
    auto& patrol = f.Screen<PatrolScreen>("patrol");
    patrol.fixedVisitors = true;
    for (std::size_t i = 0; i < 3; ++i) patrol.visitors[i] = {c.visitors[i], static_cast<int>(i)};
    f.settings.patrolOptions[2] = c.none ? 1 : 0;
    f.settings.patrolOptions[4] = c.two ? 1 : 0;
    f.game.Edit([&](sim::GameState& s) { f.game.Open(s, "patrol"); });

    EXPECT_EQ(PatrolDecision(f.ctx), c.result);
    std::vector<int> slots;
    bool finish = false;
    for (const auto& m : f.sim.Messages()) {
        if (m.kind != MouseEvent::LeftUp) continue;
        for (int i = 0; i < 3; ++i)
            if (m.x == patrol::kSlotButton[static_cast<std::size_t>(i)].x &&
                m.y == patrol::kSlotButton[static_cast<std::size_t>(i)].y)
                slots.push_back(i + 1);  // unjittered
        if (sim::Hits(m.x, m.y, patrol::kFinishingButton.x, patrol::kFinishingButton.y)) finish = true;
    }
    EXPECT_EQ(slots, c.slotClicks);
    EXPECT_EQ(finish, c.finish);
}

using K = PatrolScreen::Kind;
constexpr K O = PatrolScreen::Ordinary, A = PatrolScreen::ClassA, B = PatrolScreen::ClassB;

INSTANTIATE_TEST_SUITE_P(Cases, PatrolDecisionTable,
                         ::testing::Values(DecisionCase{"three_ordinary", {O, O, O}, false, false, 1, {}, true},
                                           DecisionCase{
                                               "three_ordinary_hammer", {O, O, O}, true, false, 0, {1, 2, 3}, false},
                                           DecisionCase{"one_a_two_on", {O, A, O}, false, true, 1, {}, true},
                                           DecisionCase{"one_a_two_off", {O, A, O}, false, false, 0, {1, 3}, false},
                                           DecisionCase{"a_and_b_two_off", {A, O, B}, false, false, 0, {2}, false},
                                           DecisionCase{"a_and_b_two_on", {A, O, B}, false, true, 1, {}, true},
                                           DecisionCase{"two_b_one_a", {B, B, A}, false, true, 0, {3}, false},
                                           DecisionCase{"one_b_two_on", {B, O, O}, false, true, 1, {}, true},
                                           DecisionCase{"one_b_two_off", {B, O, O}, false, false, 0, {2, 3}, false},
                                           DecisionCase{"two_a", {A, A, O}, false, true, 0, {3}, false},
                                           DecisionCase{"three_a", {A, A, A}, false, false, 1, {}, true},
                                           DecisionCase{"three_b", {B, B, B}, true, true, 1, {}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PatrolDecision, EntriesAreComparedPerSlotOnly) {
    // Set A1's slot-1 name shown in slot 2 is an ordinary visitor there.
    TourFixture f;
    auto& patrol = f.Screen<PatrolScreen>("patrol");
    patrol.fixedVisitors = true;
    patrol.visitors = {{{A, 0}, {O, 0}, {O, 0}}};
    patrol.customNames[1] = std::string(kPatrolClassA[0][0]);
    f.game.Edit([&](sim::GameState& s) { f.game.Open(s, "patrol"); });
    const VisitorClasses v = PatrolVisitorScan(f.ctx);
    EXPECT_TRUE(v.a[0]);
    EXPECT_FALSE(v.a[1]);
    EXPECT_FALSE(v.b[1]);
}

TEST(PatrolDecision, PrincessVariantLooksAtTheThirdVisitorOnly) {
    for (bool princess : {true, false}) {
        TourFixture f;
        auto& patrol = f.Screen<PatrolScreen>("patrol");
        patrol.fixedVisitors = true;
        patrol.visitors = {{{A, 0}, {A, 0}, {princess ? PatrolScreen::Princess : A, 1}}};
        f.game.Edit([&](sim::GameState& s) { f.game.Open(s, "patrol"); });
        EXPECT_EQ(PrincessPatrolDecision(f.ctx), princess ? 1 : 0);
        EXPECT_EQ(f.ClicksNear(patrol::kFinishingButton), princess ? 1 : 0);
        EXPECT_EQ(f.ClicksNear(patrol::kSlotButton[2]), princess ? 0 : 1);
    }
}

}  // namespace
}  // namespace zrv
