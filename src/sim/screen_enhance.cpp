#include "sim/screen_enhance.h"

#include <algorithm>
#include <memory>
#include <string>

#include "recognition/game_signatures.h"
#include "recognition/numbers.h"
#include "sim/game_layout.h"
#include "sim/model_screen.h"

namespace zrv::sim {

namespace {

constexpr Colorref kWhite = 0xFFFFFF;
constexpr Colorref kBarColour = 0xDAF3F3;

// A number whose columns all cover row `mustCover` (the marker pixel
// painted in the same colour then changes no column count).
void PaintCovering(ScreenImage& f, int left, int top, int value, int mustCover, Colorref c) {
    const std::vector<int> counts = NumberColumns(value);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const int n = counts[i];
        if (n == 0) continue;
        const int from = n >= mustCover - top + 1 ? top : mustCover - n + 1;
        for (int k = 0; k < n; ++k) f.SetPixel(left + static_cast<int>(i), from + k, c);
    }
}

}  // namespace

int EnhanceScreen::Page() const {
    return pageSteps_ >= 29 ? 2 : pageSteps_ >= 14 ? 1 : 0;
}

int EnhanceScreen::Selected() const {
    return selected_ < 0 ? -1 : Page() * 16 + selected_;
}

void EnhanceScreen::Paint(ScreenImage& f) {
    std::lock_guard<std::mutex> lock(mutex_);
    const State& s = state_;
    // The rate: green and red side by side when both show.
    if (s.greenRate >= 0) PaintText(f, kEnhanceRate.x, kEnhanceRate.y, std::to_string(s.greenRate), kRateGreen);
    if (s.redRate >= 0)
        PaintText(f, kEnhanceRate.x + (s.greenRate >= 0 ? 13 : 0), kEnhanceRate.y, std::to_string(s.redRate), kRateRed);
    if (s.paintResourceBar)
        PaintText(f, kResourceBar.x, kResourceBar.y, std::to_string(std::max(0, s.silver)) + "-99999999", kBarColour);
    if (s.sidePanelOpen) FillRect(f, 4, 392, 15, 403, 0xDDFF93);
    if (!open_) return;
    FillRect(f, kWindowMark.left, kWindowMark.top, kWindowMark.right, kWindowMark.bottom, kWindowMark.colour);
    PaintText(f, kEquipmentReady.x, kEquipmentReady.y, "16", kWhite);
    const int sel = Selected();
    if (tab_ == Tab::Enhance) {
        if (sel < 0) {
            if (secondTab_) PaintText(f, kWashBusyText.x, kWashBusyText.y, "1", kWashBusyColour);
            return;
        }
        const int level = s.itemLevel[static_cast<std::size_t>(sel)];
        if (level <= 0) return;
        PaintText(f, kItemLevel.x, kItemLevel.y, std::to_string(level), kItemLevelColour);
        PaintText(f, kEnhanceCost.x, kEnhanceCost.y, std::to_string(s.cost), kWhite);
        if (s.cooldownAfter >= 0 && s.enhancements >= s.cooldownAfter)
            PaintText(f, kEnhanceCooldown.x, kEnhanceCooldown.y, "59", kCooldownColour);
    } else if (tab_ == Tab::Wash) {
        if (washPanel_) f.SetPixel(kWashReadyPixel.x, kWashReadyPixel.y, kWashReadyColour);
        if (sel < 0 || sel >= 16) return;
        const int d = s.reduction[static_cast<std::size_t>(sel)];
        const int row = s.upperRow[static_cast<std::size_t>(sel)] ? 1 : 0;
        const ReadingRect& r = row == 0 ? kReductionLower : kReductionUpper;
        if (d >= 0) PaintText(f, r.x, r.y, std::to_string(d), kReductionColour);
        if (!rollShown_) return;
        for (int col = 0; col < 2; ++col)
            f.SetPixel(kMarkerX[col], kMarkerY[row], col == roll_.column ? roll_.marker : kMarkerNone);
        if (roll_.marker == kMarkerBetter) {
            PaintCovering(f, kChangeX[roll_.column] + 1, kChangeY[row], roll_.change, kMarkerY[row], kMarkerBetter);
            if (roll_.furtherBetter)
                for (int k = 0; k < 2; ++k) f.SetPixel(kMarkerX[roll_.column], kFurtherMarkerY[row][k], kMarkerBetter);
        }
        if (s.markerCover != 0)
            for (int col = 0; col < 2; ++col) f.SetPixel(kMarkerX[col], kMarkerY[row], s.markerCover);
    }
}

