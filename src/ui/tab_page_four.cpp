/*
 * Handles a page whose plain controls are bound by tables, while hot keys, the screenshot key, the
 * task-bar switch and the festival list are managed by hand around the base class's Load, Save and
 * OnCommand. The hot-key state is shared through the host: OnInit shows it, the buttons change it
 * and register or release keys, and Save copies the key numbers into it and into the batch. Some
 * clicks act at once on the system or the file, whereas table controls and festival targets reach
 * the file only through Save.
 */
#include "ui/tab_page_four.h"

#include "settings/profiles.h"
#include "settings/text_codec.h"
#include "ui/settings_dialog.h"
#include "ui/settings_resource.h"

namespace zrv::ui {

namespace {

namespace k = ini;

constexpr int kCtrl = 1437, kShowKey = 1193, kHideKey = 1196, kEnableKeys = 1194, kDisableKeys = 1195;
constexpr int kScreenshotNow = 1254, kScreenshotKeyOn = 1258, kScreenshotKeyOff = 1259;
constexpr int kSyncTime = 1268;
constexpr const wchar_t* kSyncTimeHint =
    L"北京时间由系统同步：请在系统的“日期和时间”设置中打开“自动设置时间”，或点“立即同步”。";
constexpr int kHideTaskBar = 1354;
constexpr int kNotice = 1438, kRedNote = 1450;
constexpr int kFestivalList = 1387, kFestivalX = 1380, kFestivalY = 1379, kFestivalCount = 1381;
constexpr int kFestivalAdd = 1385, kFestivalDelete = 1388;
// Both the most items the list accepts and the number of keys Save writes, so a full list fits the
// file exactly. Raising one without the other would lose targets.
constexpr int kFestivalMax = 10;
constexpr UINT kHomeKey = kScreenshotVirtualKey;

// Function key number text "2" ... "11" -> its number, or 0.
int FunctionKeyNumber(std::string_view text) {
    // Refuses anything but one or two digits before parsing, so "F5", "-3" and "100" give 0. "11"
    // passes the range check below, "1" and "12" do not.
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string_view::npos) return 0;
    int n = ParseIniNumber(text);
    return (n >= 2 && n <= 11) ? n : 0;
}

std::array<std::string, kFestivalMax> FestivalKeys() {
    std::array<std::string, kFestivalMax> keys;
    // Key numbers start at 1 and the array at 0: slot 0 holds the name for 1 and slot 9 the name
    // for 10.
    for (int n = 0; n < kFestivalMax; ++n) keys[n] = ini::FestivalKey(n + 1);
    return keys;
}

}  // namespace

TabPageFour::TabPageFour(SettingsHost& host) : TabPage(host, IDD_TAB_PAGE_FOUR) {
    const k::Name cb = k::citybattle::kSection;
    checks_ = {
        {1419, cb, k::kEnabled},
        {1441, cb, k::citybattle::kIdle},
        {1447, cb, k::citybattle::kCallOut},
        {1348, k::soul::kSection, k::kEnabled},
        {1410, k::talent::kSection, k::kEnabled},
        {1411, k::talent::kSection, k::talent::kPurple},
        {1418, k::talent::kSection, k::talent::kMerchant},
        {1378, k::festival::kSection, k::kEnabled},
        {1382, k::festival::kSection, k::festival::kCooldown},
        {1395, k::timed::kSection, k::timed::kExit},
        {1396, k::timed::kSection, k::timed::kShutdown},
        {1449, k::ancient::kSection, k::kEnabled},
        {1451, k::ancient::kSection, k::ancient::kDouble},
        {1453, k::other2::kSection, k::other2::kTravel},
        {1376, k::other::kSection, k::other::kCampOn},
        {1373, k::other::kSection, k::other::kCampField},
    };
    edits_ = {
        {1442, cb, k::citybattle::kWaitMinutes},         {1350, k::soul::kSection, k::soul::kKeep},
        {1397, k::timed::kSection, k::timed::kHour},     {1398, k::timed::kSection, k::timed::kMinute},
        {1374, k::other::kSection, k::other::kCampArea}, {1375, k::other::kSection, k::other::kCampNumber},
    };
    // The last three rows share one option array and differ only in their section, so each
    // drop-down keeps its own choice.
    options_ = {
        {1443, cb, k::kCityBattleBuy},
        {1444, cb, k::kCityBattleRoutes},
        {1448, cb, k::kCityBattleRewards},
        {1446, cb, k::kCityBattleHours},
        {1349, k::soul::kSection, k::kStarLevels},
        {1415, k::kPurpleTargetSections[0], k::kPurpleTargets},
        {1416, k::kPurpleTargetSections[1], k::kPurpleTargets},
        {1417, k::kPurpleTargetSections[2], k::kPurpleTargets},
    };
    // These two store the index of the selected option, so reordering or inserting entries in the
    // option arrays would change what an already stored number means.
    positions_ = {
        {1420, cb, k::citybattle::kLevel, k::kCityBattleLevels},
        {1454, k::ancient::kSection, k::ancient::kPlace, k::kAncientCityPlaces},
    };
    // 1396 can be used only while 1395 is ticked; at opening just a stored "1" counts as ticked.
    dependencies_ = {
        {1395, {1396}, false},
    };
}

