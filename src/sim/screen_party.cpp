/*
 * Models joining or creating a party and fighting its battle as a set of named pages that share
 * one PartyState. PartyPages describes what each page paints and which points take clicks; a click
 * changes the state and moves on to a page by name, either the target's own or the one put in
 * act.next. PartySecond moves the same state along once per second of game time, so timers,
 * arriving members, the leader's start and the battle's end happen without a click. A battle
 * starts from a click by the party's owner or from the countdown after a join, and both go through
 * BeginBattle. It ends on the clock, but the player gets back to the city only by clicking through
 * the result.
 */
#include "sim/screen_party.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace zrv::sim {

namespace {

// ---- the game's layout ----
constexpr ScreenPoint kAttackPoint{549, 295};
// Indexed by list row together with kNameAt and the rows of the state, so entry k of each must
// describe the same row.
constexpr std::array<ScreenPoint, 4> kJoinPoints{{{580, 210}, {580, 273}, {580, 338}, {580, 404}}};
constexpr std::array<ScreenPoint, 4> kNameAt{{{546, 227}, {546, 292}, {546, 357}, {546, 422}}};
constexpr Colorref kNameColour = 0xFFFFFF;
constexpr ScreenPoint kReadyNumberAt{282, 258};
constexpr Colorref kReadyColour = 0xCFE7E9;
constexpr ScreenPoint kMembersAt{734, 183};
constexpr Colorref kMembersColour = 0x4CEF20;
constexpr ScreenPoint kListClosePoint{800, 120};
constexpr ScreenPoint kCreatePoint{727, 477};
constexpr ScreenPoint kActionPoint{777, 477};
constexpr ScreenPoint kRecruitPoint{320, 479};
constexpr ScreenPoint kCancelPoint{417, 477};
constexpr ScreenPoint kSkipFirst{818, 577};
constexpr ScreenPoint kSkipSecond{977, 577};
constexpr ScreenPoint kTargetDialogClose{639, 186};
constexpr Area kCooldownBar{50, 116, 82, 129};
constexpr Colorref kCooldownGreen = 0x4CEF20;
constexpr Area kClearMark{5, 118, 15, 128};
constexpr Colorref kClearMarkColour = 0xC0E9E4;
constexpr ScreenPoint kClearPointA{145, 125};
constexpr ScreenPoint kClearPointB{125, 125};
constexpr ScreenPoint kClearConfirm{454, 355};
constexpr ScreenPoint kGoldAt{266, 14};
constexpr Colorref kGoldColour = 0x00FFFF;
constexpr ScreenPoint kResourceAt{128, 15};
constexpr Colorref kBarColour = 0xDAF3F3;
constexpr Area kTopBarNumbers{126, 13, 232, 29};
constexpr Colorref kTopBar = 0x101010;
constexpr Area kConfirmButton{486, 345, 517, 360};
constexpr ScreenPoint kConfirmPoint{502, 361};
constexpr Colorref kConfirmText = 0xB0FFFF;
constexpr int kRecruitGreySeconds = 5;
// A call for members stays in the world channel this long.
constexpr int kCallFreshSeconds = 10;
// Paying gold to clear the cooldown is a round trip to the server.
constexpr AppearDelay kPaymentTakes{1200, 1800};
// Counted in PartySecond ticks from the join: the countdown goes 3, 2, 1, 0 and the battle begins
// in the third tick.
constexpr int kLeaderStartsSeconds = 3;
// Both the gold needed before ClearButton answers and the amount taken on clear-confirm.
constexpr int kClearCost = 2;

using S = PartyState;
using P = Page<S>;

// Paying sets a flag and leaves cooldownSeconds to run on, so both must be tested: with 40 seconds
// left and the flag set, the cooldown is over.
bool CooldownOver(const S& s) {
    return s.cooldownCleared || s.cooldownSeconds == 0;
}
// The battle and its first result page hide the top bar's numbers.
bool InBattle(const S& s) {
    // The result flag counts too, because battling drops when the clock runs out while the first
    // result page is still up. Only leaving battle-result clears it.
    return s.battling || s.resultShown;
}

Mark<S> ConfirmButton() {
    return {kConfirmButton, kConfirmText};
}

// The battle begins: the top bar's numbers go at once, the playback's
// skip buttons show once it has loaded.
void BeginBattle(S& s) {
    // battleLeft has to be filled along with battling, since PartySecond ends a running battle as
    // soon as it finds battleLeft at 0.
    s.started = s.battling = true;
    s.battleLeft = s.battleSeconds;
    s.playbackLoading = true;
}

// The skip points answer through the playback once it has loaded; the first
// one turns the first result page to the second. Each jumps the playback
// ahead, and neither takes a click until the jump has shown.
std::vector<Target<S>> SkipTargets() {
    // Captures nothing, so the copies held by both targets stay valid after this function returns.
    auto during = [](const S& s, const GameState&) { return InBattle(s) && !s.playbackLoading; };
    return {{kSkipFirst,
             during,
             [](S& s, Act& act) {
                 // While the battle still runs the click leaves the party state alone. Once the
                 // result is up, this is the way to the battle-result page.
                 if (s.resultShown) act.next = "battle-result";
             },
             {},
             nullptr,
             std::nullopt,
             true},
            {kSkipSecond, during, nullptr, {}, nullptr, std::nullopt, true}};
}

// Paints "current/capacity" for the player's own party or for the joined row, and nothing during a
// battle.
Field<S> MembersPair(bool own) {
    return PaintField<S>([own](const S& s, const GameState&, ScreenImage& img) {
        if (InBattle(s)) return;
        // -1 means there is no pair to paint, which is the case without a joined row or once the
        // own pair is hidden.
        int current = -1, capacity = -1;
        // joinedRow is tested first because -1 cast to size_t would index far outside the rows.
        if (!own && s.joinedRow >= 0) {
            current = s.rows[static_cast<std::size_t>(s.joinedRow)].members;
            capacity = s.rows[static_cast<std::size_t>(s.joinedRow)].capacity;
        }
        // A negative limit keeps the pair up for good. A limit of 5 shows it while
        // secondsSinceCreated is 0 to 4 and hides it from 5 on.
        if (own && (s.pairHiddenAfterSeconds < 0 || s.secondsSinceCreated < s.pairHiddenAfterSeconds)) {
            current = s.ownMembers;
            capacity = s.ownCapacity;
        }
        if (current >= 0)
            PaintText(img, kMembersAt.x, kMembersAt.y, std::to_string(current) + "/" + std::to_string(capacity),
                      kMembersColour);
    });
}

// The covered area takes in the silver and grain text at kResourceAt but ends at x 232, left of
// the gold number at 266.
Mark<S> BattleCover() {
    return {kTopBarNumbers, kTopBar, [](const S& s) { return InBattle(s); }};
}

Target<S> Leave() {
    return {kActionPoint, [](const S& s, const GameState&) { return !InBattle(s); },
            [](S& s, Act& act) {
                // Resetting joinedRow also stops the leader's countdown in PartySecond, so no
                // battle begins after leaving. lastJoinedRow keeps the row.
                s.left = true;
                s.joinedRow = -1;
                s.created = false;
                act.Emit("party: left");
            },
            "party-list"};
}

Target<S> JoinRow(int k) {
    const auto row = static_cast<std::size_t>(k);
    return {kJoinPoints[row], [row](const S& s, const GameState&) { return s.rows[row].present && CooldownOver(s); },
            [row, k](S& s, Act& act) {
                PartyRowState& r = s.rows[row];
                // A full row, such as 5 of 5, goes to party-full before anything is changed, so no
                // join is recorded and no countdown starts.
                if (r.members >= r.capacity) {
                    act.next = "party-full";
                    return;
                }
                // Counts the player in, so a row listed with 3 of 5 shows 4/5 on the joined page.
                ++r.members;
                s.joinedRow = s.lastJoinedRow = k;
                s.leaderCountdown = kLeaderStartsSeconds;
                act.Emit("party: joined row " + std::to_string(k));
            },
            "party-joined"};
}

// The button sits at one of two points depending on whether the clear mark is shown. Both are
// registered and the markShown test lets just one answer. It needs a running cooldown, while
// JoinRow needs it over, so the two are never offered together.
Target<S> ClearButton(ScreenPoint at, bool markShown) {
    return {at,
            [markShown](const S& s, const GameState&) {
                return !CooldownOver(s) && s.gold >= kClearCost && s.clearMarkShown == markShown;
            },
            nullptr, "clear-popup"};
}

}  // namespace

