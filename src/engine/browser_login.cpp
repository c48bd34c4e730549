/*
 * Reacts to the embedded browser's page events and carries a player from the site's front page to
 * a filled login form. A completed page starts the discovery timer the first time, may lead on to
 * the account's zone, fills the form once and then gets the layout script. The firstLoad and
 * formFilled flags in the context keep the one-time steps from repeating on later pages. A
 * separate timer tick reads the game picture and clicks a character once the list is up.
 */
#include "engine/browser_login.h"

#include "engine/commands.h"
#include "engine/run_log.h"
#include "engine/settings_access.h"
#include "recognition/numbers.h"
#include "recognition/signature.h"
#include "surface/mouse.h"

namespace zrv {

namespace {

constexpr const char* kUserField = "username";
constexpr const char* kPasswordField = "password";
constexpr const char* kAltPasswordField = "userpwd";
constexpr const char* kLoginForm = "form1";
constexpr std::string_view kPlainScheme = "http://";
// The character list of an account with several characters: a number shows
// at (404, 185) once it is up, and the character is chosen at (444, 567).
constexpr ScreenPoint kCharacterCountRect{404, 185};
constexpr int kCharacterCountWidth = 17;
constexpr int kCharacterCountHeight = 12;
constexpr Colorref kCharacterCountColour = 0xCFE7E9;
constexpr ScreenPoint kCharacterPoint{444, 567};

// Removes a single '#' at the end, so "page##" becomes "page#". An empty address passes through
// unchanged.
std::string DropTrailingHash(std::string address) {
    if (!address.empty() && address.back() == '#') address.pop_back();
    return address;
}

// Without a profile store this gives a default record, so callers need no null check.
AccountRecord CurrentAccount(EngineContext& ctx) {
    return ctx.profiles ? ctx.profiles->ReadAccount() : AccountRecord{};
}

}  // namespace

void OnNavigateComplete2(EngineContext& ctx, const std::string&) {
    if (ctx.browser) ctx.browser->RunScript(kFormFillProbeScript, kScriptLanguage);
}

void OnDocumentComplete(EngineContext& ctx, const std::string& address) {
    if (ctx.buttons) ctx.buttons->SetAddressText(address);
    const AccountRecord account = CurrentAccount(ctx);
    const bool autoLogin = account.autoLogin;

    // The exchange comes first in the condition, so the flag is used up by the first completed
    // page even when there is no user interface to start the timer on.
    if (ctx.firstLoad.exchange(false) && ctx.ui) ctx.ui->StartTimer(kTimerDiscovery, kDiscoveryPeriodMs);

    // With an empty site address, both the step to the zone and the form filling are skipped.
    const std::string site = ctx.siteAddress.Get();
    if (ctx.browser && !site.empty() && (autoLogin || ctx.timedStartEnabled.load()) && address == site)
        ctx.browser->Navigate(site + "/" + account.zone);

    // Only a longer address that contains the site counts, which leaves out the front page itself.
    // Login gets autoLogin as its submit flag, so a timed start alone fills the form without
    // sending it.
    if (!ctx.formFilled.load() && !site.empty() && address.find(site) != std::string::npos &&
        address.size() > site.size()) {
        Login(ctx, autoLogin);
        // Set whether or not the form could be filled, so later pages do not fill it again while
        // the flag stays set.
        ctx.formFilled.store(true);
    }

    if (ctx.browser) ctx.browser->RunScript(LayoutScript(), kScriptLanguage);
}

bool OnNewWindow3(EngineContext& ctx, const std::string& address) {
    if (ctx.browser) ctx.browser->Navigate(address);
    if (ctx.buttons) ctx.buttons->SetAddressText(address);
    return true;
}

void GoToAddress(EngineContext& ctx) {
    if (!ctx.browser) return;
    std::string text = ctx.buttons ? ctx.buttons->AddressText() : std::string();
    // Text that does not begin with the plain scheme, including an empty box, means loading the
    // current page again. The comparison copes with text shorter than the scheme, because compare
    // stops at its end.
    if (text.compare(0, kPlainScheme.size(), kPlainScheme) != 0) text = ctx.browser->CurrentAddress();
    ctx.browser->Navigate(DropTrailingHash(std::move(text)));
}

void Login(EngineContext& ctx, bool submit) {
    const AccountRecord account = CurrentAccount(ctx);
    // Comes before the log line, so the registration is in place when this login first writes to
    // the log.
    RegisterLogSecrets(ctx);
    LogEvent(ctx, submit ? "logging in" : "filling in the login form");
    // A profile copied from another machine or user: its password cannot be
    // read here and counts as none.
    if (account.passwordForm == StoredPasswordForm::kUnreadable && ctx.desktop)
        ctx.desktop->ShowTrayNotice("保存的密码无法在这台电脑上读取，请在“设置主账号”中重新输入密码。");
    // Sites name the password input either way; both are filled before the
    // form is submitted, and it is submitted once.
    FillLoginForm(ctx, false, kPasswordField, account.userName, account.password);
    FillLoginForm(ctx, submit, kAltPasswordField, account.userName, account.password);
}

// False means there was no browser or no loaded document. True only says that the values were
// handed over, not that the page has such fields.
bool FillLoginForm(EngineContext& ctx, bool submit, const std::string& passwordField, const std::string& user,
                   const std::string& password) {
    if (!ctx.browser || !ctx.browser->HasDocument()) return false;
    ctx.browser->SetElementValue(kUserField, user);
    ctx.browser->SetElementValue(passwordField, password);
    if (submit) ctx.browser->SubmitForm(kLoginForm);
    return true;
}

// Built once and returned by reference, which stays valid for the life of the program. Class names
// are padded with spaces so that whole words match: "mainbox wide" contains " mainbox ", while
// "mainbox2" does not. Pages without these blocks are left as they are.
const std::string& LayoutScript() {
    static const std::string script =
        "function zrvElementsByClass(tag, names) {"
        " var all = document.getElementsByTagName(tag); var found = [];"
        " for (var i = 0; i < all.length; i++) {"
        "  var cls = ' ' + (all[i].className || '') + ' '; var ok = true;"
        "  for (var j = 0; j < names.length; j++) if (cls.indexOf(' ' + names[j] + ' ') < 0) { ok = false; break; }"
        "  if (ok) found.push(all[i]);"
        " }"
        " return found;"
        "}"
        "var zrvTop = zrvElementsByClass('div', ['htopbg']);"
        "if (zrvTop.length > 0) zrvTop[0].style.display = 'none';"
        "var zrvMain = zrvElementsByClass('div', ['mainbox']);"
        "if (zrvMain.length > 0) {"
        " zrvMain[0].style.position = 'absolute'; zrvMain[0].style.top = '1px'; zrvMain[0].style.left = '6px';"
        "}";
    return script;
}

void MultiCharacterTick(EngineContext& ctx) {
    const int n = ReadNumber(ReadColourSignature(ctx.surface, kCharacterCountRect.x, kCharacterCountRect.y,
                                                 kCharacterCountWidth, kCharacterCountHeight, kCharacterCountColour));
    // No digits read as -1, so the timer keeps ticking until the list shows a count of at least 1.
    if (n < 1) return;
    ClickFixedUnjittered(ctx.surface, kCharacterPoint.x, kCharacterPoint.y);
    // Stopped after the click, so the character is chosen once and later ticks do not click into
    // the running game.
    if (ctx.ui) ctx.ui->StopTimer(kTimerMultiCharacter);
}

}  // namespace zrv
