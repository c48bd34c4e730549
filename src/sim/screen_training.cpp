#include "sim/screen_training.h"

#include <algorithm>
#include <memory>
#include <string>

#include "recognition/numbers.h"
#include "sim/game_layout.h"
#include "sim/model_screen.h"

namespace zrv::sim {

namespace {

constexpr Colorref kWhite = 0xFFFFFF;

}  // namespace

int TrainingScreen::Page() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return page_;
}

void TrainingScreen::Paint(ScreenImage& f) {
    std::lock_guard<std::mutex> lock(mutex_);
    const State& s = state_;
    if (s.sidePanelOpen)
        FillRect(f, kSidePanelMark.left, kSidePanelMark.top, kSidePanelMark.right, kSidePanelMark.bottom,
                 kSidePanelMark.colour);
    PaintNumber(f, kMerit.x, kMerit.y, std::max(0, s.merit), kWhite);
    if (!open_) return;
    FillRect(f, kWindowMark.left, kWindowMark.top, kWindowMark.right, kWindowMark.bottom, kWindowMark.colour);
    if (retries_ >= s.readyAfterRetries) PaintNumber(f, kGeneralsReady.x, kGeneralsReady.y, 30, kGeneralsReadyColour);
    if (selected_ < 0) return;
    const General& g = s.generals[static_cast<std::size_t>(selected_)];
    if (g.trainable && !g.training)
        FillRect(f, kTrainButtonLeft, kTrainButtonTop, kTrainButtonLeft + 12, kTrainButtonTop + 10, kConfirmText);
    if (g.level >= 0) PaintNumber(f, kGeneralLevel.x, kGeneralLevel.y, g.level, kGeneralLevelColour);
    if (!g.reborn && g.requiredFirst >= 0)
        PaintNumber(f, kRequiredLevelFirst.x, kRequiredLevelFirst.y, g.requiredFirst, kWhite);
    if (!g.reborn && g.requiredSecond >= 0)
        PaintNumber(f, kRequiredLevelSecond.x, kRequiredLevelSecond.y, g.requiredSecond, kWhite);
    PaintNumber(f, kAdvanceCost.x, kAdvanceCost.y, s.advanceCost, kWhite);
    if (advanceClicksHere_ >= s.advancesNeeded)
        PaintNumber(f, kAdvanceResult.x, kAdvanceResult.y, 1, kAdvanceResultColour);
}

