// A modal dialog box from a resource template, bound to the object that runs
// it: the object gets the dialog's messages while it shows.
#pragma once

#include <windows.h>

namespace zrv::ui {

class ModalDialog {
public:
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // The dialog while it shows, else null.
    HWND Handle() const { return hwnd_; }

protected:
    ModalDialog() = default;
    virtual ~ModalDialog() = default;

    // Shows template `templateId` over `owner` until EndDialog; its result,
    // or -1 when the dialog could not be created.
    INT_PTR RunModal(HWND owner, int templateId);

    // Every message; the default sends WM_INITDIALOG to OnInit and
    // WM_COMMAND to OnCommand. TRUE when handled.
    virtual INT_PTR OnMessage(UINT msg, WPARAM wp, LPARAM lp);
    virtual void OnInit() {}
    // A command from control `id`; true when handled. The default closes
    // the dialog on IDCANCEL (the Cancel button, Esc, the close box).
    virtual bool OnCommand(int id);

    HWND hwnd_ = nullptr;

private:
    static INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
};

}  // namespace zrv::ui
