/*
 * Builds the simulated dungeon screens on one DungeonState. The campaign's and the party's pages,
 * written for their own states, are lifted onto it, and the target dialog, cave areas and festival
 * pages are added beside them. A click leads from the stage map, through a cave area if the target
 * has one, to the target's dialog, and from there to an attack or to the party list. openTarget,
 * openArea and partyTarget carry the choice from page to page, while orders and the cooldown are
 * shared by solo, party and festival attacks. DungeonSecond moves the clocks on, and
 * RegisterDungeonScreens fills in the full set of targets and adds orders, timed events and the
 * daily reset.
 */
#include "sim/screen_dungeon.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <utility>

namespace zrv::sim {

namespace {

// ---- the game's layout ----
// A target's dialog over the stage map.
constexpr Area kDialog{440, 180, 660, 340};
constexpr Colorref kDialogColour = 0x283848;
constexpr ScreenPoint kDialogClose{639, 186};
constexpr ScreenPoint kRemainingAt{462, 321};
constexpr Colorref kRemainingText = 0xFFFFFF;
constexpr ScreenPoint kAttackPoint{549, 295};
// kAttackPoint is this area's top-left corner, so moving the button means moving both. The
// festival NPC's dialog uses the same point and area.
constexpr Area kAttackButton{549, 295, 618, 312};
constexpr Colorref kButtonText = 0xB0FFFF;
// Seconds. SpendOrder starts it for solo, party and festival attacks alike.
constexpr int kCooldownAfterAttack = 30;
// Leaves a cave area for the stage map.
constexpr ScreenPoint kAreaExit{500, 579};
constexpr int kBattleSeconds = 8;
// Seconds after the stage map is opened from the city or the stage list in which its targets
// refuse clicks.
constexpr int kNpcsLoadSeconds = 3;
// The top-right toolbar.
constexpr ColourTriple kToolbarPattern{0x9AF3EE, 0x1DC4A6, 0x1F9D7F};
constexpr ScreenPoint kToolbarPatternAt{822, 52};
constexpr ScreenPoint kToolbarPoint{830, 66};
// The festival: the icon's three looks, the event map's ready number, its
// entry, the notice after it with an optional bonus, an NPC's dialogs.
constexpr ColourTriple kFestivalLooks[3] = {
    {0xFF3F39, 0xFF0806, 0xB13731}, {0xE14155, 0xD4253A, 0xC62D3A}, {0xC98AFC, 0x984DD4, 0xB16CE6}};
constexpr ScreenPoint kEventReadyAt{430, 292};
constexpr Colorref kEventReadyColour = 0x00CBFE;
constexpr ScreenPoint kEventEnter{262, 382};
constexpr Area kBonusMark{544, 405, 558, 419};
constexpr Colorref kBonusColour = 0x00DDFF;
constexpr ScreenPoint kBonusPoint{550, 413};
constexpr Area kEventDoneButton{570, 330, 596, 347};

// ---- the whole game's dungeons ----
// The elite NPCs: stage, point on its map.
struct GameElite {
    int stage;
    ScreenPoint at;
};
constexpr std::array<GameElite, 28> kGameElites{{
    {32, {690, 210}}, {32, {777, 339}}, {32, {812, 391}}, {31, {720, 250}}, {31, {738, 136}}, {31, {666, 166}},
    {29, {750, 124}}, {29, {799, 173}}, {28, {662, 194}}, {28, {614, 225}}, {27, {597, 246}}, {27, {547, 280}},
    {26, {631, 261}}, {26, {520, 192}}, {25, {460, 166}}, {25, {401, 200}}, {24, {842, 331}}, {24, {801, 297}},
    {23, {699, 214}}, {23, {636, 246}}, {22, {450, 119}}, {22, {513, 218}}, {21, {915, 368}}, {21, {840, 431}},
    {20, {811, 410}}, {20, {808, 339}}, {19, {749, 217}}, {19, {801, 250}},
}};
// The caves: party or alone, stage, the map's point of the cave area, the
// cave in its area.
struct GameCave {
    bool party;
    int stage;
    // Two caves belong to the same area when these points are exactly equal. StageTargets and
    // AreaTargets compare them, so a typo of one pixel would split an area in two.
    ScreenPoint area;
    ScreenPoint at;
};
// The stage 17 entries share {539, 120}: the map shows one point for them, and the area behind it
// shows both caves.
constexpr std::array<GameCave, 17> kGameCaves{{
    {true, 35, {916, 321}, {600, 300}},
    {true, 32, {932, 257}, {520, 250}},
    {true, 26, {750, 99}, {625, 235}},
    {true, 25, {673, 13}, {509, 239}},
    {true, 24, {756, 121}, {558, 251}},
    {true, 23, {555, 111}, {507, 216}},
    {true, 21, {657, 501}, {620, 270}},
    {false, 17, {539, 120}, {598, 269}},
    {false, 17, {539, 120}, {544, 307}},
    {false, 16, {651, 255}, {608, 253}},
    {false, 16, {651, 255}, {560, 286}},
    {false, 14, {634, 344}, {552, 231}},
    {false, 14, {634, 344}, {524, 288}},
    {false, 13, {557, 95}, {549, 189}},
    {false, 13, {557, 95}, {552, 263}},
    {false, 11, {916, 385}, {527, 164}},
    {false, 11, {916, 385}, {476, 229}},
}};
// The corps dungeons (party targets): stage, point on its map.
constexpr std::array<GameElite, 42> kGameCorpsDungeons{{
    {8, {830, 250}},  {9, {783, 129}},  {10, {854, 179}}, {11, {878, 184}}, {12, {813, 203}}, {13, {712, 165}},
    {14, {747, 426}}, {15, {486, 110}}, {16, {821, 253}}, {17, {667, 142}}, {18, {741, 85}},  {49, {860, 150}},
    {50, {835, 218}}, {51, {860, 150}}, {52, {776, 417}}, {53, {837, 111}}, {54, {871, 187}}, {19, {733, 98}},
    {20, {893, 409}}, {21, {930, 282}}, {22, {368, 150}}, {23, {588, 198}}, {24, {897, 279}}, {25, {519, 126}},
    {26, {577, 226}}, {27, {718, 128}}, {28, {743, 143}}, {29, {657, 95}},  {30, {765, 155}}, {31, {829, 237}},
    {32, {783, 181}}, {33, {628, 176}}, {34, {756, 212}}, {35, {812, 186}}, {36, {805, 267}}, {37, {796, 450}},
    {38, {772, 156}}, {39, {797, 300}}, {40, {473, 150}}, {41, {905, 215}}, {42, {709, 132}}, {43, {758, 130}},
}};
// Both the starting count and the daily maximum of a target.
constexpr int kDailyAttempts = 3;
// The festival's NPCs on its event map, and their attacks a day.
constexpr std::array<ScreenPoint, 2> kGameFestivalNpcs{{{400, 250}, {600, 300}}};
constexpr int kFestivalAttacks = 3;
// An order comes back this often, up to the maximum.
constexpr std::int64_t kOrderEverySeconds = 600;

using S = DungeonState;
using P = Page<S>;
using C = CampaignState;

// ---- the campaign's pages on the dungeon's state ----

// A campaign effect on the dungeon's state: its further changes are kept
// for the dungeon's state.
std::function<void(S&, Act&)> LiftEffect(std::function<void(C&, Act&)> f) {
    // An empty effect stays empty, so code that tests a lifted effect before calling it still
    // works.
    if (!f) return nullptr;
    return [f = std::move(f)](S& s, Act& act) {
        // The effect runs on an Act of its own so that its delayed changes, which expect a C, can
        // be caught and queued again for an S. It starts from the same next page, and its text
        // goes straight to the outer Act; the other results are copied back below.
        Act inner(act.game, act.rng, act.next, [&act](std::string text) { act.Emit(std::move(text)); });
        f(s, inner);
        act.next = inner.next;
        act.instant = inner.instant;
        act.redraw = inner.redraw;
        act.delay = inner.delay;
        act.handOff = inner.handOff;
        for (const Act::LaterChange& l : inner.LaterChanges()) {
            auto change = l.change;
            act.Later<S>(l.ms, [change](S& st) {
                // The change was registered for a C, so it must get the address of the C part of
                // the state, which the reference conversion gives.
                C& c = st;
                change(&c);
            });
        }
    };
}

// Marks, fields and the allowed and shown tests need no wrapper, because a callback that reads a C
// also accepts an S. Effects go through LiftEffect for the sake of their delayed changes. The
// moving targets are not copied; a page that needs them gets them afterwards, as the stage map
// does.
P LiftPage(const Page<C>& p) {
    P out;
    out.name = p.name;
    out.window = p.window;
    out.building = p.building;
    out.then = p.then;
    out.thenDelay = p.thenDelay;
    for (const Mark<C>& m : p.marks) {
        Mark<S> lifted{m.area, m.colour, nullptr};
        if (m.when) lifted.when = m.when;
        out.marks.push_back(lifted);
    }
    for (const Field<C>& f : p.fields) out.fields.push_back({f.paint});
    for (const Target<C>& t : p.targets) {
        Target<S> lifted;
        lifted.at = t.at;
        if (t.allowed) lifted.allowed = t.allowed;
        lifted.effect = LiftEffect(t.effect);
        lifted.next = t.next;
        if (t.shown) lifted.shown = t.shown;
        lifted.delay = t.delay;
        lifted.waits = t.waits;
        out.targets.push_back(lifted);
    }
    return out;
}

// Returns null for an unknown name, otherwise a pointer into the vector. Adding a page can move
// the others in memory, so a pointer or reference from here must not be used after the next
// push_back.
P* FindPage(std::vector<P>& pages, std::string_view name) {
    for (P& p : pages)
        if (p.name == name) return &p;
    return nullptr;
}

// ---- orders and battles ----

bool HasOrders(const S& s) {
    return s.orders > 0 || s.freeOrders > 0;
}

void SpendOrder(S& s) {
    // Free orders go first. With 1 free order and 5 others, the first call leaves 0 and 5 and
    // turns freeNpcOrders off; the second leaves 0 and 4.
    if (s.freeOrders > 0) {
        --s.freeOrders;
        ++s.freeOrdersSpent;
    } else {
        --s.orders;
    }
    s.freeNpcOrders = s.freeOrders > 0;
    ++s.attacks;
    s.cooldownSeconds = kCooldownAfterAttack;
}

bool InArea(const DungeonTarget& t) {
    // {-1, -1} stands for no area, both in a target and in openArea; only x is tested.
    return t.area.x >= 0;
}

bool Same(ScreenPoint a, ScreenPoint b) {
    return a.x == b.x && a.y == b.y;
}

// A target's dialog opens.
Target<S> OpenDialog(const S& s, std::size_t k) {
    // Clicks wait until the map stands still and its NPCs have been drawn. The index k is
    // captured, not a reference, so it stays good only while the order of s.targets does.
    return {s.targets[k].at, [](const S& st, const GameState&) { return st.barShown && !st.panning && st.npcsIn == 0; },
            [k](S& st, Act&) {
                st.openTarget = static_cast<int>(k);
                // A target on the open map forgets the last cave area. Otherwise the end of its
                // battle would lead to that area, since the battle page decides by openArea.
                if (!InArea(st.targets[k])) st.openArea = {-1, -1};
                st.dialogsOpened.push_back(static_cast<int>(k));
            },
            "target"};
}

// A party target's attack button opens the list of open parties over its
// dialog, the visit's party afresh.
void OpenPartyList(S& s, Act& act) {
    // Remembered apart from openTarget because the order and the attempt are charged only when the
    // party's battle is over, in PartyStore.
    s.partyTarget = s.openTarget;
    PartyState& p = s.party;
    p.joinedRow = -1;
    p.created = false;
    p.startPressed = p.battling = p.resultShown = p.playbackLoading = false;
    p.cooldownCleared = false;
    act.next = "party-list";
}

// The attack button of a target's dialog. A party target's button answers
// while the cooldown runs: the party waits for it, not the button.
Target<S> AttackTarget() {
    return {kAttackPoint,
            [](const S& s, const GameState&) {
                if (s.openTarget < 0) return false;
                const DungeonTarget& t = s.targets[static_cast<std::size_t>(s.openTarget)];
                // The order and the attempt are needed in both cases; only a solo target also
                // waits for the cooldown to reach 0.
                return HasOrders(s) && (t.party || s.cooldownSeconds == 0) && t.attempts > 0;
            },
            [](S& s, Act& act) {
                DungeonTarget& t = s.targets[static_cast<std::size_t>(s.openTarget)];
                if (t.party) {
                    OpenPartyList(s, act);
                    return;
                }
                // A lost attack costs no order, attempt or cooldown. The dialog stays open on the
                // same target, so the next click can try again.
                if (s.attacksLost > 0) {
                    --s.attacksLost;
                    act.next = "target";
                    act.Emit("dungeon: attack lost on stage " + std::to_string(t.stage));
                    return;
                }
                SpendOrder(s);
                ++t.attacked;
                ++s.battles;
                s.stagesAttacked.push_back(t.stage);
                // A lost battle has already cost the order and started the cooldown, but the
                // target keeps its attempt: with 3 attempts left it still has 3, while a won
                // battle leaves 2.
                if (s.battlesToLose > 0) {
                    --s.battlesToLose;
                    ++s.battlesLost;
                    act.Emit("dungeon: battle lost on stage " + std::to_string(t.stage));
                } else {
                    --t.attempts;
                    act.Emit("dungeon: stage " + std::to_string(t.stage) + " target attacked");
                }
                s.openTarget = -1;
                act.next = InArea(t) ? "cave-area" : "stage-map";
                // When battles are played, the loading page replaces the destination chosen above.
                // The way back to a cave area is then found at the end of the battle, from
                // openArea.
                if (s.playBattles) {
                    s.battleSecondsLeft = kBattleSeconds;
                    act.next = "battle-loading";
                }
            },
            "stage-map"};
}

// The targets of the stage showing, and the points of its cave areas,
// where the map draws them.
std::vector<Target<S>> StageTargets(const S& s) {
    // Open-map targets get a dialog each, caves one point per area. Stage 17 has two caves in one
    // area and one corps dungeon, so three entries give two points. A cave's own point is left out
    // here, as it is a position inside the area's page.
    std::vector<Target<S>> out;
    std::vector<ScreenPoint> areas;
    for (std::size_t k = 0; k < s.targets.size(); ++k) {
        const DungeonTarget& t = s.targets[k];
        if (t.stage != s.stage) continue;
        if (!InArea(t)) {
            out.push_back(OpenDialog(s, k));
            continue;
        }
        bool listed = false;
        for (ScreenPoint a : areas) listed = listed || Same(a, t.area);
        if (listed) continue;
        areas.push_back(t.area);
        const ScreenPoint area = t.area;
        // Unlike a target's dialog, an area's point does not wait for npcsIn.
        out.push_back({area, [](const S& st, const GameState&) { return st.barShown && !st.panning; },
                       [area](S& st, Act&) {
                           st.openArea = area;
                           ++st.areasOpened;
                       },
                       "cave-area"});
    }
    return out;
}

// The targets of the cave area shown.
std::vector<Target<S>> AreaTargets(const S& s) {
    std::vector<Target<S>> out;
    for (std::size_t k = 0; k < s.targets.size(); ++k)
        if (s.targets[k].stage == s.stage && InArea(s.targets[k]) && Same(s.targets[k].area, s.openArea))
            out.push_back(OpenDialog(s, k));
    return out;
}

void PaintTargetDialog(const S& s, const GameState&, ScreenImage& img) {
    FillRect(img, kDialog.left, kDialog.top, kDialog.right, kDialog.bottom, kDialogColour);
    if (s.openTarget < 0) return;
    const DungeonTarget& t = s.targets[static_cast<std::size_t>(s.openTarget)];
    // pairHidden leaves out just the numbers, not the button. Two attempts left of three paint as
    // "2-3", and a count below zero paints as 0.
    if (!t.pairHidden)
        PaintText(img, kRemainingAt.x, kRemainingAt.y,
                  std::to_string(std::max(t.attempts, 0)) + "-" + std::to_string(t.maxAttempts), kRemainingText);
    // The button is painted by attempts alone. A running cooldown or a lack of orders leaves it
    // visible, and the click is refused by the test in AttackTarget.
    if (t.attempts > 0)
        FillRect(img, kAttackButton.left, kAttackButton.top, kAttackButton.right, kAttackButton.bottom, kButtonText);
}

// ---- the party list ----

// The party as its pages see it: the cooldown is the campaign's, the gold
// the player's.
PartyState PartyView(const S& s, const GameState& game) {
    // Works on a copy, so a page's test or painter cannot change the state. The cooldown and gold
    // stored in s.party may be stale and are replaced on each view.
    PartyState p = s.party;
    p.cooldownSeconds = s.cooldownSeconds;
    // The party counts gold in an int, so a larger balance is capped: with a 32-bit int,
    // 3000000000 is seen as 2147483647.
    p.gold = static_cast<int>(std::clamp<long long>(game.gold, 0, INT_MAX));
    return p;
}

// What a party page's click did, back on the dungeon's state: gold paid,
// the cooldown cleared, and a battle fought to its end, which is the
// target's (an order, an attempt, the cooldown after an attack).
void PartyStore(S& s, GameState& game, const PartyState& before, const PartyState& after, Act& act) {
    // Only the difference is applied, which keeps the part of the balance above the cap. A balance
    // of 3000000000 is seen as 2147483647; paying 100 leaves 2147483547 in the view, and the
    // player has 2999999900.
    game.gold += after.gold - before.gold;
    // The party's battle counter tells whether this click finished a battle; it is compared before
    // and after, so it needs no reset between visits.
    const bool won = after.battles > before.battles;
    s.party = after;
    // The flag is used up by this click. Left set, it would clear the cooldown again at the next
    // one. Clearing also comes before SpendOrder, so the cooldown of a battle just fought stands.
    s.party.cooldownCleared = false;
    if (after.cooldownCleared) s.cooldownSeconds = 0;
    if (!won || s.partyTarget < 0) return;
    DungeonTarget& t = s.targets[static_cast<std::size_t>(s.partyTarget)];
    SpendOrder(s);
    --t.attempts;
    ++t.attacked;
    ++s.battles;
    ++s.partyBattles;
    s.stagesAttacked.push_back(t.stage);
    act.Emit("dungeon: stage " + std::to_string(t.stage) + " party battle fought");
}

// Where the dungeon's view goes when the party's pages leave for the city:
// back to the target's area or the stage map.
std::string AfterParty(S& s) {
    // Falls back to the open dialog's target when no party target is set. Both are reset before
    // the return, so k has to be read first.
    const int k = s.partyTarget >= 0 ? s.partyTarget : s.openTarget;
    s.partyTarget = s.openTarget = -1;
    return k >= 0 && InArea(s.targets[static_cast<std::size_t>(k)]) ? "cave-area" : "stage-map";
}

Target<S> LiftPartyTarget(const Target<PartyState>& t) {
    Target<S> out;
    out.at = t.at;
    out.delay = t.delay;
    out.waits = t.waits;
    out.next = t.next;
    if (t.allowed) out.allowed = [f = t.allowed](const S& s, const GameState& g) { return f(PartyView(s, g), g); };
    if (t.shown) out.shown = [f = t.shown](const S& s, const GameState& g) { return f(PartyView(s, g), g); };
    out.effect = [f = t.effect](S& s, Act& act) {
        const PartyState before = PartyView(s, act.game);
        PartyState after = before;
        if (f) f(after, act);
        // Must run before AfterParty and the reset of partyTarget below, since it charges the
        // battle to that target.
        PartyStore(s, act.game, before, after, act);
        // The city and the target dialog of the party's own page set are not added here, so an
        // effect that leads to either is sent to the dungeon's matching page.
        if (act.next == kCityPage) {
            act.next = AfterParty(s);
        } else if (act.next == "target-dialog") {
            act.next = "target";  // the target's dialog behind the list
            s.partyTarget = -1;
        }
    };
    return out;
}

// The campaign's view around a party page, but for the top bar's numbers,
// which a party battle hides.
Field<S> PartyViewField(const std::vector<Field<C>>& view) {
    return PaintField<S>([view](const S& s, const GameState& game, ScreenImage& img) {
        if (PartyInBattle(s.party)) return;
        for (const Field<C>& f : view) f.paint(s, game, img);
    });
}

void AddPartyPages(std::vector<P>& pages) {
    const std::vector<Field<C>> view = CampaignViewFields();
    for (const Page<PartyState>& p : PartyPages()) {
        if (p.name == kCityPage || p.name == "target-dialog") continue;
        P out;
        out.name = p.name;
        out.window = p.window;
        out.then = p.then;
        out.thenDelay = p.thenDelay;
        // The campaign's view goes in first, so that the party page's own fields come after it.
        out.fields.push_back(PartyViewField(view));
        for (const Mark<PartyState>& m : p.marks) {
            Mark<S> lifted{m.area, m.colour, nullptr};
            // A mark's test gets no game, so a blank GameState stands in. A party mark must
            // therefore not depend on the player's gold.
            if (m.when) lifted.when = [f = m.when](const S& s) { return f(PartyView(s, GameState{})); };
            out.marks.push_back(lifted);
        }
        for (const Field<PartyState>& f : p.fields)
            out.fields.push_back(PaintField<S>([paint = f.paint](const S& s, const GameState& g, ScreenImage& img) {
                paint(PartyView(s, g), g, img);
            }));
        for (const Target<PartyState>& t : p.targets) out.targets.push_back(LiftPartyTarget(t));
        pages.push_back(std::move(out));
    }
}

// ---- the festival ----

std::vector<Target<S>> FestivalNpcTargets(const S& s) {
    std::vector<Target<S>> out;
    for (std::size_t k = 0; k < s.festivalNpcs.size(); ++k) {
        out.push_back({s.festivalNpcs[k].at, nullptr,
                       [k](S& st, Act& act) {
                           st.openNpc = static_cast<int>(k);
                           // An NPC with no attacks left opens the notice instead of its dialog,
                           // so the attack there need not check left. From 3 attacks, the fourth
                           // click of the day ends here.
                           if (st.festivalNpcs[k].left <= 0) act.next = "event-done";
                       },
                       "event-npc"});
    }
    return out;
}

}  // namespace

// The order of steps matters. References into the campaign's pages are used up before the first
// page is added, and the shared view is put in last, when the pages it goes into exist.
std::unique_ptr<DungeonFamily> MakeDungeonFamily() {
    std::vector<P> pages;
    for (const Page<C>& p : CampaignPages(false)) pages.push_back(LiftPage(p));

    P& city = *FindPage(pages, kCityPage);
    city.fields.push_back(PaintField<S>([](const S& s, const GameState&, ScreenImage& img) {
        if (s.toolbarOpen && !s.gameToolbar)
            PaintTriple(img, kToolbarPatternAt.x, kToolbarPatternAt.y, kToolbarPattern.c0, kToolbarPattern.c1,
                        kToolbarPattern.c2);
        if (s.festivalOn && s.festivalShowsIn == 0) {
            // The remainder wraps the look's number onto the three looks, so 3 shows the first one
            // again.
            const ColourTriple& look = kFestivalLooks[s.festivalLook % 3];
            PaintTriple(img, s.festivalIconAt.x, s.festivalIconAt.y, look.c0, look.c1, look.c2);
        }
    }));
    city.targets.push_back({kToolbarPoint, nullptr, [](S& s, Act&) { s.toolbarOpen = true; }, "",
                            [](const S& s, const GameState&) { return !s.toolbarOpen && !s.gameToolbar; }});
    city.moving = [](const S& s) {
        std::vector<Target<S>> out;
        // The same condition as the icon's painting above: no click point before the icon is
        // there.
        if (!s.festivalOn || s.festivalShowsIn > 0) return out;
        // The event map loads for a while after the icon's click.
        out.push_back({s.festivalIconAt, nullptr,
                       [](S& st, Act& act) {
                           const auto ms = static_cast<std::uint32_t>(st.eventLoadMs);
                           // With eventLoadMs at 1500 the delay runs from 1500 to 1700 ms.
                           act.delay = AppearDelay{ms, ms + 200};
                       },
                       "event-entry"});
        return out;
    };

    // A stage's map shown afresh draws its NPCs a few seconds later.
    for (P* page : {FindPage(pages, kCityPage), FindPage(pages, "stage-list")}) {
        for (Target<S>& t : page->targets) {
            // Matches the page named in the target itself. Coming back from a dialog, a cave area
            // or a battle goes through other pages and does not start the wait again.
            if (t.next != "stage-map") continue;
            t.effect = [shows = t.effect](S& s, Act& act) {
                if (shows) shows(s, act);
                s.npcsIn = kNpcsLoadSeconds;
            };
        }
    }

    // A battle in a cave ends in its area.
    for (Target<S>& skip : FindPage(pages, "battle")->targets) {
        skip.effect = [over = skip.effect](S& s, Act& act) {
            over(s, act);
            if (act.next == "stage-map" && s.openArea.x >= 0) act.next = "cave-area";
        };
    }

    P& stageMap = *FindPage(pages, "stage-map");
    // Computed from the state rather than listed, as the targets depend on the stage showing.
    stageMap.moving = StageTargets;

    pages.push_back(P{"target",
                      false,
                      {},
                      {PaintField<S>(PaintTargetDialog)},
                      {AttackTarget(),
                       {kDialogClose, nullptr,
                        [](S& s, Act& act) {
                            if (s.openTarget >= 0 && InArea(s.targets[static_cast<std::size_t>(s.openTarget)]))
                                act.next = "cave-area";
                            // Cleared last, because the choice between area and map above still
                            // needs it.
                            s.openTarget = -1;
                        },
                        "stage-map"}}});
    P caveArea{"cave-area",
               true,
               {},
               {},
               {{kAreaExit, nullptr,
                 [](S& s, Act&) {
                     // Back on the map no area is open, and later page choices that read openArea
                     // must see that.
                     s.openArea = {-1, -1};
                     ++s.areaExits;
                 },
                 "stage-map"}}};
    caveArea.moving = AreaTargets;
    pages.push_back(caveArea);

    pages.push_back(P{"event-entry",
                      true,
                      {},
                      {NumberField<S>(kEventReadyAt.x, kEventReadyAt.y, kEventReadyColour,
                                      [](const S& s) { return static_cast<long long>(s.festivalNpcs.size()) + 1; })},
                      {{kEventEnter, nullptr, nullptr, "event-notice"}}});
    pages.push_back(P{"event-notice",
                      false,
                      {{kBonusMark, kBonusColour, [](const S& s) { return s.bonusOffered; }}},
                      {},
                      {{kBonusPoint, nullptr,
                        [](S& s, Act& act) {
                            // One flag drives the mark and the click point, so both go away
                            // together and the bonus can't be taken twice.
                            s.bonusOffered = false;
                            ++s.bonusesTaken;
                            act.redraw = true;  // the bonus plays out before the prompt takes a click
                            act.Emit("festival: bonus taken");
                        },
                        "", [](const S& s, const GameState&) { return s.bonusOffered; }},
                       {kDialogClose, nullptr, nullptr, "event-map"}}});
    P eventMap{"event-map", true, {}, {}, {}};
    eventMap.moving = FestivalNpcTargets;
    pages.push_back(eventMap);
    pages.push_back(
        P{"event-npc",
          false,
          {{kAttackButton, kButtonText}},
          {},
          {{kAttackPoint, [](const S& s, const GameState&) { return s.openNpc >= 0 && s.cooldownSeconds == 0; },
            [](S& s, Act& act) {
                // Orders are not part of the button's test, unlike in a target's dialog: the click
                // is accepted and spends nothing.
                if (!HasOrders(s)) {  // the game says so and closes the dialog
                    s.openNpc = -1;
                    act.Emit("festival: no orders");
                    return;
                }
                FestivalNpc& n = s.festivalNpcs[static_cast<std::size_t>(s.openNpc)];
                // Starts the shared cooldown too, so an attack on a festival NPC also delays the
                // next solo attack on a dungeon target.
                SpendOrder(s);
                --n.left;
                ++n.attacked;
                ++s.battles;
                s.openNpc = -1;
                act.Emit("festival: npc attacked");
            },
            "event-map"}}});
    pages.push_back(P{"event-done",
                      false,
                      {{kEventDoneButton, kButtonText}},
                      {},
                      {{kDialogClose, nullptr, [](S& s, Act&) { s.openNpc = -1; }, "event-map"}}});

    AddPartyPages(pages);

    // The campaign's view shows around its own pages: the whole game dims
    // the city behind them.
    const std::vector<Field<C>> view = CampaignViewFields();
    for (const char* name :
         {"target", "cave-area", "event-entry", "event-notice", "event-map", "event-npc", "event-done"}) {
        P& page = *FindPage(pages, name);
        // Put before the page's own fields, so the dialog's numbers and boxes are painted over the
        // view and not hidden by it. Party pages already have theirs.
        page.fields.insert(page.fields.begin(),
                           PaintField<S>([view](const S& s, const GameState& game, ScreenImage& img) {
                               for (const Field<C>& f : view) f.paint(s, game, img);
                           }));
    }

    auto family = std::make_unique<DungeonFamily>("dungeon", std::move(pages));
    family->OnTick([](S& s, Act&) { return DungeonSecond(s); });
    return family;
}

// Lets one second pass and returns whether anything changed.
bool DungeonSecond(DungeonState& s) {
    bool changed = CampaignSecond(s);
    // The party's own clock; the cooldown is the campaign's.
    s.party.cooldownSeconds = 0;
    // The call stands on the left of the || so that it runs even when changed is already true.
    changed = PartySecond(s.party) || changed;
    if (s.npcsIn > 0) {
        --s.npcsIn;
        changed = true;
    }
    if (s.festivalShowsIn > 0) {
        --s.festivalShowsIn;
        changed = true;
    }
    // Counts down to one extra attack and then rests at -1. From 2, the first second leaves 1 and
    // the next adds the attack; 0 and below do nothing.
    if (s.firstAttackMovesIn > 0 && --s.firstAttackMovesIn == 0) {
        ++s.attacks;
        s.firstAttackMovesIn = -1;
        changed = true;
    }
    return changed;
}

namespace {

// The whole game's dungeons afresh: a day's attempts at every target, the
// festival's attacks.
void NewGameDay(S& s) {
    for (DungeonTarget& t : s.targets) t.attempts = t.maxAttempts;
    for (FestivalNpc& n : s.festivalNpcs) n.left = kFestivalAttacks;
    // The parties of yesterday are gone; today's fill up again.
    for (PartyRowState& r : s.party.rows) r.members = PartyRowState{}.members;
}

// True for the whole minute at 9:30, 12:30, 19:00 and 21:00, so a caller that asks each second
// must guard against repeats. An invalid time opens nothing.
bool EventOpens(const LocalTime& now) {
    return now.valid && (((now.hour == 9 || now.hour == 12) && now.minute == 30) ||
                         ((now.hour == 19 || now.hour == 21) && now.minute == 0));
}

}  // namespace

void RegisterDungeonScreens(SimGame& game) {
    // The campaign's stage map, with the dungeons its stages show.
    auto family = MakeDungeonFamily();
    family->Edit([](S& s) {
        // Turns off the painted toolbar pattern and the click point that opens it.
        s.gameToolbar = true;
        // A solo attack goes straight back to the map or the cave area, with no battle pages
        // between.
        s.playBattles = false;
        auto add = [&s](int stage, ScreenPoint at, ScreenPoint area, bool party) {
            DungeonTarget t;
            t.stage = stage;
            t.at = at;
            t.area = area;
            t.party = party;
            t.attempts = t.maxAttempts = kDailyAttempts;
            s.targets.push_back(t);
        };
        // The three tables make 87 targets: 28 elites, 17 caves and 42 corps dungeons. Elites and
        // corps dungeons stand on the open map, and each corps dungeon is a party target.
        for (const GameElite& e : kGameElites) add(e.stage, e.at, {-1, -1}, false);
        for (const GameCave& c : kGameCaves) add(c.stage, c.at, c.area, c.party);
        for (const GameElite& d : kGameCorpsDungeons) add(d.stage, d.at, {-1, -1}, true);
        s.festivalOn = true;
        for (ScreenPoint at : kGameFestivalNpcs) s.festivalNpcs.push_back({at, kFestivalAttacks, 0});
    });
    family->OnEverySecond([](S& s, Act&) { return DungeonSecond(s); },
                          [](S& s, Act& act) {
                              bool changed = false;
                              // The dungeon events open at their times of day: the game's
                              // first-attack number moves on.
                              const LocalTime& now = act.game.now;
                              // Numbers the minute so that an event counts once, though its minute
                              // is seen many times. Day 5 at 9:30 gives 7200 + 570 = 7770.
                              const int stamp = now.day * 1440 + now.hour * 60 + now.minute;
                              if (EventOpens(now) && stamp != s.eventOpenedAt) {
                                  s.eventOpenedAt = stamp;
                                  ++s.attacks;
                                  changed = true;
                              }
                              // 0 means the order clock has not started; the first order is then
                              // due 600 seconds from now.
                              if (s.nextOrderAt == 0) s.nextOrderAt = act.game.nowUnix + kOrderEverySeconds;
                              // Catches up when time has jumped. If the clock started at T and it
                              // is now T + 1900, the orders due at 600, 1200 and 1800 are added
                              // and the next is due at T + 2400.
                              while (act.game.nowUnix >= s.nextOrderAt) {
                                  s.nextOrderAt += kOrderEverySeconds;
                                  // At the maximum the due time still moves on but no order is
                                  // added, so a full stock builds up no backlog to be paid out
                                  // after spending.
                                  if (s.orders < s.ordersMax) {
                                      ++s.orders;
                                      changed = true;
                                  }
                              }
                              return changed;
                          });
    family->OnNewDay([](S& s, Act&) {
        NewGameDay(s);
        return true;
    });
    game.AddScreen(std::move(family));
}

}  // namespace zrv::sim
