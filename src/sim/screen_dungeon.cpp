/*
 * Builds the "dungeon" page family by converting the campaign's pages to work on DungeonState,
 * then adjusting some of them and adding a target dialog, cave areas and a festival. A click that
 * opens something records it in openTarget, openArea or openNpc, and the page that follows reads
 * it from there. Dungeon and festival attacks draw on the same orders and share one cooldown. The
 * tick runs the campaign's own step and then the counters that delay the NPCs, the festival icon
 * and a pending attack.
 */
#include "sim/screen_dungeon.h"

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
constexpr Area kAttackButton{549, 295, 618, 312};
constexpr Colorref kButtonText = 0xB0FFFF;
constexpr int kCooldownAfterAttack = 30;
// Leaves a cave area for the stage map.
constexpr ScreenPoint kAreaExit{500, 579};
constexpr int kBattleSeconds = 8;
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

using S = DungeonState;
using P = Page<S>;
using C = CampaignState;

// ---- the campaign's pages on the dungeon's state ----

// A campaign effect on the dungeon's state: its further changes are kept
// for the dungeon's state.
std::function<void(S&, Act&)> LiftEffect(std::function<void(C&, Act&)> f) {
    // A missing effect stays missing. Wrapping it would give a function that looks callable but
    // throws std::bad_function_call when run.
    if (!f) return nullptr;
    return [f = std::move(f)](S& s, Act& act) {
        // The campaign effect gets an Act of its own, seeded with the current next page, and its
        // messages are passed straight on. Afterwards its results replace those in the outer act,
        // so code that wraps a lifted effect must run it first and make its own changes to act
        // later.
        Act inner(act.game, act.rng, act.next, [&act](std::string text) { act.Emit(std::move(text)); });
        f(s, inner);
        act.next = inner.next;
        act.instant = inner.instant;
        act.redraw = inner.redraw;
        act.delay = inner.delay;
        act.handOff = inner.handOff;
        // Later changes were queued on inner, which ends with this call, so each is copied and
        // queued again on the outer act. The change was written for a C, so st is converted to
        // that base before its address is passed.
        for (const Act::LaterChange& l : inner.LaterChanges()) {
            auto change = l.change;
            act.Later<S>(l.ms, [change](S& st) {
                C& c = st;
                change(&c);
            });
        }
    };
}

// Conditions and painters can be assigned as they are, because a DungeonState converts to the
// CampaignState they expect. Effects need LiftEffect, since they also write to an Act. The page's
// moving function is not carried over; the stage map is given its own in MakeDungeonFamily.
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

// The result points into the vector, so it holds only until the vector grows, and it is null for
// an unknown name. MakeDungeonFamily dereferences it directly and so relies on the campaign
// providing the pages it asks for.
P* FindPage(std::vector<P>& pages, std::string_view name) {
    for (P& p : pages)
        if (p.name == name) return &p;
    return nullptr;
}

// ---- orders and battles ----

bool HasOrders(const S& s) {
    return s.orders > 0 || s.freeOrders > 0;
}

// Call this only when HasOrders is true, or orders drops below zero. Free orders go first: with 1
// free and 5 ordinary, the first attack leaves 0 and 5, the second 0 and 4. The freeNpcOrders flag
// is worked out after the spending, so it is already false once the last free order is gone.
void SpendOrder(S& s) {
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
    // A negative x marks a target that stands directly on the stage map. openArea uses {-1, -1} in
    // the same way for no area.
    return t.area.x >= 0;
}

bool Same(ScreenPoint a, ScreenPoint b) {
    return a.x == b.x && a.y == b.y;
}

// A target's dialog opens.
Target<S> OpenDialog(const S& s, std::size_t k) {
    // A target answers only when the map is at rest and its NPCs have been drawn. The effect keeps
    // the index and looks the target up in the state it is given.
    return {s.targets[k].at, [](const S& st, const GameState&) { return st.barShown && !st.panning && st.npcsIn == 0; },
            [k](S& st, Act&) {
                st.openTarget = static_cast<int>(k);
                // A target outside the caves has to clear the area left from an earlier visit,
                // otherwise the end of its battle would lead into that cave.
                if (!InArea(st.targets[k])) st.openArea = {-1, -1};
                st.dialogsOpened.push_back(static_cast<int>(k));
            },
            "target"};
}

