// The harbour: a screen of its own opened from the city's bottom menu, with
// six buildings. A building's click opens its popup with the upgrade button;
// an upgrade takes a row of the build queue and silver and runs for game
// minutes, and the game refuses it with a yellow notice (the queue full,
// silver short, a building at the naval hall's level, the hall at the
// player's level, a building not open yet). The drill ground's popup leads
// to the naval generals' window; the cargo wharf's popup leads to the sea
// map, where the player's trade ship is loaded and sent out, ships under way
// are sped up and other countries' ships raided while the day's counters
// last.
#include "sim/screen_naval.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sim/game_layout.h"

namespace zrv::sim {

namespace {

// ---- the game's layout ----
constexpr ScreenPoint kHarbourEntry{306, 569};  // the city's bottom menu
constexpr ScreenPoint kWorkTab{215, 557};
constexpr ScreenPoint kDefaultTab{83, 557};
constexpr Colorref kWhite = 0xFFFFFF;
constexpr Colorref kYellow = 0x00FFFF;
// The buildings: where each answers and where its level is drawn (white).
constexpr ScreenPoint kBuildingPoints[6] = {{788, 123}, {562, 121}, {859, 260}, {373, 236}, {548, 337}, {887, 414}};
constexpr ScreenPoint kLevelAt[6] = {{800, 120}, {0, 0}, {847, 250}, {350, 233}, {540, 342}, {820, 430}};
constexpr int kHallRow = 0, kClosedRow = 1, kDrillRow = 3, kWharfRow = 4;
// A building's popup.
constexpr ScreenPoint kUpgradeButton{369, 324};
constexpr Area kPopupMark{683, 198, 693, 205};
constexpr ScreenPoint kPopupClose{683, 198};
constexpr Colorref kPopupMarkColour = 0x79C8DC;
// The drill ground's and the wharf's popups have a second button: its text.
constexpr ScreenPoint kEnterButton{522, 323};
constexpr Area kEnterButtonText{502, 316, 543, 326};
constexpr int kEnterButtonPixels = 240;
constexpr Colorref kEnterButtonColour = 0xCFE7E9;
// The notices: the refusal of a building, and the main one.
constexpr Area kNoticeText{340, 292, 470, 299};
constexpr Area kMainNoticeText{480, 293, 560, 303};
// The build queue on the screen's left, each free row with its mark.
constexpr int kQueueRowsY[HarbourState::kQueueRows] = {221, 242, 263, 284, 305, 326, 347};
constexpr Colorref kQueueFreeColour = 0x4CEF20;
constexpr long long kSilverPerLevel = 2000;
// The buildings answer this long after the levels show.
constexpr std::uint32_t kBuildingsAfterLevelsMs = 1000;
constexpr std::uint32_t kSeaButtonMs = 1600;  // from the wharf's click
constexpr std::int64_t kUpgradeSeconds = 30 * 60;

// The drill ground's window.
constexpr ScreenPoint kTrainingTab{451, 158};
constexpr ScreenPoint kFirstPageButton{214, 182};
constexpr ScreenPoint kNextPageButton{283, 183};
constexpr int kPerPage = 10, kPages = 3;
constexpr ScreenPoint kRows[kPerPage] = {{246, 212}, {247, 239}, {245, 262}, {244, 288}, {245, 313},
                                         {250, 339}, {247, 364}, {245, 387}, {245, 411}, {243, 436}};
constexpr Area kTrainButtonText{494, 450, 545, 459};
constexpr int kTrainButtonPixels = 120;
constexpr ScreenPoint kDurationBox{462, 348};
constexpr ScreenPoint kIntensityBox{461, 374};
constexpr ScreenPoint kDurationOptions[5] = {{396, 366}, {396, 382}, {396, 398}, {396, 414}, {396, 430}};
constexpr ScreenPoint kIntensityOptions[5] = {{396, 392}, {396, 408}, {396, 424}, {396, 440}, {396, 456}};
constexpr ScreenPoint kStartTraining{516, 456};
constexpr ScreenPoint kAdvanceResultAt{717, 390};
constexpr Colorref kAdvanceResultColour = 0xFFFF33;
constexpr ScreenPoint kAdvanceButton{725, 429};
constexpr ScreenPoint kMeritAt{264, 35};
constexpr ScreenPoint kAdvanceCostAt{718, 339};
// The game's confirmation popup: its button text and the button.
constexpr Area kConfirmTextArea{488, 348, 516, 358};
constexpr int kConfirmPixels = 60;
constexpr ScreenPoint kConfirmButton{502, 361};

// The sea map.
constexpr ScreenPoint kRegionPoints[5] = {{251, 362}, {263, 195}, {382, 262}, {555, 274}, {658, 193}};
constexpr ScreenPoint kVoyagesLeftAt{117, 147};
constexpr ScreenPoint kBusyAt{80, 100};
constexpr ScreenPoint kSpeedUpsLeftAt{399, 568};
constexpr ScreenPoint kRaidsLeftAt{650, 568};
constexpr Colorref kCounterGreen = 0x01F131;
constexpr ScreenPoint kTradeWindowButton{17, 368};
constexpr ScreenPoint kSpeedUpButton{460, 575};
constexpr ScreenPoint kRaidButton{707, 575};
constexpr ScreenPoint kHarbourExit{948, 575};
// Ships are drawn as their country's three colours (0x00RRGGBB).
constexpr ColourTriple kCountryColours[3] = {
    {0x003200, 0x053D07, 0x2C5D30}, {0x141254, 0x201E5B, 0x2F296C}, {0x451400, 0x542300, 0x683A1E}};
// A ship's panel: its tag, and the level in white beside it.
constexpr ColourTriple kTagColours{0x0A1215, 0x23403C, 0x0A1215};
constexpr ScreenPoint kTagAt{300, 470};
constexpr ScreenPoint kShipLevelAt{kTagAt.x + 138, kTagAt.y - 36};
// The trade window: four goods to a page and the next page button.
constexpr ScreenPoint kGoodsPoints[4] = {{222, 370}, {387, 364}, {221, 427}, {384, 424}};
constexpr ScreenPoint kGoodsNextPage{492, 464};
// The sailing dialog and the wind prayer's popup.
constexpr ScreenPoint kSailOrdinary{767, 277};
constexpr ScreenPoint kSailPrayer{767, 239};
constexpr ScreenPoint kPrayerConfirm{456, 350};
constexpr int kVoyageSeconds = 2 * 60 * 60;
// After a region's click its counters load again and its ships are drawn.
constexpr std::uint32_t kRegionShipsMs = 2000;
constexpr int kDailyVoyages = 5, kDailySpeedUps = 3, kDailyRaids = 3;

constexpr int kNoList = 0, kDurationList = 1, kIntensityList = 2;

using T = Target<HarbourState>;
using P = Page<HarbourState>;
using Rule = std::function<bool(const HarbourState&, const GameState&)>;

void PaintConfirm(const HarbourState&, const GameState&, ScreenImage& f) {
    PaintPixelCount(f, kConfirmTextArea.left, kConfirmTextArea.top, kConfirmTextArea.right, kConfirmTextArea.bottom,
                    kConfirmPixels, kConfirmText);
}

// ---- the buildings ----

int Queued(const HarbourState& s, int row) {
    int n = 0;
    for (const HarbourState::Upgrade& u : s.queue) n += u.row == row ? 1 : 0;
    return n;
}

void PaintQueue(const HarbourState& s, const GameState&, ScreenImage& f) {
    for (int i = 0; i < HarbourState::kQueueRows; ++i)
        if (i < s.slots && i >= static_cast<int>(s.queue.size()))
            FillRect(f, 57, kQueueRowsY[i], 67, kQueueRowsY[i] + 10, kQueueFreeColour);
}

void PaintHarbour(const HarbourState& s, const GameState& game, ScreenImage& f) {
    PaintQueue(s, game, f);
    if (!s.levelsShown || !s.levelsReadable) return;
    for (int r = 0; r < 6; ++r)
        if (r != kClosedRow && s.levels[static_cast<std::size_t>(r)] >= 0)
            PaintNumber(f, kLevelAt[r].x, kLevelAt[r].y, s.levels[static_cast<std::size_t>(r)], kWhite);
}

void PaintPopup(const HarbourState& s, const GameState& game, ScreenImage& f) {
    PaintHarbour(s, game, f);
    FillRect(f, kPopupMark.left, kPopupMark.top, kPopupMark.right, kPopupMark.bottom, kPopupMarkColour);
    if (s.popupRow == kDrillRow || (s.popupRow == kWharfRow && s.seaButtonShown))
        PaintPixelCount(f, kEnterButtonText.left, kEnterButtonText.top, kEnterButtonText.right, kEnterButtonText.bottom,
                        kEnterButtonPixels, kEnterButtonColour);
}

void PaintNotice(const HarbourState& s, const GameState& game, ScreenImage& f) {
    PaintPopup(s, game, f);
    const Area& a = s.noticeKind == 2 ? kMainNoticeText : kNoticeText;
    PaintPixelCount(f, a.left, a.top, a.right, a.bottom, 150, kYellow);
}

void Upgrade(HarbourState& s, Act& act) {
    ++s.presses;
    const int row = s.popupRow;
    if (row == s.stuckRow) {  // the game takes the press and does nothing
        act.next = "harbour";
        return;
    }
    const int level = s.levels[static_cast<std::size_t>(row)] + Queued(s, row);
    const int hall = s.levels[kHallRow] + Queued(s, kHallRow);
    int notice = 0;
    if (row == kClosedRow || (row == kHallRow && level + 1 > act.game.level) || (row != kHallRow && level + 1 > hall))
        notice = 2;
    else if (static_cast<int>(s.queue.size()) >= s.slots || act.game.silver < kSilverPerLevel * (level + 1))
        notice = 1;
    if (notice != 0) {
        s.noticeKind = notice;
        ++s.refusals;
        act.next = "notice";
        act.Emit("harbour: building " + std::to_string(row) + " refused");
        return;
    }
    act.game.silver -= kSilverPerLevel * (level + 1);
    s.queue.push_back({row, act.game.nowUnix + kUpgradeSeconds * (1 + static_cast<int>(s.queue.size()))});
    s.started.push_back(row);
    s.popupRow = -1;
    act.next = "harbour";
    act.Emit("harbour: building " + std::to_string(row) + " upgrade to " + std::to_string(level + 1) + " started");
}

std::vector<T> HarbourTargets() {
    std::vector<T> t;
    for (int r = 0; r < 6; ++r)
        t.push_back({kBuildingPoints[r], [](const HarbourState& s, const GameState&) { return s.buildingsReady; },
                     [r](HarbourState& s, Act& act) {
                         s.popupRow = r;
                         // The wharf's sea map button shows once the sea's news has loaded.
                         s.seaButtonShown = false;
                         if (r == kWharfRow)
                             act.Later<HarbourState>(kSeaButtonMs, [](HarbourState& st) { st.seaButtonShown = true; });
                     },
                     "popup"});
    return t;
}

std::vector<T> PopupTargets() {
    auto enterShown = [](int row) {
        return [row](const HarbourState& s, const GameState&) { return s.popupRow == row; };
    };
    return {
        {kUpgradeButton, nullptr, Upgrade},
        {kPopupClose, nullptr, [](HarbourState& s, Act&) { s.popupRow = -1; }, "harbour"},
        {kEnterButton, nullptr,
         [](HarbourState& s, Act&) {
             s.popupRow = -1;
             s.trainingTab = false;
             s.selected = -1;
             s.list = kNoList;
         },
         "drill", enterShown(kDrillRow)},
        {kEnterButton, [](const HarbourState& s, const GameState&) { return s.seaButtonShown; },
         [](HarbourState& s, Act& act) {
             s.popupRow = -1;
             s.countersShown = false;
             s.shipShown = -1;
             act.Later<HarbourState>(s.countersMs, [](HarbourState& st) { st.countersShown = true; });
         },
         "sea", enterShown(kWharfRow)},
    };
}

// ---- the drill ground ----

NavalGeneral* Selected(HarbourState& s) {
    return s.selected < 0 ? nullptr : &s.generals[static_cast<std::size_t>(s.selected)];
}
const NavalGeneral* Selected(const HarbourState& s) {
    return s.selected < 0 ? nullptr : &s.generals[static_cast<std::size_t>(s.selected)];
}
bool TrainDialog(const HarbourState& s) {
    const NavalGeneral* g = Selected(s);
    return s.trainingTab && g != nullptr && g->trainable && !g->training;
}

void PaintDrill(const HarbourState& s, const GameState&, ScreenImage& f) {
    if (!s.trainingTab || Selected(s) == nullptr) return;
    if (TrainDialog(s))
        PaintPixelCount(f, kTrainButtonText.left, kTrainButtonText.top, kTrainButtonText.right, kTrainButtonText.bottom,
                        kTrainButtonPixels, kConfirmText);
    PaintNumber(f, kAdvanceCostAt.x, kAdvanceCostAt.y, s.advanceCost, kWhite);
    if (s.advancesHere >= s.advancesNeeded)
        PaintNumber(f, kAdvanceResultAt.x, kAdvanceResultAt.y, 1, kAdvanceResultColour);
}

std::vector<T> DrillTargets() {
    Rule onTab = [](const HarbourState& s, const GameState&) { return s.trainingTab; };
    std::vector<T> t{
        {kTrainingTab, nullptr,
         [](HarbourState& s, Act& act) {
             s.trainingTab = true;
             s.selected = -1;
             s.list = kNoList;
             act.redraw = true;  // the tab loads its list
         }},
        // The list redraws after every change: the first page button steps back
        // one page; the lists drop down and fold up.
        {kFirstPageButton, onTab,
         [](HarbourState& s, Act& act) {
             s.page = std::max(s.page - 1, 0);
             s.selected = -1;
             act.redraw = true;
         }},
        {kNextPageButton, onTab,
         [](HarbourState& s, Act& act) {
             s.page = std::min(s.page + 1, kPages - 1);
             ++s.nextPageClicks;
             s.selected = -1;
             act.redraw = true;
         }},
        {kDurationBox, [](const HarbourState& s, const GameState&) { return TrainDialog(s); },
         [](HarbourState& s, Act& act) {
             s.list = kDurationList;
             act.redraw = true;
         }},
        {kIntensityBox, [](const HarbourState& s, const GameState&) { return TrainDialog(s); },
         [](HarbourState& s, Act& act) {
             s.list = kIntensityList;
             act.redraw = true;
         }},
        // The server asks for a confirmation a moment later.
        {kStartTraining, [](const HarbourState& s, const GameState&) { return TrainDialog(s) && s.list == kNoList; },
         nullptr, "train-confirm"},
        // Every advance redraws the general's panel; without the merit the
        // game answers with a notice and nothing changes.
        {kAdvanceButton,
         [](const HarbourState& s, const GameState&) { return s.trainingTab && s.selected >= 0; },
         [](HarbourState& s, Act& act) {
             ++s.advanceAttempts;
             if (s.merit < s.advanceCost) return;
             s.merit -= s.advanceCost;
             ++s.advanceClicks;
             ++s.advancesHere;
             act.redraw = true;
             act.Emit("harbour: rapid advance of naval general " + std::to_string(s.selected + 1));
         },
         {},
         {},
         std::nullopt,
         true},
    };
    for (int i = 0; i < 5; ++i) {
        t.push_back({kDurationOptions[i],
                     nullptr,
                     [i](HarbourState& s, Act& act) {
                         s.duration = i;
                         s.list = kNoList;
                         act.redraw = true;
                     },
                     {},
                     [](const HarbourState& s, const GameState&) { return s.list == kDurationList; }});
        t.push_back({kIntensityOptions[i],
                     nullptr,
                     [i](HarbourState& s, Act& act) {
                         s.intensity = i;
                         s.list = kNoList;
                         act.redraw = true;
                     },
                     {},
                     [](const HarbourState& s, const GameState&) { return s.list == kIntensityList; }});
    }
    // The side panel lies over the list while it is open.
    for (int r = 0; r < kPerPage; ++r)
        t.push_back({kRows[r],
                     [](const HarbourState& s, const GameState& game) { return s.trainingTab && !game.sidePanelOpen; },
                     [r](HarbourState& s, Act& act) {
                         const int k = s.page * kPerPage + r;
                         if (k != s.selected) s.advancesHere = 0;
                         s.selected = k;
                         s.list = kNoList;
                         act.redraw = true;  // the general's panel loads
                     }});
    return t;
}

P TrainConfirmPage() {
    return P{"train-confirm",
             true,
             {},
             {PaintField<HarbourState>(PaintConfirm)},
             {T{kConfirmButton, nullptr,
                [](HarbourState& s, Act& act) {
                    act.instant = true;
                    NavalGeneral* g = Selected(s);
                    g->training = true;
                    g->duration = s.duration;
                    g->intensity = s.intensity;
                    act.Emit("harbour: naval general " + std::to_string(s.selected + 1) + " started training");
                    s.selected = -1;
                },
                "drill"}}};
}

// ---- the sea map ----

bool OnMap(const HarbourState& s, const Ship& ship) {
    return s.region >= 0 && s.shipsShown && ship.region == s.region;
}

const Ship* ShownShip(const HarbourState& s) {
    return s.shipShown < 0 ? nullptr : &s.ships[static_cast<std::size_t>(s.shipShown)];
}

void PaintSea(const HarbourState& s, const GameState& game, ScreenImage& f) {
    for (const Ship& ship : s.ships)
        if (OnMap(s, ship)) {
            const ColourTriple& c = kCountryColours[ship.country];
            PaintTriple(f, ship.at.x, ship.at.y, c.c0, c.c1, c.c2);
        }
    if (const Ship* ship = ShownShip(s); ship != nullptr && ship->tagShown) {
        PaintTriple(f, kTagAt.x, kTagAt.y, kTagColours.c0, kTagColours.c1, kTagColours.c2);
        if (ship->level >= 0) PaintNumber(f, kShipLevelAt.x, kShipLevelAt.y, ship->level, kWhite);
    }
    if (!s.countersShown) return;
    PaintNumber(f, kVoyagesLeftAt.x, kVoyagesLeftAt.y, s.voyagesLeft, kYellow);
    if (s.busyUntilUnix > game.nowUnix)
        PaintNumber(f, kBusyAt.x, kBusyAt.y, static_cast<int>(s.busyUntilUnix - game.nowUnix), kYellow);
    PaintNumber(f, kSpeedUpsLeftAt.x, kSpeedUpsLeftAt.y, s.speedUpsLeft, kCounterGreen);
    PaintNumber(f, kRaidsLeftAt.x, kRaidsLeftAt.y, s.raidsLeft, kCounterGreen);
}

T Exit() {
    return {kHarbourExit, nullptr,
            [](HarbourState& s, Act&) {
                s.shipShown = -1;
                s.loaded = {};
                s.ordinary = false;
                s.prayer = false;
            },
            "harbour"};
}

std::vector<T> SeaTargets() {
    std::vector<T> t;
    for (int r = 0; r < 5; ++r)
        t.push_back({kRegionPoints[r], nullptr, [r](HarbourState& s, Act& act) {
                         s.region = r;
                         s.shipShown = -1;
                         act.redraw = true;
                         // The region's counters load again, its ships come later.
                         s.countersShown = false;
                         s.shipsShown = false;
                         act.Later<HarbourState>(s.regionCountersMs, [](HarbourState& st) { st.countersShown = true; });
                         act.Later<HarbourState>(kRegionShipsMs, [](HarbourState& st) { st.shipsShown = true; });
                     }});
    // The button lies under the side panel while that is open.
    t.push_back({kTradeWindowButton, [](const HarbourState&, const GameState& game) { return !game.sidePanelOpen; },
                 [](HarbourState& s, Act&) {
                     s.goodsPage = 0;
                     s.loaded = {};
                     s.loadedPage = -1;
                 },
                 "trade"});
    // Without a speed-up or a raid left, or on a ship it does not apply to,
    // the game answers the button with a notice and nothing changes.
    t.push_back({kSpeedUpButton, nullptr, [](HarbourState& s, Act& act) {
                     const Ship* ship = ShownShip(s);
                     if (ship != nullptr && ship->own && s.speedUpsLeft > 0) act.next = "speed-confirm";
                 }});
    t.push_back({kRaidButton, nullptr, [](HarbourState& s, Act& act) {
                     const Ship* ship = ShownShip(s);
                     if (ship != nullptr && !ship->own && !ship->raided && s.raidsLeft > 0) act.next = "raid-confirm";
                 }});
    t.push_back(Exit());
    return t;
}

// The ships of the region shown answer where they are drawn.
std::vector<T> ShipTargets(const HarbourState& s) {
    std::vector<T> t;
    for (std::size_t i = 0; i < s.ships.size(); ++i)
        if (OnMap(s, s.ships[i]))
            t.push_back({s.ships[i].at, nullptr, [i](HarbourState& st, Act& act) {
                             st.shipShown = static_cast<int>(i);
                             ++st.shipClicks;
                             act.redraw = true;  // the ship's panel loads
                         }});
    return t;
}

P ConfirmPage(std::string name, std::function<void(HarbourState&, Act&)> effect) {
    return P{std::move(name),
             true,
             {},
             {PaintField<HarbourState>(PaintSea), PaintField<HarbourState>(PaintConfirm)},
             {T{kConfirmButton, nullptr,
                [effect = std::move(effect)](HarbourState& s, Act& act) {
                    act.instant = true;
                    effect(s, act);
                },
                "sea"}}};
}

void Sail(HarbourState& s, Act& act) {
    int position = -1, count = 0;
    for (int i = 0; i < 4; ++i) {
        count += s.loaded[static_cast<std::size_t>(i)];
        if (s.loaded[static_cast<std::size_t>(i)] > 0 && position < 0) position = i;
    }
    const int page = s.loadedPage;
    const long long value = position < 0 ? 0 : static_cast<long long>(GoodsPrice(s.region, page, position)) * count;
    s.sailed.push_back({s.region, page, position, count, s.ordinary, s.prayer, value});
    ++s.voyages;
    --s.voyagesLeft;
    s.busyUntilUnix = act.game.nowUnix + kVoyageSeconds;
    act.game.silver += value;
    act.Emit("harbour: trade ship sailed with " + std::to_string(count) + " goods worth " + std::to_string(value));
    s.loaded = {};
    s.ordinary = false;
    s.prayer = false;
}

std::vector<P> SeaPages() {
    std::vector<T> trade;
    trade.push_back({kGoodsNextPage, nullptr, [](HarbourState& s, Act& act) {
                         s.goodsPage = std::min(s.goodsPage + 1, HarbourState::kGoodsPages - 1);
                         act.redraw = true;
                     }});
    for (int i = 0; i < 4; ++i)
        trade.push_back({kGoodsPoints[i], nullptr, [i](HarbourState& s, Act&) {
                             if (s.loadedPage != s.goodsPage) s.loaded = {};
                             s.loadedPage = s.goodsPage;
                             ++s.loaded[static_cast<std::size_t>(i)];
                         }});
    // The load's confirmation leads to the sailing dialog.
    trade.push_back({kConfirmButton, nullptr, [](HarbourState&, Act& act) { act.instant = true; }, "sail"});
    trade.push_back(Exit());
    return {
        P{"sea", true, {}, {PaintField<HarbourState>(PaintSea)}, SeaTargets(), -1, ShipTargets},
        P{"trade", true, {}, {PaintField<HarbourState>(PaintConfirm)}, trade},
        P{"sail",
          true,
          {},
          {PaintField<HarbourState>(PaintConfirm)},
          {{kSailOrdinary, nullptr,
            [](HarbourState& s, Act& act) {
                s.ordinary = true;
                act.redraw = true;
            }},
           {kSailPrayer, nullptr, nullptr, "prayer"},
           {kConfirmButton, nullptr,
            [](HarbourState& s, Act& act) {
                act.instant = true;
                Sail(s, act);
            },
            "sea"},
           Exit()}},
        P{"prayer", false, {}, {}, {{kPrayerConfirm, nullptr, [](HarbourState& s, Act&) { s.prayer = true; }, "sail"}}},
        ConfirmPage("speed-confirm",
                    [](HarbourState& s, Act& act) {
                        ++s.ships[static_cast<std::size_t>(s.shipShown)].spedUp;
                        --s.speedUpsLeft;
                        act.Emit("harbour: ship " + std::to_string(s.shipShown) + " sped up");
                    }),
        ConfirmPage("raid-confirm",
                    [](HarbourState& s, Act& act) {
                        s.ships[static_cast<std::size_t>(s.shipShown)].raided = true;
                        --s.raidsLeft;
                        act.Emit("harbour: ship " + std::to_string(s.shipShown) + " raided");
                    }),
    };
}

}  // namespace

int GoodsPrice(int region, int page, int position) {
    // Each region pays its own price for each of the twelve goods.
    static constexpr int kBase[12] = {120, 340, 90, 260, 410, 150, 380, 220, 500, 175, 310, 450};
    const int goods = (page < 0 ? 0 : page) * 4 + position;
    return kBase[goods % 12] + ((region + 1) * (goods + 3) * 37) % 200;
}

std::unique_ptr<HarbourFamily> MakeHarbourFamily() {
    std::vector<P> pages{
        P{std::string(kCityPage),
          false,
          {},
          {PaintField<HarbourState>([](const HarbourState& s, const GameState& game, ScreenImage& f) {
               if (s.cityBar) PaintQueue(s, game, f);
           }),
           NumberField<HarbourState>(kMeritAt.x, kMeritAt.y, kWhite,
                                     [](const HarbourState& s) { return s.cityBar ? s.merit : -1; })},
          {// The harbour's levels come a moment after its picture, and its
           // buildings answer only once it has loaded.
           {kHarbourEntry, nullptr,
            [](HarbourState& s, Act& act) {
                s.levelsShown = false;
                s.buildingsReady = false;
                s.popupRow = -1;
                act.Later<HarbourState>(s.levelsMs, [](HarbourState& st) { st.levelsShown = true; });
                act.Later<HarbourState>(s.levelsMs + kBuildingsAfterLevelsMs,
                                        [](HarbourState& st) { st.buildingsReady = true; });
            },
            "harbour"}}},
        P{"harbour", false, {}, {PaintField<HarbourState>(PaintHarbour)}, HarbourTargets()},
        P{"popup", false, {}, {PaintField<HarbourState>(PaintPopup)}, PopupTargets()},
        P{"notice",
          false,
          {},
          {PaintField<HarbourState>(PaintNotice)},
          // The notice fades out slowly.
          {{kPopupClose,
            nullptr,
            [](HarbourState& s, Act&) {
                s.noticeKind = 0;
                s.popupRow = -1;
            },
            "harbour",
            {},
            AppearDelay{1200, 1500}}}},
        P{"drill", true, {}, {PaintField<HarbourState>(PaintDrill)}, DrillTargets()},
        TrainConfirmPage(),
    };
    for (P& p : SeaPages()) pages.push_back(std::move(p));
    // The city view takes the side panel's tabs first.
    const std::vector<Target<HarbourState>> tabs = SidePanelTabs<HarbourState>(kWorkTab, kDefaultTab);
    pages.front().targets.insert(pages.front().targets.begin(), tabs.begin(), tabs.end());
    auto family = std::make_unique<HarbourFamily>("harbour", std::move(pages));
    // Upgrades finish in game time: the building goes up a level and its
    // queue row is free again.
    family->OnTick([](HarbourState& s, Act& act) {
        bool changed = false;
        while (!s.queue.empty() && s.queue.front().doneUnix <= act.game.nowUnix) {
            const int row = s.queue.front().row;
            s.queue.erase(s.queue.begin());
            const int level = ++s.levels[static_cast<std::size_t>(row)];
            act.Emit("harbour: building " + std::to_string(row) + " reached level " + std::to_string(level));
            changed = true;
        }
        // The trade ship's countdown runs down (and goes when it is back).
        if (s.busyUntilUnix != 0 && s.busyUntilUnix + 1 >= act.game.nowUnix) changed = true;
        return changed;
    });
    // Trainings last a day; the day's voyages, speed-ups and raids refill.
    family->OnNewDay([](HarbourState& s, Act&) {
        for (NavalGeneral& g : s.generals) g.training = false;
        s.voyagesLeft = kDailyVoyages;
        s.speedUpsLeft = kDailySpeedUps;
        s.raidsLeft = kDailyRaids;
        return true;
    });
    return family;
}

void RegisterNavalScreens(SimGame& game) {
    auto harbour = MakeHarbourFamily();
    harbour->Edit([](HarbourState& s) {
        s.cityBar = false;
        for (std::size_t k = 0; k < 4; ++k) s.generals[k].trainable = true;
        // Every region has ships of the three countries, the player's own
        // (of 蜀国) under way among them.
        const ScreenPoint places[] = {{150, 230}, {320, 420}, {480, 320}, {640, 410}, {820, 260}, {760, 470}};
        for (int region = 0; region < 5; ++region)
            for (int i = 0; i < 6; ++i) {
                Ship ship;
                ship.at = places[i];
                ship.region = region;
                ship.country = i % 3;
                ship.level = 60 + 20 * i + 5 * region;
                ship.own = ship.country == 0 && i < 3;
                s.ships.push_back(ship);
            }
    });
    game.AddScreen(std::move(harbour));
}

}  // namespace zrv::sim
