// "账号设置": the game account of the current profile (user name, protected
// password, zone, auto login) and the timed start.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "ui/modal_dialog.h"

namespace zrv::ui {

class SettingsHost;

// What is wrong with a timed-start hour and minute as typed (each must be a
// number, 0 ... 23 and 0 ... 59), or empty when both are right.
std::wstring TimedStartProblem(std::string_view hour, std::string_view minute);

// Told when the stored password was protected for another user or machine.
inline constexpr const wchar_t* kUnreadablePasswordMessage =
    L"保存的密码无法在这台电脑上读取（这个配置可能来自其它电脑或其它 Windows 用户），已当作没有密码。"
    L"请重新输入密码后按“确定”。";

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
