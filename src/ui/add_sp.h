// "添加运营商": adds an operator (display name and game page address) to the
// first free slot of config.ini. The main window refills its operator
// drop-down when the dialog returns.
#pragma once

#include <windows.h>

#include "ui/modal_dialog.h"

namespace zrv::ui {

class SettingsHost;

class AddSp : public ModalDialog {
public:
    explicit AddSp(SettingsHost& host) : host_(host) {}
    // Modal over `owner`; IDOK when an operator was added.
    INT_PTR DoModal(HWND owner);

private:
    bool OnCommand(int id, int code) override;
    void OnConfirm();

    SettingsHost& host_;
};

}  // namespace zrv::ui
