// Dialog boxes from resource templates, bound to the objects that run them:
// the object gets the dialog's messages while it shows.
#pragma once

#include <windows.h>

namespace zrv::ui {

class DialogObject {
public:
    DialogObject(const DialogObject&) = delete;
    DialogObject& operator=(const DialogObject&) = delete;

    // The dialog while it exists, else null.
    HWND Handle() const { return hwnd_; }

protected:
    DialogObject() = default;
    virtual ~DialogObject() = default;

    // Every message of the dialog; TRUE when handled.
    virtual INT_PTR OnMessage(UINT msg, WPARAM wp, LPARAM lp) = 0;
    // The dialog procedure to create the dialog with, `this` being the
    // creation parameter.
    static INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    HWND hwnd_ = nullptr;
};

// A modal dialog box.
class ModalDialog : public DialogObject {
protected:
    // Shows template `templateId` over `owner` until EndDialog; its result,
    // or -1 when the dialog could not be created.
    INT_PTR RunModal(HWND owner, int templateId);

    // The default sends WM_INITDIALOG to OnInit and WM_COMMAND to OnCommand.
    INT_PTR OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    virtual void OnInit() {}
    // A command from control `id` with its notification `code`; true when
    // handled. The default closes the dialog on IDCANCEL (the Cancel button,
    // Esc, the close box).
    virtual bool OnCommand(int id, int code);
};

}  // namespace zrv::ui
