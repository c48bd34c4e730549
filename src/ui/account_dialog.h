// "账号设置": the game account of the current profile (user name, protected
// password, zone, auto login) and the timed start.
#pragma once

#include <windows.h>

#include "ui/modal_dialog.h"

namespace zrv::ui {

class SettingsHost;

class AccountDialog : public ModalDialog {
public:
    explicit AccountDialog(SettingsHost& host) : host_(host) {}
    // Modal over `owner`; IDOK or IDCANCEL.
    INT_PTR DoModal(HWND owner);

private:
    void OnInit() override;
    bool OnCommand(int id, int code) override;
    void OnOk();

    SettingsHost& host_;
};

}  // namespace zrv::ui
