/*
 * Ties a template dialog to a C++ object. RunModal passes `this` as the creation parameter, Proc
 * stores it in the window at WM_INITDIALOG, and later messages find the object there.
 */
#include "ui/modal_dialog.h"

namespace zrv::ui {

INT_PTR ModalDialog::RunModal(HWND owner, int templateId) {
    const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner,
                                           &DialogObject::Proc, reinterpret_cast<LPARAM>(this));
    // The window is destroyed by now, so Handle() must stop giving it out.
    hwnd_ = nullptr;
    return result;
}

INT_PTR CALLBACK DialogObject::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    DialogObject* self = nullptr;
    if (msg == WM_INITDIALOG) {
        self = reinterpret_cast<DialogObject*>(lp);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, DWLP_USER, lp);
    } else {
        // Still null for messages that arrive before WM_INITDIALOG, such as WM_SETFONT; those
        // return FALSE and get default handling.
        self = reinterpret_cast<DialogObject*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    }
    return self ? self->OnMessage(msg, wp, lp) : FALSE;
}

INT_PTR DialogObject::OnMessage(UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            OnInit();
            return TRUE;
        case WM_COMMAND:
            return OnCommand(LOWORD(wp), HIWORD(wp)) ? TRUE : FALSE;
        default:
            return FALSE;
    }
}

bool ModalDialog::OnCommand(int id, int) {
    if (id != IDCANCEL) return false;
    EndDialog(hwnd_, IDCANCEL);
    return true;
}

}  // namespace zrv::ui
