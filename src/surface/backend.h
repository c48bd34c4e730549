// What the game surface needs from the platform. The Win32 backend talks to
// real windows; the simulated game implements it in memory.
#pragma once

#include <cstdint>
#include <string>

#include "surface/screen_image.h"

namespace zrv {

// An opaque window handle. Zero is null.
struct WindowHandle {
    std::uintptr_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(WindowHandle a, WindowHandle b) { return a.value == b.value; }
    friend bool operator!=(WindowHandle a, WindowHandle b) { return a.value != b.value; }
};

enum class MouseEvent { Move, LeftDown, LeftUp };
enum class KeyEvent { Down, Up };

// Packs client coordinates as a mouse message parameter: x in the low 16
// bits, y in the high 16 bits, each truncated to 16 bits.
constexpr std::uint32_t PackPoint(int x, int y) {
    return (static_cast<std::uint32_t>(x) & 0xFFFFu) | ((static_cast<std::uint32_t>(y) & 0xFFFFu) << 16);
}
constexpr int PackedX(std::uint32_t lparam) {
    return static_cast<int>(lparam & 0xFFFFu);
}
constexpr int PackedY(std::uint32_t lparam) {
    return static_cast<int>(lparam >> 16);
}

// The second parameter of a key message for one press of a key with
// `scanCode`: a repeat count of 1 and the scan code in bits 16-23; a
// release also sets the previous-state bit (30) and the transition bit (31).
constexpr std::uint32_t KeyMessageParam(KeyEvent kind, std::uint32_t scanCode) {
    const std::uint32_t press = 1u | ((scanCode & 0xFFu) << 16);
    return kind == KeyEvent::Down ? press : press | (1u << 30) | (1u << 31);
}
constexpr std::uint32_t KeyScanCode(std::uint32_t lparam) {
    return (lparam >> 16) & 0xFFu;
}
constexpr bool KeyParamIsRelease(std::uint32_t lparam) {
    return (lparam & (1u << 31)) != 0;
}

class SurfaceBackend {
public:
    virtual ~SurfaceBackend() = default;

    // Window tree walk for discovery.
    virtual WindowHandle FirstChild(WindowHandle parent) = 0;
    virtual WindowHandle NextSibling(WindowHandle window) = 0;
    // Class name, at most maxChars characters, UTF-8.
    virtual std::string ClassName(WindowHandle window, int maxChars) = 0;

    // Top-level window whose title is exactly `title` (UTF-8), or null.
    virtual WindowHandle FindTopLevelWindow(const std::string& title) = 0;
    virtual int ControlId(WindowHandle window) = 0;
    virtual WindowHandle Parent(WindowHandle window) = 0;
    // Sends `target` a command message for control `controlId`
    // (notification code 0, second parameter 0) and returns when handled.
    virtual void SendCommand(WindowHandle target, int controlId) = 0;

    // Captures the client area into `out` (32-bit, top-down, BGRX). A window
    // that is gone yields an image with no game pixels (possibly empty).
    virtual void CaptureClient(WindowHandle window, ScreenImage& out) = 0;
    // Sends one mouse message synchronously; `lparam` is PackPoint(x, y).
    virtual void SendMouse(WindowHandle window, MouseEvent kind, std::uint32_t lparam) = 0;
    // Sends one key message (key down or key up) for `virtualKey`
    // synchronously; `lparam` is KeyMessageParam(kind, scan code).
    virtual void SendKey(WindowHandle window, KeyEvent kind, std::uint32_t virtualKey, std::uint32_t lparam) = 0;
    virtual int DisplayBitsPerPixel() = 0;
};

}  // namespace zrv
