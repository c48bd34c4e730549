/*
 * Runs the main window as a modeless dialog with its own message loop, so that mouse and key
 * messages can be looked at before they are dispatched. DialogProc finds the object behind the
 * window and OnMessage picks a handler from kMessageMap. Many handlers call a hook when one is set
 * and otherwise do a simpler job themselves. Other threads reach the window through Post, which
 * queues, or RunOnUiThread, which waits. OnInitDialog builds things in an order later steps rely
 * on, and OnDestroy stops the workers before it releases what they use.
 */
#include "ui/main_dialog.h"

#include <commctrl.h>
#include <ctime>

#include "engine/seams.h"
#include "platform/win32/text.h"
#include "settings/settings_schema.h"
#include "ui/account_dialog.h"
#include "ui/add_sp.h"
#include "ui/bmp_writer.h"
#include "ui/links.h"
#include "ui/resource.h"
#include "ui/screenshot.h"

namespace zrv::ui {

using win32::FromHwnd;
using win32::Narrow;
using win32::ToHwnd;
using win32::Widen;

namespace {
// Also a marker: OnProfileChange compares the chosen row's text with this label to decide whether
// to ask for an account.
constexpr const char* kNoAccountLabel = "无账号";
constexpr const wchar_t* kBrowserUnavailable = L"网页浏览器控件不可用，无法显示游戏页面";
constexpr const wchar_t* kNotAWebAddress = L"链接地址不是网页地址（http:// 或 https://），没有打开。";
constexpr const wchar_t* kNoShopAddress = L"没有设置官网下载地址（sp.ini 的 [shop] 一节，web 一项）。";
constexpr const wchar_t* kGuidePage = L"/Zoravel.htm";
constexpr const char* kCaptionSeparator = " - ";
// A notification code is a 16-bit HIWORD, so this value can never equal a real one.
constexpr UINT kAnyCode = ~0u;

std::wstring WindowText(HWND w) {
    const int n = GetWindowTextLengthW(w);
    // The reported length leaves out the null, so one more character is allocated for
    // GetWindowTextW and cut off again below.
    std::wstring s(static_cast<std::size_t>(n) + 1, L'\0');
    GetWindowTextW(w, s.data(), n + 1);
    s.resize(static_cast<std::size_t>(n));
    return s;
}
}  // namespace

// One handler per control command, notification or window message.
const CZrvToolDlg::MapEntry CZrvToolDlg::kMessageMap[] = {
    {WM_INITDIALOG, 0, kAnyCode, &CZrvToolDlg::OnInitDialog},
    {WM_PAINT, 0, kAnyCode, &CZrvToolDlg::OnPaint},
    {WM_QUERYDRAGICON, 0, kAnyCode, &CZrvToolDlg::OnQueryDragIcon},
    {WM_HOTKEY, 0, kAnyCode, &CZrvToolDlg::OnHotKey},
    {WM_CLOSE, 0, kAnyCode, &CZrvToolDlg::OnClose},
    {WM_TIMER, 0, kAnyCode, &CZrvToolDlg::OnTimer},
    {kTrayMessage, 0, kAnyCode, &CZrvToolDlg::OnTrayNotify},
    {kRunOnUiThread, 0, kAnyCode, &CZrvToolDlg::OnRunOnUiThread},
    {kRunPostedWork, 0, kAnyCode, &CZrvToolDlg::OnRunPostedWork},
    {WM_COMMAND, IDC_START, BN_CLICKED, &CZrvToolDlg::OnStart},
    {WM_COMMAND, IDC_STOP, BN_CLICKED, &CZrvToolDlg::OnStop},
    {WM_COMMAND, IDC_HIDE, BN_CLICKED, &CZrvToolDlg::OnHide},
    {WM_COMMAND, IDC_REFRESH, BN_CLICKED, &CZrvToolDlg::OnRefresh},
    {WM_COMMAND, IDC_SETTINGS, BN_CLICKED, &CZrvToolDlg::OnSettings},
    {WM_COMMAND, IDC_ADD_OPERATOR, BN_CLICKED, &CZrvToolDlg::OnAddOperator},
    {WM_COMMAND, IDC_OPERATOR, CBN_SELCHANGE, &CZrvToolDlg::OnOperatorChange},
    {WM_COMMAND, IDC_PROFILE, CBN_SELCHANGE, &CZrvToolDlg::OnProfileChange},
    {WM_COMMAND, IDC_SHOP_LINK, STN_CLICKED, &CZrvToolDlg::OnShopLink},
    {WM_COMMAND, IDC_GUIDE_LINK, STN_CLICKED, &CZrvToolDlg::OnGuideLink},
    {WM_COMMAND, IDC_GO, BN_CLICKED, &CZrvToolDlg::OnGo},
    {WM_COMMAND, ID_TRAY_EXIT, 0, &CZrvToolDlg::OnTrayExit},
    {WM_COMMAND, ID_TRAY_SHOW, 0, &CZrvToolDlg::OnTrayShow},
    {WM_COMMAND, ID_TRAY_CANCEL, 0, &CZrvToolDlg::OnTrayCancel},
    {WM_COMMAND, IDC_LOG_FOLDER, BN_CLICKED, &CZrvToolDlg::OnLogFolder},
    {WM_COMMAND, ID_TRAY_LOG, 0, &CZrvToolDlg::OnLogFolder},
    {WM_CTLCOLORSTATIC, 0, kAnyCode, &CZrvToolDlg::OnCtlColorStatic},
    {WM_SETCURSOR, 0, kAnyCode, &CZrvToolDlg::OnSetCursor},
    {WM_DESTROY, 0, kAnyCode, &CZrvToolDlg::OnDestroy},
    {WM_SYSCOMMAND, 0, kAnyCode, &CZrvToolDlg::OnSysCommand},
};

CZrvToolDlg::CZrvToolDlg(MainWindowOptions options, MainWindowHooks hooks)
    : options_(std::move(options)), hooks_(std::move(hooks)) {
    if (!options_.clock) options_.clock = &systemClock_;
    // These pointers lead into this object, so it must stay at one address for as long as the
    // surface is used.
    ownSurface_.backend = &backend_;
    ownSurface_.clock = options_.clock;
    ownSurface_.random = &random_;
}

// DestroyWindow runs OnDestroy while the members are still alive. The fonts go last because the
// controls may use them until the window is gone. Windows lets only the creating thread destroy a
// window.
CZrvToolDlg::~CZrvToolDlg() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    if (statusFont_) DeleteObject(statusFont_);
    if (linkFont_) DeleteObject(linkFont_);
}

