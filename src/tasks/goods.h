// Goods selling (出售商品, main-loop step 31, from noon on) and the daily
// reward claim (领取封赏, step 30).
//
// The trade map lists traders, each with a purple marker. The filter field
// is cleared and the list searched again, then every trader is opened: when
// his offer of the chosen goods shows the price level 200 with sales left,
// up to three sales are made. The map is paged until the page number stops
// changing. A trader who shows no sales left ends the selling for the day.
// The reward is claimed by clicking its icon in the top bar once a day.
#pragma once

#include <vector>

#include "tasks/toolkit.h"

namespace zrv {

// Points of markers found on the screen, at most one per 100 x 80
// neighbourhood: traders on the trade map, purple-named players on a city
// map.
using MarkerList = std::vector<ScreenPoint>;

namespace goods {

inline constexpr ScreenPoint TradeMenuPoint{911, 503};
inline constexpr ReadingRect PageNumber{472, 539, 43, 19, 0xFEE9E9, 0};
inline constexpr ScreenPoint FilterField{505, 550};
inline constexpr ScreenPoint SearchPoint{550, 550};
// The purple marker: this colour exactly, searched in x 180 ... 887, y 110
// ... 499.
inline constexpr Colorref PurpleMarker = 0xFF5998;
inline constexpr Area MarkerSearch{180, 110, 888, 500};
// One marker per neighbourhood: another within |dx| < 100 and |dy| < 80 is
// the same one.
inline constexpr int kMarkerSpanX = 100;
inline constexpr int kMarkerSpanY = 80;
// A trader opens at this offset from his marker.
inline constexpr ScreenPoint MarkerClickOffset{30, -30};
inline constexpr ReadingRect TraderWindowNumber{400, 171, 180, 23, 0xB0FFFF, 0};
inline constexpr Area NoOfferTest{576, 321, 625, 335};
inline constexpr ScreenPoint SellTab{602, 262};
inline constexpr ReadingRect OfferRows[4] = {{438, 265, 110, 16, 0xFFFFFF, 0},
                                             {438, 295, 110, 16, 0xFFFFFF, 0},
                                             {438, 325, 110, 16, 0xFFFFFF, 0},
                                             {438, 355, 110, 16, 0xFFFFFF, 0}};
inline constexpr ScreenPoint SellButtons[4] = {{606, 275}, {606, 305}, {606, 335}, {606, 365}};
inline constexpr ScreenPoint TraderClosePoint{638, 183};
inline constexpr ScreenPoint NextPageButton{557, 576};
inline constexpr TriplePattern RewardIcon{{0xD32508, 0x864919, 0xFF5B1A}, {387, 26, 830, 180}};

// The price level sold at, and the sales made to one trader at most.
inline constexpr int kSellPrice = 200;
inline constexpr int kSalesPerTrader = 3;
// Readings of a page number that does not show at once, and of a trader
// window, a second apart.
inline constexpr int kPageNumberReadings = 30;
inline constexpr int kTraderWindowReadings = 10;
// Pages turned at most in one pass (the page number stops changing on the
// last one).
inline constexpr int kMaxPages = 50;

// An offer read as one number: a price followed by the sales left.
struct Offer {
    int price = -1;
    int left = -1;
};
// 2003 is price 200 with 3 left; from 10000 on the sales left take two
// digits (20015: 200 with 15 left). -1 (unreadable) splits into nothing.
Offer SplitOffer(int f);

}  // namespace goods

// The marker points in one capture, appended to `list`: the pixels of the
// purple marker colour exactly, x outer and y inner, each unless a point
// already listed lies in its neighbourhood.
void FindPurpleMarkersIn(const ScreenImage& image, MarkerList& list);
void FindPurpleMarkers(TaskContext& ctx, MarkerList& list);

// Main-loop step 31 (the loop runs it from 12:00 on).
void SellGoods(TaskContext& ctx);
// Main-loop step 30.
void ClaimReward(TaskContext& ctx);
// The daily reset's clearers of the two done marks.
void ClearGoodsSoldMark(TaskMarks& marks);
void ClearRewardClaimedMark(TaskMarks& marks);

}  // namespace zrv
