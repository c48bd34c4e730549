// The city building tour and the patrol decisions, played against the
// simulated game's buildings. Every test asserts what came of it in the
// game, that the game saw no stray click and that the tour left it on the
// city view, within a budget of virtual time.
#include "tasks/city_tour.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "sim/screen_tour.h"
#include "sim/sim_game.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

using sim::Delegated;
using sim::Loot;
using sim::Visitor;
using sim::VisitorKind;

// Row numbers into both settings.cityBuildings and ctx.marks.cityBuildings, so one constant
// selects a building's switch and its done mark. The market is the exception: its mark is at row
// 17, but its switch is settings.grainTradeOn.
constexpr int kMeetings = 6, kVolunteers = 7, kPatrol = 8, kDelegation = 9, kProduction = 12, kMarket = 17;

// The equipment window as far as the delegation needs it: the city's
// equipment button opens it on its first tab, and its delegation tab hands
// the window to the delegation family through the game's stack.
std::unique_ptr<sim::SimScreen> EquipmentWindow() {
    // The window keeps no state of its own, but PageFamily needs a state type, so an empty struct
    // fills that place.
    struct Nothing {};
    using P = sim::Page<Nothing>;
    using T = sim::Target<Nothing>;
    // The path runs from the click at (763, 553) on the city page to "first-tab", then from the
    // click at (530, 158) to the delegation family. That second click also puts this family back
    // on its own city page, so the equipment window is ready to be opened again on the next tour.
    std::vector<P> pages{
        P{std::string(sim::kCityPage), false, {}, {}, {T{.at = {763, 553}, .next = "first-tab"}}},
        P{"first-tab",
          true,
          {},
          {},
          {T{.at = {530, 158},
             .effect = [](Nothing&, sim::Act& act) { act.handOff = "delegation"; },
             .next = std::string(sim::kCityPage)}}},
    };
    return std::make_unique<sim::PageFamily<Nothing>>("equipment", std::move(pages));
}

// Base for the tour and decision tests. The screens are registered while the members are
// initialised, the constructor then switches every building off, each test turns on what it needs
// through Activate, and TearDown checks the stray clicks and the screen left on top.
class CityTourTest : public testing::TaskTest {
protected:
    CityTourTest() {
        // Runs after all member initialisers, so the game already has its screens when it is
        // attached.
        game.Attach();
        // -1 means off and 0 means on for these switches, unlike the patrol options below, where 0
        // is off. With everything off, a click seen in a test belongs to the building that test
        // activated.
        for (auto& row : settings.cityBuildings) row.tourSkip = -1;
        settings.grainTradeOn = -1;
        for (auto& g : settings.productionGoods) g.on = -1;
        settings.warTools = -1;
        // Clears the five patrol switches the tests use by index: 0 disables the patrol, 1 waits
        // for the princess, 2 is the hammer when nobody special is there, and 4 accepts any two.
        settings.patrolOptions.fill(0);
        // One building's visit, however long its chores, ends well within this.
        budget.Limit(10 * 60 * 1000);
    }
    void TearDown() override {
        TaskTest::TearDown();
        ReadPixel(ctx.surface, 0, 0);  // the game shows what the last clicks did
        // ADD_FAILURE does not stop the loop, so one run reports every stray click with its
        // position and screen.
        for (const sim::StrayClick& c : game.StrayClicks())
            ADD_FAILURE() << "stray click at " << c.x << "," << c.y << " on " << c.where;
        EXPECT_EQ(game.TopName(), "city") << "the tour leaves the game on the city view";
    }

