#include "sim/screen_enhance.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "recognition/numbers.h"

namespace zrv::sim {

namespace {

// ---- the game's layout ----
// The global success rate, green from 70 up and red below.
constexpr ScreenPoint kRateAt{969, 16};
constexpr Colorref kRateGreen = 0x4CEF20;
constexpr Colorref kRateRed = 0x0000FF;
constexpr int kRateGreenFloor = 70;
constexpr ScreenPoint kResourceBarText{128, 15};
constexpr Colorref kResourceBarColour = 0xDAF3F3;
// The city's equipment button.
constexpr ScreenPoint kEquipmentMenu{763, 553};
// The window.
constexpr ScreenPoint kReadyNumberAt{718, 317};
constexpr Colorref kWhite = 0xFFFFFF;
constexpr ScreenPoint kFirstTab{466, 160};
constexpr ScreenPoint kSecondTab{477, 187};  // under the first tab, beside the wash tab
constexpr ScreenPoint kWashTab{539, 188};
constexpr ScreenPoint kDelegationTab{530, 158};  // drawn by the delegation screen
// The enhance tab.
constexpr ScreenPoint kItemLevelAt{677, 197};
constexpr ScreenPoint kCooldownAt{578, 340};
constexpr Colorref kCooldownColour = 0xFFFF33;
constexpr ScreenPoint kCostAt{555, 268};
constexpr ScreenPoint kEnhanceButton{577, 382};
constexpr ScreenPoint kPageStepButton{429, 428};
// The grid shows a page at these step counts: 14 steps after page 1, 15
// more after page 2.
constexpr int kPageAtSteps[3] = {0, 14, 29};
constexpr int kGridX[4] = {221, 276, 331, 383};  // columns
constexpr int kGridY[4] = {233, 291, 350, 407};  // rows
// The second tab's text, where the item panel shows once an item is chosen.
constexpr ScreenPoint kBusyTextAt{551, 266};
constexpr Colorref kBusyTextColour = 0xDAF3F3;
// The wash tab.
constexpr ScreenPoint kWashReadyPixel{531, 268};
constexpr Colorref kWashReadyColour = 0x14110A;
constexpr ScreenPoint kWashPanelPoint{557, 481};
constexpr ScreenPoint kAttributePoint{480, 340};
// Index 0 is the lower row and index 1 the upper; the marker, change and further-marker tables use
// the same row index, so their orders must stay in step.
constexpr ScreenPoint kReductionAt[2] = {{750, 440}, {750, 415}};  // lower, upper row
constexpr Colorref kReductionColour = 0x4CEF20;
constexpr ScreenPoint kWashButton{555, 427};
constexpr ScreenPoint kKeepOldButton{502, 427};
constexpr ScreenPoint kAcceptButton{602, 427};
constexpr int kMarkerX[2] = {785, 765};                          // first, second column
constexpr int kMarkerY[2] = {443, 419};                          // lower, upper row
constexpr int kChangeX[2] = {782, 762};                          // by column
constexpr int kChangeY[2] = {438, 414};                          // by row
// Both further markers lie above the row's own marker in steps of 24: for the lower row at 443
// they are 419 and 395.
constexpr int kFurtherMarkerY[2][2] = {{395, 419}, {371, 395}};  // by row
constexpr Colorref kMarkerWorse = 0x0000FF;
constexpr Colorref kMarkerBetter = 0x4CEF20;
constexpr Colorref kMarkerNone = 0x1E1C11;

// What a worse roll costs when it is accepted anyway.
constexpr int kWorseRollLoss = 2;

// Turns a slot index from 0 to 15 into its click point, row by row: index 6 is column 2, row 1, so
// (331, 291).
ScreenPoint Slot(int index) {
    return {kGridX[index % 4], kGridY[index / 4]};
}

// Matches exact step counts only: 14 steps give page 1, while 13 or 15 give -1. Steps past 29 also
// give -1, and stay so until the window is reopened from the city.
int GridPage(const EnhanceState& s) {
    for (int p = 0; p < 3; ++p)
        if (s.pageSteps == kPageAtSteps[p]) return p;
    return -1;  // between two pages
}

// The item chosen on the grid page shown, -1 none.
int Chosen(const EnhanceState& s) {
    const int page = GridPage(s);
    // Combines page and slot into an index into the 48 item levels: after 14 steps, slot 3 is item
    // 1 * 16 + 3 = 19.
    return s.selected < 0 || page < 0 ? -1 : page * 16 + s.selected;
}

bool CoolingDown(const EnhanceState& s) {
    // Compares against the running total of enhancements, so a cooldown ends only when the
    // threshold itself is moved up; with a threshold of 3 it starts right after the third
    // enhancement.
    return s.cooldownAfter >= 0 && s.enhancements >= s.cooldownAfter;
}

bool Stuck(const EnhanceState& s) {
    // Requires a chosen attribute, so entering the wash tab again, which clears the attribute,
    // lets the first clicks through until the attribute is chosen once more.
    return s.attribute && s.stuckAfterWashes >= 0 && s.washes >= s.stuckAfterWashes;
}

// A roll waiting for keep-old or accept.
bool Awaiting(const EnhanceState& s) {
    // A roll whose marker is neither the worse nor the better colour does not wait for an answer,
    // and the wash button stays usable after it.
    return s.rollShown && (s.roll.marker == kMarkerWorse || s.roll.marker == kMarkerBetter);
}

// A number whose columns all cover row `mustCover` (the marker pixel painted
// in the same colour then changes no column count).
void PaintCovering(ScreenImage& f, int left, int top, int value, int mustCover, Colorref c) {
    // Each entry is the number of pixels to paint in that column. Only the vertical start of a
    // column is shifted below, never its count, so the number still reads the same.
    const std::vector<int> counts = NumberColumns(value);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const int n = counts[i];
        if (n == 0) continue;
        // With top 438 and row 443 a column needs 6 pixels to reach the row from the top: one of 8
        // starts at 438, while one of 3 starts at 441 and ends exactly on 443.
        const int from = n >= mustCover - top + 1 ? top : mustCover - n + 1;
        for (int k = 0; k < n; ++k) f.SetPixel(left + static_cast<int>(i), from + k, c);
    }
}

void PaintCity(const EnhanceState& s, const GameState& game, ScreenImage& f) {
    if (s.greenRate >= 0) PaintText(f, kRateAt.x, kRateAt.y, std::to_string(s.greenRate), kRateGreen);
    // When both rates are set, the red one moves 13 pixels right so that it does not start on top
    // of the green one.
    if (s.redRate >= 0)
        PaintText(f, kRateAt.x + (s.greenRate >= 0 ? 13 : 0), kRateAt.y, std::to_string(s.redRate), kRateRed);
    if (s.paintResourceBar)
        PaintText(f, kResourceBarText.x, kResourceBarText.y,
                  std::to_string(std::clamp<long long>(game.silver, 0, 99999999)) + "-99999999", kResourceBarColour);
}

void PaintEnhanceTab(const EnhanceState& s, const GameState&, ScreenImage& f) {
    // Painted before the tab check, so this number shows on the page whichever tab is chosen.
    PaintText(f, kReadyNumberAt.x, kReadyNumberAt.y, "16", kWhite);
    if (s.tab != 2) return;
    const int item = Chosen(s);
    // No item counts as chosen between two grid pages either, so the second tab's own text shows
    // there too once its panel has loaded.
    if (item < 0) {
        if (s.secondLoaded) PaintText(f, kBusyTextAt.x, kBusyTextAt.y, "1", kBusyTextColour);
        return;
    }
    const int level = s.itemLevel[static_cast<std::size_t>(item)];
    // A locked or empty slot can be selected but leaves the panel blank; the enhance button
    // refuses it by the same level test.
    if (level <= 0) return;
    PaintText(f, kItemLevelAt.x, kItemLevelAt.y, std::to_string(level), kWhite);
    PaintText(f, kCostAt.x, kCostAt.y, std::to_string(s.cost), kWhite);
    if (CoolingDown(s)) PaintText(f, kCooldownAt.x, kCooldownAt.y, "59", kCooldownColour);
}

void PaintWashTab(const EnhanceState& s, const GameState&, ScreenImage& f) {
    // This pixel follows the open panel, not washReady: a panel left open on an earlier visit
    // shows at once, although its clicks are refused until the load delay has passed.
    if (s.washPanel) f.SetPixel(kWashReadyPixel.x, kWashReadyPixel.y, kWashReadyColour);
    if (s.selected < 0) return;
    const auto sel = static_cast<std::size_t>(s.selected);
    const int row = s.upperRow[sel] ? 1 : 0;
    if (s.reduction[sel] >= 0)
        PaintText(f, kReductionAt[row].x, kReductionAt[row].y, std::to_string(s.reduction[sel]), kReductionColour);
    if (!s.rollShown) return;
    const WashRoll& r = s.roll;
    // Both columns are painted for every roll, the unused one in the neutral colour, so at most
    // one of them carries the result.
    for (int col = 0; col < 2; ++col)
        f.SetPixel(kMarkerX[col], kMarkerY[row], col == r.column ? r.marker : kMarkerNone);
    if (r.marker == kMarkerBetter) {
        // The number starts at x 783 or 763 and the marker sits at 785 or 765, inside the number's
        // columns, which is why the columns must cover the marker's row.
        PaintCovering(f, kChangeX[r.column] + 1, kChangeY[row], r.change, kMarkerY[row], kMarkerBetter);
        if (r.furtherBetter)
            for (int k = 0; k < 2; ++k) f.SetPixel(kMarkerX[r.column], kFurtherMarkerY[row][k], kMarkerBetter);
    }
    // Painted last so that the popup colour replaces the markers drawn above; the roll in the
    // state is untouched.
    if (s.markerCover != 0)
        for (int col = 0; col < 2; ++col) f.SetPixel(kMarkerX[col], kMarkerY[row], s.markerCover);
}

using T = Target<EnhanceState>;

// The delegation tab of the same window.
T DelegationTab() {
    return {kDelegationTab, nullptr, [](EnhanceState&, Act& act) { act.handOff = "delegation"; }};
}

std::vector<T> EnhanceTabTargets() {
    std::vector<T> targets{
        // A tab's click redraws the window's panel: it takes no click until
        // the tab shows.
        {kFirstTab, nullptr,
         [](EnhanceState& s, Act& act) {
             s.tab = 1;
             s.selected = -1;
             s.secondLoaded = false;
             act.redraw = true;
         }},
        // The second tab lies under the first one; its panel loads a moment
        // after it shows.
        {kSecondTab, [](const EnhanceState& s, const GameState&) { return s.tab >= 1; },
         [](EnhanceState& s, Act& act) {
             s.tab = 2;
             s.selected = -1;
             s.secondLoaded = false;
             act.redraw = true;
             act.Later<EnhanceState>(1500 + static_cast<std::uint32_t>(act.rng() % 1001), [](EnhanceState& st) {
                 if (st.tab == 2) st.secondLoaded = true;
             });
         }},
        // The wash tab answers once the second tab's panel has loaded; its
        // own panel answers only some seconds after it shows.
        {kWashTab, [](const EnhanceState& s, const GameState&) { return s.tab == 2 && s.secondLoaded; },
         [](EnhanceState& s, Act& act) {
             s.selected = -1;
             s.washReady = false;
             s.attributeList = false;
             s.attribute = false;
             s.rollShown = false;
             act.delay = s.washTabDelay;
             act.Later<EnhanceState>(s.washLoadMs, [](EnhanceState& st) { st.washReady = true; });
         },
         "wash"},
        {kPageStepButton, [](const EnhanceState& s, const GameState&) { return s.tab == 2; },
         [](EnhanceState& s, Act&) {
             ++s.pageSteps;
             s.selected = -1;
         }},
        // The item panel redraws after every enhancement.
        {kEnhanceButton,
         [](const EnhanceState& s, const GameState& game) {
             const int item = s.tab == 2 ? Chosen(s) : -1;
             return item >= 0 && s.itemLevel[static_cast<std::size_t>(item)] > 0 && !CoolingDown(s) &&
                    game.silver >= s.cost;
         },
         [](EnhanceState& s, Act& act) {
             const auto item = static_cast<std::size_t>(Chosen(s));
             act.game.silver -= s.cost;
             s.cost += s.costStep;
             ++s.itemLevel[item];
             ++s.enhancements;
             ++s.enhancedBySlot[item];
             act.redraw = true;
             act.Emit("enhance: item enhanced (" + std::to_string(s.enhancements) + " so far)");
         }},
        DelegationTab(),
    };
    // The side panel lies over the grid while it is open.
    for (int i = 0; i < 16; ++i)
        targets.push_back({Slot(i),
                           [](const EnhanceState& s, const GameState& game) {
                               return s.tab == 2 && GridPage(s) >= 0 && !game.sidePanelOpen;
                           },
                           [i](EnhanceState& s, Act&) { s.selected = i; }});
    return targets;
}

// A wash needs this order: open the panel, choose a slot, click the panel point again to list the
// attributes, choose the attribute, then roll. A panel still open from an earlier visit saves the
// first click.
std::vector<T> WashTabTargets() {
    // Wraps a target's condition so that it also fails once the window is stuck. The rule is
    // captured by value because the returned condition outlives this call.
    auto answering = [](auto rule) {
        return [rule](const EnhanceState& s, const GameState& game) { return !Stuck(s) && rule(s, game); };
    };
    std::vector<T> targets{
        // The panel point opens and closes the wash panel; with an item
        // chosen it lists the item's attributes.
        {kWashPanelPoint, answering([](const EnhanceState& s, const GameState&) { return s.washReady; }),
         [](EnhanceState& s, Act&) {
             if (s.selected >= 0) {
                 s.washPanel = true;
                 s.attributeList = true;
             } else {
                 // Without an item the point is a plain toggle, so a click on a panel left open by
                 // the last visit closes it.
                 s.washPanel = !s.washPanel;
             }
         }},
        {kAttributePoint, answering([](const EnhanceState& s, const GameState&) { return s.attributeList; }),
         [](EnhanceState& s, Act&) { s.attribute = true; }},
        // A roll animates before its markers show.
        {kWashButton,
         answering([](const EnhanceState& s, const GameState& game) {
             // A waiting roll blocks the next one, so it cannot be overwritten before it is kept
             // or accepted.
             return s.attribute && s.selected >= 0 && !Awaiting(s) && game.silver >= s.washCost;
         }),
         [](EnhanceState& s, Act& act) {
             act.game.silver -= s.washCost;
             ++s.washes;
             // Scripted outcomes are used up in order first; chance takes over when the queue is
             // empty.
             if (!s.rolls.empty()) {
                 s.roll = s.rolls.front();
                 s.rolls.pop_front();
             } else {
                 const auto r = static_cast<int>(act.rng() % 10);
                 // Values 0 to 5 give a worse roll, six in ten; 6, 7, 8 and 9 give a better one
                 // with a change of 1, 2, 3 and 1.
                 s.roll = r < 6 ? WashRoll{kMarkerWorse, 0, 0, false} : WashRoll{kMarkerBetter, 0, 1 + r % 3, false};
             }
             s.rollShown = true;
             act.redraw = true;
             act.Emit("wash: damage reduction rolled");
         },
         {},
         {},
         std::nullopt,
         // Greyed until the game has taken the last roll's keep or accept.
         true},
        {kKeepOldButton, answering([](const EnhanceState& s, const GameState&) { return Awaiting(s); }),
         [](EnhanceState& s, Act&) {
             ++s.keptOld;
             // Hiding the roll ends the wait and frees the wash button; the item's reduction stays
             // as it was.
             s.rollShown = false;
         }},
        {kAcceptButton, answering([](const EnhanceState& s, const GameState&) { return Awaiting(s); }),
         [](EnhanceState& s, Act& act) {
             ++s.accepted;
             int& d = s.reduction[static_cast<std::size_t>(s.selected)];
             // A better roll of 3 takes 30 to 33, an accepted worse one takes 30 to 28, and the
             // result never drops below 0.
             d = std::max(0, d + (s.roll.marker == kMarkerBetter ? s.roll.change : -kWorseRollLoss));
             s.rollShown = false;
             act.Emit("wash: roll accepted");
         }},
        DelegationTab(),
    };
    for (int i = 0; i < 16; ++i)
        targets.push_back({Slot(i), answering([](const EnhanceState& s, const GameState& game) {
                               return s.washReady && s.washPanel && !game.sidePanelOpen;
                           }),
                           [i](EnhanceState& s, Act&) {
                               // Choosing a slot, even the same one, drops a waiting roll without
                               // counting it as kept or accepted, and the attribute must be listed
                               // and chosen again.
                               s.selected = i;
                               s.attributeList = false;
                               s.attribute = false;
                               s.rollShown = false;
                           }});
    return targets;
}

}  // namespace

