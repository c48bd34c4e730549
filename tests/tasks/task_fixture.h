// A task's world in a test: the simulated render window, a manual clock,
// the settings record and recording stand-ins for the tray and the timers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_context.h"
#include "settings/bot_settings.h"
#include "sim/sim_surface.h"
#include "surface/clock.h"
#include "surface/random.h"

namespace zrv::testing {

class RecordingDesktop : public DesktopServices {
public:
    int MessageBox(const std::string& text) override {
        boxes.push_back(text);
        return 1;
    }
    void ShowTrayNotice(const std::string& text) override { notices.push_back(text); }
    bool SetClipboardText(const std::string&) override { return true; }
    void RemoveTrayIcon() override {}
    void RequestShutdown(int, const std::string&) override {}
    void CloseMainWindow() override {}
    std::vector<std::string> notices;
    std::vector<std::string> boxes;
};

class RecordingUi : public UiThread {
public:
    void Post(std::function<void()>) override {}
    void Call(const std::function<void()>& work) override { work(); }
    void StartTimer(int id, std::uint32_t periodMs) override { timers.push_back({id, periodMs}); }
    void StopTimer(int) override {}
    void SetTimerHandler(std::function<void(int)>) override {}
    void PumpUntil(const std::function<bool()>&) override {}
    bool OnUiThread() const override { return true; }
    struct Started {
        int id;
        std::uint32_t periodMs;
    };
    std::vector<Started> timers;
};

class TaskTest : public ::testing::Test {
protected:
    TaskTest() {
        ctx.surface.backend = &sim;
        ctx.surface.clock = &clock;
        ctx.surface.random = &random;
        ctx.surface.SetRenderWindow(sim.Render());
        ctx.clock = &clock;
        ctx.settings = &settings;
        ctx.desktop = &desktop;
        ctx.ui = &ui;
        ctx.state.running.store(true);
        // Every option table starts "not chosen", like a loaded empty file.
        for (auto& row : settings.enhanceSlots) row.on = -1;
        for (auto& row : settings.generalTraining) row = TrainingSlot{-1, 0, 0, -1};
        settings.salary = -1;
    }

    // Clicks as the game saw them, jitter folded back onto the point aimed
    // at when it lies within one pixel right or down.
    std::vector<sim::Click> Clicks() const { return sim.Clicks(); }
    static bool Hit(const sim::Click& c, int x, int y) { return c.x >= x && c.x <= x + 1 && c.y >= y && c.y <= y + 1; }
    int CountHits(int x, int y) const {
        int n = 0;
        for (const sim::Click& c : sim.Clicks()) n += Hit(c, x, y) ? 1 : 0;
        return n;
    }

    sim::SimSurface sim;
    ManualClock clock;
    RandomSource random{7};
    BotSettings settings{};
    RecordingDesktop desktop;
    RecordingUi ui;
    EngineContext ctx;
};

}  // namespace zrv::testing
