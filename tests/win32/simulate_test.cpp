// zrvtool.exe --simulate end to end: the program finds the simulated game's
// window, starts automation, clicks the game and closes cleanly. The screen
// is kept as a PNG in the build tree for a look.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "platform/win32/text.h"
#include "support/temp_folder.h"
#include "ui/resource.h"

namespace {

using zrv::win32::Widen;

struct Found {
    DWORD process;
    HWND window;
};

HWND MainWindowOf(DWORD process) {
    Found f{process, nullptr};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* f = reinterpret_cast<Found*>(p);
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            wchar_t title[256] = {};
            GetWindowTextW(w, title, 256);
            if (pid == f->process && std::wstring(title).rfind(L"Quillon", 0) == 0) {
                f->window = w;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&f));
    return f.window;
}

// Waits for `done`, up to `seconds` of real time: the program runs on the
// real clock.
bool WaitFor(const std::function<bool()>& done, int seconds) {
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool ok = false;
    for (int i = 0; i < seconds * 10 && !(ok = done()); ++i) WaitForSingleObject(never, 100);
    CloseHandle(never);
    return ok;
}

int ClickLines(const std::filesystem::path& log) {
    std::ifstream in(log);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.rfind("click ", 0) == 0;
    return n;
}

void SaveScreenPng(const std::string& unixPath) {
    // Wine starts Unix programs too: ImageMagick takes the X screen.
    std::wstring command = L"/usr/bin/import -window root " + Widen(unixPath);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        WaitForSingleObject(pi.hProcess, 30000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
}

TEST(Simulate, FindsTheGameStartsPlaysAndClosesCleanly) {
    const zrv::testing::TempFolder folder("simulate-test");
    const std::filesystem::path& dir = folder.Path();
    std::wstring command = L"\"" + Widen(ZRV_TOOL_EXE) + L"\" --simulate";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.wstring().c_str(), &si, &pi));

    HWND main = nullptr;
    EXPECT_TRUE(WaitFor([&] { return (main = MainWindowOf(pi.dwProcessId)) != nullptr; }, 60));
    if (main) {
        // Found and started: start off, stop on.
        EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(main, 1002)) != FALSE; }, 60));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main, IDC_START)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main, 1192)));  // no profile change mid-run
        EXPECT_TRUE(WaitFor([&] { return ClickLines(dir / "simulate-clicks.log") >= 3; }, 120))
            << "clicks: " << ClickLines(dir / "simulate-clicks.log");
        SaveScreenPng(ZRV_SCREEN_PNG);
        PostMessageW(main, WM_CLOSE, 0, 0);
    }
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 0u);
    if (code == STILL_ACTIVE) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

int LogLines(const std::filesystem::path& log, const std::string& prefix) {
    std::ifstream in(log);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.rfind(prefix, 0) == 0;
    return n;
}

// Auto-login, end to end: with the option on, a reload of the site's front
// page goes on to the zone page and submits the login once; the game it
// serves is found again.
TEST(Simulate, AutoLoginSubmitsTheFormOnceAfterAReload) {
    const zrv::testing::TempFolder folder("simulate-login-test");
    const std::filesystem::path& dir = folder.Path();
    const std::filesystem::path log = dir / "simulate-clicks.log";
    // User "player1", zone "7", both kept in Base64.
    std::ofstream(dir / "setting1.ini", std::ios::binary)
        << "[账号信息]\r\n自动登录=1\r\n用户名=cGxheWVyMQ==\r\n区号=Nw==\r\n";
    std::ofstream(dir / "config.ini", std::ios::binary)
        << "[设置]\r\n启用ID=1\r\n[sp]\r\nsp1=http://game.example/play\r\n[spn]\r\nspn1=demo\r\n";
    std::wstring command = L"\"" + Widen(ZRV_TOOL_EXE) + L"\" --simulate";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.wstring().c_str(), &si, &pi));
    constexpr int kStop = IDC_STOP, kStart = IDC_START, kRefresh = IDC_REFRESH;
    HWND main = nullptr;
    EXPECT_TRUE(WaitFor([&] { return (main = MainWindowOf(pi.dwProcessId)) != nullptr; }, 60));
    if (main) {
        // Stopped once the game is being played (the player's level read).
        EXPECT_TRUE(WaitFor([&] { return ClickLines(log) >= 3; }, 120));
        PostMessageW(main, WM_COMMAND, MAKEWPARAM(kStop, BN_CLICKED), 0);
        EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(main, kStart)) != FALSE; }, 60));
        EXPECT_EQ(LogLines(log, "login "), 0);
        PostMessageW(main, WM_COMMAND, MAKEWPARAM(kRefresh, BN_CLICKED), 0);
        EXPECT_TRUE(WaitFor(
            [&] { return LogLines(log, "login ") >= 1 && IsWindowEnabled(GetDlgItem(main, kStart)) != FALSE; }, 60));
        EXPECT_EQ(LogLines(log, "page open http://game.example/play/7"), 1);
        EXPECT_EQ(LogLines(log, "login player1"), 1);
        PostMessageW(main, WM_CLOSE, 0, 0);
    }
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    if (code == STILL_ACTIVE) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

