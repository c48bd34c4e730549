// The engine assembled over the simulated game and the recording fakes, as
// the native program and the tests use it: a SimSurface as the game, the
// native UI loop run by the owning thread, a fake browser whose reload gives
// the game a new render window, and the settings files in a folder.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/commands.h"
#include "engine/engine_context.h"
#include "engine/native_ui_loop.h"
#include "settings/bot_settings.h"
#include "settings/ini_store.h"
#include "settings/profiles.h"
#include "settings/secret_store.h"
#include "sim/fake_browser.h"
#include "sim/recording_services.h"
#include "sim/sim_surface.h"
#include "sim/test_only_protected_store.h"
#include "surface/random.h"

namespace zrv::sim {

// Routes the control calls through the user-interface thread, as the
// Windows controls do (a worker's call waits for that thread). The status
// line is the exception, as in the window: it is painted straight from the
// calling thread.
class SynchronousButtons final : public MainButtons {
public:
    SynchronousButtons(UiThread& ui, MainButtons& target) : ui_(ui), target_(target) {}
    void EnableStart(bool on) override {
        ui_.Call([&] { target_.EnableStart(on); });
    }
    void EnableStop(bool on) override {
        ui_.Call([&] { target_.EnableStop(on); });
    }
    void EnableSettings(bool on) override {
        ui_.Call([&] { target_.EnableSettings(on); });
    }
    void SetAddressText(const std::string& text) override {
        ui_.Call([&] { target_.SetAddressText(text); });
    }
    std::string AddressText() override {
        std::string text;
        ui_.Call([&] { text = target_.AddressText(); });
        return text;
    }
    void ShowStatusLine(const std::string& text) override { target_.ShowStatusLine(text); }

private:
    UiThread& ui_;
    MainButtons& target_;
};

struct EngineRigOptions {
    // Controls behave like the Windows ones: a worker's call waits for the
    // user-interface thread.
    bool synchronousControls = false;
    // The player's level as if the first cycle had read it already (-1:
    // left to the cycle).
    int playerLevel = 50;
    std::uint32_t seed = 1;
};

class EngineRig {
public:
    // The constructing thread becomes the user-interface thread and takes
    // part in the clock. `folder` holds the settings files (created).
    EngineRig(Clock& clock, std::filesystem::path folder, EngineRigOptions options = {});
    ~EngineRig();
    EngineRig(const EngineRig&) = delete;
    EngineRig& operator=(const EngineRig&) = delete;

    // Writes a key of the current profile's feature file.
    void WriteSetting(std::string_view section, std::string_view key, std::string_view value);

    // Loads the page: the browser completes it, discovery starts (as after a
    // profile load) and runs until the game window is accepted.
    bool OpenGame(std::uint64_t limitMs = 10000);
    // Serves the user-interface thread until `done` or `limitMs` of clock time.
    bool RunUntil(const std::function<bool()>& done, std::uint64_t limitMs);
    // Window destruction (idempotent).
    void Destroy();

    // Called on the user-interface thread after every page reload, after the
    // game got its new render window.
    void SetReloadHook(std::function<void()> hook) { reloadHook_ = std::move(hook); }

    Clock& clock;
    SimSurface game;
    RandomSource random;
    NativeUiLoop ui;
    RecordingButtons buttons;
    RecordingDesktop desktop;
    FakeBrowser browser;
    TestOnlyProtectedStore secrets;
    IniStore store;
    Profiles profiles;
    BotSettings settings{};
    EngineContext ctx;

private:
    std::optional<ClockThread> uiMember_;
    std::unique_ptr<SynchronousButtons> syncButtons_;
    std::function<void()> reloadHook_;
    bool destroyed_ = false;
};

}  // namespace zrv::sim
