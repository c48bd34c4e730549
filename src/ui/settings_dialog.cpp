/*
 * Runs the settings dialog and supplies the system-backed defaults of SettingsHost. OnInit creates
 * the four pages, places them inside the tab control and loads them from one snapshot; OnOk
 * collects their values in one batch and closes only if it commits. The file path is fixed when
 * the dialog opens, so loading and saving use the same file. The page objects exist from OnInit
 * until DoModal returns.
 */
#include "ui/settings_dialog.h"

#include <commctrl.h>

#include "ui/account_dialog.h"
#include "ui/settings_resource.h"
#include "ui/tab_page_common.h"
#include "ui/tab_page_four.h"
#include "ui/tab_page_one.h"
#include "ui/tab_page_three.h"
#include "ui/tab_page_two.h"

namespace zrv::ui {

void SettingsHost::ShowMessage(HWND owner, const std::wstring& text) {
    MessageBoxW(owner, text.c_str(), kProgramName, MB_OK);
}

std::wstring NotSavedMessage(std::string_view file) {
    std::string name(file);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // ".\setting1.ini" is shown as "setting1.ini".
    if (name.rfind(".\\", 0) == 0) name.erase(0, 2);
    return L"设置未能保存到 " + Wide(name) +
           L"：文件是只读的，或正被其它程序（杀毒软件、同步软件、另一个辅助）占用。\n"
           L"请处理后再按“确定”，或按“取消”放弃这次的修改。";
}

bool SettingsHost::RegisterKey(int id, UINT modifiers, UINT virtualKey) {
    // The key is bound to the main window, which receives WM_HOTKEY with this id; UnregisterKey
    // must be given the same id.
    return ::RegisterHotKey(Window(), id, modifiers, virtualKey) != FALSE;
}

bool SettingsHost::UnregisterKey(int id) {
    return ::UnregisterHotKey(Window(), id) != FALSE;
}

namespace {

constexpr std::array<const wchar_t*, 4> kTabCaptions = {L"内政", L"副本", L"惊涛骇浪", L"用户拓展"};
// Background of the hint label's dialog and its red text.
constexpr COLORREF kHintText = 0x0000FF;

// The static's initialiser runs on the first call only. It has to come before the dialog is
// created, since a template that uses an unregistered control class fails to open.
void EnsureCommonControls() {
    static const bool done = [] {
        INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX),
                                  ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
        return InitCommonControlsEx(&init) != FALSE;
    }();
    (void)done;
}

}  // namespace

WSettingDialog::WSettingDialog(SettingsHost& host) : host_(host) {}

// Defined here because deleting the pages needs the full TabPage type, which the header only
// declares.
WSettingDialog::~WSettingDialog() = default;

INT_PTR WSettingDialog::DoModal() {
    EnsureCommonControls();
    const INT_PTR result = RunModal(host_.Window(), IDD_SETTING_DIALOG);
    // Tab changes and OK use the pages while the dialog runs, so they are freed only after it has
    // ended. The next DoModal builds new ones.
    for (auto& page : pages_) page.reset();
    return result;
}

INT_PTR WSettingDialog::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lp);
            if (header->idFrom == IDC_SETTING_TAB && header->code == TCN_SELCHANGE) {
                OnTabChange();
                return TRUE;
            }
            return FALSE;
        }
        // For this message a dialog procedure returns the background brush itself instead of TRUE.
        // A system colour brush is shared and must not be deleted.
        case WM_CTLCOLORSTATIC:
            if (GetDlgCtrlID(reinterpret_cast<HWND>(lp)) == IDC_SETTING_HINT) {
                HDC dc = reinterpret_cast<HDC>(wp);
                SetTextColor(dc, kHintText);
                SetBkMode(dc, TRANSPARENT);
                return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
            }
            return FALSE;
        case WM_SIZE:
            OnSize();
            return FALSE;
        default:
            return DialogObject::OnMessage(msg, wp, lp);
    }
}

