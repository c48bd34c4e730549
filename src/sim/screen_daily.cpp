/*
 * Simulates a city view that leads to a jar window, a sign-in window and a hunting ground, all
 * working on one DailyState. Small tests on that state decide both what is drawn and which clicks
 * are answered, so an event icon answers only while it shows. Effects change the state and emit an
 * event for the steps that count; smashing a jar also pays into the game's silver. A freshly made
 * family has no events and no animals: refilling the state, at registration and on each new day,
 * brings them in.
 */
#include "sim/screen_daily.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace zrv::sim {

namespace {

// ---- the game's layout ----
// The top bar's event icons (0x00RRGGBB) and where the game puts them.
constexpr ColourTriple kJarIcon{0x8B0D00, 0x931000, 0xC3440B};
constexpr ColourTriple kSignInIcon{0x4BA32C, 0x214823, 0x26412E};
constexpr ScreenPoint kJarIconAt{520, 60};
constexpr ScreenPoint kSignInIconAt{400, 70};
// The button of the top bar's folded part; it slides open in a few seconds.
constexpr ColourTriple kToolbarPattern{0x9AF3EE, 0x1DC4A6, 0x1F9D7F};
constexpr AppearDelay kUnfoldDelay{3200, 3800};
// Jars.
constexpr Area kJarWindowMark{600, 20, 603, 22};
constexpr Colorref kJarWindowColour = 0xEDF1CF;
constexpr ScreenPoint kJarStatusAt{800, 356};
constexpr Colorref kJarStatusColour = 0x00FFFF;
constexpr ScreenPoint kSmashStart{922, 35};
constexpr Area kSmashOffered{910, 304, 921, 309};
constexpr Colorref kSmashOfferedColour = 0x73EEFF;
constexpr int kJarColumnX[4] = {428, 513, 598, 682};
constexpr int kJarRowY[4] = {263, 353, 433, 523};
constexpr ScreenPoint kJarClose{940, 578};
constexpr long long kJarSilver = 2000;
// Sign-in (a game window).
constexpr ScreenPoint kSignInButton{756, 369};
constexpr ScreenPoint kRewardPoints[5] = {{560, 456}, {620, 457}, {677, 459}, {736, 458}, {793, 457}};
// Hunting.
constexpr ScreenPoint kHuntEntry{280, 150};
constexpr Area kCornerMark{932, 75, 936, 77};
constexpr Colorref kCornerColour = 0x20214B;
constexpr ScreenPoint kCornerPoint{932, 75};
constexpr Colorref kButtonText = 0xB0FFFF;
// The hunt's three dialog buttons: where their text is, where they answer.
constexpr Area kDialogText[3] = {{521, 208, 535, 223}, {438, 146, 470, 160}, {438, 238, 470, 252}};
constexpr ScreenPoint kDialogPoints[3] = {{521, 208}, {440, 148}, {440, 240}};
constexpr Area kHuntOverMark{474, 321, 487, 334};
constexpr Colorref kHuntOverColour = 0x0099FF;
// The animals: a patch of one colour (0x00RRGGBB), caught by a click at its
// place plus the offset.
struct AnimalLook {
    // Kept in the icons' channel order, so the painter has to pass it through
    // TripleColourToColorref before filling the patch.
    std::uint32_t colour;
    // A pattern 0 animal with its patch at {120, 150} is caught by a click at {153, 166}, well
    // outside the patch itself.
    int dx, dy;
};
constexpr AnimalLook kAnimalLooks[6] = {
    {0x51301C, 33, 16}, {0x563117, 21, -3}, {0x795F49, 0, 8}, {0x50270B, 0, -3}, {0x856F71, 33, 16}, {0x3C2725, 39, 10},
};
// Artwork.
constexpr Area kWholeScreen{0, 0, SimSurface::kWidth, SimSurface::kHeight};
constexpr Colorref kGroundColour = 0x1E4A1E;
constexpr Area kJarPanel{360, 200, 760, 560};
constexpr Colorref kJarPanelColour = 0x203040;
constexpr Colorref kJarColour = 0x2A5A8A;

using D = DailyState;
using P = Page<D>;

// While the jar event is on, exactly one of this and FoldedToolbarShown holds: the icon is either
// reachable or behind the folded part's button. Without the event both are false.
bool JarIconShown(const D& s) {
    return s.jarEvent && (!s.jarIconFolded || s.topBarUnfolded);
}
bool FoldedToolbarShown(const D& s) {
    return s.jarEvent && s.jarIconFolded && !s.topBarUnfolded;
}
// Signing in takes the icon away, and with it the city view's click into the sign-in window until
// the next refill.
bool SignInIconShown(const D& s) {
    return s.signInEvent && !s.signedIn;
}

P CityPage() {
    return P{std::string(kCityPage),
             false,
             {},
             {TripleField<D>(kJarIconAt, kJarIcon, JarIconShown),
              TripleField<D>(kFoldedToolbarAt, kToolbarPattern, FoldedToolbarShown),
              TripleField<D>(kSignInIconAt, kSignInIcon, SignInIconShown)},
             {{kJarIconAt, [](const D& s, const GameState&) { return JarIconShown(s); },
               [](D& s, Act&) { s.smashing = false; }, "jars"},
              {kFoldedToolbarAt,
               [](const D& s, const GameState&) { return FoldedToolbarShown(s); },
               [](D& s, Act& act) {
                   // From here JarIconShown holds instead of FoldedToolbarShown, so the icon
                   // replaces the button after the delay. RefillDay leaves this flag alone, so the
                   // bar stays unfolded on later days.
                   s.topBarUnfolded = true;
                   act.delay = kUnfoldDelay;
               },
               {}},
              {kSignInIconAt, [](const D& s, const GameState&) { return SignInIconShown(s); }, nullptr, "sign-in"},
              {kHuntEntry, nullptr, nullptr, "hunt"}}};
}

// Smashing takes two steps: the start button sets smashing, and only then do the jars answer. When
// the last smash is used up, the jars refuse and the status number shows in place of the offer.
P JarPage() {
    P page{"jars",
           false,
           {{kJarPanel, kJarPanelColour},
            {kJarWindowMark, kJarWindowColour},
            {kSmashOffered, kSmashOfferedColour, [](const D& s) { return s.smashing && s.smashes > 0; }}},
           {NumberField<D>(kJarStatusAt.x, kJarStatusAt.y + 2, kJarStatusColour,
                           [](const D& s) { return s.smashes > 0 ? -1 : s.jarStatus; })},
           {{kSmashStart,
             [](const D& s, const GameState&) { return !s.smashing && s.smashes > 0; },
             [](D& s, Act&) { s.smashing = true; },
             {}},
            {kJarClose, nullptr, nullptr, std::string(kCityPage)}}};
    for (int k = 0; k < 16; ++k) {
        // Jars run row by row: k = 6 is column 2 of row 1, at {598, 353}.
        const ScreenPoint at{kJarColumnX[k % 4], kJarRowY[k / 4]};
        page.marks.push_back({{at.x - 12, at.y - 12, at.x + 13, at.y + 13}, kJarColour});
        page.targets.push_back(
            {at,
             [](const D& s, const GameState&) { return s.smashing && s.smashes > 0 && !s.jarsStuck; },
             [k](D& s, Act& act) {
                 // The log holds the index from 0 while the event counts from 1, so k = 6 is
                 // stored as 6 and reported as jar 7.
                 s.smashedJars.push_back(k);
                 // Cannot go below 0, as the target refuses once no smashes are left. A refilled
                 // day's 3 smashes bring 6000 silver in all.
                 --s.smashes;
                 act.game.silver += kJarSilver;
                 act.Emit("jars: smashed jar " + std::to_string(k + 1));
             },
             {}});
    }
    return page;
}

P SignInPage() {
    P page{"sign-in",
           true,
           {},
           {},
           // Signing in plays the day's stamp over the page; the rewards
           // answer once it has played.
           {{kSignInButton,
             [](const D& s, const GameState&) { return !s.signedIn; },
             [](D& s, Act& act) {
                 // This one flag closes the sign-in button and opens the five rewards.
                 s.signedIn = true;
                 act.redraw = true;
                 act.Emit("sign-in: signed in");
             },
             {}}}};
    // A reward is claimed once, after signing in.
    for (std::size_t i = 0; i < 5; ++i)
        page.targets.push_back({kRewardPoints[i],
                                [i](const D& s, const GameState&) { return s.signedIn && !s.rewards[i]; },
                                [i](D& s, Act& act) {
                                    s.rewards[i] = true;
                                    act.Emit("sign-in: reward " + std::to_string(i + 1) + " claimed");
                                },
                                {}});
    return page;
}

// The ground answers only with no dialog over it and the side panel closed.
bool GroundAnswers(const D& s, const GameState& game) {
    return s.huntDialog == 0 && !game.sidePanelOpen;
}

P HuntPage() {
    P page{"hunt",
           false,
           {{kWholeScreen, kGroundColour},
            {kCornerMark, kCornerColour},
            {kHuntOverMark, kHuntOverColour, [](const D& s) { return s.HuntOver(); }}},
           {PaintField<D>([](const D& s, const GameState&, ScreenImage& img) {
               for (const DailyAnimal& a : s.animals)
                   if (!a.caught)
                       FillRect(img, a.x, a.y, a.x + 2, a.y + 2,
                                TripleColourToColorref(kAnimalLooks[a.pattern].colour));
           })},
           {{kCornerPoint, nullptr,
             [](D& s, Act& act) {
                 // The corner button leads back to the city in either case; this line only decides
                 // whether the hunt counts as finished. Leaving early records nothing, and the
                 // second test keeps the event to one per refill.
                 if (!s.HuntOver() || s.huntFinished) return;
                 s.huntFinished = true;
                 act.Emit("hunt: finished");
             },
             std::string(kCityPage)}}};
    // huntDialog holds a single number, so at most one of the three dialogs shows and answers at a
    // time. Whichever it is, its button sets 0, which frees the ground.
    for (int d = 1; d <= 3; ++d) {
        const Area text = kDialogText[d - 1];
        page.marks.push_back({text, kButtonText, [d](const D& s) { return s.huntDialog == d; }});
        // The dialog slides away; the ground answers once it has gone.
        page.targets.push_back({kDialogPoints[d - 1],
                                [d](const D& s, const GameState&) { return s.huntDialog == d; },
                                [](D& s, Act& act) {
                                    s.huntDialog = 0;
                                    act.redraw = true;
                                },
                                {}});
    }
    // The animals' places come from the state, so their targets are built from it on request
    // instead of being fixed with the page. Caught animals get none.
    page.moving = [](const D& shown) {
        std::vector<Target<D>> targets;
        for (std::size_t i = 0; i < shown.animals.size(); ++i) {
            const DailyAnimal& a = shown.animals[i];
            if (a.caught) continue;
            const AnimalLook& look = kAnimalLooks[a.pattern];
            targets.push_back({{a.x + look.dx, a.y + look.dy},
                               [i](const D& s, const GameState& game) {
                                   // The target was built from the shown state but is tested
                                   // against the one passed in, where the list may have been
                                   // refilled or the animal caught since. The size test must come
                                   // before the index is used.
                                   return GroundAnswers(s, game) && i < s.animals.size() && !s.animals[i].caught;
                               },
                               [i](D& s, Act& act) {
                                   // The animal is marked, not erased, so the indices held by the
                                   // other targets still mean the same animals.
                                   s.animals[i].caught = true;
                                   ++s.catches;
                                   act.Emit("hunt: animal caught");
                               },
                               {}});
        }
        return targets;
    };
    return page;
}

// A new game day: the events come back, with four animals on the ground.
void RefillDay(D& s, std::mt19937& rng) {
    // Resets what belongs to one day. The log of smashed jars, jarStatus, jarsStuck and the top
    // bar's folding are left as they are.
    s.jarEvent = true;
    s.smashes = 3;
    s.smashing = false;
    s.signInEvent = true;
    s.signedIn = false;
    s.rewards = {};
    s.huntDialog = 1;
    s.overAfterCatches = -1;
    s.catches = 0;
    s.huntFinished = false;
    s.animals.clear();
    // Each animal gets its own strip: x is 120 to 159 for the first and 660 to 699 for the last, y
    // is 150 to 399, so patches never overlap. The braces evaluate left to right, which fixes the
    // order of the random draws as pattern, x, y and keeps a seeded run repeatable.
    for (int i = 0; i < 4; ++i)
        s.animals.push_back({static_cast<int>(rng() % 6), 120 + 180 * i + static_cast<int>(rng() % 40),
                             150 + static_cast<int>(rng() % 250)});
}

}  // namespace

