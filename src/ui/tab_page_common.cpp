/*
 * Runs a settings page from binding tables. A page fills the vectors in its constructor, Create
 * builds the dialog, Load copies the stored values into the bound controls, and Save puts the
 * controls' state into a batch. OnMessage answers the colour requests itself and hands
 * notifications to OnNotify, while OnCommand looks a clicked control up in the membership and
 * dependency tables. Settings text is UTF-8 and window text is UTF-16, so the helpers at the top
 * convert between the two.
 */
#include "ui/tab_page_common.h"

#include <windowsx.h>

#include "settings/text_codec.h"
#include "ui/settings_dialog.h"

namespace zrv::ui {

std::wstring Wide(std::string_view utf8) {
    // The codec works in char16_t, so the text passes through a u16string. Copying unit by unit
    // into wchar_t loses nothing, as both are 16 bits wide on Windows.
    std::u16string s = Utf8ToUtf16(utf8);
    return std::wstring(s.begin(), s.end());
}

std::string Narrow(std::wstring_view utf16) {
    std::u16string s(utf16.begin(), utf16.end());
    return Utf16ToUtf8(s);
}

std::string WindowTextOf(HWND hwnd) {
    int n = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    // The length asked for above may be larger than the real text, so the count returned here
    // decides the final size. For "abc" the buffer holds 4 characters, one of them for the
    // terminator, and is cut back to 3.
    n = GetWindowTextW(hwnd, text.data(), n + 1);
    text.resize(static_cast<size_t>(n > 0 ? n : 0));
    return Narrow(text);
}

namespace {

std::string ListText(HWND list, int index) {
    LRESULT n = SendMessageW(list, LB_GETTEXTLEN, index, 0);
    // An index outside the list ends here with an empty string; without this check LB_ERR (-1)
    // would become the length.
    if (n == LB_ERR) return {};
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(n));
    return Narrow(text);
}

std::vector<std::string> ListItems(HWND list) {
    std::vector<std::string> items;
    int n = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) items.push_back(ListText(list, i));
    return items;
}

void AddString(HWND box, UINT message, std::string_view text) {
    std::wstring w = Wide(text);
    // SendMessageW returns only after the control has handled the message, so the pointer into the
    // local string stays valid long enough.
    SendMessageW(box, message, 0, reinterpret_cast<LPARAM>(w.c_str()));
}

}  // namespace

TabPage::TabPage(SettingsHost& host, int templateId) : host_(host), templateId_(templateId) {}

TabPage::~TabPage() {
    // The window goes before the brush, because its colour messages hand out background_ for
    // painting.
    if (hwnd_) DestroyWindow(hwnd_);
    if (background_) DeleteObject(background_);
}

HWND TabPage::Create(HWND parent) {
    // The brush must exist before the dialog does, since colour messages can arrive as soon as
    // there is a window.
    background_ = CreateSolidBrush(kPageBackground);
    CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_), parent, &DialogObject::Proc,
                       reinterpret_cast<LPARAM>(this));
    return hwnd_;
}

INT_PTR TabPage::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_NOTIFY: {
            LRESULT result = 0;
            if (!OnNotify(reinterpret_cast<NMHDR*>(lp), &result)) return FALSE;
            // A dialog procedure's own return value only says that the message was handled; the
            // reply to a notification has to travel in DWLP_MSGRESULT.
            SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, result);
            return TRUE;
        }
        case WM_CTLCOLORDLG:
            return reinterpret_cast<INT_PTR>(background_);
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            HDC dc = reinterpret_cast<HDC>(wp);
            HWND control = reinterpret_cast<HWND>(lp);
            // Read-only and disabled edits also ask here; they keep the system look.
            wchar_t cls[16] = {};
            GetClassNameW(control, cls, 16);
            if (lstrcmpiW(cls, L"Edit") == 0) return FALSE;
            // The text background has to match the brush, or the label's letters would sit on a
            // strip of another colour.
            SetBkColor(dc, kPageBackground);
            if (IsRedLabel(GetDlgCtrlID(control))) SetTextColor(dc, kRedText);
            return reinterpret_cast<INT_PTR>(background_);
        }
        default:
            return DialogObject::OnMessage(msg, wp, lp);
    }
}