HWND CZrvToolDlg::Create(HWND owner) {
    // Recorded first because WM_INITDIALOG runs inside CreateDialogParamW, and work done there may
    // already ask which thread owns the window.
    uiThread_ = GetCurrentThreadId();
    return CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ZRVTOOL_DIALOG), owner, DialogProc,
                              reinterpret_cast<LPARAM>(this));
}

// Imitates a modal dialog with a private loop, so that Dispatch sees the messages first. Returns
// -1 when the window can't be created, otherwise the value given to EndDialog.
INT_PTR CZrvToolDlg::DoModal(HWND owner) {
    if (!Create(owner)) return -1;
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    ShowWindow(hwnd_, SW_SHOW);
    MSG msg;
    while (!ended_) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // WM_QUIT is meant for the whole thread, so it is posted again for an outer loop. An
            // error (-1) just ends this one.
            if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        Dispatch(msg);
    }
    // The owner is enabled before this window goes away; otherwise Windows could not activate it
    // and would bring another program to the front.
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    return result_;
}

// The order matters: PreTranslateMessage must see Enter and Esc before IsDialogMessageW turns them
// into button commands, and only what both leave alone is dispatched normally.
void CZrvToolDlg::Dispatch(MSG& msg) {
    if (PreTranslateMessage(&msg)) return;
    if (hwnd_ && IsDialogMessageW(hwnd_, &msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

// Only records the result. The window stays valid until DoModal destroys it, so a handler that
// calls this can go on using hwnd_. The Win32 function of the same name is for dialogs run by
// DialogBox and would not end this loop.
void CZrvToolDlg::EndDialog(INT_PTR result) {
    result_ = result;
    ended_ = true;
    if (hwnd_) PostMessageW(hwnd_, WM_NULL, 0, 0);  // wake the loop
}

// Returns true to swallow a message. Messages for windows other than this one and its descendants
// pass untouched, such as those of a dialog opened over it.
bool CZrvToolDlg::PreTranslateMessage(MSG* msg) {
    if (!hwnd_ || !msg || (msg->hwnd != hwnd_ && !IsChild(hwnd_, msg->hwnd))) return false;
    switch (msg->message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDBLCLK: {
            const HWND render = ToHwnd(surface_->RenderWindow());
            if (!render) return false;
            // The message's own point, from its window's client area to the
            // render window's.
            POINT p{static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam))};
            ClientToScreen(msg->hwnd, &p);
            ScreenToClient(render, &p);
            // Guards the mouse text and the double-click point, which MousePositionText and
            // LastDoubleClick read under the same lock.
            std::lock_guard<std::mutex> lock(mouseMutex_);
            if (msg->message == WM_MOUSEMOVE) {
                char text[48];
                std::snprintf(text, sizeof text, "<x:%d y:%d>", static_cast<int>(p.x), static_cast<int>(p.y));
                mouseText_ = text;
            } else {
                lastDoubleClick_ = p;
            }
            // The mouse is only observed here; the page still gets its message.
            return false;
        }
        case WM_KEYDOWN:
            // Neither Enter nor Esc may close the main window.
            return msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE;
    }
    return false;
}

INT_PTR CALLBACK CZrvToolDlg::DialogProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    CZrvToolDlg* self = nullptr;
    if (message == WM_INITDIALOG) {
        // The lparam is the object pointer that Create passed. Messages sent before WM_INITDIALOG
        // find no stored pointer and get the default treatment.
        self = reinterpret_cast<CZrvToolDlg*>(lparam);
        SetWindowLongPtrW(hwnd, DWLP_USER, lparam);
        self->hwnd_ = hwnd;
    } else {
        self = reinterpret_cast<CZrvToolDlg*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    }
    if (!self) return FALSE;
    const INT_PTR result = self->OnMessage(message, wparam, lparam);
    // WM_NCDESTROY is the last message a window gets. Clearing hwnd_ only after its handler keeps
    // the handle usable during OnDestroy, and from then on methods that test hwnd_ do nothing.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, DWLP_USER, 0);
        self->hwnd_ = nullptr;
    }
    return result;
}

// The first matching entry wins. Id and code are compared for WM_COMMAND alone, because other
// messages use wparam for something else. Menu choices arrive with code 0, hence the 0 in the tray
// entries. FALSE leaves the message to the dialog manager.
INT_PTR CZrvToolDlg::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    const UINT id = LOWORD(wparam);
    const UINT code = HIWORD(wparam);
    for (const MapEntry& e : kMessageMap) {
        if (e.message != message) continue;
        if (message == WM_COMMAND && (e.id != id || (e.code != kAnyCode && e.code != code))) continue;
        return (this->*e.handler)(wparam, lparam);
    }
    return FALSE;
}

// --- initialisation --------------------------------------------------------

