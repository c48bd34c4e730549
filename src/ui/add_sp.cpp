#include "ui/add_sp.h"

#include <string>

#include "settings/profiles.h"
#include "ui/settings_dialog.h"
#include "ui/settings_resource.h"
#include "ui/tab_page_common.h"

namespace zrv::ui {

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
    if (name.empty() || address.empty()) return;
    std::optional<int> slot = host_.ProfileState().AddOperator(name, address);
    if (slot) host_.ShowMessage(hwnd_, L"添加成功，下次就不用手动啦！");
    EndDialog(hwnd_, slot ? IDOK : IDCANCEL);
}

}  // namespace zrv::ui
