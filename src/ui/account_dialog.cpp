#include "ui/account_dialog.h"

#include <string>

#include "settings/ini_store.h"
#include "settings/profiles.h"
#include "ui/settings_dialog.h"
#include "ui/settings_resource.h"
#include "ui/tab_page_common.h"

namespace zrv::ui {

namespace {

std::string ItemText(HWND dialog, int id) {
    return WindowTextOf(GetDlgItem(dialog, id));
}

void SetItemText(HWND dialog, int id, std::string_view text) {
    SetDlgItemTextW(dialog, id, Wide(text).c_str());
}

}  // namespace

INT_PTR AccountDialog::DoModal(HWND owner) {
    return RunModal(owner, IDD_ACCOUNT_DIALOG);
}

bool AccountDialog::OnCommand(int id, int code) {
    if (id != IDOK) return ModalDialog::OnCommand(id, code);
    OnOk();
    return true;
}

void AccountDialog::OnInit() {
    Profiles& profiles = host_.ProfileState();
    if (profiles.ProfileFile().empty()) return;
    AccountRecord account = profiles.ReadAccount();
    SetItemText(hwnd_, IDC_ACCOUNT_USER, account.userName);
    SetItemText(hwnd_, IDC_ACCOUNT_PASSWORD, account.password);
    SetItemText(hwnd_, IDC_ACCOUNT_ZONE, account.zone);
    CheckDlgButton(hwnd_, IDC_ACCOUNT_AUTO_LOGIN, account.autoLogin ? BST_CHECKED : BST_UNCHECKED);
    TimedAfk timed = profiles.ReadTimedAfk();
    SetItemText(hwnd_, IDC_ACCOUNT_HOUR, std::to_string(timed.hour));
    SetItemText(hwnd_, IDC_ACCOUNT_MINUTE, std::to_string(timed.minute));
    CheckDlgButton(hwnd_, IDC_ACCOUNT_TIMED, timed.armed ? BST_CHECKED : BST_UNCHECKED);
}

void AccountDialog::OnOk() {
    AccountRecord account;
    account.userName = ItemText(hwnd_, IDC_ACCOUNT_USER);
    account.password = ItemText(hwnd_, IDC_ACCOUNT_PASSWORD);
    account.zone = ItemText(hwnd_, IDC_ACCOUNT_ZONE);
    account.autoLogin = IsDlgButtonChecked(hwnd_, IDC_ACCOUNT_AUTO_LOGIN) == BST_CHECKED;
    std::string hour = ItemText(hwnd_, IDC_ACCOUNT_HOUR);
    std::string minute = ItemText(hwnd_, IDC_ACCOUNT_MINUTE);
    bool armed = IsDlgButtonChecked(hwnd_, IDC_ACCOUNT_TIMED) == BST_CHECKED;
    HWND self = hwnd_;
    EndDialog(self, IDOK);

    Profiles& profiles = host_.ProfileState();
    // The password is stored only protected; when protection fails it is not
    // stored at all, and the player is told.
    if (!profiles.WriteAccount(account)) host_.ShowMessage(self, L"密码未能加密保存，请重新设置。");
    host_.AccountSaved();
    profiles.WriteTimedAfk(hour, minute, armed);
    if (armed) {
        host_.ShowMessage(self, L"恭喜你,设置成功!");
        host_.ArmTimedStart(ParseIniNumber(hour), ParseIniNumber(minute));
    }
}

}  // namespace zrv::ui
