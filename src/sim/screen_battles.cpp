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

// The city view's resource bar, as the city paints it (a family standing
// alone paints it on its city page).
template <class S>
Field<S> CityBar() {
    // Both amounts are held between 0 and 9999999 and joined by a hyphen: 12000000 silver and 500
    // grain paint "9999999-500". A negative amount paints as 0, so no minus sign can be mistaken
    // for the separator.
    return PaintField<S>([](const S&, const GameState& g, ScreenImage& img) {
        PaintText(img, 128, 15,
                  std::to_string(std::clamp(g.silver, 0LL, 9999999LL)) + "-" +
                      std::to_string(std::clamp(g.grain, 0LL, 9999999LL)),
                  0xDAF3F3);
    });
}

// Counts n down by one and tells whether it did; at zero or below it leaves n alone. With n = 1
// the first call returns true and leaves 0, and the next returns false, so a caller can read the
// result as "still counting" or, negated, as "run out".
bool Down(int& n) {
    if (n <= 0) return false;
    --n;
    return true;
}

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
// The index into this array is the level that a registration stores, 0 to 2.
constexpr std::array<ScreenPoint, 3> kLevels{{{339, 350}, {500, 350}, {650, 350}}};
// The band the game's dialogs write their text into.
constexpr Area kTextBand{390, 280, 612, 302};
constexpr Colorref kText = 0xCFE7E9;
constexpr ScreenPoint kRefusalFirst{518, 353};
constexpr ScreenPoint kRefusalSecond{518, 323};
// Painted for a refusal when the player is registered already; a refusal for another reason paints
// the state's own refusalText.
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
// The index of the button clicked is what s.upgrade holds, 0 to 6; kRoutes works the same way for
// s.route.
constexpr std::array<ScreenPoint, 7> kUpgrades{
    {{355, 159}, {455, 159}, {555, 159}, {355, 182}, {455, 182}, {555, 182}, {355, 208}}};
constexpr std::array<ScreenPoint, 3> kRoutes{{{355, 276}, {455, 276}, {555, 276}}};
constexpr ScreenPoint kEnter{489, 473};
constexpr Area kOverPixel{498, 348, 503, 353};
constexpr Colorref kOverRed = 0x2817EB;
// Entry 0 is the collect button that ends the battle; entries 1 and 2 are the paid choices, priced
// at the same index in kRewardGold.
constexpr std::array<ScreenPoint, 3> kRewards{{{540, 440}, {500, 380}, {600, 380}}};
constexpr std::array<int, 3> kRewardGold{0, 20, 100};
constexpr AppearDelay kBattleLoads{800, 1500};
// The day's battle in the full game.
constexpr int kIconFromHour = 12, kIconUntilHour = 22;
// Minutes counted from midnight: 20:00 is 1200 and 20:30 is 1230. The end is exclusive, so 20:29
// still belongs to the battle and 20:30 does not.
constexpr int kStartMinuteOfDay = 20 * 60, kEndMinuteOfDay = 20 * 60 + 30;

// Shared by the city page and the event page, so the dialog looks the same on both. The pixel
// count painted into the text band is dialogKind itself, the same value DialogTargets tests to
// decide which buttons work.
void PaintDialog(const S& s, ScreenImage& img) {
    if (!s.dialogUp) return;
    FillRect(img, 380, 270, 622, 372, 0x303848);
    PaintPixelCount(img, kTextBand.left, kTextBand.top, kTextBand.right, kTextBand.bottom, s.dialogKind, kText);
}

void PaintEvent(const S& s, const GameState&, ScreenImage& img) {
    FillRect(img, 0, 0, img.width, img.height, kPanel);
    // The number tells the phase by where it stands. Nothing shows until panelShown is set, which
    // happens panelLoadMs after the icon was clicked.
    if (s.panelShown && s.phase == S::Phase::Registration)
        PaintNumber(img, kRegisteredAt.x, kRegisteredAt.y, s.registeredCount, kRegisteredColour);
    // The 30 is a fixed number and does not count down; it marks the phase, not the time left.
    if (s.panelShown && s.phase == S::Phase::Running) PaintNumber(img, kRunningAt.x, kRunningAt.y, 30, kRunningColour);
    if (s.panelShown && s.phase == S::Phase::Over) PaintNumber(img, kOverAt.x, kOverAt.y, 1, kOverColour);
    if (s.textShown) {
        // A refusal in progress (messageStep above 0) shows its own text, and being registered
        // wins over refusalText. With messageStep at 0 the text can only be the one for an
        // accepted registration.
        const int count = s.messageStep > 0 ? (s.registered ? kAlreadyRegisteredText : s.refusalText) : s.acceptText;
        PaintPixelCount(img, kTextBand.left, kTextBand.top, kTextBand.right, kTextBand.bottom, count, kText);
    }
    // The dialog must be painted last. Its background covers the whole text band and wipes a
    // message written there before; otherwise the pixels of both texts would add up and the
    // dialog's count would be wrong.
    PaintDialog(s, img);
}

