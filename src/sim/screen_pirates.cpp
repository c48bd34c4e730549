/*
 * Simulates the pirate event as a family of pages over one shared PirateState. Tick compares the
 * clock with the sessions and sets the phase flags, and the painters and click targets read those
 * flags instead of the clock. Clicks change the state at once or through delayed answers: an
 * attack first marks itself in flight, and its answer later sets the cooldown and counts the hit.
 * A won fight travels back through the won flag, which the next tick turns into a count, an end
 * time and a reward due. The reward appears on the city page only after the event was left by its
 * exit.
 */
#include "sim/screen_pirates.h"

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

namespace zrv::sim {

std::vector<std::pair<int, int>> PirateSessions() {
    return {{16, 0}, {21, 30}};
}

namespace {

// ---- the game's layout ----
using S = PirateState;
using T = Target<S>;
constexpr ScreenPoint kIconAt{720, 66};
constexpr ColourTriple kIcon{0xBC7F68, 0xF0A67D, 0x7E5038};
constexpr Colorref kSea = 0x5A3A1A;
constexpr Colorref kWhite = 0xFFFFFF;
constexpr Colorref kYellow = 0x00FFFF;
constexpr Area kScreenMark{209, 53, 211, 56};
constexpr Area kClock{66, 227, 76, 233};  // the countdown's yellow clock
constexpr ScreenPoint kFleetAt{65, 226};
constexpr ScreenPoint kCooldownAt{68, 207};
constexpr ScreenPoint kRepairAt{68, 185};
constexpr ScreenPoint kInspire{50, 310};
constexpr ScreenPoint kClearCooldown{117, 214};
constexpr ScreenPoint kExit{947, 575};
// The ships on the sea, by kind: ships 1 ... 8, then the flagship.
constexpr std::array<ScreenPoint, 9> kShipAt{{
    {540, 200},
    {588, 236},
    {636, 272},
    {684, 308},
    {732, 344},
    {780, 380},
    {828, 416},
    {876, 452},
    {924, 488},
}};
// Indexed by ship kind exactly like kShipAt, so both tables must keep the same order. Kind 0 is
// ship 1 and kind 8 the flagship; the values in PirateState::kinds and the slots of hits follow
// the same numbering.
constexpr std::array<ColourTriple, 9> kShips{{
    {0x2A4B2A, 0x213221, 0x625D4B},
    {0xEA9D72, 0x945A29, 0xEA9D72},
    {0x5C4032, 0x845C4A, 0x79624A},
    {0x7089BA, 0xCA5A1D, 0x536493},
    {0x947633, 0x574720, 0x29130A},
    {0xB5C9E8, 0x665C68, 0xDEDEF6},
    {0x353118, 0x88703E, 0x98823F},
    {0xE14138, 0x974223, 0xBE2E2B},
    {0x681E18, 0x845443, 0x846530},
}};
// The payment dialog: its own button, or the standard popup's.
constexpr Area kPaymentDialog{400, 300, 600, 400};
constexpr ScreenPoint kPay{454, 355};
constexpr Colorref kPayButton = 0x40A0E0;
constexpr ScreenPoint kStandardConfirm{502, 361};
constexpr Area kStandardConfirmText{488, 348, 516, 358};
// The notice before the event has begun.
constexpr Area kNotice{430, 300, 570, 390};
// The reward on the city view.
constexpr Area kRewardPanel{440, 360, 580, 430};
constexpr Area kRewardText{475, 393, 541, 408};
constexpr ScreenPoint kReward{507, 400};
constexpr Area kRewardList{380, 200, 620, 460};
constexpr Colorref kHarbour = 0x504828;

constexpr int kAnnounceSeconds = 10 * 60;
// An event is kept (its fleet, its reward) this long after its fight.
constexpr int kAfterFightSeconds = 5 * 60;
// The fight is won as soon as the fleet falls to this number. With the default fleet of 30 that
// takes 22 sunk ships, or 44 answered attacks at two hits each.
constexpr int kFightOverAtMost = 8;
constexpr int kPaymentGold = 2;
constexpr int kInspireGold = 2;
constexpr AppearDelay kAnswerMs{200, 500};
// The screen's buttons answer this long after its mark shows.
constexpr std::uint32_t kButtonsLoadMs = 1500;

// Seconds since local midnight, the unit of every phase comparison below: 16:00:00 gives 57600.
int SecondOfDay(const LocalTime& t) {
    return t.hour * 3600 + t.minute * 60 + t.second;
}

// The event's time passes: phases, cooldowns, the fight's end by time and
// the reward.
void PassTime(S& s, Act& act) {
    const GameState& g = act.game;
    // Without a valid clock nothing moves, the counters included.
    if (!g.now.valid) return;
    const int now = SecondOfDay(g.now);
    const long long day = g.nowUnix / 86400;
    int index = -1, start = 0;
    for (std::size_t i = 0; i < s.sessions.size(); ++i) {
        const int t = s.sessions[i].first * 3600 + s.sessions[i].second * 60;
        // With the default eight minutes the 16:00 event is current from 15:50:00 until just
        // before 16:13:00. The five minutes after the latest end keep the session alive for its
        // fleet number and its reward.
        if (now >= t - kAnnounceSeconds && now < t + s.fightMinutes * 60 + kAfterFightSeconds) {
            index = static_cast<int>(i);
            start = t;
        }
    }
    // The answer that beat the fleet only raised this flag, since it receives the state but no
    // Act, so it has neither the clock nor Emit. Clearing the flag here makes each win count once.
    if (s.won) {
        s.won = false;
        ++s.fightsWon;
        s.overUnix = g.nowUnix;
        s.rewardDue = true;
        act.Emit("pirates: fight won");
    }
    // These counters drop by one a tick, so they are seconds only while the tick comes once a game
    // second. They stand before the early return below and so run down between events too.
    if (s.lateClick > 0) --s.lateClick;
    if (s.cooldown > 0) --s.cooldown;
    if (s.repair > 0) --s.repair;
    // The reward's button answers from the second after its panel shows.
    if (s.rewardShown) s.rewardReady = true;
    // This stands after the rewardReady line on purpose: a panel shown in this tick becomes
    // clickable only in the next one. With a fight over at second 100 and rewardSeconds at 4, the
    // panel comes at 104 at the earliest, and only while the city page is up.
    if (s.rewardDue && s.leftByExit && !s.rewardShown && act.next == kCityPage &&
        g.nowUnix >= s.overUnix + s.rewardSeconds)
        s.rewardShown = true;
    // Outside the window only the phase flags fall. The reward's flags stay as they are, so a
    // reward that is due can still be shown and collected later.
    if (index < 0) {
        s.iconShown = s.counting = s.fighting = s.early = false;
        return;
    }
    // One number per day and session: day 20000 with index 1 gives 200001. The keys stay distinct
    // while a day has at most ten sessions.
    const long long key = day * 10 + index;
    // The first tick inside a new window starts a fresh fight. rewardDue is left alone, but
    // leftByExit is cleared, so a reward not yet shown waits for the next exit.
    if (key != s.session) {
        s.session = key;
        s.left = s.fleet;
        s.hits = {};
        s.over = false;
        s.attackedThisSession = false;
        s.leftByExit = false;
        s.cooldown = s.repair = 0;
        s.inFlight = false;
    }
    const int fightEnd = start + s.fightMinutes * 60;
    s.early = now < start;
    s.counting = now >= start && now < start + s.countdownSeconds;
    // The over flag keeps this from running again on later ticks, and from counting a fight that
    // was already won as timed out. Running out of time still earns the reward if at least one
    // attack was made.
    if (now >= fightEnd && !s.over) {
        s.over = true;
        ++s.fightsTimedOut;
        s.overUnix = g.nowUnix;
        s.rewardDue = s.attackedThisSession;
        act.Emit("pirates: fight over, time is up");
    }
    // With the defaults the 16:00 fight runs from 16:01:00 until just before 16:08:00, and the
    // ships are in place from 16:01:01.
    s.fighting = !s.over && now >= start + s.countdownSeconds && now < fightEnd;
    s.inPlace = s.fighting && now >= start + s.countdownSeconds + 1;
    // With no lateness the second bound is 0 and always holds, so the icon shows from the start of
    // the window. With iconLateSeconds at 30 it waits until 16:00:30. A fight won early does not
    // remove it.
    s.iconShown = !s.iconHidden && now < fightEnd && now >= (s.iconLateSeconds > 0 ? start + s.iconLateSeconds : 0);
}

// What the passing time may change, painted or not: the game's frame is
// painted again only when some of it did.
auto TimedFields(const S& s) {
    // make_tuple copies the values, which lets Tick keep a snapshot; a tuple of references would
    // compare equal to itself after every change. A field that PassTime newly changes must be
    // added here, or its change alone reports nothing.
    return std::make_tuple(s.session, s.iconShown, s.early, s.counting, s.fighting, s.over, s.inPlace, s.left, s.hits,
                           s.cooldown, s.repair, s.inFlight, s.won, s.lateClick, s.attackedThisSession, s.leftByExit,
                           s.overUnix, s.rewardDue, s.rewardShown, s.rewardReady, s.fightsWon, s.fightsTimedOut);
}

bool Tick(S& s, Act& act) {
    const auto before = TimedFields(s);
    PassTime(s, act);
    return TimedFields(s) != before;
}

void PaintEvent(const S& s, const GameState&, ScreenImage& img) {
    FillRect(img, 0, 0, img.width, img.height, kSea);
    FillRect(img, kExit.x - 10, kExit.y - 8, kExit.x + 11, kExit.y + 9, 0x2050A0);
    // Until the mark is due only the sea and the exit are drawn, and the exit can be clicked that
    // early too.
    if (!s.screenReady) return;
    FillRect(img, kScreenMark.left, kScreenMark.top, kScreenMark.right, kScreenMark.bottom, kWhite);
    FillRect(img, kInspire.x - 12, kInspire.y - 8, kInspire.x + 13, kInspire.y + 9, 0x206080);
    if (s.counting) FillRect(img, kClock.left, kClock.top, kClock.right, kClock.bottom, kYellow);
    // The number stays after the fight is over, so the final fleet can still be read while the
    // ships are gone.
    if ((s.fighting || s.over) && !s.fleetHidden) PaintNumber(img, kFleetAt.x, kFleetAt.y, s.left, kWhite);
    if (s.cooldown > 0) {
        PaintNumber(img, kCooldownAt.x, kCooldownAt.y, s.cooldown, kWhite);
        FillRect(img, kClearCooldown.x - 6, kClearCooldown.y - 5, kClearCooldown.x + 7, kClearCooldown.y + 6, 0x3090C0);
    }
    if (s.repair > 0) PaintNumber(img, kRepairAt.x, kRepairAt.y, s.repair, kWhite);
    if (s.fighting)
        for (const int k : s.kinds) {
            const ScreenPoint at = kShipAt[static_cast<std::size_t>(k)];
            const ColourTriple& c = kShips[static_cast<std::size_t>(k)];
            PaintTriple(img, at.x, at.y, c.c0, c.c1, c.c2);
        }
}

void PaintPayment(const S& s, const GameState& g, ScreenImage& img) {
    // The event is painted first because the dialog lies over it, with the cooldown still visible
    // at the side.
    PaintEvent(s, g, img);
    FillRect(img, kPaymentDialog.left, kPaymentDialog.top, kPaymentDialog.right, kPaymentDialog.bottom, 0x303848);
    if (s.standardPayment)
        PaintPixelCount(img, kStandardConfirmText.left, kStandardConfirmText.top, kStandardConfirmText.right,
                        kStandardConfirmText.bottom, 60, kConfirmTextColour);
    else
        FillRect(img, kPay.x - 4, kPay.y - 3, kPay.x + 5, kPay.y + 4, kPayButton);
}

void PaintNotice(const S&, const GameState&, ScreenImage& img) {
    FillRect(img, kNotice.left, kNotice.top, kNotice.right, kNotice.bottom, 0x303848);
    PaintPixelCount(img, kStandardConfirmText.left, kStandardConfirmText.top, kStandardConfirmText.right,
                    kStandardConfirmText.bottom, 60, kConfirmTextColour);
}

void PaintOnCityView(const S& s, const GameState&, ScreenImage& img) {
    if (s.iconShown) PaintTriple(img, kIconAt.x, kIconAt.y, kIcon.c0, kIcon.c1, kIcon.c2);
    if (s.rewardShown) {
        FillRect(img, kRewardPanel.left, kRewardPanel.top, kRewardPanel.right, kRewardPanel.bottom, 0x303848);
        PaintPixelCount(img, kRewardText.left, kRewardText.top, kRewardText.right, kRewardText.bottom, 80,
                        kConfirmTextColour);
    }
}

void PaintHarbour(const S&, const GameState&, ScreenImage& img) {
    FillRect(img, 0, 0, img.width, img.height, kHarbour);
}

void PaintRewardList(const S&, const GameState&, ScreenImage& img) {
    FillRect(img, kRewardList.left, kRewardList.top, kRewardList.right, kRewardList.bottom, 0x284058);
}

// A ship attacked: the server answers a moment later with the cooldown
// and the hit; clicks while the attack is on its way change nothing (and
// do not hold the answer up).
void Attack(int kind, S& s, Act& act) {
    act.instant = true;
    // A click is swallowed while an attack is under way, or shortly after its answer if a new
    // attack is not possible. If the cooldown was cleared with gold meanwhile, the click counts as
    // a real attack even though lateClick is still running.
    if (s.inFlight || (s.lateClick > 0 && (!s.fighting || s.cooldown > 0 || s.repair > 0))) {
        // Only one late click is forgiven; the next one must meet the normal conditions.
        s.lateClick = 0;
        ++s.repeats;
        return;
    }
    s.lateClick = 0;
    s.inFlight = true;
    s.attacked.push_back(kind);
    s.attackedThisSession = true;
    act.Emit("pirates: attacked " + (kind == 8 ? std::string("the flagship") : "ship " + std::to_string(kind + 1)));
    // The list already holds this attack, so with sunkEvery at 3 the third, sixth and ninth
    // attacks sink the player's ship. The list is not emptied between sessions, so the count runs
    // on across them.
    const bool sunkOwn = s.sunkEvery > 0 && static_cast<int>(s.attacked.size()) % s.sunkEvery == 0;
    // The modulus is 301, which gives 200 to 500 ms with both ends included.
    const std::uint32_t answer = kAnswerMs.minMs + act.rng() % (kAnswerMs.maxMs - kAnswerMs.minMs + 1);
    act.After<S>(answer, [kind, sunkOwn](S& a) {
        a.inFlight = false;
        a.lateClick = 2;
        a.cooldown = a.cooldownSeconds;
        if (sunkOwn) a.repair = a.repairSeconds;
        int& hits = a.hits[static_cast<std::size_t>(kind)];
        // Hits are kept per kind. With hitsToSink at 2 the first attack leaves the count at 1 and
        // returns; the second resets it and takes one ship off the fleet, and the kind stays on
        // the sea.
        if (++hits < a.hitsToSink) return;
        hits = 0;
        --a.left;
        ++a.sunk;
        if (a.left > kFightOverAtMost) return;
        a.over = true;
        a.fighting = false;
        a.won = true;
    });
}

std::vector<T> Ships(const S& s) {
    std::vector<T> out;
    // The targets outlive the fight while an answer is pending or just in, so that a click already
    // on its way still finds a ship and is swallowed by Attack.
    if (!s.fighting && !s.inFlight && s.lateClick == 0) return out;
    for (const int k : s.kinds)
        out.push_back({.at = kShipAt[static_cast<std::size_t>(k)],
                       .allowed =
                           [](const S& a, const GameState&) {
                               // The first two cases let through clicks that Attack mostly just
                               // counts as repeats; the last is the condition for a real attack.
                               return a.inFlight || a.lateClick > 0 || (a.inPlace && a.cooldown == 0 && a.repair == 0);
                           },
                       .effect = [k](S& a, Act& act) { Attack(k, a, act); }});
    return out;
}

// The payment dialog closes at once, showing the event behind it.
void Pay(S& s, Act& act) {
    act.instant = true;
    // The dialog can be opened without enough gold, so the price is checked here. A refusal leaves
    // gold and cooldown untouched.
    if (act.game.gold < kPaymentGold) {
        ++s.paymentsRefused;
        act.Emit("pirates: cooldown not cleared for want of gold");
        return;
    }
    act.game.gold -= kPaymentGold;
    // Only the attack cooldown ends; a repair under way still blocks the ships.
    s.cooldown = 0;
    ++s.cleared;
    act.Emit("pirates: cooldown cleared");
}

}  // namespace

std::unique_ptr<PirateFamily> MakePirateFamily() {
    using P = Page<S>;
    const Field<S> event = PaintField<S>(PaintEvent);
    std::vector<P> pages{
        P{std::string(kCityPage),
          false,
          {},
          {PaintField<S>(PaintOnCityView)},
          {T{.at = kIconAt,
             .effect =
                 [](S& s, Act& act) {
                     // Before the start the click leads to the notice instead of the target's own
                     // next page, and nothing is counted as entered.
                     if (s.early) {
                         act.next = "pirates-notice";
                         return;
                     }
                     // Both flags are reset on each entry, so the screen loads anew. With the
                     // default load time the mark shows after 1500 ms and the inspire button
                     // answers after 3000 ms.
                     s.screenReady = s.buttonsReady = false;
                     ++s.entered;
                     act.Emit("pirates: event entered");
                     act.After<S>(s.screenLoadMs, [](S& a) { a.screenReady = true; });
                     act.After<S>(s.screenLoadMs + kButtonsLoadMs, [](S& a) { a.buttonsReady = true; });
                 },
             .next = "pirates",
             .shown = [](const S& s, const GameState&) { return s.iconShown; }},
           T{.at = kReward,
             .allowed = [](const S& s, const GameState&) { return s.rewardReady; },
             .effect =
                 [](S& s, Act& act) {
                     s.rewardShown = s.rewardReady = s.rewardDue = false;
                     ++s.rewards;
                     act.game.gold += 20;
                     act.Emit("pirates: reward collected");
                 },
             .next = "pirates-rewarded",
             .shown = [](const S& s, const GameState&) { return s.rewardShown; }}}},
        P{"pirates-notice",
          false,
          {},
          {PaintField<S>(PaintNotice)},
          {T{.at = kStandardConfirm, .effect = [](S& s, Act&) { ++s.notices; }, .next = std::string(kCityPage)}}},
        // The event's exit leads to the harbour, and the list of what the
        // reward held stays over the city: the city button leaves both.
        P{"pirates-harbour", false, {}, {PaintField<S>(PaintHarbour)}, {}},
        P{"pirates-rewarded", false, {}, {PaintField<S>(PaintRewardList)}, {}},
        P{"pirates",
          false,
          {},
          {event},
          {T{.at = kExit,
             .effect =
                 [](S& s, Act& act) {
                     // The fight's score is handed in by the exit: the reward
                     // follows a few seconds after.
                     s.leftByExit = true;
                     // The reward's wait counts from the later of the fight's end and the exit. A
                     // fight over at second 100 and left at 130 pays from 134; after an exit
                     // during the fight, the end of the fight sets the time again.
                     s.overUnix = std::max(s.overUnix, act.game.nowUnix);
                 },
             .next = "pirates-harbour"},
           T{.at = kInspire,
             .allowed = [](const S& s,
                           const GameState& g) { return s.buttonsReady && !s.over && g.gold >= kInspireGold; },
             .effect =
                 [](S& s, Act& act) {
                     // No check is needed here because the target is allowed only with at least
                     // kInspireGold in hand.
                     act.game.gold -= kInspireGold;
                     ++s.inspirations;
                 },
             // The server answers one inspiration before it takes the next.
             .waits = true},
           T{.at = kClearCooldown,
             .allowed = [](const S& s, const GameState&) { return s.cooldown > 0; },
             .next = "pirates-payment"}},
          -1,
          Ships},
        P{"pirates-payment",
          false,
          {},
          {PaintField<S>(PaintPayment)},
          {T{.at = kPay,
             .effect = Pay,
             .next = "pirates",
             .shown = [](const S& s, const GameState&) { return !s.standardPayment; }},
           T{.at = kStandardConfirm,
             .effect = Pay,
             .next = "pirates",
             .shown = [](const S& s, const GameState&) { return s.standardPayment; }}}},
    };
    auto family = std::make_unique<PirateFamily>("pirates", std::move(pages));
    family->OnTick(Tick);
    return family;
}

void RegisterPiratesScreens(SimGame& game) {
    game.AddScreen(MakePirateFamily());
}

}  // namespace zrv::sim
