// The main window under a real message loop: its controls, keyboard rules,
// hiding and showing, hot keys, tray commands, screenshots and shutdown.
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ole2.h>
#include <optional>
#include <thread>
#include <vector>

#include "platform/win32/text.h"
#include "png_writer.h"
#include "settings/ini_store.h"
#include "settings/profiles.h"
#include "settings/secret_store.h"
#include "sim/test_only_protected_store.h"
#include "support/temp_folder.h"
#include "ui/hotkeys.h"
#include "ui/main_dialog.h"
#include "ui/resource.h"
#include "ui/settings_resource.h"

namespace zrv::ui {
namespace {

using win32::FromHwnd;
using win32::Narrow;

std::wstring Text(HWND w) {
    wchar_t buffer[256] = {};
    GetWindowTextW(w, buffer, 256);
    return buffer;
}
std::string ClassOf(HWND w) {
    wchar_t buffer[128] = {};
    GetClassNameW(w, buffer, 128);
    return Narrow(buffer);
}
RECT WindowRect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A stand-in for the Flash render window: a known picture, painted into
// whatever device context the paint request carries.
constexpr int kRenderW = 64, kRenderH = 48;
LRESULT CALLBACK RenderProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps{};
        HDC dc = wparam ? reinterpret_cast<HDC>(wparam) : BeginPaint(hwnd, &ps);
        const RECT all{0, 0, kRenderW, kRenderH}, top{0, 0, kRenderW, 1}, dot{10, 20, 11, 21};
        for (auto [r, c] : {std::pair{all, RGB(1, 2, 3)}, {top, RGB(250, 0, 0)}, {dot, RGB(0, 0, 250)}}) {
            HBRUSH b = CreateSolidBrush(c);
            FillRect(dc, &r, b);
            DeleteObject(b);
        }
        if (!wparam) EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        OleInitialize(nullptr);
        WNDCLASSW wc{};
        wc.lpfnWndProc = RenderProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"MacromediaFlashPlayerActiveX";
        RegisterClassW(&wc);
    }

    void Open(bool browser = false, MainWindowHooks hooks = {},
              const std::vector<std::pair<const char*, const char*>>& files = {}) {
        for (const auto& [name, text] : files) std::ofstream(dir_ / name, std::ios::binary) << text;
        store_.emplace(dir_);
        profiles_.emplace(*store_, secrets_);
        MainWindowOptions options;
        options.store = &*store_;
        options.profiles = &*profiles_;
        options.createBrowser = browser;
        options.clock = &clock_;
        options.screenshotDirectory = dir_.wstring();
        dialog_.emplace(options, std::move(hooks));
        ASSERT_NE(dialog_->Create(), nullptr);
        ShowWindow(dialog_->Hwnd(), SW_SHOWNOACTIVATE);
        Pump();
    }
    void TearDown() override {
        if (dialog_ && dialog_->Hwnd()) DestroyWindow(dialog_->Hwnd());
        dialog_.reset();
    }
    // Handles whatever is queued, through the window's own pre-translation.
    void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) dialog_->Dispatch(msg);
    }
    HWND Item(int id) const { return GetDlgItem(dialog_->Hwnd(), id); }
    void Command(int id) { SendMessageW(dialog_->Hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }

    testing::TempFolder folder_{"ui"};
    const std::filesystem::path dir_ = folder_.Path();
    sim::TestOnlyProtectedStore secrets_;
    std::optional<IniStore> store_;
    std::optional<Profiles> profiles_;
    ManualClock clock_{UnixFromCivil(2026, 3, 7, 9, 5, 1)};
    std::optional<CZrvToolDlg> dialog_;
};

