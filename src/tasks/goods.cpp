/*
 * Sells one chosen good to the traders on the paged trade map and clicks the reward icon, each
 * task skipping itself while its mark in TaskMarks is set. SellGoods waits for the page number,
 * lists the markers of the page and hands each one to VisitTrader, whose result decides whether
 * the walk goes on, ends for this run or ends until the mark is cleared. The marker list holds
 * screen positions, so it is filled again after each page turn.
 */
#include "tasks/goods.h"

#include <algorithm>
#include <cstdlib>

namespace zrv {

using namespace goods;

namespace goods {

// A negative reading keeps both fields at -1, which VisitTrader takes neither as sold out nor as
// the right price. With 2000 the last digit is cut off, giving price 200 with 0 left, the case
// that ends the selling.
Offer SplitOffer(int f) {
    if (f < 0) return {};
    const int base = f < 10000 ? f - f % 10 : f - f % 100;
    return {f < 10000 ? base / 10 : base / 100, f - base};
}

}  // namespace goods

void FindPurpleMarkersIn(const ScreenImage& image, MarkerList& list) {
    const int right = std::min(MarkerSearch.right, image.width);
    const int bottom = std::min(MarkerSearch.bottom, image.height);
    // Checked before the loops so that a short or narrow pixel buffer is never indexed; the
    // product is formed in size_t to keep it from overflowing int.
    if (image.pixels.size() < static_cast<std::size_t>(image.stride) * static_cast<std::size_t>(image.height) ||
        image.bytesPerPixel < 3)
        return;
    for (int x = MarkerSearch.left; x < right; ++x) {
        for (int y = MarkerSearch.top; y < bottom; ++y) {
            if (image.Pixel(x, y) != PurpleMarker) continue;
            // The first pixel met stands for the whole marker: its leftmost column, topmost in
            // that column. After (300, 200) is listed, (399, 279) is dropped and (400, 200) starts
            // a new marker.
            const bool near = std::any_of(list.begin(), list.end(), [x, y](ScreenPoint p) {
                return std::abs(p.x - x) < kMarkerSpanX && std::abs(p.y - y) < kMarkerSpanY;
            });
            if (!near) list.push_back({x, y});
        }
    }
}

void FindPurpleMarkers(TaskContext& ctx, MarkerList& list) {
    GameSurface& s = ctx.surface;
    try {
        const ScreenImage& image = CaptureFrame(s);
        FindPurpleMarkersIn(image, list);
        // Runs after the search, so markers already listed stay even if the hook throws.
        if (s.readingHook) s.readingHook(image);
    } catch (...) {
        // A failed capture finds nothing.
    }
}

namespace {

void BackToCity(GameSurface& s) {
    ClickAndPause(s, kCityButton, 1000);
}

// The page number once the trade map shows it: -1 when it never does.
int WaitForPageNumber(GameSurface& s) {
    int p = ReadNumberAt(s, PageNumber);
    if (p >= 1) return p;
    PacedWait(s, 1000);
    for (int reading = 0; reading < kPageNumberReadings && s.Running(); ++reading) {
        p = ReadNumberAt(s, PageNumber);
        if (p > 0) return p;
        PacedWait(s, 1000);
    }
    return -1;
}

// Clears the filter left in the search field and lists every trader.
void SearchAllTraders(TaskContext& ctx, MarkerList& traders) {
    GameSurface& s = ctx.surface;
    ClickAndPause(s, FilterField, 100);
    PressKey(s, kBackspaceKey);
    PacedWait(s, 100);
    PressKey(s, kBackspaceKey);
    ClickAndPause(s, SearchPoint, 1500);
    traders.clear();
    FindPurpleMarkers(ctx, traders);
}

// Visited also covers a trader who was opened but sold nothing; the other two results end the
// walk.
enum class TraderResult { Visited, NoWindow, SoldOut };

// Opens one trader and sells to him when his offer allows it.
TraderResult VisitTrader(GameSurface& s, ScreenPoint marker, int goodsIndex) {
    ClickXYAndPause(s, marker.x + MarkerClickOffset.x, marker.y + MarkerClickOffset.y, 100);
    bool open = false;
    for (int reading = 0; reading < kTraderWindowReadings && s.Running(); ++reading) {
        if (ReadNumberAt(s, TraderWindowNumber) > 0) {
            open = true;
            break;
        }
        PacedWait(s, 1000);
    }
    if (!open) return TraderResult::NoWindow;
    if (CountPixels(s, NoOfferTest, kConfirmText) == 0) {
        ClickAndPause(s, SellTab, 1000);
        const auto row = static_cast<std::size_t>(goodsIndex);
        const Offer offer = SplitOffer(ReadNumberAt(s, OfferRows[row]));
        // Only an exact 0 counts as sold out; an unreadable offer falls through to closing the
        // window.
        if (offer.left == 0) return TraderResult::SoldOut;
        // The smaller number wins: 15 left gives three sales, 2 left gives two.
        if (offer.price == kSellPrice)
            for (int sale = 0; sale < std::min(offer.left, kSalesPerTrader); ++sale)
                ClickAndPause(s, SellButtons[row], 1000);
    }
    ClickAndPause(s, TraderClosePoint, 1000);
    return TraderResult::Visited;
}

}  // namespace

void SellGoods(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    TaskMark& sold = ctx.marks.goods.goodsSold;
    if (sold.load() != 0 || ctx.settings == nullptr || ctx.settings->sellGoods == 0) return;
    const int goodsIndex = ctx.settings->sellGood;
    // The index picks from the four offer rows and sell buttons, so anything outside 0 to 3 must
    // stop here.
    if (goodsIndex < 0 || goodsIndex > 3) return;

    ClickAndPause(s, TradeMenuPoint, 1000);
    // A map slow to show its page number is waited for, then sold on.
    int page = WaitForPageNumber(s);
    if (page < 1) {
        BackToCity(s);
        return;
    }
    PacedWait(s, 3000);
    if (ProbeColour(s, kSidePanelMark, 100)) ClickAndPause(s, kSidePanelToggle, 1000);
    MarkerList traders;
    SearchAllTraders(ctx, traders);

    for (int turned = 0; turned < kMaxPages && s.Running(); ++turned) {
        for (const ScreenPoint trader : traders) {
            switch (VisitTrader(s, trader, goodsIndex)) {
                case TraderResult::Visited:
                    break;
                case TraderResult::NoWindow:
                    BackToCity(s);
                    return;
                case TraderResult::SoldOut:
                    sold.store(1);
                    BackToCity(s);
                    return;
            }
        }
        ClickAndPause(s, NextPageButton, 1000);
        const int next = ReadNumberAt(s, PageNumber);
        // An unreadable number counts as a change once; a second one in a row equals the stored -1
        // and ends the walk.
        if (next == page) break;
        page = next;
        // Old points must go first: the finder appends, and would drop a new marker lying near one
        // from the previous page.
        traders.clear();
        FindPurpleMarkers(ctx, traders);
    }
    BackToCity(s);
}

void ClaimReward(TaskContext& ctx) {
    TaskMark& claimed = ctx.marks.goods.rewardClaimed;
    if (claimed.load() != 0 || ctx.settings == nullptr || ctx.settings->claimRewards == 0) return;
    const TriplePoint icon = FindPattern(ctx.surface, RewardIcon);
    // The mark stays clear when no icon is found, so the next call looks again.
    if (icon.x < 0) return;
    ClickXYAndPause(ctx.surface, icon.x, icon.y, 1000);
    claimed.store(1);
}

void ClearGoodsSoldMark(TaskMarks& marks) {
    marks.goods.goodsSold.store(0);
}

void ClearRewardClaimedMark(TaskMarks& marks) {
    marks.goods.rewardClaimed.store(0);
}

}  // namespace zrv