void TabPageFour::OnInit() {
    // These controls show what the host holds now, including whether the keys are registered. They
    // have no table rows, so Load leaves them alone.
    const HotKeyState& keys = host_.HotKeys();
    SetText(kShowKey, keys.showKey);
    SetText(kHideKey, keys.hideKey);
    SetChecked(kCtrl, keys.ctrl);
    EnableHotKeyControls(keys.showRegistered);
    EnableScreenshotControls(keys.screenshotKey);
    // A missing message reads "0": the box then stays empty.
    const std::string notice = host_.ProfileState().ReadSpMessages().notice;
    SetText(kNotice, notice == "0" ? std::string() : notice);
    AddToolTip(1441,
               L"使用游戏自带的挂机功能(挂机过程中不检测其它事件,资源可能会掉.请把资源时间设置长一点,25分钟以上)");
    AddToolTip(1419, L"开启只参加报名不自己挂机");
    AddToolTip(1446, L"例:12点参加,12点会参加一次,13点参加一次");
}

void TabPageFour::Load(const IniSnapshot& f) {
    TabPage::Load(f);
    // "1" shows the task-bar button; "0" or nothing hides it.
    SetChecked(kHideTaskBar, f.ReadString(k::kTaskBarSection, k::kEnabled) != "1");
    HWND list = Item(kFestivalList);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& key : FestivalKeys()) {
        std::string value = f.ReadString(k::festival::kSection, key);
        // Save fills unused slots with "0". Skipping those and unreadable values closes gaps:
        // targets under keys 1 and 3 become items 0 and 1, and the next Save writes them to keys 1
        // and 2.
        if (value == "0") continue;
        std::optional<ini::Triple> t = ini::ParseTriple(value);
        if (!t) continue;
        std::wstring item = Wide(ini::FormatTriple(*t));
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    // A starting value for the next target to be added; it is not read from the file.
    SetText(kFestivalCount, "3");
}

void TabPageFour::Save(IniBatch& b) {
    TabPage::Save(b);
    // Ticked means hidden and is stored as "0", the reverse of a checks_ row, which is why this
    // box is handled apart from the table.
    b.Write(k::kTaskBarSection, k::kEnabled, Checked(kHideTaskBar) ? "0" : "1");
    HWND list = Item(kFestivalList);
    int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    std::array<std::string, kFestivalMax> keys = FestivalKeys();
    // Writes all ten keys even for a short list. With three items, keys 4 to 10 get "0"; otherwise
    // a deleted target would stay in the file and return at the next Load.
    for (int n = 0; n < kFestivalMax; ++n) {
        std::string value = "0";
        if (n < count) {
            LRESULT len = SendMessageW(list, LB_GETTEXTLEN, n, 0);
            std::wstring text(static_cast<size_t>(len) + 1, L'\0');
            SendMessageW(list, LB_GETTEXT, n, reinterpret_cast<LPARAM>(text.data()));
            text.resize(static_cast<size_t>(len));
            value = Narrow(text);
        }
        b.Write(k::festival::kSection, keys[n], value);
    }
    // The key numbers go to the main window and the file; registration is
    // left to "启用".
    HotKeyState& hot = host_.HotKeys();
    // The text is taken as typed; OnEnableHotKeys checks it when a key is to be registered.
    hot.showKey = Text(kShowKey);
    hot.hideKey = Text(kHideKey);
    b.Write(k::hotkey::kSection, k::hotkey::kId, hot.showKey);
    b.Write(k::hotkey::kSection, k::hotkey::kId2, hot.hideKey);
}

bool TabPageFour::OnCommand(int id, int code) {
    if (code == BN_CLICKED) {
        switch (id) {
            case kEnableKeys:
                OnEnableHotKeys();
                return true;
            case kDisableKeys:
                OnDisableHotKeys();
                return true;
            case kCtrl: {
                // Goes to the shared state and the file at once, without waiting for Save. No key
                // is registered anew: OnEnableHotKeys reads the flag the next time it runs, and
                // the box is disabled while the show key is registered.
                host_.HotKeys().ctrl = Checked(kCtrl);
                host_.Store().WriteString(host_.ProfileState().ProfilePath(), k::hotkey::kSection, k::hotkey::kCtrl,
                                          Checked(kCtrl) ? "1" : "0");
                return true;
            }
            case kScreenshotNow:
                if (host_.TakeScreenshot() == 1) host_.ShowMessage(Handle(), L"截图成功，去C盘下面查看吧！");
                return true;
            case kScreenshotKeyOn:
                // The flag and the buttons change only after the host reports success, so a
                // refused key leaves this button ready for another try. Releasing the key below
                // follows the same order.
                if (host_.RegisterKey(kScreenshotHotKeyId, 0, kHomeKey)) {
                    host_.HotKeys().screenshotKey = true;
                    EnableScreenshotControls(true);
                }
                return true;
            case kScreenshotKeyOff:
                if (host_.UnregisterKey(kScreenshotHotKeyId)) {
                    host_.HotKeys().screenshotKey = false;
                    EnableScreenshotControls(false);
                }
                return true;
            case kSyncTime:
                // The clock is the system's to set: say where, rather than
                // report a synchronisation that did not happen.
                host_.ShowMessage(Handle(), kSyncTimeHint);
                return true;
            case kFestivalAdd:
                OnAddFestivalTarget();
                return true;
            case kFestivalDelete:
                OnDeleteFestivalTarget();
                return true;
            default:
                break;
        }
    }
    // Everything without a case above goes to the base class, which must see clicks on 1395 to
    // switch 1396.
    return TabPage::OnCommand(id, code);
}

