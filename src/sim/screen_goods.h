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
    bool noOffer = false;       // he buys nothing today
    bool offerBlurred = false;  // his offers cannot be read
};
struct GoodsState {
    // The traders on each page of the trade map.
    std::vector<std::vector<GoodsTrader>> pages{{{{300, 200}, 1}, {{600, 300}, 2}}};
    // The search field keeps the text of the player's last search; while it
    // holds any, a search lists no trader.
    std::string filter = "12";
    // The page number shows this long after the map opens.
    std::uint32_t pageNumberMs = 400;
    // The search field takes clicks this long after the page number shows
    // (the map's list is still loading).
    std::uint32_t fieldReadyMs = 2000;
    // A trader's window shows his number this long after his click.
    std::uint32_t traderMs = 600;
    int salesPerDay = 10;
    int salesLeft = 10;  // the player's sales left today, shown with every offer
    bool rewardOffered = true;
    // Shown.
    int page = 0;
    bool pageNumberShown = false;
    bool fieldReady = false;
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

// ---- the city maps with purple-named players ----
struct PurplePlayer {
    ScreenPoint marker;  // top-left of the purple marker by his name
    int level = 60;
    bool protectedNow = false;  // under protection: his window says for how long
    // He walks on to `movesTo` this many seconds after the city's view
    // opens (0: he stays).
    int walksAfterSeconds = 0;
    ScreenPoint movesTo{};
    int attacked = 0;
};
struct PurpleState {
    // The city (0 ... 8) whose map holds the players; the other cities show
    // nobody.
    int city = 1;
    // The players on each page of that city's map.
    std::vector<std::vector<PurplePlayer>> pages{{{{300, 200}, 60}, {{600, 320}, 70}}};
    int orders = 30;       // 军令
    int freeOrders = 0;    // the free-order mark shows while any are left
    bool mapShown = true;  // the world map opens (else it never shows)
    // The attack's order is ready again this many seconds after an attack
    // (the green order mark).
    int cooldownAfterAttack = 30;
    int cooldownSeconds = 0;        // left before the order is ready
    std::uint32_t targetMs = 1800;  // a player's window shows his level this late
    std::uint32_t battleMs = 900;   // the battle's playback loads this late
    // Shown.
    int chosenCity = -1;
    int page = 0;
    bool pageNumberShown = false;
    int openPlayer = -1;
    bool levelShown = false;
    bool viewOpen = false;  // the city's view has been opened
    // After a battle the map's names take a moment to answer again.
    bool namesAnswer = true;
    bool battleLoaded = false, skipped = false;
    // Outcome.
    std::vector<int> attackedLevels;  // per attack, the level attacked
    int ordersSpent = 0, freeOrdersSpent = 0;
    int opened = 0;  // player windows opened
};
using PurpleFamily = PageFamily<PurpleState>;
std::unique_ptr<PurpleFamily> MakePurpleFamily();

}  // namespace zrv::sim