bool EnhanceScreen::OnClick(const Click& c) {
    std::lock_guard<std::mutex> lock(mutex_);
    State& s = state_;
    if (attribute_ && s.stuckAfterWashes >= 0 && s.washes >= s.stuckAfterWashes) return false;
    if (Near(c, kSidePanelToggle)) {
        s.sidePanelOpen = !s.sidePanelOpen;
        return true;
    }
    if (!open_) {
        if (Near(c, kEquipmentMenuPoint)) {
            open_ = true;
            tab_ = Tab::None;
            secondTab_ = false;
            selected_ = -1;
            pageSteps_ = 0;
            washPanel_ = false;
            attribute_ = false;
            rollShown_ = false;
            return true;
        }
        return false;
    }
    if (Near(c, kClosePoint)) {
        open_ = false;
        return true;
    }
    if (Near(c, kEquipmentFirstTab)) {
        tab_ = Tab::Enhance;
        secondTab_ = false;
        selected_ = -1;
        return true;
    }
    if (Near(c, kEquipmentSecondTab)) {
        tab_ = Tab::Enhance;
        secondTab_ = true;
        selected_ = -1;
        return true;
    }
    if (Near(c, kWashTab)) {
        tab_ = Tab::Wash;
        selected_ = -1;
        return true;
    }
    for (int i = 0; i < 16; ++i) {
        if (Near(c, EquipmentSlot(i))) {
            selected_ = i;
            attribute_ = false;
            rollShown_ = false;
            return true;
        }
    }
    const int sel = Selected();
    if (tab_ == Tab::Enhance) {
        if (Near(c, kPageStepButton)) {
            ++pageSteps_;
            selected_ = -1;
            return true;
        }
        if (Near(c, kEnhanceButton) && sel >= 0) {
            const bool cooling = s.cooldownAfter >= 0 && s.enhancements >= s.cooldownAfter;
            if (cooling || s.itemLevel[static_cast<std::size_t>(sel)] <= 0 || s.silver < s.cost) return true;
            s.silver -= s.cost;
            s.cost += s.costStep;
            ++s.itemLevel[static_cast<std::size_t>(sel)];
            ++s.enhancements;
            ++s.enhancedBySlot[static_cast<std::size_t>(sel)];
            return true;
        }
        return false;
    }
    if (tab_ != Tab::Wash) return false;
    if (Near(c, kWashPanelPoint)) {
        washPanel_ = true;
        return true;
    }
    if (Near(c, kAttributePoint) && washPanel_ && sel >= 0) {
        attribute_ = true;
        return true;
    }
    if (Near(c, kWashButton) && attribute_ && sel >= 0 && sel < 16 && s.silver >= s.washCost) {
        s.silver -= s.washCost;
        ++s.washes;
        if (!s.rolls.empty()) {
            roll_ = s.rolls.front();
            s.rolls.pop_front();
        } else {
            seed_ = seed_ * 1103515245u + 12345u;
            const unsigned r = (seed_ >> 16) % 10;
            roll_ =
                r < 6 ? Roll{kMarkerWorse, 0, 0, false} : Roll{kMarkerBetter, 0, 1 + static_cast<int>(r % 3), false};
        }
        rollShown_ = true;
        return true;
    }
    if (rollShown_ && (Near(c, kAcceptButton) || Near(c, kKeepOldButton))) {
        if (Near(c, kAcceptButton)) {
            ++s.accepted;
            if (roll_.marker == kMarkerBetter && sel >= 0 && sel < 16)
                s.reduction[static_cast<std::size_t>(sel)] += roll_.change;
        } else {
            ++s.keptOld;
        }
        rollShown_ = false;
        return true;
    }
    return false;
}

void EnhanceScreen::CloseWindows() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
}

bool EnhanceScreen::WindowOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
}

}  // namespace zrv::sim

// ---- inside the simulated game ----

namespace zrv::sim {

void RegisterEnhanceScreens(SimGame& game) {
    auto screen = std::make_unique<ModelScreen<EnhanceScreen>>(
        "enhance",
        [](SimGame& g, GameState&, const EnhanceScreen::State& before, const EnhanceScreen::State& after) {
            if (after.enhancements > before.enhancements)
                g.Emit("enhance: item enhanced (" + std::to_string(after.enhancements) + " today)");
            if (after.washes > before.washes) g.Emit("wash: damage reduction rolled");
            if (after.accepted > before.accepted) g.Emit("wash: better roll accepted");
        },
        [](EnhanceScreen& m, GameState& s, bool afterClick) {
            auto st = m.Get();
            if (afterClick) {
                s.silver = st.silver;
                return;
            }
            if (st.silver == s.silver) return;
            st.silver = static_cast<int>(std::min<long long>(s.silver, 2000000000));
            m.Set(st);
        });
    ModelScreen<EnhanceScreen>* enhance = screen.get();
    auto st = enhance->model().Get();
    st.paintResourceBar = false;
    st.greenRate = 82;
    st.cost = 3000;
    st.costStep = 500;
    st.cooldownAfter = 3;
    for (int i = 0; i < 4; ++i) st.itemLevel[static_cast<std::size_t>(i)] = 10 + i;
    st.reduction.fill(-1);
    for (int i = 0; i < 4; ++i) st.reduction[static_cast<std::size_t>(i)] = 30 + 5 * i;
    enhance->model().Set(st);
    // The global rate drifts every half hour; the cooldown wears off hourly.
    auto lastHalfHour = std::make_shared<std::int64_t>(-1);
    enhance->OnTick([lastHalfHour](EnhanceScreen& m, SimGame& g, GameState& s) {
        const std::int64_t half = s.nowUnix / 1800;
        if (half == *lastHalfHour) return false;
        const bool first = *lastHalfHour < 0;
        *lastHalfHour = half;
        if (first) return false;
        auto st = m.Get();
        const int rate = 60 + static_cast<int>(g.Rng()() % 36);
        st.greenRate = rate >= kRateGreenFloor ? rate : -1;
        st.redRate = rate >= kRateGreenFloor ? -1 : rate;
        if (half % 2 == 0) st.cooldownAfter = st.enhancements + 3;
        m.Set(st);
        return true;
    });
    // The equipment window also holds the delegation tab: choosing it shows
    // the delegation screen in the same window.
    enhance->OnClickFirst([](EnhanceScreen& m, SimGame& g, GameState& s, int x, int y) {
        if (!Hits(x, y, tour::kDelegationTab.x, tour::kDelegationTab.y)) return false;
        m.CloseWindows();
        g.CloseTop();
        g.Open(s, "delegation");
        if (SimScreen* delegation = g.FindScreen("delegation")) delegation->Click(g, s, x, y);
        return true;
    });
    game.AddScreen(std::move(screen));
    // The city's equipment button opens the equipment window on its
    // enhancement tab.
    enhance->AddEntry(game, kEquipmentMenuPoint.x, kEquipmentMenuPoint.y);
}

}  // namespace zrv::sim
