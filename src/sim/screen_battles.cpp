// The top bar's clock-driven battles (see screen_battles.h).
//
// The city battle: its icon in the top bar opens the event page. While
// registration is open the page shows how many have registered; a level
// button registers (once a day: a second try, or a level the player has
// not reached, answers with a refusal of two prompts). When the battle
// starts, a registered player who is not in it yet gets a start dialog, over
// the city view and the event page, again a minute after each dismissal; its
// text gives the disconnection band of the screen 771 or 763 pixels. The
// dialog taken, the battle screen loads its counters; the battle menu buys
// an upgrade and picks a route, the enter button starts the player's fight,
// and when it is over a red pixel and the reward buttons show (a paid
// reward first, then the collect button).
#include "sim/screen_battles.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace zrv::sim {

namespace {

// ---- the city battle's layout ----
namespace cb {
using S = CityBattleState;
using T = Target<S>;
constexpr ScreenPoint kIconAt{720, 100};
constexpr ColourTriple kIcon{0xCF675B, 0xA0372C, 0xB03E32};
constexpr Colorref kPanel = 0x282018;
constexpr ScreenPoint kRegisteredAt{492, 278};
constexpr Colorref kRegisteredColour = 0x00FFFF;
constexpr ScreenPoint kRunningAt{202, 82};
constexpr Colorref kRunningColour = 0x99FF33;
constexpr ScreenPoint kOverAt{810, 574};
constexpr Colorref kOverColour = 0xFFFF66;
constexpr std::array<ScreenPoint, 3> kLevels{{{339, 350}, {500, 350}, {650, 350}}};
// The band the game's dialogs write their text into.
constexpr Area kTextBand{390, 280, 612, 302};
constexpr Colorref kText = 0xCFE7E9;
constexpr ScreenPoint kRefusalFirst{518, 353};
constexpr ScreenPoint kRefusalSecond{518, 323};
constexpr int kAlreadyRegisteredText = 787;
constexpr ScreenPoint kExit{950, 570};
constexpr ScreenPoint kRally{326, 576};
// The start dialogs: 771 pixels, taken at (456, 328), dismissed at (533,
// 330); 763 pixels, taken at (456, 352), dismissed at (552, 358).
constexpr int kDialogA = 771;
constexpr ScreenPoint kTakeA{456, 328};
constexpr ScreenPoint kDismissA{533, 330};
constexpr ScreenPoint kTakeB{456, 352};
constexpr ScreenPoint kDismissB{552, 358};
constexpr ScreenPoint kCounterAt{122, 75};
constexpr ScreenPoint kMenu{680, 495};
constexpr std::array<ScreenPoint, 7> kUpgrades{
    {{355, 159}, {455, 159}, {555, 159}, {355, 182}, {455, 182}, {555, 182}, {355, 208}}};
constexpr std::array<ScreenPoint, 3> kRoutes{{{355, 276}, {455, 276}, {555, 276}}};
constexpr ScreenPoint kEnter{489, 473};
constexpr Area kOverPixel{498, 348, 503, 353};
constexpr Colorref kOverRed = 0x2817EB;
constexpr std::array<ScreenPoint, 3> kRewards{{{540, 440}, {500, 380}, {600, 380}}};
constexpr std::array<int, 3> kRewardGold{0, 20, 100};
constexpr AppearDelay kBattleLoads{800, 1500};
// The day's battle in the full game.
constexpr int kIconFromHour = 12, kIconUntilHour = 22;
constexpr int kStartMinuteOfDay = 20 * 60, kEndMinuteOfDay = 20 * 60 + 30;

void PaintDialog(const S& s, ScreenImage& img) {
    if (!s.dialogUp) return;
    FillRect(img, 380, 270, 622, 372, 0x303848);
    PaintPixelCount(img, kTextBand.left, kTextBand.top, kTextBand.right, kTextBand.bottom, s.dialogKind, kText);
}

void PaintEvent(const S& s, const GameState&, ScreenImage& img) {
    FillRect(img, 0, 36, img.width, img.height, kPanel);
    if (s.phase == S::Phase::Registration)
        PaintNumber(img, kRegisteredAt.x, kRegisteredAt.y, s.registeredCount, kRegisteredColour);
    if (s.phase == S::Phase::Running) PaintNumber(img, kRunningAt.x, kRunningAt.y, 30, kRunningColour);
    if (s.phase == S::Phase::Over) PaintNumber(img, kOverAt.x, kOverAt.y, 1, kOverColour);
    if (s.textShown) {
        const int count = s.messageStep > 0 ? (s.registered ? kAlreadyRegisteredText : s.refusalText) : s.acceptText;
        PaintPixelCount(img, kTextBand.left, kTextBand.top, kTextBand.right, kTextBand.bottom, count, kText);
    }
    PaintDialog(s, img);
}

void PaintBattle(const S& s, const GameState&, ScreenImage& img) {
    FillRect(img, 0, 36, img.width, img.height, 0x181828);
    if (s.counterIn == 0) PaintText(img, kCounterAt.x, kCounterAt.y, "3-5", kText);
    if (s.menuOpen) FillRect(img, 330, 140, 600, 300, 0x404030);
    if (s.over) {
        FillRect(img, kOverPixel.left, kOverPixel.top, kOverPixel.right, kOverPixel.bottom, kOverRed);
        for (const ScreenPoint& p : kRewards) FillRect(img, p.x - 10, p.y - 6, p.x + 11, p.y + 7, 0x406080);
    }
}

void Decline(S& s, Act& act) {
    s.dialogUp = false;
    s.dialogIn = s.reinviteSeconds;
    ++s.declines;
    act.Emit("city battle: start dialog dismissed");
}

void Take(S& s, Act& act) {
    s.dialogUp = false;
    s.inBattle = true;
    s.counterIn = s.counterLoadSeconds;
    s.menuOpen = s.fighting = s.over = false;
    s.upgrade = s.route = -1;
    act.next = "city-battle-fight";
    act.delay = kBattleLoads;
    act.Emit("city battle: start dialog taken");
}

// The start dialog's buttons, wherever it shows.
std::vector<T> DialogTargets() {
    auto kind = [](int k) { return [k](const S& s, const GameState&) { return s.dialogUp && s.dialogKind == k; }; };
    return {T{.at = kTakeA, .effect = Take, .shown = kind(kDialogA)},
            T{.at = kDismissA, .effect = Decline, .shown = kind(kDialogA)},
            T{.at = kTakeB,
              .effect = Take,
              .shown = [](const S& s, const GameState&) { return s.dialogUp && s.dialogKind != kDialogA; }},
            T{.at = kDismissB, .effect = Decline, .shown = [](const S& s, const GameState&) {
                  return s.dialogUp && s.dialogKind != kDialogA;
              }}};
}

bool Ready(const S& s) {
    return s.phase == S::Phase::Registration && s.messageStep == 0 && !s.dialogUp;
}

std::vector<T> EventTargets() {
    std::vector<T> t = DialogTargets();
    for (std::size_t i = 0; i < kLevels.size(); ++i)
        t.push_back({.at = kLevels[i],
                     .allowed = [](const S& s, const GameState&) { return Ready(s); },
                     .effect =
                         [i](S& s, Act& act) {
                             s.textShown = true;
                             if (s.registered || s.refusalText != 0) {
                                 s.messageStep = 1;
                                 act.Emit("city battle: registration refused");
                                 return;
                             }
                             s.registered = true;
                             s.level = static_cast<int>(i);
                             s.levels.push_back(s.level);
                             ++s.registeredCount;
                             act.Emit("city battle: registered at level " + std::to_string(i));
                         }});
    t.push_back({.at = kRefusalFirst,
                 .allowed = [](const S& s, const GameState&) { return s.messageStep == 1; },
                 .effect = [](S& s, Act&) { s.messageStep = 2; }});
    t.push_back({.at = kRefusalSecond,
                 .allowed = [](const S& s, const GameState&) { return s.messageStep == 2; },
                 .effect =
                     [](S& s, Act&) {
                         s.messageStep = 0;
                         s.textShown = false;
                         ++s.refusals;
                     }});
    t.push_back({.at = kRally,
                 .allowed = [](const S& s, const GameState&) { return !s.inBattle; },
                 .effect = [](S& s, Act&) { ++s.rallies; }});
    t.push_back({.at = kExit,
                 .effect =
                     [](S& s, Act&) {
                         s.textShown = false;
                         s.messageStep = 0;
                         ++s.exits;
                     },
                 .next = std::string(kCityPage)});
    return t;
}

std::vector<T> BattleTargets() {
    std::vector<T> t;
    t.push_back({.at = kMenu,
                 .allowed = [](const S& s, const GameState&) { return s.counterIn == 0 && !s.fighting && !s.over; },
                 .effect = [](S& s, Act&) { s.menuOpen = true; }});
    for (std::size_t i = 0; i < kUpgrades.size(); ++i)
        t.push_back({.at = kUpgrades[i],
                     .allowed = [](const S& s, const GameState&) { return s.menuOpen; },
                     .effect = [i](S& s, Act&) { s.upgrade = static_cast<int>(i); }});
    for (std::size_t i = 0; i < kRoutes.size(); ++i)
        t.push_back({.at = kRoutes[i],
                     .allowed = [](const S& s, const GameState&) { return s.menuOpen; },
                     .effect = [i](S& s, Act&) { s.route = static_cast<int>(i); }});
    t.push_back({.at = kEnter,
                 .allowed = [](const S& s, const GameState&) { return s.menuOpen && s.upgrade >= 0 && s.route >= 0; },
                 .effect =
                     [](S& s, Act& act) {
                         s.menuOpen = false;
                         s.fighting = true;
                         s.fightLeft = s.battleSeconds;
                         ++s.entered;
                         act.Emit("city battle: fight entered, upgrade " + std::to_string(s.upgrade) + ", route " +
                                  std::to_string(s.route));
                     }});
    for (std::size_t i = 1; i < kRewards.size(); ++i)
        t.push_back({.at = kRewards[i],
                     .allowed = [](const S& s, const GameState&) { return s.over; },
                     .effect =
                         [i](S& s, Act& act) {
                             s.rewardChoice = static_cast<int>(i);
                             act.game.gold -= kRewardGold[i];
                         }});
    t.push_back({.at = kRewards[0],
                 .allowed = [](const S& s, const GameState&) { return s.over; },
                 .effect =
                     [](S& s, Act& act) {
                         s.over = s.inBattle = false;
                         ++s.rewards;
                         act.Emit("city battle: reward collected (" + std::to_string(s.rewardChoice) + ")");
                     },
                 .next = std::string(kCityPage)});
    return t;
}

bool Down(int& n) {
    if (n <= 0) return false;
    --n;
    return true;
}

// Every second of game time.
bool CityBattleSecond(S& s, Act& act) {
    bool changed = false;
    if (s.scheduled && act.game.now.valid) {
        const int h = act.game.now.hour, minute = h * 60 + act.game.now.minute;
        const bool icon = h >= kIconFromHour && h < kIconUntilHour;
        const S::Phase phase = minute < kStartMinuteOfDay ? S::Phase::Registration
                               : minute < kEndMinuteOfDay ? S::Phase::Running
                                                          : S::Phase::Over;
        if (icon != s.iconShown || phase != s.phase) changed = true;
        s.iconShown = icon;
        s.phase = phase;
    } else if (s.startInSeconds > 0 && --s.startInSeconds == 0) {
        s.phase = S::Phase::Running;
        changed = true;
    }
    if (s.phase == S::Phase::Running && s.registered && !s.inBattle && !s.dialogUp && s.entered == 0) {
        if (s.dialogIn == 0) {
            s.dialogUp = true;
            changed = true;
        } else {
            --s.dialogIn;
        }
    }
    if (s.phase != S::Phase::Running && s.dialogUp) {
        s.dialogUp = false;
        changed = true;
    }
    changed = Down(s.counterIn) || changed;
    if (s.fighting && s.battleSeconds >= 0 && !Down(s.fightLeft)) {
        s.fighting = false;
        s.over = true;
        act.Emit("city battle: fight over");
        changed = true;
    }
    return changed;
}

}  // namespace cb

}  // namespace

