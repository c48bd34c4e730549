// The trade map (贸易): the city's bottom menu opens it. It lists traders,
// each with a purple marker, a page at a time, with the page number below
// (shown a moment after the map) and a search field that keeps the text of
// the player's last search: a search lists the traders only once the field
// is empty. The field takes Backspace and digits once clicked. A trader's
// window shows his number, then, on its sell tab, one offer per goods: his
// price followed by the player's sales left today (2003: price 200, three
// left; from ten left on, two digits). Each sell button sells once while
// sales are left. A trader who buys nothing shows a notice instead.
//
// The daily reward (领取封赏) shows as an icon in the top bar; clicking it
// claims the reward, which shows briefly.
#include "sim/screen_goods.h"

#include <algorithm>
#include <string>
#include <utility>

namespace zrv::sim {

namespace {

// ---- the game's layout ----
using S = GoodsState;
using T = Target<S>;
constexpr ScreenPoint kTradeMenu{911, 503};
constexpr Colorref kMapGround = 0x203828;
constexpr ScreenPoint kPageNumberAt{474, 541};
constexpr Colorref kPageNumber = 0xFEE9E9;
constexpr ScreenPoint kField{505, 550};
constexpr Area kFieldBox{480, 542, 530, 558};
constexpr ScreenPoint kFieldTextAt{482, 544};
constexpr ScreenPoint kSearch{550, 550};
constexpr ScreenPoint kNextPage{557, 576};
constexpr Colorref kMarker = 0xFF5998;
constexpr int kMarkerW = 6, kMarkerH = 4;
// A trader's name answers up and right of his marker.
constexpr ScreenPoint kTraderOffset{30, -30};
constexpr Area kTraderWindow{380, 160, 660, 400};
constexpr Colorref kTraderPanel = 0x302820;
constexpr ScreenPoint kTraderNumberAt{402, 174};
constexpr Colorref kTraderNumber = 0xB0FFFF;
constexpr Area kNoOfferNotice{578, 323, 622, 333};
constexpr Colorref kNoticeText = 0xB0FFFF;
constexpr ScreenPoint kSellTab{602, 262};
constexpr ScreenPoint kOfferAt{440, 267};  // each goods' row 30 pixels lower
constexpr Colorref kOfferText = 0xFFFFFF;
constexpr ScreenPoint kSellButton{606, 275};  // each goods' row 30 pixels lower
constexpr int kRowStep = 30;
constexpr ScreenPoint kTraderClose{638, 183};
constexpr ScreenPoint kRewardIconAt{612, 58};
constexpr ColourTriple kRewardIcon{0xD32508, 0x864919, 0xFF5B1A};
constexpr Area kRewardPanel{400, 220, 600, 330};
constexpr AppearDelay kRewardShows{300, 450};
constexpr AppearDelay kSearchRedraws{400, 900};
constexpr const char* kGoodsNames[4] = {"tea", "pottery", "salt", "silk"};
constexpr std::uint32_t kBackspace = 8;

const std::vector<GoodsTrader>& PageTraders(const S& s) {
    static const std::vector<GoodsTrader> kNone;
    if (s.page < 0 || s.page >= static_cast<int>(s.pages.size())) return kNone;
    return s.pages[static_cast<std::size_t>(s.page)];
}

const GoodsTrader* OpenTrader(const S& s) {
    const auto& traders = PageTraders(s);
    if (s.openTrader < 0 || s.openTrader >= static_cast<int>(traders.size())) return nullptr;
    return &traders[static_cast<std::size_t>(s.openTrader)];
}

// The offer as the game writes it: the price, then the sales left.
int OfferNumber(int price, int left) {
    return left < 10 ? price * 10 + left : price * 100 + left;
}

void PaintMap(const S& s, const GameState&, ScreenImage& img) {
    FillRect(img, 0, 0, img.width, 530, kMapGround);
    if (s.pageNumberShown) PaintNumber(img, kPageNumberAt.x, kPageNumberAt.y, s.page + 1, kPageNumber);
    FillRect(img, kFieldBox.left, kFieldBox.top, kFieldBox.right, kFieldBox.bottom, 0x101010);
    if (!s.filter.empty()) PaintText(img, kFieldTextAt.x, kFieldTextAt.y, s.filter, 0x808080);
    FillRect(img, kSearch.x - 8, kSearch.y - 5, kSearch.x + 9, kSearch.y + 6, 0x406080);
    FillRect(img, kNextPage.x - 8, kNextPage.y - 5, kNextPage.x + 9, kNextPage.y + 6, 0x406080);
    if (!s.listed) return;
    for (const GoodsTrader& t : PageTraders(s))
        FillRect(img, t.marker.x, t.marker.y, t.marker.x + kMarkerW, t.marker.y + kMarkerH, kMarker);
}

void PaintTrader(const S& s, const GameState&, ScreenImage& img) {
    FillRect(img, kTraderWindow.left, kTraderWindow.top, kTraderWindow.right, kTraderWindow.bottom, kTraderPanel);
    const GoodsTrader* t = OpenTrader(s);
    if (t == nullptr || !s.traderShown) return;
    PaintNumber(img, kTraderNumberAt.x, kTraderNumberAt.y, t->number, kTraderNumber);
    if (t->noOffer) {
        FillRect(img, kNoOfferNotice.left, kNoOfferNotice.top, kNoOfferNotice.right, kNoOfferNotice.bottom,
                 kNoticeText);
        return;
    }
    if (!s.sellTab) return;
    if (t->offerBlurred) {
        FillRect(img, kOfferAt.x, kOfferAt.y, kOfferAt.x + 60, kOfferAt.y + 4 * kRowStep, kOfferText);
        return;
    }
    for (int row = 0; row < 4; ++row)
        PaintNumber(img, kOfferAt.x, kOfferAt.y + kRowStep * row,
                    OfferNumber(t->prices[static_cast<std::size_t>(row)], s.salesLeft), kOfferText);
}

// The traders listed on the page shown, where their names answer.
std::vector<T> TraderTargets(const S& s) {
    std::vector<T> out;
    if (!s.listed) return out;
    const auto& traders = PageTraders(s);
    for (std::size_t k = 0; k < traders.size(); ++k) {
        const ScreenPoint at{traders[k].marker.x + kTraderOffset.x, traders[k].marker.y + kTraderOffset.y};
        out.push_back({.at = at,
                       .effect =
                           [k](S& st, Act& act) {
                               st.openTrader = static_cast<int>(k);
                               st.traderShown = false;
                               st.sellTab = false;
                               ++st.tradersOpened;
                               act.After<S>(st.traderMs, [](S& a) { a.traderShown = true; });
                           },
                       .next = "trader"});
    }
    return out;
}

T SellButton(int row) {
    const auto r = static_cast<std::size_t>(row);
    return {.at = {kSellButton.x, kSellButton.y + kRowStep * row},
            .allowed =
                [](const S& s, const GameState&) {
                    const GoodsTrader* t = OpenTrader(s);
                    return t != nullptr && s.traderShown && s.sellTab && !t->noOffer && s.salesLeft > 0;
                },
            .effect =
                [r](S& s, Act& act) {
                    const GoodsTrader& t = *OpenTrader(s);
                    --s.salesLeft;
                    ++s.sold[r];
                    s.soldTo.push_back(t.number);
                    s.pricesSold.push_back(t.prices[r]);
                    act.game.silver += t.prices[r] * 100;
                    act.Emit(std::string("goods: sold ") + kGoodsNames[r] + " at " + std::to_string(t.prices[r]));
                },
            .shown = [](const S& s, const GameState&) { return s.sellTab; },
            // The button greys until the server has answered the sale.
            .waits = true};
}

}  // namespace

std::unique_ptr<GoodsFamily> MakeGoodsFamily() {
    using P = Page<S>;
    std::vector<T> traderTargets{
        {.at = kSellTab,
         .allowed =
             [](const S& s, const GameState&) {
                 const GoodsTrader* t = OpenTrader(s);
                 return t != nullptr && s.traderShown && !t->noOffer;
             },
         .effect = [](S& s, Act&) { s.sellTab = true; }},
        {.at = kTraderClose,
         .effect =
             [](S& s, Act&) {
                 s.openTrader = -1;
                 s.traderShown = s.sellTab = false;
             },
         .next = "trade-map"},
    };
    for (int row = 0; row < 4; ++row) traderTargets.push_back(SellButton(row));

    std::vector<P> pages{
        P{std::string(kCityPage),
          false,
          {},
          {TripleField<S>(kRewardIconAt, kRewardIcon, [](const S& s) { return s.rewardOffered; })},
          {{.at = kTradeMenu,
            .effect =
                [](S& s, Act& act) {
                    s.page = 0;
                    s.fieldFocused = false;
                    s.listed = s.filter.empty();
                    s.pageNumberShown = false;
                    s.fieldReady = false;
                    act.After<S>(s.pageNumberMs, [](S& a) { a.pageNumberShown = true; });
                    act.After<S>(s.pageNumberMs + s.fieldReadyMs, [](S& a) { a.fieldReady = true; });
                },
            .next = "trade-map"},
           {.at = kRewardIconAt,
            .effect =
                [](S& s, Act& act) {
                    s.rewardOffered = false;
                    ++s.rewardsClaimed;
                    act.Emit("goods: reward claimed");
                },
            .next = "reward",
            .shown = [](const S& s, const GameState&) { return s.rewardOffered; }}}},
        P{"trade-map",
          false,
          {},
          {PaintField<S>(PaintMap)},
          {{.at = kField,
            .allowed = [](const S& s, const GameState&) { return s.fieldReady; },
            .effect =
                [](S& s, Act& act) {
                    s.fieldFocused = true;
                    act.instant = true;
                }},
           {.at = kSearch,
            .effect =
                [](S& s, Act& act) {
                    s.fieldFocused = false;
                    s.listed = s.filter.empty();
                    ++s.searches;
                    act.redraw = true;
                    act.delay = kSearchRedraws;
                }},
           {.at = kNextPage,
            .allowed = [](const S& s, const GameState&) { return s.pageNumberShown; },
            .effect =
                [](S& s, Act& act) {
                    if (s.page + 1 >= static_cast<int>(s.pages.size())) return;
                    ++s.page;
                    act.redraw = true;
                }}},
          -1,
          TraderTargets},
        P{"trader", false, {}, {PaintField<S>(PaintTrader)}, traderTargets},
        P{"reward",
          false,
          {},
          {PaintField<S>([](const S&, const GameState&, ScreenImage& img) {
              FillRect(img, kRewardPanel.left, kRewardPanel.top, kRewardPanel.right, kRewardPanel.bottom, 0x284858);
          })},
          {},
          -1,
          nullptr,
          std::string(kCityPage),
          kRewardShows},
    };
    auto family = std::make_unique<GoodsFamily>("goods", std::move(pages));
    // The clicked search field takes Backspace and digits, each on its key
    // going down (a release, or a message without its repeat count, types
    // nothing).
    family->OnKey([](S& s, Act&, const KeyMessage& key) {
        if (!s.fieldFocused || key.kind != KeyEvent::Down || KeyParamIsRelease(key.lparam) ||
            (key.lparam & 0xFFFFu) == 0)
            return false;
        if (key.virtualKey == kBackspace) {
            if (s.filter.empty()) return false;
            s.filter.pop_back();
            return true;
        }
        if (key.virtualKey >= '0' && key.virtualKey <= '9' && s.filter.size() < 8) {
            s.filter.push_back(static_cast<char>(key.virtualKey));
            return true;
        }
        return false;
    });
    family->OnNewDay([](S& s, Act&) {
        s.salesLeft = s.salesPerDay;
        s.rewardOffered = true;
        return true;
    });
    return family;
}

void RegisterGoodsScreens(SimGame& game) {
    game.AddScreen(MakeGoodsFamily());
}

}  // namespace zrv::sim
