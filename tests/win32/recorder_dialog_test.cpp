// The stage-title recorder as a player opens it: from the main window's
// system menu, over the stage map of the simulated game.
#include "ui/recorder_dialog.h"

#include <windows.h>

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <ole2.h>
#include <optional>
#include <string>

#include "platform/win32/text.h"
#include "png_writer.h"
#include "recognition/recorded_tables.h"
#include "settings/ini_store.h"
#include "settings/profiles.h"
#include "settings/signature_file.h"
#include "sim/screen_campaign.h"
#include "sim/test_only_protected_store.h"
#include "support/temp_folder.h"
#include "ui/main_dialog.h"
#include "ui/resource.h"

namespace zrv::ui {
namespace {

using win32::Narrow;

// Longer text is cut to 511 characters, which is ample for the captions, status lines and values
// compared here.
std::string Text(HWND w) {
    wchar_t buffer[512] = {};
    GetWindowTextW(w, buffer, 512);
    return Narrow(buffer);
}
std::string ClassOf(HWND w) {
    wchar_t buffer[128] = {};
    GetClassNameW(w, buffer, 128);
    return Narrow(buffer);
}
std::string Selection(HWND combo) {
    const LRESULT i = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    // With nothing selected the result is an empty string, so a comparison fails plainly instead
    // of reading a bad index.
    if (i == CB_ERR) return {};
    wchar_t buffer[256] = {};
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    return Narrow(buffer);
}

// Runs `drive` once the recorder shows (a thread timer is dispatched by its
// modal loop), then closes whatever is left of the dialog.
std::function<void(HWND)> gDrive;
// Counts timer ticks without a visible dialog; OpenRecorder resets it for each opening.
int gDriveTries = 0;
// At 10 ms a tick the wait is about two seconds. On the 200th tick the function goes on even
// without a dialog and passes null to the drive, which is why each drive first asserts its handle.
void CALLBACK DriveTimer(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = FindWindowW(L"#32770", L"记录关卡标题");
    if ((dialog == nullptr || !IsWindowVisible(dialog)) && ++gDriveTries < 200) return;  // not shown yet
    // Stopped before the drive runs, so that messages pumped during the drive cannot enter this
    // callback again.
    KillTimer(nullptr, id);
    auto drive = std::move(gDrive);
    gDrive = nullptr;
    if (drive) drive(dialog);
    // Posted rather than sent, so this callback returns to the modal loop first. A drive that
    // fails or leaves the dialog open thus still lets DoModal return, with IDCANCEL.
    if (dialog != nullptr && IsWindow(dialog)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

class RecorderDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OleInitialize(nullptr); }

    // Wires the surface to the simulated game and the window to the stores. These are borrowed
    // pointers to fixture members, so the members must stay declared ahead of their users.
    RecorderDialogTest() {
        surface_.backend = &bench_.Surface();
        surface_.clock = &clock_;
        surface_.random = &random_;
        surface_.running = &running_;
        surface_.SetRenderWindow(bench_.Surface().Render());
        profiles_.emplace(store_, secrets_);
        MainWindowOptions options;
        options.store = &store_;
        options.profiles = &*profiles_;
        options.clock = &clock_;
        options.screenshotDirectory = folder_.Path().wstring();
        MainWindowHooks hooks;
        // The timer has to start before DoModal, which blocks until the dialog closes. It belongs
        // to no window, so its ticks reach whichever loop runs on this thread. Each opening
        // appends one result.
        hooks.recordTitles = [this](HWND owner) {
            RecorderDialog recorder(surface_, store_, tables_);
            SetTimer(nullptr, 0, 10, DriveTimer);
            results_.push_back(recorder.DoModal(owner));
        };
        main_.emplace(options, std::move(hooks));
    }
    // The window is created here and not in the constructor, because a fatal assertion needs a
    // function returning void.
    void SetUp() override {
        ASSERT_NE(main_->Create(), nullptr);
        ShowWindow(main_->Hwnd(), SW_SHOWNOACTIVATE);
    }
    void TearDown() override {
        if (main_ && main_->Hwnd()) DestroyWindow(main_->Hwnd());
        main_.reset();
    }
    // The player picks the system menu's entry; `drive` runs with the
    // recorder up.
    void OpenRecorder(std::function<void(HWND)> drive) {
        // The drive and counter must be ready before the send, which returns only once the
        // recorder has closed. Drives may therefore capture the test's locals by reference.
        gDrive = std::move(drive);
        gDriveTries = 0;
        SendMessageW(main_->Hwnd(), WM_SYSCOMMAND, IDM_RECORD_TITLES, 0);
    }
    static HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
    static void Press(HWND dialog, int id) { SendMessageW(Item(dialog, id), BM_CLICK, 0, 0); }
    // CB_SETCURSEL changes the selection silently, so the notification a player's choice would
    // cause is sent after it.
    static void Choose(HWND dialog, int id, int index) {
        SendMessageW(Item(dialog, id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(dialog, id)));
    }
    // Loads the file afresh on each call, so it shows what was really written and not what tables_
    // holds. The entry is copied into a string before the loaded tables go away.
    std::string Stored(int stage, int variant) const {
        return std::string(LoadSignatureFile(store_).tables.Entry(RecordedTable::StageTitleSignatures, stage, variant));
    }

    testing::TempFolder folder_{"recorder"};
    IniStore store_{folder_.Path()};
    sim::TestOnlyProtectedStore secrets_;
    std::optional<Profiles> profiles_;
    ManualClock clock_{UnixFromCivil(2026, 3, 7, 9, 5, 1)};
    RandomSource random_{3};
    std::atomic<bool> running_{true};
    sim::CampaignBench bench_{clock_};
    GameSurface surface_;
    RecordedTablesHolder tables_;
    std::optional<CZrvToolDlg> main_;
    std::vector<INT_PTR> results_;
};

// Follows one successful recording from the menu entry to the stored value, checking that file and
// shared tables change only after OK.
TEST_F(RecorderDialogTest, SystemMenuOpensItWithEveryControlAndTheTitleRead) {
    HMENU menu = GetSystemMenu(main_->Hwnd(), FALSE);
    wchar_t entry[64] = {};
    ASSERT_GT(GetMenuStringW(menu, IDM_RECORD_TITLES, entry, 64, MF_BYCOMMAND), 0);
    EXPECT_EQ(Narrow(entry), "记录关卡标题...");

    // The map must show the stage before the recorder opens, since the dialog takes its first
    // reading on opening.
    bench_.ShowStage(12, 1);
    // An assertion that fails inside the lambda leaves only the lambda, so this flag shows that
    // its body got past the null check.
    bool driven = false;
    OpenRecorder([&](HWND d) {
        ASSERT_NE(d, nullptr);
        driven = true;
        EXPECT_EQ(GetWindow(d, GW_OWNER), main_->Hwnd());
        struct Control {
            int id;
            const char* cls;
            const char* caption;  // null: not compared
        };
        const Control controls[] = {
            {IDC_RECORDER_TABLE, "ComboBox", nullptr},
            {IDC_RECORDER_INDEX, "ComboBox", nullptr},
            {IDC_RECORDER_VARIANT, "ComboBox", nullptr},
            {IDC_RECORDER_READ, "Button", "读取"},
            {IDC_RECORDER_VALUE, "Edit", nullptr},
            {IDC_RECORDER_STATUS, "Static", nullptr},
            {IDOK, "Button", "确定"},
            {IDCANCEL, "Button", "取消"},
        };
        for (const Control& c : controls) {
            HWND w = Item(d, c.id);
            ASSERT_NE(w, nullptr) << c.id;
            EXPECT_EQ(ClassOf(w), c.cls) << c.id;
            EXPECT_TRUE(IsWindowVisible(w)) << c.id;
            if (c.caption) {
                EXPECT_EQ(Text(w), c.caption) << c.id;
            }
        }
        EXPECT_EQ(Selection(Item(d, IDC_RECORDER_TABLE)), "关卡标题（StageTitleSignatures）");
        EXPECT_EQ(SendMessageW(Item(d, IDC_RECORDER_TABLE), CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(SendMessageW(Item(d, IDC_RECORDER_INDEX), CB_GETCOUNT, 0, 0), 55);
        EXPECT_EQ(Selection(Item(d, IDC_RECORDER_VARIANT)), "1");
        // What the map shows was read at once, in the value box.
        const std::string value = Text(Item(d, IDC_RECORDER_VALUE));
        EXPECT_GT(value.size(), 20u);
        EXPECT_EQ(value.find_first_not_of("0123456789"), std::string::npos) << value;
        EXPECT_EQ(Text(Item(d, IDC_RECORDER_STATUS)), "已读取。按“确定”保存。");

        // List position and stage number agree: index 12 is the entry that starts with "12".
        // Choosing it keeps the value already read, which OK then saves under that stage.
        Choose(d, IDC_RECORDER_INDEX, 12);
        EXPECT_EQ(Selection(Item(d, IDC_RECORDER_INDEX)), "12 马腾势力-西凉之战");
        // Forces painting now. The picture is copied from the screen, and the modal loop cannot
        // paint while this drive is running.
        RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        EXPECT_TRUE(test::SaveWindowPng(d, "recorder_dialog.png"));
        EXPECT_TRUE(Stored(12, 1).empty()) << "nothing is written before OK";
        Press(d, IDOK);
        EXPECT_FALSE(IsWindowVisible(d));
    });
    EXPECT_TRUE(driven);
    ASSERT_EQ(results_.size(), 1u);
    EXPECT_EQ(results_[0], IDOK);
    EXPECT_FALSE(Stored(12, 1).empty());
    // OK must also refresh the tables in memory, so that the new title is usable without loading
    // the file again.
    EXPECT_EQ(std::string(tables_.Get()->Entry(RecordedTable::StageTitleSignatures, 12, 1)), Stored(12, 1));
}

// Two openings share one store: the first ends by saving stage 7, and the second tries to save
// that same title as stage 8.
TEST_F(RecorderDialogTest, BlankReadingAndDuplicateAreRefusedAndTheDialogStays) {
    // The map is not open: nothing to read.
    OpenRecorder([&](HWND d) {
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Text(Item(d, IDC_RECORDER_VALUE)), "");
        EXPECT_EQ(Text(Item(d, IDC_RECORDER_STATUS)), "没有读到内容：请先打开副本地图。");
        Press(d, IDOK);
        EXPECT_TRUE(IsWindowVisible(d)) << "a blank reading is not stored";

        // The player opens the map and reads again: stage 7 is stored.
        bench_.ShowStage(7, 1);
        // The failed OK left the dialog usable, so a new reading replaces both the blank value and
        // the status text.
        Press(d, IDC_RECORDER_READ);
        EXPECT_EQ(Text(Item(d, IDC_RECORDER_STATUS)), "已读取。按“确定”保存。");
        Choose(d, IDC_RECORDER_INDEX, 7);
        Press(d, IDOK);
    });
    ASSERT_EQ(results_.size(), 1u);
    EXPECT_EQ(results_[0], IDOK);
    const std::string seven = Stored(7, 1);
    ASSERT_FALSE(seven.empty());

    // The same title offered as stage 8: refused, nothing written.
    OpenRecorder([&](HWND d) {
        ASSERT_NE(d, nullptr);
        // The map still shows stage 7, so the reading taken on opening equals the stored title.
        // Only the target stage differs.
        Choose(d, IDC_RECORDER_INDEX, 8);
        Press(d, IDOK);
        EXPECT_TRUE(IsWindowVisible(d));
        // The refusal has to name the stage that already holds the title, hence the search for a
        // 7.
        EXPECT_NE(Text(Item(d, IDC_RECORDER_STATUS)).find('7'), std::string::npos)
            << Text(Item(d, IDC_RECORDER_STATUS));
    });
    ASSERT_EQ(results_.size(), 2u);
    // The refused OK did not end the dialog; the cancel posted by DriveTimer after the drive did.
    EXPECT_EQ(results_[1], IDCANCEL);
    EXPECT_TRUE(Stored(8, 1).empty());
    EXPECT_EQ(Stored(7, 1), seven);
}

}  // namespace
}  // namespace zrv::ui