// Gives code outside the unnamed namespace the same test the pages use, so it stays true through
// the first result page.
bool PartyInBattle(const PartyState& s) {
    return InBattle(s);
}

std::vector<Page<PartyState>> PartyPages() {
    return {
        P{std::string(kCityPage),
          false,
          {{kCooldownBar, kCooldownGreen, [](const S& s) { return CooldownOver(s); }},
           {kClearMark, kClearMarkColour, [](const S& s) { return s.clearMarkShown; }}},
          {PaintField<S>([](const S&, const GameState& g, ScreenImage& img) {
               // Each number is capped at 9999999 before it is joined into the text: 12000000
               // silver and 500 grain give "9999999-500".
               PaintText(
                   img, kResourceAt.x, kResourceAt.y,
                   std::to_string(std::min(g.silver, 9999999LL)) + "-" + std::to_string(std::min(g.grain, 9999999LL)),
                   kBarColour);
           }),
           NumberField<S>(kGoldAt.x, kGoldAt.y, kGoldColour, [](const S& s) { return s.gold; })},
          {{kAttackPoint, [](const S& s, const GameState&) { return s.listOffered; }, nullptr, "party-list"}}},
        P{"party-list",
          true,
          {},
          {NumberField<S>(kReadyNumberAt.x, kReadyNumberAt.y, kReadyColour,
                          [](const S& s) { return s.readyShown ? 4 : -1; }),
           PaintField<S>([](const S& s, const GameState&, ScreenImage& img) {
               // kNameAt has four entries, so the state must not hold more rows than that.
               for (std::size_t k = 0; k < s.rows.size(); ++k)
                   if (s.rows[k].present) PaintCounts(img, kNameAt[k].x, kNameAt[k].y, s.rows[k].name, kNameColour);
           })},
          {JoinRow(0),
           JoinRow(1),
           JoinRow(2),
           JoinRow(3),
           {kListClosePoint, nullptr, nullptr, "target-dialog"},
           {kCreatePoint, nullptr,
            [](S& s, Act& act) {
                // Returns before any state changes, so a refused creation is not counted in
                // partiesCreated and no party clock starts.
                if (s.createRefused) {
                    act.next = "create-refused";
                    return;
                }
                s.created = true;
                ++s.partiesCreated;
                s.ownMembers = s.ownMembersAtStart;
                // The hiding of the members pair and the rhythm of arriving members are both
                // measured from this zero.
                s.secondsSinceCreated = 0;
                // Must be cleared for a new party, or its first press of the start button would be
                // taken as the second one and leave.
                s.startPressed = false;
                act.Emit("party: created");
            },
            "party-own"},
           ClearButton(kClearPointA, true),
           ClearButton(kClearPointB, false)}},
        P{"party-full",
          false,
          {ConfirmButton()},
          {},
          {{kConfirmPoint, nullptr, [](S&, Act& a) { a.instant = true; }, "party-list"}}},
        P{"create-refused",
          false,
          {ConfirmButton()},
          {},
          {{kConfirmPoint, nullptr, [](S&, Act& a) { a.instant = true; }, "party-list"}}},
        P{"clear-popup",
          false,
          {ConfirmButton()},
          {},
          {{kConfirmPoint, nullptr, [](S&, Act& a) { a.instant = true; }, "clear-confirm"}}},
        P{"clear-confirm",
          false,
          {},
          {},
          {{kClearConfirm, nullptr,
            [](S& s, Act& act) {
                // The gold is not tested again here; ClearButton asked for it before opening the
                // popups that lead to this page.
                s.gold -= kClearCost;
                s.goldPaid += kClearCost;
                s.cooldownCleared = true;
                act.Emit("party: cooldown cleared");
            },
            "party-list", nullptr, kPaymentTakes}}},
        P{"target-dialog", false, {}, {}, {{kTargetDialogClose, nullptr, nullptr, std::string(kCityPage)}}},
        P{"party-joined",
          true,
          {BattleCover()},
          {MembersPair(false)},
          [] {
              // The list is built by a lambda called on the spot, because the shared skip targets
              // come as a vector and the page's own targets are appended to it.
              std::vector<Target<S>> t = SkipTargets();
              t.push_back(Leave());
              return t;
          }()},
        P{"party-own",
          true,
          {BattleCover()},
          {MembersPair(true)},
          [] {
              std::vector<Target<S>> t = SkipTargets();
              // The call for members greys out for a few seconds.
              t.push_back({kRecruitPoint,
                           [](const S& s, const GameState&) { return !InBattle(s) && s.recruitGreySeconds == 0; },
                           [](S& s, Act&) {
                               ++s.recruits;
                               s.recruitGreySeconds = kRecruitGreySeconds;
                               s.callFreshSeconds = kCallFreshSeconds;
                           },
                           {}});
              t.push_back({kCancelPoint, [](const S& s, const GameState&) { return !InBattle(s); },
                           [](S& s, Act& act) {
                               s.cancelled = true;
                               s.created = false;
                               act.Emit("party: given up");
                           },
                           "party-list"});
              t.push_back({kActionPoint,
                           [](const S& s, const GameState&) { return !InBattle(s); },
                           [](S& s, Act& act) {
                               // Startpressed makes one button do two things: the first press
                               // tries to start, the next one leaves the party for the list.
                               if (s.startPressed) {  // pressed again: leaves
                                   s.left = true;
                                   s.created = false;
                                   act.next = "party-list";
                                   return;
                               }
                               s.startPressed = true;
                               // A start that is not allowed stays on this page with startPressed
                               // already set, so pressing again leaves.
                               if (!s.startAllowed) return;
                               BeginBattle(s);
                               act.Emit("party: battle started");
                           },
                           {}});
              t.push_back({kListClosePoint, [](const S& s, const GameState&) { return !InBattle(s); },
                           [](S& s, Act&) {
                               // Closing the window gives up the party as well, but ends at the
                               // target dialog rather than the list.
                               s.left = true;
                               s.created = false;
                           },
                           "target-dialog"});
              return t;
          }()},
        P{"battle-result",
          false,
          {{kTopBarNumbers, kTopBar}},
          {},
          {{kSkipSecond, nullptr,
            [](S& s, Act& act) {
                // Ends what InBattle reports, so the skip points go dead. Clearing joinedRow and
                // created with it keeps PartySecond from starting another battle for the finished
                // party.
                s.resultShown = false;
                s.joinedRow = -1;
                s.created = false;
                ++s.battles;
                act.Emit("party: battle over");
            },
            std::string(kCityPage)}}},
    };
}