void PaintBattle(const S& s, const GameState&, ScreenImage& img) {
    FillRect(img, 0, 0, img.width, img.height, 0x181828);
    // The counter shows as soon as counterIn is 0, while the menu button still waits for menuIn.
    // Nothing on the screen shows that second wait.
    if (s.counterIn == 0) PaintText(img, kCounterAt.x, kCounterAt.y, "3-5", kText);
    if (s.menuOpen) FillRect(img, 330, 140, 600, 300, 0x404030);
    if (s.over) {
        FillRect(img, kOverPixel.left, kOverPixel.top, kOverPixel.right, kOverPixel.bottom, kOverRed);
        for (const ScreenPoint& p : kRewards) FillRect(img, p.x - 10, p.y - 6, p.x + 11, p.y + 7, 0x406080);
    }
}

void Decline(S& s, Act& act) {
    s.dialogUp = false;
    // CityBattleSecond counts dialogIn down and raises the dialog on the first tick that finds it
    // at 0. With reinviteSeconds = 2, two ticks count down and the third brings the dialog back.
    s.dialogIn = s.reinviteSeconds;
    // The dialog comes back every minute: the log notes its first dismissal.
    if (++s.declines == 1) act.Emit("city battle: start dialog dismissed");
}

void Take(S& s, Act& act) {
    s.dialogUp = false;
    // inBattle keeps CityBattleSecond from raising the dialog again while the player is on the
    // battle screen; collecting the reward clears it.
    s.inBattle = true;
    // CityBattleSecond counts this down and then starts the menu's wait. With counterLoadSeconds
    // at 0 that step is skipped, so the counter shows at once and no menu wait is begun.
    s.counterIn = s.counterLoadSeconds;
    s.menuOpen = s.fighting = s.over = false;
    // With -1 in both, the enter button refuses until an upgrade and a route have been picked for
    // this battle, not left over from an earlier one.
    s.upgrade = s.route = -1;
    act.next = "city-battle-fight";
    act.delay = kBattleLoads;
    act.Emit("city battle: start dialog taken");
}

// The start dialog's buttons, wherever it shows.
std::vector<T> DialogTargets() {
    // Builds the condition for one dialog kind. The inner lambda holds k by value because it lives
    // on in the target after this function has returned.
    auto kind = [](int k) { return [k](const S& s, const GameState&) { return s.dialogUp && s.dialogKind == k; }; };
    // A dialogKind other than kDialogA counts as the second dialog, so 763 is not tested for. The
    // two take buttons share x = 456 and differ in height alone, 328 against 352, which is why the
    // kind has to be known before clicking.
    return {T{.at = kTakeA, .effect = Take, .shown = kind(kDialogA)},
            T{.at = kDismissA, .effect = Decline, .shown = kind(kDialogA)},
            T{.at = kTakeB,
              .effect = Take,
              .shown = [](const S& s, const GameState&) { return s.dialogUp && s.dialogKind != kDialogA; }},
            T{.at = kDismissB,
              .effect = Decline,
              .shown = [](const S& s, const GameState&) { return s.dialogUp && s.dialogKind != kDialogA; }},
            // A click beside the other dialog's button: the dialog shakes
            // and takes no click until it has settled.
            T{.at = kTakeA,
              .effect = [](S&, Act& act) { act.redraw = true; },
              .shown = [](const S& s, const GameState&) { return s.dialogUp && s.dialogKind != kDialogA; }}};
}

// Gate for the level buttons. A refusal must be answered through both of its prompts first, and a
// start dialog lying over the page blocks them too.
bool Ready(const S& s) {
    return s.panelShown && s.phase == S::Phase::Registration && s.messageStep == 0 && !s.dialogUp;
}