// Returns true only for an id found in a table, so a derived page can handle its own buttons first
// and pass the rest on. The first matching row ends the search: a check box needs all its
// dependents in one row, because a second row would be applied by Load but not by a click.
bool TabPage::OnCommand(int id, int code) {
    if (code != BN_CLICKED) return false;
    for (const MembershipBinding& m : memberships_) {
        if (id == m.toChosenId) {
            MoveSelected(m.otherId, m.chosenId);
            return true;
        }
        if (id == m.toOtherId) {
            MoveSelected(m.chosenId, m.otherId);
            return true;
        }
    }
    for (const Dependency& d : dependencies_) {
        if (id == d.checkId) {
            ApplyDependency(d, Checked(id));
            return true;
        }
    }
    return false;
}

bool TabPage::OnNotify(NMHDR*, LRESULT*) {
    return false;
}

void TabPage::MoveSelected(int fromId, int toId) {
    HWND from = Item(fromId);
    int sel = static_cast<int>(SendMessageW(from, LB_GETCURSEL, 0, 0));
    if (sel == LB_ERR) return;
    // The text is copied before the delete, as the index means this item only until then. Moving
    // rather than copying keeps an item in just one of the two lists, which Save reads back.
    AddString(Item(toId), LB_ADDSTRING, ListText(from, sel));
    SendMessageW(from, LB_DELETESTRING, sel, 0);
}

void TabPage::ApplyDependency(const Dependency& d, bool on) {
    for (int id : d.ids) {
        // Unused slots of the three are zero: {1396} is stored as 1396, 0, 0 and touches one
        // control.
        if (id != 0) Enable(id, on);
    }
}

void TabPage::Load(const IniSnapshot& f) {
    for (const CheckBinding& c : checks_) SetChecked(c.id, f.ReadString(c.section, c.key) != "0");
    for (const EditBinding& e : edits_) SetText(e.id, ini::DialogNumberText(f, e.section, e.key));
    for (const OptionBinding& o : options_) {
        HWND box = Item(o.id);
        // Emptying the box first lets Load run again on a filled page without doubling the
        // options.
        SendMessageW(box, CB_RESETCONTENT, 0, 0);
        // With no option at "1" the first one is shown, and a later Save passes that index on as
        // the choice.
        int chosen = 0;
        for (size_t i = 0; i < o.options.size(); ++i) {
            AddString(box, CB_ADDSTRING, o.options[i]);
            // The last option that reads "1" wins.
            if (f.ReadString(o.section, o.options[i]) == "1") chosen = static_cast<int>(i);
        }
        SendMessageW(box, CB_SETCURSEL, chosen, 0);
    }
    for (const PositionBinding& p : positions_) {
        HWND box = Item(p.id);
        SendMessageW(box, CB_RESETCONTENT, 0, 0);
        for (ini::Name option : p.options) AddString(box, CB_ADDSTRING, option);
        std::string stored = f.ReadString(p.section, p.key);
        int position = ParseIniNumber(stored);
        // With three options "2" selects the last one, while "3", "-1", "1x" and an empty text
        // clear the selection.
        bool valid = !stored.empty() && stored.find_first_not_of("0123456789") == std::string::npos &&
                     position < static_cast<int>(p.options.size());
        SendMessageW(box, CB_SETCURSEL, valid ? position : -1, 0);
    }
    for (const MembershipBinding& m : memberships_) {
        HWND other = Item(m.otherId), chosen = Item(m.chosenId);
        SendMessageW(other, LB_RESETCONTENT, 0, 0);
        SendMessageW(chosen, LB_RESETCONTENT, 0, 0);
        for (ini::Name item : m.items) {
            std::string v = f.ReadString(m.section, item);
            bool in = m.chosenWhenNonZero ? v != "0" : v == "1";
            AddString(in ? chosen : other, LB_ADDSTRING, item);
        }
    }
    // Works from the stored text, not from the box, because the two can differ: a stored "2" ticks
    // the box but enables its dependents only where onWhenNonZero is set.
    for (const Dependency& d : dependencies_) {
        bool on = false;
        for (const CheckBinding& c : checks_) {
            if (c.id != d.checkId) continue;
            std::string v = f.ReadString(c.section, c.key);
            on = d.onWhenNonZero ? v != "0" : v == "1";
        }
        ApplyDependency(d, on);
    }
}

