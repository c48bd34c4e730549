// "添加运营商": adds an operator (display name and game page address) to the
// first free slot of config.ini. The main window refills its operator
// drop-down when the dialog returns.
#pragma once

#include <windows.h>

namespace zrv::ui {

class SettingsHost;

class AddSp {
public:
    explicit AddSp(SettingsHost& host) : host_(host) {}
    // Modal over `owner`; IDOK when an operator was added.
    INT_PTR DoModal(HWND owner);
    HWND Handle() const { return hwnd_; }

private:
    static INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void OnConfirm();

    SettingsHost& host_;
    HWND hwnd_ = nullptr;
};

}  // namespace zrv::ui