std::vector<T> EventTargets() {
    // The event page carries the dialog's buttons as well, since the dialog can come up while the
    // player is here.
    std::vector<T> t = DialogTargets();
    for (std::size_t i = 0; i < kLevels.size(); ++i)
        t.push_back({.at = kLevels[i],
                     .allowed = [](const S& s, const GameState&) { return Ready(s); },
                     .effect =
                         [i](S& s, Act& act) {
                             // Set before the outcome is known, because acceptance and refusal
                             // both write into the same band; PaintEvent picks the text from
                             // messageStep and registered.
                             s.textShown = true;
                             // A non-zero refusalText refuses even a player who has not
                             // registered. After an accepted registration messageStep stays 0, so
                             // the level buttons still answer and a second click ends up here.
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
    // A refusal runs messageStep through 1, 2 and back to 0. This prompt answers in step 1 alone
    // and the next in step 2 alone, so clicking them out of order does nothing.
    t.push_back({.at = kRefusalFirst,
                 .allowed = [](const S& s, const GameState&) { return s.messageStep == 1; },
                 .effect =
                     [](S& s, Act& act) {
                         s.messageStep = 2;
                         act.redraw = true;
                     }});
    t.push_back({.at = kRefusalSecond,
                 .allowed = [](const S& s, const GameState&) { return s.messageStep == 2; },
                 .effect =
                     [](S& s, Act&) {
                         s.messageStep = 0;
                         s.textShown = false;
                         // Counted when the second prompt is answered, not when the refusal
                         // appears; leaving through the exit halfway does not count as one.
                         ++s.refusals;
                     }});
    t.push_back({.at = kRally,
                 .allowed = [](const S& s, const GameState&) { return !s.inBattle; },
                 .effect = [](S& s, Act&) { ++s.rallies; }});
    // The exit has no condition on messageStep, so it works in the middle of a refusal. It
    // therefore clears the step and the text itself.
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

// The battle runs as a chain of flags: the menu opens, an upgrade and a route are picked, the
// enter button swaps menuOpen for fighting, CityBattleSecond swaps fighting for over, and the
// collect button clears over and inBattle.
std::vector<T> BattleTargets() {
    std::vector<T> t;
    // Both waits must have run out. The menu also stays shut during the fight and after it, so
    // upgrade and route cannot change once the fight has begun.
    t.push_back(
        {.at = kMenu,
         .allowed = [](const S& s,
                       const GameState&) { return s.counterIn == 0 && s.menuIn == 0 && !s.fighting && !s.over; },
         .effect =
             [](S& s, Act& act) {
                 s.menuOpen = true;
                 act.redraw = true;
             }});
    for (std::size_t i = 0; i < kUpgrades.size(); ++i)
        t.push_back({.at = kUpgrades[i],
                     .allowed = [](const S& s, const GameState&) { return s.menuOpen; },
                     .effect =
                         [i](S& s, Act& act) {
                             // Picking again overwrites the earlier pick and leaves the menu open;
                             // what counts is the last choice before the enter button.
                             s.upgrade = static_cast<int>(i);
                             act.redraw = true;
                         }});
    for (std::size_t i = 0; i < kRoutes.size(); ++i)
        t.push_back({.at = kRoutes[i],
                     .allowed = [](const S& s, const GameState&) { return s.menuOpen; },
                     .effect =
                         [i](S& s, Act& act) {
                             s.route = static_cast<int>(i);
                             act.redraw = true;
                         }});
    t.push_back({.at = kEnter,
                 .allowed = [](const S& s, const GameState&) { return s.menuOpen && s.upgrade >= 0 && s.route >= 0; },
                 .effect =
                     [](S& s, Act& act) {
                         s.menuOpen = false;
                         s.fighting = true;
                         // A negative battleSeconds makes a fight that does not end by itself,
                         // since CityBattleSecond then skips its countdown.
                         s.fightLeft = s.battleSeconds;
                         // Besides counting, this stops further start dialogs: CityBattleSecond
                         // raises one only while entered is 0, and in a scheduled game the new day
                         // resets it.
                         ++s.entered;
                         act.Emit("city battle: fight entered, upgrade " + std::to_string(s.upgrade) + ", route " +
                                  std::to_string(s.route));
                     }});
    // Starts at 1 because entry 0 is the collect button, added below with an effect of its own.
    for (std::size_t i = 1; i < kRewards.size(); ++i)
        t.push_back({.at = kRewards[i],
                     .allowed = [](const S& s, const GameState&) { return s.over; },
                     .effect =
                         [i](S& s, Act& act) {
                             s.rewardChoice = static_cast<int>(i);
                             act.redraw = true;
                             act.game.gold -= kRewardGold[i];
                         }});
    t.push_back({.at = kRewards[0],
                 .allowed = [](const S& s, const GameState&) { return s.over; },
                 .effect =
                     [](S& s, Act& act) {
                         // entered keeps its value, so back in the city the start dialog does not
                         // return although inBattle is false again.
                         s.over = s.inBattle = false;
                         ++s.rewards;
                         act.Emit("city battle: reward collected (" + std::to_string(s.rewardChoice) + ")");
                     },
                 .next = std::string(kCityPage)});
    return t;
}

// Every second of game time.
bool CityBattleSecond(S& s, Act& act) {
    // Collects whether something visible or clickable may have changed during this tick; it is the
    // function's return value.
    bool changed = false;
    // With a schedule and a valid clock, the hour sets icon and phase. Otherwise the
    // startInSeconds countdown can start the battle, and a value of 0 there means no countdown.
    if (s.scheduled && act.game.now.valid) {
        const int h = act.game.now.hour, minute = h * 60 + act.game.now.minute;
        const bool icon = h >= kIconFromHour && h < kIconUntilHour;
        // At 19:59 the minute is 1199 and registration is open; 1200 gives Running, and 1230 gives
        // Over, which lasts until midnight. The icon has its own hours and goes at 22:00.
        const S::Phase phase = minute < kStartMinuteOfDay ? S::Phase::Registration
                               : minute < kEndMinuteOfDay ? S::Phase::Running
                                                          : S::Phase::Over;
        // The comparison has to come before the two assignments below, or no change would be
        // noticed.
        if (icon != s.iconShown || phase != s.phase) changed = true;
        s.iconShown = icon;
        s.phase = phase;
    } else if (s.startInSeconds > 0 && --s.startInSeconds == 0) {
        s.phase = S::Phase::Running;
        changed = true;
    }
    // The dialog goes to a registered player who is neither in the battle nor has fought yet.
    // While it is up dialogIn stands still; the wait starts afresh from Decline.
    if (s.phase == S::Phase::Running && s.registered && !s.inBattle && !s.dialogUp && s.entered == 0) {
        if (s.dialogIn == 0) {
            s.dialogUp = true;
            changed = true;
        } else {
            --s.dialogIn;
        }
    }
    // Takes down a dialog left unanswered when the battle ends. The block above cannot raise it
    // again in the same tick, because it needs the Running phase.
    if (s.phase != S::Phase::Running && s.dialogUp) {
        s.dialogUp = false;
        changed = true;
    }
    if (s.counterIn > 0) {
        // The menu's wait starts on the tick the counter appears and first counts on the next one.
        // With a counter load of 3 and a menu wait of 2, the counter shows on tick 3 and the menu
        // button answers from tick 5.
        if (--s.counterIn == 0) s.menuIn = s.menuReadySeconds;
        changed = true;
    } else {
        // Down stands to the left of the "or" on purpose: the other way round, a tick with changed
        // already true would skip the call and the wait would lose a second.
        changed = Down(s.menuIn) || changed;
    }
    // Applies to unscheduled scenes, where no clock sets iconShown; 0 means that no countdown is
    // running.
    if (!s.scheduled && s.iconInSeconds > 0 && --s.iconInSeconds == 0) {
        s.iconShown = true;
        changed = true;
    }
    // Down returns false on the tick after the count has reached 0. With battleSeconds = 3, ticks
    // 1 to 3 count down and tick 4 ends the fight; with 0 the first tick ends it.
    if (s.fighting && s.battleSeconds >= 0 && !Down(s.fightLeft)) {
        s.fighting = false;
        s.over = true;
        act.Emit("city battle: fight over");
        changed = true;
    }
    return changed;
}

}  // namespace cb

// ---- the plunder war's layout ----
// The icon at one of three places among the top-right icons, its minutes
// under it at the first place and at the second place below; the event's
// map with the entry, pace and route numbers at the left, the five routes
// (a point on the map, then the send button), the result dialog.
namespace pw {
using S = PlunderWarState;
using T = Target<S>;
// Indexed by s.place, 0 to 2; a place outside that range means no icon.
constexpr std::array<Area, 3> kPlaces{{{850, 131, 897, 165}, {949, 191, 990, 220}, {949, 245, 990, 274}}};
constexpr int kIconPixels = 90;
constexpr Colorref kIconColour = 0xB0FFFF;
// The -1 entry marks the place where no minutes are painted, whatever minutesLeft holds.
constexpr std::array<ScreenPoint, 3> kMinutesAt{{{852, 168}, {-1, -1}, {952, 283}}};
// Lies inside the first of the icon's places, which is why the entry target answers at place 0
// alone.
constexpr ScreenPoint kEntry{872, 150};
constexpr Colorref kGreen = 0x67DC6D;
constexpr ScreenPoint kEntryNumberAt{71, 229};
constexpr ScreenPoint kPaceAt{85, 141};
constexpr ScreenPoint kRouteNumberAt{72, 184};
// The point on the map that selects a route; kRouteSecond holds the button that sends troops
// there. The two arrays must keep the same order, since one index serves both.
constexpr std::array<ScreenPoint, 5> kRouteFirst{{{596, 38}, {683, 100}, {772, 135}, {858, 180}, {939, 229}}};
constexpr std::array<ScreenPoint, 5> kRouteSecond{{{168, 321}, {256, 361}, {345, 417}, {426, 458}, {510, 510}}};
constexpr Area kResult{475, 388, 541, 403};
constexpr ScreenPoint kResultButton{507, 395};
// Counted from the moment the entry number is due, not from the click on the icon; until it has
// run out the map's route points take no click.
constexpr int kMapReadySeconds = 6;
// The popup that refuses the entry, answered at its confirm button.
constexpr Area kRefusalButton{486, 345, 517, 360};
constexpr ScreenPoint kRefusalConfirm{502, 361};
constexpr AppearDelay kCityComesBack{1500, 2500};
// The war starts at minute 780 (13:00), is announced from 775 (12:55) and ends before 840 (14:00).
constexpr int kWarMinuteOfDay = 13 * 60, kWarMinutes = 60, kAnnounceMinutes = 5;

void PaintIcon(const S& s, const GameState&, ScreenImage& img) {
    // The range check also guards the two array accesses below.
    if (s.place < 0 || s.place > 2) return;
    const Area& a = kPlaces[static_cast<std::size_t>(s.place)];
    PaintPixelCount(img, a.left, a.top, a.right, a.bottom, kIconPixels, kIconColour);
    const ScreenPoint at = kMinutesAt[static_cast<std::size_t>(s.place)];
    if (s.minutesLeft >= 0 && at.x >= 0) PaintNumber(img, at.x, at.y, s.minutesLeft, 0xFFFFFF);
}

void PaintMap(const S& s, const GameState&, ScreenImage& img) {
    FillRect(img, 0, 0, img.width, img.height, 0x102818);
    // The entry number is a fixed 3. entryNumberHidden keeps it off the screen without holding up
    // the map, whose clicks depend on entryIn and mapIn.
    if (s.entryIn == 0 && !s.entryNumberHidden) PaintNumber(img, kEntryNumberAt.x, kEntryNumberAt.y, 3, kGreen);
    if (s.pace >= 0) PaintNumber(img, kPaceAt.x, kPaceAt.y, s.pace, kGreen);
    // A routeNumber of 0 is still painted and means the troops are back; -1 means that nothing has
    // been sent and paints nothing.
    if (s.routeNumber >= 0) PaintNumber(img, kRouteNumberAt.x, kRouteNumberAt.y, s.routeNumber, kGreen);
    if (s.resultShown) {
        FillRect(img, 440, 360, 580, 420, 0x303848);
        PaintPixelCount(img, kResult.left, kResult.top, kResult.right, kResult.bottom, 80, kIconColour);
    }
}

// Sending takes two clicks: the route's map point stores its index in selected, then the send
// button of that same route uses it up.
std::vector<T> MapTargets() {
    std::vector<T> t;
    for (std::size_t i = 0; i < kRouteFirst.size(); ++i) {
        t.push_back({.at = kRouteFirst[i],
                     .allowed = [](const S& s, const GameState&) { return s.entryIn == 0 && s.mapIn == 0; },
                     // Under the result dialog the map takes the click and does nothing.
                     .effect =
                         [i](S& s, Act&) {
                             if (!s.resultShown) s.selected = static_cast<int>(i);
                         }});
        t.push_back({.at = kRouteSecond[i],
                     // The route takes troops again once the last ones are back.
                     .allowed =
                         [i](const S& s, const GameState&) {
                             return s.resultShown || (s.selected == static_cast<int>(i) && s.routeNumber <= 0);
                         },
                     .effect =
                         [i](S& s, Act& act) {
                             // The allowed test lets clicks through while the result shows, so
                             // that the map absorbs them; this return keeps them from sending
                             // troops.
                             if (s.resultShown) return;
                             // Clearing the selection means a route must be picked again for the
                             // next send, and it lets PlunderWarSecond finish the war, which waits
                             // while a route is selected.
                             s.selected = -1;
                             // The troop count doubles as the time they are away: it drops by one
                             // a second, so 10 troops block the next send for ten seconds.
                             s.routeNumber = s.troops;
                             // Routes are recorded from 1, while selected counts from 0: the map
                             // point at index 2 is stored as route 3.
                             s.sends.push_back(static_cast<int>(i) + 1);
                             act.Emit("plunder war: troops sent on route " + std::to_string(i + 1));
                         }});
    }
    t.push_back({.at = kResultButton,
                 .allowed = [](const S& s, const GameState&) { return s.resultShown; },
                 .effect =
                     [](S& s, Act& act) {
                         s.resultShown = false;
                         s.routeNumber = -1;
                         // Remembers the day so that PlunderWarSecond keeps the icon away for the
                         // rest of it; without this the icon would come back until 14:00.
                         if (s.scheduled) s.doneDay = act.game.now.day;
                         ++s.results;
                         act.Emit("plunder war: result taken");
                     },
                 .next = "plunder-war-over"});
    return t;
}

bool PlunderWarSecond(S& s, Act& act) {
    bool changed = false;
    if (s.scheduled && act.game.now.valid) {
        const int minute = act.game.now.hour * 60 + act.game.now.minute;
        int place = -1, left = -1;
        // At 12:55 the minute is 775, so the icon shows with 5 minutes left; at 12:59 it shows 1.
        // From 13:00 left stays -1 and the icon stands without a number, until 14:00 or until the
        // day's result has been taken.
        if (minute >= kWarMinuteOfDay - kAnnounceMinutes && minute < kWarMinuteOfDay + kWarMinutes &&
            s.doneDay != act.game.now.day)
            place = 0;
        if (minute < kWarMinuteOfDay && place == 0) left = kWarMinuteOfDay - minute;
        changed = place != s.place || left != s.minutesLeft;
        s.place = place;
        s.minutesLeft = left;
    }
    if (s.entryIn > 0) {
        // The map's wait follows the entry's wait. If entryLoadSeconds is 0 this line is not
        // reached, and the map gets no wait from this entry.
        if (--s.entryIn == 0) s.mapIn = kMapReadySeconds;
        changed = true;
    } else {
        changed = Down(s.mapIn) || changed;
    }

    // The number stops at 0 instead of going back to -1, so the map keeps showing 0 once the
    // troops have returned.
    if (s.routeNumber > 0 && s.entryIn == 0) {
        --s.routeNumber;
        changed = true;
    }
    // The result waits for troops that are being sent.
    if (s.warLeft > 0 && (s.warLeft > 1 || s.selected < 0) && --s.warLeft == 0) {
        // While a route is selected the war's last second is held: with warLeft = 1 the count
        // stands still until the troops are sent, and the next tick then shows the result. A
        // warLeft of 0 means no war is running.
        s.resultShown = true;
        changed = true;
    }
    return changed;
}

}  // namespace pw

// ---- the corps war's layout ----
// The icon at one of five places among the event icons; the war's map with
// its red corner, the battle timer at the top, the gates' counters, the
// attack and inspire buttons; the playback afterwards, skipped at two
// points until the city view is back.
namespace cw {
using S = CorpsWarState;
using T = Target<S>;
// iconPlace counts from 1 to 5 with 0 for no icon, so place n uses entry n - 1 here and in
// kIconPoints.
constexpr std::array<Area, 5> kPlaces{
    {{902, 84, 949, 119}, {952, 84, 999, 119}, {852, 122, 899, 157}, {902, 122, 949, 157}, {952, 122, 999, 157}}};
constexpr std::array<ScreenPoint, 5> kIconPoints{{{923, 102}, {973, 102}, {873, 139}, {923, 134}, {973, 136}}};
constexpr Colorref kIconColour = 0xB0FFFF;
constexpr Area kRed{852, 86, 999, 180};
constexpr ScreenPoint kTimerAt{502, 83};
constexpr Colorref kTimerColour = 0xCFE7E9;
constexpr ScreenPoint kLeftAt{262, 111};
constexpr ScreenPoint kRightAt{662, 111};
constexpr Colorref kCounterColour = 0x99FFFF;
constexpr ScreenPoint kAttack{938, 82};
constexpr ScreenPoint kInspire{44, 190};
constexpr ScreenPoint kSkipFirst{818, 577};
constexpr ScreenPoint kSkipSecond{977, 577};
constexpr Area kRefusalButton{486, 345, 517, 360};
constexpr ScreenPoint kRefusalConfirm{502, 361};
// Minutes from midnight, 1140 and 1230. With kRoundMinutes the rounds run from 19:00 up to 19:15
// and from 20:30 up to 20:45, the end minute not included.
constexpr std::array<int, 2> kRoundStart{{19 * 60, 20 * 60 + 30}};
constexpr int kRoundMinutes = 15;
constexpr int kRoundLeft = 40, kRoundRight = 30;

void PaintIcon(const S& s, const GameState&, ScreenImage& img) {
    if (s.iconPlace < 1 || s.iconPlace > 5) return;
    const Area& a = kPlaces[static_cast<std::size_t>(s.iconPlace - 1)];
    PaintPixelCount(img, a.left, a.top, a.right, a.bottom, 80, kIconColour);
}

void PaintWar(const S& s, const GameState&, ScreenImage& img) {
    FillRect(img, 0, 0, img.width, img.height, 0x201010);
    // Comes first because the playback replaces the whole war view, although redShown is still
    // true at that point.
    if (s.playback) {
        FillRect(img, 800, 565, 995, 590, 0x404040);
        return;
    }
    // The view builds up in stages: bare ground, then the red corner, then timer and counters. The
    // early returns keep a later stage from showing before an earlier one.
    if (!s.redShown) return;
    PaintPixelCount(img, kRed.left, kRed.top, kRed.right, kRed.bottom, 200, 0x0000FF);
    if (!s.timerShown) return;
    if (s.timer >= 0) PaintNumber(img, kTimerAt.x, kTimerAt.y, s.timer, kTimerColour);
    PaintText(img, kLeftAt.x, kLeftAt.y, std::to_string(s.left) + "-50", kCounterColour);
    PaintText(img, kRightAt.x, kRightAt.y, std::to_string(s.right) + "-50", kCounterColour);
}

// Turns the fight into its playback. Callers check that no playback is running, since a second
// call would start the skipping over.
void EndRound(S& s, Act& act) {
    s.playback = true;
    s.skipStep = 0;
    s.roundsLeft = s.playbackRounds;
    // attacks runs on over several entries, so the value at entry is taken off: 12 in total with 5
    // at entry reports 7.
    act.Emit("corps war: round over after " + std::to_string(s.attacks - s.attacksAtEntry) + " attacks");
}

std::vector<T> WarTargets() {
    auto fighting = [](const S& s, const GameState&) { return s.redShown && !s.playback; };
    return {
        T{.at = kAttack,
          .allowed = [](const S& s,
                        const GameState&) { return s.redShown && !s.playback && (s.left > 0 || s.right > 0); },
          .effect =
              [](S& s, Act&) {
                  // The left counter is used up before the right one. From 40 and 30, the first 40
                  // attacks empty the left and the next 30 the right. The allowed test requires
                  // one of them above 0, so the right cannot drop below 0 here.
                  if (s.left > 0) {
                      --s.left;
                  } else {
                      --s.right;
                  }
                  ++s.attacks;
              }},
        T{.at = kInspire,
          .allowed = fighting,
          .effect =
              [](S& s, Act& act) {
                  // Stores how many attacks had been made by then, not a time, so the order of
                  // attacks and inspirations can be read back later.
                  s.inspiredAt.push_back(s.attacks);
                  act.redraw = true;
                  act.Emit("corps war: inspired");
              }},
        T{.at = kSkipFirst,
          .allowed = [](const S& s, const GameState&) { return s.playback && s.skipStep == 0; },
          .effect =
              [](S& s, Act& act) {
                  s.skipStep = 1;
                  act.redraw = true;
              }},
        T{.at = kSkipSecond,
          .allowed = [](const S& s, const GameState&) { return s.playback && s.skipStep == 1; },
          .effect =
              [](S& s, Act& act) {
                  // Back to the first skip point, so that each part of the playback needs both
                  // clicks again.
                  s.skipStep = 0;
                  ++s.skips;
                  act.redraw = true;
                  // With playbackRounds = 2 the first pair of clicks leaves 1 and stays on the
                  // page; the second pair leaves 0 and goes on to the city.
                  if (--s.roundsLeft > 0) {
                      // The next part of the playback runs before it can be skipped.
                      act.delay = AppearDelay{1500, 1800};
                      return;
                  }
                  // onWar must go too, or CorpsWarSecond would take the player for still fighting
                  // once playback is false and could end the round again.
                  s.playback = s.onWar = s.redShown = false;
                  s.backInCity = true;
                  act.next = std::string(kCityPage);
                  act.Emit("corps war: playback skipped");
              }},
    };
}

bool CorpsWarSecond(S& s, Act& act) {
    bool changed = false;
    if (s.scheduled && act.game.now.valid) {
        const int minute = act.game.now.hour * 60 + act.game.now.minute;
        // Stays -1 outside both rounds; inside one it is the minute the round ends, 1155 or 1245.
        int roundEnd = -1;
        for (int start : kRoundStart)
            if (minute >= start && minute < start + kRoundMinutes) roundEnd = start + kRoundMinutes;
        const int place = roundEnd > 0 ? 2 : 0;
        // The counters are refilled when the icon appears and not on later ticks, so the damage
        // done during a round stays.
        if (place != s.iconPlace) {
            changed = true;
            if (place > 0) {
                s.left = kRoundLeft;
                s.right = kRoundRight;
            }
        }
        s.iconPlace = place;
        if (s.onWar && !s.playback) {
            // At 19:14:20 the round ends at 1155 and the minute is 1154, which gives 60 - 20 = 40
            // seconds. Past the end roundEnd is -1 and left becomes 0, which starts the playback.
            const int left = roundEnd > 0 ? (roundEnd - minute) * 60 - act.game.now.second : 0;
            if (left <= 0) {
                s.timer = 0;
                EndRound(s, act);
            } else {
                s.timer = left;
            }
            changed = true;
        }
        // Leaves before the countdown below, which would otherwise take a second off a timer
        // already set by the clock.
        return changed;
    }
    // Without a schedule or a valid clock the timer counts itself down. A timer that starts at 0
    // or below does not end the round.
    if (s.onWar && !s.playback && s.timer > 0) {
        if (--s.timer == 0) EndRound(s, act);
        changed = true;
    }
    return changed;
}

}  // namespace cw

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
              // The list is built in a lambda called on the spot, because the icon has to be added
              // to the shared dialog buttons inside the initializer.
              std::vector<T> t = DialogTargets();
              t.push_back({.at = kIconAt,
                           .effect =
                               [](S& s, Act& act) {
                                   s.textShown = false;
                                   s.messageStep = 0;
                                   // The page opens empty each time: the numbers and the level
                                   // buttons wait for panelShown, which the delayed call sets
                                   // after panelLoadMs.
                                   s.panelShown = false;
                                   act.After<S>(s.panelLoadMs, [](S& a) { a.panelShown = true; });
                               },
                           .next = "city-battle",
                           .shown = [](const S& s, const GameState&) { return s.iconShown; }});
              return t;
          }()},
        P{"city-battle", false, {}, {PaintField<S>(PaintEvent)}, EventTargets()},
        P{"city-battle-fight", false, {}, {PaintField<S>(PaintBattle)}, BattleTargets()},
    };
    auto family = std::make_unique<CityBattleFamily>("city battle", std::move(pages));
    family->OnEverySecond(CityBattleSecond);
    // Allows a new registration and, with entered back at 0, a new start dialog. The zero in
    // dialogIn lets that dialog come without a wait left over from the day before. Scenes without
    // a schedule keep their state.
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