bool TrainingScreen::OnClick(const Click& c) {
    std::lock_guard<std::mutex> lock(mutex_);
    State& s = state_;
    if (Near(c, kSidePanelToggle)) {
        s.sidePanelOpen = !s.sidePanelOpen;
        return true;
    }
    if (Near(c, kSideTabWork)) {
        ++s.workTabClicks;
        return true;
    }
    if (Near(c, kSideTabDefault)) {
        ++s.defaultTabClicks;
        return true;
    }
    if (!open_) {
        if (!Near(c, kGeneralsMenuPoint)) return false;
        open_ = true;
        retries_ = 0;
        page_ = 0;
        selected_ = -1;
        list_ = List::None;
        return true;
    }
    if (Near(c, kClosePoint)) {
        open_ = false;
        return true;
    }
    if (Near(c, kGeneralsRetryTab)) {
        ++retries_;
        selected_ = -1;
        return true;
    }
    if (Near(c, kTrainingTab)) {
        selected_ = -1;
        return true;
    }
    // Page buttons are clicked unjittered.
    if (c.x == kFirstPageButton.x && c.y == kFirstPageButton.y) {
        page_ = 0;
        return true;
    }
    if (c.x == kNextPageButton.x && c.y == kNextPageButton.y) {
        ++s.nextPageClicks;
        page_ = std::min(page_ + 1, kGeneralPages - 1);
        return true;
    }
    if (list_ != List::None) {
        const ScreenPoint* options = list_ == List::Duration ? kDurationOptions : kIntensityOptions;
        for (int i = 0; i < 5; ++i) {
            if (c.x == options[i].x && c.y == options[i].y) {
                (list_ == List::Duration ? duration_ : intensity_) = i;
                list_ = List::None;
                return true;
            }
        }
    }
    if (c.x == kDurationBox.x && c.y == kDurationBox.y) {
        list_ = List::Duration;
        return true;
    }
    if (c.x == kIntensityBox.x && c.y == kIntensityBox.y) {
        list_ = List::Intensity;
        return true;
    }
    for (int r = 0; r < kGeneralsPerPage; ++r) {
        if (Near(c, kGeneralRows[r])) {
            const int k = page_ * kGeneralsPerPage + r;
            if (k != selected_) advanceClicksHere_ = 0;
            selected_ = k;
            rebirthStep_ = 0;
            return true;
        }
    }
    if (selected_ < 0) return false;
    General& g = s.generals[static_cast<std::size_t>(selected_)];
    if (Near(c, kStartTraining)) {
        ++g.trainClicks;
        if (g.trainable && !g.training) {
            g.training = true;
            g.duration = duration_;
            g.intensity = intensity_;
        }
        return true;
    }
    if (Near(c, kAdvanceButton)) {
        ++s.advanceClicks;
        if (s.merit >= s.advanceCost) {
            s.merit -= s.advanceCost;
            ++advanceClicksHere_;
        }
        return true;
    }
    if (Near(c, kRebirthFirstButton) || Near(c, kRebirthSecondButton)) {
        rebirthStep_ = 1;
        return true;
    }
    if (rebirthStep_ >= 1 && Near(c, kRebirthConfirm[rebirthStep_ - 1])) {
        if (++rebirthStep_ == 3) {
            g.reborn = true;
            g.level = 1;
            rebirthStep_ = 0;
        }
        return true;
    }
    return false;
}

void TrainingScreen::CloseWindows() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
}

bool TrainingScreen::WindowOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
}

}  // namespace zrv::sim

// ---- inside the simulated game ----

namespace zrv::sim {

void RegisterTrainingScreens(SimGame& game) {
    auto screen = std::make_unique<ModelScreen<TrainingScreen>>(
        "generals",
        [](SimGame& g, GameState&, const TrainingScreen::State& before, const TrainingScreen::State& after) {
            for (std::size_t k = 0; k < after.generals.size(); ++k) {
                if (after.generals[k].training && !before.generals[k].training)
                    g.Emit("training: general " + std::to_string(k + 1) + " started training");
                if (after.generals[k].reborn && !before.generals[k].reborn)
                    g.Emit("training: general " + std::to_string(k + 1) + " reborn");
            }
            if (after.advanceClicks > before.advanceClicks) g.Emit("training: rapid advance");
        });
    ModelScreen<TrainingScreen>* training = screen.get();
    auto st = training->model().Get();
    st.sidePanelOpen = false;  // the game's own side panel
    for (int k = 0; k < 6; ++k) st.generals[static_cast<std::size_t>(k)].trainable = true;
    st.generals[1].level = 245;  // shown with the star digit: level 45
    st.generals[1].requiredFirst = 40;
    training->model().Set(st);
    // Trainings last a day.
    training->OnNewDay([](TrainingScreen& m, SimGame&, GameState&) {
        auto st = m.Get();
        for (auto& g : st.generals) g.training = false;
        m.Set(st);
        return true;
    });
    game.AddScreen(std::move(screen));
    // The bottom menu's button opens the generals window on the work tab
    // (on the default tab it opens the meetings).
    training->AddEntry(game, kGeneralsMenuPoint.x, kGeneralsMenuPoint.y, [](const GameState& s) { return s.workTab; });
    auto tab = [&game](ScreenPoint p, bool work) {
        Hotspot h;
        h.x = p.x;
        h.y = p.y;
        h.action = [work](SimGame&, GameState& s) { s.workTab = work; };
        game.AddCityHotspot(std::move(h));
    };
    tab(kSideTabWork, true);
    tab(kSideTabDefault, false);
}

}  // namespace zrv::sim
