// The main window's operator drop-down and "添加": a hint while there is no
// operator; a new operator is listed at once, and the page is loaded again
// only when one was added while no run is going on.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <ole2.h>
#include <optional>

#include "platform/win32/text.h"
#include "settings/ini_store.h"
#include "settings/profiles.h"
#include "sim/test_only_protected_store.h"
#include "support/temp_folder.h"
#include "ui/main_dialog.h"
#include "ui/resource.h"
#include "ui/settings_resource.h"

namespace zrv::ui {
namespace {

using win32::Narrow;
using win32::Widen;

// Runs a function from inside the next modal loop: a message posted to this
// window is dispatched by whichever loop runs then.
class ModalDriver {
public:
    // Lies in the WM_APP range, which is left to applications, so no system message can be
    // mistaken for it.
    static constexpr UINT kDrive = WM_APP + 9;
    ModalDriver() {
        // The static local registers the class once per process. Each test builds its own driver,
        // and a second registration of the same name would fail.
        static const ATOM cls = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &ModalDriver::Proc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"ZrvModalDriver";
            return RegisterClassW(&wc);
        }();
        (void)cls;
        // A message-only window is never shown and is not found by enumerating top-level windows,
        // yet any message loop on this thread dispatches what is posted to it.
        window_ = CreateWindowExW(0, L"ZrvModalDriver", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        // Set only after creation, so the messages sent by CreateWindowExW arrive with no pointer
        // stored. Proc therefore reads it for kDrive alone.
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~ModalDriver() { DestroyWindow(window_); }
    // There is a single slot: a second call before the first message is dispatched replaces the
    // waiting function. Posting returns at once, so the caller can go on to open the modal window
    // that will run it.
    void Next(std::function<void()> drive) {
        drive_ = std::move(drive);
        PostMessageW(window_, kDrive, 0, 0);
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == kDrive) {
            auto* self = reinterpret_cast<ModalDriver*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
            // Moved to a local first, because the running function may call Next itself, as
            // AddOperator does. Assigning drive_ while it was being executed would destroy the
            // closure in use.
            auto drive = std::move(self->drive_);
            if (drive) drive();
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    HWND window_ = nullptr;
    std::function<void()> drive_;
};

// The message box of this thread now showing (titled with the program's name).
HWND MessageBoxWindow() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM out) -> BOOL {
            wchar_t title[64] = {};
            GetWindowTextW(w, title, 64);
            if (IsWindowVisible(w) && Narrow(title) == "Quillon辅助") {
                *reinterpret_cast<HWND*>(out) = w;
                // Stops the enumeration at the first match; with no match the result stays null.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

class OperatorList : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OleInitialize(nullptr); }
    // The settings file must exist before the store and the window are built on its folder. The
    // options hold plain pointers to store_ and profiles_, so both must outlive dialog_.
    void Open(const char* config) {
        std::ofstream(dir_ / "config.ini", std::ios::binary) << config;
        store_.emplace(dir_);
        profiles_.emplace(*store_, secrets_);
        MainWindowOptions options;
        options.store = &*store_;
        options.profiles = &*profiles_;
        options.createBrowser = false;
        options.clock = &clock_;
        dialog_.emplace(options);
        ASSERT_NE(dialog_->Create(), nullptr);
    }
    // The window goes first, while the object that serves its messages is still alive. The object
    // is then dropped before the members it points to.
    void TearDown() override {
        if (dialog_ && dialog_->Hwnd()) DestroyWindow(dialog_->Hwnd());
        dialog_.reset();
    }
    HWND Item(int id) const { return GetDlgItem(dialog_->Hwnd(), id); }
    std::vector<std::string> Entries() const {
        std::vector<std::string> out;
        const int n = static_cast<int>(SendMessageW(Item(IDC_OPERATOR), CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // CB_GETLBTEXT takes no buffer length, so an operator's name must fit in 127
            // characters plus the terminator.
            wchar_t text[128] = {};
            SendMessageW(Item(IDC_OPERATOR), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.push_back(Narrow(text));
        }
        return out;
    }
    std::string Address() const {
        wchar_t text[256] = {};
        GetWindowTextW(Item(IDC_ADDRESS), text, 256);
        return Narrow(text);
    }
    // "添加" as the player uses it: fills the dialog and confirms (closing the
    // success message) or cancels.
    void AddOperator(const std::string& name, const std::string& address, bool confirm) {
        // Queued before the click below, because that SendMessageW does not return until the add
        // dialog has closed. The strings are captured by copy.
        driver_.Next([&, name, address, confirm] {
            HWND d = GetLastActivePopup(dialog_->Hwnd());
            SetDlgItemTextW(d, IDC_ADD_SP_NAME, Widen(name).c_str());
            SetDlgItemTextW(d, IDC_ADD_SP_ADDRESS, Widen(address).c_str());
            if (confirm) {
                // The confirming click blocks while the success message is up, so its closing is
                // queued beforehand. The message box is looked up when this runs, not when it is
                // queued.
                driver_.Next([] { PostMessageW(MessageBoxWindow(), WM_COMMAND, IDOK, 0); });
                SendMessageW(GetDlgItem(d, IDC_ADD_SP_CONFIRM), BM_CLICK, 0, 0);
            } else {
                SendMessageW(GetDlgItem(d, IDCANCEL), BM_CLICK, 0, 0);
            }
        });
        SendMessageW(dialog_->Hwnd(), WM_COMMAND, MAKEWPARAM(IDC_ADD_OPERATOR, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Item(IDC_ADD_OPERATOR)));
    }

    // Members are built in this order and destroyed in reverse: the folder comes before the path
    // and store that use it, and the dialog goes before the stores.
    testing::TempFolder folder_{"ui"};
    const std::filesystem::path dir_ = folder_.Path();
    sim::TestOnlyProtectedStore secrets_;
    std::optional<IniStore> store_;
    std::optional<Profiles> profiles_;
    ManualClock clock_{UnixFromCivil(2026, 3, 7, 9, 5, 1)};
    std::optional<CZrvToolDlg> dialog_;
    ModalDriver driver_;
};

TEST_F(OperatorList, NoOperatorShowsHowToAddOne) {
    Open("[设置]\r\n启用ID=1\r\n");
    // The hint is a real list entry, so it counts as an item and can be selected at index 0.
    EXPECT_EQ(Entries(), std::vector<std::string>{Narrow(kNoOperatorHint)});
    EXPECT_EQ(SendMessageW(Item(IDC_OPERATOR), CB_GETCURSEL, 0, 0), 0);
    // Choosing the hint goes nowhere and stores nothing.
    SetWindowTextW(Item(IDC_ADDRESS), L"typed");
    // The notification is sent by hand, since a combo box sends CBN_SELCHANGE only for a choice
    // made by the user.
    SendMessageW(dialog_->Hwnd(), WM_COMMAND, MAKEWPARAM(IDC_OPERATOR, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Item(IDC_OPERATOR)));
    EXPECT_EQ(Address(), "typed");
    EXPECT_EQ(store_->ReadString(".\\setting1.ini", "yys", "id"), "0");

    AddOperator("甲服", "http://a.example", true);
    EXPECT_EQ(Entries(), std::vector<std::string>{"甲服"});
}

TEST_F(OperatorList, AddingRefillsTheListAndLoadsThePageOnlyOnOkWhileStopped) {
    Open("[设置]\r\n启用ID=1\r\n[sp]\r\nsp1=http://a.example\r\n[spn]\r\nspn1=甲服\r\n");
    EXPECT_EQ(Address(), "http://a.example");
    struct Case {
        const char* what;
        bool confirm;
        bool running;
        bool loads;
    } cases[] = {
        {"cancel", false, false, false},
        {"ok during a run", true, true, false},
        {"ok while stopped", true, false, true},
    };
    std::vector<std::string> expected = {"甲服"};
    int n = 0;
    // The cases share one window, so the list grows: 甲服 after the cancel, then 服2 is added, then
    // 服3. The cancelled case uses up 服1, which must not appear.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The address box shows the page that is loaded (or what the player typed).
        SetWindowTextW(Item(IDC_ADDRESS), L"typed");
        // An enabled stop button is how this test puts the window into the state of a run going
        // on.
        dialog_->EnableButton(IDC_STOP, c.running);
        const std::string name = "服" + std::to_string(++n);
        AddOperator(name, "http://new" + std::to_string(n), c.confirm);
        if (c.confirm) expected.push_back(name);
        EXPECT_EQ(Entries(), expected);
        EXPECT_EQ(SendMessageW(Item(IDC_OPERATOR), CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(Address(), c.loads ? "http://a.example" : "typed");
    }
}

}  // namespace
}  // namespace zrv::ui
