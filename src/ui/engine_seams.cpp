/*
 * Carries the engine's requests for timers, buttons, message boxes, clipboard and shutdown over to
 * the main window and to Windows. The adapters hold a reference to the window and no state of
 * their own beyond the shutdown function, so the window must outlive them. Events go the other way
 * through ConnectBrowserEvents, which fills the window's hooks with calls into the engine.
 */
#include "ui/engine_seams.h"

#include <cstring>

#include "engine/browser_login.h"
#include "platform/win32/text.h"
#include "ui/resource.h"

namespace zrv::ui {

using win32::Widen;

void MainWindowUiThread::StartTimer(int id, std::uint32_t periodMs) {
    window_.StartTimer(static_cast<UINT_PTR>(id), periodMs);
}
void MainWindowUiThread::StopTimer(int id) {
    window_.StopTimer(static_cast<UINT_PTR>(id));
}
void MainWindowUiThread::SetTimerHandler(std::function<void(int id)> handler) {
    window_.SetTimerHandler(std::move(handler));
}

void MainWindowButtons::EnableStart(bool on) {
    window_.EnableButton(IDC_START, on);
}
void MainWindowButtons::EnableStop(bool on) {
    window_.EnableButton(IDC_STOP, on);
}
void MainWindowButtons::EnableSettings(bool on) {
    window_.EnableRunControls(on);
}

int MainWindowDesktop::MessageBox(const std::string& text) {
    // Owned by the main window when it is on screen and this is its thread;
    // otherwise a box of its own in front, so that a window parked off
    // screen does not take the box with it.
    const HWND main = window_.Hwnd();
    RECT r{};
    const bool onScreen = main && GetWindowRect(main, &r) && r.left > kHiddenPosition / 2;
    const HWND owner = window_.OnUiThread() && onScreen ? main : nullptr;
    const UINT flags = MB_OK | (owner ? 0u : static_cast<UINT>(MB_SETFOREGROUND | MB_TOPMOST));
    return ::MessageBoxW(owner, Widen(text).c_str(), L"Quillon辅助", flags);
}

bool MainWindowDesktop::SetClipboardText(const std::string& text) {
    const std::wstring wide = Widen(text);
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    // SetClipboardData needs movable global memory; the extra character in the size is the
    // terminating null.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return false;
    if (void* p = GlobalLock(memory)) {
        std::memcpy(p, wide.c_str(), bytes);
        GlobalUnlock(memory);
    }
    if (!OpenClipboard(window_.Hwnd())) {
        GlobalFree(memory);
        return false;
    }
    // Emptying also makes this window the clipboard owner, so it has to come before the data is
    // set.
    EmptyClipboard();
    const bool ok = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    // After a successful SetClipboardData the memory belongs to the system; it is freed here only
    // when that call failed.
    if (!ok) GlobalFree(memory);
    return ok;
}

void MainWindowDesktop::RequestShutdown(int delaySeconds, const std::string& message) {
    if (shutdown_) shutdown_(delaySeconds, message);
}

void MainWindowDesktop::CloseMainWindow() {
    // Posted, not sent, so the caller gets control back before the window starts to close.
    if (HWND main = window_.Hwnd()) PostMessageW(main, WM_CLOSE, 0, 0);
}

void ConnectBrowserEvents(MainWindowHooks& hooks, EngineContext& ctx) {
    // The hooks keep a reference to ctx, which must therefore live as long as they can be called.
    hooks.navigateComplete = [&ctx](const std::string& url) { OnNavigateComplete2(ctx, url); };
    hooks.documentComplete = [&ctx](const std::string& url) { OnDocumentComplete(ctx, url); };
    hooks.newWindow = [&ctx](const std::string& url) { return OnNewWindow3(ctx, url); };
}

void RequestSystemShutdown(int delaySeconds, const std::string& message) {
    HANDLE token = nullptr;
    // The shutdown privilege is normally present but disabled in a process token. When enabling it
    // fails the request is still made, and Windows decides.
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
        TOKEN_PRIVILEGES tp{};
        if (LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &tp.Privileges[0].Luid)) {
            tp.PrivilegeCount = 1;
            tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
            AdjustTokenPrivileges(token, FALSE, &tp, 0, nullptr, nullptr);
        }
        CloseHandle(token);
    }
    std::wstring text = Widen(message);
    InitiateSystemShutdownExW(nullptr, text.data(), static_cast<DWORD>(delaySeconds < 0 ? 0 : delaySeconds), FALSE,
                              FALSE, SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_MINOR_OTHER | SHTDN_REASON_FLAG_PLANNED);
}

}  // namespace zrv::ui
