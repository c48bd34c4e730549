// Files written by our INI store read back by the Windows profile functions,
// and replacing an existing file by rename.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "platform/win32/text.h"
#include "settings/ini_store.h"
#include "settings/text_codec.h"
#include "support/temp_folder.h"

namespace zrv {
namespace {

// Checks in both directions that IniStore and the Windows profile functions agree on one INI file,
// Chinese section and key names included. One test writes through the store and reads back with
// Profile; the other lets WritePrivateProfileStringW change a file the store created, then reads
// it through the store. Each works in its own temporary folder.
class IniInterop : public ::testing::Test {
protected:
    std::wstring Profile(const std::wstring& file, const std::wstring& section, const std::wstring& key) const {
        wchar_t buffer[128];
        // A full path is needed: given a bare file name, the profile functions look in the Windows
        // directory.
        const std::wstring path = (dir_ / file).wstring();
        GetPrivateProfileStringW(section.c_str(), key.c_str(), L"0", buffer, 128, path.c_str());
        return buffer;
    }
    testing::TempFolder folder_{"ini-interop"};
    // Initialised from folder_, so it must stay declared after it.
    const std::filesystem::path dir_ = folder_.Path();
};

TEST_F(IniInterop, ProfileFunctionsReadWhatTheStoreWrote) {
    IniStore store(dir_);
    IniBatch b = store.Batch(".\\setting1.ini");
    b.Write("其它", "买价", "1.5");
    b.Write("自定义副本", "司马懿势力-冢虎奇谋", "1");
    b.Write("账号信息", "用户名", "玩家");
    b.Write("sp", "long", std::string(200, 'z'));
    ASSERT_TRUE(b.Commit());
    EXPECT_EQ(Profile(L"setting1.ini", L"其它", L"买价"), L"1.5");
    EXPECT_EQ(Profile(L"setting1.ini", L"自定义副本", L"司马懿势力-冢虎奇谋"), L"1");
    EXPECT_EQ(Profile(L"setting1.ini", L"账号信息", L"用户名"), L"玩家");
    // The 128-character buffer includes the terminator, so 200 written characters come back cut to
    // 127.
    EXPECT_EQ(Profile(L"setting1.ini", L"sp", L"long"), std::wstring(127, L'z'));
    // This key was not written, so Profile's default "0" comes back.
    EXPECT_EQ(Profile(L"setting1.ini", L"其它", L"卖价"), L"0");

    // A second write replaces the existing file.
    ASSERT_TRUE(store.WriteString("setting1.ini", "其它", "买价", "2.5"));
    EXPECT_EQ(Profile(L"setting1.ini", L"其它", L"买价"), L"2.5");
    // Replacing one value must keep the other sections.
    EXPECT_EQ(Profile(L"setting1.ini", L"账号信息", L"用户名"), L"玩家");
}

TEST_F(IniInterop, TheStoreReadsWhatTheProfileFunctionsWrote) {
    const std::wstring path = (dir_ / "config.ini").wstring();
    // A UTF-16 file (as the store creates) stays UTF-16 under the profile writer.
    IniStore store(dir_);
    ASSERT_TRUE(store.WriteString(".\\config.ini", "设置", "启用ID", "1"));
    ASSERT_TRUE(WritePrivateProfileStringW(L"设置", L"配置1", L"张三", path.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"设置", L"启用ID", L"3", path.c_str()));
    // The profile calls bypassed the store, so a cached 启用ID of 1 must not hide the 3 on disk.
    store.ClearCache();
    EXPECT_EQ(store.ReadString(".\\config.ini", "设置", "配置1"), "张三");
    EXPECT_EQ(store.ReadNumber(".\\config.ini", "设置", "启用ID"), 3);
}

}  // namespace
}  // namespace zrv
