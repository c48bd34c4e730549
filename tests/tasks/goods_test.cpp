// Goods selling and the reward claim against the simulated trade map
// standing alone: the search field cleared by Backspace, the traders found
// by their purple markers, sales at the price level 200, paging, the day's
// end when no sales are left, and the top bar's reward. Every test asserts
// what came of it in the game, an empty stray-click log and the map closed,
// within a budget of virtual time.
#include "tasks/goods.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "sim/screen_goods.h"
#include "support/task_fixture.h"
#include "tasks/task_table.h"

namespace zrv {
namespace {

using testing::TaskTest;

// This is twenty virtual minutes, twice the ten-minute budget the fixture sets, so a screen
// delayed by it cannot appear within a test and the task has to give up waiting by itself.
constexpr std::uint32_t kNever = 20 * 60 * 1000;
constexpr Colorref kPurple = 0xFF5998;

// The four prices follow the index used by settings.sellGood: index 0 is tea, 1 pottery at 300, 2
// salt at 200, and 3 stands at 100. Tea alone varies between traders, which is why salt can be
// sold to all three traders of TwoPages while tea at 300 is passed over at the second.
sim::GoodsTrader Trader(int x, int y, int number, int teaPrice = 200) {
    sim::GoodsTrader t;
    t.marker = {x, y};
    t.number = number;
    t.prices = {teaPrice, 300, 200, 100};
    return t;
}

class GoodsTest : public TaskTest {
protected:
    GoodsTest() {
        goods.Attach(sim, clock);
        goods.SetCityReturn({300, 600});
        settings.sellGoods = 1;
        settings.sellGood = 0;
        settings.claimRewards = 1;
        budget.Limit(10 * 60 * 1000);
    }
    // The stray-click log is read once, after the test body, so in the table-driven tests a single
    // check covers the clicks of all cases.
    void TearDown() override {
        TaskTest::TearDown();
        ExpectNoStrayClicks(goods.StrayClicks());
    }
    // Replaces the whole simulated map, runs one selling pass and returns the state it left, so
    // the counters in the result belong to this pass. The done mark lives in ctx and is not
    // touched here; a caller that runs several cases must clear it when a case may set it.
    sim::GoodsState Sell(const sim::GoodsState& map) {
        goods.Set(map);
        SellGoods(ctx);
        EXPECT_FALSE(goods.WindowOpen()) << "the task ends in the city";
        return goods.Get();
    }
    // Two pages: a trader at 200 and one who pays 300 for tea, then one at
    // 200 on the second page.
    static sim::GoodsState TwoPages() {
        sim::GoodsState s;
        s.pages = {{Trader(300, 200, 1), Trader(620, 320, 2, 300)}, {Trader(250, 400, 3)}};
        return s;
    }