bool WSettingDialog::OnCommand(int id, int code) {
    switch (id) {
        case IDOK:
            OnOk();
            return true;
        case IDC_SET_MAIN_ACCOUNT:
            if (code == BN_CLICKED) OnSetMainAccount();
            return true;
        default:
            return ModalDialog::OnCommand(id, code);
    }
}

void WSettingDialog::OnInit() {
    GetWindowRect(hwnd_, &windowRect_);
    HWND tab = GetDlgItem(hwnd_, IDC_SETTING_TAB);
    for (int i = 0; i < static_cast<int>(kTabCaptions.size()); ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        // TCITEMW wants a non-const pointer, but inserting a tab only reads the text.
        item.pszText = const_cast<wchar_t*>(kTabCaptions[i]);
        SendMessageW(tab, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    pages_[0] = std::make_unique<TabPageOne>(host_);
    pages_[1] = std::make_unique<TabPageTwo>(host_);
    pages_[2] = std::make_unique<TabPageThree>(host_);
    pages_[3] = std::make_unique<TabPageFour>(host_);
    RECT area{};
    GetClientRect(tab, &area);
    for (auto& page : pages_) {
        HWND child = page->Create(tab);
        // The page is inset by 3 at the left, 23 at the top and 5 at the right and bottom: a 400
        // by 300 tab area gives a page of 392 by 272.
        MoveWindow(child, area.left + 3, area.top + 23, (area.right - 5) - (area.left + 3),
                   (area.bottom - 5) - (area.top + 23), FALSE);
    }
    ShowWindow(pages_[0]->Handle(), SW_SHOW);
    for (int i = 1; i < 4; ++i) ShowWindow(pages_[i]->Handle(), SW_HIDE);

    RECT client{};
    GetClientRect(hwnd_, &client);
    auto measure = [&](int id, int& fromRight, int& top) {
        RECT r{};
        GetWindowRect(GetDlgItem(hwnd_, id), &r);
        // GetWindowRect answers in screen coordinates; the two corners are converted so that they
        // can be compared with the client area.
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
        fromRight = client.right - r.left;
        top = r.top;
    };
    measure(IDOK, okFromRight_, okTop_);
    measure(IDCANCEL, cancelFromRight_, cancelTop_);
    // Set only after both buttons are measured; before that, OnSize would move them using offsets
    // of zero.
    measured_ = true;

    file_ = host_.ProfileState().ProfilePath();
    IniSnapshot snapshot = host_.Store().Snapshot(file_);
    for (auto& page : pages_) page->Load(snapshot);
}

void WSettingDialog::OnTabChange() {
    // With no tab selected this is -1, which matches no page, so all four are hidden.
    int selected = static_cast<int>(SendDlgItemMessageW(hwnd_, IDC_SETTING_TAB, TCM_GETCURSEL, 0, 0));
    for (int i = 0; i < 4; ++i) ShowWindow(pages_[i]->Handle(), i == selected ? SW_SHOW : SW_HIDE);
}

void WSettingDialog::OnOk() {
    IniBatch batch = host_.Store().Batch(file_);
    // Every page contributes, shown or hidden, because a change made on one tab must survive
    // switching to another.
    for (auto& page : pages_) page->Save(batch);
    // A file that cannot be written stays as it was; the dialog stays open
    // with what the player set, so nothing is lost without a word.
    if (!batch.Commit()) {
        host_.ShowMessage(hwnd_, NotSavedMessage(file_));
        return;
    }
    EndDialog(hwnd_, IDOK);
}

void WSettingDialog::OnSize() {
    // Sizes before the buttons were measured (while the dialog is built) are
    // only noted.
    if (!measured_) return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    // Keeps the distance to the right edge and the original top: a button at x 500 in a 600-wide
    // client area has offset 100 and moves to 600 when the width becomes 700.
    SetWindowPos(GetDlgItem(hwnd_, IDOK), nullptr, client.right - okFromRight_, okTop_, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(GetDlgItem(hwnd_, IDCANCEL), nullptr, client.right - cancelFromRight_, cancelTop_, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void WSettingDialog::OnSetMainAccount() {
    AccountDialog account(host_);
    account.DoModal(hwnd_);
}

}  // namespace zrv::ui