// The attack button of a target's dialog.
Target<S> AttackTarget() {
    return {kAttackPoint,
            [](const S& s, const GameState&) {
                // The test of openTarget must come first: -1 cast to std::size_t would index far
                // outside the list.
                return s.openTarget >= 0 && HasOrders(s) && s.cooldownSeconds == 0 &&
                       s.targets[static_cast<std::size_t>(s.openTarget)].attempts > 0;
            },
            [](S& s, Act& act) {
                DungeonTarget& t = s.targets[static_cast<std::size_t>(s.openTarget)];
                SpendOrder(s);
                ++t.attacked;
                ++s.battles;
                s.stagesAttacked.push_back(t.stage);
                // A lost battle costs an order and starts the cooldown, but leaves the target's
                // attempts alone. With 3 attempts and battlesToLose at 1, the first attack leaves
                // 3 and the second leaves 2.
                if (s.battlesToLose > 0) {
                    --s.battlesToLose;
                    ++s.battlesLost;
                    act.Emit("dungeon: battle lost on stage " + std::to_string(t.stage));
                } else {
                    --t.attempts;
                    act.Emit("dungeon: stage " + std::to_string(t.stage) + " target attacked");
                }
                s.openTarget = -1;
                // The page is chosen in two steps: the place the target belongs to, then the
                // battle if battles are played. In the second case openArea is still set, and the
                // battle page uses it to find the way back.
                act.next = InArea(t) ? "cave-area" : "stage-map";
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
    // Targets on the open map get a click point each, while those sharing a cave area get one
    // point between them. Two targets in one area and a third outside give two points. An area's
    // point does not wait for the NPCs, unlike a target's.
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
        // The point is copied for the effect to keep, as t refers to the state this list was built
        // from.
        const ScreenPoint area = t.area;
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
    // The InArea test keeps targets on the open map out even when openArea is {-1, -1}, which
    // their own area could equal.
    for (std::size_t k = 0; k < s.targets.size(); ++k)
        if (s.targets[k].stage == s.stage && InArea(s.targets[k]) && Same(s.targets[k].area, s.openArea))
            out.push_back(OpenDialog(s, k));
    return out;
}

void PaintTargetDialog(const S& s, const GameState&, ScreenImage& img) {
    FillRect(img, kDialog.left, kDialog.top, kDialog.right, kDialog.bottom, kDialogColour);
    // With no target open just the empty panel is painted.
    if (s.openTarget < 0) return;
    const DungeonTarget& t = s.targets[static_cast<std::size_t>(s.openTarget)];
    if (!t.pairHidden)
        PaintText(img, kRemainingAt.x, kRemainingAt.y,
                  std::to_string(std::max(t.attempts, 0)) + "-" + std::to_string(t.maxAttempts), kRemainingText);
    // The button is painted by attempts alone. Without orders or during the cooldown it is still
    // visible, but AttackTarget's condition refuses the click.
    if (t.attempts > 0)
        FillRect(img, kAttackButton.left, kAttackButton.top, kAttackButton.right, kAttackButton.bottom, kButtonText);
}

// ---- the festival ----

std::vector<Target<S>> FestivalNpcTargets(const S& s) {
    std::vector<Target<S>> out;
    for (std::size_t k = 0; k < s.festivalNpcs.size(); ++k) {
        // An NPC with nothing left still answers, but its click is redirected to the "event-done"
        // page. So the attack dialog opens just for NPCs with something left.
        out.push_back({s.festivalNpcs[k].at, nullptr,
                       [k](S& st, Act& act) {
                           st.openNpc = static_cast<int>(k);
                           if (st.festivalNpcs[k].left <= 0) act.next = "event-done";
                       },
                       "event-npc"});
    }
    return out;
}

}  // namespace

std::unique_ptr<DungeonFamily> MakeDungeonFamily() {
    std::vector<P> pages;
    for (const Page<C>& p : CampaignPages(false)) pages.push_back(LiftPage(p));

    // This reference, like those from FindPage below, points into pages. Finish all work through
    // them before the first push_back after the lifting, which may move the pages.
    P& city = *FindPage(pages, kCityPage);
    city.fields.push_back(PaintField<S>([](const S& s, const GameState&, ScreenImage& img) {
        if (s.toolbarOpen)
            PaintTriple(img, kToolbarPatternAt.x, kToolbarPatternAt.y, kToolbarPattern.c0, kToolbarPattern.c1,
                        kToolbarPattern.c2);
        if (s.festivalOn && s.festivalShowsIn == 0) {
            const ColourTriple& look = kFestivalLooks[s.festivalLook % 3];
            PaintTriple(img, s.festivalIconAt.x, s.festivalIconAt.y, look.c0, look.c1, look.c2);
        }
    }));
    city.targets.push_back({kToolbarPoint, nullptr, [](S& s, Act&) { s.toolbarOpen = true; }, "",
                            [](const S& s, const GameState&) { return !s.toolbarOpen; }});
    city.moving = [](const S& s) {
        std::vector<Target<S>> out;
        // This is the reverse of the painter's condition above, so the icon answers exactly when
        // it is painted.
        if (!s.festivalOn || s.festivalShowsIn > 0) return out;
        // The event map loads for a while after the icon's click.
        out.push_back({s.festivalIconAt, nullptr,
                       [](S& st, Act& act) {
                           // The load time is a lower bound with 200 ms of spread: 2500 gives a
                           // delay of 2500 to 2700. It must not be negative, as the cast would
                           // turn it into a huge delay.
                           const auto ms = static_cast<std::uint32_t>(st.eventLoadMs);
                           act.delay = AppearDelay{ms, ms + 200};
                       },
                       "event-entry"});
        return out;
    };

    // A stage's map shown afresh draws its NPCs a few seconds later.
    for (P* page : {FindPage(pages, kCityPage), FindPage(pages, "stage-list")}) {
        for (Target<S>& t : page->targets) {
            // This finds targets whose fixed next page is the stage map; one that picks it in its
            // effect through act.next is not matched. Closing a dialog or leaving a cave does not
            // restart the wait either, as those pages are added later.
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
            // The check has to follow the original effect, which is what decides act.next. It
            // works because AttackTarget leaves openArea set for a cave target.
            if (act.next == "stage-map" && s.openArea.x >= 0) act.next = "cave-area";
        };
    }

    P& stageMap = *FindPage(pages, "stage-map");
    stageMap.moving = StageTargets;

    pages.push_back(P{"target",
                      false,
                      {},
                      {PaintField<S>(PaintTargetDialog)},
                      {AttackTarget(),
                       {kDialogClose, nullptr,
                        [](S& s, Act& act) {
                            // The target is looked up before openTarget is cleared; afterwards
                            // there would be no telling whether the dialog was opened in a cave.
                            if (s.openTarget >= 0 && InArea(s.targets[static_cast<std::size_t>(s.openTarget)]))
                                act.next = "cave-area";
                            s.openTarget = -1;
                        },
                        "stage-map"}}});
    P caveArea{"cave-area",
               true,
               {},
               {},
               {{kAreaExit, nullptr,
                 [](S& s, Act&) {
                     // Clearing the area empties AreaTargets and lets later battles end on the
                     // stage map.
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
                            // Taking the bonus clears the flag that shows both its mark and its
                            // button, so it can be taken once per offer. It is optional: the close
                            // button below has no condition.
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
                // Orders are tested here and not in the condition, so that a click without any
                // still gets its reply. Returning early keeps SpendOrder from going below zero.
                if (!HasOrders(s)) {  // the game says so and closes the dialog
                    s.openNpc = -1;
                    act.Emit("festival: no orders");
                    return;
                }
                FestivalNpc& n = s.festivalNpcs[static_cast<std::size_t>(s.openNpc)];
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

    auto family = std::make_unique<DungeonFamily>("dungeon", std::move(pages));
    family->OnTick([](S& s, Act&) {
        // The campaign's step runs on each tick whatever the other counters do, and the result
        // tells whether anything changed.
        bool changed = CampaignSecond(s);
        if (s.npcsIn > 0) {
            --s.npcsIn;
            changed = true;
        }
        if (s.festivalShowsIn > 0) {
            --s.festivalShowsIn;
            changed = true;
        }
        // The counter is lowered only while positive, so 0 and -1 both mean nothing is pending.
        // From 2, the first tick leaves 1 and reports no change of its own; the second reaches 0,
        // counts the attack and sets -1.
        if (s.firstAttackMovesIn > 0 && --s.firstAttackMovesIn == 0) {
            ++s.attacks;
            s.firstAttackMovesIn = -1;
            changed = true;
        }
        return changed;
    });
    return family;
}

}  // namespace zrv::sim
