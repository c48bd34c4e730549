/*
 * Wraps window handles around Win32 calls so the engine can walk a window tree, copy a window's
 * picture and post input to it. The class keeps no state between calls: each method converts its
 * handle with ToHwnd, makes the system call and turns the result back. A null handle ends a call
 * early with an empty result or no action. Input goes through SendMessageW, so a call returns only
 * after the target window has processed the message.
 */
#include "platform/win32/win32_surface.h"

#include <vector>

#include "platform/win32/text.h"

namespace zrv::win32 {

// Returns the child at the top of the Z order; repeated NextSibling calls then walk downwards
// until a null handle ends the list.
WindowHandle Win32Surface::FirstChild(WindowHandle parent) {
    if (!parent) return {};
    return FromHwnd(GetWindow(ToHwnd(parent), GW_CHILD));
}

WindowHandle Win32Surface::NextSibling(WindowHandle window) {
    if (!window) return {};
    return FromHwnd(GetWindow(ToHwnd(window), GW_HWNDNEXT));
}

std::string Win32Surface::ClassName(WindowHandle window, int maxChars) {
    if (!window || maxChars <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<std::size_t>(maxChars) + 1, L'\0');
    // The count passed includes the terminator, so a maxChars of 16 yields at most 15 UTF-16
    // units.
    const int n = GetClassNameW(ToHwnd(window), buffer.data(), maxChars);
    if (n <= 0) return {};
    return Narrow(std::wstring_view(buffer.data(), static_cast<std::size_t>(n)));
}

WindowHandle Win32Surface::FindTopLevelWindow(const std::string& title) {
    const std::wstring wide = Widen(title);
    return FromHwnd(FindWindowW(nullptr, wide.c_str()));
}

// 0 is ambiguous: GetDlgCtrlID also returns it on failure.
int Win32Surface::ControlId(WindowHandle window) {
    return window ? GetDlgCtrlID(ToHwnd(window)) : 0;
}

// For a popup window GetParent gives the owner, not a containing window.
WindowHandle Win32Surface::Parent(WindowHandle window) {
    return window ? FromHwnd(GetParent(ToHwnd(window))) : WindowHandle{};
}

void Win32Surface::SendCommand(WindowHandle target, int controlId) {
    if (!target) return;
    // The WORD cast keeps the low 16 bits: 65537 arrives as 1.
    SendMessageW(ToHwnd(target), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(controlId), 0), 0);
}

void Win32Surface::CaptureClient(WindowHandle window, ScreenImage& out) {
    const HWND hwnd = ToHwnd(window);
    RECT client{};
    if (!window || !IsWindow(hwnd) || !GetClientRect(hwnd, &client)) {
        out.Reset(0, 0);
        return;
    }
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    out.Reset(width, height);
    if (width <= 0 || height <= 0) return;

    const HDC screen = GetDC(nullptr);
    if (!screen) return;
    const HDC memory = CreateCompatibleDC(screen);
    // Made from the screen DC, because a fresh memory DC holds a monochrome bitmap and would give
    // a one-bit copy.
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    if (memory && bitmap) {
        const HGDIOBJ previous = SelectObject(memory, bitmap);
        // The Flash player paints into whatever device context the paint
        // request carries, visible or not.
        SendMessageW(hwnd, WM_PAINT, reinterpret_cast<WPARAM>(memory), 0);
        // GetDIBits requires that the bitmap is not selected into a device context.
        SelectObject(memory, previous);

        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down rows
        info.bmiHeader.biPlanes = 1;
        // At 32 bits, rows need no padding: 801 pixels take 3204 bytes.
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        if (GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), out.pixels.data(), &info, DIB_RGB_COLORS) !=
            height) {
            out.Reset(width, height);  // a failed copy reads as no game pixels
        }
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

void Win32Surface::SendMouse(WindowHandle window, MouseEvent kind, std::uint32_t lparam) {
    if (!window) return;
    UINT message = WM_MOUSEMOVE;
    switch (kind) {
        case MouseEvent::Move:
            message = WM_MOUSEMOVE;
            break;
        case MouseEvent::LeftDown:
            message = WM_LBUTTONDOWN;
            break;
        case MouseEvent::LeftUp:
            message = WM_LBUTTONUP;
            break;
    }
    // The button flags stay 0, even for LeftDown.
    SendMessageW(ToHwnd(window), message, 0, static_cast<LPARAM>(lparam));
}

void Win32Surface::SendKey(WindowHandle window, KeyEvent kind, std::uint32_t virtualKey, std::uint32_t lparam) {
    if (!window) return;
    const UINT message = kind == KeyEvent::Down ? WM_KEYDOWN : WM_KEYUP;
    SendMessageW(ToHwnd(window), message, static_cast<WPARAM>(virtualKey), static_cast<LPARAM>(lparam));
}

int Win32Surface::DisplayBitsPerPixel() {
    const HDC screen = GetDC(nullptr);
    if (!screen) return 0;
    const int bits = GetDeviceCaps(screen, BITSPIXEL);
    (void)GetDeviceCaps(screen, HORZRES);
    (void)GetDeviceCaps(screen, VERTRES);
    ReleaseDC(nullptr, screen);
    return bits;
}

}  // namespace zrv::win32
