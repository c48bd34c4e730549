// CZrvToolDlg: the main window. Holds the embedded browser, the tool bar,
// the status line drawn over the page, the tray icon and the hot keys, and
// serves the engine's requests on the user-interface thread.
#pragma once

#include <windows.h>
// The engine names its message box MessageBox; keep the Windows macro away.
#undef MessageBox

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <shellapi.h>
#include <string>
#include <vector>

#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_surface.h"
#include "settings/ini_store.h"
#include "settings/profiles.h"
#include "surface/game_surface.h"
#include "ui/hotkeys.h"
#include "ui/settings_dialog.h"
#include "ui/web_browser.h"

namespace zrv::ui {

inline constexpr UINT kTrayMessage = 2024;  // 0x7E8
inline constexpr UINT kTrayIconId = 128;
inline constexpr int kHiddenPosition = -10000;
inline constexpr UINT kRunOnUiThread = WM_APP + 1;
inline constexpr UINT kRunPostedWork = WM_APP + 2;
// The operator drop-down's only entry while there is no operator.
inline constexpr const wchar_t* kNoOperatorHint = L"请点“添加”运营商";

// What the main window asks of the program around it. Every member may be
// empty; the window then does the plain thing (or nothing).
struct MainWindowHooks {
    std::function<void()> start;                         // "开始挂机"
    std::function<void()> stop;                          // "停止挂机"
    std::function<void()> refresh;                       // "刷新"
    std::function<void(const std::string& address)> go;  // "前往"
    // Without these three the window opens its own dialogs (the settings
    // dialog, AddSp, the account dialog).
    std::function<void()> settings;       // "设置"
    std::function<void()> addOperator;    // "添加"; the operator list is refilled after it
    std::function<void()> accountDialog;  // profile change to an empty profile
    std::function<void()> login;          // profile change: untimed login
    // The account dialog armed the timed start for hour:minute.
    std::function<void(int hour, int minute)> armTimedStart;
    // Whether a timed start is armed, and for when; and disarming it.
    std::function<bool(int* hour, int* minute)> timedStartArmed;
    std::function<void()> disarmTimedStart;
    std::function<void(const std::string& url)> documentComplete;
    std::function<void(const std::string& url)> navigateComplete;
    // A page asks for a new window: return true to cancel it. Without a hook
    // the window cancels it and opens the address in its own browser.
    std::function<bool(const std::string& url)> newWindow;
    // Window destruction: clear the run flags, then report whether both
    // engine threads have left their work (polled while messages pump).
    std::function<void()> clearRunFlags;
    std::function<bool()> threadsFinished;
    // Last step of window destruction (the engine's own shutdown).
    std::function<void()> destroy;
    // End of the window's initialisation (the profile is loaded).
    std::function<void()> initialised;
    // "日志": opens the log file's folder; without it the shell opens it.
    std::function<void(const std::wstring& folder)> openFolder;
    // "记录关卡标题..." of the window's system menu (shown only with a hook):
    // the recorder dialog over `owner`.
    std::function<void(HWND owner)> recordTitles;
};

// The folder of the running program (where zrvtool.log and errors\ are).
std::wstring ProgramFolder();

struct MainWindowOptions {
    const IniStore* store = nullptr;
    Profiles* profiles = nullptr;
    // Where screenshots go ("c:\" on a player's machine).
    std::wstring screenshotDirectory = L"c:\\";
    // Where they go when that folder cannot take them; the program's own
    // folder when empty.
    std::wstring fallbackScreenshotDirectory;
    bool createBrowser = true;
    Clock* clock = nullptr;  // local time of screenshot names; the system clock when null
    // The tray icon's calls; Shell_NotifyIconW when empty.
    std::function<bool(DWORD message, const NOTIFYICONDATAW& data)> notifyIcon;
    // The folder that "日志" opens; the program's folder when empty.
    std::wstring logFolder;
};

class CZrvToolDlg;

// The dialogs' view of the main window: they open modally over it, edit the
// current profile and register the hot keys on it. The hot-key state they
// change is the window's own.
class MainSettingsHost final : public SettingsHost {
public:
    explicit MainSettingsHost(CZrvToolDlg& window) : window_(window) {}

    HWND Window() const override;
    const IniStore& Store() const override;
    Profiles& ProfileState() override;
    HotKeyState& HotKeys() override;
    int TakeScreenshot() override;
    void AccountSaved() override;
    void ArmTimedStart(int hour, int minute) override;
    bool ArmedTimedStart(int* hour, int* minute) override;
    void DisarmTimedStart() override;

private:
    CZrvToolDlg& window_;
};

class CZrvToolDlg {
public:
    CZrvToolDlg(MainWindowOptions options, MainWindowHooks hooks = {});
    ~CZrvToolDlg();
    CZrvToolDlg(const CZrvToolDlg&) = delete;
    CZrvToolDlg& operator=(const CZrvToolDlg&) = delete;

