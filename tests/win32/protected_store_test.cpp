// The account password through the system's per-user data protection.
#include "platform/win32/protected_store.h"

#include <windows.h>

#include <filesystem>
#include <gtest/gtest.h>
#include <random>

#include "settings/ini_store.h"
#include "settings/profiles.h"
#include "settings/text_codec.h"
#include "support/temp_folder.h"

namespace zrv::win32 {
namespace {

TEST(ProtectedStore, ProtectsAndReadsBack) {
    const ProtectedStore store;
    for (const std::string& plain : {std::string("p@ss"), std::string("密码 with 中文"), std::string(""),
                                     std::string(300, 'x'), std::string("a\0b", 3)}) {
        const auto blob = store.Protect(plain);
        ASSERT_TRUE(blob.has_value());
        EXPECT_EQ(blob->find(plain.empty() ? std::string("\x01\x02\x03") : plain), std::string::npos);
        EXPECT_EQ(store.Unprotect(*blob), plain);
    }
}

TEST(ProtectedStore, RefusesWhatItDidNotProtect) {
    const ProtectedStore store;
    auto blob = *store.Protect("secret");
    blob[blob.size() / 2] = static_cast<char>(blob[blob.size() / 2] ^ 0x55);
    for (const std::string& bad : {blob, std::string("plain ansi"), std::string()})
        EXPECT_FALSE(store.Unprotect(bad).has_value());
}

TEST(ProtectedStore, StoredFormAndLegacyFallback) {
    const ProtectedStore store;
    const auto stored = EncodeStoredPassword(store, "新密码");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(DecodeStoredPassword(store, DefaultAnsiCodec(), *stored), "新密码");
    const std::string legacy = Base64Encode(GbkCodec().FromUtf8("旧密码"));
    EXPECT_EQ(DecodeStoredPassword(store, DefaultAnsiCodec(), legacy), "旧密码");
}

// A profile copied from another machine or user holds protected bytes that
// do not unprotect here: no password, never those bytes shown or typed.
TEST(ProtectedStore, ProtectedBytesOfAnotherUserAreNoPassword) {
    const ProtectedStore store;
    EXPECT_TRUE(store.LooksProtected(*store.Protect("mine")));
    // The header a Windows machine writes; what follows was made with another
    // user's key.
    const std::string windowsBlob =
        std::string("\x01\x00\x00\x00\xD0\x8C\x9D\xDF\x01\x15\xD1\x11\x8C\x7A\x00\xC0\x4F\xC2\x97\xEB", 20) +
        std::string(120, '\x5A');
    EXPECT_TRUE(store.LooksProtected(windowsBlob));
    const StoredPassword read = ReadStoredPassword(store, DefaultAnsiCodec(), Base64Encode(windowsBlob));
    EXPECT_EQ(read.form, StoredPasswordForm::kUnreadable);
    EXPECT_EQ(read.password, "");
    for (const std::string& plain : {std::string("pw2012"), GbkCodec().FromUtf8("旧密码"), std::string("\x01")})
        EXPECT_FALSE(store.LooksProtected(plain)) << plain;
    EXPECT_EQ(ReadStoredPassword(store, DefaultAnsiCodec(), Base64Encode("pw2012")).form,
              StoredPasswordForm::kOldPlain);
}

// What the account dialog saves and the auto-login reads: the protected value
// is several hundred characters, and goes through the settings file whole.
TEST(ProtectedStore, AccountPasswordRoundTripsThroughTheProfileFile) {
    const testing::TempFolder dir("protected");
    {
        const IniStore ini(dir.Path());
        const ProtectedStore store;
        const Profiles profiles(ini, store);
        for (const std::string& password : {std::string("s3cret!"), std::string("长密码") + std::string(120, 'k')}) {
            ASSERT_EQ(profiles.WriteAccount({"player7", password, "12", true}), AccountSaveResult::kSaved);
            ini.ClearCache();
            EXPECT_GT(ini.ReadWholeString(profiles.ProfilePath(), "账号信息", "密码").size(), 127u);
            EXPECT_EQ(profiles.ReadAccount().password, password);
        }
    }
}

}  // namespace
}  // namespace zrv::win32
