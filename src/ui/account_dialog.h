// "账号设置": the game account of the current profile (user name, protected
// password, zone, auto login) and the timed start.
#pragma once

#include <windows.h>

namespace zrv::ui {

class SettingsHost;

class AccountDialog {
public:
    explicit AccountDialog(SettingsHost& host) : host_(host) {}
    // Modal over `owner`; IDOK or IDCANCEL.
    INT_PTR DoModal(HWND owner);
    HWND Handle() const { return hwnd_; }

private:
    static INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void OnInitDialog();
    void OnOk();

    SettingsHost& host_;
    HWND hwnd_ = nullptr;
};

}  // namespace zrv::ui