    // Shows the window and runs its modal loop until it is closed.
    INT_PTR DoModal(HWND owner = nullptr);
    // Creates the window without a loop of its own (tests pump messages and
    // call PreTranslateMessage themselves).
    HWND Create(HWND owner = nullptr);
    // Whether the modal run was ended (WM_CLOSE or the exit command).
    bool Ended() const { return ended_; }
    // Message pre-translation: true when the message was consumed.
    bool PreTranslateMessage(MSG* msg);
    // Runs one message through pre-translation and the dialog's keyboard
    // handling, as the modal loop does.
    void Dispatch(MSG& msg);

    HWND Hwnd() const { return hwnd_; }
    GameSurface& Surface() { return *surface_; }
    // Shares the engine's game surface (render window state) from now on.
    void UseSurface(GameSurface& surface) { surface_ = &surface; }
    void SetInitialisedHook(std::function<void()> hook) { hooks_.initialised = std::move(hook); }
    CExplorer& Browser() { return browser_; }

    // The engine's requests. Timers fire on the user-interface thread; the
    // handler gets every timer (without one, timer 1000 runs discovery).
    void SetTimerHandler(std::function<void(int)> handler);
    void StartTimer(UINT_PTR id, UINT periodMs);  // any thread
    void StopTimer(UINT_PTR id);                  // any thread
    // Runs `work` on the user-interface thread and returns when it is done
    // (a sent message from other threads).
    void RunOnUiThread(const std::function<void()>& work);
    // Runs `work` on the user-interface thread later.
    void Post(std::function<void()> work);
    bool OnUiThread() const { return GetCurrentThreadId() == uiThread_; }
    // Serves messages (sent calls, posted work, timers) until `done`.
    void PumpUntil(const std::function<bool()>& done);
    void EnableButton(int id, bool enabled);
    // "设置" and the profile drop-down: neither may change what a run uses,
    // so both are off while automation runs.
    void EnableRunControls(bool enabled);
    void SetAddressText(const std::string& text);
    std::string AddressText() const;
    // Draws the status line over the bottom of the page; any thread.
    void DrawStatusLine(const std::string& current, const std::string& next, int countdown, bool fullWidthColon);
    // Draws the mouse position text followed by `text`.
    void PaintStatusText(const std::string& text);
    std::string MousePositionText() const;
    POINT LastDoubleClick() const;

    // Hide (move to -10000, -10000) and show (back to the saved rectangle).
    void HideWindow();
    void ShowMainWindow();
    RECT SavedRect() const { return savedRect_; }

    // Hot keys.
    void RegisterHotKeysFromProfile(bool profileChange);
    bool RegisterShowHide(const std::string& showText, const std::string& hideText);
    void UnregisterShowHide();
    bool RegisterScreenshotKey();
    bool UnregisterScreenshotKey();
    HotKeyTexts HotKeys() const { return {hotKeys_.showKey, hotKeys_.hideKey, hotKeys_.ctrl}; }
    void SetCtrlFlag(bool on) { hotKeys_.ctrl = on; }
    bool ShowKeyRegistered() const { return hotKeys_.showRegistered; }
    bool HideKeyRegistered() const { return hotKeys_.hideRegistered; }
    bool ScreenshotKeyRegistered() const { return hotKeys_.screenshotKey; }
    // The keys and registration flags, shared with the settings dialog's
    // fourth page.
    HotKeyState& HotKeyFlags() { return hotKeys_; }

    // The dialogs over the main window (need the store and profiles).
    // IDOK, IDCANCEL, or -1 when there is nothing to edit.
    INT_PTR OpenSettingsDialog();
    INT_PTR OpenAccountDialog();
    INT_PTR OpenAddOperator();
    // After the account dialog saved the account: profile drop-down refilled
    // with the current profile selected, the untimed login (unless a profile
    // change is under way, which logs in itself), caption and tray tip.
    void AccountSaved();
    void ArmTimedStart(int hour, int minute);
    const MainWindowHooks& Hooks() const { return hooks_; }
    const MainWindowOptions& Options() const { return options_; }

    // Screenshot of the render window: 1 when the file was written, in the
    // screenshot folder or else in the fallback folder (a tray notice then
    // says where, or that neither could take it).
    int Screenshot();
    std::wstring LastScreenshotPath() const { return lastScreenshot_; }
    bool ScreenshotMoved() const { return screenshotMoved_; }
    std::string ScreenshotNotice() const { return screenshotNotice_; }

