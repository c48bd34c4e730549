/*
 * Wires a simulated game, fake services and real settings objects into one engine context, then
 * installs the engine on it. The context holds pointers to the rig's own members. Browser
 * navigation and reloads come back as page events posted to the user-interface loop, so they take
 * effect only while that loop is being run.
 */
#include "sim/engine_rig.h"

#include "engine/browser_login.h"
#include "settings/signature_file.h"

namespace zrv::sim {

// The comma expression creates the folder before the store is built on it. Members initialise in
// declaration order, so profiles, declared after secrets and store, can refer to both.
EngineRig::EngineRig(Clock& c, std::filesystem::path folder, EngineRigOptions options)
    : clock(c),
      random(options.seed),
      ui(c),
      store((std::filesystem::create_directories(folder), folder)),
      profiles(store, secrets) {
    uiMember_.emplace(clock);
    ctx.surface.backend = &game;
    ctx.surface.clock = &clock;
    ctx.surface.random = &random;
    ctx.clock = &clock;
    ctx.mainWindow = game.MainWindow();
    ctx.ui = &ui;
    if (options.synchronousControls) {
        syncButtons_ = std::make_unique<SynchronousButtons>(ui, buttons);
        ctx.buttons = syncButtons_.get();
    } else {
        ctx.buttons = &buttons;
    }
    ctx.desktop = &desktop;
    ctx.browser = &browser;
    ctx.settings = &settings;
    ctx.store = &store;
    ctx.profiles = &profiles;
    // The recordings of the game's artwork beside the program.
    ctx.recordedTables.Set(std::make_shared<const RecordedTables>(LoadSignatureFile(store).tables));
    ctx.state.playerLevel.store(options.playerLevel);
    // Comes after the context is filled, so the engine is installed with its services, recorded
    // tables and player level in place.
    InstallEngine(ctx);

    // A reload gives the game a new render window; the page then reports
    // itself loaded, like the browser control's events.
    browser.SetReloadHandler([this] {
        game.ReloadRenderWindow();
        if (reloadHook_) reloadHook_();
        // Copied now, so the posted events report the page of this reload even if the address
        // changes before the loop runs them.
        const std::string address = browser.CurrentAddress();
        ui.Post([this, address] {
            OnNavigateComplete2(ctx, address);
            OnDocumentComplete(ctx, address);
        });
    });
    browser.SetNavigateHandler([this](const std::string& address) {
        ui.Post([this, address] {
            OnNavigateComplete2(ctx, address);
            OnDocumentComplete(ctx, address);
        });
    });
}

EngineRig::~EngineRig() {
    Destroy();
}

void EngineRig::Destroy() {
    // An explicit call followed by the destructor tears the window down only once.
    if (destroyed_) return;
    destroyed_ = true;
    DestroyMainWindow(ctx);
}

void EngineRig::WriteSetting(std::string_view section, std::string_view key, std::string_view value) {
    store.WriteString(profiles.ProfilePath(), section, key, value);
}

bool EngineRig::OpenGame(std::uint64_t limitMs) {
    ctx.firstLoad.store(true);
    browser.Navigate(browser.CurrentAddress().empty() ? std::string("http://game.example/play")
                                                      : browser.CurrentAddress());
    // The second test matters before any window exists: two empty values would otherwise compare
    // equal and end the wait at once.
    return RunUntil([this] { return ctx.surface.LastAccepted() == game.Render() && game.Render(); }, limitMs);
}

bool EngineRig::RunUntil(const std::function<bool()>& done, std::uint64_t limitMs) {
    return ui.RunUntil(done, limitMs);
}

}  // namespace zrv::sim
