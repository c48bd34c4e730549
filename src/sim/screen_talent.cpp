/*
 * Simulates a search window that offers four candidates, with a limited supply of free
 * recruitments and a refresh that replaces all four. Clicks on the tab either act directly or pass
 * through a dialog page: a purple candidate is recruited over two further pages, and a refresh
 * that would lose a special candidate asks first. Both routes end in the same Recruit and Refresh
 * helpers, so counters and events agree. A tick handler runs the two timers, which block
 * refreshing and refill the recruitments.
 */
#include "sim/screen_talent.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "recognition/game_signatures.h"
#include "recognition/numbers.h"

namespace zrv::sim {

namespace {

// ---- the game's layout ----
constexpr ScreenPoint kEntryPoint{578, 552};
constexpr ScreenPoint kSearchMenuPoint{522, 268};
constexpr Area kSearchWindowMark{525, 248, 530, 252};
constexpr Colorref kSearchWindowColour = 0x19D8FA;
constexpr ScreenPoint kSearchTab{258, 398};
constexpr ScreenPoint kFreeSearchesAt{465, 466};
constexpr Colorref kFreeSearchesColour = 0x4CEF20;
constexpr ScreenPoint kTimerAt{772, 466};
constexpr Colorref kGreen = 0x00FF00;
constexpr Colorref kYellow = 0xFFFF33;
constexpr ScreenPoint kNamesAt[4] = {{406, 279}, {542, 279}, {672, 279}, {802, 279}};
constexpr Colorref kPurpleName = 0xFF0099;
constexpr Colorref kPlainName = 0x40C040;
constexpr ScreenPoint kRecruitButtons[4] = {{460, 230}, {580, 230}, {720, 230}, {850, 230}};
constexpr ScreenPoint kPurpleConfirm{480, 480};
constexpr ScreenPoint kPurpleDone{810, 480};
constexpr ScreenPoint kRefreshButton{576, 478};
constexpr ScreenPoint kRefreshConfirm{455, 352};
constexpr Area kRefreshConfirmButton{430, 345, 482, 360};
constexpr Colorref kButtonText = 0xB0FFFF;
constexpr ScreenPoint kCloseSearch{900, 530};
constexpr ScreenPoint kCloseWindow{939, 575};
// An ordinary candidate's name.
constexpr std::string_view kPlainSignature = "245543330244453312264335";

using S = TalentState;
using P = Page<S>;
using T = Target<S>;
using Kind = TalentCandidate::Kind;

std::string_view SignatureOf(const TalentCandidate& c) {
    switch (c.kind) {
        case Kind::Merchant:
            return kMerchantSignatures[static_cast<std::size_t>(c.index)];
        case Kind::Purple:
            // Purple indexes count from 1 and merchant indexes from 0, hence the - 1 here only:
            // purple 17 reads row 16.
            return kPurpleTargetSignatures[static_cast<std::size_t>(c.index - 1)][static_cast<std::size_t>(c.variant)];
        default:
            return kPlainSignature;
    }
}

std::string NameOf(const TalentCandidate& c) {
    switch (c.kind) {
        case Kind::Merchant:
            return "merchant " + std::to_string(c.index);
        case Kind::Purple:
            return "purple " + std::to_string(c.index);
        default:
            return "ordinary";
    }
}

// Merchants count as well, since the test is for anything but an ordinary candidate. A slot
// already emptied by recruiting is skipped, so taking the last special candidate makes the next
// refresh immediate.
bool PurpleShown(const S& s) {
    for (std::size_t i = 0; i < 4; ++i)
        if (!s.slotEmpty[i] && s.shown[i].kind != Kind::Ordinary) return true;
    return false;
}

// A candidate the game draws: now and then a merchant or a purple name.
TalentCandidate Draw(std::mt19937& rng) {
    // Of 24 equally likely rolls one gives a merchant and one a purple candidate, so about one
    // slot in twelve is special.
    const std::uint32_t roll = rng() % 24;
    if (roll == 0) return {Kind::Merchant, static_cast<int>(rng() % 4), 0};
    // Braced initialisers are evaluated left to right, so the index is drawn before the variant
    // and a given seed repeats the same candidates. The 1 + keeps the index in 1 to 17.
    if (roll == 1) return {Kind::Purple, 1 + static_cast<int>(rng() % 17), static_cast<int>(rng() % 4)};
    return {};
}

// Both the direct click and the confirmation page end here. All four slots are refilled, including
// those emptied by recruiting.
void Refresh(S& s, Act& act) {
    for (std::size_t i = 0; i < 4; ++i) {
        s.slotEmpty[i] = false;
        // Queued candidates go first, one per slot from the front. With six queued, the first
        // refresh takes four, and the second takes two and fills the other two slots by chance or
        // with ordinary ones.
        if (s.upcoming.empty()) {
            s.shown[i] = s.drawsAtRandom ? Draw(act.rng) : TalentCandidate{};
        } else {
            s.shown[i] = s.upcoming.front();
            s.upcoming.erase(s.upcoming.begin());
        }
    }
    ++s.refreshes;
    // The decrement comes before the test, so with 30 left it is the thirtieth refresh that starts
    // the yellow timer.
    if (--s.refreshesLeft <= 0) s.yellowSeconds = s.refreshCooldownSeconds;
    act.redraw = true;
    act.Emit("talent: refreshed");
}

// Does not check the supply itself: the button's condition has required a free search and a filled
// slot before the click gets this far.
void Recruit(S& s, Act& act, std::size_t slot) {
    --s.freeSearches;
    // Only the flag marks the slot empty; the candidate stays in shown, which is why the two lines
    // below can still read it.
    s.slotEmpty[slot] = true;
    s.recruited.push_back(s.shown[slot]);
    act.Emit("talent: recruited " + NameOf(s.shown[slot]));
}

// H:MM:SS in the game's digits, the colons as two dots.
std::vector<int> TimerColumns(int seconds) {
    std::vector<int> columns = GlyphColumns(std::to_string(seconds / 3600));
    for (int part : {seconds / 60 % 60, seconds % 60}) {
        // A colon is one column of two pixels with a blank column on either side, keeping it apart
        // from the digits.
        columns.insert(columns.end(), {0, 2, 0});
        const std::string digits = (part < 10 ? "0" : "") + std::to_string(part);
        const std::vector<int> more = GlyphColumns(digits);
        columns.insert(columns.end(), more.begin(), more.end());
    }
    return columns;
}

Field<S> Timer() {
    return PaintField<S>([](const S& s, const GameState&, ScreenImage& img) {
        // Both timers share one place on the screen, so the green one hides the yellow one while
        // both run.
        if (s.greenSeconds > 0)
            PaintCounts(img, kTimerAt.x, kTimerAt.y, TimerColumns(s.greenSeconds), kGreen);
        else if (s.yellowSeconds > 0)
            PaintCounts(img, kTimerAt.x, kTimerAt.y, TimerColumns(s.yellowSeconds), kYellow);
    });
}

Field<S> Names() {
    return PaintField<S>([](const S& s, const GameState&, ScreenImage& img) {
        for (std::size_t i = 0; i < 4; ++i) {
            if (s.slotEmpty[i]) continue;
            const TalentCandidate& c = s.shown[i];
            PaintSignature(img, kNamesAt[i].x, kNamesAt[i].y, SignatureOf(c),
                           c.kind == Kind::Ordinary ? kPlainName : kPurpleName);
        }
    });
}

Field<S> FreeSearches() {
    return TextField<S>(kFreeSearchesAt.x, kFreeSearchesAt.y, kFreeSearchesColour, [](const S& s) {
        return s.freeShown && !s.freeHidden ? std::to_string(s.freeSearches) + "/" + std::to_string(s.freeMax)
                                            : std::string();
    });
}

T RecruitButton(std::size_t slot) {
    return {kRecruitButtons[slot],
            [slot](const S& s, const GameState&) { return !s.slotEmpty[slot] && s.freeSearches > 0; },
            [slot](S& s, Act& act) {
                // A purple candidate is only remembered here. Nothing is spent and the slot stays
                // filled until the last dialog page calls Recruit; merchants and ordinary
                // candidates are recruited at once.
                if (s.shown[slot].kind == Kind::Purple) {
                    s.recruiting = static_cast<int>(slot);
                    act.next = "purple-recruit";
                    return;
                }
                Recruit(s, act, slot);
            }};
}

const Mark<S> kWindowShown{kSearchWindowMark, kSearchWindowColour};

}  // namespace

std::unique_ptr<TalentFamily> MakeTalentFamily() {
    std::vector<T> tabTargets;
    for (std::size_t i = 0; i < 4; ++i) tabTargets.push_back(RecruitButton(i));
    // The yellow timer locks the refresh button completely, so a cooldown cannot be restarted
    // while it runs.
    tabTargets.push_back({kRefreshButton, [](const S& s, const GameState&) { return s.yellowSeconds == 0; },
                          [](S& s, Act& act) {
                              if (PurpleShown(s)) {
                                  act.next = "refresh-confirm";
                                  return;
                              }
                              Refresh(s, act);
                          }});
    // Hiding the count on leaving, and again when the tab is chosen, makes every visit wait for it
    // to load.
    tabTargets.push_back({kCloseSearch, nullptr, [](S& s, Act&) { s.freeShown = false; }, "search"});

    std::vector<P> pages{
        P{std::string(kCityPage), false, {}, {}, {{kEntryPoint, nullptr, nullptr, "menu"}}},
        P{"menu",
          false,
          {},
          {},
          {{kSearchMenuPoint, nullptr,
            [](S& s, Act& act) {
                // When the window is set not to open, the click leads back to the city page
                // instead of to the search page, and the opening is not counted.
                if (!s.windowOpens) {
                    act.next = std::string(kCityPage);
                    return;
                }
                ++s.windowOpened;
            },
            "search"}}},
        P{"search",
          true,
          {kWindowShown},
          {},
          // The left side panel covers the window's tabs.
          {{kSearchTab, [](const S&, const GameState& game) { return !game.sidePanelOpen; },
            [](S& s, Act& act) {
                s.freeShown = false;
                act.After<S>(s.freeLoadMs, [](S& m) { m.freeShown = true; });
            },
            "search-tab"},
           {kCloseWindow, nullptr, nullptr, std::string(kCityPage)}}},
        P{"search-tab", true, {kWindowShown}, {FreeSearches(), Timer(), Names()}, std::move(tabTargets)},
        P{"refresh-confirm",
          true,
          {kWindowShown, {kRefreshConfirmButton, kButtonText}},
          {},
          {{kRefreshConfirm, nullptr,
            [](S& s, Act& act) {
                // A confirmed refresh is counted twice over, here and in refreshes, so the
                // difference between the two is the number made without a dialog.
                ++s.confirmedRefreshes;
                Refresh(s, act);
            },
            "search-tab"}}},
        P{"purple-recruit", true, {kWindowShown}, {}, {{kPurpleConfirm, nullptr, nullptr, "purple-recruited"}}},
        P{"purple-recruited",
          true,
          {kWindowShown},
          {},
          {{kPurpleDone, nullptr,
            [](S& s, Act& act) {
                // The slot has to be read before it is reset: -1 converted to an unsigned index
                // would lie far outside the four slots.
                Recruit(s, act, static_cast<std::size_t>(s.recruiting));
                s.recruiting = -1;
            },
            "search-tab"}}},
    };
    auto family = std::make_unique<TalentFamily>("talent", std::move(pages));
    // The timers count down by the game's seconds (one a tick where the
    // game keeps no time); the green one refills the free searches.
    family->OnTick([last = std::int64_t{0}](S& s, Act& act) mutable {
        const std::int64_t now = act.game.nowUnix;
        // The first tick has no earlier time to compare with and counts as one second, like ticks
        // without a clock.
        const std::int64_t passed = now > 0 && last > 0 ? now - last : 1;
        // Stored before the early return, so after the clock has been set back the next tick
        // measures from the new time rather than waiting to catch up.
        last = now;
        if (passed <= 0) return false;
        // The gap is capped at one day, 86400 seconds, which also keeps the narrowing to int
        // within range.
        const int step = static_cast<int>(std::min<std::int64_t>(passed, 24 * 3600));
        bool changed = false;
        if (s.yellowSeconds > 0) {
            // Clamping matters because a step can exceed what is left: 2 seconds minus a step of 5
            // ends at 0, the value that unlocks refreshing.
            s.yellowSeconds = std::max(0, s.yellowSeconds - step);
            changed = true;
        }
        if (s.greenSeconds > 0) {
            s.greenSeconds = std::max(0, s.greenSeconds - step);
            // Sitting inside the test for a running timer, the refill happens once, on the tick
            // that reaches 0, and not on later ticks.
            if (s.greenSeconds == 0) s.freeSearches = s.freeMax;
            changed = true;
        }
        return changed;
    });
    family->OnNewDay([](S& s, Act&) {
        // Sets the supply to its maximum rather than adding to it, so unused searches do not carry
        // over.
        s.freeSearches = s.freeMax;
        return true;
    });
    return family;
}

void RegisterTalentScreens(SimGame& game) {
    auto talent = MakeTalentFamily();
    // Random draws are switched on only for the registered game; a family taken straight from
    // MakeTalentFamily shows ordinary candidates once its queue is empty, which keeps its
    // refreshes predictable.
    talent->Edit([](S& s) { s.drawsAtRandom = true; });
    game.AddScreen(std::move(talent));
}

}  // namespace zrv::sim
