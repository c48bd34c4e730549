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

// A time field: one or two digits, at most `highest`.
bool InRange(std::string_view text, int highest) {
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
    return ParseIniNumber(text) <= highest;
}

}  // namespace

std::wstring TimedStartProblem(std::string_view hour, std::string_view minute) {
    std::wstring problem;
    if (!InRange(hour, 23)) problem += L"定时挂机的小时应为 0 到 23 之间的数字。";
    if (!InRange(minute, 59)) {
        if (!problem.empty()) problem += L"\n";
        problem += L"定时挂机的分钟应为 0 到 59 之间的数字。";
    }
    return problem;
}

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
    // The box shows whether a timed start is armed in this program run (the
    // file's 启用 outlives the run, the timer does not); the time shown is
    // the armed one, else the one last saved.
    TimedAfk timed = profiles.ReadTimedAfk();
    int hour = timed.hour, minute = timed.minute;
    const bool armed = host_.ArmedTimedStart(&hour, &minute);
    SetItemText(hwnd_, IDC_ACCOUNT_HOUR, std::to_string(hour));
    SetItemText(hwnd_, IDC_ACCOUNT_MINUTE, std::to_string(minute));
    CheckDlgButton(hwnd_, IDC_ACCOUNT_TIMED, armed ? BST_CHECKED : BST_UNCHECKED);
    if (account.passwordForm == StoredPasswordForm::kUnreadable) {
        ShowWindow(hwnd_, SW_SHOW);
        host_.ShowMessage(hwnd_, kUnreadablePasswordMessage);
        SetFocus(GetDlgItem(hwnd_, IDC_ACCOUNT_PASSWORD));
    }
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

    // A time that never comes would arm a start that never happens.
    const std::wstring problem = TimedStartProblem(hour, minute);
    if (!problem.empty()) {
        host_.ShowMessage(hwnd_, problem);
        SetFocus(GetDlgItem(hwnd_, InRange(hour, 23) ? IDC_ACCOUNT_MINUTE : IDC_ACCOUNT_HOUR));
        return;
    }

    Profiles& profiles = host_.ProfileState();
    const AccountSaveResult saved = profiles.WriteAccount(account);
    if (saved == AccountSaveResult::kNotWritten) {
        // Nothing was saved: the dialog stays open with what was typed.
        host_.ShowMessage(hwnd_, L"账号未能保存：" + NotSavedMessage(profiles.ProfilePath()));
        return;
    }
    HWND self = hwnd_;
    EndDialog(self, IDOK);
    // The password is stored only protected; when protection fails it is not
    // stored at all, and the player is told.
    if (saved == AccountSaveResult::kPasswordNotProtected)
        host_.ShowMessage(self, L"账号已保存，但密码未能加密保存，所以没有保存密码。请重新设置密码。");
    host_.AccountSaved();
    profiles.WriteTimedAfk(hour, minute, armed);
    if (armed) {
        host_.ShowMessage(self, L"恭喜你,设置成功!");
        host_.ArmTimedStart(ParseIniNumber(hour), ParseIniNumber(minute));
    } else {
        host_.DisarmTimedStart();
    }
}

}  // namespace zrv::ui
