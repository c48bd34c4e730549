// A profile copied from another machine or user: its protected password
// cannot be read here. The login types no password and tells the player.
#include <gtest/gtest.h>
#include <string>

#include "engine/browser_login.h"
#include "settings/secret_store.h"
#include "settings/settings_schema.h"
#include "settings/text_codec.h"
#include "sim/engine_rig.h"
#include "sim/test_only_protected_store.h"
#include "support/temp_folder.h"

namespace zrv {
namespace {

TEST(CopiedProfile, PasswordProtectedElsewhereIsNotTypedAndThePlayerIsTold) {
    testing::TempFolder folder;
    ManualClock clock;
    sim::EngineRig rig(clock, folder.Path());
    rig.browser.SetDocument({"username", "password"}, {"form1"});
    const sim::TestOnlyProtectedStore elsewhere("another user");
    const std::string stored = *EncodeStoredPassword(elsewhere, "their secret");
    const std::string file = rig.profiles.ProfilePath();
    rig.store.WriteString(file, "账号信息", "用户名", Base64Encode("player1"));
    rig.store.WriteString(file, "账号信息", "密码", stored);

    Login(rig.ctx, false);
    EXPECT_EQ(rig.browser.Values().at("username"), "player1");
    EXPECT_EQ(rig.browser.Values().at("password"), "");
    ASSERT_EQ(rig.desktop.TrayNotices().size(), 1u);
    EXPECT_NE(rig.desktop.TrayNotices()[0].find("重新输入密码"), std::string::npos);
    // Nothing is rewritten: the player's own machine can still read it.
    EXPECT_EQ(rig.store.ReadWholeString(file, "账号信息", "密码"), stored);
}

}  // namespace
}  // namespace zrv