    // Switches one building on and leaves the others as they are. It does not touch the done mark,
    // so a test that loops over cases after a row was marked done has to clear tourDone itself, or
    // the tour passes the building by.
    void Activate(int row) {
        if (row == kMarket)
            settings.grainTradeOn = 0;
        else
            settings.cityBuildings[static_cast<std::size_t>(row)].tourSkip = 0;
    }
    // Returns the raw mark: 0 while the building still has something to do, -1 once it is done.
    int Done(int row) const { return ctx.marks.cityBuildings[static_cast<std::size_t>(row)].tourDone.load(); }
    // A tour, then a look at the game: what the tour's clicks did shows, and
    // what a window closed too early lost is gone.
    void Tour() {
        CityBuildingTour(ctx);
        ReadPixel(ctx.surface, 0, 0);
    }
    // Opens the patrol window as the game shows it, for the decisions alone.
    void OpenPatrol() {
        // Opens the window through the game's state and not by clicks, so the mouse log holds only
        // what the decision under test sends.
        game.Edit([this](sim::GameState& s) { game.Open(s, "patrol"); });
    }
    void CloseWindows() {
        // The decision functions are called without the tour around them, so nothing else brings
        // the game back to the city view that TearDown expects on top.
        game.Edit([this](sim::GameState&) { game.CloseAll(); });
    }
    // The slots (1 ... 3) clicked unjittered, in order, and whether the
    // finishing button was clicked.
    std::vector<int> ExactSlotClicks() const {
        // Only the button release is counted, so a press and release pair gives one entry, and the
        // coordinates must match exactly. A release at (600, 403) adds 2, while one at (601, 403)
        // adds nothing.
        const ScreenPoint slots[3] = {{470, 403}, {600, 403}, {737, 403}};
        std::vector<int> out;
        for (const auto& m : sim.Messages())
            for (int i = 0; i < 3; ++i)
                if (m.kind == MouseEvent::LeftUp && m.x == slots[i].x && m.y == slots[i].y) out.push_back(i + 1);
        return out;
    }

    // Returns a value only so that it can initialise the member "registered". That places the
    // registration between the construction of the game and the lookups of the screen families.
    static bool Register(sim::SimGame& game) {
        sim::RegisterMeetingScreens(game);
        sim::RegisterVolunteerScreens(game);
        sim::RegisterPatrolScreens(game);
        sim::RegisterDelegationScreens(game);
        sim::RegisterProductionScreens(game);
        sim::RegisterMarketScreens(game);
        game.AddScreen(EquipmentWindow());
        return true;
    }
    // Dereferences the lookup result without a check, so the name must belong to a screen that is
    // already registered, and F must be its type.
    template <class F>
    F& Family(const char* name) {
        return *game.Screen<F>(name);
    }

    // The order of the members from here on matters, because C++ initialises them as declared:
    // first the game, then the registration, then the references found by name. Moving a reference
    // above "registered" would look up a screen that has not been added yet.
    sim::SimGame game{sim, clock, 11};
    const bool registered = Register(game);
    // The references point at screens held by the game, so tests can prepare a screen with Edit
    // and read the outcome with Get without looking it up again.
    sim::MeetingFamily& meeting = Family<sim::MeetingFamily>("meeting");
    sim::VolunteerFamily& volunteers = Family<sim::VolunteerFamily>("volunteers");
    sim::PatrolFamily& patrol = Family<sim::PatrolFamily>("patrol");
    sim::DelegationFamily& delegation = Family<sim::DelegationFamily>("delegation");
    sim::ProductionFamily& production = Family<sim::ProductionFamily>("production");
    sim::MarketFamily& market = Family<sim::MarketFamily>("market");
};

