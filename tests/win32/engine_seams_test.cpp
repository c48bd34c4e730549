// The engine's seams on the real main window: work and timers arrive on the
// window's thread, worker threads drive the buttons and the address box, and
// the clipboard carries Chinese text.
#include "ui/engine_seams.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <exdisp.h>
#include <exdispid.h>
#include <gtest/gtest.h>
#include <mutex>
#include <ole2.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/text.h"
#include "sim/fake_browser.h"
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
    // A run keeps its profile: the drop-down is off with "设置".
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_PROFILE)));
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_STOP)));
    EXPECT_EQ(readBack, "重连倒计时 30");
    buttons.EnableSettings(true);
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_PROFILE)));
}

// The start and stop buttons of a window without an engine behind it.
TEST_F(EngineSeamsTest, StartAndStopTurnTheProfileDropDownOffAndOn) {
    SendMessageW(dialog_->Hwnd(), WM_COMMAND, MAKEWPARAM(IDC_START, BN_CLICKED), 0);
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_PROFILE)));
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_SETTINGS)));
    SendMessageW(dialog_->Hwnd(), WM_COMMAND, MAKEWPARAM(IDC_STOP, BN_CLICKED), 0);
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_PROFILE)));
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_SETTINGS)));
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

// The browser control's events, as the control delivers them to the sink it
// was advised with, reach the engine through the main window.
class BrowserEventsTest : public ::testing::Test {
protected:
    static constexpr const char* kPopup = "http://s.example.com/popup?id=3";
    void SetUp() override { OleInitialize(nullptr); }
    void TearDown() override {
        if (dialog_ && dialog_->Hwnd()) DestroyWindow(dialog_->Hwnd());
        dialog_.reset();
        OleUninitialize();
    }
    void Open(MainWindowHooks hooks) {
        MainWindowOptions options;
        options.createBrowser = true;  // the control may be missing here; its event sink is not
        dialog_.emplace(options, std::move(hooks));
        ASSERT_NE(dialog_->Create(), nullptr);
        buttons_.emplace(*dialog_);
    }
    // NewWindow3(ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl): the
    // arguments arrive last first. Returns the Cancel the sink left.
    VARIANT_BOOL NewWindow3(const std::string& url) {
        IDispatch* sink = dialog_->Browser().EventSink();
        EXPECT_NE(sink, nullptr);
        if (!sink) return VARIANT_FALSE;
        IDispatch* newWindow = nullptr;
        VARIANT_BOOL cancel = VARIANT_FALSE;
        VARIANT args[5];
        for (VARIANT& v : args) VariantInit(&v);
        V_VT(&args[0]) = VT_BSTR;
        V_BSTR(&args[0]) = SysAllocString(win32::Widen(url).c_str());
        V_VT(&args[1]) = VT_BSTR;
        V_BSTR(&args[1]) = SysAllocString(L"http://s.example.com/game.php");
        V_VT(&args[2]) = VT_UI4;
        V_UI4(&args[2]) = 0x2;  // opened by a user's click
        V_VT(&args[3]) = VT_BYREF | VT_BOOL;
        V_BOOLREF(&args[3]) = &cancel;
        V_VT(&args[4]) = VT_BYREF | VT_DISPATCH;
        V_DISPATCHREF(&args[4]) = &newWindow;
        DISPPARAMS params{args, nullptr, 5, 0};
        EXPECT_EQ(sink->Invoke(DISPID_NEWWINDOW3, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
                  S_OK);
        VariantClear(&args[0]);
        VariantClear(&args[1]);
        EXPECT_EQ(newWindow, nullptr);
        return cancel;
    }

    std::optional<CZrvToolDlg> dialog_;
    std::optional<MainWindowButtons> buttons_;
};

TEST_F(BrowserEventsTest, ANewWindowIsCancelledAndTheControlGoesToItsAddress) {
    EngineContext ctx;
    sim::FakeBrowser page;
    ctx.browser = &page;
    MainWindowHooks hooks;
    ConnectBrowserEvents(hooks, ctx);
    Open(std::move(hooks));
    ctx.buttons = &*buttons_;

    EXPECT_EQ(NewWindow3(kPopup), VARIANT_TRUE);
    EXPECT_EQ(page.Navigations(), std::vector<std::string>{kPopup});
    EXPECT_EQ(buttons_->AddressText(), kPopup);
}

TEST_F(BrowserEventsTest, WithoutAnEngineTheWindowStillKeepsThePageInItsControl) {
    Open({});
    EXPECT_EQ(NewWindow3(kPopup), VARIANT_TRUE);
    EXPECT_EQ(buttons_->AddressText(), kPopup);
}

TEST_F(BrowserEventsTest, CompletedPagesReachTheEngine) {
    EngineContext ctx;
    sim::FakeBrowser page;
    ctx.browser = &page;
    MainWindowHooks hooks;
    ConnectBrowserEvents(hooks, ctx);
    Open(std::move(hooks));
    ctx.buttons = &*buttons_;
    IDispatch* sink = dialog_->Browser().EventSink();
    ASSERT_NE(sink, nullptr);
    // NavigateComplete2 and DocumentComplete(pDisp, URL), URL first; a null
    // pDisp counts as the top frame.
    VARIANT args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    V_VT(&args[0]) = VT_BSTR;
    V_BSTR(&args[0]) = SysAllocString(L"http://s.example.com/3");
    V_VT(&args[1]) = VT_DISPATCH;
    V_DISPATCH(&args[1]) = nullptr;
    DISPPARAMS params{args, nullptr, 2, 0};
    for (DISPID id : {DISPID_NAVIGATECOMPLETE2, DISPID_DOCUMENTCOMPLETE})
        sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    VariantClear(&args[0]);
    EXPECT_EQ(buttons_->AddressText(), "http://s.example.com/3");  // the completed page's address
    ASSERT_EQ(page.Scripts().size(), 2u);                          // the form probe, then the layout script
    EXPECT_EQ(page.Scripts()[0].code, "document.form1.username.value='aaa'");
}

}  // namespace
}  // namespace zrv::ui
