#include "sim/screen_training.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zrv::sim {

namespace {

// ---- the game's layout ----
constexpr int kPerPage = 10;
constexpr int kPages = 3;
// The same ten rows on every page.
constexpr ScreenPoint kRows[kPerPage] = {{290, 224}, {287, 249}, {291, 274}, {289, 300}, {292, 321},
                                         {288, 345}, {288, 371}, {291, 398}, {289, 422}, {291, 445}};
// The side panel's tabs; on the work tab the bottom menu's button opens the
// generals, on the default tab another window.
constexpr ScreenPoint kWorkTab{215, 557};
constexpr ScreenPoint kDefaultTab{83, 557};
constexpr ScreenPoint kGeneralsMenu{803, 555};
// The window.
constexpr ScreenPoint kReadyNumberAt{711, 330};
constexpr Colorref kGreen = 0x4CEF20;
constexpr Colorref kWhite = 0xFFFFFF;
constexpr ScreenPoint kRetryTab{200, 162};  // the general's page
constexpr ScreenPoint kTrainingTab{314, 159};
constexpr ScreenPoint kRebirthTab{453, 160};
constexpr ScreenPoint kFirstPageButton{213, 188};
constexpr ScreenPoint kNextPageButton{283, 190};
// The training tab.
constexpr Area kTrainButtonText{545, 320, 616, 339};
constexpr int kTrainButtonPixels = 120;
constexpr Colorref kButtonText = 0xB0FFFF;
constexpr ScreenPoint kDurationBox{477, 247};
constexpr ScreenPoint kIntensityBox{477, 273};
constexpr ScreenPoint kDurationOptions[5] = {{460, 265}, {460, 280}, {460, 296}, {460, 313}, {460, 329}};
constexpr ScreenPoint kIntensityOptions[5] = {{460, 290}, {460, 307}, {460, 325}, {460, 338}, {460, 353}};
constexpr ScreenPoint kStartTraining{598, 329};
// The training's confirmation: its button text and the button.
constexpr Area kConfirmText{488, 348, 516, 358};
constexpr int kConfirmPixels = 60;
constexpr ScreenPoint kConfirmButton{502, 361};
constexpr ScreenPoint kAdvanceResultAt{427, 435};
constexpr Colorref kAdvanceResultColour = 0xFFFF33;
constexpr ScreenPoint kAdvanceButton{579, 422};
constexpr ScreenPoint kMeritAt{264, 35};
constexpr ScreenPoint kAdvanceCostAt{426, 409};
// The rebirth tab and the general's page.
constexpr ScreenPoint kRebirthReadyAt{520, 430};
constexpr ScreenPoint kLevelAt{713, 307};
constexpr Colorref kLevelColour = 0xCFE7E9;
constexpr ScreenPoint kRequiredFirstAt{520, 430};
constexpr ScreenPoint kRequiredSecondAt{470, 460};
// Each general's rebirth button sits by its required level: (490, 469)
// beside the first place, (581, 457) beside the second. Two confirmations
// follow.
constexpr ScreenPoint kRebirthFirstButton{490, 469};
constexpr ScreenPoint kRebirthSecondButton{581, 457};
constexpr ScreenPoint kRebirthConfirm[2] = {{455, 333}, {455, 355}};

constexpr int kInfoTab = 0, kTrainTab = 1, kRebirthTabIndex = 2;
constexpr int kNoList = 0, kDurationList = 1, kIntensityList = 2;

int TrueLevel(int shown) {
    return shown >= 201 ? shown % 100 : shown;
}

const General* Selected(const TrainingState& s) {
    return s.selected < 0 ? nullptr : &s.generals[static_cast<std::size_t>(s.selected)];
}

bool TrainDialog(const TrainingState& s) {
    const General* g = Selected(s);
    return s.tab == kTrainTab && g != nullptr && g->trainable && !g->training;
}

bool Reached(const General& g, int required) {
    return !g.reborn && required >= 0 && g.level >= 0 && TrueLevel(g.level) >= required;
}

void PaintGenerals(const TrainingState& s, const GameState&, ScreenImage& f) {
    if (s.loaded && s.retries >= s.readyAfterRetries) PaintNumber(f, kReadyNumberAt.x, kReadyNumberAt.y, 30, kGreen);
    if (s.tab == kRebirthTabIndex) {
        if (s.loaded) PaintNumber(f, kRebirthReadyAt.x, kRebirthReadyAt.y, 30, kGreen);
        return;
    }
    const General* g = Selected(s);
    if (g == nullptr) return;
    if (s.tab == kTrainTab) {
        if (TrainDialog(s))
            PaintPixelCount(f, kTrainButtonText.left, kTrainButtonText.top, kTrainButtonText.right,
                            kTrainButtonText.bottom, kTrainButtonPixels, kButtonText);
        PaintNumber(f, kAdvanceCostAt.x, kAdvanceCostAt.y, s.advanceCost, kWhite);
        if (s.advancesHere >= s.advancesNeeded)
            PaintNumber(f, kAdvanceResultAt.x, kAdvanceResultAt.y, 1, kAdvanceResultColour);
        return;
    }
    if (g->level >= 0) PaintNumber(f, kLevelAt.x, kLevelAt.y, g->level, kLevelColour);
    if (!g->reborn && g->requiredFirst >= 0)
        PaintNumber(f, kRequiredFirstAt.x, kRequiredFirstAt.y, g->requiredFirst, kWhite);
    if (!g->reborn && g->requiredSecond >= 0)
        PaintNumber(f, kRequiredSecondAt.x, kRequiredSecondAt.y, g->requiredSecond, kWhite);
}

using T = Target<TrainingState>;
using Rule = std::function<bool(const TrainingState&, const GameState&)>;

Rule Loaded(std::function<bool(const TrainingState&)> more = nullptr) {
    return [more](const TrainingState& s, const GameState&) { return s.loaded && (!more || more(s)); };
}

void Tab(TrainingState& s, int tab) {
    s.tab = tab;
    s.selected = -1;
    s.list = kNoList;
}

std::vector<T> GeneralsTargets() {
    std::vector<T> t{
        // The retry tab answers while the window is still loading. The
        // general's page and the rebirth tab fetch their numbers from the
        // server on every click: the window takes no click until they show.
        {kRetryTab, nullptr,
         [](TrainingState& s, Act& act) {
             ++s.retries;
             Tab(s, kInfoTab);
             act.redraw = true;
         }},
        {kTrainingTab, Loaded(), [](TrainingState& s, Act&) { Tab(s, kTrainTab); }},
        {kRebirthTab, Loaded(),
         [](TrainingState& s, Act& act) {
             Tab(s, kRebirthTabIndex);
             act.redraw = true;
         }},
        // The first page button steps back one page: from the last page it
        // takes two clicks.
        {kFirstPageButton, Loaded(),
         [](TrainingState& s, Act&) {
             s.page = std::max(s.page - 1, 0);
             s.selected = -1;
         }},
        // On the last page the button stays where it is.
        {kNextPageButton, Loaded(),
         [](TrainingState& s, Act&) {
             s.page = std::min(s.page + 1, kPages - 1);
             ++s.nextPageClicks;
             s.selected = -1;
         }},
        {kDurationBox, Loaded(TrainDialog), [](TrainingState& s, Act&) { s.list = kDurationList; }},
        {kIntensityBox, Loaded(TrainDialog), [](TrainingState& s, Act&) { s.list = kIntensityList; }},
        // The game asks for a confirmation at once.
        {kStartTraining, Loaded([](const TrainingState& s) { return TrainDialog(s) && s.list == kNoList; }),
         [](TrainingState&, Act& act) { act.instant = true; }, "train-confirm"},
        // The general's panel redraws after every advance; it needs merit.
        // Without enough merit the game answers the button with a notice
        // and nothing changes.
        {kAdvanceButton,
         [](const TrainingState& s, const GameState&) { return s.loaded && s.tab == kTrainTab && s.selected >= 0; },
         [](TrainingState& s, Act& act) {
             ++s.advanceAttempts;
             if (s.merit < s.advanceCost) return;
             s.merit -= s.advanceCost;
             ++s.advanceClicks;
             ++s.advancesHere;
             act.redraw = true;
             act.Emit("training: rapid advance of general " + std::to_string(s.selected + 1));
         },
         {},
         {},
         std::nullopt,
         // Greyed until the general's panel shows.
         true},
        {kRebirthFirstButton, Loaded([](const TrainingState& s) {
             const General* g = Selected(s);
             return s.tab == kInfoTab && g != nullptr && Reached(*g, g->requiredFirst);
         }),
         nullptr, "rebirth-1"},
        {kRebirthSecondButton, Loaded([](const TrainingState& s) {
             const General* g = Selected(s);
             return s.tab == kInfoTab && g != nullptr && g->requiredFirst < 0 && Reached(*g, g->requiredSecond);
         }),
         nullptr, "rebirth-1"},
    };
    // The lists' options are there only while their list is open.
    for (int i = 0; i < 5; ++i) {
        t.push_back({kDurationOptions[i],
                     nullptr,
                     [i](TrainingState& s, Act&) {
                         s.duration = i;
                         s.list = kNoList;
                     },
                     {},
                     [](const TrainingState& s, const GameState&) { return s.list == kDurationList; }});
        t.push_back({kIntensityOptions[i],
                     nullptr,
                     [i](TrainingState& s, Act&) {
                         s.intensity = i;
                         s.list = kNoList;
                     },
                     {},
                     [](const TrainingState& s, const GameState&) { return s.list == kIntensityList; }});
    }
    // The side panel lies over the list while it is open.
    for (int r = 0; r < kPerPage; ++r)
        t.push_back({kRows[r],
                     [](const TrainingState& s, const GameState& game) {
                         return s.loaded && s.tab != kRebirthTabIndex && !game.sidePanelOpen;
                     },
                     [r](TrainingState& s, Act&) {
                         const int k = s.page * kPerPage + r;
                         if (k != s.selected) s.advancesHere = 0;
                         s.selected = k;
                         s.list = kNoList;
                     }});
    return t;
}

// A popup over the window closes at once when answered.
T Closing(ScreenPoint at, std::function<void(TrainingState&, Act&)> effect, std::string next) {
    return {at, nullptr,
            [effect = std::move(effect)](TrainingState& s, Act& act) {
                act.instant = true;
                if (effect) effect(s, act);
            },
            std::move(next)};
}

}  // namespace