std::unique_ptr<PlunderWarFamily> MakePlunderWarFamily() {
    using namespace pw;
    using P = Page<S>;
    std::vector<P> pages{
        P{std::string(kCityPage),
          false,
          {},
          {PaintField<S>(PaintIcon), CityBar<S>()},
          {T{.at = kEntry,
             .effect =
                 [](S& s, Act& act) {
                     // Returns before the counters are touched, so a refused entry is not counted
                     // and starts no war.
                     if (s.entryRefused) {
                         act.next = "plunder-war-full";
                         return;
                     }
                     ++s.entries;
                     s.entryIn = s.entryLoadSeconds;
                     // Runs from the click together with entryIn, so loading uses up war time:
                     // with warSeconds = 60, an entry load of 3 and the map's 6 seconds, about 51
                     // seconds remain for sending troops.
                     s.warLeft = s.warSeconds;
                     s.selected = s.routeNumber = -1;
                     s.resultShown = false;
                     act.Emit("plunder war: entered");
                 },
             .next = "plunder-war",
             .shown = [](const S& s, const GameState&) { return s.place == 0; }}}},
        P{"plunder-war-full",
          false,
          {Mark<S>{kRefusalButton, kIconColour}},
          {},
          {T{.at = kRefusalConfirm,
             .effect = [](S&, Act& act) { act.instant = true; },
             .next = std::string(kCityPage)}}},
        P{"plunder-war", false, {}, {PaintField<S>(PaintMap)}, MapTargets()},
        // The result taken, the map gives way to the city.
        P{"plunder-war-over",
          false,
          {Mark<S>{{0, 0, 1000, 600}, 0x102818}},
          {},
          {},
          -1,
          nullptr,
          std::string(kCityPage),
          kCityComesBack},
    };
    auto family = std::make_unique<PlunderWarFamily>("plunder war", std::move(pages));
    // No new-day handler is needed here: doneDay is compared with the current day and stops
    // matching by itself.
    family->OnEverySecond(PlunderWarSecond);
    return family;
}

