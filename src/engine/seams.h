// What the engine needs from the window system. The Windows build implements
// these over the main window and its browser control; the native build uses
// the loop of native_ui_loop.h and the recording fakes of src/sim/.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zrv {

// Timer ids of the main window.
inline constexpr int kTimerDiscovery = 1000;       // game window discovery, 1000 ms
inline constexpr int kTimerTimedStart = 1003;      // timed start check, 1000 ms
inline constexpr int kTimerReconnectStop = 1004;   // one shot: stop, arm the reconnection
inline constexpr int kTimerRestartRefresh = 1005;  // one shot: stop and reload
inline constexpr int kTimerMultiCharacter = 1006;  // multi-character click, 6000 ms

// The user-interface thread: the one thread that owns the main window, the
// browser and the timers. Every member may be called from any thread unless
// it says otherwise.
class UiThread {
public:
    virtual ~UiThread() = default;
    // Runs `work` on the user-interface thread later.
    virtual void Post(std::function<void()> work) = 0;
    // Runs `work` on the user-interface thread and returns when it is done
    // (like a synchronous window message). Runs it at once when called on
    // the user-interface thread.
    virtual void Call(const std::function<void()>& work) = 0;
    // Starts (or restarts) timer `id`: the timer handler gets `id` every
    // `periodMs` on the user-interface thread until the timer is stopped.
    virtual void StartTimer(int id, std::uint32_t periodMs) = 0;
    virtual void StopTimer(int id) = 0;
    // The handler of every timer; set once before any timer starts.
    virtual void SetTimerHandler(std::function<void(int id)> handler) = 0;
    // User-interface thread only: serves posted work, synchronous calls and
    // timers until `done` returns true.
    virtual void PumpUntil(const std::function<bool()>& done) = 0;
    virtual bool OnUiThread() const = 0;
};

// The main window's controls that the engine drives (any thread).
class MainButtons {
public:
    virtual ~MainButtons() = default;
    virtual void EnableStart(bool on) = 0;     // 1003 "开始挂机"
    virtual void EnableStop(bool on) = 0;      // 1002 "停止挂机"
    virtual void EnableSettings(bool on) = 0;  // 1007 "设置"
    // The address box, 1004: the page address or the watchdog's countdown.
    virtual void SetAddressText(const std::string& text) = 0;
    virtual std::string AddressText() = 0;
    // The status line under the game, redrawn five times a second.
    virtual void ShowStatusLine(const std::string& text) = 0;
};

// Desktop services around the main window (any thread).
class DesktopServices {
public:
    virtual ~DesktopServices() = default;
    // A modal message box with a fixed text; returns the pressed button
    // (1 for OK).
    virtual int MessageBox(const std::string& text) = 0;
    // A balloon of the tray icon, titled "提示".
    virtual void ShowTrayNotice(const std::string& text) = 0;
    virtual bool SetClipboardText(const std::string& text) = 0;
    virtual void RemoveTrayIcon() = 0;
    // Asks the system to shut down after `delaySeconds`, showing `message`,
    // without forcing applications closed and without restarting.
    virtual void RequestShutdown(int delaySeconds, const std::string& message) = 0;
    // Asks the main window to close; returns at once. The window's
    // destruction (DestroyMainWindow) follows on the user-interface thread.
    virtual void CloseMainWindow() = 0;
};

// The embedded browser control. User-interface thread only. Its events
// reach the engine through OnNavigateComplete2, OnDocumentComplete and
// OnNewWindow3 (browser_login.h).
class Browser {
public:
    virtual ~Browser() = default;
    virtual void Navigate(const std::string& address) = 0;
    virtual void Reload() = 0;
    virtual std::string CurrentAddress() = 0;
    // Runs `code` in the page's window; script errors are swallowed.
    virtual void RunScript(const std::string& code, const std::string& language) = 0;
    // False when there is no current document.
    virtual bool HasDocument() = 0;
    // Sets the value of the element named (or with the id) `name` in the
    // current document; false when there is none.
    virtual bool SetElementValue(const std::string& name, const std::string& value) = 0;
    // Submits the form named `name`; false when there is none.
    virtual bool SubmitForm(const std::string& name) = 0;
};

}  // namespace zrv
