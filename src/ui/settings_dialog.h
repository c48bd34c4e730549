// The settings dialog "游戏设置": four tab pages that edit the feature
// settings file of the current profile. Built when the main window's "设置"
// button is pressed, shown modally, destroyed when it returns. Filled from the
// file when it opens; OK writes every control back in one batch; Cancel and
// the close box write nothing.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <string>

#include "settings/ini_store.h"
#include "settings/profiles.h"
#include "ui/hotkeys.h"
#include "ui/modal_dialog.h"

namespace zrv::ui {

// The main window's hot-key state, which the fourth page shows and changes.
struct HotKeyState {
    std::string showKey = "8";  // function key number "2" ... "11"
    std::string hideKey = "7";
    bool ctrl = false;
    bool showRegistered = false;
    bool hideRegistered = false;
    bool screenshotKey = false;  // Home is registered as the screenshot key
};

// The title of the dialogs' message boxes.
inline constexpr const wchar_t* kProgramName = L"Quillon辅助";

// The message when a settings file could not be written.
std::wstring NotSavedMessage(std::string_view file);

// What the dialogs need from the main window. The main window implements it;
// tests implement it over a plain window.
class SettingsHost {
public:
    virtual ~SettingsHost() = default;

    // The main window: owner of the dialogs and of the hot keys.
    virtual HWND Window() const = 0;
    virtual const IniStore& Store() const = 0;
    virtual Profiles& ProfileState() = 0;
    virtual HotKeyState& HotKeys() = 0;

    // The screenshot operation: 1 when the file was written, 0 otherwise.
    virtual int TakeScreenshot() = 0;
    // After the account dialog's OK wrote the account: refill the profile
    // drop-down, select the current profile and run the untimed login.
    virtual void AccountSaved() = 0;
    // The account dialog armed the timed start for hour:minute.
    virtual void ArmTimedStart(int hour, int minute) = 0;
    // Whether a timed start is armed in this program run, and for when.
    virtual bool ArmedTimedStart(int* hour, int* minute) = 0;
    // The account dialog's OK with the box unticked: no timed start.
    virtual void DisarmTimedStart() = 0;

    // Message boxes and hot-key registration; the defaults call the system.
    virtual void ShowMessage(HWND owner, const std::wstring& text);
    virtual bool RegisterKey(int id, UINT modifiers, UINT virtualKey);
    virtual bool UnregisterKey(int id);
};

class TabPage;

class WSettingDialog : public ModalDialog {
public:
    explicit WSettingDialog(SettingsHost& host);
    ~WSettingDialog() override;

    // Shows the dialog modally over the main window; IDOK or IDCANCEL.
    INT_PTR DoModal();

    // Page 0 ... 3 (valid while the dialog is shown).
    TabPage& Page(int index) { return *pages_[index]; }
    // ".\setting%d.ini" of the profile that was current when it opened.
    const std::string& SettingsFile() const { return file_; }

private:
    INT_PTR OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnInit() override;
    bool OnCommand(int id, int code) override;
    void OnOk();
    void OnTabChange();
    void OnSize();
    void OnSetMainAccount();

    SettingsHost& host_;
    std::array<std::unique_ptr<TabPage>, 4> pages_;
    std::string file_;
    RECT windowRect_{};
    // OK and Cancel: distance of the left edge from the client's right edge,
    // and the top, measured at initialisation.
    int okFromRight_ = 0, okTop_ = 0, cancelFromRight_ = 0, cancelTop_ = 0;
    bool measured_ = false;
};

}  // namespace zrv::ui
