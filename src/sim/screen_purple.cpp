// The city maps with purple-named players (攻打紫名): the city's menu opens
// the world map window, a city is chosen and its view opened. The map lists
// players a page at a time, with the page number below; those with purple
// names carry a purple marker, and they walk about. A player's window shows
// his level (a moment after the click) and, while he is protected, for how
// long; its attack button attacks when the order is ready (the green order
// mark beside the portrait) and an order is left, free orders first (the
// free-order mark in the top bar shows while any are left). The battle then
// covers the screen and plays back; its skip buttons end it and the map
// shows again, the order ready again some seconds later.
#include <algorithm>
#include <string>
#include <utility>

#include "sim/screen_goods.h"

namespace zrv::sim {

namespace {

// ---- the game's layout ----
using S = PurpleState;
using T = Target<S>;
constexpr Area kFreeOrderMark{237, 90, 245, 98};
constexpr Colorref kWhite = 0xFFFFFF;
constexpr Area kOrderMark{52, 118, 80, 127};
constexpr Colorref kOrderGreen = 0x4CEF20;
constexpr ScreenPoint kResourcesAt{128, 15};
constexpr Colorref kResourceText = 0xDAF3F3;
constexpr ScreenPoint kMapMenu{943, 482};
constexpr Area kMapWindowMark{476, 297, 518, 303};
constexpr Colorref kMapMarkColour = 0xDAF3F3;
constexpr ScreenPoint kCities[9] = {{587, 307}, {464, 440}, {727, 500}, {718, 300}, {657, 352},
                                    {577, 370}, {750, 360}, {644, 444}, {562, 452}};
constexpr ScreenPoint kCityView{662, 207};
constexpr Colorref kCityGround = 0x283020;
constexpr ScreenPoint kPageNumberAt{474, 541};
constexpr Colorref kPageNumber = 0xFEE9E9;
constexpr ScreenPoint kNextPage{557, 576};
constexpr Colorref kMarker = 0xFF5998;
constexpr int kMarkerW = 5, kMarkerH = 3;
// A player's name answers up and right of his marker.
constexpr ScreenPoint kNameOffset{30, -30};
constexpr Area kPlayerWindow{380, 160, 660, 400};
constexpr ScreenPoint kLevelAt{402, 174};
constexpr Colorref kLevelText = 0xB0FFFF;
constexpr ScreenPoint kProtectionAt{438, 291};
constexpr Colorref kProtectionText = 0xFFFF33;
constexpr int kProtectionHours = 7;
constexpr ScreenPoint kAttack{601, 231};
constexpr ScreenPoint kPlayerClose{638, 183};
constexpr ScreenPoint kSkipFirst{820, 578};
constexpr ScreenPoint kSkipSecond{537, 410};
constexpr std::uint32_t kNamesAnswerAfterBattleMs = 2000;

const std::vector<PurplePlayer>& PagePlayers(const S& s) {
    static const std::vector<PurplePlayer> kNobody;
    if (s.chosenCity != s.city || s.page < 0 || s.page >= static_cast<int>(s.pages.size())) return kNobody;
    return s.pages[static_cast<std::size_t>(s.page)];
}

PurplePlayer* OpenPlayer(S& s) {
    if (s.chosenCity != s.city || s.page < 0 || s.page >= static_cast<int>(s.pages.size())) return nullptr;
    auto& players = s.pages[static_cast<std::size_t>(s.page)];
    if (s.openPlayer < 0 || s.openPlayer >= static_cast<int>(players.size())) return nullptr;
    return &players[static_cast<std::size_t>(s.openPlayer)];
}
const PurplePlayer* OpenPlayer(const S& s) {
    return OpenPlayer(const_cast<S&>(s));
}

int LastPage(const S& s) {
    return s.chosenCity == s.city ? std::max(static_cast<int>(s.pages.size()) - 1, 0) : 0;
}

// The free-order mark of the top bar, on the city view.
void PaintFreeOrders(const S& s, const GameState&, ScreenImage& img) {
    if (s.freeOrders > 0)
        FillRect(img, kFreeOrderMark.left, kFreeOrderMark.top, kFreeOrderMark.right, kFreeOrderMark.bottom, kWhite);
}

// The top bar's resources and the portrait's order mark, over the city's
// map and a player's window.
void PaintTopBar(const S& s, const GameState& game, ScreenImage& img) {
    FillRect(img, 120, 10, 330, 30, 0x101010);
    PaintText(img, kResourcesAt.x, kResourcesAt.y,
              std::to_string(std::clamp(game.silver, 0LL, 9999999LL)) + "-" +
                  std::to_string(std::clamp(game.grain, 0LL, 9999999LL)),
              kResourceText);
    PaintFreeOrders(s, game, img);
    if (s.cooldownSeconds == 0)
        FillRect(img, kOrderMark.left, kOrderMark.top, kOrderMark.right, kOrderMark.bottom, kOrderGreen);
}

void PaintCityMap(const S& s, const GameState& game, ScreenImage& img) {
    FillRect(img, 0, 100, img.width, 530, kCityGround);
    PaintTopBar(s, game, img);
    if (s.pageNumberShown) PaintNumber(img, kPageNumberAt.x, kPageNumberAt.y, s.page + 1, kPageNumber);
    FillRect(img, kNextPage.x - 8, kNextPage.y - 5, kNextPage.x + 9, kNextPage.y + 6, 0x406080);
    for (const PurplePlayer& p : PagePlayers(s))
        FillRect(img, p.marker.x, p.marker.y, p.marker.x + kMarkerW, p.marker.y + kMarkerH, kMarker);
}

void PaintPlayer(const S& s, const GameState& game, ScreenImage& img) {
    PaintCityMap(s, game, img);
    FillRect(img, kPlayerWindow.left, kPlayerWindow.top, kPlayerWindow.right, kPlayerWindow.bottom, 0x302820);
    const PurplePlayer* p = OpenPlayer(s);
    if (p == nullptr || !s.levelShown) return;
    PaintNumber(img, kLevelAt.x, kLevelAt.y, p->level, kLevelText);
    if (p->protectedNow) PaintNumber(img, kProtectionAt.x, kProtectionAt.y, kProtectionHours, kProtectionText);
    FillRect(img, kAttack.x - 8, kAttack.y - 5, kAttack.x + 9, kAttack.y + 6, 0x406080);
}

// The battle covers everything.
void PaintBattle(const S& s, const GameState&, ScreenImage& img) {
    FillRect(img, 0, 0, img.width, img.height, 0x301810);
    if (!s.battleLoaded) return;
    FillRect(img, kSkipFirst.x - 10, kSkipFirst.y - 6, kSkipFirst.x + 11, kSkipFirst.y + 7, 0x506070);
    FillRect(img, kSkipSecond.x - 10, kSkipSecond.y - 6, kSkipSecond.x + 11, kSkipSecond.y + 7, 0x506070);
}

// The players on the page, where their names answer now.
std::vector<T> PlayerTargets(const S& s) {
    std::vector<T> out;
    const auto& players = PagePlayers(s);
    for (std::size_t k = 0; k < players.size(); ++k) {
        const ScreenPoint at{players[k].marker.x + kNameOffset.x, players[k].marker.y + kNameOffset.y};
        out.push_back({.at = at,
                       .allowed = [](const S& st, const GameState&) { return st.namesAnswer; },
                       .effect =
                           [k](S& st, Act& act) {
                               st.openPlayer = static_cast<int>(k);
                               st.levelShown = false;
                               ++st.opened;
                               act.After<S>(st.targetMs, [](S& a) { a.levelShown = true; });
                           },
                       .next = "player"});
    }
    return out;
}

// A second of game time: the order's cooldown runs down and the players
// of an opened city walk on.
bool Second(S& s) {
    bool changed = false;
    if (s.cooldownSeconds > 0) {
        --s.cooldownSeconds;
        changed = true;
    }
    if (!s.viewOpen) return changed;
    for (auto& page : s.pages)
        for (PurplePlayer& p : page) {
            if (p.walksAfterSeconds <= 0) continue;
            if (--p.walksAfterSeconds == 0) p.marker = p.movesTo;
            changed = true;
        }
    return changed;
}

}  // namespace

std::unique_ptr<PurpleFamily> MakePurpleFamily() {
    using P = Page<S>;
    const Field<S> city = PaintField<S>(PaintFreeOrders);
    std::vector<T> worldTargets;
    for (int c = 0; c < 9; ++c)
        worldTargets.push_back({.at = kCities[c],
                                .allowed = [](const S& s, const GameState&) { return s.mapShown; },
                                .effect =
                                    [c](S& s, Act& act) {
                                        s.chosenCity = c;
                                        act.redraw = true;  // the city is marked on the map
                                    }});
    worldTargets.push_back({.at = kCityView,
                            .allowed = [](const S& s, const GameState&) { return s.mapShown && s.chosenCity >= 0; },
                            .effect =
                                [](S& s, Act& act) {
                                    s.page = 0;
                                    s.pageNumberShown = false;
                                    act.After<S>(600, [](S& a) { a.pageNumberShown = true; });
                                    s.viewOpen = true;
                                },
                            .next = "city-map"});

    std::vector<P> pages{
        P{std::string(kCityPage),
          false,
          {},
          {city},
          {{.at = kMapMenu, .effect = [](S& s, Act&) { s.chosenCity = -1; }, .next = "world-map"}}},
        P{"world-map",
          true,
          {Mark<S>{kMapWindowMark, kMapMarkColour, [](const S& s) { return s.mapShown; }}},
          {},
          worldTargets},
        P{"city-map",
          false,
          {},
          {PaintField<S>(PaintCityMap)},
          {{.at = kNextPage,
            .allowed = [](const S& s, const GameState&) { return s.pageNumberShown; },
            .effect =
                [](S& s, Act& act) {
                    if (s.page >= LastPage(s)) return;
                    ++s.page;
                    act.redraw = true;
                }}},
          -1,
          PlayerTargets},
        P{"player",
          false,
          {},
          {PaintField<S>(PaintPlayer)},
          {{.at = kPlayerClose,
            .effect =
                [](S& s, Act&) {
                    s.openPlayer = -1;
                    s.levelShown = false;
                },
            .next = "city-map"},
           {.at = kAttack,
            .allowed =
                [](const S& s, const GameState&) {
                    const PurplePlayer* p = OpenPlayer(s);
                    return p != nullptr && s.levelShown && !p->protectedNow && s.cooldownSeconds == 0 &&
                           (s.freeOrders > 0 || s.orders > 0);
                },
            .effect =
                [](S& s, Act& act) {
                    PurplePlayer& p = *OpenPlayer(s);
                    if (s.freeOrders > 0) {
                        --s.freeOrders;
                        ++s.freeOrdersSpent;
                    } else {
                        --s.orders;
                        ++s.ordersSpent;
                    }
                    ++p.attacked;
                    s.attackedLevels.push_back(p.level);
                    act.Emit("purple: level " + std::to_string(p.level) + " attacked");
                    s.cooldownSeconds = s.cooldownAfterAttack;
                    s.openPlayer = -1;
                    s.levelShown = false;
                    s.battleLoaded = s.skipped = false;
                    act.After<S>(s.battleMs, [](S& a) { a.battleLoaded = true; });
                },
            .next = "battle"}}},
        P{"battle",
          false,
          {},
          {PaintField<S>(PaintBattle)},
          {{.at = kSkipFirst,
            .allowed = [](const S& s, const GameState&) { return s.battleLoaded; },
            .effect = [](S& s, Act&) { s.skipped = true; }},
           {.at = kSkipSecond,
            .allowed = [](const S& s, const GameState&) { return s.skipped; },
            .effect =
                [](S& s, Act& act) {
                    s.namesAnswer = false;
                    act.After<S>(kNamesAnswerAfterBattleMs, [](S& a) { a.namesAnswer = true; });
                },
            .next = "city-map"}}},
    };
    auto family = std::make_unique<PurpleFamily>("purple", std::move(pages));
    family->OnTick([](S& s, Act&) { return Second(s); });
    family->OnNewDay([](S& s, Act&) {
        s.orders = std::max(s.orders, 30);
        return true;
    });
    return family;
}

void RegisterPurpleScreens(SimGame& game) {
    game.AddScreen(MakePurpleFamily());
}

}  // namespace zrv::sim
