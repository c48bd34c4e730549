// The harbour of the simulated game: its six buildings with their levels and
// popups, upgrades that take a row of the build queue and run for game
// minutes, the drill ground where naval generals train, and the cargo wharf
// with the sea map (ships of three countries, trade goods and prices per
// region, the day's counters of voyages, speed-ups and raids).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "sim/pages.h"

namespace zrv::sim {

struct NavalGeneral {
    bool trainable = false;  // the train button shows for this general
    bool training = false;
    int duration = -1;
    int intensity = -1;
};

// A ship on the sea map.
struct Ship {
    ScreenPoint at;        // where its country's mark is drawn
    int region = 0;        // the sea region it sails in
    int country = 0;       // 0 蜀国, 1 魏国, 2 吴国
    int level = 50;        // -1: its panel shows the tag but no level
    bool tagShown = true;  // its panel shows the level tag
    bool own = false;      // one of the player's ships under way: it can be sped up
    // Outcome.
    int spedUp = 0;
    bool raided = false;
};

struct HarbourState {
    // ---- the buildings ----
    // Levels of the six buildings (row 1 is not open and shows none).
    std::array<int, 6> levels{8, -1, 5, 6, 4, 3};
    // The levels show this long after the harbour opens.
    std::uint32_t levelsMs = 800;
    bool levelsReadable = true;  // false: the levels never read (a font the reading does not know)
    bool levelsShown = false;
    bool buildingsReady = false;  // the buildings answer clicks
    static constexpr int kQueueRows = 7;
    int slots = 2;  // queue rows the player has
    // The city view shows this queue and the merit below too (standing
    // alone; in the game they are the building and training families').
    bool cityBar = true;
    struct Upgrade {
        int row;
        std::int64_t doneUnix;
    };
    std::vector<Upgrade> queue;
    int stuckRow = -1;            // the game takes this row's upgrade and does nothing
    int popupRow = -1;            // the building whose popup is open
    bool seaButtonShown = false;  // the wharf popup's sea map button
    int noticeKind = 0;           // 1 the notice, 2 the main notice
    // Outcome.
    std::vector<int> started;  // rows whose upgrade began, in order
    int presses = 0;           // upgrade button presses
    int refusals = 0;

    // ---- the drill ground ----
    std::array<NavalGeneral, 30> generals{};
    bool trainingTab = false;
    int page = 0;       // of the list, kept between visits
    int selected = -1;  // general 0 ... 29
    int list = 0;       // 0 none, 1 duration, 2 intensity
    int duration = 0;
    int intensity = 0;
    int merit = 100000;
    int advanceCost = 100;
    int advancesNeeded = 3;  // advances until the result shows
    int advancesHere = 0;
    int advanceClicks = 0;
    int advanceAttempts = 0;
    int nextPageClicks = 0;
    int workTabClicks = 0;
    int defaultTabClicks = 0;

    // ---- the sea map ----
    int region = -1;  // 0 冀州 ... 4 扬州, -1 none chosen yet
    int voyagesLeft = 5;
    int speedUpsLeft = 3;
    int raidsLeft = 3;
    // A trade ship is out until then (game time): its countdown shows.
    std::int64_t busyUntilUnix = 0;
    std::uint32_t countersMs = 600;  // the counters show this long after the map opens
    bool countersShown = false;
    std::uint32_t regionCountersMs = 1200;  // after a region's click
    std::vector<Ship> ships;
    bool shipsShown = false;  // the region's ships are drawn
    int shipShown = -1;       // the ship whose panel is open
    // The trade window.
    int goodsPage = 0;  // 0-based, of kGoodsPages
    static constexpr int kGoodsPages = 3;
    std::array<int, 4> loaded{};  // clicks on each goods position of the page shown
    int loadedPage = -1;          // the page the goods were loaded from
    bool prayer = false;          // the wind prayer was asked for
    bool ordinary = false;
    // Outcome.
    int shipClicks = 0;
    int voyages = 0;
    struct Voyage {
        int region, page, position, count;
        bool ordinary, prayer;
        long long value;  // the goods' price in the region times the count
    };
    std::vector<Voyage> sailed;
};

using HarbourFamily = PageFamily<HarbourState>;
std::unique_ptr<HarbourFamily> MakeHarbourFamily();

// The price of goods `position` (0 ... 3) of goods page `page` in region
// `region`, in silver.
int GoodsPrice(int region, int page, int position);

}  // namespace zrv::sim