std::unique_ptr<TrainingFamily> MakeTrainingFamily() {
    using P = Page<TrainingState>;
    // A tab of the side panel swaps the bottom menu's buttons; the menu
    // takes no click until the new ones show.
    std::vector<P> pages{
        P{std::string(kCityPage),
          false,
          {},
          {NumberField<TrainingState>(kMeritAt.x, kMeritAt.y, kWhite, [](const TrainingState& s) { return s.merit; })},
          {// The window's list loads a moment after it shows, on the page
           // it was left at.
           {kGeneralsMenu, nullptr,
            [](TrainingState& s, Act& act) {
                s.loaded = false;
                s.retries = 0;
                Tab(s, kInfoTab);
                act.Later<TrainingState>(s.loadMs, [](TrainingState& st) { st.loaded = true; });
            },
            "generals", [](const TrainingState&, const GameState& game) { return game.workTab; }}}},
        P{"generals", true, {}, {PaintField<TrainingState>(PaintGenerals)}, GeneralsTargets()},
        P{"train-confirm",
          true,
          {},
          {PaintField<TrainingState>([](const TrainingState&, const GameState&, ScreenImage& f) {
              PaintPixelCount(f, kConfirmText.left, kConfirmText.top, kConfirmText.right, kConfirmText.bottom,
                              kConfirmPixels, kButtonText);
          })},
          {Closing(
              kConfirmButton,
              [](TrainingState& s, Act& act) {
                  General& g = s.generals[static_cast<std::size_t>(s.selected)];
                  g.training = true;
                  g.duration = s.duration;
                  g.intensity = s.intensity;
                  act.Emit("training: general " + std::to_string(s.selected + 1) + " started training");
                  s.selected = -1;  // the list refreshes
              },
              "generals")}},
        P{"rebirth-1", true, {}, {}, {{kRebirthConfirm[0], nullptr, nullptr, "rebirth-2"}}},
        P{"rebirth-2",
          true,
          {},
          {},
          {{kRebirthConfirm[1], nullptr,
            [](TrainingState& s, Act& act) {
                General& g = s.generals[static_cast<std::size_t>(s.selected)];
                g.reborn = true;
                g.level = 1;
                act.Emit("training: general " + std::to_string(s.selected + 1) + " reborn");
            },
            "generals"}}},
    };
    // The city view takes the side panel's tabs first.
    const std::vector<Target<TrainingState>> tabs = SidePanelTabs<TrainingState>(kWorkTab, kDefaultTab);
    pages.front().targets.insert(pages.front().targets.begin(), tabs.begin(), tabs.end());
    auto family = std::make_unique<TrainingFamily>("generals", std::move(pages));
    family->SetCloseDelay({});
    return family;
}

void RegisterTrainingScreens(SimGame& game) {
    auto training = MakeTrainingFamily();
    training->Edit([](TrainingState& s) {
        for (std::size_t k = 0; k < 6; ++k) s.generals[k].trainable = true;
        s.generals[1].level = 245;  // shown with the star digit: level 45
        s.generals[1].requiredFirst = 40;
    });
    // Trainings last a day.
    training->OnNewDay([](TrainingState& s, Act&) {
        for (General& g : s.generals) g.training = false;
        return true;
    });
    game.AddScreen(std::move(training));
}

}  // namespace zrv::sim