// Advances the state by one second and returns whether anything moved. The order of the blocks
// matters, since a battle begun in the middle is already counted by the last one.
bool PartySecond(PartyState& s) {
    bool changed = false;
    auto down = [&changed](int& n) {
        if (n > 0) {
            --n;
            changed = true;
        }
    };
    down(s.cooldownSeconds);
    down(s.recruitGreySeconds);
    // Runs before the leader can start a battle below, so a battle begun in this tick keeps
    // loading until the next one.
    if (s.playbackLoading) {
        s.playbackLoading = false;
        changed = true;
    }
    if (s.created && !InBattle(s)) {
        ++s.secondsSinceCreated;
        // The call is tested before it is counted down, so a fresh call of 10 covers ten ticks.
        // Made right after creation with memberEverySeconds at 5, it brings members at seconds 5
        // and 10. Zero or less brings none and also avoids a division by zero.
        if (s.memberEverySeconds > 0 && s.callFreshSeconds > 0 && s.secondsSinceCreated % s.memberEverySeconds == 0)
            s.ownMembers = std::min(s.ownMembers + 1, s.ownCapacity);
        down(s.callFreshSeconds);
        changed = true;
    }
    // leaderCountdown stays at 0 after the start, so without the InBattle test each tick would
    // begin the battle anew and refill battleLeft.
    if (s.joinedRow >= 0 && !InBattle(s) && s.rows[static_cast<std::size_t>(s.joinedRow)].leaderStarts) {
        down(s.leaderCountdown);
        if (s.leaderCountdown == 0) BeginBattle(s);
    }
    if (s.battling) {
        // For a leader's start this already takes one second in the starting tick: with
        // battleSeconds at 5, the battle begins in tick 3 after the join and the result is up in
        // tick 7.
        down(s.battleLeft);
        if (s.battleLeft == 0) {
            s.battling = false;
            s.resultShown = true;
        }
        changed = true;
    }
    return changed;
}

std::unique_ptr<PartyFamily> MakePartyFamily() {
    auto family = std::make_unique<PartyFamily>("party", PartyPages());
    // Every second of game time.
    family->OnTick([](S& s, Act&) { return PartySecond(s); });
    return family;
}

void RegisterPartyScreens(SimGame& game) {
    // The list opens from a dungeon target's dialog, none of which is up.
    auto party = MakePartyFamily();
    // Switches off the city page's attack point, the one way from the city to the list. This is
    // done before the family is moved into the game; a family straight from MakePartyFamily keeps
    // its own setting.
    party->Edit([](PartyState& s) { s.listOffered = false; });
    game.AddScreen(std::move(party));
}

}  // namespace zrv::sim
