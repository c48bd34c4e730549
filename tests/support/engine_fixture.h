// An engine context over the in-memory game screen on a manual clock, with
// recording stand-ins for the window system. Shared by the task and engine
// tests.
#pragma once

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_context.h"
#include "recognition/numbers.h"
#include "sim/sim_surface.h"
#include "support/click_check.h"
#include "surface/clock.h"

namespace zrv::testing {

// Runs posted and synchronous work at once on the calling thread; records
// the timers started.
class InlineUi : public UiThread {
public:
    void Post(std::function<void()> work) override { work(); }
    void Call(const std::function<void()>& work) override { work(); }
    void StartTimer(int id, std::uint32_t periodMs) override {
        std::lock_guard<std::mutex> lock(mutex_);
        timers_.push_back({id, periodMs});
    }
    void StopTimer(int) override {}
    void SetTimerHandler(std::function<void(int)>) override {}
    void PumpUntil(const std::function<bool()>& done) override {
        while (!done()) {
        }
    }
    bool OnUiThread() const override { return true; }

    std::vector<std::pair<int, std::uint32_t>> Timers() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return timers_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, std::uint32_t>> timers_;
};

// What a stand-in was asked to do, in order (the engine's threads call it).
class LockedLog {
public:
    std::vector<std::string> Log() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return log_;
    }

protected:
    void Log(std::string s) {
        std::lock_guard<std::mutex> lock(mutex_);
        log_.push_back(std::move(s));
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> log_;
};

class RecordingButtons : public MainButtons, public LockedLog {
public:
    void EnableStart(bool on) override { Log(on ? "start on" : "start off"); }
    void EnableStop(bool on) override { Log(on ? "stop on" : "stop off"); }
    void EnableSettings(bool on) override { Log(on ? "settings on" : "settings off"); }
    void SetAddressText(const std::string& text) override { Log("address " + text); }
    std::string AddressText() override { return {}; }
    void ShowStatusLine(const std::string&) override {}
};

class RecordingDesktop : public DesktopServices, public LockedLog {
public:
    int MessageBox(const std::string& text) override {
        Log("message " + text);
        return 1;
    }
    void ShowTrayNotice(const std::string& text) override { Log("notice " + text); }
    bool SetClipboardText(const std::string& text) override {
        Log("clipboard " + text);
        return true;
    }
    void RemoveTrayIcon() override { Log("tray removed"); }
    void RequestShutdown(int, const std::string&) override { Log("shutdown"); }
    void CloseMainWindow() override { Log("close"); }
    bool Saw(const std::string& entry) const {
        const auto log = Log();
        return std::find(log.begin(), log.end(), entry) != log.end();
    }
    // The texts of the tray notices, in order.
    std::vector<std::string> Notices() const {
        std::vector<std::string> out;
        for (const std::string& e : Log())
            if (e.rfind("notice ", 0) == 0) out.push_back(e.substr(7));
        return out;
    }
};

class FixedBrowser : public Browser {
public:
    void Navigate(const std::string&) override {}
    void Reload() override {}
    std::string CurrentAddress() override { return address; }
    void RunScript(const std::string&, const std::string&) override {}
    bool HasDocument() override { return true; }
    bool SetElementValue(const std::string&, const std::string&) override { return true; }
    bool SubmitForm(const std::string&) override { return true; }
    std::string address = "http://s1.zoravel.example/game.php#";
};

struct EngineFixture {
    sim::SimSurface sim;
    ManualClock clock;
    RandomSource random{7};
    InlineUi ui;
    RecordingButtons buttons;
    RecordingDesktop desktop;
    FixedBrowser browser;
    BotSettings settings{};
    EngineContext ctx;

    EngineFixture() {
        ctx.surface.backend = &sim;
        ctx.surface.clock = &clock;
        ctx.surface.random = &random;
        ctx.surface.SetRenderWindow(sim.Render());
        ctx.mainWindow = sim.MainWindow();
        ctx.clock = &clock;
        ctx.ui = &ui;
        ctx.buttons = &buttons;
        ctx.desktop = &desktop;
        ctx.browser = &browser;
        ctx.settings = &settings;
        ctx.state.running.store(true);
    }

    // Paints `text` (digits, '/' between a pair) in `colour` from (x, y) down.
    void PaintText(int x, int y, const std::string& text, Colorref colour) {
        sim.PaintColumns(x, y, GlyphColumns(text), colour);
    }
    // Paints `count` pixels of `colour` inside (l, t)-(r, b), row by row.
    void PaintCount(int l, int t, int r, int b, int count, Colorref colour) {
        sim.Paint([&](ScreenImage& image) {
            int left = count;
            for (int y = t; y < b && left > 0; ++y)
                for (int x = l; x < r && left > 0; ++x, --left) image.SetPixel(x, y, colour);
        });
    }
    void ClearScreen() { sim.Fill(0, 0, sim::SimSurface::kWidth, sim::SimSurface::kHeight, 0); }

    // The click check of click_check.h, by its older name.
    static bool Near(const sim::Click& c, int x, int y) { return ClickedAt(c, x, y); }
};

}  // namespace zrv::testing