TEST_F(MainWindowTest, OpensWithEveryControlOfTheTemplate) {
    Open(/*browser=*/true);  // the page control may be missing here: the window still opens
    struct Control {
        int id;
        const char* cls;
        const char* caption;  // null: not compared
    };
    const Control controls[] = {
        {IDC_BROWSER, "Static", nullptr},
        {IDC_PROFILE, "ComboBox", nullptr},
        {IDC_OPERATOR, "ComboBox", nullptr},
        {IDC_ADD_OPERATOR, "Button", "添加"},
        {IDC_ADDRESS, "Edit", ""},
        {IDC_GO, "Button", "前往"},
        {IDC_REFRESH, "Button", "刷新"},
        {IDC_SHOP_LINK, "Static", "官网下载"},
        {IDC_GUIDE_LINK, "Static", "游戏攻略"},
        {IDC_SETTINGS, "Button", "设置"},
        {IDC_START, "Button", "开始挂机"},
        {IDC_STOP, "Button", "停止挂机"},
        {IDC_LOG_FOLDER, "Button", "日志"},
        {IDC_HIDE, "Button", "隐藏"},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.id);
        HWND w = Item(c.id);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(ClassOf(w), c.cls);
        if (c.caption) {
            EXPECT_EQ(Narrow(Text(w)), c.caption);
        }
        EXPECT_TRUE(IsWindowVisible(w));  // the address box too, shown at start
    }
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_START)));
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_STOP)));
    // 691 x 435 dialog units of client area.
    RECT units{0, 0, 691, 435}, client{};
    MapDialogRect(dialog_->Hwnd(), &units);
    GetClientRect(dialog_->Hwnd(), &client);
    EXPECT_EQ(client.right, units.right);
    EXPECT_EQ(client.bottom, units.bottom);
    // The account display replaced the caption: template text, then the account.
    EXPECT_EQ(Narrow(Text(dialog_->Hwnd())).rfind("Quillon辅助 - 当前用户:", 0), 0u);
    // Profile drop-down: ten entries even without a config.ini.
    EXPECT_EQ(SendMessageW(Item(IDC_PROFILE), CB_GETCOUNT, 0, 0), 10);
}

