/*
 * Checks the layer that keeps account profiles on top of the INI store. config.ini holds the
 * current profile's number, the labels and the list of operators, while each settingN.ini holds
 * one profile's account, timed start and operator choice. StartUp or SwitchTo selects the profile,
 * and the account calls then work on that profile's file. Passwords pass through a protected
 * store, replaced here by a test double that can belong to another user or be told to fail.
 */
#include "settings/profiles.h"

#include <gtest/gtest.h>

#include "settings/settings_schema.h"
#include "settings/text_codec.h"
#include "sim/test_only_protected_store.h"
#include "support/temp_folder.h"

namespace zrv {
namespace {

using testing::TempFolder;

// The order of the members matters: the store needs the folder's path and the profiles need the
// store and the secrets, so each is declared before its user. GoogleTest builds a new fixture for
// each test, so no files carry over.
class ProfilesTest : public ::testing::Test {
protected:
    TempFolder dir_;
    IniStore store_{dir_.Path()};
    sim::TestOnlyProtectedStore secrets_;
    Profiles profiles_{store_, secrets_};
};

TEST_F(ProfilesTest, StartUpFallsBackToProfileOneAndWritesItBack) {
    for (const char* stored : {"", "0", "abc", "11", "-2"}) {
        // The previous round wrote a 1 back, so both the cache and the file must go before the
        // next value is tried.
        store_.ClearCache();
        std::filesystem::remove(dir_.Path() / "config.ini");
        // The empty string writes nothing, so that round starts with no config.ini at all.
        if (*stored) store_.WriteString(".\\config.ini", "设置", "启用ID", stored);
        const auto result = profiles_.StartUp();
        EXPECT_EQ(result.profileNumber, 1) << stored;
        EXPECT_EQ(profiles_.ProfileFile(), "setting1.ini");
        EXPECT_EQ(store_.ReadString(".\\config.ini", "设置", "启用ID"), "1") << stored;
        for (const auto& label : result.labels) EXPECT_EQ(label, "无账号");
    }
}

TEST_F(ProfilesTest, StartUpReadsLabelsAndTheCurrentProfile) {
    IniBatch b = store_.Batch(".\\config.ini");
    b.Write("设置", "启用ID", "4");
    b.Write("设置", "配置4", "张三");
    b.Write("sp", "sp1", "http://game.example/1");
    ASSERT_TRUE(b.Commit());
    const auto result = profiles_.StartUp();
    EXPECT_EQ(result.profileNumber, 4);
    EXPECT_EQ(result.labels[3], "张三");
    EXPECT_EQ(result.labels[0], "无账号");
    EXPECT_EQ(result.firstOperatorAddress, "http://game.example/1");
    EXPECT_EQ(profiles_.ProfilePath(), ".\\setting4.ini");

    // SwitchTo counts from 0 while files and stored numbers count from 1, so 6 selects
    // setting7.ini and stores 7. The labels are shifted in the same way: 配置4 was read into
    // labels[3].
    profiles_.SwitchTo(6);
    EXPECT_EQ(profiles_.ProfileFile(), "setting7.ini");
    EXPECT_EQ(store_.ReadNumber(".\\config.ini", "设置", "启用ID"), 7);
}

TEST_F(ProfilesTest, OperatorListEndsAtTheFirstGapAndAddingFillsIt) {
    IniBatch b = store_.Batch(".\\config.ini");
    for (int n : {1, 2, 4}) {
        b.Write("sp", "sp" + std::to_string(n), "http://site" + std::to_string(n));
        b.Write("spn", "spn" + std::to_string(n), "站" + std::to_string(n));
    }
    // A name without an address still counts as a gap. The list ends after slot 2, the new
    // operator takes slot 3 and replaces this name, and slot 4 then comes into reach, which makes
    // four entries.
    b.Write("spn", "spn3", "名字没有地址");
    ASSERT_TRUE(b.Commit());
    ASSERT_EQ(profiles_.OperatorList().size(), 2u);

    int slot = 0;
    EXPECT_EQ(profiles_.AddOperator("新站", "http://new", &slot), AddOperatorResult::kAdded);
    EXPECT_EQ(slot, 3);
    const auto list = profiles_.OperatorList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2].name, "新站");
    EXPECT_EQ(list[2].address, "http://new");
    EXPECT_EQ(list[3].name, "站4");
}

