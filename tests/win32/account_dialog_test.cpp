// The account dialog and the operator dialog under Wine, driven with messages
// from inside their modal loops.
#include "ui/account_dialog.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dialog_test_host.h"
#include "png_writer.h"
#include "settings/secret_store.h"
#include "settings/text_codec.h"
#include "ui/add_sp.h"
#include "ui/settings_dialog.h"
#include "ui/settings_resource.h"
#include "ui/tab_page_common.h"

namespace zrv::ui {
namespace {

using test::DialogTestHost;
using ::testing::ElementsAre;

std::string ItemText(HWND dialog, int id) {
    return WindowTextOf(GetDlgItem(dialog, id));
}
// Replaces the whole text of the control without keystrokes, so a test can also put in values that
// a player could not type.
void SetItem(HWND dialog, int id, const std::string& text) {
    SetDlgItemTextW(dialog, id, Wide(text).c_str());
}
// SendMessageW returns after the button's handler has finished, including any modal loop that
// handler runs. Drivers can therefore check the outcome on the next line. On a check box the click
// flips the state, so its starting state matters.
void Click(HWND dialog, int id) {
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

class AccountDialogTest : public ::testing::Test {
protected:
    // The driver is queued before DoModal, which blocks until the dialog ends; its message is
    // dispatched by the dialog's own loop. Capturing `dialog` and `drive` by reference works
    // because both outlive DoModal. If the driver leaves the dialog open, the host posts Cancel,
    // so the result tells whether the dialog ended by itself.
    INT_PTR RunAccount(const std::function<void(HWND)>& drive) {
        AccountDialog dialog(host);
        // Shown at once, so that a dialog that ended (hidden) is told apart.
        host.DriveNextDialog([&] {
            ShowWindow(dialog.Handle(), SW_SHOW);
            drive(dialog.Handle());
        });
        return dialog.DoModal(host.Window());
    }
    INT_PTR RunAddSp(const std::function<void(HWND)>& drive) {
        AddSp dialog(host);
        host.DriveNextDialog([&] {
            ShowWindow(dialog.Handle(), SW_SHOW);
            drive(dialog.Handle());
        });
        return dialog.DoModal(host.Window());
    }

    // One host, with its own fresh settings folder, serves a whole test. Several dialogs run in a
    // loop share its files, messages and counters, so such tests clear what they compare.
    DialogTestHost host;
};

TEST_F(AccountDialogTest, OkStoresThePasswordProtectedAndLabelsTheProfile) {
    INT_PTR result = RunAccount([&](HWND d) {
        EXPECT_EQ(ItemText(d, IDC_ACCOUNT_USER), "");  // an empty account decodes to empty text
        EXPECT_EQ(ItemText(d, IDC_ACCOUNT_HOUR), "0");
        SetItem(d, IDC_ACCOUNT_USER, "player7");
        SetItem(d, IDC_ACCOUNT_PASSWORD, "s3cret!");
        SetItem(d, IDC_ACCOUNT_ZONE, "12");
        Click(d, IDC_ACCOUNT_AUTO_LOGIN);
        Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    const std::string stored = host.Read("账号信息", "密码");
    // "0" is what a read gives for a key that is missing, so this shows that something was stored
    // at all. The next two checks then rule out plain Base64 and the raw text.
    EXPECT_NE(stored, "0");
    EXPECT_NE(stored, Base64Encode("s3cret!"));
    EXPECT_EQ(stored.find("s3cret"), std::string::npos);
    // The user name is merely encoded, unlike the password. The label in config.ini below holds it
    // as plain text, under the number of the profile.
    EXPECT_EQ(host.Read("账号信息", "用户名"), Base64Encode("player7"));
    EXPECT_EQ(host.Read("账号信息", "自动登录"), "1");
    EXPECT_EQ(host.Read("设置", "配置1", ".\\config.ini"), "player7");
    // What the auto-login reads.
    AccountRecord account = host.ProfileState().ReadAccount();
    // Reading back through the profile proves that the protected form can be undone, not just that
    // it looks different in the file.
    EXPECT_EQ(account.password, "s3cret!");
    EXPECT_EQ(account.zone, "12");
    EXPECT_EQ(host.accountSaved, 1);
    EXPECT_TRUE(host.armed.empty());
    EXPECT_EQ(host.Read("定时挂机", "启用"), "0");
}

TEST_F(AccountDialogTest, OlderFileWithPlainBase64PasswordLoadsAndIsProtectedOnItsFirstRead) {
    // User name, password and zone are Base64 in the file, the remaining values plain. WriteIni
    // also clears the store's cache, so the dialog reads this text and not an earlier state.
    host.WriteIni("setting1.ini", "[账号信息]\r\n用户名=" + Base64Encode("old") + "\r\n密码=" + Base64Encode("pw2012") +
                                      "\r\n区号=" + Base64Encode("3") +
                                      "\r\n自动登录=1\r\n"
                                      "[定时挂机]\r\n小时=6\r\n分=30\r\n启用=1\r\n");
    RunAccount([&](HWND d) {
        // Opening the dialog read it: the file no longer holds it merely encoded.
        EXPECT_NE(host.Read("账号信息", "密码"), Base64Encode("pw2012"));
        EXPECT_EQ(ItemText(d, IDC_ACCOUNT_USER), "old");
        EXPECT_EQ(ItemText(d, IDC_ACCOUNT_PASSWORD), "pw2012");
        EXPECT_EQ(ItemText(d, IDC_ACCOUNT_ZONE), "3");
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_ACCOUNT_AUTO_LOGIN), BST_CHECKED);
        // The file says armed, but after a restart nothing is: the box shows
        // what is armed, the time what was saved.
        EXPECT_EQ(ItemText(d, IDC_ACCOUNT_HOUR), "6");
        EXPECT_EQ(ItemText(d, IDC_ACCOUNT_MINUTE), "30");
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_ACCOUNT_TIMED), BST_UNCHECKED);
        Click(d, IDC_ACCOUNT_TIMED);
        Click(d, IDOK);
    });
    EXPECT_EQ(host.ProfileState().ReadAccount().password, "pw2012");
    EXPECT_EQ(host.ProfileState().ReadAccount().passwordForm, StoredPasswordForm::kProtected);
    EXPECT_THAT(host.messages, ElementsAre("恭喜你,设置成功!"));
    // The time was never touched in the dialog: ticking the box arms the 6:30 loaded from the
    // file.
    EXPECT_THAT(host.armed, ElementsAre(std::pair<int, int>(6, 30)));
    EXPECT_EQ(host.Read("定时挂机", "启用"), "1");
}

TEST_F(AccountDialogTest, TheBoxShowsTheArmedTimedStartAndUntickingDisarmsIt) {
    host.WriteIni("setting1.ini", "[定时挂机]\r\n小时=6\r\n分=30\r\n启用=0\r\n");
    // Set directly and not through ArmTimedStart, so `armed` stays empty and any entry found in it
    // later would come from the dialog. The time differs from the 6:30 in the file to show which
    // of the two wins.
    host.armedNow = std::pair<int, int>(21, 5);
    RunAccount([&](HWND d) {
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_ACCOUNT_TIMED), BST_CHECKED);
        EXPECT_EQ(ItemText(d, IDC_ACCOUNT_HOUR), "21");
        // Shown without a leading zero, as the plain number 5.
        EXPECT_EQ(ItemText(d, IDC_ACCOUNT_MINUTE), "5");
        Click(d, IDC_ACCOUNT_TIMED);
        Click(d, IDOK);
    });
    // The host counts a disarm just when something was armed, so 1 means that the live start was
    // really taken away, not that an idle call was made.
    EXPECT_EQ(host.disarmed, 1);
    EXPECT_FALSE(host.armedNow.has_value());
    EXPECT_TRUE(host.armed.empty());
    EXPECT_EQ(host.Read("定时挂机", "启用"), "0");
}

