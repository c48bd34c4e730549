#include "ui/add_sp.h"

#include <string>

#include "settings/profiles.h"
#include "ui/settings_dialog.h"
#include "ui/settings_resource.h"
#include "ui/tab_page_common.h"

namespace zrv::ui {

namespace {

bool Blank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

INT_PTR AddSp::DoModal(HWND owner) {
    return RunModal(owner, IDD_ADD_SP);
}

bool AddSp::OnCommand(int id, int code) {
    if (id != IDC_ADD_SP_CONFIRM && id != IDOK) return ModalDialog::OnCommand(id, code);
    OnConfirm();
    return true;
}

void AddSp::OnConfirm() {
    std::string name = WindowTextOf(GetDlgItem(hwnd_, IDC_ADD_SP_NAME));
    std::string address = WindowTextOf(GetDlgItem(hwnd_, IDC_ADD_SP_ADDRESS));
    // An empty name or address would take a slot that lists nothing; the
    // dialog stays open for the player to fill both.
    if (Blank(name) || Blank(address)) {
        host_.ShowMessage(hwnd_, Blank(name) && Blank(address) ? L"请填写显示名称和游戏网址。"
                                 : Blank(name)                 ? L"请填写显示名称。"
                                                               : L"请填写游戏网址。");
        SetFocus(GetDlgItem(hwnd_, Blank(name) ? IDC_ADD_SP_NAME : IDC_ADD_SP_ADDRESS));
        return;
    }
    switch (host_.ProfileState().AddOperator(name, address)) {
        case AddOperatorResult::kAdded:
            host_.ShowMessage(hwnd_, L"添加成功，下次就不用手动啦！");
            EndDialog(hwnd_, IDOK);
            return;
        case AddOperatorResult::kFull:
            host_.ShowMessage(hwnd_, L"运营商列表已满（最多 100 个），没有添加。");
            EndDialog(hwnd_, IDCANCEL);
            return;
        case AddOperatorResult::kNotWritten:
            // Nothing saved: the dialog stays open with what was typed.
            host_.ShowMessage(hwnd_, L"运营商未能保存：" + NotSavedMessage(kConfigFile));
            return;
    }
}

}  // namespace zrv::ui
