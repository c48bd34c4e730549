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
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zrv-simulate-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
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
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main, 1003)));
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

}  // namespace