void TabPageFour::EnableHotKeyControls(bool registered) {
    // Locks the numbers and the Ctrl box while registered, so the display keeps matching the
    // registered keys. To change them the user has to disable the keys first.
    for (int id : {kCtrl, kEnableKeys, kShowKey, kHideKey}) Enable(id, !registered);
    Enable(kDisableKeys, registered);
}

void TabPageFour::EnableScreenshotControls(bool registered) {
    Enable(kScreenshotKeyOn, !registered);
    Enable(kScreenshotKeyOff, registered);
}

void TabPageFour::OnEnableHotKeys() {
    HotKeyState& hot = host_.HotKeys();
    hot.showKey = Text(kShowKey);
    hot.hideKey = Text(kHideKey);
    int show = FunctionKeyNumber(hot.showKey), hide = FunctionKeyNumber(hot.hideKey);
    // Both numbers must be valid before either key is registered. A bad one stops here with
    // nothing registered or written to the file, although the typed texts are already in the
    // shared state.
    if (show == 0 || hide == 0) {
        host_.ShowMessage(Handle(), L"快捷键输入有误！");
        return;
    }
    UINT modifiers = hot.ctrl ? MOD_CONTROL : 0;
    const IniStore& store = host_.Store();
    std::string file = host_.ProfileState().ProfilePath();
    // F2 is virtual key 113: the key number n is VK_F1 + n - 1.
    hot.showRegistered = host_.RegisterKey(kShowHotKeyId, modifiers, VK_F1 + show - 1);
    // Written whether or not the registration worked, so a valid number is kept even if another
    // program holds the key at the moment.
    store.WriteString(file, k::hotkey::kSection, k::hotkey::kId, hot.showKey);
    hot.hideRegistered = host_.RegisterKey(kHideHotKeyId, modifiers, VK_F1 + hide - 1);
    store.WriteString(file, k::hotkey::kSection, k::hotkey::kId2, hot.hideKey);
    if (hot.showRegistered) {
        EnableHotKeyControls(true);
    } else {
        host_.ShowMessage(Handle(), L"呼出快捷键注册失败");
    }
}

void TabPageFour::OnDisableHotKeys() {
    HotKeyState& hot = host_.HotKeys();
    // Releases both ids without asking which one was registered, then clears both flags, so the
    // controls become editable again in either case.
    host_.UnregisterKey(kShowHotKeyId);
    host_.UnregisterKey(kHideHotKeyId);
    hot.showRegistered = false;
    hot.hideRegistered = false;
    EnableHotKeyControls(false);
}

void TabPageFour::OnAddFestivalTarget() {
    HWND list = Item(kFestivalList);
    // Checked before the boxes are read, so a full list is reported even when they are empty.
    if (SendMessageW(list, LB_GETCOUNT, 0, 0) >= kFestivalMax) {
        host_.ShowMessage(Handle(), L"任务已满");
        return;
    }
    // A target at a position that is not a number would be stored as a
    // real one at (0, 0).
    auto number = [](const std::string& text) {
        // Nine digits keep the number inside a 32-bit int: 999999999 is below 2147483647.
        return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!number(Text(kFestivalX)) || !number(Text(kFestivalY)) || !number(Text(kFestivalCount))) {
        host_.ShowMessage(Handle(), kFestivalNotANumber);
        return;
    }
    // For x 12, y 5 and count 3 this gives "12|5|3". Save stores the item text as it stands, and
    // Load hands it to ParseTriple.
    std::string item = Text(kFestivalX) + "|" + Text(kFestivalY) + "|" + Text(kFestivalCount);
    std::wstring w = Wide(item);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
}

void TabPageFour::OnDeleteFestivalTarget() {
    HWND list = Item(kFestivalList);
    LRESULT sel = SendMessageW(list, LB_GETCURSEL, 0, 0);
    // Only the list changes; the file keeps the target until Save. Without a selection nothing
    // happens.
    if (sel != LB_ERR) SendMessageW(list, LB_DELETESTRING, sel, 0);
}

bool TabPageFour::IsRedLabel(int id) const {
    return id == kRedNote;
}

}  // namespace zrv::ui