TEST_F(AccountDialogTest, TimedStartOutsideTheDayIsRefusedSayingWhichFieldIsWrong) {
    // Hours run from 0 to 23 and minutes from 0 to 59. The table holds the first value past each
    // end, 24 and 60, and the last good pair, 23:59, besides 0:0. "x" with an empty minute makes
    // both fields wrong at once.
    struct Case {
        const char* hour;
        const char* minute;
        bool hourWrong, minuteWrong;
    } cases[] = {
        {"", "30", true, false},  // letters typed in the box leave it empty
        {"24", "0", true, false},  {"7", "99", false, true},   {"7", "60", false, true}, {"x", "", true, true},
        {"123", "5", true, false}, {"23", "59", false, false}, {"0", "0", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hour) + ":" + c.minute);
        // Messages and armed starts gather in the shared host, and the checks below expect those
        // of one case. What is armed now is deliberately not part of this reset; see the tick
        // further down.
        host.messages.clear();
        host.armed.clear();
        const bool wrong = c.hourWrong || c.minuteWrong;
        INT_PTR result = RunAccount([&](HWND d) {
            SetItem(d, IDC_ACCOUNT_USER, "p");
            SetItem(d, IDC_ACCOUNT_HOUR, c.hour);
            SetItem(d, IDC_ACCOUNT_MINUTE, c.minute);
            // The box opens ticked when an earlier case has armed a start: after 23:59 is
            // accepted, the case 0:0 finds it so. A blind click would then untick it and disarm
            // instead of arming.
            if (IsDlgButtonChecked(d, IDC_ACCOUNT_TIMED) != BST_CHECKED) Click(d, IDC_ACCOUNT_TIMED);
            Click(d, IDOK);
            // An accepted time has already ended the dialog at this point, so the checks for a
            // refusal and the Cancel do not apply.
            if (!wrong) return;
            EXPECT_TRUE(IsWindowVisible(d)) << "still open";
            // A failed ASSERT returns from this lambda alone. The dialog would still be open then,
            // and the Cancel posted by the host lets DoModal return instead of hanging the test.
            ASSERT_EQ(host.messages.size(), 1u);
            // The message must name a field exactly when that field is wrong, so naming both every
            // time would fail as well.
            EXPECT_EQ(host.messages[0].find("小时") != std::string::npos, c.hourWrong);
            EXPECT_EQ(host.messages[0].find("分钟") != std::string::npos, c.minuteWrong);
            // When both fields are wrong, the focus goes to the hour, the first of the two.
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.hourWrong ? IDC_ACCOUNT_HOUR : IDC_ACCOUNT_MINUTE);
            Click(d, IDCANCEL);
        });
        EXPECT_EQ(result, wrong ? IDCANCEL : IDOK);
        if (wrong) {
            EXPECT_TRUE(host.armed.empty());
            // accountSaved is not reset between cases, so this holds because the refused times all
            // stand before the accepted ones in the table. Add new refused cases ahead of 23:59.
            EXPECT_EQ(host.accountSaved, 0) << "nothing saved";
        } else {
            EXPECT_THAT(host.messages, ElementsAre("恭喜你,设置成功!"));
            EXPECT_EQ(host.armed.size(), 1u);
        }
    }
}

