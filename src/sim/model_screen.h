// A family's screen model inside the simulated game. The model draws its own
// windows (window mark included) and marks on the city view, and takes the
// clicks meant for it; this adapter puts it on the game's screen stack while
// one of its windows is open, opens it from places on the city view, and
// reports what changed as game events.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sim/sim_game.h"

namespace zrv::sim {

template <class Model>
class ModelScreen : public SimScreen {
public:
    using State = typename Model::State;
    // Compares the model's state before and after a click and emits events.
    using Reporter = std::function<void(SimGame&, GameState&, const State& before, const State& after)>;
    // Keeps the game's shared state and the model's in step (before a click
    // or a paint, after a click).
    using Sync = std::function<void(Model&, GameState&, bool afterClick)>;

    ModelScreen(std::string name, Reporter report, Sync sync = nullptr)
        : name_(std::move(name)), report_(std::move(report)), sync_(std::move(sync)) {}

    // Game time moved on, or a new game day began: the model may change
    // (true when it did).
    using Hook = std::function<bool(Model&, SimGame&, GameState&)>;
    void OnTick(Hook h) { tick_ = std::move(h); }
    void OnNewDay(Hook h) { newDay_ = std::move(h); }
    // Sees a click on the model's open window first; true when it took it
    // (another family's tab of the same game window, say), and then the
    // model neither sees the click nor closes the game's screen.
    using ClickHook = std::function<bool(Model&, SimGame&, GameState&, int x, int y)>;
    void OnClickFirst(ClickHook h) { clickFirst_ = std::move(h); }

    Model& model() { return model_; }
    std::string_view Name() const override { return name_; }
    bool IsWindow() const override { return false; }  // the model draws its own window

    void Paint(const SimGame&, const GameState& state, ScreenImage& img) const override {
        if (sync_) sync_(model_, const_cast<GameState&>(state), false);
        model_.Paint(img);
    }
    void PaintOnCity(const SimGame& game, const GameState& state, ScreenImage& img) const override {
        if (model_.WindowOpen() && !game.IsOpen(name_)) model_.CloseWindows();  // closed by the game
        if (model_.WindowOpen()) return;
        if (sync_) sync_(model_, const_cast<GameState&>(state), false);
        model_.Paint(img);
    }
    bool Tick(SimGame& game, GameState& state) override { return tick_ && tick_(model_, game, state); }
    void NewDay(SimGame& game, GameState& state) override {
        if (newDay_ && newDay_(model_, game, state)) game.Changed();
    }
    bool Click(SimGame& game, GameState& state, int x, int y) override {
        if (clickFirst_ && clickFirst_(model_, game, state, x, y)) return true;
        const bool handled = Forward(game, state, x, y);
        if (!model_.WindowOpen()) game.CloseTop();
        return handled;
    }

    // A place on the city view that may open one of the model's windows.
    void AddEntry(SimGame& game, int x, int y, std::function<bool(const GameState&)> when = nullptr) {
        Hotspot h;
        h.when = std::move(when);
        h.x = x;
        h.y = y;
        h.action = [this, x, y](SimGame& g, GameState& s) {
            if (model_.WindowOpen() && !g.IsOpen(name_)) model_.CloseWindows();
            Forward(g, s, x, y);
            if (model_.WindowOpen()) g.Open(s, name_);
        };
        game.AddCityHotspot(std::move(h));
    }

private:
    bool Forward(SimGame& game, GameState& state, int x, int y) {
        if (sync_) sync_(model_, state, false);
        const State before = model_.Get();
        const bool handled = model_.OnClick(sim::Click{x, y});
        const State after = model_.Get();
        if (sync_) sync_(model_, state, true);
        if (report_) report_(game, state, before, after);
        game.Changed();
        return handled;
    }

    std::string name_;
    Reporter report_;
    Sync sync_;
    Hook tick_;
    Hook newDay_;
    ClickHook clickFirst_;
    mutable Model model_;
};

}  // namespace zrv::sim