INT_PTR CZrvToolDlg::OnInitDialog(WPARAM, LPARAM) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    iconBig_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    iconSmall_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(iconBig_));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(iconSmall_));

    // There is no render window yet; until one is set, mouse tracking and the screenshot hot key
    // do nothing.
    surface_->SetRenderWindow({});
    if (hooks_.recordTitles) {
        // The entry appears only when the hook is set, the same condition OnSysCommand checks
        // before it handles the command.
        HMENU menu = GetSystemMenu(hwnd_, FALSE);
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, IDM_RECORD_TITLES, L"记录关卡标题...");
    }
    if (options_.profiles) {
        const SpMessages sp = options_.profiles->ReadSpMessages();
        // A missing suffix reads "0" and must not show up in the caption.
        captionSuffix_ = std::string(9, ' ') + (sp.captionSuffix == "0" ? std::string() : sp.captionSuffix);
    }

    // The start-up position and size, which ShowMainWindow goes back to.
    GetWindowRect(hwnd_, &savedRect_);
    hotKeys_.screenshotKey = false;
    // Kept until OnDestroy, because PaintStatusText draws outside WM_PAINT and needs a device
    // context at any time.
    windowDc_ = GetDC(hwnd_);
    {
        // The size is 90 tenths of a point, and an inch has 720 of them: at 96 dpi 90 * 96 / 720 =
        // 12. The minus sign asks for character height rather than line height.
        const int height = -MulDiv(90, GetDeviceCaps(windowDc_, LOGPIXELSY), 720);
        statusFont_ = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
    }
    ShowWindow(GetDlgItem(hwnd_, IDC_ADDRESS), SW_SHOW);
    random_.Seed(static_cast<std::uint32_t>(std::time(nullptr)));

    {
        // The dialog's own caption is kept up to its first bar, "A|B" giving "A", because
        // AccountDisplay overwrites the title from here on.
        const std::wstring caption = WindowText(hwnd_);
        const std::size_t bar = caption.find(L'|');
        captionPrefix_ = Narrow(bar == std::wstring::npos ? caption : caption.substr(0, bar));
    }

    if (options_.profiles) {
        // The profile has to be settled before the hot keys and the task bar setting are read,
        // since ProfileString takes its path from the same object.
        const Profiles::StartUpResult start = options_.profiles->StartUp();
        FillProfiles(start.profileNumber);
    }
    // False because no pair is registered yet, so there is nothing to release.
    RegisterHotKeysFromProfile(false);

    if (options_.createBrowser) {
        BrowserEvents events;
        // The event handlers look their hook up when the event fires, so one that is set after
        // this point still takes effect.
        events.navigateComplete = [this](const std::string& url) {
            if (hooks_.navigateComplete) hooks_.navigateComplete(url);
        };
        events.documentComplete = [this](const std::string& url) {
            if (hooks_.documentComplete) hooks_.documentComplete(url);
        };
        // Every page stays in this one control: the game must be found here.
        events.newWindow = [this](const std::string& url) {
            if (hooks_.newWindow) return hooks_.newWindow(url);
            SetAddressText(url);
            browser_.Navigate(url);
            return true;
        };
        // Must come before FillOperators, which can send the browser to the chosen operator's
        // page.
        browser_.Create(GetDlgItem(hwnd_, IDC_BROWSER), events, kBrowserUnavailable);
    }
    FillOperators();

    AccountDisplay();
    // This replaces the whole extended style and leaves the window without a task bar button. A
    // missing setting also reads "0", so that is the result when the profile says nothing.
    if (ProfileString(ini::kTaskBarSection, "启用") == "0") SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
    // Comes after AccountDisplay, which has already put the tip text into tray_; the icon is added
    // with that tip.
    AddTrayIcon();

    // Link labels: the dialog font underlined, drawn in blue, hand cursor.
    if (HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0))) {
        LOGFONTW lf{};
        GetObjectW(font, sizeof lf, &lf);
        lf.lfUnderline = TRUE;
        // The labels do not own this font, so it has to outlive them; the destructor deletes it
        // after the window.
        linkFont_ = CreateFontIndirectW(&lf);
        for (int id : {IDC_SHOP_LINK, IDC_GUIDE_LINK})
            SendMessageW(GetDlgItem(hwnd_, id), WM_SETFONT, reinterpret_cast<WPARAM>(linkFont_), TRUE);
    }

    if (hooks_.initialised) hooks_.initialised();
    OnRunPostedWork(0, 0);  // work posted before the window existed
    return TRUE;
}

void CZrvToolDlg::FillProfiles(int profileNumber) {
    if (!options_.profiles) return;
    const HWND combo = GetDlgItem(hwnd_, IDC_PROFILE);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& label : options_.profiles->ProfileLabels()) {
        const std::wstring text = Widen(label.empty() || label == "0" ? kNoAccountLabel : label);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // Profile numbers start at 1 and rows at 0, so profile 3 selects row 2. Selecting from code
    // sends no CBN_SELCHANGE, so OnProfileChange does not run.
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(profileNumber - 1), 0);
}

void CZrvToolDlg::FillOperators(bool navigate) {
    const HWND combo = GetDlgItem(hwnd_, IDC_OPERATOR);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    // Kept in the order of the rows, because OnOperatorChange uses the row number as an index into
    // this list.
    operators_ = options_.profiles ? options_.profiles->OperatorList() : std::vector<Operator>{};
    for (const Operator& op : operators_) {
        const std::wstring name = Widen(op.name);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    // With no operator the list says how to add one (choosing it does nothing).
    if (operators_.empty()) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kNoOperatorHint));
    const int choice = options_.profiles ? options_.profiles->OperatorChoice() : 0;
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(operators_.empty() ? 0 : choice), 0);
    // A stored choice may lie beyond the list, for instance after operators were removed; then no
    // page is loaded.
    if (navigate && choice >= 0 && static_cast<std::size_t>(choice) < operators_.size()) {
        SetAddressText(operators_[static_cast<std::size_t>(choice)].address);
        browser_.Navigate(operators_[static_cast<std::size_t>(choice)].address);
    }
}

// Spreads the current account to the three places that show it: the tray menu through userName_,
// the tray tip and the caption.
void CZrvToolDlg::AccountDisplay() {
    AccountRecord account;
    if (options_.profiles) account = options_.profiles->ReadAccount();
    userName_ = account.userName;
    const std::string who = "当前用户:" + account.userName + " 区:" + account.zone;
    std::wstring tip = Widen(who);
    // The tip buffer holds 128 characters with its null. A cut at 127 can split a surrogate pair,
    // and a first half left alone would not be valid text.
    if (tip.size() > 127) {
        tip.resize(127);
        if (tip.back() >= 0xD800 && tip.back() <= 0xDBFF) tip.pop_back();  // half a pair
    }
    wcsncpy(tray_.szTip, tip.c_str(), 127);
    tray_.szTip[127] = L'\0';
    if (trayAdded_) {
        // Only the tip is marked as changed, so the icon and its callback message stay as they
        // are. Before the icon exists, filling the buffer is enough.
        tray_.uFlags = NIF_TIP;
        NotifyTray(NIM_MODIFY, tray_);
    }
    SetWindowTextW(hwnd_, Widen(captionPrefix_ + kCaptionSeparator + who + captionSuffix_).c_str());
}

std::string CZrvToolDlg::ProfilePath() const {
    // Without profiles the file of profile 1 is used. The zrv:: is needed because this method
    // hides the free function of the same name.
    return options_.profiles ? options_.profiles->ProfilePath() : zrv::ProfilePath(ProfileFileName(1));
}

