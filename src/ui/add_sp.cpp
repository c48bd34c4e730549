#include "ui/add_sp.h"

#include <string>

#include "settings/profiles.h"
#include "ui/settings_dialog.h"
#include "ui/settings_resource.h"
#include "ui/tab_page_common.h"

namespace zrv::ui {

INT_PTR AddSp::DoModal(HWND owner) {
    INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ADD_SP), owner, &AddSp::Proc,
                                     reinterpret_cast<LPARAM>(this));
    hwnd_ = nullptr;
    return result;
}

INT_PTR CALLBACK AddSp::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        auto* self = reinterpret_cast<AddSp*>(lp);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, DWLP_USER, lp);
        return TRUE;
    }
    auto* self = reinterpret_cast<AddSp*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    if (!self || msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wp)) {
        case IDC_ADD_SP_CONFIRM:
        case IDOK:
            self->OnConfirm();
            return TRUE;
        case IDCANCEL:
            EndDialog(hwnd, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
    }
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
