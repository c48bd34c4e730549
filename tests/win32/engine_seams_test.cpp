// The engine's seams on the real main window: work and timers arrive on the
// window's thread, worker threads drive the buttons and the address box, and
// the clipboard carries Chinese text.
#include "ui/engine_seams.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/text.h"
#include "ui/main_dialog.h"
#include "ui/resource.h"

namespace zrv::ui {
namespace {

// One call of the tray icon, as the window made it.
struct TrayCall {
    DWORD message;
    DWORD thread;
    std::wstring tip;
    std::wstring notice;
    HWND window;
    UINT id;
};

class EngineSeamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainWindowOptions options;
        options.createBrowser = false;
        options.notifyIcon = [this](DWORD message, const NOTIFYICONDATAW& d) {
            std::lock_guard<std::mutex> lock(trayMutex_);
            trayCalls_.push_back(
                {message, GetCurrentThreadId(), d.szTip, (d.uFlags & NIF_INFO) ? d.szInfo : L"", d.hWnd, d.uID});
            return true;
        };
        dialog_.emplace(options);
        ASSERT_NE(dialog_->Create(), nullptr);
        ui_.emplace(*dialog_);
    }
    void TearDown() override {
        if (dialog_->Hwnd()) DestroyWindow(dialog_->Hwnd());
    }
    // Serves the window until `done`, waking on every message.
    void PumpUntil(const std::function<bool()>& done) {
        while (!done()) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT | QS_SENDMESSAGE);
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) dialog_->Dispatch(msg);
        }
    }
    HWND Item(int id) { return GetDlgItem(dialog_->Hwnd(), id); }
    std::vector<TrayCall> TrayCalls() {
        std::lock_guard<std::mutex> lock(trayMutex_);
        return trayCalls_;
    }

    std::mutex trayMutex_;
    std::vector<TrayCall> trayCalls_;
    std::optional<CZrvToolDlg> dialog_;
    std::optional<MainWindowUiThread> ui_;
};

TEST_F(EngineSeamsTest, WorkAndTimersRunOnTheWindowThread) {
    const DWORD uiThread = GetCurrentThreadId();
    std::atomic<DWORD> postedOn{0}, calledOn{0}, timerOn{0};
    std::atomic<int> timerId{0};
    std::atomic<bool> workerDone{false};
    ui_->SetTimerHandler([&](int id) {
        timerOn = GetCurrentThreadId();
        timerId = id;
        ui_->StopTimer(id);
    });
    EXPECT_TRUE(ui_->OnUiThread());
    std::thread worker([&] {
        EXPECT_FALSE(ui_->OnUiThread());
        ui_->Post([&] { postedOn = GetCurrentThreadId(); });
        ui_->Call([&] { calledOn = GetCurrentThreadId(); });
        EXPECT_EQ(calledOn.load(), uiThread);  // done before Call returned
        ui_->StartTimer(1005, 1);              // timers belong to the window's thread
        workerDone = true;
    });
    PumpUntil([&] { return workerDone && timerId != 0 && postedOn != 0; });
    worker.join();
    EXPECT_EQ(postedOn.load(), uiThread);
    EXPECT_EQ(timerOn.load(), uiThread);
    EXPECT_EQ(timerId.load(), 1005);
}

TEST_F(EngineSeamsTest, WorkersDriveButtonsAndTheAddressBox) {
    MainWindowButtons buttons(*dialog_);
    std::atomic<bool> done{false};
    std::string readBack;
    std::thread worker([&] {
        buttons.EnableStart(true);
        buttons.EnableSettings(false);
        buttons.EnableStop(true);
        buttons.SetAddressText("重连倒计时 30");
        readBack = buttons.AddressText();
        buttons.ShowStatusLine("当前执行事件<无> 下个扫描事件<无> 下次扫描倒计时:5");
        done = true;
    });
    PumpUntil([&] { return done.load(); });
    worker.join();
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_START)));
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_SETTINGS)));
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_STOP)));
    EXPECT_EQ(readBack, "重连倒计时 30");
}

// The icon's record belongs to the window's thread, where the account
// display rewrites its tip: notices from a worker are shown from there, in
// order; a worker's removal names the icon by window and id alone.
TEST_F(EngineSeamsTest, TrayNoticesFromWorkersAreShownOnTheWindowThread) {
    const DWORD uiThread = GetCurrentThreadId();
    MainWindowDesktop desktop(*dialog_, nullptr);
    constexpr int kNotices = 20;
    std::atomic<bool> sent{false};
    std::thread worker([&] {
        for (int i = 0; i < kNotices; ++i) desktop.ShowTrayNotice("现在粮价:" + std::to_string(i));
        sent = true;
    });
    const auto notices = [&] {
        std::vector<TrayCall> out;
        for (const TrayCall& c : TrayCalls())
            if (!c.notice.empty()) out.push_back(c);
        return out;
    };
    PumpUntil([&] {
        dialog_->AccountDisplay();
        return sent && notices().size() == kNotices;
    });
    worker.join();
    const std::vector<TrayCall> shown = notices();
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kNotices));
    for (int i = 0; i < kNotices; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].thread, uiThread);
        EXPECT_EQ(win32::Narrow(shown[i].notice), "现在粮价:" + std::to_string(i));
        EXPECT_EQ(win32::Narrow(shown[i].tip), "当前用户: 区:");
    }

    std::thread remover([&] { desktop.RemoveTrayIcon(); });
    remover.join();
    desktop.RemoveTrayIcon();
    const std::vector<TrayCall> calls = TrayCalls();
    ASSERT_EQ(std::count_if(calls.begin(), calls.end(), [](const TrayCall& c) { return c.message == NIM_DELETE; }), 1);
    const TrayCall& removal = calls.back();
    EXPECT_EQ(removal.message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(removal.window, dialog_->Hwnd());
    EXPECT_EQ(removal.id, kTrayIconId);
}

TEST_F(EngineSeamsTest, ClipboardTakesUnicodeText) {
    MainWindowDesktop desktop(*dialog_, nullptr);
    ASSERT_TRUE(desktop.SetClipboardText("shutdown -a 取消关机"));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    const std::wstring text(static_cast<const wchar_t*>(GlobalLock(data)));
    GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(win32::Narrow(text), "shutdown -a 取消关机");
}

TEST_F(EngineSeamsTest, ShutdownGoesOnlyThroughTheGivenRequest) {
    int seenDelay = -1;
    std::string seenMessage;
    MainWindowDesktop desktop(*dialog_, [&](int delay, const std::string& message) {
        seenDelay = delay;
        seenMessage = message;
    });
    desktop.RequestShutdown(30, "定时关机");
    EXPECT_EQ(seenDelay, 30);
    EXPECT_EQ(seenMessage, "定时关机");
    desktop.CloseMainWindow();
    PumpUntil([&] { return dialog_->Ended(); });
}

}  // namespace
}  // namespace zrv::ui
