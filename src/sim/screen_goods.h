// The trade map with its traders and the top bar's daily reward (goods
// selling and the reward claim), and the city maps with purple-named
// players to attack. Tests set a scene up through a family's Edit and read
// the outcome from its Get and events.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/pages.h"

namespace zrv::sim {

// ---- the trade map and the reward ----
struct GoodsTrader {
    ScreenPoint marker;  // top-left of his purple marker on the map
    int number = 1;      // shown at the top of his window
    // His prices of the four goods (茶叶, 陶器, 食盐, 丝绸).
    std::array<int, 4> prices{200, 200, 200, 200};
    bool noOffer = false;  // he buys nothing today
};
struct GoodsState {
    // The traders on each page of the trade map.
    std::vector<std::vector<GoodsTrader>> pages{{{{300, 200}, 1}, {{600, 300}, 2}}};
    // The search field keeps the text of the player's last search; while it
    // holds any, a search lists no trader.
    std::string filter = "12";
    // The page number shows this long after the map opens.
    std::uint32_t pageNumberMs = 400;
    // A trader's window shows his number this long after his click.
    std::uint32_t traderMs = 600;
    int salesPerDay = 10;
    int salesLeft = 10;  // the player's sales left today, shown with every offer
    bool rewardOffered = true;
    // Shown.
    int page = 0;
    bool pageNumberShown = false;
    bool fieldFocused = false;
    bool listed = false;  // the map lists its traders
    int openTrader = -1;
    bool traderShown = false;
    bool sellTab = false;
    // Outcome.
    std::array<int, 4> sold{};  // sales of each goods
    std::vector<int> soldTo;    // the numbers of the traders sold to, per sale
    std::vector<int> pricesSold;
    int searches = 0;
    int tradersOpened = 0;
    int rewardsClaimed = 0;
};
using GoodsFamily = PageFamily<GoodsState>;
std::unique_ptr<GoodsFamily> MakeGoodsFamily();

}  // namespace zrv::sim
