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

    // Every message of the dialog; TRUE when handled. The default sends
    // WM_INITDIALOG to OnInit and WM_COMMAND to OnCommand.
    virtual INT_PTR OnMessage(UINT msg, WPARAM wp, LPARAM lp);
    virtual void OnInit() {}
    // A command from control `id` with its notification `code`; true when
    // handled.
    virtual bool OnCommand(int /*id*/, int /*code*/) { return false; }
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

    // Closes the dialog on IDCANCEL (the Cancel button, Esc, the close box).
    bool OnCommand(int id, int code) override;
};

}  // namespace zrv::ui