void TabPage::Save(IniBatch& b) {
    for (const CheckBinding& c : checks_) ini::WriteFlag(b, c.section, c.key, Checked(c.id));
    for (const EditBinding& e : edits_) b.Write(e.section, e.key, Text(e.id));
    for (const OptionBinding& o : options_) {
        int sel = static_cast<int>(SendMessageW(Item(o.id), CB_GETCURSEL, 0, 0));
        ini::WriteOptionGroup(b, o.section, o.options, sel);
    }
    for (const PositionBinding& p : positions_) {
        int sel = static_cast<int>(SendMessageW(Item(p.id), CB_GETCURSEL, 0, 0));
        // A stored position outside the list opened without a selection; the
        // file keeps its value rather than "-1".
        if (sel >= 0) b.Write(p.section, p.key, std::to_string(sel));
    }
    for (const MembershipBinding& m : memberships_) {
        // The item text doubles as the settings key, so the lists must hold the names exactly as
        // Load added them.
        std::vector<std::string> chosen = ListItems(Item(m.chosenId));
        std::vector<std::string> other = ListItems(Item(m.otherId));
        ini::WriteMembership(b, m.section, chosen, other);
    }
}

bool TabPage::Checked(int id) const {
    return IsDlgButtonChecked(hwnd_, id) == BST_CHECKED;
}

void TabPage::SetChecked(int id, bool on) {
    // CheckDlgButton sends no BN_CLICKED, so dependents do not follow; a caller that needs them
    // changed must call Enable itself.
    CheckDlgButton(hwnd_, id, on ? BST_CHECKED : BST_UNCHECKED);
}

bool TabPage::Enabled(int id) const {
    return IsWindowEnabled(Item(id)) != FALSE;
}

void TabPage::Enable(int id, bool on) {
    EnableWindow(Item(id), on ? TRUE : FALSE);
}

std::string TabPage::Text(int id) const {
    return WindowTextOf(Item(id));
}

void TabPage::SetText(int id, std::string_view utf8) {
    SetDlgItemTextW(hwnd_, id, Wide(utf8).c_str());
}

void TabPage::Press(int id) {
    // The button's own click: a check box toggles, then the page hears of it.
    SendMessageW(Item(id), BM_CLICK, 0, 0);
}

void TabPage::AddToolTip(int id, const wchar_t* text) {
    // One tip window serves the whole page. It is made on first use and owned by the page's
    // window, so it is destroyed together with it.
    if (!toolTip_) {
        toolTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        // Setting a maximum width also allows several lines, so a long hint wraps at 300 pixels.
        SendMessageW(toolTip_, TTM_SETMAXTIPWIDTH, 0, 300);
    }
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    // TTF_SUBCLASS: the tip control sees every mouse move over the control.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = hwnd_;
    // TTF_IDISHWND makes uId a window handle instead of a control number.
    info.uId = reinterpret_cast<UINT_PTR>(Item(id));
    info.lpszText = const_cast<wchar_t*>(text);
    SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    SendMessageW(toolTip_, TTM_ACTIVATE, TRUE, 0);
}

}  // namespace zrv::ui
