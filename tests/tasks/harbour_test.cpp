// The harbour's trade, speed-up and guest pirates against the simulated
// harbour standing alone: the way in through the cargo wharf and the sea
// map, the day's counters and the marks they set, the trade's goods, pages
// and sail modes, the ships found by their country's colours, and the raid
// decided by the level in the ship's panel. Every test asserts what came of
// it in the game, an empty stray-click log and the game back on the city
// view, within a budget of virtual time.
#include "tasks/harbour.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "settings/settings_loader.h"
#include "sim/screen_naval.h"
#include "sim/sim_game.h"
#include "support/profile_keys.h"
#include "support/task_fixture.h"
#include "support/temp_folder.h"
#include "tasks/task_table.h"

namespace zrv {
namespace {

using testing::ProfileKeys;
using testing::TaskTest;

// The same number indexes the per-region settings lists and names the region in the simulated
// harbour.
constexpr int kRegionXu = 3;  // 徐州
constexpr ScreenPoint kRegionXuPoint{555, 274};

class HarbourTest : public TaskTest {
protected:
    // The profile keys are connected because GuestPirate reads its target level through
    // ctx.services. The goods ID starts at 1 because 0 stands for refused goods and would keep
    // NavalTrade from doing anything.
    HarbourTest() {
        harbour.Attach(sim, clock);
        harbour.SetCityReturn({300, 600});
        ctx.services = &keys;
        budget.Limit(15 * 60 * 1000);
        settings.navalTradeGoodsId = 1;
    }
    void TearDown() override {
        TaskTest::TearDown();
        ExpectNoStrayClicks(harbour.StrayClicks());
        EXPECT_FALSE(harbour.WindowOpen()) << "the task leaves the game on the city view";
    }
    // Ships of the region 徐州 at their places: country, level, tag shown,
    // own.
    void Ships(const std::vector<sim::Ship>& ships) {
        // Replaces the whole list of ships and overwrites the region of each, so a region set by
        // the caller would be lost.
        harbour.Edit([&](sim::HarbourState& s) {
            s.ships = ships;
            for (sim::Ship& ship : s.ships) ship.region = kRegionXu;
        });
    }
    // The defaults describe another player's ship of level 50 with its tag shown. The speed-up
    // tests pass own as true, the raid tests leave it false.
    static sim::Ship AShip(ScreenPoint at, int country, int level = 50, bool tag = true, bool own = false) {
        sim::Ship ship;
        ship.at = at;
        ship.country = country;
        ship.level = level;
        ship.tagShown = tag;
        ship.own = own;
        return ship;
    }
    sim::HarbourState Game() const { return harbour.Get(); }
    HarbourMarks& Marks() { return ctx.marks.harbour; }
    // Gives the position of the first click on the point, or the number of clicks when there was
    // none, which sorts after every real click.
    std::size_t ClickIndex(int x, int y) const {
        const auto clicks = Clicks();
        for (std::size_t i = 0; i < clicks.size(); ++i)
            if (Hit(clicks[i], x, y)) return i;
        return clicks.size();
    }