// The message box a player sees for a wrong minute, pictured in the build tree.
TEST_F(AccountDialogTest, TimedStartErrorIsPictured) {
    // ShowMessage normally just records the text; with this flag it also opens the system's box,
    // which blocks the OK handler until something closes it.
    host.realMessageBoxes = true;
    RunAccount([&](HWND d) {
        SetItem(d, IDC_ACCOUNT_HOUR, "7");
        SetItem(d, IDC_ACCOUNT_MINUTE, "99");
        Click(d, IDC_ACCOUNT_TIMED);
        // Queued before OK is pressed, as the box's own loop has to dispatch it. The host empties
        // its driver slot before it calls the outer driver, so a second one can be stored from
        // inside the first.
        host.DriveNextDialog([&] {
            HWND box = GetLastActivePopup(host.Window());
            // If no box had opened, the last active popup would still be the account dialog, and
            // the picture and the posted OK would go to the wrong window.
            ASSERT_NE(box, d);
            wchar_t title[64] = {};
            GetWindowTextW(box, title, 64);
            EXPECT_EQ(Narrow(title), "Quillon辅助");
            // Paints the box and its children at once. The driver runs inside the box's message
            // loop, so a pending paint might otherwise not be done when the picture is taken.
            RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            EXPECT_TRUE(test::SaveWindowPng(box, "timed_start_error.png"));
            // Posted, not sent, so that the box closes after this driver has returned.
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        Click(d, IDOK);  // the message box runs its own loop until the driver closes it
        EXPECT_TRUE(IsWindowVisible(d)) << "still open";
        Click(d, IDCANCEL);
    });
    EXPECT_TRUE(host.armed.empty());
}

TEST_F(AccountDialogTest, PasswordProtectedElsewhereShowsEmptyAndTellsThePlayer) {
    // A store made under another name stands for another Windows user: the host's own store cannot
    // undo what this one protected.
    sim::TestOnlyProtectedStore elsewhere("another user");
    host.WriteIni("setting1.ini", "[账号信息]\r\n用户名=" + Base64Encode("copied") +
                                      "\r\n密码=" + *EncodeStoredPassword(elsewhere, "their secret") + "\r\n");
    RunAccount([&](HWND d) {
        EXPECT_EQ(ItemText(d, IDC_ACCOUNT_USER), "copied");
        EXPECT_EQ(ItemText(d, IDC_ACCOUNT_PASSWORD), "");
        // The message is already there before any button is pressed, so it comes from opening the
        // dialog. The user name, which is not protected, still loads.
        EXPECT_THAT(host.messages, ElementsAre(Narrow(kUnreadablePasswordMessage)));
        SetItem(d, IDC_ACCOUNT_PASSWORD, "mine");
        Click(d, IDOK);
    });
    EXPECT_EQ(host.ProfileState().ReadAccount().password, "mine");
}

TEST_F(AccountDialogTest, AccountThatCannotBeWrittenSaysSoStaysOpenAndLabelsNothing) {
    host.WriteIni("setting1.ini", "[账号信息]\r\n自动登录=0\r\n");
    // The file has to exist before it can be made read-only, hence the small file written above.
    // From here on a save to it fails.
    SetFileAttributesW((host.Dir() / "setting1.ini").c_str(), FILE_ATTRIBUTE_READONLY);
    INT_PTR result = RunAccount([&](HWND d) {
        SetItem(d, IDC_ACCOUNT_USER, "unsaved");
        SetItem(d, IDC_ACCOUNT_PASSWORD, "pw");
        Click(d, IDOK);
        EXPECT_TRUE(IsWindowVisible(d)) << "still open";
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].find("账号未能保存"), std::string::npos);
        EXPECT_NE(host.messages[0].find("setting1.ini"), std::string::npos);
        // Keeps this failure apart from the one in FailedProtectionStoresNoPassword, where the
        // file can be written but the password cannot be protected.
        EXPECT_EQ(host.messages[0].find("加密"), std::string::npos) << "not the protection's fault";
        // The typed text survives the failed save, so the player can try again without entering it
        // anew.
        EXPECT_EQ(ItemText(d, IDC_ACCOUNT_USER), "unsaved");
        Click(d, IDCANCEL);
    });
    // Lifted again because Windows refuses to delete a read-only file, and the test folder has to
    // be removable.
    SetFileAttributesW((host.Dir() / "setting1.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(result, IDCANCEL);
    // "0" here means no label was written: the profile must not be named after an account that was
    // not saved.
    EXPECT_EQ(host.Read("设置", "配置1", ".\\config.ini"), "0");
    EXPECT_EQ(host.accountSaved, 0);
}

TEST_F(AccountDialogTest, CancelWritesNothing) {
    RunAccount([&](HWND d) {
        SetItem(d, IDC_ACCOUNT_USER, "someone");
        Click(d, IDCANCEL);
    });
    // Shows that opening the dialog on a missing file does not create it either.
    EXPECT_FALSE(std::filesystem::exists(host.Dir() / "setting1.ini"));
    EXPECT_EQ(host.accountSaved, 0);
}

TEST_F(AccountDialogTest, FailedProtectionStoresNoPassword) {
    host.secrets_.SetFailing(true);
    RunAccount([&](HWND d) {
        SetItem(d, IDC_ACCOUNT_USER, "u");
        SetItem(d, IDC_ACCOUNT_PASSWORD, "plain-pass");
        Click(d, IDOK);
    });
    std::string file = host.ReadBytes("setting1.ini");
    // The file is UTF-16LE behind a two-byte mark. Skipping the mark and halving the remaining
    // bytes gives the count of 16-bit units: 102 bytes make 50. The file must hold at least the
    // mark, or the unsigned subtraction wraps around.
    std::u16string text(reinterpret_cast<const char16_t*>(file.data() + 2), (file.size() - 2) / 2);
    // Searches the whole file instead of the password key, so a fallback to plain Base64 is caught
    // wherever it was written.
    EXPECT_EQ(Utf16ToUtf8(text).find(Base64Encode("plain-pass")), std::string::npos);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("密码未能加密保存"), std::string::npos);
    // The account itself was saved and is named in the drop-down.
    EXPECT_EQ(host.Read("设置", "配置1", ".\\config.ini"), "u");
}

TEST_F(AccountDialogTest, SettingsDialogButtonOpensTheAccountDialog) {
    WSettingDialog settings(host);
    host.DriveNextDialog([&] {
        // The account dialog is modal inside the settings dialog's handler:
        // queue its driver first, then press the button.
        host.DriveNextDialog([&] {
            HWND account = GetLastActivePopup(host.Window());
            wchar_t caption[32] = {};
            GetWindowTextW(account, caption, 32);
            EXPECT_EQ(Narrow(caption), "账号设置");
            SetItem(account, IDC_ACCOUNT_USER, "viaSettings");
            Click(account, IDOK);
        });
        // Does not return until the account dialog has ended, as that dialog runs inside the
        // button's handler. The Cancel on the next line therefore reaches the settings dialog when
        // it is the one in front again.
        SendMessageW(GetDlgItem(settings.Handle(), IDC_SET_MAIN_ACCOUNT), BM_CLICK, 0, 0);
        SendMessageW(GetDlgItem(settings.Handle(), IDCANCEL), BM_CLICK, 0, 0);
    });
    settings.DoModal();
    // The label is there although the settings dialog was cancelled: the account dialog saves on
    // its own OK, independently of its parent.
    EXPECT_EQ(host.Read("设置", "配置1", ".\\config.ini"), "viaSettings");
}

TEST_F(AccountDialogTest, OperatorGoesToTheFirstFreeSlot) {
    // Slot 3 has a name but no address. The expected result shows that a missing address makes a
    // slot free, and that the leftover name C is replaced along with it.
    host.WriteIni("config.ini",
                  "[sp]\r\nsp1=http://a\r\nsp2=http://b\r\nsp4=http://d\r\n[spn]\r\nspn1=A\r\nspn2=B\r\nspn3=C\r\n"
                  "spn4=D\r\n");
    INT_PTR result = RunAddSp([&](HWND d) {
        SetItem(d, IDC_ADD_SP_NAME, "新区");
        SetItem(d, IDC_ADD_SP_ADDRESS, "http://new");
        Click(d, IDC_ADD_SP_CONFIRM);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(host.Read("sp", "sp3", ".\\config.ini"), "http://new");
    EXPECT_EQ(host.Read("spn", "spn3", ".\\config.ini"), "新区");
    EXPECT_THAT(host.messages, ElementsAre("添加成功，下次就不用手动啦！"));
    // Still four entries, 1 to 4: the gap was filled and nothing was added after sp4.
    EXPECT_EQ(host.ProfileState().OperatorList().size(), 4u);
}

TEST_F(AccountDialogTest, OperatorDialogRefusesEmptyFieldsAndFullLists) {
    struct Case {
        const char* name;
        const char* address;
        const char* message;
        int focus;
    } cases[] = {
        {"only a name", "", "请填写游戏网址。", IDC_ADD_SP_ADDRESS},
        {"", "http://only.address", "请填写显示名称。", IDC_ADD_SP_NAME},
        {"  ", "", "请填写显示名称和游戏网址。", IDC_ADD_SP_NAME},
    };
    // The name of two blanks counts as empty. When both fields are missing, the message names both
    // and the focus goes to the name, the first of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        host.messages.clear();
        RunAddSp([&](HWND d) {
            SetItem(d, IDC_ADD_SP_NAME, c.name);
            SetItem(d, IDC_ADD_SP_ADDRESS, c.address);
            Click(d, IDC_ADD_SP_CONFIRM);
            EXPECT_TRUE(IsWindowVisible(d)) << "still open";
            EXPECT_THAT(host.messages, ElementsAre(c.message));
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focus);
            Click(d, IDCANCEL);
        });
    }
    // Three refusals have left no file behind, neither from opening the dialog nor from pressing
    // the button.
    EXPECT_FALSE(std::filesystem::exists(host.Dir() / "config.ini"));
    host.messages.clear();

    std::string full = "[sp]\r\n";
    // Fills all 100 slots with both an address and a name, since a slot without an address would
    // count as free and take the new entry.
    for (int n = 1; n <= 100; ++n) full += "sp" + std::to_string(n) + "=x\r\n";
    full += "[spn]\r\n";
    for (int n = 1; n <= 100; ++n) full += "spn" + std::to_string(n) + "=y\r\n";
    host.WriteIni("config.ini", full);
    // Read back after writing, so that the comparison below is byte for byte and would notice even
    // a rewrite that changes just the layout.
    const std::string before = host.ReadBytes("config.ini");
    // The driver ends without a Cancel; the host posts one if the dialog is still up, so DoModal
    // returns in either case.
    RunAddSp([&](HWND d) {
        SetItem(d, IDC_ADD_SP_NAME, "n");
        SetItem(d, IDC_ADD_SP_ADDRESS, "a");
        Click(d, IDC_ADD_SP_CONFIRM);
    });
    EXPECT_EQ(host.ReadBytes("config.ini"), before);
    EXPECT_THAT(host.messages, ElementsAre("运营商列表已满（最多 100 个），没有添加。"));
}

TEST_F(AccountDialogTest, OperatorThatCannotBeWrittenSaysSoAndStaysOpen) {
    host.WriteIni("config.ini", "[sp]\r\nsp1=http://a\r\n[spn]\r\nspn1=A\r\n");
    SetFileAttributesW((host.Dir() / "config.ini").c_str(), FILE_ATTRIBUTE_READONLY);
    INT_PTR result = RunAddSp([&](HWND d) {
        SetItem(d, IDC_ADD_SP_NAME, "新区");
        SetItem(d, IDC_ADD_SP_ADDRESS, "http://new");
        Click(d, IDC_ADD_SP_CONFIRM);
        EXPECT_TRUE(IsWindowVisible(d)) << "still open";
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].find("config.ini"), std::string::npos);
        // Made writable while the dialog is still open, so the second press retries with the text
        // already in the fields. That it lands in slot 2 also shows that the failed try used up no
        // slot.
        SetFileAttributesW((host.Dir() / "config.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
        Click(d, IDC_ADD_SP_CONFIRM);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(host.Read("spn", "spn2", ".\\config.ini"), "新区");
}

}  // namespace
}  // namespace zrv::ui