    std::unique_ptr<sim::GoodsFamily> family = sim::MakeGoodsFamily();
    // The reference is bound to the object family owns, so it has to be declared after family.
    sim::GoodsFamily& goods = *family;
};

// The mark needs a trader who shows no sales left. With 3 left, trader 1 takes them all and a
// later trader shows zero, so the day is done. With 4 left, the fourth sale falls to trader 3, the
// last one on the map; nobody is left to show zero and the mark stays 0.
TEST_F(GoodsTest, SellsAtTwoHundredUpToThreeTimesATraderAndEndsTheDayWhenNoSalesAreLeft) {
    struct Case {
        const char* name;
        int salesLeft;
        int goodsIndex;
        // Trader numbers, one entry a sale and in the order of the sales, so both the limit of
        // three and the order of the visits are checked.
        std::vector<int> soldTo;
        bool doneToday;
    };
    const Case cases[] = {
        {"sales left on every page", 10, 0, {1, 1, 1, 3, 3, 3}, false},
        {"fifteen left: three a trader all the same", 15, 0, {1, 1, 1, 3, 3, 3}, false},
        {"the last sales of the day, then a trader shows none left", 3, 0, {1, 1, 1}, true},
        {"four left: the last one on the second page", 4, 0, {1, 1, 1, 3}, false},
        {"none left at the first trader", 0, 0, {}, true},
        {"one left: one sale", 1, 0, {1}, true},
        {"salt sells at 200 everywhere", 10, 2, {1, 1, 1, 2, 2, 2, 3, 3, 3}, false},
        {"pottery at 300 sells nowhere", 10, 1, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A mark left at 1 by an earlier case would make SellGoods return without a click, and the
        // cases after it would sell nothing.
        ctx.marks.goods.goodsSold.store(0);
        settings.sellGood = c.goodsIndex;
        sim::GoodsState map = TwoPages();
        map.salesLeft = c.salesLeft;
        const sim::GoodsState after = Sell(map);
        EXPECT_EQ(after.soldTo, c.soldTo);
        for (const int price : after.pricesSold) EXPECT_EQ(price, 200);
        EXPECT_EQ(after.sold[static_cast<std::size_t>(c.goodsIndex)], static_cast<int>(c.soldTo.size()));
        EXPECT_EQ(ctx.marks.goods.goodsSold.load(), c.doneToday ? 1 : 0);
        // One search serves both pages, and it has already been made when the first trader turns
        // out to have no sales left.
        EXPECT_EQ(after.searches, 1);
    }
}

// The number of Backspaces is fixed and does not depend on the field's content: "12" becomes
// empty, an empty field still gets both presses, and "123" keeps its "1", which matches no trader.
TEST_F(GoodsTest, TheSearchFieldIsClearedByTwoBackspacesSentAsKeyMessages) {
    struct Case {
        const char* name;
        std::string filter;
        std::string left;
        int traders;
    };
    const Case cases[] = {
        {"two digits from the last search", "12", "", 3},
        {"an empty field", "", "", 3},
        {"three digits: one stays and the search lists nobody", "123", "1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key log runs on between cases; without this the second case would find eight
        // messages instead of four.
        sim.ClearLog();
        sim::GoodsState map = TwoPages();
        map.filter = c.filter;
        const sim::GoodsState after = Sell(map);
        EXPECT_EQ(after.filter, c.left);
        EXPECT_EQ(after.tradersOpened, c.traders);
        const std::vector<sim::KeyMessage> keys = sim.Keys();
        // Two presses of a Down and an Up message make four.
        ASSERT_EQ(keys.size(), 4u);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Virtual key 8 is Backspace (VK_BACK). Even positions hold the Down messages and odd
            // ones the Up messages, so the presses may not overlap.
            EXPECT_EQ(keys[i].virtualKey, 8u);
            EXPECT_EQ(keys[i].kind, i % 2 == 0 ? KeyEvent::Down : KeyEvent::Up);
        }
    }
}

TEST_F(GoodsTest, TradersAreSkippedOrTheTaskEndsAsTheMapShows) {
    struct Case {
        const char* name;
        sim::GoodsState map;
        int opened;
        std::vector<int> soldTo;
        int searches;
    };
    // Starts from a fresh TwoPages for each case and changes just what the edit names, so a
    // different result can be put down to that one change.
    auto with = [](auto edit) {
        sim::GoodsState s = TwoPages();
        edit(s);
        return s;
    };
    // The opened count tells skipping from ending. A trader without an offer, or with an
    // unreadable one, still leaves three opened, while a window that never shows ends the task
    // after the first. A page number that never shows ends it earlier still, before the search.
    const Case cases[] = {
        {"a trader who buys nothing is closed", with([](auto& s) { s.pages[0][0].noOffer = true; }), 3, {3, 3, 3}, 1},
        {"an unreadable offer: closed unsold, the next trader sold to",
         with([](auto& s) { s.pages[0][0].offerBlurred = true; }),
         3,
         {3, 3, 3},
         1},
        {"a page number that shows late: sold all the same",
         with([](auto& s) { s.pageNumberMs = 6000; }),
         3,
         {1, 1, 1, 3, 3, 3},
         1},
        {"the page number never shows", with([](auto& s) { s.pageNumberMs = kNever; }), 0, {}, 0},
        {"a trader's window never shows", with([](auto& s) { s.traderMs = kNever; }), 1, {}, 1},
        {"one page only", with([](auto& s) { s.pages.pop_back(); }), 2, {1, 1, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const sim::GoodsState after = Sell(c.map);
        EXPECT_EQ(after.tradersOpened, c.opened);
        EXPECT_EQ(after.soldTo, c.soldTo);
        EXPECT_EQ(after.searches, c.searches);
        // None of these endings may set the mark, or a passing hitch would cost the rest of the
        // day's sales. It also means the cases need no reset between them.
        EXPECT_EQ(ctx.marks.goods.goodsSold.load(), 0) << "sold again at the next pass";
    }
}

TEST_F(GoodsTest, TheSidePanelOpenOverTheMapIsClosedFirst) {
    // The panel belongs to AloneGame() and not to the GoodsState that Sell replaces, so it can be
    // set up before the call.
    goods.AloneGame().sidePanelOpen = true;
    const sim::GoodsState after = Sell(TwoPages());
    EXPECT_FALSE(goods.AloneGame().sidePanelOpen);
    EXPECT_EQ(after.soldTo, (std::vector<int>{1, 1, 1, 3, 3, 3}));
}

// The two conditions are tried one at a time: first the mark with selling switched on, then the
// switch off with the mark cleared.
TEST_F(GoodsTest, SoldTodayOrOffClicksNothing) {
    ctx.marks.goods.goodsSold.store(1);
    SellGoods(ctx);
    ctx.marks.goods.goodsSold.store(0);
    settings.sellGoods = 0;
    SellGoods(ctx);
    EXPECT_TRUE(Clicks().empty());
    // The daily reset clears the mark (step 31's row).
    ctx.marks.goods.goodsSold.store(1);
    DefaultTaskTable().Step(31).clearDoneMarks(ctx.marks);
    EXPECT_EQ(ctx.marks.goods.goodsSold.load(), 0);
}

// The click log is not cleared on the way, so the sizes are running totals: 1 after the first
// claim, 2 after the next day's, and still 2 to the end.
TEST_F(GoodsTest, TheRewardIsClaimedOnceADayWhenItsIconShows) {
    ClaimReward(ctx);
    EXPECT_EQ(goods.Get().rewardsClaimed, 1);
    EXPECT_EQ(ctx.marks.goods.rewardClaimed.load(), 1);
    EXPECT_EQ(CountHits(612, 58), 1);
    EXPECT_FALSE(goods.WindowOpen()) << "the reward shows briefly and goes";
    ClaimReward(ctx);
    EXPECT_EQ(Clicks().size(), 1u);

    // A new day: the mark cleared, the icon back.
    DefaultTaskTable().Step(30).clearDoneMarks(ctx.marks);
    EXPECT_EQ(ctx.marks.goods.rewardClaimed.load(), 0);
    // Clearing the mark does not bring the icon back; both are needed for a second claim. The next
    // block clears the mark alone and expects no click.
    goods.NewDayAlone();
    ClaimReward(ctx);
    EXPECT_EQ(goods.Get().rewardsClaimed, 2);

    // No icon: nothing clicked, tried again at the next pass.
    DefaultTaskTable().Step(30).clearDoneMarks(ctx.marks);
    ClaimReward(ctx);
    EXPECT_EQ(Clicks().size(), 2u);
    EXPECT_EQ(ctx.marks.goods.rewardClaimed.load(), 0);

    // With the icon back and the mark at 0, the switch is the one thing left that can hold the
    // claim back.
    goods.NewDayAlone();
    settings.claimRewards = 0;
    ClaimReward(ctx);
    EXPECT_EQ(Clicks().size(), 2u);
}

// The search area includes its edges: x from 180 to 887 and y from 110 to 499. Down a column, 79
// pixels still belong to the same marker and 80 start a new one. The order expected is by column
// and then by row, so (380,450) comes before (400,300).
TEST(PurpleMarkers, OnePointANeighbourhoodInsideTheSearchArea) {
    struct Case {
        const char* name;
        std::vector<ScreenPoint> pixels;
        std::vector<ScreenPoint> found;
    };
    const Case cases[] = {
        {"50 apart across: one", {{300, 200}, {350, 200}}, {{300, 200}}},
        {"120 apart across: two", {{300, 200}, {420, 200}}, {{300, 200}, {420, 200}}},
        {"79 apart down: one", {{300, 200}, {300, 279}}, {{300, 200}}},
        {"80 apart down: two", {{300, 200}, {300, 280}}, {{300, 200}, {300, 280}}},
        {"the leftmost column first, top down",
         {{400, 300}, {380, 450}, {380, 120}},
         {{380, 120}, {380, 450}, {400, 300}}},
        {"the search area's edges",
         {{180, 110}, {887, 499}, {179, 300}, {888, 300}, {500, 109}, {500, 500}},
         {{180, 110}, {887, 499}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenImage image;
        image.Reset(1000, 600);
        for (const ScreenPoint p : c.pixels) image.SetPixel(p.x, p.y, kPurple);
        // This pixel lies inside the search area, so matching with any tolerance would add a
        // marker and fail the size check in every case.
        image.SetPixel(700, 150, kPurple + 1);  // not the colour exactly
        MarkerList list;
        FindPurpleMarkersIn(image, list);
        // The loop below indexes c.found by the list's size, so a mismatch has to stop the test
        // here.
        ASSERT_EQ(list.size(), c.found.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].x, c.found[i].x);
            EXPECT_EQ(list[i].y, c.found[i].y);
        }
    }
    // A small picture is searched to its edge; the list is appended to.
    ScreenImage small;
    // The search area reaches beyond this 400 by 300 picture, so the scan must stop at column 399
    // and row 299, where the one marker pixel sits.
    small.Reset(400, 300);
    small.SetPixel(399, 299, kPurple);
    MarkerList list{{10, 10}};
    FindPurpleMarkersIn(small, list);
    EXPECT_EQ(list.size(), 2u);
}

// The first three digits are the price and whatever follows is the count: 20015 gives 200 and 15,
// while 10000 gives 100 and a count of "00", which is 0. A reading of -1 gives -1 for both, so it
// cannot be mistaken for an offer with no sales left.
TEST(GoodsOffers, APriceFollowedByTheSalesLeft) {
    struct Case {
        int f, price, left;
    };
    const Case cases[] = {{2003, 200, 3}, {20015, 200, 15}, {2000, 200, 0}, {3001, 300, 1},
                          {9999, 999, 9}, {10000, 100, 0},  {-1, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        const goods::Offer o = goods::SplitOffer(c.f);
        EXPECT_EQ(o.price, c.price);
        EXPECT_EQ(o.left, c.left);
    }
}

}  // namespace
}  // namespace zrv
