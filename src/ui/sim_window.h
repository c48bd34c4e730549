// The simulated game in the real program (zrvtool.exe --simulate): a child
// window of the Flash player's class inside the browser area, painted by the
// simulated game and handing it the mouse messages it receives, so that the
// real discovery, capture, clicks, watchdog and restart chains run against
// it. A reload gives the game a new window, as a page reload gives the
// player a new Flash window.
#pragma once

#include <windows.h>
#undef MessageBox

#include <memory>
#include <string>

#include "engine/seams.h"
#include "sim/sim_game.h"
#include "sim/sim_surface.h"
#include "surface/clock.h"

namespace zrv::ui {

class SimGameWindow {
public:
    // `logPath`, when not empty, receives one line per click the game gets.
    SimGameWindow(HWND host, Clock& clock, std::wstring logPath = {}, std::uint32_t seed = 7);
    ~SimGameWindow();
    SimGameWindow(const SimGameWindow&) = delete;
    SimGameWindow& operator=(const SimGameWindow&) = delete;

    HWND Window() const { return window_; }
    // A page reload: the game restarts its movie in a new window.
    void Reload();
    sim::SimGame& Game() { return *game_; }
    sim::SimSurface& Surface() { return surface_; }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    void CreateRenderWindow();
    void Paint(HDC dc);

    void LogLine(const std::string& line);

    HWND host_;
    std::wstring logPath_;
    HWND window_ = nullptr;
    sim::SimSurface surface_;
    std::unique_ptr<sim::SimGame> game_;
};

// The browser of --simulate: the page is the simulated game.
class SimBrowser final : public Browser {
public:
    explicit SimBrowser(SimGameWindow& game) : game_(game) {}
    void Navigate(const std::string&) override { game_.Reload(); }
    void Reload() override { game_.Reload(); }
    std::string CurrentAddress() override { return "http://sim.zoravel.example/game.php"; }
    void RunScript(const std::string&, const std::string&) override {}
    bool HasDocument() override { return true; }
    bool SetElementValue(const std::string&, const std::string&) override { return true; }
    bool SubmitForm(const std::string&) override { return true; }

private:
    SimGameWindow& game_;
};

}  // namespace zrv::ui