std::string CZrvToolDlg::ProfileString(std::string_view section, std::string_view key) const {
    // Without a store the answer is "0", the same text a missing key gives, so callers need just
    // one test.
    return options_.store ? options_.store->ReadString(ProfilePath(), section, key) : std::string("0");
}

// --- painting and simple messages -------------------------------------------

INT_PTR CZrvToolDlg::OnPaint(WPARAM, LPARAM) {
    // Custom drawing is for the minimised window alone. Otherwise FALSE is returned before
    // BeginPaint, so that the default handling still finds the area that needs painting.
    if (!IsIconic(hwnd_)) return FALSE;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    RECT r;
    GetClientRect(hwnd_, &r);
    const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    DrawIcon(dc, (r.right - r.left - cx + 1) / 2, (r.bottom - r.top - cy + 1) / 2, iconBig_);
    EndPaint(hwnd_, &ps);
    return TRUE;
}

INT_PTR CZrvToolDlg::OnQueryDragIcon(WPARAM, LPARAM) {
    // WM_QUERYDRAGICON is one of the few messages whose result a dialog procedure returns
    // directly, without DWLP_MSGRESULT.
    return reinterpret_cast<INT_PTR>(iconSmall_ ? iconSmall_ : iconBig_);
}

INT_PTR CZrvToolDlg::OnClose(WPARAM, LPARAM) {
    // Handled here, so the dialog manager's own reaction to WM_CLOSE does not run; DoModal leaves
    // its loop and destroys the window.
    EndDialog(IDCANCEL);
    return TRUE;
}

INT_PTR CZrvToolDlg::OnCtlColorStatic(WPARAM wparam, LPARAM lparam) {
    const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lparam));
    if (id != IDC_SHOP_LINK && id != IDC_GUIDE_LINK) return FALSE;
    HDC dc = reinterpret_cast<HDC>(wparam);
    SetTextColor(dc, RGB(0, 0, 0xFF));  // 0xFF0000 as a COLORREF
    SetBkMode(dc, TRANSPARENT);
    // The brush is returned directly, as this message allows. It belongs to the system and must
    // not be deleted.
    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
}

INT_PTR CZrvToolDlg::OnSetCursor(WPARAM wparam, LPARAM) {
    const int id = GetDlgCtrlID(reinterpret_cast<HWND>(wparam));
    if (id != IDC_SHOP_LINK && id != IDC_GUIDE_LINK) return FALSE;
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
    // For WM_SETCURSOR the result has to go through DWLP_MSGRESULT. Without it Windows would carry
    // on and set the ordinary cursor again.
    SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, TRUE);
    return TRUE;
}

// --- timers and requests from other threads ----------------------------------

void CZrvToolDlg::SetTimerHandler(std::function<void(int)> handler) {
    timerHandler_ = std::move(handler);
}

// Starting an id that is already running replaces its period. A call from another thread is
// queued, so the timer starts a little later, but in order with other queued starts and stops.
void CZrvToolDlg::StartTimer(UINT_PTR id, UINT periodMs) {
    // Timers belong to the thread that owns the window.
    if (!OnUiThread()) return Post([this, id, periodMs] { StartTimer(id, periodMs); });
    if (hwnd_) SetTimer(hwnd_, id, periodMs, nullptr);
}

void CZrvToolDlg::StopTimer(UINT_PTR id) {
    if (!OnUiThread()) return Post([this, id] { StopTimer(id); });
    if (hwnd_) KillTimer(hwnd_, id);
}

INT_PTR CZrvToolDlg::OnTimer(WPARAM wparam, LPARAM) {
    const int id = static_cast<int>(wparam);
    // A handler takes over all timer ids, discovery included; the branch below works only while
    // none is set.
    if (timerHandler_) {
        timerHandler_(id);
    } else if (id == kTimerDiscovery) {
        // Discovery on its own, when no engine runs behind the window.
        DiscoveryHooks h;
        h.enableReady = [this] {
            EnableButton(IDC_START, true);
            EnableRunControls(true);
            EnableButton(IDC_STOP, false);
        };
        h.stopDiscoveryTimer = [this] { StopTimer(kTimerDiscovery); };
        DiscoveryTick(*surface_, FromHwnd(hwnd_), h);
    }
    return TRUE;
}

// Callable from any thread. The message is just a wake-up without data: one run may empty the
// queue for several posts, and the later messages then find nothing. Before the window exists the
// work waits for OnInitDialog.
void CZrvToolDlg::Post(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        posted_.push_back(std::move(work));
    }
    if (hwnd_) PostMessageW(hwnd_, kRunPostedWork, 0, 0);
}

INT_PTR CZrvToolDlg::OnRunPostedWork(WPARAM, LPARAM) {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        // The queue is taken over under the lock and run outside it, so a piece of work may itself
        // call Post without a deadlock. What it adds gets a message of its own.
        work.swap(posted_);
    }
    for (auto& w : work)
        if (w) w();
    return TRUE;
}

// Returns after the work is done, which is why passing the address of the caller's function is
// enough. A caller on another thread must not hold a lock the UI thread may wait for, or both
// stop.
void CZrvToolDlg::RunOnUiThread(const std::function<void()>& work) {
    if (OnUiThread()) {
        work();
        return;
    }
    // A window that is gone serves nothing: the call returns undone, as a
    // message sent to it would.
    if (hwnd_) SendMessageW(hwnd_, kRunOnUiThread, 0, reinterpret_cast<LPARAM>(&work));
}

INT_PTR CZrvToolDlg::OnRunOnUiThread(WPARAM, LPARAM lparam) {
    const auto* work = reinterpret_cast<const std::function<void()>*>(lparam);
    if (work && *work) (*work)();
    return TRUE;
}

void CZrvToolDlg::EnableButton(int id, bool enabled) {
    if (hwnd_) EnableWindow(GetDlgItem(hwnd_, id), enabled ? TRUE : FALSE);
}

// Locks or frees the settings button and the profile list together, so that neither can be used
// while the other is blocked.
void CZrvToolDlg::EnableRunControls(bool enabled) {
    EnableButton(IDC_SETTINGS, enabled);
    EnableButton(IDC_PROFILE, enabled);
}