// A dialog of `process` holding control `id` and not `without`.
HWND DialogWith(DWORD process, int id, int without = 0) {
    struct Search {
        DWORD process;
        int id;
        int without;
        HWND found;
    } search{process, id, without, nullptr};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            wchar_t cls[32] = {};
            GetClassNameW(w, cls, 32);
            if (pid != s->process || std::wstring(cls) != L"#32770" || !IsWindowVisible(w) || !GetDlgItem(w, s->id) ||
                (s->without && GetDlgItem(w, s->without)))
                return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The timed start, end to end: stopped, the player sets the account with a
// timed start at the current minute; the login is submitted, the simulated
// site serves the game again and automation starts by itself.
TEST(Simulate, TimedStartLogsInAndStartsAutomation) {
    const zrv::testing::TempFolder folder("simulate-timed-test");
    const std::filesystem::path& dir = folder.Path();
    const std::filesystem::path log = dir / "simulate-clicks.log";
    std::wstring command = L"\"" + Widen(ZRV_TOOL_EXE) + L"\" --simulate";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.wstring().c_str(), &si, &pi));
    constexpr int kStop = IDC_STOP, kStart = IDC_START, kProfile = IDC_PROFILE;
    constexpr int kUser = 1095, kPassword = 1096, kZone = 1124, kHour = 1260, kMinute = 1261, kTimed = 1262;

    HWND main = nullptr;
    EXPECT_TRUE(WaitFor([&] { return (main = MainWindowOf(pi.dwProcessId)) != nullptr; }, 60));
    if (main) {
        // Stopped once the game is being played (the player's level read).
        EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(main, kStop)) != FALSE; }, 60));
        EXPECT_TRUE(WaitFor([&] { return ClickLines(log) >= 3; }, 120));
        PostMessageW(main, WM_COMMAND, MAKEWPARAM(kStop, BN_CLICKED), 0);
        // Stopped, the profile can be changed again.
        EXPECT_TRUE(WaitFor(
            [&] {
                return IsWindowEnabled(GetDlgItem(main, kStart)) != FALSE &&
                       IsWindowEnabled(GetDlgItem(main, kProfile)) != FALSE;
            },
            60));

        // The second profile has no account: choosing it opens the account dialog.
        const HWND combo = GetDlgItem(main, kProfile);
        SendMessageW(combo, CB_SETCURSEL, 1, 0);
        PostMessageW(main, WM_COMMAND, MAKEWPARAM(kProfile, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        HWND account = nullptr;
        EXPECT_TRUE(WaitFor([&] { return (account = DialogWith(pi.dwProcessId, kTimed)) != nullptr; }, 30));
        if (account) {
            SYSTEMTIME now{};
            GetLocalTime(&now);
            if (now.wSecond > 50) {  // not across the minute's end
                WaitFor([] { return false; }, 61 - now.wSecond);
                GetLocalTime(&now);
            }
            SendMessageW(GetDlgItem(account, kUser), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"player2"));
            SendMessageW(GetDlgItem(account, kPassword), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"pw"));
            SendMessageW(GetDlgItem(account, kZone), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"7"));
            SendMessageW(GetDlgItem(account, kHour), WM_SETTEXT, 0,
                         reinterpret_cast<LPARAM>(std::to_wstring(now.wHour).c_str()));
            SendMessageW(GetDlgItem(account, kMinute), WM_SETTEXT, 0,
                         reinterpret_cast<LPARAM>(std::to_wstring(now.wMinute).c_str()));
            SendMessageW(GetDlgItem(account, kTimed), BM_SETCHECK, BST_CHECKED, 0);
            PostMessageW(account, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
        // The confirmation box is pressed away whenever it shows; the login
        // is submitted within a second and the new game window starts the run.
        EXPECT_TRUE(WaitFor(
            [&] {
                // A message box: its text, no tool bar.
                if (HWND box = DialogWith(pi.dwProcessId, 0xFFFF, kStart)) PostMessageW(box, WM_COMMAND, IDOK, 0);
                return LogLines(log, "login player2") >= 1 && IsWindowEnabled(GetDlgItem(main, kStop)) != FALSE;
            },
            60))
            << "logins: " << LogLines(log, "login ") << " stop enabled: " << IsWindowEnabled(GetDlgItem(main, kStop));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main, kStart)));
        SaveScreenPng(ZRV_TIMED_START_PNG);
        PostMessageW(main, WM_CLOSE, 0, 0);
    }
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    if (code == STILL_ACTIVE) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

}  // namespace
