#include "sim/screen_levy.h"

#include <algorithm>
#include <memory>
#include <string>

#include "recognition/game_signatures.h"
#include "sim/game_layout.h"
#include "sim/model_screen.h"

namespace zrv::sim {

namespace {

constexpr Colorref kWhite = 0xFFFFFF;

// A question the table does not know.
const std::vector<int> kUnknownQuestion = [] {
    std::vector<int> counts(55, 0);
    for (int i = 5; i < 50; ++i) counts[static_cast<std::size_t>(i)] = 1 + i % 7;
    return counts;
}();

}  // namespace

std::vector<int> SplitSignature(const std::string& signature, int columns) {
    // ways[i][k]: the text from i on splits into k counts.
    const int n = static_cast<int>(signature.size());
    if (columns <= 0) return {};
    std::vector<std::vector<char>> ok(static_cast<std::size_t>(n + 1),
                                      std::vector<char>(static_cast<std::size_t>(columns + 1), 0));
    ok[static_cast<std::size_t>(n)][0] = 1;
    auto two = [&](int i) {
        return i + 1 < n && signature[static_cast<std::size_t>(i)] == '1' &&
               signature[static_cast<std::size_t>(i) + 1] <= '6';
    };
    for (int i = n - 1; i >= 0; --i)
        for (int k = 1; k <= columns; ++k)
            ok[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] =
                ok[static_cast<std::size_t>(i) + 1][static_cast<std::size_t>(k) - 1] ||
                (two(i) && ok[static_cast<std::size_t>(i) + 2][static_cast<std::size_t>(k) - 1]);
    if (!ok[0][static_cast<std::size_t>(columns)]) return {};
    std::vector<int> counts;
    int i = 0;
    for (int k = columns; k > 0; --k) {
        // Prefer a single digit; take two when only that completes the split.
        if (ok[static_cast<std::size_t>(i) + 1][static_cast<std::size_t>(k) - 1]) {
            counts.push_back(signature[static_cast<std::size_t>(i)] - '0');
            i += 1;
        } else {
            counts.push_back(10 + signature[static_cast<std::size_t>(i) + 1] - '0');
            i += 2;
        }
    }
    return counts;
}

void LevyScreen::Paint(ScreenImage& f) {
    std::lock_guard<std::mutex> lock(mutex_);
    switch (page_) {
        case Page::None:
            if (state_.levyOffered)
                FillRect(f, kLevyMark.left, kLevyMark.top, kLevyMark.right, kLevyMark.bottom, kLevyMark.colour);
            if (state_.salaryOffered)
                FillRect(f, kSalaryMark.left, kSalaryMark.top, kSalaryMark.right, kSalaryMark.bottom,
                         kSalaryMark.colour);
            break;
        case Page::Event: {
            const std::vector<int> counts =
                state_.question >= 0 && state_.question < kLevyEventCount
                    ? SplitSignature(std::string(LevyEventSignatures[state_.question].question), kLevyQuestion.w)
                    : kUnknownQuestion;
            PaintCounts(f, kLevyQuestion.x, kLevyQuestion.y, counts, kWhite);
            FillRect(f, 450, 106, 453, 108, kWindowMarkColour);
            break;
        }
        case Page::LevyWindow:
        case Page::LevyDone:
        case Page::SalaryPage:
            FillRect(f, 450, 106, 453, 108, kWindowMarkColour);
            break;
        case Page::SalaryWindow:
            FillRect(f, kSalaryWindowMark.left, kSalaryWindowMark.top, kSalaryWindowMark.right,
                     kSalaryWindowMark.bottom, kSalaryWindowMark.colour);
            break;
    }
}

bool LevyScreen::OnClick(const Click& c) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (page_ != Page::None && Near(c, ScreenPoint{802, 120})) {
        page_ = Page::None;
        salaryStep_ = 0;
        return true;
    }
    switch (page_) {
        case Page::None:
            // The levy window opens whether or not a levy is due.
            if (Near(c, kLevyMenuPoint)) {
                page_ = Page::LevyWindow;
                return true;
            }
            if (state_.salaryOffered && Near(c, kSalaryMenuPoint)) {
                page_ = Page::SalaryWindow;
                return true;
            }
            return false;
        case Page::LevyWindow:
            if (state_.levyOffered && Near(c, kLevyButton)) {
                page_ = Page::Event;
                return true;
            }
            return false;
        case Page::Event:
            if (Near(c, kLevyAnswer1) || Near(c, kLevyAnswer2)) {
                state_.answers.push_back(Near(c, kLevyAnswer1) ? 1 : 2);
                ++state_.levies;
                state_.levyOffered = false;
                page_ = Page::LevyDone;
                salaryStep_ = 0;
                return true;
            }
            return false;
        case Page::LevyDone:
            if (Near(c, kLevySalaryPoints[salaryStep_ % 2])) {
                if (++salaryStep_ == 2) ++state_.salariesFromLevy;
                return true;
            }
            return false;
        case Page::SalaryWindow:
            if (Near(c, kSalaryOpenPoint)) {
                page_ = Page::SalaryPage;
                salaryStep_ = 0;
                return true;
            }
            return false;
        case Page::SalaryPage:
            if (Near(c, kSalaryClaimPoints[salaryStep_ % 2])) {
                if (++salaryStep_ == 2) {
                    ++state_.salaries;
                    state_.salaryOffered = false;
                    page_ = Page::None;
                }
                return true;
            }
            return false;
    }
    return false;
}

void LevyScreen::CloseWindows() {
    std::lock_guard<std::mutex> lock(mutex_);
    page_ = Page::None;
}

bool LevyScreen::WindowOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return page_ != Page::None;
}

}  // namespace zrv::sim

// ---- inside the simulated game ----

namespace zrv::sim {

void RegisterLevyScreens(SimGame& game) {
    auto screen = std::make_unique<ModelScreen<LevyScreen>>(
        "levy", [](SimGame& g, GameState& s, const LevyScreen::State& before, const LevyScreen::State& after) {
            if (after.levies > before.levies) {
                s.silver += 5000;
                g.Emit("levy: collected, answered " + std::to_string(after.answers.back()));
            }
            if (after.salariesFromLevy > before.salariesFromLevy || after.salaries > before.salaries) {
                s.silver += 20000;
                g.Emit("salary: collected");
            }
        });
    ModelScreen<LevyScreen>* levy = screen.get();
    // A levy every game hour, with a question drawn from the known ones (one
    // in eight unknown); the salary once a day.
    auto lastHour = std::make_shared<std::int64_t>(-1);
    auto offer = [lastHour](LevyScreen& m, SimGame& g, GameState& s) {
        auto st = m.Get();
        const std::int64_t hour = s.nowUnix / 3600;
        if (st.levyOffered || hour == *lastHour) return false;
        *lastHour = hour;
        st.levyOffered = true;
        const int draw = static_cast<int>(g.Rng()() % (kLevyEventCount + 7));
        st.question = draw < kLevyEventCount ? draw : -1;
        m.Set(st);
        return true;
    };
    levy->OnTick(offer);
    levy->OnNewDay([](LevyScreen& m, SimGame&, GameState&) {
        auto st = m.Get();
        st.salaryOffered = true;
        m.Set(st);
        return true;
    });
    auto st = levy->model().Get();
    st.salaryOffered = true;
    levy->model().Set(st);
    game.AddScreen(std::move(screen));
    levy->AddEntry(game, kLevyMenuPoint.x, kLevyMenuPoint.y);
    levy->AddEntry(game, kSalaryMenuPoint.x, kSalaryMenuPoint.y);
}

}  // namespace zrv::sim