std::unique_ptr<EnhanceFamily> MakeEnhanceFamily() {
    using P = Page<EnhanceState>;
    std::vector<P> pages{
        P{std::string(kCityPage),
          false,
          {},
          {PaintField<EnhanceState>(PaintCity)},
          {{kEquipmentMenu, nullptr,
            [](EnhanceState& s, Act&) {
                // Opening the window resets the view only; item levels, cost and the enhancement
                // count carry over.
                s.tab = 0;
                s.secondLoaded = false;
                s.pageSteps = 0;
                s.selected = -1;
            },
            "equip"}}},
        P{"equip", true, {}, {PaintField<EnhanceState>(PaintEnhanceTab)}, EnhanceTabTargets()},
        P{"wash", true, {}, {PaintField<EnhanceState>(PaintWashTab)}, WashTabTargets()},
    };
    auto family = std::make_unique<EnhanceFamily>("enhance", std::move(pages));
    family->SetCloseDelay({});
    return family;
}

void RegisterEnhanceScreens(SimGame& game) {
    auto enhance = MakeEnhanceFamily();
    enhance->Edit([](EnhanceState& s) {
        s.paintResourceBar = false;  // the city paints it
        s.greenRate = 82;
        s.cost = 3000;
        s.costStep = 500;
        s.cooldownAfter = 3;
        // Zero would be painted as a reduction of 0, so slots without one need -1.
        s.reduction.fill(-1);
        // The first four slots get levels 10 to 13 and reductions 30, 35, 40 and 45; the others
        // stay at level 0 and cannot be enhanced.
        for (std::size_t i = 0; i < 4; ++i) {
            s.itemLevel[i] = 10 + static_cast<int>(i);
            s.reduction[i] = 30 + 5 * static_cast<int>(i);
        }
    });
    // The global rate drifts every half hour; the cooldown wears off hourly.
    enhance->OnTick([lastHalfHour = std::int64_t{-1}](EnhanceState& s, Act& act) mutable {
        const std::int64_t half = act.game.nowUnix / 1800;
        if (half == lastHalfHour) return false;
        const bool first = lastHalfHour < 0;
        lastHalfHour = half;
        // The first tick only records the time, which leaves the starting rate and cooldown in
        // place.
        if (first) return false;
        const int rate = 60 + static_cast<int>(act.rng() % 36);
        // The rate is drawn from 60 to 95 and goes to exactly one of the two fields, the other
        // becoming -1, so only one colour shows.
        s.greenRate = rate >= kRateGreenFloor ? rate : -1;
        s.redRate = rate >= kRateGreenFloor ? -1 : rate;
        // Even half hours start a full hour. The threshold moves to three past the running total:
        // after 3 enhancements it becomes 6, which ends the cooldown.
        if (half % 2 == 0) s.cooldownAfter = s.enhancements + 3;
        return true;
    });
    game.AddScreen(std::move(enhance));
}

}  // namespace zrv::sim