TEST_F(ProfilesTest, NoOperatorIsAddedWhenEverySlotIsUsed) {
    IniBatch b = store_.Batch(".\\config.ini");
    for (int n = 1; n <= kOperatorSlots; ++n) {
        b.Write("sp", "sp" + std::to_string(n), "a");
        b.Write("spn", "spn" + std::to_string(n), "b");
    }
    ASSERT_TRUE(b.Commit());
    // The bytes are compared to show that a full list is refused without touching the file.
    const std::string before = dir_.ReadBytes("config.ini");
    EXPECT_EQ(profiles_.AddOperator("x", "y"), AddOperatorResult::kFull);
    EXPECT_EQ(dir_.ReadBytes("config.ini"), before);
}

TEST_F(ProfilesTest, AccountRoundTripsWithAProtectedPassword) {
    profiles_.SwitchTo(1);
    AccountRecord a{"玩家一", "p@ss 密码", "123", true};
    ASSERT_EQ(profiles_.WriteAccount(a), AccountSaveResult::kSaved);
    const auto back = profiles_.ReadAccount();
    EXPECT_EQ(back.userName, a.userName);
    EXPECT_EQ(back.password, a.password);
    EXPECT_EQ(back.zone, a.zone);
    EXPECT_TRUE(back.autoLogin);
    // Saving an account also writes its user name to config.ini as the profile's label.
    EXPECT_EQ(store_.ReadString(".\\config.ini", "设置", "配置2"), "玩家一");
    // User name: Base64 of the ANSI bytes; the password is never in the clear.
    const std::string file = dir_.ReadBytes("setting2.ini");
    EXPECT_EQ(store_.ReadString(".\\setting2.ini", "账号信息", "用户名"), Base64Encode(GbkCodec().FromUtf8("玩家一")));
    const std::string stored = store_.ReadString(".\\setting2.ini", "账号信息", "密码");
    EXPECT_NE(stored, Base64Encode(GbkCodec().FromUtf8(a.password)));
    EXPECT_EQ(file.find("p@ss"), std::string::npos);
    // A character outside ASCII takes more bytes in UTF-8 than units in UTF-16, so equal lengths
    // mean that the text is all ASCII.
    EXPECT_EQ(Utf8ToUtf16(stored).size(), stored.size());  // plain Base64
}