    ProfileKeys keys;
    std::unique_ptr<sim::HarbourFamily> family = sim::MakeHarbourFamily();
    sim::HarbourFamily& harbour = *family;
};

// ---- trade ----

struct TradeCase {
    // The name also becomes the last part of the test's name, so it has to be unique and made of
    // letters, digits and underscores.
    const char* name;
    int voyagesLeft, keep, busyUntil;
    // Page and goods count from 1 as in the settings, and the game's loadedPage and position from
    // 0: goods 3 of page 2 are expected at page 1, position 2. A page of 0 is taken as the first
    // page.
    int page, goods, count;
    bool ordinary, prayer;
    // Outcome.
    bool sails;
    int loadedPage, position;  // 0-based, as the game counts
    // Set only by a counter that reads no voyages left. A reserve that has been reached or a ship
    // still at sea leaves it at 0, since a later pass may be able to sail.
    bool doneMark;
};

class TradeTest : public HarbourTest, public ::testing::WithParamInterface<TradeCase> {};

TEST_P(TradeTest, SendsTheShipOutWithTheChosenGoodsWhileVoyagesAreLeftBeyondTheReserve) {
    const TradeCase& c = GetParam();
    settings.navalTradeOn = 1;
    // In the region and sailing-mode lists 0 means on and -1 off, unlike the plain switches, where
    // 1 means on.
    settings.navalTradeCities[kRegionXu].on = 0;
    settings.navalTradeCities[4].on = 0;  // a later region loses
    settings.navalTradePage = c.page;
    settings.navalTradeGoodsId = c.goods;
    settings.navalTradeSellCount = c.count;
    settings.navalTradeKeepCount = c.keep;
    settings.sailingModes[0].on = c.ordinary ? 0 : -1;
    settings.sailingModes[1].on = c.prayer ? 0 : -1;
    harbour.Edit([&](sim::HarbourState& s) {
        s.voyagesLeft = c.voyagesLeft;
        s.busyUntilUnix = c.busyUntil;
    });
    NavalTrade(ctx);
    const auto s = Game();
    EXPECT_EQ(s.region, kRegionXu);
    EXPECT_EQ(Marks().tradeDoneToday.load(), c.doneMark ? 1 : 0);
    if (!c.sails) {
        EXPECT_TRUE(s.sailed.empty());
        // The trade window's button must not be clicked at all, so the decision not to sail has to
        // be made from the counters alone.
        EXPECT_EQ(CountHits(17, 368), 0) << "the trade window stays shut";
        return;
    }
    // The next line takes the first voyage, so an empty list must end the test here.
    ASSERT_EQ(s.sailed.size(), 1u);
    const auto& v = s.sailed[0];
    EXPECT_EQ(v.region, kRegionXu);
    EXPECT_EQ(v.count, c.count);
    EXPECT_EQ(v.ordinary, c.ordinary);
    EXPECT_EQ(v.prayer, c.prayer);
    EXPECT_EQ(s.voyagesLeft, c.voyagesLeft - 1);
    // Page 3 takes two clicks. The lower limit of 0 is for page 0, which would otherwise expect -1
    // clicks.
    EXPECT_EQ(CountHits(492, 464), std::max(c.page - 1, 0)) << "next page clicks";
    // With a count of 0 the ship sails empty, so there is no loaded page or position to compare.
    if (c.count > 0) {
        EXPECT_EQ(v.page, c.loadedPage);
        EXPECT_EQ(v.position, c.position);
        // The price is widened before the multiplication so that the product is formed in long
        // long.
        EXPECT_EQ(v.value, static_cast<long long>(sim::GoodsPrice(kRegionXu, c.loadedPage, c.position)) * c.count)
            << "the goods' price in the region chosen";
    }
    // Both modes were checked as set above, so both clicks are in the log and their order can be
    // compared.
    if (c.ordinary && c.prayer) {
        EXPECT_LT(ClickIndex(767, 277), ClickIndex(767, 239)) << "ordinary first";
    }
}

// The reserve is a strict limit: with 2 voyages left and 1 kept the ship sails, with 3 left and 3
// kept it does not.
INSTANTIATE_TEST_SUITE_P(
    Harbour, TradeTest,
    ::testing::Values(TradeCase{"goods_3_of_page_2", 5, 0, 0, 2, 3, 4, true, false, true, 1, 2, false},
                      TradeCase{"goods_4_of_page_3_both_modes", 2, 1, 0, 3, 4, 2, true, true, true, 2, 3, false},
                      TradeCase{"page_1_prayer_only", 5, 0, 0, 1, 1, 3, false, true, true, 0, 0, false},
                      TradeCase{"page_0_and_no_goods_still_sails", 5, 0, 0, 0, 2, 0, true, false, true, 0, 0, false},
                      TradeCase{"three_left_three_kept", 3, 3, 0, 1, 1, 1, true, false, false, 0, 0, false},
                      TradeCase{"ship_still_out", 4, 0, 900, 1, 1, 1, true, false, false, 0, 0, false},
                      TradeCase{"no_voyage_left", 0, 0, 0, 1, 1, 1, true, false, false, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The harbour shows all three counters at once, so NavalTrade also sets the marks of the other two
// tasks when it reads zero for them, which saves each of them a trip to the harbour.
TEST_F(HarbourTest, TradeReadingNoRaidsAndNoSpeedUpsLeftEndsStepsTwentyOneAndTwentyTwoUntilTheReset) {
    settings.navalTradeOn = 1;
    settings.guestPirateOn = 1;
    settings.speedUpOn = 1;
    harbour.Edit([](sim::HarbourState& s) {
        s.raidsLeft = 0;
        s.speedUpsLeft = 0;
    });
    NavalTrade(ctx);
    EXPECT_EQ(Marks().guestPirateDoneToday.load(), 1);
    EXPECT_EQ(Marks().speedUpDoneToday.load(), 1);
    // The trade has clicked its own way in and out, so the two later calls are measured against
    // this count and not against zero.
    const std::size_t clicks = Clicks().size();
    GuestPirate(ctx);
    AutoSpeedUp(ctx);
    EXPECT_EQ(Clicks().size(), clicks) << "both return without touching the screen";

    const TaskTable& table = DefaultTaskTable();
    for (int step : {19, 21, 22}) {
        // The table holds a function pointer that may be null, and the next line calls it.
        ASSERT_NE(table.Step(step).clearDoneMarks, nullptr) << step;
        table.Step(step).clearDoneMarks(ctx.marks);
    }
    EXPECT_EQ(Marks().guestPirateDoneToday.load(), 0);
    EXPECT_EQ(Marks().speedUpDoneToday.load(), 0);
}

// Seven calls share the one check at the end: three with the switches at their default of off,
// three with the marks set, and one trade whose goods ID is 0. None of them may click, not even to
// open the harbour and look.
TEST_F(HarbourTest, EachTaskDoesNothingWhenOffOrDoneToday) {
    NavalTrade(ctx);
    GuestPirate(ctx);
    AutoSpeedUp(ctx);
    settings.navalTradeOn = settings.guestPirateOn = settings.speedUpOn = 1;
    Marks().tradeDoneToday.store(1);
    Marks().guestPirateDoneToday.store(1);
    Marks().speedUpDoneToday.store(1);
    NavalTrade(ctx);
    GuestPirate(ctx);
    AutoSpeedUp(ctx);
    // Goods refused when the settings were loaded: no trade.
    Marks().tradeDoneToday.store(0);
    settings.navalTradeGoodsId = 0;
    NavalTrade(ctx);
    EXPECT_TRUE(Clicks().empty());
}

TEST_F(HarbourTest, CountersThatNeverShowEndTheTasksWithoutAMark) {
    settings.navalTradeOn = settings.guestPirateOn = settings.speedUpOn = 1;
    // An hour is four times the budget, so each task has to stop waiting by its own limit.
    harbour.Edit([](sim::HarbourState& s) { s.countersMs = 60 * 60 * 1000; });
    Ships({AShip({480, 320}, 0, 10)});
    NavalTrade(ctx);
    GuestPirate(ctx);
    AutoSpeedUp(ctx);
    // A counter that could not be read must not count as zero; a zero would set the mark and end
    // the task for the day.
    EXPECT_EQ(Marks().tradeDoneToday.load() + Marks().guestPirateDoneToday.load() + Marks().speedUpDoneToday.load(), 0);
    EXPECT_TRUE(Game().sailed.empty());
    EXPECT_EQ(Game().shipClicks, 0);
}

TEST_F(HarbourTest, ASlowHarbourIsWaitedForAndTheSidePanelPutAway) {
    settings.navalTradeOn = 1;
    settings.navalTradeCities[kRegionXu].on = 0;
    settings.navalTradeSellCount = 1;
    harbour.AloneGame().sidePanelOpen = true;  // it lies over the trade window's button
    // The two delays differ, so the task has to wait for the region's counters separately and not
    // take the first thing shown as a sign that the rest is ready.
    harbour.Edit([](sim::HarbourState& s) {
        s.levelsMs = 4000;
        s.regionCountersMs = 6000;
    });
    NavalTrade(ctx);
    EXPECT_EQ(Game().sailed.size(), 1u);
    EXPECT_FALSE(harbour.AloneGame().sidePanelOpen);
}

// ---- the goods ID at load ----

TEST(HarbourSettings, GoodsOutsideThePagesFourPositionsAreRefusedWithAMessage) {
    // A refused ID is stored as 0, the value on which NavalTrade returns at once. With the trade
    // switched off the bad ID is still zeroed, but no message is given.
    struct Case {
        const char* text;
        int goods;
        bool message;
    };
    const Case cases[] = {
        {"[惊涛骇浪贸易]\n启用=1\n商品ID=3\n", 3, false}, {"[惊涛骇浪贸易]\n启用=1\n商品ID=5\n", 0, true},
        {"[惊涛骇浪贸易]\n启用=1\n商品ID=0\n", 0, true},  {"[惊涛骇浪贸易]\n启用=1\n商品ID=abc\n", 0, true},
        {"[惊涛骇浪贸易]\n启用=0\n商品ID=6\n", 0, false},
    };
    testing::TempFolder dir;
    IniStore store{dir.Path()};
    BotSettings s{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dir.WriteBytes("setting1.ini", testing::Utf16File(c.text));
        // The same file name is rewritten for each case, so a cached copy would hand the loader
        // the previous text.
        store.ClearCache();
        SettingsLoader(store, s).Load("setting1.ini");
        EXPECT_EQ(s.navalTradeGoodsId, c.goods);
        // The settings object is shared by all cases, so a size of 1 in three cases running also
        // shows that each load starts the list of messages afresh.
        ASSERT_EQ(s.refusedSettings.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_NE(s.refusedSettings[0].find("商品ID"), std::string::npos);
        }
    }
}

// ---- the speed-up ----

TEST_F(HarbourTest, SpeedUpTakesEveryShipOfTheCountryInARandomOrder) {
    // The order is random, so the test looks at each ship's own count and not at the order of the
    // clicks. Five speed-ups less three ships leave two.
    settings.speedUpOn = 1;
    settings.speedUpCities[kRegionXu].on = 0;
    settings.speedUpCountry = 1;
    Ships({AShip({150, 220}, 1, 50, true, true), AShip({480, 320}, 1, 50, true, true),
           AShip({820, 450}, 1, 50, true, true), AShip({700, 400}, 2, 50, true, true)});
    harbour.Edit([](sim::HarbourState& s) { s.speedUpsLeft = 5; });
    AutoSpeedUp(ctx);
    const auto s = Game();
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(s.ships[i].spedUp, 1) << i;
    EXPECT_EQ(s.ships[3].spedUp, 0) << "another country's ship";
    EXPECT_EQ(s.speedUpsLeft, 2);
    EXPECT_EQ(Marks().speedUpDoneToday.load(), 0);
}

// The counter is read on the way in, when it still says 2. The run therefore goes on to a third
// ship, gets no confirmation and stops without a mark; the next run reads 0 and sets it without
// clicking a ship.
TEST_F(HarbourTest, SpeedUpStopsAtTheFirstSpeedUpTheGameDoesNotConfirm) {
    settings.speedUpOn = 1;
    settings.speedUpCities[kRegionXu].on = 0;
    Ships({AShip({150, 220}, 0, 50, true, true), AShip({480, 320}, 0, 50, true, true),
           AShip({820, 450}, 0, 50, true, true)});
    harbour.Edit([](sim::HarbourState& s) { s.speedUpsLeft = 2; });
    AutoSpeedUp(ctx);
    const auto s = Game();
    EXPECT_EQ(s.speedUpsLeft, 0);
    EXPECT_EQ(s.shipClicks, 3) << "the third ship's speed-up finds no confirmation";
    // The next run reads none left.
    AutoSpeedUp(ctx);
    EXPECT_EQ(Marks().speedUpDoneToday.load(), 1);
    EXPECT_EQ(Game().shipClicks, 3);
}

TEST_F(HarbourTest, NoRegionChosenLeavesTheMapAsItIs) {
    // The speed-up is on but no region is, so the task may enter the harbour and still must not
    // choose a region for itself.
    settings.speedUpOn = 1;
    Ships({AShip({480, 320}, 0, 50, true, true)});
    AutoSpeedUp(ctx);
    EXPECT_EQ(Game().region, -1);
    EXPECT_EQ(Game().shipClicks, 0) << "no region, no ships shown";
    EXPECT_EQ(CountHits(kRegionXuPoint.x, kRegionXuPoint.y), 0);
}

// ---- guest pirates ----

TEST_F(HarbourTest, GuestPirateRaidsOnlyShipsReadAtOrBelowTheTargetLevel) {
    settings.guestPirateOn = 1;
    settings.guestPirateCities[kRegionXu].on = 0;
    settings.guestPirateCountry = 2;
    keys.WriteProfileKey("客串海盗", "目标等级", "130");
    Ships({AShip({150, 220}, 2, 120), AShip({480, 320}, 2, 131), AShip({820, 450}, 2, 130),
           // A panel without its level is not raided.
           AShip({600, 250}, 2, -1), AShip({700, 400}, 0, 10)});
    harbour.Edit([](sim::HarbourState& s) { s.raidsLeft = 5; });
    GuestPirate(ctx);
    const auto s = Game();
    EXPECT_EQ((std::vector<bool>{s.ships[0].raided, s.ships[1].raided, s.ships[2].raided, s.ships[3].raided,
                                 s.ships[4].raided}),
              (std::vector<bool>{true, false, true, false, false}));
    EXPECT_EQ(s.shipClicks, 4) << "each ship of the country looked at once";
    EXPECT_EQ(s.raidsLeft, 3);
}

TEST_F(HarbourTest, GuestPirateDropsAShipWhoseTagNeverShowsAndTheLoopEnds) {
    settings.guestPirateOn = 1;
    settings.guestPirateCities[kRegionXu].on = 0;
    keys.WriteProfileKey("客串海盗", "目标等级", "200");
    Ships({AShip({150, 220}, 0, 60, false), AShip({480, 320}, 0, 60)});
    GuestPirate(ctx);
    const auto s = Game();
    EXPECT_FALSE(s.ships[0].raided);
    EXPECT_TRUE(s.ships[1].raided);
    // The ship without a tag uses up kTagLooks clicks and the other ship one. Without that limit
    // the loop would come back to the first ship again and again.
    EXPECT_EQ(s.shipClicks, harbour::kTagLooks + 1) << "a few looks at the ship without a tag, then it is dropped";
    EXPECT_FALSE(harbour.WindowOpen());
}

// Nothing is reloaded between the two runs; only the profile key changes. The text "abc" reads as
// 0 and leaves the level-5 ship alone, and the value 5 then allows it.
TEST_F(HarbourTest, GuestPirateTargetLevelIsReadFromTheFileAtEveryRun) {
    settings.guestPirateOn = 1;
    settings.guestPirateCities[kRegionXu].on = 0;
    Ships({AShip({150, 220}, 0, 5)});
    keys.WriteProfileKey("客串海盗", "目标等级", "abc");  // not a number: 0
    GuestPirate(ctx);
    EXPECT_FALSE(Game().ships[0].raided);
    keys.WriteProfileKey("客串海盗", "目标等级", "5");
    GuestPirate(ctx);
    EXPECT_TRUE(Game().ships[0].raided);
}

TEST_F(HarbourTest, GuestPirateEndsWhenTheRaidsRunOutAndMarksTheDayDone) {
    settings.guestPirateOn = 1;
    settings.guestPirateCities[kRegionXu].on = 0;
    keys.WriteProfileKey("客串海盗", "目标等级", "100");
    Ships({AShip({150, 220}, 0, 10), AShip({480, 320}, 0, 10), AShip({820, 450}, 0, 10)});
    harbour.Edit([](sim::HarbourState& s) { s.raidsLeft = 1; });
    GuestPirate(ctx);
    const auto s = Game();
    // Which ship is taken first is left open, so the raided ships are counted instead of checked
    // one by one.
    EXPECT_EQ(std::count_if(s.ships.begin(), s.ships.end(), [](const sim::Ship& ship) { return ship.raided; }), 1);
    EXPECT_EQ(s.shipClicks, 2) << "the second raid finds no confirmation";
    // The run began with one raid left, so it ends without the mark. The next run reads zero on
    // the way in and sets it.
    EXPECT_EQ(Marks().guestPirateDoneToday.load(), 0);
    GuestPirate(ctx);
    EXPECT_EQ(Marks().guestPirateDoneToday.load(), 1);
}

}  // namespace
}  // namespace zrv

namespace zrv {
namespace {

// The harbour inside the whole simulated game: its screens over the city
// view, the game's window stack and its stray-click log.
class HarbourInGame : public testing::TaskTest {
protected:
    HarbourInGame() {
        game.Attach();
        // The city view comes from the whole game here, so the harbour's own city bar is switched
        // off. The three ships stand at (200,250), (400,310) and (600,370) with levels 100, 120
        // and 140.
        harbour.Edit([](sim::HarbourState& s) {
            s.cityBar = false;
            s.ships = {};
            for (int i = 0; i < 3; ++i) {
                sim::Ship ship;
                ship.at = {200 + 200 * i, 250 + 60 * i};
                ship.region = 1;  // 幽州
                ship.country = 2;
                ship.level = 100 + 20 * i;
                s.ships.push_back(ship);
            }
        });
        ctx.services = &keys;
        budget.Limit(15 * 60 * 1000);
    }
    void TearDown() override {
        TaskTest::TearDown();
        ReadPixel(ctx.surface, 0, 0);
        for (const sim::StrayClick& c : game.StrayClicks())
            ADD_FAILURE() << "stray click at " << c.x << "," << c.y << " on " << c.where;
        // The window stack is checked by name: anything a task left open would lie above "city".
        EXPECT_EQ(game.TopName(), "city") << "the task leaves the game on the city view";
    }

    testing::ProfileKeys keys;
    sim::SimGame game{sim, clock, 5};
    // The game takes over the screen and the fixture keeps a reference to it, so game must be
    // declared first and has to outlive each use of harbour.
    sim::HarbourFamily& harbour = static_cast<sim::HarbourFamily&>(game.AddScreen(sim::MakeHarbourFamily()));
};

// Both tasks run one after the other in the same game, so the raid also depends on the trade
// having found its way back to the city. A target of 120 takes the ships of level 100 and 120 and
// leaves the one of 140.
TEST_F(HarbourInGame, TradeAndGuestPirateOverTheCity) {
    settings.navalTradeOn = 1;
    settings.navalTradeCities[1].on = 0;
    settings.navalTradePage = 2;
    settings.navalTradeGoodsId = 4;
    settings.navalTradeSellCount = 2;
    settings.sailingModes[1].on = 0;
    NavalTrade(ctx);
    ASSERT_EQ(harbour.Get().sailed.size(), 1u);
    EXPECT_EQ(harbour.Get().sailed[0].count, 2);
    EXPECT_TRUE(harbour.Get().sailed[0].prayer);

    settings.guestPirateOn = 1;
    settings.guestPirateCities[1].on = 0;
    settings.guestPirateCountry = 2;
    keys.WriteProfileKey("客串海盗", "目标等级", "120");
    GuestPirate(ctx);
    const auto s = harbour.Get();
    EXPECT_EQ((std::vector<bool>{s.ships[0].raided, s.ships[1].raided, s.ships[2].raided}),
              (std::vector<bool>{true, true, false}));
}

}  // namespace
}  // namespace zrv
