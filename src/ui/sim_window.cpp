/*
 * Puts the simulated game into a real child window and serves it through a simulated browser.
 * Frames go from the surface to the window when it paints, and mouse messages go the other way.
 * SimGameWindow::Reload replaces the window, so a handle taken from Window() does not outlive a
 * reload. SimBrowser sends every navigation, reload and accepted login through Served, which
 * reloads the game before its callback runs; callbacks run inside the call that caused them.
 */
#include "ui/sim_window.h"

#include <string>

#include "surface/game_surface.h"

namespace zrv::ui {

namespace {
constexpr const wchar_t* kRenderClass = L"MacromediaFlashPlayerActiveX";

void RegisterRenderClass(WNDPROC proc) {
    WNDCLASSW wc{};
    // A class name can be registered only once per module, so later instances reuse the first
    // registration.
    if (GetClassInfoW(GetModuleHandleW(nullptr), kRenderClass, &wc)) return;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kRenderClass;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    RegisterClassW(&wc);
}
}  // namespace

SimGameWindow::SimGameWindow(HWND host, Clock& clock, std::wstring logPath, std::uint32_t seed)
    : host_(host), logPath_(std::move(logPath)) {
    // The game works on surface_, which is declared before game_ and is therefore built first and
    // destroyed last.
    game_ = std::make_unique<sim::SimGame>(surface_, clock, seed);
    sim::RegisterGameScreens(*game_);
    game_->Attach();
    RegisterRenderClass(WindowProc);
    CreateRenderWindow();
}

SimGameWindow::~SimGameWindow() {
    // Destroying the host also destroys its child windows, so the stored handle may already be
    // dead.
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

void SimGameWindow::CreateRenderWindow() {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    window_ = CreateWindowExW(0, kRenderClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, sim::SimSurface::kWidth,
                              sim::SimSurface::kHeight, host_, nullptr, GetModuleHandleW(nullptr), this);
    // WindowProc finds its object here, not through the creation parameter. Messages sent during
    // CreateWindowExW therefore still get default handling.
    if (window_) SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void SimGameWindow::LogLine(const std::string& line) {
    if (logPath_.empty()) return;
    // Append access puts each line at the end of the file, and opening it per line with sharing
    // lets others read or write the log meanwhile.
    HANDLE f = CreateFileW(logPath_.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    const std::string text = line + "\r\n";
    DWORD written = 0;
    WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(f);
}

void SimGameWindow::Reload() {
    LogLine("reload");
    game_->Reload();
    CreateRenderWindow();
}

void SimGameWindow::Paint(HDC dc) {
    ScreenImage frame;
    surface_.CaptureClient(surface_.Render(), frame);
    if (frame.width <= 0 || frame.height <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = frame.width;
    // A negative height marks the rows as stored top to bottom; a positive one would show the
    // frame upside down.
    info.bmiHeader.biHeight = -frame.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(frame.width), static_cast<DWORD>(frame.height), 0, 0, 0,
                      static_cast<UINT>(frame.height), frame.pixels.data(), &info, DIB_RGB_COLORS);
}

LRESULT CALLBACK SimGameWindow::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<SimGameWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Without an object, or for a handle that is not its current window, nothing may reach the
    // game.
    if (!self || self->window_ != hwnd) return DefWindowProcW(hwnd, message, wparam, lparam);
    switch (message) {
        case WM_PAINT:
            // Like the Flash player: paints into the device context it is
            // given, or into its own window.
            if (wparam) {
                self->Paint(reinterpret_cast<HDC>(wparam));
            } else {
                PAINTSTRUCT ps;
                // BeginPaint also clears the update region; without it Windows would keep sending
                // WM_PAINT.
                self->Paint(BeginPaint(hwnd, &ps));
                EndPaint(hwnd, &ps);
            }
            return 0;
        case WM_ERASEBKGND:
            // Claims the background is erased, which avoids a flash before the frame is drawn.
            return 1;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP: {
            const MouseEvent kind = message == WM_MOUSEMOVE     ? MouseEvent::Move
                                    : message == WM_LBUTTONDOWN ? MouseEvent::LeftDown
                                                                : MouseEvent::LeftUp;
            // lparam holds client x in the low word and y in the high word: x 100, y 50 arrives as
            // 50 * 65536 + 100 = 3276900 and is logged as "click 100 50".
            self->surface_.SendMouse(self->surface_.Render(), kind, static_cast<std::uint32_t>(lparam));
            if (message == WM_LBUTTONUP) {
                self->LogLine("click " + std::to_string(LOWORD(lparam)) + " " + std::to_string(HIWORD(lparam)));
                // A finished click may change the picture, so a repaint is requested; moves and
                // presses request none.
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
        }
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

SimBrowser::SimBrowser(SimGameWindow& game, std::string address, Events events)
    : game_(game), address_(std::move(address)), events_(std::move(events)) {}

void SimBrowser::Served(const std::string& what) {
    game_.LogLine("page " + what + " " + address_);
    // The new window must exist before pageLoaded runs, so that a handler looking for the game
    // finds the new one.
    game_.Reload();
    if (events_.pageLoaded) events_.pageLoaded(address_);
}

void SimBrowser::Navigate(const std::string& address) {
    // Stored before Served, which logs and reports address_.
    address_ = address;
    Served("open");
}

void SimBrowser::Reload() {
    Served("reload");
}

bool SimBrowser::SetElementValue(const std::string& name, const std::string& value) {
    // Only these field names exist on the simulated page; any other name fails and stores nothing.
    if (name != "username" && name != "password" && name != "userpwd") return false;
    values_[name] = value;
    return true;
}

bool SimBrowser::SubmitForm(const std::string& name) {
    if (name != "form1") return false;
    ++submissions_;
    // The password is not written to the log.
    game_.LogLine("login " + Value("username"));
    // pageLoaded fires in here, ahead of loginSubmitted. The form values are kept, so Value still
    // returns them after the login.
    Served("reload");
    if (events_.loginSubmitted) events_.loginSubmitted();
    return true;
}

std::string SimBrowser::Value(const std::string& name) const {
    // A lookup with find adds no entry; a field that was never set reads as an empty string.
    const auto it = values_.find(name);
    return it == values_.end() ? std::string() : it->second;
}

}  // namespace zrv::ui