void CZrvToolDlg::SetAddressText(const std::string& text) {
    if (hwnd_) SetDlgItemTextW(hwnd_, IDC_ADDRESS, Widen(text).c_str());
}

std::string CZrvToolDlg::AddressText() const {
    return hwnd_ ? Narrow(WindowText(GetDlgItem(hwnd_, IDC_ADDRESS))) : std::string();
}

void CZrvToolDlg::DrawStatusLine(const std::string& current, const std::string& next, int countdown,
                                 bool fullWidthColon) {
    PaintStatusText("当前执行事件<" + current + "> 下个扫描事件<" + next + "> 下次扫描倒计时" +
                    (fullWidthColon ? "：" : ":") + std::to_string(countdown));
}

// Draws straight onto the window and not from a paint handler, so a repaint of that area wipes the
// line until the next call.
void CZrvToolDlg::PaintStatusText(const std::string& line) {
    if (!hwnd_ || !windowDc_) return;
    RECT w;
    GetWindowRect(hwnd_, &w);
    POINT tl{w.left, w.top}, br{w.right, w.bottom};
    ScreenToClient(hwnd_, &tl);
    ScreenToClient(hwnd_, &br);
    // Measured from the window's outer edges in client coordinates. With br.y at 600 the box runs
    // from 565 to 586 and the text area from 572 to 593, 7 pixels further down.
    const RECT box{tl.x + 5, br.y - 35, br.x - 22, br.y - 14};
    // Held to the end of the method, so besides protecting mouseText_ it keeps two threads from
    // drawing through windowDc_ at once.
    std::lock_guard<std::mutex> lock(mouseMutex_);
    const std::wstring text = Widen(mouseText_ + line);
    // The width allows 11 pixels for each UTF-16 unit: 40 units give 440 pixels, and DrawTextW
    // clips at that edge.
    const RECT textBox{tl.x + 6, br.y - 28, tl.x + 6 + 11 * static_cast<LONG>(text.size()), br.y - 7};

    // The line is composed off screen and copied in one step, so the page
    // never shows the black box without its text. The area covers the box
    // and the text (which may reach below and beyond the box); what lies
    // outside the box keeps the picture underneath.
    RECT area{};
    UnionRect(&area, &box, &textBox);
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    HDC memory = CreateCompatibleDC(windowDc_);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(windowDc_, width, height) : nullptr;
    if (!bitmap) {
        if (memory) DeleteDC(memory);
        return;
    }
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    // The present picture is copied first, so the parts of the area outside the black box go back
    // unchanged.
    BitBlt(memory, 0, 0, width, height, windowDc_, area.left, area.top, SRCCOPY);
    // Shifts the origin so that window coordinates can be used for drawing: with area.left at 5, x
    // = 5 lands on bitmap column 0.
    SetViewportOrgEx(memory, -area.left, -area.top, nullptr);
    FillRect(memory, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HGDIOBJ oldFont = SelectObject(memory, statusFont_);
    SetTextColor(memory, RGB(0, 0xFF, 0));
    SetBkMode(memory, TRANSPARENT);
    RECT drawBox = textBox;
    DrawTextW(memory, text.c_str(), static_cast<int>(text.size()), &drawBox, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(memory, oldFont);
    // BitBlt applies the origin to its source as well, so it must be back at zero before copying
    // from 0, 0.
    SetViewportOrgEx(memory, 0, 0, nullptr);
    BitBlt(windowDc_, area.left, area.top, width, height, memory, 0, 0, SRCCOPY);
    // A bitmap can't be deleted while it is selected into a device context.
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

std::string CZrvToolDlg::MousePositionText() const {
    std::lock_guard<std::mutex> lock(mouseMutex_);
    return mouseText_;
}

POINT CZrvToolDlg::LastDoubleClick() const {
    std::lock_guard<std::mutex> lock(mouseMutex_);
    return lastDoubleClick_;
}

// --- hide and show -----------------------------------------------------------

void CZrvToolDlg::HideWindow() {
    // The window is moved away but stays visible as far as Windows is concerned.
    // MainWindowDesktop::MessageBox recognises this state by the position.
    SetWindowPos(hwnd_, nullptr, kHiddenPosition, kHiddenPosition, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CZrvToolDlg::ShowMainWindow() {
    // A minimised window is restored first: moving it alone leaves it a
    // button on the task bar, or nothing at all without one.
    if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
    // Restores the start-up rectangle in size and position, wherever the window was moved since.
    SetWindowPos(hwnd_, nullptr, savedRect_.left, savedRect_.top, savedRect_.right - savedRect_.left,
                 savedRect_.bottom - savedRect_.top, SWP_NOZORDER);
    SetForegroundWindow(hwnd_);
}

INT_PTR CZrvToolDlg::OnHide(WPARAM, LPARAM) {
    HideWindow();
    return TRUE;
}

// --- hot keys ----------------------------------------------------------------

void CZrvToolDlg::RegisterHotKeysFromProfile(bool profileChange) {
    // Registering an id again does not remove its old key, so without this step the previous
    // profile's keys would go on working beside the new ones.
    if (profileChange) UnregisterShowHide();
    const HotKeyTexts keys = HotKeysFromProfile(ProfileString(ini::hotkey::kSection, ini::hotkey::kId),
                                                ProfileString(ini::hotkey::kSection, ini::hotkey::kId2),
                                                ProfileString(ini::hotkey::kSection, ini::hotkey::kCtrl) == "1");
    hotKeys_.showKey = keys.show;
    hotKeys_.hideKey = keys.hide;
    hotKeys_.ctrl = keys.ctrl;
    RegisterKeyPair();
}

// Both texts must name a usable key before either is registered. True means just that: Windows may
// still refuse a key another program holds, and the two registered flags tell which ones were
// granted.
bool CZrvToolDlg::RegisterKeyPair() {
    const auto show = FunctionKeyFor(hotKeys_.showKey);
    const auto hide = FunctionKeyFor(hotKeys_.hideKey);
    if (!show || !hide) return false;
    const UINT modifiers = hotKeys_.ctrl ? MOD_CONTROL : 0;
    hotKeys_.showRegistered = RegisterHotKey(hwnd_, kShowHotKeyId, modifiers, *show) != FALSE;
    hotKeys_.hideRegistered = RegisterHotKey(hwnd_, kHideHotKeyId, modifiers, *hide) != FALSE;
    return true;
}

// Uses the Ctrl setting already in hotKeys_ and releases nothing, so an earlier pair has to go
// through UnregisterShowHide first.
bool CZrvToolDlg::RegisterShowHide(const std::string& showText, const std::string& hideText) {
    hotKeys_.showKey = showText;
    hotKeys_.hideKey = hideText;
    return RegisterKeyPair();
}

void CZrvToolDlg::UnregisterShowHide() {
    UnregisterHotKey(hwnd_, kShowHotKeyId);
    UnregisterHotKey(hwnd_, kHideHotKeyId);
    hotKeys_.showRegistered = false;
    hotKeys_.hideRegistered = false;
}

// No modifier is used, so while this is registered a plain Home press comes here instead of to the
// active program.
bool CZrvToolDlg::RegisterScreenshotKey() {
    if (!RegisterHotKey(hwnd_, kScreenshotHotKeyId, 0, kScreenshotVirtualKey)) return false;
    hotKeys_.screenshotKey = true;
    return true;
}

bool CZrvToolDlg::UnregisterScreenshotKey() {
    // The flag stays set on failure, so it goes on saying that the key is taken.
    if (!UnregisterHotKey(hwnd_, kScreenshotHotKeyId)) return false;
    hotKeys_.screenshotKey = false;
    return true;
}

INT_PTR CZrvToolDlg::OnHotKey(WPARAM wparam, LPARAM) {
    switch (static_cast<int>(wparam)) {
        case kShowHotKeyId:
            ShowMainWindow();
            break;
        case kHideHotKeyId:
            HideWindow();
            break;
        case kScreenshotHotKeyId:
            if (surface_->RenderWindow()) Screenshot();
            break;
    }
    return FALSE;
}

// --- screenshots -------------------------------------------------------------

namespace {
std::wstring InFolder(std::wstring dir, const std::wstring& name) {
    // An empty folder gets no separator: the bare name then refers to the current directory, not
    // to the root of the drive.
    if (!dir.empty() && dir.back() != L'\\' && dir.back() != L'/') dir += L'\\';
    return dir + name;
}

}  // namespace

// Returns 1 when a picture was written and 0 when none was. It also records the path, whether the
// fallback was used, and the notice, which the settings page and the tray rely on.
int CZrvToolDlg::Screenshot() {
    const LocalTime now = options_.clock->Now();
    const std::wstring name = Widen(ScreenshotFileName(now.year, now.month, now.day, now.hour, now.minute, now.second));
    const std::wstring first = InFolder(options_.screenshotDirectory, name);
    // A standard account usually may not write to the root of drive C: the
    // picture then goes to the program's own folder, and the player is told.
    const std::wstring fallbackDir =
        options_.fallbackScreenshotDirectory.empty() ? ProgramFolder() : options_.fallbackScreenshotDirectory;
    std::vector<std::wstring> paths{first};
    if (!fallbackDir.empty()) paths.push_back(InFolder(fallbackDir, name));
    const std::wstring written = TakeScreenshot(ToHwnd(surface_->RenderWindow()), hwnd_, paths);
    // After a failure this names the preferred path, although no file was written there.
    lastScreenshot_ = written.empty() ? first : written;
    screenshotMoved_ = !written.empty() && written != first;
    screenshotNotice_.clear();
    if (screenshotMoved_) {
        screenshotNotice_ = "截图无法保存到 " + Narrow(options_.screenshotDirectory) + "，已保存到 " + Narrow(written);
    } else if (written.empty()) {
        screenshotNotice_ = "截图未能保存：" + Narrow(options_.screenshotDirectory) +
                            (fallbackDir.empty() ? std::string() : " 和 " + Narrow(fallbackDir)) + " 都无法写入";
    }
    if (!screenshotNotice_.empty()) ShowTrayNotice(screenshotNotice_);
    return written.empty() ? 0 : 1;
}

// --- tray icon ---------------------------------------------------------------

void CZrvToolDlg::AddTrayIcon() {
    tray_.cbSize = sizeof(tray_);
    tray_.hWnd = hwnd_;
    tray_.uID = kTrayIconId;
    tray_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    tray_.uCallbackMessage = kTrayMessage;
    tray_.hIcon = iconSmall_ ? iconSmall_ : iconBig_;
    // When adding fails, the flag stays false, and tip changes, notices and removal are then
    // skipped.
    trayAdded_ = NotifyTray(NIM_ADD, tray_);
}

bool CZrvToolDlg::NotifyTray(DWORD message, NOTIFYICONDATAW& data) {
    // A supplied function stands in for the shell completely, for adding, changing and deleting
    // alike.
    if (options_.notifyIcon) return options_.notifyIcon(message, data);
    return Shell_NotifyIconW(message, &data) != FALSE;
}

void CZrvToolDlg::RemoveTrayIcon() {
    // The exchange lets only one caller through, so the icon is deleted once even if OnDestroy and
    // another thread get here together.
    if (!trayAdded_.exchange(false)) return;
    // Any thread: the window and the id name the icon.
    NOTIFYICONDATAW n{};
    n.cbSize = sizeof(n);
    n.hWnd = hwnd_;
    n.uID = kTrayIconId;
    NotifyTray(NIM_DELETE, n);
}

void CZrvToolDlg::ShowTrayNotice(const std::string& text) {
    // The text is copied into the queued work because the caller's string may be gone by the time
    // it runs.
    if (!OnUiThread()) return Post([this, text] { ShowTrayNotice(text); });
    // A copy, so the notice's flags and texts do not stay behind in tray_ for the next tip change.
    NOTIFYICONDATAW n = tray_;
    n.uFlags = NIF_INFO;
    std::wstring info = Widen(text);
    if (info.size() > 255) info.resize(255);
    wcsncpy(n.szInfo, info.c_str(), 255);
    n.szInfo[255] = L'\0';
    wcsncpy(n.szInfoTitle, L"提示", 63);
    n.dwInfoFlags = NIIF_INFO;
    n.uTimeout = 10000;
    if (trayAdded_) NotifyTray(NIM_MODIFY, n);
}

INT_PTR CZrvToolDlg::OnTrayNotify(WPARAM, LPARAM lparam) {
    // Here lparam is the mouse message itself, as the shell sends it to icons that have not asked
    // for a newer callback version.
    switch (static_cast<UINT>(lparam)) {
        case WM_LBUTTONDBLCLK:
            ShowMainWindow();
            break;
        case WM_RBUTTONUP:
            ShowTrayMenu();
            break;
    }
    return TRUE;
}

void CZrvToolDlg::ShowTrayMenu() {
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    AppendMenuW(menu, MF_STRING, ID_TRAY_SHOW, Widen("显示 " + userName_).c_str());
    AppendMenuW(menu, MF_STRING, ID_TRAY_LOG, L"日志");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, ID_TRAY_EXIT, L"退出");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, ID_TRAY_CANCEL, L"取消");
    POINT p{};
    GetCursorPos(&p);
    // Without the foreground, the menu would stay open when the user clicks elsewhere.
    SetForegroundWindow(hwnd_);
    // Waits until the menu closes. The choice arrives as a WM_COMMAND for this window, so the menu
    // can be destroyed right after.
    TrackPopupMenu(menu, TPM_LEFTALIGN, p.x, p.y, 0, hwnd_, nullptr);
    DestroyMenu(menu);
}

INT_PTR CZrvToolDlg::OnTrayExit(WPARAM, LPARAM) {
    SendMessageW(hwnd_, WM_CLOSE, 0, 0);
    return TRUE;
}
INT_PTR CZrvToolDlg::OnTrayShow(WPARAM, LPARAM) {
    ShowMainWindow();
    return TRUE;
}
INT_PTR CZrvToolDlg::OnTrayCancel(WPARAM, LPARAM) {
    return TRUE;
}

std::wstring ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return L".";
        // A path that doesn't fit is cut and the buffer size is returned, so only a smaller number
        // proves it complete. Otherwise the buffer doubles, 260, 520, 1040, and the call is
        // repeated.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

// "日志" and the tray menu's entry: the folder of the log, which is the
// program's own (never a path from a file or the page).
INT_PTR CZrvToolDlg::OnSysCommand(WPARAM wparam, LPARAM) {
    // Windows uses the low four bits of a system command itself, so they are masked off before
    // comparing.
    if ((wparam & 0xFFF0) != IDM_RECORD_TITLES || !hooks_.recordTitles) return FALSE;
    hooks_.recordTitles(hwnd_);
    return TRUE;
}

INT_PTR CZrvToolDlg::OnLogFolder(WPARAM, LPARAM) {
    const std::wstring folder = options_.logFolder.empty() ? ProgramFolder() : options_.logFolder;
    if (hooks_.openFolder) {
        hooks_.openFolder(folder);
    } else {
        ShellExecuteW(hwnd_, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
    return TRUE;
}

// --- tool bar ------------------------------------------------------------------

INT_PTR CZrvToolDlg::OnStart(WPARAM, LPARAM) {
    // With a hook set, the button states are left to it; without one, the buttons are switched
    // here as if a run had begun.
    if (hooks_.start) {
        hooks_.start();
    } else {
        EnableButton(IDC_START, false);
        EnableRunControls(false);
        EnableButton(IDC_STOP, true);
    }
    return TRUE;
}

INT_PTR CZrvToolDlg::OnStop(WPARAM, LPARAM) {
    if (hooks_.stop) {
        hooks_.stop();
    } else {
        EnableButton(IDC_START, true);
        EnableRunControls(true);
        EnableButton(IDC_STOP, false);
    }
    return TRUE;
}

INT_PTR CZrvToolDlg::OnRefresh(WPARAM, LPARAM) {
    if (hooks_.refresh) {
        hooks_.refresh();
    } else {
        browser_.Reload();
    }
    return TRUE;
}

INT_PTR CZrvToolDlg::OnSettings(WPARAM, LPARAM) {
    if (hooks_.settings) {
        hooks_.settings();
    } else {
        OpenSettingsDialog();
    }
    return TRUE;
}

INT_PTR CZrvToolDlg::OnAddOperator(WPARAM, LPARAM) {
    // Remains IDCANCEL when the hook is used, so the list is filled again but no page is loaded.
    INT_PTR result = IDCANCEL;
    if (hooks_.addOperator) {
        hooks_.addOperator();
    } else {
        result = OpenAddOperator();
    }
    // The new operator is listed at once; the page is loaded again only when
    // one was added and no run is going on (the stop button is off).
    const bool running = IsWindowEnabled(GetDlgItem(hwnd_, IDC_STOP)) != FALSE;
    FillOperators(result == IDOK && !running);
    return TRUE;
}

// --- dialogs over the main window ----------------------------------------------

INT_PTR CZrvToolDlg::OpenSettingsDialog() {
    // Both are required because MainSettingsHost dereferences them without a test; the account and
    // operator dialogs check the same.
    if (!options_.store || !options_.profiles) return -1;
    WSettingDialog dialog(settingsHost_);
    return dialog.DoModal();
}

INT_PTR CZrvToolDlg::OpenAccountDialog() {
    if (!options_.store || !options_.profiles) return -1;
    AccountDialog dialog(settingsHost_);
    return dialog.DoModal(hwnd_);
}

INT_PTR CZrvToolDlg::OpenAddOperator() {
    if (!options_.store || !options_.profiles) return -1;
    AddSp dialog(settingsHost_);
    return dialog.DoModal(hwnd_);
}

void CZrvToolDlg::AccountSaved() {
    if (!options_.profiles) return;
    FillProfiles(options_.profiles->ProfileNumber());
    // While OnProfileChange has the account dialog open, the login is left to that method, which
    // does it after the hot keys are set. Otherwise there would be two logins for one change.
    if (!inProfileChange_ && hooks_.login) hooks_.login();
    AccountDisplay();
}

void CZrvToolDlg::ArmTimedStart(int hour, int minute) {
    if (hooks_.armTimedStart) hooks_.armTimedStart(hour, minute);
}

HWND MainSettingsHost::Window() const {
    return window_.Hwnd();
}
const IniStore& MainSettingsHost::Store() const {
    return *window_.Options().store;
}
Profiles& MainSettingsHost::ProfileState() {
    return *window_.Options().profiles;
}
HotKeyState& MainSettingsHost::HotKeys() {
    return window_.HotKeyFlags();
}
int MainSettingsHost::TakeScreenshot() {
    // The page's success message names drive C; a picture saved elsewhere is
    // announced by the tray notice alone.
    return window_.Screenshot() == 1 && !window_.ScreenshotMoved() ? 1 : 0;
}
void MainSettingsHost::AccountSaved() {
    window_.AccountSaved();
}
void MainSettingsHost::ArmTimedStart(int hour, int minute) {
    window_.ArmTimedStart(hour, minute);
}
bool MainSettingsHost::ArmedTimedStart(int* hour, int* minute) {
    // Without the hook the answer is false and hour and minute are left untouched.
    return window_.Hooks().timedStartArmed && window_.Hooks().timedStartArmed(hour, minute);
}
void MainSettingsHost::DisarmTimedStart() {
    if (window_.Hooks().disarmTimedStart) window_.Hooks().disarmTimedStart();
}

INT_PTR CZrvToolDlg::OnOperatorChange(WPARAM, LPARAM) {
    const int sel = static_cast<int>(SendDlgItemMessageW(hwnd_, IDC_OPERATOR, CB_GETCURSEL, 0, 0));
    // Also catches the hint row shown when there are no operators: it is row 0, but the list
    // behind it is empty.
    if (sel < 0 || static_cast<std::size_t>(sel) >= operators_.size()) return TRUE;
    const std::string& address = operators_[static_cast<std::size_t>(sel)].address;
    SetAddressText(address);
    if (options_.profiles) options_.profiles->SetOperatorChoice(sel);
    browser_.Navigate(address);
    return TRUE;
}

INT_PTR CZrvToolDlg::OnProfileChange(WPARAM, LPARAM) {
    const HWND combo = GetDlgItem(hwnd_, IDC_PROFILE);
    const int sel = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    if (sel < 0) return TRUE;
    const int len = static_cast<int>(SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0));
    // The length excludes the null, hence the extra character. An error gives -1, which is treated
    // as an empty label.
    std::wstring label(static_cast<std::size_t>(len < 0 ? 0 : len) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(label.data()));
    label.resize(static_cast<std::size_t>(len < 0 ? 0 : len));

    // The switch comes before the account dialog, so that what is entered there is stored in the
    // profile just chosen. SwitchTo takes the row, counted from 0.
    if (options_.profiles) options_.profiles->SwitchTo(sel);
    if (Narrow(label) == kNoAccountLabel) {
        inProfileChange_ = true;
        if (hooks_.accountDialog) {
            hooks_.accountDialog();
        } else {
            OpenAccountDialog();
        }
        inProfileChange_ = false;
    }
    // Comes after the dialog and before the login, when the new profile is in force; true releases
    // the previous profile's keys.
    RegisterHotKeysFromProfile(true);
    if (hooks_.login) hooks_.login();
    AccountDisplay();
    return TRUE;
}

void CZrvToolDlg::OpenLink(const std::string& address, bool webOnly) {
    if (webOnly && !IsWebAddress(address)) {
        MessageBoxW(hwnd_, kNotAWebAddress, kProgramName, MB_OK | MB_ICONWARNING);
        return;
    }
    ShellExecuteW(hwnd_, L"open", Widen(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

INT_PTR CZrvToolDlg::OnShopLink(WPARAM, LPARAM) {
    const std::string address = options_.profiles ? options_.profiles->ReadSpMessages().shopAddress : std::string();
    // A missing key reads "0".
    if (address.empty() || address == "0") {
        MessageBoxW(hwnd_, kNoShopAddress, kProgramName, MB_OK | MB_ICONINFORMATION);
        return TRUE;
    }
    // The address comes from a file, so it has to pass the web test before the shell gets it.
    OpenLink(address, true);
    return TRUE;
}

INT_PTR CZrvToolDlg::OnGuideLink(WPARAM, LPARAM) {
    ShellExecuteW(hwnd_, L"open", kGuidePage, nullptr, nullptr, SW_SHOWNORMAL);
    return TRUE;
}

INT_PTR CZrvToolDlg::OnGo(WPARAM, LPARAM) {
    const std::string address = AddressText();
    if (hooks_.go) {
        hooks_.go(address);
    } else {
        browser_.Navigate(address);
    }
    return TRUE;
}

// --- shutdown ------------------------------------------------------------------

void CZrvToolDlg::PumpUntil(const std::function<bool()>& done) {
    while (!done()) {
        // The condition may become true without a message, so the wait ends after at most 20 ms
        // and it is tested again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

INT_PTR CZrvToolDlg::OnDestroy(WPARAM, LPARAM) {
    // The wait below pumps messages, which could lead back here; the flag keeps the steps from
    // running twice.
    if (destroyed_) return FALSE;
    destroyed_ = true;
    try {
        // Timers and hot keys stop first, so that the messages handled during the wait can't start
        // new work.
        for (int id :
             {kTimerDiscovery, kTimerTimedStart, kTimerReconnectStop, kTimerRestartRefresh, kTimerMultiCharacter})
            KillTimer(hwnd_, static_cast<UINT_PTR>(id));
        if (hotKeys_.showRegistered) UnregisterHotKey(hwnd_, kShowHotKeyId);
        if (hotKeys_.hideRegistered) UnregisterHotKey(hwnd_, kHideHotKeyId);
        hotKeys_.showRegistered = hotKeys_.hideRegistered = false;
        if (hotKeys_.screenshotKey) UnregisterScreenshotKey();
        RemoveTrayIcon();
        // The order is fixed: tell the workers to stop, wait for them, then let the hook take down
        // what they were using.
        if (hooks_.clearRunFlags) hooks_.clearRunFlags();
        // Messages must be pumped here. A worker inside RunOnUiThread waits for this thread to
        // answer, so a plain wait would block both for good.
        if (hooks_.threadsFinished) PumpUntil(hooks_.threadsFinished);
        if (hooks_.destroy) hooks_.destroy();
        browser_.Destroy();
        if (windowDc_) ReleaseDC(hwnd_, windowDc_);
        // From here on PaintStatusText returns at once instead of drawing through a released
        // device context.
        windowDc_ = nullptr;
    } catch (...) {
        // Shutting down: nothing left to report to.
    }
    return FALSE;
}

}  // namespace zrv::ui
