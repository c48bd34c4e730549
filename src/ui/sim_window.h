// The simulated game in the real program (zrvtool.exe --simulate): a child
// window of the Flash player's class inside the browser area, painted by the
// simulated game and handing it the mouse messages it receives, so that the
// real discovery, capture, clicks, watchdog and restart chains run against
// it. A reload gives the game a new window, as a page reload gives the
// player a new Flash window.
#pragma once

#include <windows.h>
#undef MessageBox

#include <functional>
#include <map>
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
    // One line of the click log.
    void LogLine(const std::string& line);
    sim::SimGame& Game() { return *game_; }
    sim::SimSurface& Surface() { return surface_; }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    void CreateRenderWindow();
    void Paint(HDC dc);

    HWND host_;
    std::wstring logPath_;
    HWND window_ = nullptr;
    sim::SimSurface surface_;
    std::unique_ptr<sim::SimGame> game_;
};

// The browser of --simulate: the page is the simulated game, on a site
// with a login form ("username", "password" or "userpwd", form "form1").
// Every page the site serves gives the game a new window, as a real page
// load gives the player a new Flash window, and is reported as loaded.
// A submitted login is answered like a page reload: the site serves the
// game again, logged in.
class SimBrowser final : public Browser {
public:
    struct Events {
        // A page finished loading at `address` (the browser control's
        // NavigateComplete2 and DocumentComplete).
        std::function<void(const std::string& address)> pageLoaded;
        // The login form was submitted and the site served the game page
        // again (after pageLoaded).
        std::function<void()> loginSubmitted;
    };
    SimBrowser(SimGameWindow& game, std::string address, Events events = {});

    void Navigate(const std::string& address) override;
    void Reload() override;
    std::string CurrentAddress() override { return address_; }
    void RunScript(const std::string&, const std::string&) override {}
    bool HasDocument() override { return true; }
    bool SetElementValue(const std::string& name, const std::string& value) override;
    bool SubmitForm(const std::string& name) override;

    // The values the form holds now ("username", the password fields).
    std::string Value(const std::string& name) const;
    int Submissions() const { return submissions_; }

private:
    void Served(const std::string& what);

    SimGameWindow& game_;
    std::string address_;
    Events events_;
    std::map<std::string, std::string> values_;
    int submissions_ = 0;
};

}  // namespace zrv::ui
