#include "sim/screen_daily.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "recognition/numbers.h"
#include "sim/game_layout.h"
#include "sim/model_screen.h"

namespace zrv::sim {

namespace {

void PaintIcon(ScreenImage& f, int x, int y, const ColourTriple& t) {
    f.SetPixel(x, y, TripleColourToColorref(t.c0));
    f.SetPixel(x + 1, y, TripleColourToColorref(t.c1));
    f.SetPixel(x, y + 1, TripleColourToColorref(t.c2));
}

}  // namespace

bool DailyScreen::HuntOver() const {
    if (state_.overAfterCatches >= 0) return state_.catches >= state_.overAfterCatches;
    return std::all_of(state_.animals.begin(), state_.animals.end(), [](const Animal& a) { return a.caught; });
}

void DailyScreen::Paint(ScreenImage& f) {
    std::lock_guard<std::mutex> lock(mutex_);
    switch (page_) {
        case Page::None:
            if (state_.jarEvent && (!state_.jarIconFolded || state_.topBarUnfolded))
                PaintIcon(f, kJarIconX, kJarIconY, kJarIcon);
            if (state_.jarEvent && state_.jarIconFolded && !state_.topBarUnfolded)
                PaintIcon(f, kToolbarX, kToolbarY, kToolbarPattern);
            if (state_.signInEvent && !state_.signedIn) PaintIcon(f, kSignInIconX, kSignInIconY, kSignInIcon);
            break;
        case Page::Jars:
            FillRect(f, kJarWindowMark.left, kJarWindowMark.top, kJarWindowMark.right, kJarWindowMark.bottom,
                     kJarWindowMark.colour);
            if (state_.smashes <= 0 && !smashing_)
                PaintNumber(f, kJarStatus.x, kJarStatus.y + 2, state_.jarStatus, kJarStatusColour);
            if (smashing_ && state_.smashes > 0)
                FillRect(f, kJarSmashOffered.left, kJarSmashOffered.top, kJarSmashOffered.right,
                         kJarSmashOffered.bottom, kJarSmashOffered.colour);
            break;
        case Page::SignIn:
            FillRect(f, kWindowMark.left, kWindowMark.top, kWindowMark.right, kWindowMark.bottom, kWindowMark.colour);
            break;
        case Page::Hunt:
            FillRect(f, kCornerMark.probe.left, kCornerMark.probe.top, kCornerMark.probe.right,
                     kCornerMark.probe.bottom, kCornerMark.probe.colour);
            if (state_.huntButton)
                FillRect(f, kHuntButtons[0].probe.left, kHuntButtons[0].probe.top, kHuntButtons[0].probe.right,
                         kHuntButtons[0].probe.bottom, kConfirmText);
            for (const Animal& a : state_.animals) {
                if (a.caught) continue;
                FillRect(f, a.x, a.y, a.x + 2, a.y + 2, TripleColourToColorref(kAnimals[a.pattern].colour));
            }
            if (HuntOver())
                FillRect(f, kHuntOverMark.left, kHuntOverMark.top, kHuntOverMark.right, kHuntOverMark.bottom,
                         kHuntOverColour);
            break;
    }
}

bool DailyScreen::OnClick(const Click& c) {
    std::lock_guard<std::mutex> lock(mutex_);
    switch (page_) {
        case Page::None:
            if (state_.jarEvent && state_.jarIconFolded && !state_.topBarUnfolded &&
                Near(c, ScreenPoint{kToolbarX, kToolbarY})) {
                state_.topBarUnfolded = true;
                return true;
            }
            if (state_.jarEvent && (!state_.jarIconFolded || state_.topBarUnfolded) &&
                Near(c, ScreenPoint{kJarIconX, kJarIconY})) {
                page_ = Page::Jars;
                smashing_ = false;
                return true;
            }
            if (state_.signInEvent && !state_.signedIn && Near(c, ScreenPoint{kSignInIconX, kSignInIconY})) {
                page_ = Page::SignIn;
                return true;
            }
            if (Near(c, kHuntEntry)) {
                page_ = Page::Hunt;
                return true;
            }
            return false;
        case Page::Jars:
            if (Near(c, kJarClosePoint)) {
                page_ = Page::None;
                return true;
            }
            if (!smashing_ && state_.smashes > 0 && Near(c, kJarSmashStart)) {
                smashing_ = true;
                return true;
            }
            if (smashing_ && state_.smashes > 0 && !state_.jarsStuck) {
                for (int k = 0; k < kJarCount; ++k) {
                    if (!Near(c, JarPoint(k))) continue;
                    state_.smashedJars.push_back(k);
                    --state_.smashes;
                    return true;
                }
            }
            return false;
        case Page::SignIn:
            if (Near(c, kClosePoint)) {
                page_ = Page::None;
                return true;
            }
            if (Near(c, kSignInButton)) {
                state_.signedIn = true;
                return true;
            }
            for (const ScreenPoint& p : kSignInRewards) {
                if (state_.signedIn && Near(c, p)) {
                    ++state_.rewards;
                    return true;
                }
            }
            return false;
        case Page::Hunt:
            if (Near(c, kCornerMark.point)) {
                page_ = Page::None;
                if (HuntOver()) state_.huntLeft = true;
                return true;
            }
            if (state_.huntButton && Near(c, kHuntButtons[0].click)) {
                state_.huntButton = false;
                return true;
            }
            for (Animal& a : state_.animals) {
                const AnimalPattern& p = kAnimals[a.pattern];
                if (a.caught || std::abs(c.x - (a.x + p.dx)) > 2 || std::abs(c.y - (a.y + p.dy)) > 2) continue;
                ++state_.animalClicks;
                a.caught = true;
                ++state_.catches;
                return true;
            }
            return false;
    }
    return false;
}

bool DailyScreen::WindowOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return page_ != Page::None;
}

