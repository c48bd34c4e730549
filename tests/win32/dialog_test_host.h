// Test fixture for the settings dialogs: a plain top-level window standing in
// for the main window, a settings store in a fresh folder, and a way to drive
// a modal dialog from inside its own message loop: a message posted to the
// host window before the dialog starts is dispatched once the dialog is up,
// and the driver then sets controls and presses buttons with messages.
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/win32/ini_file_ops.h"
#include "settings/ini_store.h"
#include "settings/profiles.h"
#include "settings/text_codec.h"
#include "sim/test_only_protected_store.h"
#include "support/temp_folder.h"
#include "ui/settings_dialog.h"
#include "ui/tab_page_common.h"

namespace zrv::test {

class DialogTestHost : public ui::SettingsHost {
public:
    static constexpr UINT kDrive = WM_APP + 7;

    // The store writes through the Windows calls; the pause between tries of
    // a busy replace is counted and runs `onPause` instead of sleeping.
    DialogTestHost()
        : store_(folder_.Path(), win32::WindowsIniFileOps([this](std::uint32_t) {
                     ++pauses;
                     if (onPause) onPause();
                 })),
          profiles_(store_, secrets_) {
        static const ATOM cls = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &DialogTestHost::Proc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"ZrvDialogTestHost";
            return RegisterClassW(&wc);
        }();
        (void)cls;
        window_ = CreateWindowExW(0, L"ZrvDialogTestHost", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~DialogTestHost() override { DestroyWindow(window_); }

    HWND Window() const override { return window_; }
    const IniStore& Store() const override { return store_; }
    Profiles& ProfileState() override { return profiles_; }
    ui::HotKeyState& HotKeys() override { return hotKeys; }
    int TakeScreenshot() override {
        ++screenshots;
        return screenshotResult;
    }
    void AccountSaved() override { ++accountSaved; }
    void ArmTimedStart(int hour, int minute) override {
        armed.push_back({hour, minute});
        armedNow = std::pair<int, int>(hour, minute);
    }
    bool ArmedTimedStart(int* hour, int* minute) override {
        if (!armedNow) return false;
        *hour = armedNow->first;
        *minute = armedNow->second;
        return true;
    }
    void DisarmTimedStart() override {
        if (armedNow) ++disarmed;
        armedNow.reset();
    }
    void ShowMessage(HWND owner, const std::wstring& text) override {
        messages.push_back(ui::Narrow(text));
        if (realMessageBoxes) ui::SettingsHost::ShowMessage(owner, text);
    }
    bool RegisterKey(int id, UINT modifiers, UINT key) override {
        registered.push_back({id, modifiers, key});
        return !(failShowKey && id == ui::kShowHotKeyId);
    }
    bool UnregisterKey(int id) override {
        unregistered.push_back(id);
        return true;
    }

    // Runs `drive` once the next modal dialog is up. The dialog is closed
    // with Cancel afterwards if the driver left it open.
    void DriveNextDialog(std::function<void()> drive) {
        drive_ = std::move(drive);
        PostMessageW(window_, kDrive, 0, 0);
    }

    const std::filesystem::path& Dir() const { return folder_.Path(); }
    std::string ReadBytes(const std::string& name) const { return folder_.ReadBytes(name); }
    // Written behind the store's back: it reads the file afresh.
    void WriteBytes(const std::string& name, const std::string& bytes) const {
        folder_.WriteBytes(name, bytes);
        store_.ClearCache();
    }
    // A settings file written as UTF-16LE with a BOM from UTF-8 lines.
    void WriteIni(const std::string& name, const std::string& utf8) const {
        WriteBytes(name, testing::Utf16File(utf8));
    }
    std::string Read(const std::string& section, const std::string& key,
                     const std::string& file = ".\\setting1.ini") const {
        return store_.ReadString(file, section, key);
    }

    ui::HotKeyState hotKeys;
    int screenshotResult = 1;
    int screenshots = 0;
    int accountSaved = 0;
    bool failShowKey = false;
    struct Registration {
        int id;
        UINT modifiers;
        UINT key;
        bool operator==(const Registration&) const = default;
    };
    std::vector<Registration> registered;
    std::vector<int> unregistered;
    std::vector<std::pair<int, int>> armed;
    std::optional<std::pair<int, int>> armedNow;  // what the engine has armed
    int disarmed = 0;
    std::vector<std::string> messages;
    int pauses = 0;
    bool realMessageBoxes = false;  // also show the system's message box (for pictures)
    std::function<void()> onPause;
    // The Windows protection gives values longer than the 127 characters a
    // profile read returns; the stand-in keeps the dialogs testable.
    sim::TestOnlyProtectedStore secrets_;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == kDrive) {
            auto* self = reinterpret_cast<DialogTestHost*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
            HWND dialog = GetLastActivePopup(hwnd);
            auto drive = std::move(self->drive_);
            self->drive_ = nullptr;
            if (drive) drive();
            if (dialog && dialog != hwnd && IsWindow(dialog)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    }

    testing::TempFolder folder_{"dialogs"};
    IniStore store_;
    Profiles profiles_;
    HWND window_ = nullptr;
    std::function<void()> drive_;
};

}  // namespace zrv::test
