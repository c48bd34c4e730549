/*
 * Checks what the login code does as pages complete in the embedded browser: moving on to the zone
 * page, filling and submitting the form, running scripts, taking over new windows, the go button
 * and the multi-character timer. The fixture stores an account in the rig's profile, then each
 * test plays page events by hand and reads the outcome from the simulated browser, buttons, timers
 * and game. Navigations the code asks for are only logged, so the test decides which page arrives
 * next. Whether the form was already submitted carries over between page events within a test, so
 * their order matters.
 */
#include "engine/browser_login.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "sim/engine_rig.h"
#include "support/rig_fixture.h"

namespace zrv {
namespace {

// Has no trailing slash, because the tests append paths such as "/7" and "/login" themselves.
constexpr const char* kSite = "http://s.example.com";

class BrowserLogin : public ::testing::Test, protected testing::RigFixture<> {
protected:
    BrowserLogin() {
        rig.ctx.siteAddress.Set(kSite);
        rig.browser.SetDocument({"username", "password"}, {"form1"});
        // Page events are delivered by the test, one by one.
        rig.browser.SetNavigateHandler(nullptr);
        rig.browser.SetReloadHandler(nullptr);
    }
    // ASSERT_EQ returns from this method only: a failed write marks the test as failed, but the
    // test body still runs on.
    void SetAccount(bool autoLogin) {
        AccountRecord account;
        account.userName = "玩家一";
        account.password = "pa55";
        account.zone = "7";
        account.autoLogin = autoLogin;
        ASSERT_EQ(rig.profiles.WriteAccount(account), AccountSaveResult::kSaved);
    }
    void Complete(const std::string& address) {
        // Set before the events are raised, so code that asks the browser for its address sees the
        // same page the events name.
        rig.browser.SetCurrentAddress(address);
        OnNavigateComplete2(rig.ctx, address);
        OnDocumentComplete(rig.ctx, address);
    }
};

TEST_F(BrowserLogin, AutoLoginGoesToTheZonePageAndSubmitsTheFormOnce) {
    SetAccount(true);
    Complete(kSite);
    EXPECT_EQ(rig.browser.Navigations(), std::vector<std::string>{std::string(kSite) + "/7"});
    EXPECT_TRUE(rig.browser.Values().empty());  // the front page itself is not filled

    Complete(std::string(kSite) + "/7");
    // at() throws when the field was never filled, which gtest reports as a failure.
    EXPECT_EQ(rig.browser.Values().at("username"), "玩家一");
    EXPECT_EQ(rig.browser.Values().at("password"), "pa55");
    EXPECT_EQ(rig.browser.Submissions(), std::vector<std::string>{"form1"});

    // Later pages of the site are not filled again; the front page still
    // leads on to the zone page.
    Complete(std::string(kSite) + "/game");
    Complete(kSite);
    EXPECT_EQ(rig.browser.Submissions().size(), 1u);
    EXPECT_EQ(rig.browser.Navigations().back(), std::string(kSite) + "/7");
}

TEST_F(BrowserLogin, WithoutAutoLoginTheFormIsFilledButNotSubmitted) {
    SetAccount(false);
    Complete(kSite);
    EXPECT_TRUE(rig.browser.Navigations().empty());
    // This is not the zone page, so the fill is seen to work on another page below the site
    // address.
    Complete(std::string(kSite) + "/login");
    EXPECT_EQ(rig.browser.Values().at("username"), "玩家一");
    EXPECT_EQ(rig.browser.Values().at("password"), "pa55");
    EXPECT_TRUE(rig.browser.Submissions().empty());
}

TEST_F(BrowserLogin, TimedStartCountsAsAutoLoginAndThePasswordMayBeNamedUserpwd) {
    SetAccount(false);
    // The account itself has auto-login off, so the move to the zone page below can only come from
    // this flag.
    rig.ctx.timedStartEnabled.store(true);
    rig.browser.SetDocument({"username", "userpwd"}, {"form1"});
    Complete(kSite);
    EXPECT_EQ(rig.browser.Navigations(), std::vector<std::string>{std::string(kSite) + "/7"});
    Login(rig.ctx, true);
    EXPECT_EQ(rig.browser.Values().at("userpwd"), "pa55");
    // The page has no element named password, and the attempt must not leave a value under that
    // name.
    EXPECT_EQ(rig.browser.Values().count("password"), 0u);
    EXPECT_EQ(rig.browser.Submissions(), std::vector<std::string>{"form1"});
}

TEST_F(BrowserLogin, PagesOutsideTheSiteAndMissingDocumentsFillNothing) {
    // With auto-login on, a page wrongly taken for one of the site's would show up as a fill or a
    // navigation.
    SetAccount(true);
    Complete("http://other.example/page");
    rig.ctx.siteAddress.Set("");
    Complete("http://anything.example/x");
    EXPECT_TRUE(rig.browser.Values().empty());
    EXPECT_TRUE(rig.browser.Navigations().empty());

    rig.browser.ClearDocument();
    EXPECT_FALSE(FillLoginForm(rig.ctx, true, "password", "u", "p"));
    EXPECT_TRUE(rig.browser.Submissions().empty());
}

TEST_F(BrowserLogin, EveryPageGetsTheProbeAndLayoutScriptsAndItsAddressInTheBox) {
    SetAccount(false);
    rig.ctx.firstLoad.store(true);
    // A page outside the site, so the scripts and the address box are seen not to depend on the
    // login's address check.
    Complete("http://other.example/a");
    const auto scripts = rig.browser.Scripts();
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[0].code, "document.form1.username.value='aaa'");
    EXPECT_EQ(scripts[0].language, "javascript");
    EXPECT_EQ(scripts[1].language, "javascript");
    // The layout script is checked by fragments only, while the probe script above is compared
    // whole.
    for (const char* part : {"htopbg", "mainbox", "div", "1px", "6px", "none", "absolute"})
        EXPECT_NE(scripts[1].code.find(part), std::string::npos) << part;
    EXPECT_EQ(rig.buttons.AddressText(), "http://other.example/a");
    // The first completed page after a profile load starts discovery, once.
    EXPECT_EQ(rig.ui.TimerPeriod(kTimerDiscovery), 1000u);
    EXPECT_FALSE(rig.ctx.firstLoad.load());
    // Stopped by hand, so a timer found active after the second page could only have been started
    // by that page.
    rig.ui.StopTimer(kTimerDiscovery);
    Complete("http://other.example/b");
    EXPECT_FALSE(rig.ui.TimerActive(kTimerDiscovery));
}

TEST_F(BrowserLogin, NewWindowsOpenInTheControl) {
    // True cancels the new window; its address is opened in the control instead.
    EXPECT_TRUE(OnNewWindow3(rig.ctx, "http://s.example.com/popup"));
    EXPECT_EQ(rig.browser.Navigations(), std::vector<std::string>{"http://s.example.com/popup"});
    EXPECT_EQ(rig.buttons.AddressText(), "http://s.example.com/popup");
}

TEST_F(BrowserLogin, GoButtonUsesAPlainAddressOrElseTheCurrentOneWithoutATrailingHash) {
    struct Case {
        const char* typed;
        const char* current;
        const char* navigated;
    };
    const Case cases[] = {
        {"http://s.example.com/game#", "http://x.example/", "http://s.example.com/game"},
        {"http://s.example.com/game##", "http://x.example/", "http://s.example.com/game#"},
        {"http://s.example.com/game", "http://x.example/", "http://s.example.com/game"},
        {"https://s.example.com/game", "http://x.example/cur#", "http://x.example/cur"},
        {"", "http://x.example/cur", "http://x.example/cur"},
        {"HTTP://s.example.com/", "http://x.example/cur", "http://x.example/cur"},
        {"http:/", "http://x.example/cur", "http://x.example/cur"},
    };
    for (const Case& c : cases) {
        rig.browser.ClearLog();
        rig.buttons.TypeAddress(c.typed);
        rig.browser.SetCurrentAddress(c.current);
        GoToAddress(rig.ctx);
        EXPECT_EQ(rig.browser.Navigations(), std::vector<std::string>{c.navigated}) << c.typed;
    }
}

TEST_F(BrowserLogin, MultiCharacterTimerClicksOnceTheNumberShowsThenStops) {
    rig.ctx.surface.SetRenderWindow(rig.game.Render());
    rig.ctx.state.running.store(true);
    rig.ui.StartTimer(kTimerMultiCharacter, 6000);
    // Ten direct calls stand for ten periods of 6000 ms. An unreadable screen has to leave the
    // timer running, so that a later tick can try again.
    for (int i = 0; i < 10; ++i) MultiCharacterTick(rig.ctx);  // a minute of nothing readable
    EXPECT_TRUE(rig.game.Clicks().empty());
    EXPECT_TRUE(rig.ui.TimerActive(kTimerMultiCharacter));

    rig.game.PaintColumns(404, 185, {4, 3, 3, 3, 3}, 0xCFE7E9);  // a "2" in the small digit font
    MultiCharacterTick(rig.ctx);
    const auto clicks = rig.game.Clicks();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].x, 444);  // never jittered
    EXPECT_EQ(clicks[0].y, 567);
    EXPECT_FALSE(rig.ui.TimerActive(kTimerMultiCharacter));
}

}  // namespace
}  // namespace zrv