    bool TrayIconAdded() const { return trayAdded_; }
    void RemoveTrayIcon();
    // A balloon of the tray icon titled "提示". Any thread: the icon's record
    // is the window thread's, so a worker's notice is shown from there.
    void ShowTrayNotice(const std::string& text);
    const NOTIFYICONDATAW& TrayIcon() const { return tray_; }
    void AccountDisplay();
    // Refills the operator drop-down; `navigate`: also show the chosen
    // operator's address and load its page.
    void FillOperators(bool navigate = true);
    // Ends the modal run with `result`; the window is destroyed afterwards.
    void EndDialog(INT_PTR result);

private:
    using Handler = INT_PTR (CZrvToolDlg::*)(WPARAM, LPARAM);
    struct MapEntry {
        UINT message;
        UINT id;    // command or control id; 0 = any
        UINT code;  // notification code for WM_COMMAND; ~0u = any
        Handler handler;
    };
    static const MapEntry kMessageMap[];
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    INT_PTR OnMessage(UINT message, WPARAM wparam, LPARAM lparam);

    INT_PTR OnInitDialog(WPARAM, LPARAM);
    INT_PTR OnPaint(WPARAM, LPARAM);
    INT_PTR OnQueryDragIcon(WPARAM, LPARAM);
    INT_PTR OnHotKey(WPARAM, LPARAM);
    INT_PTR OnClose(WPARAM, LPARAM);
    INT_PTR OnTimer(WPARAM, LPARAM);
    INT_PTR OnTrayNotify(WPARAM, LPARAM);
    INT_PTR OnRunOnUiThread(WPARAM, LPARAM);
    INT_PTR OnRunPostedWork(WPARAM, LPARAM);
    INT_PTR OnStart(WPARAM, LPARAM);
    INT_PTR OnStop(WPARAM, LPARAM);
    INT_PTR OnHide(WPARAM, LPARAM);
    INT_PTR OnRefresh(WPARAM, LPARAM);
    INT_PTR OnSettings(WPARAM, LPARAM);
    INT_PTR OnAddOperator(WPARAM, LPARAM);
    INT_PTR OnOperatorChange(WPARAM, LPARAM);
    INT_PTR OnProfileChange(WPARAM, LPARAM);
    INT_PTR OnShopLink(WPARAM, LPARAM);
    INT_PTR OnGuideLink(WPARAM, LPARAM);
    INT_PTR OnGo(WPARAM, LPARAM);
    INT_PTR OnTrayExit(WPARAM, LPARAM);
    INT_PTR OnTrayShow(WPARAM, LPARAM);
    INT_PTR OnTrayCancel(WPARAM, LPARAM);
    INT_PTR OnLogFolder(WPARAM, LPARAM);
    INT_PTR OnSysCommand(WPARAM, LPARAM);
    INT_PTR OnCtlColorStatic(WPARAM, LPARAM);
    INT_PTR OnSetCursor(WPARAM, LPARAM);
    INT_PTR OnDestroy(WPARAM, LPARAM);

    void FillProfiles(int profileNumber);
    void AddTrayIcon();
    void ShowTrayMenu();
    bool RegisterKeyPair();
    void OpenLink(const std::string& address, bool webOnly);
    std::string ProfilePath() const;
    std::string ProfileString(std::string_view section, std::string_view key) const;

    MainWindowOptions options_;
    MainWindowHooks hooks_;
    win32::Win32Clock systemClock_;
    HWND hwnd_ = nullptr;
    bool ended_ = false;
    INT_PTR result_ = 0;
    bool destroyed_ = false;
    DWORD uiThread_ = 0;
    HICON iconBig_ = nullptr;
    HICON iconSmall_ = nullptr;
    HDC windowDc_ = nullptr;
    HFONT statusFont_ = nullptr;
    HFONT linkFont_ = nullptr;

    RECT savedRect_{};
    std::string captionPrefix_;
    std::string captionSuffix_;
    std::string userName_;
    bool NotifyTray(DWORD message, NOTIFYICONDATAW& data);
    NOTIFYICONDATAW tray_{};              // the window's thread only
    std::atomic<bool> trayAdded_{false};  // removed by the timed exit from any thread

    HotKeyState hotKeys_;
    MainSettingsHost settingsHost_{*this};
    bool inProfileChange_ = false;
    std::wstring lastScreenshot_;
    bool screenshotMoved_ = false;
    std::string screenshotNotice_;  // the tray notice of the last screenshot, if any

    mutable std::mutex mouseMutex_;
    std::string mouseText_;
    POINT lastDoubleClick_{};
    std::vector<Operator> operators_;

    CExplorer browser_;
    win32::Win32Surface backend_;
    RandomSource random_;
    GameSurface ownSurface_;
    GameSurface* surface_ = &ownSurface_;
    std::function<void(int)> timerHandler_;
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace zrv::ui