std::unique_ptr<CityBattleFamily> MakeCityBattleFamily() {
    using namespace cb;
    using P = Page<S>;
    std::vector<P> pages{
        P{std::string(kCityPage),
          false,
          {},
          {TripleField<S>(kIconAt, kIcon, [](const S& s) { return s.iconShown; }),
           PaintField<S>([](const S& s, const GameState&, ScreenImage& img) { PaintDialog(s, img); })},
          [] {
              std::vector<T> t = DialogTargets();
              t.push_back({.at = kIconAt,
                           .effect =
                               [](S& s, Act&) {
                                   s.textShown = false;
                                   s.messageStep = 0;
                               },
                           .next = "city-battle",
                           .shown = [](const S& s, const GameState&) { return s.iconShown; }});
              return t;
          }()},
        P{"city-battle", false, {}, {PaintField<S>(PaintEvent)}, EventTargets()},
        P{"city-battle-fight", false, {}, {PaintField<S>(PaintBattle)}, BattleTargets()},
    };
    auto family = std::make_unique<CityBattleFamily>("city battle", std::move(pages));
    family->OnTick(CityBattleSecond);
    family->OnNewDay([](S& s, Act&) {
        if (!s.scheduled) return false;
        s.registered = false;
        s.level = -1;
        s.dialogUp = false;
        s.dialogIn = 0;
        s.entered = 0;
        return true;
    });
    return family;
}

void RegisterBattlesScreens(SimGame& game) {
    auto city = MakeCityBattleFamily();
    city->Edit([](CityBattleState& s) { s.scheduled = true; });
    game.AddScreen(std::move(city));
}

}  // namespace zrv::sim
