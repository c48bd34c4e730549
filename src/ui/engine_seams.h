// The engine's window-system seams on the real main window: its message
// loop and timers, its buttons and address box, message boxes, the tray,
// the clipboard, the shutdown request and the embedded browser.
#pragma once

#include <windows.h>
// The engine names its message box MessageBox; keep the Windows macro away.
#undef MessageBox

#include <functional>
#include <string>

#include "engine/engine_context.h"
#include "engine/seams.h"
#include "ui/main_dialog.h"

namespace zrv::ui {

class MainWindowUiThread final : public UiThread {
public:
    explicit MainWindowUiThread(CZrvToolDlg& window) : window_(window) {}
    void Post(std::function<void()> work) override { window_.Post(std::move(work)); }
    void Call(const std::function<void()>& work) override { window_.RunOnUiThread(work); }
    void StartTimer(int id, std::uint32_t periodMs) override;
    void StopTimer(int id) override;
    void SetTimerHandler(std::function<void(int id)> handler) override;
    void PumpUntil(const std::function<bool()>& done) override { window_.PumpUntil(done); }
    bool OnUiThread() const override { return window_.OnUiThread(); }

private:
    CZrvToolDlg& window_;
};

class MainWindowButtons final : public MainButtons {
public:
    explicit MainWindowButtons(CZrvToolDlg& window) : window_(window) {}
    void EnableStart(bool on) override;
    void EnableStop(bool on) override;
    void EnableSettings(bool on) override;
    void SetAddressText(const std::string& text) override { window_.SetAddressText(text); }
    std::string AddressText() override { return window_.AddressText(); }
    void ShowStatusLine(const std::string& text) override { window_.PaintStatusText(text); }

private:
    CZrvToolDlg& window_;
};

// The system shutdown request, behind its own function so that the program
// can be run (and tested) without ever shutting a machine down.
using ShutdownRequest = std::function<void(int delaySeconds, const std::string& message)>;
// Asks Windows to shut down after the delay with the message shown, not
// forcing applications closed, not restarting.
void RequestSystemShutdown(int delaySeconds, const std::string& message);

class MainWindowDesktop final : public DesktopServices {
public:
    MainWindowDesktop(CZrvToolDlg& window, ShutdownRequest shutdown)
        : window_(window), shutdown_(std::move(shutdown)) {}
    int MessageBox(const std::string& text) override;
    void ShowTrayNotice(const std::string& text) override { window_.ShowTrayNotice(text); }
    bool SetClipboardText(const std::string& text) override;
    void RemoveTrayIcon() override { window_.RemoveTrayIcon(); }
    void RequestShutdown(int delaySeconds, const std::string& message) override;
    void CloseMainWindow() override;

private:
    CZrvToolDlg& window_;
    ShutdownRequest shutdown_;
};

// Hands the browser control's page events (completed navigation, completed
// page, request for a new window) to the engine.
void ConnectBrowserEvents(MainWindowHooks& hooks, EngineContext& ctx);

class MainWindowBrowser final : public Browser {
public:
    explicit MainWindowBrowser(CExplorer& browser) : browser_(browser) {}
    void Navigate(const std::string& address) override { browser_.Navigate(address); }
    void Reload() override { browser_.Reload(); }
    std::string CurrentAddress() override { return browser_.LocationUrl(); }
    void RunScript(const std::string& code, const std::string& language) override {
        browser_.RunScript(code, language);
    }
    bool HasDocument() override { return browser_.HasDocument(); }
    bool SetElementValue(const std::string& name, const std::string& value) override {
        return browser_.SetElementValue(name, value);
    }
    bool SubmitForm(const std::string& name) override { return browser_.SubmitForm(name); }

private:
    CExplorer& browser_;
};

}  // namespace zrv::ui
