// The Win32 game surface against real windows under a real message loop: a
// stand-in for the Flash player's render window nested in a page, painting a
// known picture into whatever device context it is given and logging the
// mouse messages it receives.
#include <windows.h>

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "platform/win32/text.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_surface.h"
#include "surface/game_surface.h"
#include "surface/mouse.h"

namespace zrv::win32 {
namespace {

// The render window's size, and the size every captured image must have. It is created without a
// border, so its client area is the full 320 by 240.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr COLORREF kBackground = RGB(10, 20, 30);
constexpr COLORREF kBlock = RGB(0, 255, 0);     // (100, 50)-(110, 60)
// Red, green and blue all differ here, so a capture that swaps channels cannot pass on this pixel.
constexpr COLORREF kDot = RGB(200, 100, 50);    // (5, 7)
constexpr COLORREF kCorner = RGB(255, 0, 255);  // bottom-right pixel

struct Message {
    HWND window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};
// Shared by both window procedures and the test bodies, without a lock: the procedures run on the
// thread that created the windows, which is the test's own. Entries from an earlier test would
// break the size checks, so it is cleared before use.
std::vector<Message> g_log;

// The background must be filled first, because it covers everything. FillRect leaves out the right
// and bottom edges, so the dot {5, 7, 6, 8} is the single pixel (5, 7) and the block ends at (109,
// 59).
void PaintPattern(HDC dc) {
    const RECT all{0, 0, kWidth, kHeight};
    const RECT block{100, 50, 110, 60};
    const RECT dot{5, 7, 6, 8};
    const RECT corner{kWidth - 1, kHeight - 1, kWidth, kHeight};
    for (auto [rect, colour] : {std::pair{all, kBackground}, {block, kBlock}, {dot, kDot}, {corner, kCorner}}) {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }
}

LRESULT CALLBACK RenderProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT:
            if (wparam != 0) {
                PaintPattern(reinterpret_cast<HDC>(wparam));
            } else {
                PAINTSTRUCT ps;
                PaintPattern(BeginPaint(hwnd, &ps));
                EndPaint(hwnd, &ps);
            }
            return 0;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_KEYDOWN:
        case WM_KEYUP:
            g_log.push_back({hwnd, message, wparam, lparam});
            return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

// Frames, panes and dialogs: they log the commands their children send.
LRESULT CALLBACK ContainerProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COMMAND) {
        g_log.push_back({hwnd, message, wparam, lparam});
        return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

// Keeps a window class registered for the object's lifetime. Windows refuses to unregister a class
// that still has windows, so those must be destroyed first. The name is held as a pointer and has
// to outlive the object; the callers pass literals.
class ScopedClass {
public:
    ScopedClass(const wchar_t* name, WNDPROC proc) : name_(name) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = name;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        registered_ = RegisterClassW(&wc) != 0;
    }
    ~ScopedClass() {
        // After a failed registration the name may belong to another registration, which must be
        // left alone.
        if (registered_) UnregisterClassW(name_, GetModuleHandleW(nullptr));
    }
    bool ok() const { return registered_; }

private:
    const wchar_t* name_;
    bool registered_ = false;
};

// The style lacks WS_VISIBLE, so the window stays hidden until a test shows it.
HWND MakeTop(const wchar_t* cls, const wchar_t* title) {
    return CreateWindowExW(0, cls, title, WS_OVERLAPPEDWINDOW, 100, 100, 640, 480, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}
// For a child window the menu argument carries the control id. The cast through INT_PTR widens the
// int to pointer size first.
HWND MakeChild(const wchar_t* cls, HWND parent, int x, int y, int w, int h, int id = 0) {
    return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

// Runs `work` on another thread while this one dispatches messages, as the
// automation thread works against windows owned by the user-interface
// thread.
void RunOffThread(const std::function<void()>& work) {
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread worker([&] {
        work();
        SetEvent(done);
    });
    for (;;) {
        // Returns WAIT_OBJECT_0 when the work is done and one more when messages are waiting; a
        // timeout after 30 quiet seconds also ends the loop. Pumping matters because a message
        // sent from the worker blocks it until this thread handles it.
        const DWORD r = MsgWaitForMultipleObjects(1, &done, FALSE, 30000, QS_ALLINPUT);
        if (r != WAIT_OBJECT_0 + 1) break;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    // The worker uses `work` and the event by reference, so it must have ended before the handle
    // is closed and the function returns.
    worker.join();
    CloseHandle(done);
}

// The main window holds a frame holding the render window: two levels deep.
class Win32SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body but still runs TearDown, which is why that
        // checks main_ for null.
        ASSERT_TRUE(frames_.ok());
        ASSERT_TRUE(render_.ok());
        g_log.clear();
        main_ = MakeTop(L"ZrvTestFrame", L"zrv test main");
        ASSERT_NE(main_, nullptr);
        // A second branch beside the frame, so the render window is not simply at the end of a
        // single chain of children.
        MakeChild(L"Static", main_, 0, 0, 20, 20);
        frame_ = MakeChild(L"ZrvTestFrame", main_, 10, 30, 600, 400);
        renderWindow_ = MakeChild(L"MacromediaFlashPlayerActiveX", frame_, 13, 17, kWidth, kHeight);
        ASSERT_NE(renderWindow_, nullptr);
        ShowWindow(main_, SW_SHOWNOACTIVATE);
        // The surface gets pointers to fixture members. They are declared before it and so outlive
        // it.
        surface_.backend = &backend_;
        surface_.clock = &clock_;
        surface_.random = &random_;
        surface_.running = &running_;
    }
    void TearDown() override {
        // Destroying the main window takes the frame and render window with it, including in tests
        // that have not destroyed the latter themselves.
        if (main_) DestroyWindow(main_);
    }

    // The classes unregister when the fixture is destroyed, which comes after TearDown has removed
    // their windows.
    ScopedClass frames_{L"ZrvTestFrame", ContainerProc};
    ScopedClass render_{L"MacromediaFlashPlayerActiveX", RenderProc};
    Win32Surface backend_;
    ManualClock clock_;
    // The click test predicts the jitter from a second source with this same seed, so the two
    // numbers must change together.
    RandomSource random_{4242};
    std::atomic<bool> running_{true};
    GameSurface surface_;
    HWND main_ = nullptr;
    HWND frame_ = nullptr;
    HWND renderWindow_ = nullptr;
};

TEST_F(Win32SurfaceTest, DiscoveryFindsTheNestedRenderWindow) {
    EXPECT_EQ(FindRenderWindow(backend_, FromHwnd(main_)), FromHwnd(renderWindow_));
    EXPECT_EQ(backend_.ClassName(FromHwnd(renderWindow_), kClassNameBuffer), kRenderWindowClass);

    DiscoveryHooks hooks;
    EXPECT_TRUE(DiscoveryTick(surface_, FromHwnd(main_), hooks));
    EXPECT_EQ(surface_.RenderWindow(), FromHwnd(renderWindow_));

    DestroyWindow(renderWindow_);
    EXPECT_FALSE(FindRenderWindow(backend_, FromHwnd(main_)));
}

// The fixture is not used: its own render class would already hold the name in the other case, and
// registering the decoy would fail.
TEST(Win32Discovery, IgnoresAClassThatDiffersOnlyInCase) {
    // Window classes are case-blind within one process, so the decoy owns
    // the name alone here; the class name is read back as registered.
    ScopedClass frames(L"ZrvTestFrame", ContainerProc);
    ScopedClass decoy(L"macromediaflashplayeractivex", RenderProc);
    ASSERT_TRUE(decoy.ok());
    Win32Surface backend;
    HWND main = MakeTop(L"ZrvTestFrame", L"zrv decoy main");
    HWND frame = MakeChild(L"ZrvTestFrame", main, 0, 0, 400, 300);
    HWND inner = MakeChild(L"macromediaflashplayeractivex", frame, 0, 0, kWidth, kHeight);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(backend.ClassName(FromHwnd(inner), kClassNameBuffer), "macromediaflashplayeractivex");
    EXPECT_FALSE(FindRenderWindow(backend, FromHwnd(main)));
    DestroyWindow(main);
}

TEST_F(Win32SurfaceTest, CaptureReadsThePaintedPixelsOnAndOffScreen) {
    surface_.SetRenderWindow(FromHwnd(renderWindow_));
    struct Probe {
        int x, y;
        COLORREF colour;
    };
    // The points sit on both sides of each edge: (109, 59) is the block's last pixel and (110, 59)
    // is already background. A picture shifted by one pixel or flipped fails.
    const Probe probes[] = {{0, 0, kBackground},
                            {5, 7, kDot},
                            {6, 7, kBackground},
                            {5, 8, kBackground},
                            {100, 50, kBlock},
                            {109, 59, kBlock},
                            {110, 59, kBackground},
                            {109, 60, kBackground},
                            {kWidth - 1, kHeight - 1, kCorner},
                            {kWidth - 2, kHeight - 1, kBackground}};
    // At the second position the window lies outside any ordinary desktop, so pixels copied from
    // the screen would not match.
    for (const POINT where : {POINT{100, 100}, POINT{-10000, -10000}}) {
        SCOPED_TRACE(where.x);
        SetWindowPos(main_, nullptr, where.x, where.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ScreenImage image;
        RunOffThread([&] { CaptureRenderArea(surface_, image); });
        ASSERT_EQ(image.width, kWidth);
        ASSERT_EQ(image.height, kHeight);
        EXPECT_EQ(image.bytesPerPixel, 4);
        EXPECT_EQ(image.stride, kWidth * 4);
        // Rows are packed without padding: 320 * 4 = 1280 bytes each, 307200 for 240 rows.
        ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(kWidth * 4 * kHeight));
        for (const Probe& p : probes) EXPECT_EQ(image.Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
        // The raw bytes are blue, green, red.
        const std::uint8_t* dot = image.At(5, 7);
        EXPECT_EQ(dot[0], 50);
        EXPECT_EQ(dot[1], 100);
        EXPECT_EQ(dot[2], 200);
    }
}

TEST_F(Win32SurfaceTest, CaptureReusesTheBufferAndEmptiesForAGoneWindow) {
    surface_.SetRenderWindow(FromHwnd(renderWindow_));
    const ScreenImage& first = CaptureFrame(surface_);
    // The address is saved before the second capture, since `first` and `second` may refer to the
    // same image.
    const std::uint8_t* buffer = first.pixels.data();
    const ScreenImage& second = CaptureFrame(surface_);
    EXPECT_EQ(second.pixels.data(), buffer);
    EXPECT_EQ(second.Pixel(100, 50), kBlock);

    DestroyWindow(renderWindow_);
    const ScreenImage& gone = CaptureFrame(surface_);
    EXPECT_EQ(gone.width * gone.height, 0);
}

TEST_F(Win32SurfaceTest, ClickBurstsArriveInOrderAtTheirPositions) {
    SetWindowPos(main_, nullptr, -10000, -10000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    surface_.SetRenderWindow(FromHwnd(renderWindow_));
    // Starts in step with random_, from which nothing has been drawn yet. It stays in step only if
    // each jittered click draws exactly two numbers and the exact click draws none.
    RandomSource twin{4242};

    constexpr UINT M = WM_MOUSEMOVE, D = WM_LBUTTONDOWN, U = WM_LBUTTONUP;
    struct Case {
        const char* name;
        std::function<void()> click;
        int x, y;
        bool jittered;
        std::vector<UINT> messages;
    };
    const std::vector<Case> cases = {
        {"ClickAt", [&] { ClickAt(surface_, 100, 200); }, 100, 200, true, {M, D, M, U, M, M}},
        {"ClickAtExact", [&] { ClickAtExact(surface_, 37, 41); }, 37, 41, false, {M, D, U, M, M}},
        {"ClickAt truncated", [&] { ClickAt(surface_, -6, 70000); }, -6, 70000, true, {M, D, M, U, M, M}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        int jx = 0, jy = 0;
        if (c.jittered) {
            // The x offset is drawn before y, and each is 0 or 1, so a click at (100, 200) may
            // land as far as (101, 201).
            jx = twin.Next() % 2;
            jy = twin.Next() % 2;
        }
        RunOffThread(c.click);
        // Fatal, because the loop below indexes the expected messages by the log's length.
        ASSERT_EQ(g_log.size(), c.messages.size());
        // A mouse message has 16 bits for each coordinate, so 70000 cannot arrive whole; its low
        // 16 bits are 4464. The expectation goes through PackPoint for the same reason.
        const LPARAM at = static_cast<LPARAM>(PackPoint(c.x + jx, c.y + jy));
        for (std::size_t i = 0; i < g_log.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(g_log[i].window, renderWindow_);
            EXPECT_EQ(g_log[i].message, c.messages[i]);
            EXPECT_EQ(g_log[i].wparam, 0u);
            // The whole burst shares one jittered point, except the last move, which parks the
            // pointer at (1, 1).
            EXPECT_EQ(g_log[i].lparam, i + 1 < g_log.size() ? at : MAKELPARAM(1, 1));
        }
    }

    // With the running flag cleared, a click must produce no messages at all.
    running_ = false;
    g_log.clear();
    ClickAt(surface_, 10, 10);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(Win32SurfaceTest, AHoverIsOneMoveAndNothingElse) {
    SetWindowPos(main_, nullptr, -10000, -10000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    surface_.SetRenderWindow(FromHwnd(renderWindow_));
    RunOffThread([&] { MoveMouseTo(surface_, 308, 214); });
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0].window, renderWindow_);
    EXPECT_EQ(g_log[0].message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(g_log[0].wparam, 0u);
    EXPECT_EQ(g_log[0].lparam, MAKELPARAM(308, 214)) << "no jitter, no move back to rest";

    running_ = false;
    g_log.clear();
    MoveMouseTo(surface_, 10, 10);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(Win32SurfaceTest, BackspaceArrivesAsAKeyDownThenAKeyUp) {
    SetWindowPos(main_, nullptr, -10000, -10000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    surface_.SetRenderWindow(FromHwnd(renderWindow_));
    RunOffThread([&] { PressKey(surface_, kBackspaceKey); });
    ASSERT_EQ(g_log.size(), 2u);
    EXPECT_EQ(g_log[0].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(g_log[1].message, static_cast<UINT>(WM_KEYUP));
    // Repeat count 1 and the scan code of Backspace; the release also has
    // the previous-state and transition bits.
    const LPARAM down = 1 | (static_cast<LPARAM>(MapVirtualKeyW(VK_BACK, MAPVK_VK_TO_VSC)) << 16);
    EXPECT_EQ(down, 0x000E0001);
    EXPECT_EQ(g_log[0].lparam, down);
    EXPECT_EQ(g_log[1].lparam, down | 0xC0000000);
    for (const Message& m : g_log) {
        EXPECT_EQ(m.window, renderWindow_);
        EXPECT_EQ(m.wparam, static_cast<WPARAM>(VK_BACK));
    }

    running_ = false;
    g_log.clear();
    PressKey(surface_, kBackspaceKey);
    EXPECT_TRUE(g_log.empty());
}

TEST(Win32Display, ReportsTheScreenDepth) {
    Win32Surface backend;
    // Holds only on a desktop set to 32-bit colour; the test depends on the machine's display
    // mode.
    EXPECT_EQ(backend.DisplayBitsPerPixel(), 32);
}

TEST(Win32Dialogs, PressesTheDirectButtonOfEachBrowserDialogTitle) {
    ScopedClass dialogs(L"ZrvTestFrame", ContainerProc);
    Win32Surface backend;
    for (const char* title : kBrowserDialogTitles) {
        SCOPED_TRACE(title);
        g_log.clear();
        HWND dialog = MakeTop(L"ZrvTestFrame", Widen(title).c_str());
        // A control that is not a button, with its own id. Pressing it would show up as 5 instead
        // of IDOK in the log.
        MakeChild(L"Static", dialog, 0, 0, 50, 20, 5);
        MakeChild(L"BUTTON", dialog, 0, 30, 50, 20, IDOK);
        EXPECT_TRUE(DismissBrowserDialog(backend));
        ASSERT_EQ(g_log.size(), 1u);
        EXPECT_EQ(g_log[0].window, dialog);
        EXPECT_EQ(g_log[0].wparam, static_cast<WPARAM>(MAKEWPARAM(IDOK, 0)));
        // A real click would put the button's handle in lparam. Zero shows that the command goes
        // to the parent without passing through the button.
        EXPECT_EQ(g_log[0].lparam, 0);
        // Removed before the next title, so that one dialog at most can match on each pass.
        DestroyWindow(dialog);
    }
}

TEST(Win32Dialogs, ANestedButtonIsPressedButNotCounted) {
    ScopedClass dialogs(L"ZrvTestFrame", ContainerProc);
    Win32Surface backend;
    g_log.clear();
    HWND dialog = MakeTop(L"ZrvTestFrame", L"Web Browser");
    HWND pane = MakeChild(L"ZrvTestFrame", dialog, 0, 0, 200, 100);
    MakeChild(L"BUTTON", pane, 0, 30, 50, 20, 77);
    // False although the button was pressed: only a button directly under the dialog counts as a
    // dismissal.
    EXPECT_FALSE(DismissBrowserDialog(backend));
    ASSERT_EQ(g_log.size(), 1u);
    // The command goes to the button's immediate parent, the pane, and not to the titled window.
    EXPECT_EQ(g_log[0].window, pane);
    EXPECT_EQ(g_log[0].wparam, static_cast<WPARAM>(MAKEWPARAM(77, 0)));
    DestroyWindow(dialog);

    // The discovery tick leaves "popup dismissed" clear for such a dialog.
    ScopedClass render(L"MacromediaFlashPlayerActiveX", RenderProc);
    HWND main = MakeTop(L"ZrvTestFrame", L"zrv nested main");
    MakeChild(L"MacromediaFlashPlayerActiveX", main, 0, 0, kWidth, kHeight);
    dialog = MakeTop(L"ZrvTestFrame", L"Web Browser");
    pane = MakeChild(L"ZrvTestFrame", dialog, 0, 0, 200, 100);
    MakeChild(L"BUTTON", pane, 0, 30, 50, 20, 77);
    ManualClock clock;
    GameSurface surface;
    surface.backend = &backend;
    surface.clock = &clock;
    surface.SetRenderWindow(FindRenderWindow(backend, FromHwnd(main)));
    DiscoveryTick(surface, FromHwnd(main), DiscoveryHooks{});
    EXPECT_FALSE(surface.popupDismissed.load());
    DestroyWindow(dialog);
    DestroyWindow(main);
}

TEST(Win32Clock, LocalTimeIsAConsistentCalendarDate) {
    Win32Clock clock;
    const LocalTime now = clock.Now();
    ASSERT_TRUE(now.valid);
    // Works the weekday out again from the date alone, with noon as a neutral time of day.
    const LocalTime check = CivilFromUnix(UnixFromCivil(now.year, now.month, now.day, 12, 0, 0));
    EXPECT_EQ(now.weekday, check.weekday);
    // Local time is within a day of UTC.
    const std::int64_t local = UnixFromCivil(now.year, now.month, now.day, now.hour, now.minute, now.second);
    // Local time is converted as if it were UTC, so the difference is the zone's offset: 28800
    // seconds at UTC+8, well under the limit of 86400.
    EXPECT_LT(std::llabs(local - clock.UnixSeconds()), 24 * 3600);
}

}  // namespace
}  // namespace zrv::win32