std::unique_ptr<CorpsWarFamily> MakeCorpsWarFamily() {
    using namespace cw;
    using P = Page<S>;
    std::vector<T> icons;
    // One target per place with the same effect; the shown test leaves active the one under the
    // icon, so index 1 answers when iconPlace is 2.
    for (std::size_t i = 0; i < kIconPoints.size(); ++i)
        icons.push_back(
            {.at = kIconPoints[i],
             .effect =
                 [](S& s, Act& act) {
                     if (s.entryRefused) {
                         act.next = "corps-war-full";
                         return;
                     }
                     s.onWar = true;
                     s.redShown = s.playback = s.backInCity = false;
                     // The mark EndRound subtracts, since attacks is not reset on entry.
                     s.attacksAtEntry = s.attacks;
                     ++s.entries;
                     s.timerShown = false;
                     // A negative redLoadMs makes a war view that does not load: redShown stays
                     // false, and with it the attack and inspire buttons stay dead.
                     if (s.redLoadMs >= 0) {
                         const auto red = static_cast<std::uint32_t>(s.redLoadMs);
                         act.After<S>(red, [](S& a) { a.redShown = true; });
                         // The timer's delay is added to that of the red corner: with 500 and 300
                         // the corner shows after 500 ms and the timer after 800.
                         act.After<S>(red + static_cast<std::uint32_t>(s.timerLoadMs),
                                      [](S& a) { a.timerShown = true; });
                     }
                     act.Emit("corps war: entered");
                 },
             .next = "corps-war",
             .shown = [i](const S& s, const GameState&) { return s.iconPlace == static_cast<int>(i) + 1; }});
    std::vector<P> pages{
        P{std::string(kCityPage), false, {}, {PaintField<S>(PaintIcon), CityBar<S>()}, icons},
        P{"corps-war-full",
          false,
          {Mark<S>{kRefusalButton, kIconColour}},
          {},
          {T{.at = kRefusalConfirm,
             .effect = [](S&, Act& act) { act.instant = true; },
             .next = std::string(kCityPage)}}},
        P{"corps-war", false, {}, {PaintField<S>(PaintWar)}, WarTargets()},
    };
    auto family = std::make_unique<CorpsWarFamily>("corps war", std::move(pages));
    family->OnEverySecond(CorpsWarSecond);
    return family;
}

// The factories leave the families for scenes set by hand; scheduled hands them to the game's
// clock. The edits come before AddScreen because the pointer is moved away there.
void RegisterBattlesScreens(SimGame& game) {
    auto city = MakeCityBattleFamily();
    city->Edit([](CityBattleState& s) { s.scheduled = true; });
    game.AddScreen(std::move(city));
    auto plunder = MakePlunderWarFamily();
    plunder->Edit([](PlunderWarState& s) {
        s.scheduled = true;
        // Starts without an icon; PlunderWarSecond sets place 0 on the first tick within the war's
        // hours.
        s.place = -1;
    });
    game.AddScreen(std::move(plunder));
    auto corps = MakeCorpsWarFamily();
    corps->Edit([](CorpsWarState& s) {
        s.scheduled = true;
        // Starts with no icon. It also makes the first tick inside a round count as a change of
        // place, which fills the counters to 40 and 30.
        s.iconPlace = 0;
    });
    game.AddScreen(std::move(corps));
}

}  // namespace zrv::sim
