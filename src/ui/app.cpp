#include "ui/app.h"

#include <commctrl.h>
#include <filesystem>
#include <memory>
#include <ole2.h>
#include <optional>
#include <shellapi.h>
#include <string>

#include "engine/browser_login.h"
#include "engine/commands.h"
#include "engine/engine_context.h"
#include "engine/error_report.h"
#include "engine/run_log.h"
#include "engine/timed_exit.h"
#include "platform/win32/ini_file_ops.h"
#include "platform/win32/protected_store.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_surface.h"
#include "png/png_file.h"
#include "settings/bot_settings.h"
#include "settings/ini_store.h"
#include "settings/profiles.h"
#include "settings/settings_schema.h"
#include "settings/signature_file.h"
#include "ui/engine_seams.h"
#include "ui/main_dialog.h"
#include "ui/recorder_dialog.h"
#include "ui/resource.h"
#include "ui/sim_window.h"

namespace zrv::ui {

namespace {
constexpr const char* kSimulatedSite = "http://sim.zoravel.example";

bool HasSwitch(PCWSTR commandLine, const wchar_t* name) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(commandLine && *commandLine ? commandLine : L"zrvtool", &argc);
    bool found = false;
    for (int i = 0; argv && i < argc; ++i) found = found || wcscmp(argv[i], name) == 0;
    if (argv) LocalFree(argv);
    return found;
}
}  // namespace