TEST_F(MainWindowTest, ProfileAndOperatorListsComeFromTheSettingsFiles) {
    Open(false, {},
         {{"config.ini",
           "[设置]\r\n配置1=张三\r\n启用ID=2\r\n[sp]\r\nsp1=http://a.example\r\nsp2=http://b.example\r\n"
           "[spn]\r\nspn1=甲服\r\nspn2=乙服\r\n"},
          {"setting2.ini", "[yys]\r\nid=1\r\n[快捷键]\r\nID=3\r\nID2=4\r\n启用Ctrl=1\r\n"}});
    auto entry = [&](int combo, int i) {
        wchar_t buffer[128] = {};
        SendMessageW(Item(combo), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        return Narrow(buffer);
    };
    ASSERT_EQ(SendMessageW(Item(IDC_PROFILE), CB_GETCOUNT, 0, 0), 10);
    EXPECT_EQ(entry(IDC_PROFILE, 0), "张三");
    EXPECT_EQ(entry(IDC_PROFILE, 1), "无账号");
    EXPECT_EQ(SendMessageW(Item(IDC_PROFILE), CB_GETCURSEL, 0, 0), 1);
    ASSERT_EQ(SendMessageW(Item(IDC_OPERATOR), CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(entry(IDC_OPERATOR, 0), "甲服");
    EXPECT_EQ(entry(IDC_OPERATOR, 1), "乙服");
    EXPECT_EQ(SendMessageW(Item(IDC_OPERATOR), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Narrow(Text(Item(IDC_ADDRESS))), "http://b.example");
    // The profile's own hot keys: Ctrl+F3 shows, Ctrl+F4 hides.
    EXPECT_EQ(dialog_->HotKeys().show, "3");
    EXPECT_EQ(dialog_->HotKeys().hide, "4");
    EXPECT_TRUE(dialog_->HotKeys().ctrl);
    EXPECT_TRUE(dialog_->ShowKeyRegistered());
    EXPECT_FALSE(RegisterHotKey(nullptr, 7, MOD_CONTROL, VK_F3));
    EXPECT_TRUE(RegisterHotKey(nullptr, 7, 0, VK_F3));
    UnregisterHotKey(nullptr, 7);

    // Choosing the other operator shows and keeps its address.
    SendMessageW(Item(IDC_OPERATOR), CB_SETCURSEL, 0, 0);
    SendMessageW(dialog_->Hwnd(), WM_COMMAND, MAKEWPARAM(IDC_OPERATOR, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Item(IDC_OPERATOR)));
    EXPECT_EQ(Narrow(Text(Item(IDC_ADDRESS))), "http://a.example");
    EXPECT_EQ(store_->ReadString(".\\setting2.ini", "yys", "id"), "0");
}

TEST_F(MainWindowTest, MouseTextAndDoubleClickAreInRenderWindowCoordinates) {
    Open();
    HWND host = Item(IDC_BROWSER);
    auto send = [&](UINT message, int x, int y) {
        MSG msg{};
        msg.hwnd = host;
        msg.message = message;
        msg.lParam = MAKELPARAM(x, y);
        dialog_->Dispatch(msg);
    };
    // Before the render window is known the text stays empty.
    send(WM_MOUSEMOVE, 50, 60);
    EXPECT_EQ(dialog_->MousePositionText(), "");

    HWND render = CreateWindowExW(0, L"MacromediaFlashPlayerActiveX", L"", WS_CHILD | WS_VISIBLE, 30, 40, kRenderW,
                                  kRenderH, host, nullptr, GetModuleHandleW(nullptr), nullptr);
    dialog_->Surface().SetRenderWindow(FromHwnd(render));
    send(WM_MOUSEMOVE, 50, 60);
    EXPECT_EQ(dialog_->MousePositionText(), "<x:20 y:20>");
    send(WM_MOUSEMOVE, 10, 10);  // left of and above the game: negative
    EXPECT_EQ(dialog_->MousePositionText(), "<x:-20 y:-30>");
    send(WM_LBUTTONDBLCLK, 130, 41);
    EXPECT_EQ(dialog_->LastDoubleClick().x, 100);
    EXPECT_EQ(dialog_->LastDoubleClick().y, 1);
}

TEST_F(MainWindowTest, EnterAndEscInTheAddressBoxDoNotClose) {
    Open();
    SetFocus(Item(IDC_ADDRESS));
    for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
        PostMessageW(Item(IDC_ADDRESS), WM_KEYDOWN, key, 0);
        PostMessageW(Item(IDC_ADDRESS), WM_KEYUP, key, 0xC0000000);
        Pump();
        EXPECT_FALSE(dialog_->Ended());
        EXPECT_TRUE(IsWindow(dialog_->Hwnd()));
    }
}

TEST_F(MainWindowTest, HidingOrMinimisingAndShowingRestoresTheExactRectangle) {
    Open();
    const RECT original = WindowRect(dialog_->Hwnd());
    const HWND w = dialog_->Hwnd();
    struct Action {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Action> hides = {
        {"button", [&] { Command(IDC_HIDE); }},
        {"hot key", [&] { SendMessageW(w, WM_HOTKEY, kHideHotKeyId, 0); }},
        {"minimise", [&] { ShowWindow(w, SW_MINIMIZE); }},
    };
    const std::vector<Action> shows = {
        {"hot key", [&] { SendMessageW(w, WM_HOTKEY, kShowHotKeyId, 0); }},
        {"tray double click", [&] { SendMessageW(w, kTrayMessage, kTrayIconId, WM_LBUTTONDBLCLK); }},
        {"tray menu", [&] { Command(ID_TRAY_SHOW); }},
    };
    for (const Action& hide : hides) {
        const bool minimise = std::string(hide.name) == "minimise";
        for (const Action& show : shows) {
            SCOPED_TRACE(std::string(hide.name) + " / " + show.name);
            hide.run();
            Pump();
            if (minimise) {
                EXPECT_TRUE(IsIconic(w));
            } else {
                const RECT hidden = WindowRect(w);
                EXPECT_EQ(hidden.left, kHiddenPosition);
                EXPECT_EQ(hidden.top, kHiddenPosition);
                EXPECT_EQ(hidden.right - hidden.left, original.right - original.left);
                EXPECT_EQ(hidden.bottom - hidden.top, original.bottom - original.top);
            }
            show.run();
            Pump();
            EXPECT_FALSE(IsIconic(w));
            EXPECT_TRUE(IsWindowVisible(w));
            EXPECT_TRUE(SameRect(WindowRect(w), original));
        }
    }
    // Brought back from the task bar by the show key: the whole window again.
    ShowWindow(w, SW_MINIMIZE);
    Pump();
    SendMessageW(w, WM_HOTKEY, kShowHotKeyId, 0);
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    EXPECT_TRUE(test::SaveWindowPng(w, "main_window_restored.png"));
}

// The tray menu's first item names the player, set off by a space.
TEST_F(MainWindowTest, TrayMenuShowsThePlayersName) {
    Open(false, {}, {{"setting1.ini", "[账号信息]\r\n用户名=cGxheWVyMQ==\r\n"}});
    std::string first;
    dialog_->Post([&] {
        HWND popup = FindWindowW(L"#32768", nullptr);
        HMENU menu = popup ? reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)) : nullptr;
        wchar_t text[64] = {};
        if (menu) GetMenuStringW(menu, 0, text, 64, MF_BYPOSITION);
        first = Narrow(text);
        EndMenu();
    });
    SendMessageW(dialog_->Hwnd(), kTrayMessage, kTrayIconId, WM_RBUTTONUP);
    Pump();
    EXPECT_EQ(first, "显示 player1");
}

TEST_F(MainWindowTest, HotKeysDefaultToF8AndF7WithoutAProfileSection) {
    Open();
    EXPECT_EQ(dialog_->HotKeys().show, "8");
    EXPECT_EQ(dialog_->HotKeys().hide, "7");
    EXPECT_FALSE(dialog_->HotKeys().ctrl);
    EXPECT_TRUE(dialog_->ShowKeyRegistered());
    EXPECT_TRUE(dialog_->HideKeyRegistered());
    // The keys are really taken: nobody else gets F8 or F7 now.
    EXPECT_FALSE(RegisterHotKey(nullptr, 7, 0, VK_F8));
    EXPECT_FALSE(RegisterHotKey(nullptr, 8, 0, VK_F7));

    // The same number for both: the second registration fails, the key shows.
    dialog_->UnregisterShowHide();
    dialog_->RegisterShowHide("5", "5");
    EXPECT_TRUE(dialog_->ShowKeyRegistered());
    EXPECT_FALSE(dialog_->HideKeyRegistered());
    // Out of range: nothing is registered.
    dialog_->UnregisterShowHide();
    dialog_->RegisterShowHide("12", "7");
    EXPECT_FALSE(dialog_->ShowKeyRegistered());
    EXPECT_FALSE(dialog_->HideKeyRegistered());
    EXPECT_TRUE(RegisterHotKey(nullptr, 9, 0, VK_F7));
    UnregisterHotKey(nullptr, 9);
}

// A window owned by `owner` on this thread (a modal dialog over it).
HWND OwnedWindow(HWND owner) {
    struct Search {
        HWND owner, found;
    } search{owner, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            // Not necessarily visible yet: a modal dialog shows once its
            // queue first runs empty.
            if (GetWindow(w, GW_OWNER) != s->owner || ClassOf(w) != "#32770") return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND Descendant(HWND parent, int id) {
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    EnumChildWindows(
        parent,
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            if (GetDlgCtrlID(w) != s->id) return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// "设置" opens the settings dialog modally over the main window; the hot-key
// buttons of its fourth page act on the main window's own registration.
TEST_F(MainWindowTest, SettingsButtonOpensTheSettingsDialogOverTheWindow) {
    constexpr int kDisableHotKeys = 1195;
    Open();
    ASSERT_TRUE(dialog_->ShowKeyRegistered());
    std::string caption;
    bool mainDisabled = false;
    dialog_->Post([&] {
        HWND settings = OwnedWindow(dialog_->Hwnd());
        EXPECT_NE(settings, nullptr);
        if (!settings) settings = GetLastActivePopup(dialog_->Hwnd());  // still close it
        caption = Narrow(Text(settings));
        mainDisabled = !IsWindowEnabled(dialog_->Hwnd());
        if (const HWND off = Descendant(settings, kDisableHotKeys))
            SendMessageW(GetParent(off), WM_COMMAND, MAKEWPARAM(kDisableHotKeys, BN_CLICKED),
                         reinterpret_cast<LPARAM>(off));
        SendMessageW(settings, WM_COMMAND, IDCANCEL, 0);
    });
    Command(IDC_SETTINGS);
    EXPECT_EQ(caption, "游戏设置");
    EXPECT_TRUE(mainDisabled);
    EXPECT_TRUE(IsWindowEnabled(dialog_->Hwnd()));
    EXPECT_FALSE(dialog_->ShowKeyRegistered());
    EXPECT_FALSE(dialog_->HideKeyRegistered());
    // Really released: another program may take F8 and F7 now.
    EXPECT_TRUE(RegisterHotKey(nullptr, 9, 0, VK_F8));
    UnregisterHotKey(nullptr, 9);
}

// Choosing a profile without an account opens the account dialog; what it
// saves labels the drop-down at once, and the profile change logs in once.
TEST_F(MainWindowTest, EmptyProfileOpensTheAccountDialogAndItsOkRelabelsTheDropDown) {
    int logins = 0;
    MainWindowHooks hooks;
    hooks.login = [&] { ++logins; };
    Open(false, std::move(hooks));
    bool opened = false;
    dialog_->Post([&] {
        HWND account = OwnedWindow(dialog_->Hwnd());
        opened = account != nullptr;
        if (!account) account = GetLastActivePopup(dialog_->Hwnd());  // still close it
        SetDlgItemTextW(account, IDC_ACCOUNT_USER, L"新玩家");
        SetDlgItemTextW(account, IDC_ACCOUNT_PASSWORD, L"pw");
        SetDlgItemTextW(account, IDC_ACCOUNT_ZONE, L"5");
        SendMessageW(account, WM_COMMAND, IDOK, 0);
    });
    const HWND combo = Item(IDC_PROFILE);
    SendMessageW(combo, CB_SETCURSEL, 2, 0);
    SendMessageW(dialog_->Hwnd(), WM_COMMAND, MAKEWPARAM(IDC_PROFILE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    EXPECT_TRUE(opened);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    wchar_t label[64] = {};
    SendMessageW(combo, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(label));
    EXPECT_EQ(Narrow(label), "新玩家");
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(profiles_->ReadAccount().password, "pw");
    EXPECT_NE(Narrow(Text(dialog_->Hwnd())).find("新玩家"), std::string::npos);
}

TEST_F(MainWindowTest, TrayMenuCommandsAct) {
    Open();
    Command(ID_TRAY_CANCEL);
    Pump();
    EXPECT_FALSE(dialog_->Ended());
    Command(ID_TRAY_EXIT);
    Pump();
    EXPECT_TRUE(dialog_->Ended());
}

// "日志" and the tray menu's entry open the program's folder, where the log
// is; the window with the button is kept as a picture in the build tree.
TEST_F(MainWindowTest, LogButtonAndTrayEntryOpenTheProgramFolder) {
    std::vector<std::wstring> opened;
    MainWindowHooks hooks;
    hooks.openFolder = [&](const std::wstring& folder) { opened.push_back(folder); };
    Open(false, std::move(hooks));
    RECT log{}, hide{};
    GetWindowRect(Item(IDC_LOG_FOLDER), &log);
    GetWindowRect(Item(IDC_HIDE), &hide);
    EXPECT_EQ(log.top, hide.top);
    EXPECT_LT(log.right, hide.left);  // just left of "隐藏"
    EXPECT_GT(log.right + 10, hide.left);
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_LOG_FOLDER)));
    SendMessageW(Item(IDC_LOG_FOLDER), BM_CLICK, 0, 0);
    Command(ID_TRAY_LOG);
    Pump();
    ASSERT_EQ(opened.size(), 2u);
    const std::wstring program = ProgramFolder();
    EXPECT_EQ(opened[0], program);
    EXPECT_EQ(opened[1], program);
    EXPECT_TRUE(std::filesystem::is_directory(program));
    EXPECT_FALSE(dialog_->Ended());
    RedrawWindow(dialog_->Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(test::SaveWindowPng(dialog_->Hwnd(), "main_window.png"));
}

TEST_F(MainWindowTest, ScreenshotWritesTheRenderWindowAsABottomUpBmp) {
    Open();
    HWND host = Item(IDC_BROWSER);
    HWND render = CreateWindowExW(0, L"MacromediaFlashPlayerActiveX", L"", WS_CHILD | WS_VISIBLE, 5, 5, kRenderW,
                                  kRenderH, host, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(render, nullptr);
    dialog_->Surface().SetRenderWindow(FromHwnd(render));

    struct Trigger {
        const char* name;
        std::function<int()> run;
    };
    const std::vector<Trigger> triggers = {
        {"call", [&] { return dialog_->Screenshot(); }},
        {"Home key",
         [&] {
             SendMessageW(dialog_->Hwnd(), WM_HOTKEY, kScreenshotHotKeyId, 0);
             return 1;
         }},
    };
    const std::filesystem::path file = dir_ / "20260307090501.bmp";
    for (const Trigger& t : triggers) {
        SCOPED_TRACE(t.name);
        std::filesystem::remove(file);
        EXPECT_EQ(t.run(), 1);
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file.string();
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        const std::uint32_t row = kRenderW * 4;
        ASSERT_EQ(bytes.size(), 54u + row * kRenderH);
        auto u32 = [&](std::size_t at) {
            return static_cast<std::uint32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                              (bytes[at + 3] << 24));
        };
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(u32(2), bytes.size());
        EXPECT_EQ(u32(10), 54u);
        EXPECT_EQ(u32(18), static_cast<std::uint32_t>(kRenderW));
        EXPECT_EQ(u32(22), static_cast<std::uint32_t>(kRenderH));  // positive: bottom-up
        EXPECT_EQ(bytes[28], 32);
        // (x, y) lives in file row h - 1 - y; bytes blue, green, red.
        auto pixel = [&](int x, int y) {
            const std::size_t at = 54 + static_cast<std::size_t>(kRenderH - 1 - y) * row + x * 4;
            return RGB(bytes[at + 2], bytes[at + 1], bytes[at]);
        };
        EXPECT_EQ(pixel(0, 0), RGB(250, 0, 0));
        EXPECT_EQ(pixel(kRenderW - 1, 0), RGB(250, 0, 0));
        EXPECT_EQ(pixel(0, 1), RGB(1, 2, 3));
        EXPECT_EQ(pixel(10, 20), RGB(0, 0, 250));
        EXPECT_EQ(pixel(kRenderW - 1, kRenderH - 1), RGB(1, 2, 3));
    }
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));

    EXPECT_FALSE(dialog_->ScreenshotMoved());
    EXPECT_EQ(dialog_->ScreenshotNotice(), "");
}

// A folder that cannot take the picture (the root of drive C for a standard
// account): it goes to the program's folder and a tray notice says where;
// when neither can take it, the notice says so.
TEST_F(MainWindowTest, ScreenshotThatCannotBeWrittenGoesToTheProgramFolder) {
    const testing::TempFolder base("screenshot-fallback");
    const std::filesystem::path program = base / "program";
    std::filesystem::create_directories(program);
    store_.emplace(dir_);
    profiles_.emplace(*store_, secrets_);
    MainWindowOptions options;
    options.store = &*store_;
    options.profiles = &*profiles_;
    options.createBrowser = false;
    options.clock = &clock_;
    options.screenshotDirectory = (base / "no-such-drive").wstring();
    options.fallbackScreenshotDirectory = program.wstring();
    dialog_.emplace(options);
    ASSERT_NE(dialog_->Create(), nullptr);
    HWND render = CreateWindowExW(0, L"MacromediaFlashPlayerActiveX", L"", WS_CHILD | WS_VISIBLE, 5, 5, kRenderW,
                                  kRenderH, Item(IDC_BROWSER), nullptr, GetModuleHandleW(nullptr), nullptr);
    dialog_->Surface().SetRenderWindow(FromHwnd(render));

    const std::filesystem::path moved = program / "20260307090501.bmp";
    EXPECT_EQ(dialog_->Screenshot(), 1);
    EXPECT_TRUE(std::filesystem::exists(moved));
    EXPECT_EQ(std::filesystem::file_size(moved), 54u + kRenderW * 4 * kRenderH);
    EXPECT_TRUE(dialog_->ScreenshotMoved());
    EXPECT_NE(dialog_->ScreenshotNotice().find(Narrow(moved.wstring())), std::string::npos)
        << dialog_->ScreenshotNotice();
    // The settings page's message names drive C: it is not shown for this.
    EXPECT_EQ(MainSettingsHost(*dialog_).TakeScreenshot(), 0);

    std::filesystem::remove_all(program);
    EXPECT_EQ(dialog_->Screenshot(), 0);
    EXPECT_NE(dialog_->ScreenshotNotice().find("未能保存"), std::string::npos) << dialog_->ScreenshotNotice();
}

// The status line: a black box at the bottom of the page with the mouse text
// and the line in green, composed off screen and copied whole.
TEST_F(MainWindowTest, StatusLineIsABlackBoxWithGreenText) {
    Open();
    const HWND w = dialog_->Hwnd();
    // The box, from the window's own rectangle in client coordinates.
    const RECT frame = WindowRect(w);
    POINT tl{frame.left, frame.top}, br{frame.right, frame.bottom};
    ScreenToClient(w, &tl);
    ScreenToClient(w, &br);
    const RECT box{tl.x + 5, br.y - 35, br.x - 22, br.y - 14};
    auto draw = [&](bool fullWidth) {
        dialog_->DrawStatusLine("武将训练", "突飞猛进", 17, fullWidth);
        GdiFlush();
    };
    auto grab = [&] {
        HDC dc = GetDC(w);
        std::vector<COLORREF> pixels;
        for (LONG y = box.top; y < box.bottom; ++y)
            for (LONG x = box.left; x < box.right; ++x) pixels.push_back(GetPixel(dc, x, y));
        ReleaseDC(w, dc);
        return pixels;
    };
    draw(false);
    const std::vector<COLORREF> first = grab();
    int black = 0, green = 0, other = 0;
    for (COLORREF c : first) {
        if (c == RGB(0, 0, 0)) {
            ++black;
        } else if (GetGValue(c) > 0 && GetRValue(c) == 0 && GetBValue(c) == 0) {
            ++green;  // green, and its smoothed edges on black
        } else {
            ++other;
        }
    }
    EXPECT_GT(black, 0);
    EXPECT_GT(green, 20);
    EXPECT_EQ(other, 0);
    // Drawn again with the same text: the same picture, nothing piles up.
    draw(false);
    EXPECT_EQ(grab(), first);
    // The colon flips between turns, so the line visibly changes.
    draw(true);
    EXPECT_NE(grab(), first);

    EXPECT_TRUE(test::SaveWindowPng(w, "main_window_status_line.png"));
}

// "官网下载" without an address in sp.ini says that none is set.
TEST_F(MainWindowTest, ShopLinkWithoutAnAddressSaysNoneIsSet) {
    Open();
    std::string message;
    dialog_->Post([&] {
        HWND box = OwnedWindow(dialog_->Hwnd());
        if (!box) return;
        wchar_t text[256] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 256);
        message = Narrow(text);
        SendMessageW(box, WM_COMMAND, IDOK, 0);
    });
    SendMessageW(dialog_->Hwnd(), WM_COMMAND, MAKEWPARAM(IDC_SHOP_LINK, STN_CLICKED),
                 reinterpret_cast<LPARAM>(Item(IDC_SHOP_LINK)));
    EXPECT_NE(message.find("没有设置官网下载地址"), std::string::npos) << message;
}

TEST_F(MainWindowTest, ClosingWhileAutomationRunsEndsBothThreads) {
    std::atomic<bool> running{true};
    std::atomic<int> finished{0};
    std::atomic<int> served{0};
    MainWindowHooks hooks;
    hooks.clearRunFlags = [&] { running = false; };
    hooks.threadsFinished = [&] { return finished.load() == 2; };
    Open(false, hooks);
    // Two workers that keep calling the window synchronously, as the
    // automation thread and the watchdog do.
    std::vector<std::thread> workers;
    for (int i = 0; i < 2; ++i) {
        workers.emplace_back([&] {
            while (running) dialog_->RunOnUiThread([&] { ++served; });
            dialog_->RunOnUiThread([&] { ++served; });  // one last call while the window goes away
            ++finished;
        });
    }
    while (served.load() < 10) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT | QS_SENDMESSAGE);
        Pump();  // serves the sent calls too
    }
    SendMessageW(dialog_->Hwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(dialog_->Ended());
    DestroyWindow(dialog_->Hwnd());  // the modal loop's last step
    EXPECT_EQ(finished.load(), 2);
    for (std::thread& t : workers) t.join();
}

}  // namespace
}  // namespace zrv::ui