TEST_F(ProfilesTest, PasswordStorageRule) {
    profiles_.SwitchTo(0);
    const std::string legacy = Base64Encode(GbkCodec().FromUtf8("旧密码"));
    // A second double with another identity makes a blob that is well formed but that secrets_
    // cannot open.
    sim::TestOnlyProtectedStore otherUser("someone else");
    const std::string otherUsers = *EncodeStoredPassword(otherUser, "theirs");
    const std::string ours = *EncodeStoredPassword(secrets_, "新");
    struct Case {
        std::string stored;
        std::string password;
        StoredPasswordForm form;
        bool reprotected;  // the file holds the protected form after the read
    } cases[] = {
        {legacy, "旧密码", StoredPasswordForm::kOldPlain, true},  // earlier files: Base64 of the plain ANSI password
        {"0", "", StoredPasswordForm::kNone, false},              // empty account
        {"not base64!", "", StoredPasswordForm::kNone, false},    // damaged
        {ours, "新", StoredPasswordForm::kProtected, false},
        // Protected on another machine or for another user (a copied
        // profile): no password, never its bytes.
        {otherUsers, "", StoredPasswordForm::kUnreadable, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        store_.WriteString(".\\setting1.ini", "账号信息", "密码", c.stored);
        // This read can also write: a password in the old plain form is stored again in protected
        // form, which is why the file is examined afterwards.
        const AccountRecord read = profiles_.ReadAccount();
        EXPECT_EQ(read.password, c.password);
        EXPECT_EQ(read.passwordForm, c.form);
        // A protected value may be longer than the 127 characters ReadString returns, and a cut
        // value could not be decoded.
        const std::string after = store_.ReadWholeString(".\\setting1.ini", "账号信息", "密码");
        if (c.reprotected) {
            EXPECT_NE(after, c.stored);
            EXPECT_EQ(*secrets_.Unprotect(*Base64Decode(after)), c.password);
            EXPECT_EQ(profiles_.ReadAccount().passwordForm, StoredPasswordForm::kProtected);
        } else {
            // A value that gives no password is left as it was, so a blob made for another user is
            // not destroyed by reading it here.
            EXPECT_EQ(after, c.stored);
        }
    }
    // With the protection failing the old form stays, and still works.
    secrets_.SetFailing(true);
    store_.WriteString(".\\setting1.ini", "账号信息", "密码", legacy);
    EXPECT_EQ(profiles_.ReadAccount().password, "旧密码");
    EXPECT_EQ(store_.ReadWholeString(".\\setting1.ini", "账号信息", "密码"), legacy);
}

TEST_F(ProfilesTest, AnAccountThatCannotBeWrittenIsNotLabelled) {
    profiles_.SwitchTo(0);
    // A folder where the profile file should be: no write can succeed.
    std::filesystem::create_directory(dir_.Path() / "setting1.ini");
    EXPECT_EQ(profiles_.WriteAccount({"nobody", "pw", "1", false}), AccountSaveResult::kNotWritten);
    // config.ini itself can still be written, so the missing label shows that the label depends on
    // the profile file having been saved.
    EXPECT_EQ(store_.ReadString(".\\config.ini", "设置", "配置1"), "0");
    EXPECT_FALSE(profiles_.WriteTimedAfk("7", "30", true));
}

TEST_F(ProfilesTest, ALongProtectedPasswordIsReadWhole) {
    // Protected blobs are long (the system's run to a few hundred characters
    // of Base64), longer than the 127 characters of a profile read.
    profiles_.SwitchTo(0);
    // Base64 turns three bytes into four characters, so 100 bytes alone already need 136, more
    // than the 127 of an ordinary read.
    for (const std::string& password : {std::string(100, 'p'), std::string("密码") + std::string(180, 'x')}) {
        ASSERT_EQ(profiles_.WriteAccount({"u", password, "1", true}), AccountSaveResult::kSaved);
        const std::string whole = store_.ReadWholeString(".\\setting1.ini", "账号信息", "密码");
        ASSERT_GT(whole.size(), 127u);
        EXPECT_EQ(profiles_.ReadAccount().password, password);
        // Every other read keeps the profile functions' cut.
        EXPECT_EQ(store_.ReadString(".\\setting1.ini", "账号信息", "密码"), whole.substr(0, 127));
    }
    // A long value written by hand, as another program would leave it.
    const std::string stored = *EncodeStoredPassword(secrets_, std::string(150, 'z'));
    // The blanks around the value must be trimmed on this path too, or they would reach the Base64
    // decoder.
    dir_.WriteBytes("setting1.ini", "[账号信息]\r\n密码 = " + stored + "  \r\n");
    store_.ClearCache();
    EXPECT_EQ(profiles_.ReadAccount().password, std::string(150, 'z'));
}

TEST_F(ProfilesTest, AFailedProtectionStoresNoPassword) {
    profiles_.SwitchTo(0);
    secrets_.SetFailing(true);
    // This result is a partial success: the rest of the account is stored and just the password is
    // left out.
    EXPECT_EQ(profiles_.WriteAccount({"u", "secret", "1", false}), AccountSaveResult::kPasswordNotProtected);
    // The account itself was saved, so the drop-down names it.
    EXPECT_EQ(store_.ReadString(".\\config.ini", "设置", "配置1"), "u");
    EXPECT_EQ(dir_.ReadBytes("setting1.ini").find("secret"), std::string::npos);
    // "0" is also what an absent key gives, and ReadAccount takes it as no password.
    EXPECT_EQ(store_.ReadString(".\\setting1.ini", "账号信息", "密码"), "0");
    EXPECT_EQ(profiles_.ReadAccount().password, "");
}

TEST_F(ProfilesTest, NamesOutsideTheCodePageLoseThoseCharacters) {
    profiles_.SwitchTo(0);
    // User names are stored in the GBK code page, which has no Hangul. The character becomes one
    // question mark, and the save still counts as successful.
    ASSERT_EQ(profiles_.WriteAccount({"a한b", "", "", false}), AccountSaveResult::kSaved);
    EXPECT_EQ(profiles_.ReadAccount().userName, "a?b");
}

TEST_F(ProfilesTest, TimedStartAndOperatorChoiceLiveInTheProfileFile) {
    profiles_.SwitchTo(2);
    // Hour and minute go in as text and come back as numbers.
    profiles_.WriteTimedAfk("7", "30", true);
    profiles_.SetOperatorChoice(5);
    const auto t = profiles_.ReadTimedAfk();
    EXPECT_EQ(t.hour, 7);
    EXPECT_EQ(t.minute, 30);
    EXPECT_TRUE(t.armed);
    EXPECT_EQ(profiles_.OperatorChoice(), 5);
    EXPECT_EQ(store_.ReadString(".\\setting3.ini", "定时挂机", "分"), "30");
    EXPECT_EQ(store_.ReadString(".\\setting3.ini", "yys", "id"), "5");
}

}  // namespace
}  // namespace zrv