int CZrvToolApp::Run(HINSTANCE, PCWSTR commandLine) {
    INITCOMMONCONTROLSEX icc{sizeof(icc), 0xFFFF};
    InitCommonControlsEx(&icc);
    const HRESULT ole = OleInitialize(nullptr);
    const bool simulate = HasSwitch(commandLine, L"--simulate");

    int exitCode = 0;
    {
        std::error_code ec;
        IniStore store(std::filesystem::current_path(ec), win32::WindowsIniFileOps());
        // The game password is kept under the per-user data protection.
        win32::ProtectedStore secrets;
        Profiles profiles(store, secrets);
        win32::Win32Surface backend;
        win32::Win32Clock clock;
        RandomSource random;
        auto settings = std::make_unique<BotSettings>();

        EngineContext ctx;
        ctx.surface.backend = &backend;
        ctx.surface.clock = &clock;
        ctx.surface.random = &random;
        ctx.clock = &clock;
        ctx.settings = settings.get();
        ctx.store = &store;
        ctx.profiles = &profiles;

        // zrvtool.log and errors\ beside the program; the readings keep
        // their last frames for the error reports.
        const std::filesystem::path programFolder(ProgramFolder());
        FrameRing frames;
        RunLog runLog(clock, programFolder / kRunLogFileName);
        ErrorReports reports(clock, programFolder / kErrorFolderName, WritePngFile);
        ctx.surface.frames = &frames;
        ctx.log = &runLog;
        ctx.reports = &reports;
        RunObserver observer(ctx, runLog);
        runLog.Write(simulate ? "program started (simulated game)" : "program started");

        // The recorded signature tables: the compiled-in values with the
        // entries of signatures.ini beside the program. Entries it cannot
        // use are named in the log and reported once, after the window shows.
        const SignatureFileLoad signatures = LoadSignatureFile(store);
        ctx.recordedTables.Set(std::make_shared<const RecordedTables>(signatures.tables));
        for (const std::string& problem : signatures.problems) runLog.Write("signatures.ini: ignored " + problem);

        MainWindowOptions options;
        options.store = &store;
        options.profiles = &profiles;
        options.clock = &clock;
        options.createBrowser = !simulate;

        MainWindowHooks hooks;
        hooks.start = [&ctx] { StartCommand(ctx); };
        hooks.stop = [&ctx] { StopCommand(ctx); };
        hooks.refresh = [&ctx] { RefreshCommand(ctx); };
        hooks.go = [&ctx](const std::string&) { GoToAddress(ctx); };
        hooks.login = [&ctx] { Login(ctx, false); };
        // "添加" and the change to an empty profile open the window's own
        // dialogs (hooks.addOperator, hooks.accountDialog stay empty); the
        // timed start they arm belongs to the engine.
        hooks.armTimedStart = [&ctx](int hour, int minute) { ArmTimedStart(ctx, hour, minute); };
        hooks.timedStartArmed = [&ctx](int* hour, int* minute) {
            if (!ctx.timedStartEnabled.load()) return false;
            *hour = ctx.timedStartHour.load();
            *minute = ctx.timedStartMinute.load();
            return true;
        };
        hooks.disarmTimedStart = [&ctx] {
            ctx.timedStartEnabled.store(false);
            if (ctx.ui) ctx.ui->StopTimer(kTimerTimedStart);
        };
        // While the settings dialog is open a start waits for it to close.
        CZrvToolDlg* window = nullptr;
        hooks.settings = [&ctx, &window] {
            SettingsDialogOpened(ctx);
            window->OpenSettingsDialog();
            SettingsDialogClosed(ctx);
        };
        // The stage titles are recorded from the game the window shows.
        hooks.recordTitles = [&ctx, &store](HWND owner) {
            RecorderDialog recorder(ctx.surface, store, ctx.recordedTables);
            recorder.DoModal(owner);
        };
        ConnectBrowserEvents(hooks, ctx);
        hooks.destroy = [&ctx] { DestroyMainWindow(ctx); };

        CZrvToolDlg dialog(options, hooks);
        window = &dialog;
        MainWindowUiThread ui(dialog);
        MainWindowButtons buttons(dialog);
        MainWindowDesktop desktop(dialog, RequestSystemShutdown);
        MainWindowBrowser browser(dialog.Browser());
        std::unique_ptr<SimGameWindow> simGame;
        std::unique_ptr<SimBrowser> simBrowser;
        ObservedButtons observedButtons(buttons, observer);
        LoggingDesktop loggingDesktop(desktop, runLog);
        ctx.ui = &ui;
        ctx.buttons = &observedButtons;
        ctx.desktop = &loggingDesktop;
        ctx.browser = &browser;

        dialog.SetInitialisedHook([&] {
            ctx.mainWindow = win32::FromHwnd(dialog.Hwnd());
            const std::string profile = profiles.ProfilePath();
            ctx.siteAddress.Set(store.ReadString(kConfigFile, ini::config::kOperatorAddressSection, "sp1"));
            ctx.multiCharacter.store(store.ReadString(profile, ini::kMultiCharacterSection, "启用") == "1");
            ctx.firstLoad.store(true);
            // Every start clicks its own jitter and makes its own random
            // choices.
            random.Seed(SeedFromClock(clock));
            RegisterLogSecrets(ctx);
            InstallEngine(ctx);
            // The page shares the render-window state with the engine.
            dialog.UseSurface(ctx.surface);
            if (!signatures.problems.empty()) {
                const std::string text = "signatures.ini 中有 " + std::to_string(signatures.problems.size()) +
                                         " 个条目无法使用，已忽略（详见 zrvtool.log）";
                ui.Post([&loggingDesktop, text] { loggingDesktop.MessageBox(text); });
            }
            if (simulate) {
                // The simulated game takes the page's place and automation
                // starts as soon as its window is found.
                simGame = std::make_unique<SimGameWindow>(GetDlgItem(dialog.Hwnd(), IDC_BROWSER), clock,
                                                          L"simulate-clicks.log");
                // Its pages report themselves loaded like the control's
                // events. On the real site the login page holds no game, so
                // discovery is still looking when the login brings the game
                // up; here the game is always shown, so the login's page
                // load sets discovery looking again.
                SimBrowser::Events pageEvents;
                pageEvents.pageLoaded = [&ctx, &ui](const std::string& address) {
                    ui.Post([&ctx, address] {
                        OnNavigateComplete2(ctx, address);
                        OnDocumentComplete(ctx, address);
                    });
                };
                pageEvents.loginSubmitted = [&ui] { ui.StartTimer(kTimerDiscovery, kDiscoveryPeriodMs); };
                const std::string site = ctx.siteAddress.Get();
                simBrowser = std::make_unique<SimBrowser>(
                    *simGame, site.empty() || site == "0" ? std::string(kSimulatedSite) : site, pageEvents);
                ctx.browser = simBrowser.get();
                ctx.state.restartPending.store(true);
                ui.StartTimer(kTimerDiscovery, kDiscoveryPeriodMs);
            }
        });
        exitCode = dialog.DoModal() < 0 ? 1 : 0;
        runLog.Write("program ended");
    }
    if (SUCCEEDED(ole)) OleUninitialize();
    return exitCode;
}

}  // namespace zrv::ui
