// The engine's seams on the real main window: work and timers arrive on the
// window's thread, worker threads drive the buttons and the address box, and
// the clipboard carries Chinese text.
#include "ui/engine_seams.h"

#include <windows.h>

#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

#include "platform/win32/text.h"
#include "ui/main_dialog.h"
#include "ui/resource.h"

namespace zrv::ui {
namespace {

class EngineSeamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainWindowOptions options;
        options.createBrowser = false;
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
