// The game surface on real windows: the Flash player's render window inside
// the embedded browser, painted into a memory bitmap and clicked with
// synchronous mouse messages.
#pragma once

#include <windows.h>

#include "surface/backend.h"

namespace zrv::win32 {

inline HWND ToHwnd(WindowHandle w) {
    return reinterpret_cast<HWND>(w.value);
}
inline WindowHandle FromHwnd(HWND h) {
    return WindowHandle{reinterpret_cast<std::uintptr_t>(h)};
}

class Win32Surface final : public SurfaceBackend {
public:
    WindowHandle FirstChild(WindowHandle parent) override;
    WindowHandle NextSibling(WindowHandle window) override;
    std::string ClassName(WindowHandle window, int maxChars) override;

    WindowHandle FindTopLevelWindow(const std::string& title) override;
    int ControlId(WindowHandle window) override;
    WindowHandle Parent(WindowHandle window) override;
    void SendCommand(WindowHandle target, int controlId) override;

    void CaptureClient(WindowHandle window, ScreenImage& out) override;
    void SendMouse(WindowHandle window, MouseEvent kind, std::uint32_t lparam) override;
    void SendKey(WindowHandle window, KeyEvent kind, std::uint32_t virtualKey, std::uint32_t lparam) override;
    int DisplayBitsPerPixel() override;
};

}  // namespace zrv::win32
