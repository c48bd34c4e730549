// The account dialog and the operator dialog under Wine, driven with messages
// from inside their modal loops.
#include "ui/account_dialog.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dialog_test_host.h"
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
void SetItem(HWND dialog, int id, const std::string& text) {
    SetDlgItemTextW(dialog, id, Wide(text).c_str());
}
void Click(HWND dialog, int id) {
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

class AccountDialogTest : public ::testing::Test {
protected:
    INT_PTR RunAccount(const std::function<void(HWND)>& drive) {
        AccountDialog dialog(host);
        host.DriveNextDialog([&] { drive(dialog.Handle()); });
        return dialog.DoModal(host.Window());
    }
    INT_PTR RunAddSp(const std::function<void(HWND)>& drive) {
        AddSp dialog(host);
        host.DriveNextDialog([&] { drive(dialog.Handle()); });
        return dialog.DoModal(host.Window());
    }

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
    EXPECT_NE(stored, "0");
    EXPECT_NE(stored, Base64Encode("s3cret!"));
    EXPECT_EQ(stored.find("s3cret"), std::string::npos);
    EXPECT_EQ(host.Read("账号信息", "用户名"), Base64Encode("player7"));
    EXPECT_EQ(host.Read("账号信息", "自动登录"), "1");
    EXPECT_EQ(host.Read("设置", "配置1", ".\\config.ini"), "player7");
    // What the auto-login reads.
    AccountRecord account = host.ProfileState().ReadAccount();
    EXPECT_EQ(account.password, "s3cret!");
    EXPECT_EQ(account.zone, "12");
    EXPECT_EQ(host.accountSaved, 1);
    EXPECT_TRUE(host.armed.empty());
    EXPECT_EQ(host.Read("定时挂机", "启用"), "0");
}

TEST_F(AccountDialogTest, OlderFileWithPlainBase64PasswordStillLoads) {
    host.WriteIni("setting1.ini", "[账号信息]\r\n用户名=" + Base64Encode("old") + "\r\n密码=" + Base64Encode("pw2012") +
                                      "\r\n区号=" + Base64Encode("3") +
                                      "\r\n自动登录=1\r\n"
                                      "[定时挂机]\r\n小时=6\r\n分=30\r\n启用=1\r\n");
    EXPECT_EQ(host.ProfileState().ReadAccount().password, "pw2012");
    RunAccount([&](HWND d) {
        EXPECT_EQ(ItemText(d, IDC_ACCOUNT_USER), "old");
        EXPECT_EQ(ItemText(d, IDC_ACCOUNT_PASSWORD), "pw2012");
        EXPECT_EQ(ItemText(d, IDC_ACCOUNT_ZONE), "3");
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_ACCOUNT_AUTO_LOGIN), BST_CHECKED);
        EXPECT_EQ(ItemText(d, IDC_ACCOUNT_HOUR), "6");
        EXPECT_EQ(ItemText(d, IDC_ACCOUNT_MINUTE), "30");
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_ACCOUNT_TIMED), BST_CHECKED);
        Click(d, IDOK);
    });
    // Saving again moves the password to the protected form.
    EXPECT_NE(host.Read("账号信息", "密码"), Base64Encode("pw2012"));
    EXPECT_EQ(host.ProfileState().ReadAccount().password, "pw2012");
    EXPECT_THAT(host.messages, ElementsAre("恭喜你,设置成功!"));
    EXPECT_THAT(host.armed, ElementsAre(std::pair<int, int>(6, 30)));
    EXPECT_EQ(host.Read("定时挂机", "启用"), "1");
}

TEST_F(AccountDialogTest, CancelWritesNothing) {
    RunAccount([&](HWND d) {
        SetItem(d, IDC_ACCOUNT_USER, "someone");
        Click(d, IDCANCEL);
    });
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
    std::u16string text(reinterpret_cast<const char16_t*>(file.data() + 2), (file.size() - 2) / 2);
    EXPECT_EQ(Utf16ToUtf8(text).find(Base64Encode("plain-pass")), std::string::npos);
    EXPECT_EQ(host.messages.size(), 1u);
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
        SendMessageW(GetDlgItem(settings.Handle(), IDC_SET_MAIN_ACCOUNT), BM_CLICK, 0, 0);
        SendMessageW(GetDlgItem(settings.Handle(), IDCANCEL), BM_CLICK, 0, 0);
    });
    settings.DoModal();
    EXPECT_EQ(host.Read("设置", "配置1", ".\\config.ini"), "viaSettings");
}

TEST_F(AccountDialogTest, OperatorGoesToTheFirstFreeSlot) {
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
    EXPECT_EQ(host.ProfileState().OperatorList().size(), 4u);
}

TEST_F(AccountDialogTest, OperatorDialogRefusesEmptyFieldsAndFullLists) {
    RunAddSp([&](HWND d) {
        SetItem(d, IDC_ADD_SP_NAME, "only a name");
        Click(d, IDC_ADD_SP_CONFIRM);
        EXPECT_TRUE(IsWindow(d));  // still open
        Click(d, IDCANCEL);
    });
    EXPECT_FALSE(std::filesystem::exists(host.Dir() / "config.ini"));

    std::string full = "[sp]\r\n";
    for (int n = 1; n <= 100; ++n) full += "sp" + std::to_string(n) + "=x\r\n";
    full += "[spn]\r\n";
    for (int n = 1; n <= 100; ++n) full += "spn" + std::to_string(n) + "=y\r\n";
    host.WriteIni("config.ini", full);
    const std::string before = host.ReadBytes("config.ini");
    RunAddSp([&](HWND d) {
        SetItem(d, IDC_ADD_SP_NAME, "n");
        SetItem(d, IDC_ADD_SP_ADDRESS, "a");
        Click(d, IDC_ADD_SP_CONFIRM);
    });
    EXPECT_EQ(host.ReadBytes("config.ini"), before);
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace zrv::ui
