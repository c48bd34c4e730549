// The arena (擂台), opened through its icon in the city's top bar at 10, 15
// and 21 o'clock. Its sign-up page comes up a couple of seconds after the
// icon, its yellow title first and its places and buttons a moment later:
// 64 places in four rows, the sign-up button, the player's place number
// once signed up, a refresh and a close button; each button answers only
// once what the last one caused shows. A
// sign-up takes the place chosen on the grid, or the first free one when
// the game places the player itself; a refresh reloads the page, and now
// and then another player has taken the place meanwhile. The cheer page
// shows the eight contestants with their odds: a contestant is chosen, the
// cheer button asks to confirm the silver it costs, and a note tells the
// cheer was placed. When the arena is not the player's today, the icon
// brings up the game's standard popup instead.
#include "sim/screen_arena.h"

#include <memory>
#include <random>
#include <string>
#include <utility>

namespace zrv::sim {

namespace {

// ---- the game's layout ----
using S = ArenaState;
using T = Target<S>;
using Phase = ArenaState::Phase;
constexpr ScreenPoint kIconAt{452, 96};
constexpr ColourTriple kIcon{0xB82D22, 0x6C1D1A, 0x7D1F1C};
constexpr Colorref kGround = 0x281818;
constexpr Area kTitle{44, 32, 86, 40};
constexpr Colorref kTitleColour = 0x00FFFF;
constexpr ScreenPoint kSignUp{413, 562};
constexpr ScreenPoint kPlaceNumberAt{438, 505};
constexpr Colorref kPlaceNumberColour = 0xFFFFFF;
constexpr ScreenPoint kGrid{339, 151};
constexpr int kGridColumns = 16, kGridStepX = 40, kGridStepY = 102;
constexpr Colorref kTakenColour = 0x505050, kFreeColour = 0x406040;
constexpr ScreenPoint kRefresh{936, 86};
constexpr ScreenPoint kClose{912, 550};
constexpr ScreenPoint kContestants[ArenaState::kContestants] = {{337, 368}, {495, 368}, {654, 368}, {813, 368},
                                                                {337, 420}, {495, 420}, {654, 420}, {813, 420}};
constexpr Colorref kOddsColour = 0xCFE7E9;
constexpr ScreenPoint kCheer{515, 554};
constexpr ScreenPoint kCheerConfirm{436, 330};
constexpr ScreenPoint kNoteOk{436, 355};
constexpr Area kDialog{380, 300, 500, 380};
constexpr AppearDelay kRefreshMs{1200, 1800};
// The places and buttons come this long after the title.
constexpr AppearDelay kPlacesLoad{1500, 2000};
// The standard popup's confirm button (its text) and its point.
constexpr Area kPopupText{488, 348, 516, 358};
constexpr Colorref kPopupTextColour = 0xB0FFFF;
constexpr ScreenPoint kPopupConfirm{502, 361};
// The arena's hours and its minutes of sign-up and of cheering.
constexpr int kHours[] = {10, 15, 21};
constexpr int kLastSignUpMinute = 7, kLastCheerMinute = 29;

ScreenPoint PlaceAt(int i) {
    return {kGrid.x + kGridStepX * (i % kGridColumns), kGrid.y + kGridStepY * (i / kGridColumns)};
}

Phase PhaseAt(const LocalTime& now) {
    if (!now.valid) return Phase::Closed;
    for (int h : kHours)
        if (now.hour == h) {
            if (now.minute <= kLastSignUpMinute) return Phase::SignUp;
            if (now.minute <= kLastCheerMinute) return Phase::Cheer;
        }
    return Phase::Closed;
}

void PaintSignUp(const S& s, const GameState&, ScreenImage& img) {
    FillRect(img, 0, 0, img.width, img.height, kGround);
    if (!s.pageReady) return;
    FillRect(img, kTitle.left, kTitle.top, kTitle.right, kTitle.bottom, kTitleColour);
    if (!s.placesReady) return;
    for (int i = 0; i < ArenaState::kPlaces; ++i) {
        const ScreenPoint p = PlaceAt(i);
        FillRect(img, p.x - 12, p.y - 12, p.x + 13, p.y + 13,
                 s.taken[static_cast<std::size_t>(i)] ? kTakenColour : kFreeColour);
    }
    if (s.place >= 0) PaintNumber(img, kPlaceNumberAt.x, kPlaceNumberAt.y, s.place + 1, kPlaceNumberColour);
}

void PaintCheer(const S& s, const GameState&, ScreenImage& img) {
    FillRect(img, 0, 0, img.width, img.height, kGround);
    if (!s.pageReady) return;
    for (int i = 0; i < ArenaState::kContestants; ++i) {
        const int odds = s.odds[static_cast<std::size_t>(i)];
        if (odds >= 0) PaintNumber(img, kContestants[i].x + 1, kContestants[i].y + 1, odds, kOddsColour);
    }
    if (s.cheerStep > 0) FillRect(img, kDialog.left, kDialog.top, kDialog.right, kDialog.bottom, 0x303848);
}

bool Ready(const S& s, const GameState&) {
    return s.placesReady;
}

std::uint32_t Draw(const AppearDelay& d, std::mt19937& rng) {
    return d.minMs + rng() % (d.maxMs - d.minMs + 1);
}

// The icon opens the page of the arena's phase, which loads for a moment.
void Enter(S& s, Act& act) {
    if (s.entryPopup) {
        act.Emit("arena: entry answered with a popup");
        act.next = "arena-popup";
        return;
    }
    s.pageReady = false;
    s.placesReady = false;
    s.chosen = -1;
    s.selected = -1;
    s.cheerStep = 0;
    act.next = s.phase == Phase::SignUp ? "arena-signup" : "arena-cheer";
    act.After<S>(s.pageLoadMs, [](S& a) { a.pageReady = true; });
    if (s.phase == Phase::SignUp)
        act.After<S>(s.pageLoadMs + Draw(kPlacesLoad, act.rng), [](S& a) { a.placesReady = true; });
}

void SignUp(S& s, Act& act) {
    if (s.place >= 0) {
        act.Emit("arena: already signed up");
        return;
    }
    int place = s.chosen;
    if (place < 0 && s.autoPlace)
        for (int i = 0; i < ArenaState::kPlaces && place < 0; ++i)
            if (!s.taken[static_cast<std::size_t>(i)]) place = i;
    if (place < 0) {
        act.Emit("arena: sign-up wants a place");
        return;
    }
    s.place = place;
    s.taken[static_cast<std::size_t>(place)] = true;
    ++s.signUps;
    act.Emit("arena: signed up at place " + std::to_string(place + 1));
}

std::vector<T> Places() {
    std::vector<T> out;
    for (int i = 0; i < ArenaState::kPlaces; ++i)
        out.push_back({.at = PlaceAt(i), .allowed = Ready, .effect = [i](S& s, Act& act) {
                           s.placesTried.push_back(i);
                           if (s.taken[static_cast<std::size_t>(i)]) {
                               act.Emit("arena: place " + std::to_string(i + 1) + " is taken");
                               return;
                           }
                           s.chosen = i;
                       }});
    return out;
}

std::vector<T> Contestants() {
    std::vector<T> out;
    for (int i = 0; i < ArenaState::kContestants; ++i)
        out.push_back({.at = kContestants[i],
                       .allowed = [](const S& s, const GameState&) { return s.pageReady && s.cheerStep == 0; },
                       .effect = [i](S& s, Act&) { s.selected = i; }});
    return out;
}

}  // namespace

std::unique_ptr<ArenaFamily> MakeArenaFamily() {
    using P = Page<S>;
    std::vector<T> signUp{
        T{.at = kSignUp, .allowed = Ready, .effect = SignUp, .waits = true},
        T{.at = kRefresh,
          .allowed = Ready,
          .effect =
              [](S& s, Act& act) {
                  ++s.refreshes;
                  if (s.refreshes == s.placeLostAtRefresh && s.place >= 0) {
                      s.place = -1;
                      act.Emit("arena: the place went to another player");
                  }
                  s.chosen = -1;
                  act.redraw = true;
                  act.delay = kRefreshMs;
              },
          .waits = true},
        T{.at = kClose, .next = std::string(kCityPage)},
    };
    for (T& t : Places()) signUp.push_back(std::move(t));
    std::vector<T> cheer = Contestants();
    cheer.push_back({.at = kCheer,
                     .allowed = [](const S& s, const GameState&) { return s.selected >= 0 && s.cheerStep == 0; },
                     .effect = [](S& s, Act&) { s.cheerStep = 1; },
                     .waits = true});
    cheer.push_back({.at = kCheerConfirm,
                     .allowed = [](const S& s, const GameState&) { return s.cheerStep == 1; },
                     .effect =
                         [](S& s, Act& act) {
                             s.cheerStep = 2;
                             if (act.game.silver < s.cheerCost) {
                                 act.Emit("arena: cheer refused for want of silver");
                                 return;
                             }
                             act.game.silver -= s.cheerCost;
                             s.cheered = s.selected;
                             ++s.cheers;
                             act.Emit("arena: cheered contestant " + std::to_string(s.selected + 1));
                         },
                     .waits = true});
    cheer.push_back({.at = kNoteOk,
                     .allowed = [](const S& s, const GameState&) { return s.cheerStep == 2; },
                     .effect = [](S& s, Act&) { s.cheerStep = 0; },
                     .waits = true});
    cheer.push_back({.at = kClose,
                     .allowed = [](const S& s, const GameState&) { return s.cheerStep == 0; },
                     .next = std::string(kCityPage),
                     .waits = true});
    std::vector<P> pages{
        P{std::string(kCityPage),
          false,
          {},
          {TripleField<S>(kIconAt, kIcon, [](const S& s) { return s.phase != Phase::Closed; })},
          {T{.at = kIconAt,
             .effect = Enter,
             .shown = [](const S& s, const GameState&) { return s.phase != Phase::Closed; }}}},
        P{"arena-signup", false, {}, {PaintField<S>(PaintSignUp)}, std::move(signUp)},
        P{"arena-cheer", false, {}, {PaintField<S>(PaintCheer)}, std::move(cheer)},
        StandardPopupPage<S>("arena-popup", kPopupText, kPopupTextColour, kPopupConfirm),
    };
    auto family = std::make_unique<ArenaFamily>("arena", std::move(pages));
    // The arena opens and closes with the game's hours; each round of
    // sign-ups starts with no place held.
    family->OnTick([](S& s, Act& act) {
        if (!s.followClock) return false;
        const Phase now = PhaseAt(act.game.now);
        if (now == s.phase) return false;
        if (now == Phase::SignUp) {
            s.place = -1;
            s.taken.fill(false);
        }
        s.phase = now;
        return true;
    });
    return family;
}

void RegisterArenaScreens(SimGame& game) {
    game.AddScreen(MakeArenaFamily());
}

}  // namespace zrv::sim