bool DailyState::HuntOver() const {
    // A set limit wins over the animals: 2 ends the hunt at the second catch with others still
    // free, and 0 ends it at once.
    if (overAfterCatches >= 0) return catches >= overAfterCatches;
    // With no animals at all this is true, so an empty ground counts as over.
    return std::all_of(animals.begin(), animals.end(), [](const DailyAnimal& a) { return a.caught; });
}

int DailyState::Rewards() const {
    return static_cast<int>(std::count(rewards.begin(), rewards.end(), true));
}

std::unique_ptr<DailyFamily> MakeDailyFamily() {
    auto family =
        std::make_unique<DailyFamily>("daily", std::vector<P>{CityPage(), JarPage(), SignInPage(), HuntPage()});
    family->SetCloseDelay({});
    // Standing alone: the city view reloads after the city button.
    family->SetCityReturn({300, 700});
    family->OnNewDay([](D& s, Act& act) {
        RefillDay(s, act.rng);
        return true;
    });
    return family;
}

void RegisterDailyScreens(SimGame& game) {
    auto daily = MakeDailyFamily();
    // MakeDailyFamily leaves the state at its defaults, with no events on, so the first day is
    // filled here from the game's own generator. This has to happen before the move below gives
    // the family away.
    daily->Edit([&game](D& s) { RefillDay(s, game.Rng()); });
    game.AddScreen(std::move(daily));
}

}  // namespace zrv::sim
