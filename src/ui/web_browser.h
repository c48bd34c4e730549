// CExplorer: the WebBrowser control hosted in control 1000 of the main window
// through a small OLE container of our own. Where the control cannot be
// created (no HTML engine installed) every call is a harmless no-op and the
// host shows a notice instead of the page.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <oaidl.h>
#include <string>

namespace zrv::ui {

struct BrowserEvents {
    std::function<void(const std::string& url)> navigateComplete;  // NavigateComplete2
    std::function<void(const std::string& url)> documentComplete;  // DocumentComplete (top frame)
    // NewWindow3: return true to cancel the new window.
    std::function<bool(const std::string& url)> newWindow;
};

class CExplorer {
public:
    CExplorer();
    ~CExplorer();
    CExplorer(const CExplorer&) = delete;
    CExplorer& operator=(const CExplorer&) = delete;

    // Creates the control inside `host` (filling its client area). False when
    // the control is not available; the host then shows `unavailableText`.
    bool Create(HWND host, BrowserEvents events, const std::wstring& unavailableText);
    void Destroy();
    bool Available() const;
    // The object the control's DWebBrowserEvents2 calls arrive at (null
    // before Create). It exists from Create on, also when the control itself
    // could not be created.
    IDispatch* EventSink() const;
    void Resize();

    void Navigate(const std::string& url);
    void Reload();
    std::string LocationUrl() const;
    // Runs a script in the page's window; false when there is no page.
    // Script errors are swallowed.
    bool RunScript(const std::string& code, const std::string& language = "javascript");
    bool HasDocument() const;
    // Sets the value of the element with the given name or id.
    bool SetElementValue(const std::string& name, const std::string& value);
    bool SubmitForm(const std::string& name);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zrv::ui