TEST_F(CityTourTest, InactiveDoneOrDisabledRowsGetNoClickAtAll) {
    struct Case {
        int row;
        int skip;
        int done;
        bool patrolDisabled;  // [巡查] 禁用
    };
    // Each row fails one condition for a visit. With skip -1 the building is off; with skip 0 and
    // done -1 it is on but already finished; the patrol row with true is on and unfinished but
    // disabled by its own option.
    const Case cases[] = {
        {kMeetings, -1, 0, false},   {kMeetings, 0, -1, false}, {kVolunteers, -1, 0, false},
        {kPatrol, 0, -1, false},     {kPatrol, 0, 0, true},     {kDelegation, -1, 0, false},
        {kProduction, 0, -1, false}, {kMarket, -1, 0, false},   {kMarket, 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Activate from the previous case is still in force, so both kinds of switch are turned
        // off before the next row is set up.
        for (auto& row : settings.cityBuildings) row.tourSkip = -1;
        settings.grainTradeOn = -1;
        if (c.skip == 0) Activate(c.row);
        ctx.marks.cityBuildings[static_cast<std::size_t>(c.row)].tourDone.store(c.done);
        settings.patrolOptions[0] = c.patrolDisabled ? 1 : 0;
        Tour();
        // The log is not cleared between cases, so it must stay empty over the whole loop. A click
        // in one case also fails those after it.
        EXPECT_TRUE(sim.Messages().empty());
        ctx.marks.cityBuildings[static_cast<std::size_t>(c.row)].tourDone.store(0);
    }
}

// One tour holds as many meetings as the count shows, without marking the row. The mark is set by
// a tour that finds no count, whether it is zero or does not appear.
TEST_F(CityTourTest, MeetingsHoldWhatTheCountShowsAndEndTheDayDone) {
    struct Case {
        const char* name;
        int left;
        std::uint32_t countLoadMs;  // a slow server shows the count late
        int held;
        int done;
    };
    // Three left gives held 3 and mark 0, since the tour that used them up does not mark the row.
    // In the last case the count would take an hour to load, six times the ten-minute budget, so
    // it stays unseen and the four meetings are not held.
    const Case cases[] = {
        {"three left", 3, 0, 3, 0},
        {"count shows late", 2, 4000, 2, 0},
        {"none left", 0, 0, 0, -1},
        {"count never shows", 4, 60 * 60 * 1000, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Activate(kMeetings);
        ctx.marks.cityBuildings[kMeetings].tourDone.store(0);
        // Assigning {} resets the held counter too, so each case counts from zero and not from the
        // total of the cases before it.
        meeting.Edit([&](sim::MeetingState& s) {
            s = {};
            s.left = c.left;
            s.countLoadMs = c.countLoadMs;
        });
        Tour();
        EXPECT_EQ(meeting.Get().held, c.held);
        EXPECT_EQ(Done(kMeetings), c.done);
        EXPECT_EQ(game.TopName(), "city");
    }
    // The count that ran out marks the row done on the next tour.
    meeting.Edit([](sim::MeetingState& s) {
        s = {};
        s.left = 1;
    });
    // The last case of the loop left the mark at -1, and a done row gets no visit, so the two
    // tours below would do nothing without this.
    ctx.marks.cityBuildings[kMeetings].tourDone.store(0);
    // The first of these tours holds the one meeting and leaves the mark at 0; the second finds
    // the count at zero and sets it to -1.
    Tour();
    Tour();
    EXPECT_EQ(meeting.Get().held, 1);
    EXPECT_EQ(Done(kMeetings), -1);
}

TEST_F(CityTourTest, VolunteersAreAskedOnEveryTourAndJoinEveryTwoHours) {
    Activate(kVolunteers);
    Tour();
    Tour();
    // Asking and joining are counted apart: two tours in a row ask twice, but only one volunteer
    // joins until two hours have gone by.
    EXPECT_EQ(volunteers.Get().asked, 2);
    EXPECT_EQ(volunteers.Get().recruited, 1);
    clock.Advance(2 * 60 * 60 * 1000);
    // The jump of two hours is twelve times the ten-minute budget, so the budget is set afresh
    // before the next tour.
    budget.Limit(10 * 60 * 1000);
    Tour();
    EXPECT_EQ(volunteers.Get().recruited, 2);
    EXPECT_EQ(Done(kVolunteers), 0) << "never marked done";
}

// Visitors shared by the patrol cases. They are built from a kind and a number, and three copies
// of kA make the full set that ends a patrol at once.
const Visitor kA{VisitorKind::ClassA, 1}, kB{VisitorKind::ClassB, 2}, kO{VisitorKind::Ordinary, 0},
    kPrincess{VisitorKind::Princess, 1};

// Checks the whole loop of the tour: decide, send visitors away, look at the new arrivals and
// decide again until the patrol is finished. The decision taken alone is covered by
// PatrolDecisionTable.
TEST_F(CityTourTest, PatrolVisitsUntilTheDecisionStops) {
    struct Case {
        const char* name;
        std::array<Visitor, 3> visitors;
        std::array<std::vector<Visitor>, 3> arriving;
        bool hammerForNone;  // 一个没有(铁锤)
        bool princess;       // 公主(金币)
        std::uint32_t countLoadMs;
        std::vector<int> sentAway;
        // Counts patrols finished with three visitors of one class. It stays 0 when a patrol ends
        // with ordinary visitors or with the princess, although "finished" is 1 in every case.
        int fullSets;
    };
    // In "visits go on", A, O, B first loses slot 2, where an A arrives. A, A, B then loses slot
    // 3, where another A arrives, and the full set finishes: sentAway is {2, 3}. In the princess
    // case only slot 3 is sent away, first the ordinary visitor and then the B who came before
    // her.
    const Case cases[] = {
        {"a full set finishes at once", {kA, kA, kA}, {}, false, false, 0, {}, 1},
        {"the count shows late", {kA, kA, kA}, {}, false, false, 4000, {}, 1},
        {"nobody special finishes", {kO, kO, kO}, {}, false, false, 0, {}, 0},
        {"nobody special is sent away", {kO, kO, kO}, {{{kA}, {kA}, {kA}}}, true, false, 0, {1, 2, 3}, 1},
        {"visits go on until a full set", {kA, kO, kB}, {{{}, {kA}, {kA}}}, false, false, 0, {2, 3}, 1},
        {"the princess variant waits for her", {kO, kO, kO}, {{{}, {}, {kB, kPrincess}}}, false, true, 0, {3, 3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Activate(kPatrol);
        // Both options are written in every case, also when off, so a choice from one case does
        // not carry over into the next.
        settings.patrolOptions[1] = c.princess ? 1 : 0;
        settings.patrolOptions[2] = c.hammerForNone ? 1 : 0;
        patrol.Edit([&](sim::PatrolState& s) {
            s = {};
            s.visitors = c.visitors;
            s.arriving = c.arriving;
            s.countLoadMs = c.countLoadMs;
        });
        Tour();
        const sim::PatrolState s = patrol.Get();
        EXPECT_EQ(s.sentAway, c.sentAway);
        EXPECT_EQ(s.finished, 1);
        EXPECT_EQ(s.fullSets, c.fullSets);
        EXPECT_EQ(Done(kPatrol), 0) << "patrols are left";
    }
    // None left: the row is done.
    patrol.Edit([](sim::PatrolState& s) { s.left = 0; });
    // The count is already zero when this tour arrives, so a single tour is enough to set the
    // mark.
    Tour();
    EXPECT_EQ(Done(kPatrol), -1);
}

TEST_F(CityTourTest, PatrolKeepsItsSilver) {
    struct Case {
        long long silver;
        int keep;  // [巡查] 保留银币
        int finished;
    };
    // Below 5000 nothing is patrolled even with nothing kept.
    const Case cases[] = {{4999, 0, 0}, {5000, 0, 1}, {20000, 30000, 0}, {40000, 30000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.silver);
        Activate(kPatrol);
        settings.patrolKeepSilver = c.keep;
        game.Edit([&](sim::GameState& s) { s.silver = c.silver; });
        // Three visitors of one class finish without anyone being sent away, so whether the patrol
        // finishes depends on the silver alone.
        patrol.Edit([](sim::PatrolState& s) {
            s = {};
            s.visitors = {kA, kA, kA};
        });
        Tour();
        EXPECT_EQ(patrol.Get().finished, c.finished);
        // Too little silver only puts the patrol off. The mark stays 0 in all four cases, so a
        // later tour can try again once there is enough.
        EXPECT_EQ(Done(kPatrol), 0);
    }
}

TEST_F(CityTourTest, RefusedOrCoolingDelegationSellsNothing) {
    struct Case {
        const char* name;
        bool bagFull;
        bool cooling;
    };
    const Case cases[] = {{"a full bag refuses the first", true, false}, {"the timer shows", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Activate(kDelegation);
        // The full bag holds plain items in every slot, so a sale would show in the sold count.
        // The cooling case sets the timer 600 seconds past the game's present time instead.
        delegation.Edit([&](sim::DelegationState& s) {
            s = {};
            if (c.bagFull) s.bag.fill(Loot::Plain);
            if (c.cooling) s.cooldownUntil = game.State().nowUnix + 600;
        });
        Tour();
        const sim::DelegationState s = delegation.Get();
        EXPECT_EQ(s.delegated, 0);
        EXPECT_EQ(s.sold, 0) << "no bag slot is clicked";
        EXPECT_FALSE(game.State().sidePanelOpen) << "the side panel is closed";
        // Neither a refusal nor a running timer counts as finished, so the row stays open for
        // later tours.
        EXPECT_EQ(Done(kDelegation), 0);
    }
}

// Coloured results are kept at the moment of the delegation and plain ones discarded. Keeping is
// not for good: at the end the bag is sold with the kept items in it, provided the delegations
// were not cut short by the timer.
TEST_F(CityTourTest, DelegationKeepsColouredResultsAndSellsTheBag) {
    // Wide and narrow layouts, lower and upper discard confirmations.
    const std::vector<Delegated> script{{Loot::Purple, true, 1},
                                        {Loot::Plain, false, 1},
                                        {Loot::Yellow, true, 2},
                                        {Loot::Red, false, 1},
                                        {Loot::Plain, true, 2}};
    struct Case {
        int keepYellow;  // 保留黄色装
        int warTools;    // 战具 (0: on)
        int freeLeft;
        std::vector<Loot> kept, discarded;
        int sold;
    };
    // The sold count is the four waiting items plus the kept ones: 4 + 3 = 7 with yellow kept, 4 +
    // 2 = 6 with yellow discarded. With one free delegation only the first entry of the script is
    // played, the purple item is kept, and nothing is sold.
    const Case cases[] = {
        {1, -1, 5, {Loot::Purple, Loot::Yellow, Loot::Red}, {Loot::Plain, Loot::Plain}, 7},
        {0, 0, 5, {Loot::Purple, Loot::Red}, {Loot::Plain, Loot::Yellow, Loot::Plain}, 6},
        // One delegation before the timer: the bag is left alone.
        {0, -1, 1, {Loot::Purple}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept.size());
        Activate(kDelegation);
        settings.keepYellowGear = c.keepYellow;
        settings.warTools = c.warTools;
        // Read again in every case, because resetting the delegation screen does not reset the
        // game's silver, which still holds the earlier proceeds.
        const long long silver = game.State().silver;
        delegation.Edit([&](sim::DelegationState& s) {
            s = {};
            s.freeLeft = c.freeLeft;
            s.script = script;
            for (std::size_t i = 0; i < 4; ++i) s.bag[i] = Loot::Plain;  // four plain items waiting
        });
        Tour();
        const sim::DelegationState s = delegation.Get();
        EXPECT_EQ(s.delegated, static_cast<int>(c.kept.size() + c.discarded.size()));
        EXPECT_EQ(s.kept, c.kept);
        EXPECT_EQ(s.discarded, c.discarded);
        // One entry is expected per delegation: tab 2 when the war tools are on (0), otherwise tab
        // 1. The tab therefore has to be right each time and not just at the start.
        EXPECT_EQ(s.gearTabs, std::vector<int>(static_cast<std::size_t>(s.delegated), c.warTools == 0 ? 2 : 1));
        EXPECT_EQ(s.sold, c.sold);
        if (c.sold > 0) {
            for (Loot l : s.bag) EXPECT_EQ(l, Loot::None) << "every slot was sold";
            // The four waiting items bring 800 each and each kept one 5000. The first case gains
            // 3200 + 15000 = 18200, the second 3200 + 10000 = 13200.
            EXPECT_EQ(game.State().silver, silver + 4 * 800 + static_cast<long long>(c.kept.size()) * 5000);
        }
        EXPECT_FALSE(game.State().sidePanelOpen);
    }
}

TEST_F(CityTourTest, ProductionStartsTheFirstChosenGoods) {
    struct Case {
        std::vector<int> on;  // goods switched on: 0 茶叶, 1 陶器, 2 食盐, 3 丝绸
        int dropRate;         // 爆率
        std::uint32_t countLoadMs;
        std::vector<std::string> started;
    };
    // The lowest index that is switched on wins: goods 1 and 3 start 1, goods 2 and 3 start 2.
    // With none on nothing starts, yet the row is not marked done, since free productions are
    // left.
    const Case cases[] = {
        {{0, 1, 2, 3}, 0, 0, {"茶叶"}}, {{1, 3}, 0, 0, {"陶器"}}, {{2, 3}, 1, 0, {"食盐 with the drop rate"}},
        {{3}, 0, 4000, {"丝绸"}},       {{}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on.size());
        Activate(kProduction);
        // Without this the first case would leave goods 0 on, and being first they would win in
        // all the cases that follow.
        for (auto& g : settings.productionGoods) g.on = -1;
        for (int k : c.on) settings.productionGoods[static_cast<std::size_t>(k)].on = 0;
        settings.dropRate = c.dropRate;
        production.Edit([&](sim::ProductionState& s) {
            s = {};
            s.countLoadMs = c.countLoadMs;
        });
        Tour();
        EXPECT_EQ(production.Get().started, c.started);
        EXPECT_EQ(Done(kProduction), 0);
    }
    // In production: the next tour starts nothing; with no free production
    // left the row is done.
    settings.productionGoods[0].on = 0;
    // With goods 0 chosen again, the empty list below is due to the production still running and
    // not to a lack of choice, as it was in the last case of the loop.
    production.Edit([&](sim::ProductionState& s) {
        s = {};
        s.producingUntil = game.State().nowUnix + 600;
    });
    Tour();
    EXPECT_TRUE(production.Get().started.empty());
    // The reset also ends the running production, so the mark set by the next tour comes from the
    // used-up free productions and not from the timer.
    production.Edit([](sim::ProductionState& s) {
        s = {};
        s.freeLeft = 0;
    });
    Tour();
    EXPECT_EQ(Done(kProduction), -1);
}

TEST_F(CityTourTest, GrainMarketTradesAtTheLimits) {
    struct Case {
        double price;
        int buy;
        float buyPrice;
        int sell;
        float sellPrice;
        int bought, sold;
    };
    // Both limits are inclusive, and a purchase goes before a sale when 0.9 satisfies both. The
    // case without a price has a buy limit of 5.0, which a plain comparison with -1.0 would meet,
    // so it shows that an unread price is not used as a number.
    const Case cases[] = {
        {0.5, 1, 0.5f, 0, 0.0f, 1, 0},                                  // equal to the buy limit buys
        {0.51, 1, 0.5f, 0, 0.0f, 0, 0},                                 // above it does not
        {1.8, 0, 0.0f, 1, 1.8f, 0, 1},                                  // equal to the sell limit sells
        {1.79, 0, 0.0f, 1, 1.8f, 0, 0}, {0.9, 1, 1.0f, 1, 0.8f, 1, 0},  // both on, limits crossed: only the purchase
        {0.9, 0, 1.0f, 0, 0.8f, 0, 0},                                  // limits reached, trading off
        {-1.0, 1, 5.0f, 1, 0.0f, 0, 0},                                 // no price shown: the market is skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        Activate(kMarket);
        // A mark set in one case would keep the tour out of the market in the next, and its zero
        // counts would then prove nothing.
        ctx.marks.cityBuildings[kMarket].tourDone.store(0);
        settings.buyGrain = c.buy;
        settings.buyPrice = c.buyPrice;
        settings.sellGrain = c.sell;
        settings.sellPrice = c.sellPrice;
        market.Edit([&](sim::MarketState& s) {
            s = {};
            s.grainPrice = c.price;
            s.blackPrice = 5.0;
        });
        Tour();
        EXPECT_EQ(market.Get().bought, c.bought);
        EXPECT_EQ(market.Get().sold, c.sold);
    }
}

TEST_F(CityTourTest, OneNoticePerPrice) {
    Activate(kMarket);
    settings.buyGrain = 1;
    settings.buyPrice = 0.6f;
    settings.sellPrice = 1.5f;
    settings.grainPriceNotice = 1;
    // The second 0.55 repeats the price already announced and gives no notice, though it still
    // buys, so two purchases go with one notice. 1.0 lies between 0.6 and 1.5 and is silent; 1.62
    // is over the selling limit and is announced.
    for (double price : {0.55, 0.55, 1.0 /* between the limits */, 1.62}) {
        // Only the price changes here. The rest of the market's state is left alone, so "bought"
        // adds up over the four tours.
        market.Edit([price](sim::MarketState& s) { s.grainPrice = price; });
        Tour();
    }
    EXPECT_EQ(Notices(), (std::vector<std::string>{"现在粮价:0.55", "现在粮价:1.62"}));
    EXPECT_EQ(market.Get().bought, 2);
    EXPECT_EQ(Done(kMarket), 0) << "buying keeps the market on every tour";
}

// With notices on, the first tour sells and announces the price, which finishes the market, so the
// second tour does not sell. With notices off nothing finishes it, and both tours sell.
TEST_F(CityTourTest, SellOnlyMarketIsDoneAfterItsNoticeAndActiveWithoutNotices) {
    for (int notice : {0, 1}) {
        SCOPED_TRACE(notice);
        Activate(kMarket);
        ctx.marks.cityBuildings[kMarket].tourDone.store(0);
        // The memory of the last notice is held in the marks and not in the simulated market, so
        // resetting the market does not clear it.
        ctx.marks.cityTour.priceNoticeShown.store(false);
        ctx.marks.cityTour.lastNoticedPrice.store(0.0f);
        settings.sellGrain = 1;
        settings.sellPrice = 1.5f;
        settings.buyPrice = 0.3f;
        settings.grainPriceNotice = notice;
        market.Edit([](sim::MarketState& s) {
            s = {};
            s.grainPrice = 1.7;
        });
        Tour();
        Tour();
        EXPECT_EQ(market.Get().sold, notice ? 1 : 2);
        EXPECT_EQ(Done(kMarket), notice ? -1 : 0);
    }
}

TEST_F(CityTourTest, BlackGrainNeedsAReadablePriceAndTheKeptSilver) {
    struct Case {
        double black;
        int keepSilver;
        int bought;
    };
    // The limit of 0.4 is inclusive. The unreadable -1.0 lies below it and would pass a plain
    // comparison. In the last row the silver to keep is 50000 more than the game starts with, so
    // even a cheap price must not lead to a purchase.
    const Case cases[] = {
        {0.35, 0, 1},                                                  // cheap enough
        {0.4, 0, 1},                                                   // at the limit
        {0.45, 0, 0},                                                  // too dear
        {-1.0, 0, 0},                                                  // unreadable: never a purchase
        {0.35, static_cast<int>(sim::GameState{}.silver) + 50000, 0},  // would dig into the kept silver
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.black);
        Activate(kMarket);
        settings.buyBlackGrain = 1;
        settings.blackGrainPrice = 0.4f;
        settings.keepSilver = c.keepSilver;
        market.Edit([&](sim::MarketState& s) {
            s = {};
            // The ordinary grain price has to be readable, since the tour skips a market that
            // shows none; the black price is then the only one that varies.
            s.grainPrice = 1.0;
            s.blackPrice = c.black;
        });
        Tour();
        EXPECT_EQ(market.Get().boughtBlack, c.bought);
    }
}

// ---- the patrol decisions, on the patrol window ----

struct DecisionCase {
    const char* name;
    std::array<VisitorKind, 3> visitors;
    bool none;  // 一个没有(铁锤)
    bool two;   // 任意两个(铁锤)
    // 1 when the patrol was finished, 0 when visitors were sent away and another decision has to
    // follow. In the table 1 goes with an empty sentAway, and 0 with at least one slot.
    int result;
    std::vector<int> sentAway;  // slots clicked unjittered, in order
    bool finished;
};

// Each row of the table runs as a test of its own with a new game and fresh settings, so nothing
// has to be reset between rows.
class PatrolDecisionTable : public CityTourTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(PatrolDecisionTable, ClicksAndResult) {
    const DecisionCase& c = GetParam();
    patrol.Edit([&](sim::PatrolState& s) {
        // The numbers 0, 1 and 2 differ from slot to slot, so "three_a" and "three_b" show that
        // the class alone makes a full set, not an equal number.
        for (std::size_t i = 0; i < 3; ++i) s.visitors[i] = {c.visitors[i], static_cast<int>(i)};
        s.arriving = {{{kO}, {kO}, {kO}}};
    });
    settings.patrolOptions[2] = c.none ? 1 : 0;
    settings.patrolOptions[4] = c.two ? 1 : 0;
    OpenPatrol();
    EXPECT_EQ(PatrolDecision(ctx), c.result);
    clock.Sleep(1000);  // what the clicks did shows
    // The same slots are checked twice: in the mouse log, which shows that the clicks hit the
    // exact points, and in the game's record, which shows that they took effect.
    EXPECT_EQ(ExactSlotClicks(), c.sentAway);
    EXPECT_EQ(patrol.Get().sentAway, c.sentAway);
    EXPECT_EQ(patrol.Get().finished, c.finished ? 1 : 0);
    CloseWindows();
}

constexpr VisitorKind O = VisitorKind::Ordinary, A = VisitorKind::ClassA, B = VisitorKind::ClassB;

// Without a full set, a pair of one class is kept and the third visitor sent away, even with "two"
// on: B, B, A loses slot 3. Where there is no pair, "two" accepts what is there, even a lone A.
// With it off the special visitors stay and the ordinary ones go: O, A, O loses slots 1 and 3,
// while A, O, B loses only slot 2.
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

TEST_F(CityTourTest, VisitorEntriesAreComparedPerSlotOnly) {
    // Set A1's slot-1 name shown in slot 2 is an ordinary visitor there.
    patrol.Edit([](sim::PatrolState& s) {
        s.visitors = {Visitor{A, 0}, kO, kO};
        // Replaces the name shown in slot 2 with the entry that belongs to slot 1. A scan that
        // compared names across slots would report class A there as well.
        s.names[1] = std::string(kPatrolClassA[0][0]);
    });
    OpenPatrol();
    const VisitorClasses v = PatrolVisitorScan(ctx);
    EXPECT_TRUE(v.a[0]);
    EXPECT_FALSE(v.a[1]);
    EXPECT_FALSE(v.b[1]);
    CloseWindows();
}

// In the second round the visitors are A, A, A, which the ordinary decision would finish as a full
// set. This one still sends the third away, because only the princess counts for it.
TEST_F(CityTourTest, PrincessDecisionLooksAtTheThirdVisitorOnly) {
    for (bool princess : {true, false}) {
        SCOPED_TRACE(princess);
        patrol.Edit([&](sim::PatrolState& s) {
            s = {};
            s.visitors = {kA, kA, princess ? kPrincess : kA};
            // Only slot 3 gets a visitor in waiting, since it is the only one this decision sends
            // away.
            s.arriving = {{{}, {}, {kO}}};
        });
        OpenPatrol();
        EXPECT_EQ(PrincessPatrolDecision(ctx), princess ? 1 : 0);
        clock.Sleep(1000);
        EXPECT_EQ(patrol.Get().finished, princess ? 1 : 0);
        EXPECT_EQ(patrol.Get().sentAway, princess ? std::vector<int>{} : std::vector<int>{3});
        CloseWindows();
    }
}

}  // namespace
}  // namespace zrv