void DailyScreen::CloseWindows() {
    std::lock_guard<std::mutex> lock(mutex_);
    page_ = Page::None;
}

}  // namespace zrv::sim

// ---- inside the simulated game ----

namespace zrv::sim {

namespace {

void RefillDay(DailyScreen::State& st, std::mt19937& rng) {
    st.jarEvent = true;
    st.smashes = 3;
    st.signInEvent = true;
    st.signedIn = false;
    st.huntButton = true;
    st.overAfterCatches = -1;
    st.catches = 0;
    st.huntLeft = false;
    st.animals.clear();
    for (int i = 0; i < 4; ++i)
        st.animals.push_back({static_cast<int>(rng() % 6), 120 + 180 * i + static_cast<int>(rng() % 40),
                              150 + static_cast<int>(rng() % 250)});
}

}  // namespace

void RegisterDailyScreens(SimGame& game) {
    auto screen = std::make_unique<ModelScreen<DailyScreen>>(
        "daily", [](SimGame& g, GameState& s, const DailyScreen::State& before, const DailyScreen::State& after) {
            if (after.smashedJars.size() > before.smashedJars.size()) {
                s.silver += 2000;
                g.Emit("jars: smashed jar " + std::to_string(after.smashedJars.back() + 1));
            }
            if (after.signedIn && !before.signedIn) g.Emit("sign-in: signed in");
            if (after.rewards > before.rewards) g.Emit("sign-in: reward claimed");
            if (after.catches > before.catches) g.Emit("hunt: animal caught");
            if (after.huntLeft && !before.huntLeft) g.Emit("hunt: finished");
        });
    ModelScreen<DailyScreen>* daily = screen.get();
    auto st = daily->model().Get();
    RefillDay(st, game.Rng());
    daily->model().Set(st);
    daily->OnNewDay([](DailyScreen& m, SimGame& g, GameState&) {
        auto st = m.Get();
        RefillDay(st, g.Rng());
        m.Set(st);
        return true;
    });
    game.AddScreen(std::move(screen));
    daily->AddEntry(game, DailyScreen::kJarIconX, DailyScreen::kJarIconY);
    daily->AddEntry(game, DailyScreen::kSignInIconX, DailyScreen::kSignInIconY);
    daily->AddEntry(game, kHuntEntry.x, kHuntEntry.y);
}

}  // namespace zrv::sim
