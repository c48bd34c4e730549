/*
 * Simulates donating to corps technologies and corps resources as a family of linked pages that
 * share one CorpsState. The entry page leads either to the technology tab or to a resource's
 * panel. A technology donation walks through choice, confirmation and result pages before it
 * returns to the tab, and progress changes only at the confirmation; a resource donation counts at
 * the press itself. Values and counters appear through timers started when a technology is chosen
 * or a panel opens.
 */
#include "sim/screen_corps.h"

#include <memory>
#include <string>
#include <vector>

namespace zrv::sim {

namespace {

// ---- the game's layout ----
// The corps panel's technology tab (the panel is the start-up checks').
constexpr ScreenPoint kTechnologyTab{375, 160};
constexpr ScreenPoint kTechnologyPoints[kCorpsTechnologies] = {{238, 252}, {312, 252}, {382, 252},
                                                               {462, 252}, {526, 252}, {602, 252}};
constexpr ScreenPoint kTechnologyValueAt{734, 342};
constexpr Colorref kTechnologyValueColour = 0x4CEF20;
constexpr ScreenPoint kDonateButton{606, 474};
constexpr ScreenPoint kDonateChoice{585, 286};
constexpr ScreenPoint kDonateResultButton{436, 363};
// The standard confirmation popup's lower button.
constexpr Area kConfirmButton{486, 345, 517, 360};
constexpr ScreenPoint kConfirmPoint{502, 361};
constexpr Colorref kConfirmText = 0xB0FFFF;
// The country map (the mines'), its mark and the corps resources on it.
constexpr Area kMapMark{474, 295, 520, 305};
constexpr Colorref kMapMarkColour = 0xDAF3F3;
constexpr ScreenPoint kResourcePoints[kCorpsResources] = {{379, 127}, {721, 399}, {601, 122}, {376, 222},
                                                          {500, 388}, {797, 329}, {500, 283}};
// A resource's panel.
constexpr ScreenPoint kCounterAt{468, 296};
constexpr Colorref kCounterColour = 0xCFE7E9;
constexpr ScreenPoint kResourceDonate{607, 229};
constexpr ScreenPoint kResourceClose{638, 183};

// Both the cap on a technology's progress and the point from which its donate button stops
// answering.
constexpr int kComplete = 100;

using S = CorpsState;
using P = Page<S>;
using T = Target<S>;

// Technology k is chosen: its value shows a while later, unless another one
// is chosen meanwhile.
void Choose(S& s, Act& act, int k) {
    s.selected = k;
    s.valueShown = false;
    // The number captured here ties the timer to this choice. With the default 600 ms, technology
    // 1 chosen at 0 ms and technology 3 at 400 ms bring choices to 2: the timer at 600 ms holds 1
    // and keeps the value hidden, the one at 1000 ms holds 2 and shows it.
    const int choice = ++s.choices;
    act.After<S>(s.valueLoadMs, [choice](S& m) { m.valueShown = m.choices == choice; });
}

// The tab opens with its first technology chosen.
T TechnologyTab() {
    return {kTechnologyTab, nullptr, [](S& s, Act& act) { Choose(s, act, 1); }, "technology"};
}

// Technologies count from 1 and the point table from 0, so k = 3 answers at {382, 252}. Choosing
// the one already chosen also hides its value and restarts the wait.
T TechnologyPoint(int k) {
    return {kTechnologyPoints[k - 1], nullptr, [k](S& s, Act& act) { Choose(s, act, k); }};
}

T ResourcePoint(int k) {
    return {kResourcePoints[k - 1], nullptr,
            [k](S& s, Act& act) {
                s.openResource = k;
                s.counterShown = false;
                ++s.resourcePanelsOpened;
                // The panel's donate button needs counterShown, so it refuses until the counter is
                // up; with counterHidden set, opening the panel starts no timer.
                if (!s.counterHidden) act.After<S>(s.counterLoadMs, [](S& m) { m.counterShown = true; });
            },
            "resource"};
}

std::vector<T> ResourcePoints() {
    std::vector<T> targets;
    for (int k = 1; k <= kCorpsResources; ++k) targets.push_back(ResourcePoint(k));
    return targets;
}

Field<S> TechnologyValue() {
    return NumberField<S>(kTechnologyValueAt.x, kTechnologyValueAt.y, kTechnologyValueColour, [](const S& s) {
        // As selected is above 0 here, a valueHidden of 0 matches no technology. When this is
        // false, -1 stands for no number.
        const bool drawn = s.selected > 0 && s.valueShown && s.selected != s.valueHidden;
        return drawn ? s.technology[static_cast<std::size_t>(s.selected - 1)] : -1;
    });
}

Field<S> Counter() {
    return TextField<S>(kCounterAt.x, kCounterAt.y, kCounterColour, [](const S& s) {
        return s.counterShown ? std::to_string(s.donationsLeft) + "/" + std::to_string(s.donationsMax) : std::string();
    });
}

const Mark<S> kMapShown{kMapMark, kMapMarkColour};

}  // namespace

std::unique_ptr<CorpsFamily> MakeCorpsFamily() {
    std::vector<T> technologyTargets;
    for (int k = 1; k <= kCorpsTechnologies; ++k) technologyTargets.push_back(TechnologyPoint(k));
    // A complete technology takes no donation, nor does one the player gave
    // to today.
    technologyTargets.push_back({kDonateButton,
                                 [](const S& s, const GameState&) {
                                     // With nothing chosen, selected - 1 is -1 and the cast turns
                                     // it into a huge index. The test of selected must stay first,
                                     // so that && stops before either array is read.
                                     const auto k = static_cast<std::size_t>(s.selected - 1);
                                     return s.selected > 0 && s.technology[k] < kComplete && !s.donatedToday[k];
                                 },
                                 nullptr, "tech-donate"});

    // The window handed over: from the corps panel (its technology tab) or
    // from the country map (a corps resource).
    std::vector<T> entryTargets = ResourcePoints();
    // Added to the entry page alone: corps-map is built from the resource points only, so it
    // offers no way to the technology tab.
    entryTargets.push_back(TechnologyTab());

    std::vector<T> resourceTargets{
        {kResourceDonate, [](const S& s, const GameState&) { return s.counterShown && s.donationsLeft > 0; },
         [](S& s, Act& act) {
             --s.donationsLeft;
             s.resourceDonations.push_back(s.openResource);
             act.Emit("corps: resource " + std::to_string(s.openResource) + " donated");
         },
         "", nullptr, std::nullopt, true},
        {kResourceClose, nullptr,
         [](S& s, Act&) {
             s.openResource = 0;
             s.counterShown = false;
         },
         "corps-map"},
    };

    std::vector<P> pages{
        P{"corps", true, {}, {}, std::move(entryTargets)},
        P{"technology", true, {}, {TechnologyValue()}, std::move(technologyTargets)},
        P{"tech-donate", true, {}, {}, {{kDonateChoice, nullptr, nullptr, "tech-confirm"}}},
        P{"tech-confirm",
          true,
          {{kConfirmButton, kConfirmText}},
          {},
          {{kConfirmPoint, nullptr,
            [](S& s, Act& act) {
                // The index is valid because the way here leads through the tab's donate button,
                // which refuses while selected is 0.
                const auto k = static_cast<std::size_t>(s.selected - 1);
                // From 95, a donation of 10 gives 100, not 105.
                s.technology[k] = std::min(kComplete, s.technology[k] + s.donationProgress);
                // Makes the donate button refuse this technology until a new day clears the flag;
                // the other technologies are not affected.
                s.donatedToday[k] = true;
                s.techDonations.push_back(s.selected);
                act.Emit("corps: technology " + std::to_string(s.selected) + " donated");
            },
            "tech-result"}}},
        P{"tech-result", true, {}, {}, {{kDonateResultButton, nullptr, nullptr, "technology"}}},
        P{"resource", true, {}, {Counter()}, std::move(resourceTargets)},
        P{"corps-map", true, {kMapShown}, {}, ResourcePoints()},
    };
    auto family = std::make_unique<CorpsFamily>("corps", std::move(pages));
    family->OpensAt("corps");
    // The window fades out after its close point.
    family->SetCloseDelay({300, 600});
    // Only the daily limits are reset; technology progress and the donation logs carry over.
    // Donations return to the maximum, so a default state that starts with 3 left has 5 on the
    // next day.
    family->OnNewDay([](S& s, Act&) {
        s.donatedToday = {};
        s.donationsLeft = s.donationsMax;
        return true;
    });
    return family;
}

void RegisterCorpsScreens(SimGame& game) {
    game.AddScreen(MakeCorpsFamily());
}

}  // namespace zrv::sim
