// What every family's screen model shares: its state behind one lock, read
// and replaced whole by the game and the tests, and a way to stand alone on
// a surface (a task test attaches just the screens it drives).
//
// A model derives from ScreenModel<Model> and declares `struct State`,
// `mutable std::mutex mutex_`, `State state_`, `void Paint(ScreenImage&)`
// and `bool OnClick(const Click&)`, with `friend class ScreenModel<Model>`.
#pragma once

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "sim/game_layout.h"
#include "sim/sim_surface.h"
#include "surface/mouse.h"
#include "surface/screen_image.h"

namespace zrv::sim {

// True when a click lands on the point p: the engine's jitter moves a
// click at most one pixel right and down.
inline bool Near(const Click& c, ScreenPoint p) {
    return c.x >= p.x && c.x <= p.x + 1 && c.y >= p.y && c.y <= p.y + 1;
}

template <class Model>
class ScreenModel {
public:
    auto Get() const {
        const Model& m = Self();
        std::lock_guard<std::mutex> lock(m.mutex_);
        return m.state_;
    }
    template <class M = Model>  // deferred: Model is complete where Set is used
    void Set(const typename M::State& s) {
        Model& m = Self();
        std::lock_guard<std::mutex> lock(m.mutex_);
        m.state_ = s;
    }
    // Attaches the screen alone to a surface: it paints every frame on black
    // and takes every click.
    void Attach(SimSurface& surface) {
        Model& m = Self();
        surface.SetPainter([&m](ScreenImage& f) {
            std::fill(f.pixels.begin(), f.pixels.end(), std::uint8_t{0});
            m.Paint(f);
        });
        surface.SetClickHandler([this, &m](const Click& c) {
            if (m.OnClick(c)) return;
            // The game's own buttons around every page: the city button
            // closes the open window; the world map has no page here.
            if (Near(c, kCityButton)) {
                m.CloseWindows();
                return;
            }
            if (Near(c, kWorldMapButton)) return;
            std::lock_guard<std::mutex> lock(strayMutex_);
            strays_.push_back(c);
        });
    }
    // Clicks of a stand-alone screen that hit nothing, in order.
    std::vector<Click> StrayClicks() const {
        std::lock_guard<std::mutex> lock(strayMutex_);
        return strays_;
    }
    std::vector<Click> TakeStrayClicks() {
        std::lock_guard<std::mutex> lock(strayMutex_);
        return std::exchange(strays_, {});
    }

private:
    mutable std::mutex strayMutex_;
    std::vector<Click> strays_;
    Model& Self() { return static_cast<Model&>(*this); }
    const Model& Self() const { return static_cast<const Model&>(*this); }
};

}  // namespace zrv::sim
