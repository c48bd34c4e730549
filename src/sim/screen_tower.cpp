// The trial tower (试炼塔): a gate at the tower, then the tower window with
// its floors ten to a page, the page number and the tower tokens. A floor
// chosen is entered through two popups (a token each time); the battle
// screen has an automatic play box and a fight button, and shows a won or
// lost mark once the fight is over. Without automatic play a fight never
// ends. A lost fight may be retried (inspiration bought first) or left.
// The window always opens, and comes back after a battle, on the same page
// (the page of the player's progress).
#include <memory>
#include <string>
#include <utility>

#include "sim/screen_city.h"

namespace zrv::sim {

namespace {

// ---- the game's layout ----
constexpr ScreenPoint kTowerPoint{520, 320};
// The gate's second entry opens the soul window (another screen).
constexpr ScreenPoint kSoulEntry{620, 370};
constexpr ScreenPoint kPageNumberAt{220, 470};
constexpr ScreenPoint kTokensAt{406, 377};
constexpr Colorref kPageColour = 0xFFFFFF;
constexpr Colorref kTokensColour = 0xCFE7E9;
constexpr ScreenPoint kNextPage{290, 477};
constexpr ScreenPoint kPreviousPage{206, 477};
// Indexed by row on the page, 0 to 9: entry k stands for floor (page - 1) * 10 + k + 1.
constexpr ScreenPoint kFloorButtons[10] = {{275, 220}, {275, 245}, {275, 270}, {275, 295}, {275, 320},
                                           {270, 345}, {270, 370}, {270, 395}, {270, 420}, {270, 445}};
// One click per page, in order: the enter button in the tower window, then the two popups.
constexpr ScreenPoint kEnterPoints[3] = {{387, 470}, {449, 334}, {453, 354}};
constexpr Area kBattleMark{113, 291, 123, 301};
constexpr Colorref kBattleMarkColour = 0x00FFFF;
constexpr ScreenPoint kAutoBoxAt{772, 560};
constexpr ScreenPoint kAutoBoxPoint{778, 566};
// The fight button (0x00RRGGBB) and where it answers: 20 pixels right of
// the pattern.
constexpr ScreenPoint kFightPatternAt{600, 480};
constexpr ColourTriple kFightA{0xDCD062, 0xB09B45, 0x8B7935};
constexpr ColourTriple kFightB{0xD6C65C, 0xC4B050, 0x877739};
constexpr ScreenPoint kFightButton{620, 480};
constexpr Area kWonMark{487, 187, 493, 190};
constexpr Colorref kWonColour = 0x00FFFF;
constexpr Area kLostMark{488, 198, 491, 200};
constexpr Colorref kLostColour = 0x006BFF;
constexpr ScreenPoint kResultConfirm{538, 409};
// Also in click order: the first point answers on "tower-battle-over", the second on
// "tower-leave".
constexpr ScreenPoint kLeavePoints[2] = {{453, 354}, {453, 331}};
constexpr ScreenPoint kRetryPoint{464, 408};
constexpr ScreenPoint kInspirePoint{50, 290};

constexpr int kInspireGold = 2;
// Back from a battle, the window shows its token count again this long
// after the click that brought it back.
constexpr std::uint32_t kTokensReloadMs = 1400;

// Ten floors to a page, counted from the highest floor open to the player: highest 10 gives 9 / 10
// + 1 = 1, highest 11 gives 10 / 10 + 1 = 2. Integer division also turns a highest of 0 into page
// 1.
int LastPage(const TowerState& s) {
    return (s.highest - 1) / 10 + 1;
}

using T = Target<TowerState>;

// Clears what belongs to one visit or battle. The automatic play setting, the tokens and pageShown
// stay as they are, so the box keeps its tick for the next battle and the window's page does not
// load again. It zeroes selected, so callers must use the floor number first.
void BackInTower(TowerState& s) {
    s.page = s.openPage;
    s.selected = 0;
    s.outcome = 0;
    s.fighting = false;
    s.fightReady = false;
}

// The window comes back from a battle: it reloads its counts.
void BackFromBattle(TowerState& s, Act& act) {
    BackInTower(s);
    s.tokensLoading = true;
    act.After<TowerState>(kTokensReloadMs, [](TowerState& t) { t.tokensLoading = false; });
}

T FloorButton(int k) {
    return {.at = kFloorButtons[k],
            .allowed = [k](const TowerState& s,
                           const GameState&) { return s.pageShown && (s.page - 1) * 10 + k + 1 <= s.highest; },
            // The floor's panel loads: the window takes no click until it
            // shows.
            .effect =
                [k](TowerState& s, Act& act) {
                    s.selected = (s.page - 1) * 10 + k + 1;
                    act.redraw = true;
                }};
}

void PaintBattle(const TowerState& s, const GameState&, ScreenImage& img) {
    // The box's tick: bright columns.
    if (s.autoPlay) PaintCounts(img, kAutoBoxAt.x + 2, kAutoBoxAt.y + 2, {3, 5, 7, 9, 7, 5, 3}, 0xFFFFFF);
    // The flag that paints the button also lets it be clicked, so the pattern is gone as soon as a
    // fight starts.
    if (s.fightReady) {
        const ColourTriple& c = s.patternB ? kFightB : kFightA;
        PaintTriple(img, kFightPatternAt.x, kFightPatternAt.y, c.c0, c.c1, c.c2);
    }
}

}  // namespace

std::unique_ptr<TowerFamily> MakeTowerFamily() {
    using P = Page<TowerState>;
    auto fightOn = [](TowerState& s, Act& act) {
        s.fightReady = false;
        s.fighting = true;
        char next = 'W';
        if (!s.script.empty()) {
            next = s.script.front();
            s.script.erase(s.script.begin());
        }
        // Without automatic play nobody fights: the battle never ends.
        if (!s.autoPlay || next == 'N') return;
        act.After<TowerState>(s.fightMs, [next](TowerState& t) {
            t.fighting = false;
            t.outcome = next;
        });
    };
    std::vector<P> pages{
        P{std::string(kCityPage), false, {}, {}, {T{.at = kTowerPoint, .next = "tower-gate"}}},
        P{"tower-gate",
          false,
          {},
          {},
          {T{.at = kTowerPoint,
             .effect =
                 [](TowerState& s, Act& act) {
                     BackInTower(s);
                     s.pageShown = false;
                     if (!s.pageHidden) act.After<TowerState>(s.pageLoadMs, [](TowerState& t) { t.pageShown = true; });
                 },
             .next = "tower"},
           T{.at = kSoulEntry, .effect = [](TowerState&, Act& act) { act.handOff = "soul"; }}}},
        P{"tower",
          true,
          {},
          {NumberField<TowerState>(kPageNumberAt.x, kPageNumberAt.y, kPageColour,
                                   [](const TowerState& s) { return s.pageShown ? s.page : -1; }),
           NumberField<TowerState>(
               kTokensAt.x, kTokensAt.y, kTokensColour,
               [](const TowerState& s) { return s.tokensHidden || s.tokensLoading ? -1 : s.tokens; })},
          {T{.at = kNextPage,
             .allowed = [](const TowerState& s, const GameState&) { return s.pageShown && s.page < LastPage(s); },
             .effect = [](TowerState& s, Act&) { ++s.page; }},
           T{.at = kPreviousPage,
             .allowed = [](const TowerState& s, const GameState&) { return s.pageShown && s.page > 1; },
             .effect = [](TowerState& s, Act&) { --s.page; }},
           FloorButton(0), FloorButton(1), FloorButton(2), FloorButton(3), FloorButton(4), FloorButton(5),
           FloorButton(6), FloorButton(7), FloorButton(8), FloorButton(9),
           T{.at = kEnterPoints[0],
             .allowed = [](const TowerState& s, const GameState&) { return s.selected > 0 && s.tokens > 0; },
             .next = "tower-challenge"}}},
        P{"tower-challenge", false, {}, {}, {T{.at = kEnterPoints[1], .next = "tower-challenge-confirm"}}},
        P{"tower-challenge-confirm",
          false,
          {},
          {},
          {T{.at = kEnterPoints[2],
             .effect =
                 [](TowerState& s, Act& act) {
                     --s.tokens;
                     ++s.fights;
                     s.outcome = 0;
                     s.fighting = false;
                     s.fightReady = !s.noFightButton;
                     act.Emit("tower: floor " + std::to_string(s.selected) + " entered");
                 },
             .next = "tower-battle"}}},
        P{"tower-battle",
          false,
          {{kBattleMark, kBattleMarkColour, nullptr},
           {kWonMark, kWonColour, [](const TowerState& s) { return s.outcome == 'W'; }},
           {kLostMark, kLostColour, [](const TowerState& s) { return s.outcome == 'L'; }}},
          {PaintField<TowerState>(PaintBattle)},
          {T{.at = kAutoBoxPoint,
             .allowed = [](const TowerState& s, const GameState&) { return !s.fighting && s.outcome == 0; },
             // The box's tick shows a moment later; the battle screen waits for it.
             .effect =
                 [](TowerState& s, Act& act) {
                     s.autoPlay = !s.autoPlay;
                     act.redraw = true;
                 }},
           T{.at = kFightButton,
             .allowed = [](const TowerState& s, const GameState&) { return s.fightReady; },
             .effect = fightOn},
           T{.at = kInspirePoint,
             .allowed = [](const TowerState& s,
                           const GameState& g) { return !s.fighting && s.outcome == 0 && g.gold >= kInspireGold; },
             .effect =
                 [](TowerState& s, Act& act) {
                     ++s.inspirations;
                     act.game.gold -= kInspireGold;
                 }},
           T{.at = kRetryPoint,
             .allowed = [](const TowerState& s, const GameState&) { return s.outcome == 'L'; },
             .effect =
                 [](TowerState& s, Act&) {
                     ++s.losses;
                     ++s.retries;
                     s.outcome = 0;
                     s.fightReady = !s.noFightButton;
                 }},
           // The result, or, with no fight going, the way out.
           T{.at = kResultConfirm,
             .allowed = [](const TowerState& s,
                           const GameState&) { return s.outcome != 0 || (!s.fighting && !s.fightReady); },
             .effect =
                 [](TowerState& s, Act& act) {
                     if (s.outcome == 'W') {
                         s.won.push_back(s.selected);
                         act.Emit("tower: floor " + std::to_string(s.selected) + " won");
                         BackFromBattle(s, act);
                         act.next = "tower";
                         return;
                     }
                     if (s.outcome == 'L') ++s.losses;
                     act.next = "tower-battle-over";
                 }}}},
        P{"tower-battle-over", false, {}, {}, {T{.at = kLeavePoints[0], .next = "tower-leave"}}},
        P{"tower-leave",
          false,
          {},
          {},
          {T{.at = kLeavePoints[1],
             .effect =
                 [](TowerState& s, Act& act) {
                     ++s.leaves;
                     act.Emit("tower: floor " + std::to_string(s.selected) + " left");
                     BackFromBattle(s, act);
                 },
             .next = "tower"}}},
    };
    auto family = std::make_unique<TowerFamily>("tower", std::move(pages));
    return family;
}

void RegisterTowerScreens(SimGame& game) {
    game.AddScreen(MakeTowerFamily());
}

}  // namespace zrv::sim
