/*
 * Keeps the player's accounts, server list and timed settings on top of an INI store. One shared
 * config file holds the current profile number, the profile labels and the operator list, while
 * each profile has its own "settingN.ini" for account, operator choice and timer. The profile
 * number, guarded by a mutex, selects the file that the account, operator choice and timer methods
 * open, so StartUp or SwitchTo has to set it before those calls reach the intended profile.
 * Methods reading several values take one snapshot, and related writes go through one batch, so a
 * group is read or stored together. A missing value arrives as "0", which much of the logic treats
 * as "not set".
 */
#include "settings/profiles.h"

#include "settings/settings_schema.h"
#include "settings/text_codec.h"

namespace zrv {

namespace {

using namespace ini;

// Reverses the Base64Encode(ansi.FromUtf8(...)) step of WriteAccount. Text that does not decode
// gives an empty string, so the caller sees a blank field instead of an error.
std::string DecodeAnsiBase64(const AnsiCodec& ansi, std::string_view stored) {
    const auto bytes = Base64Decode(stored);
    if (!bytes) return {};
    return ansi.ToUtf8(*bytes);
}

}  // namespace

std::string ProfileFileName(int profileNumber) {
    return "setting" + std::to_string(profileNumber) + ".ini";
}

// The ".\" prefix marks the path as relative, and the store resolves it against its base
// directory: "setting2.ini" becomes ".\setting2.ini".
std::string ProfilePath(std::string_view profileFile) {
    return ".\\" + std::string(profileFile);
}

Profiles::Profiles(const IniStore& store, const SecretStore& secrets) : Profiles(store, secrets, DefaultAnsiCodec()) {}

// An IniStore cannot be copied, so store_ refers to the caller's object, which must outlive this
// one.
Profiles::Profiles(const IniStore& store, const SecretStore& secrets, const AnsiCodec& ansi)
    : store_(store), secrets_(secrets), ansi_(ansi) {}

// Array index and profile number differ by one: the label of profile 1 lands in labels[0]. A label
// reading "0" is replaced by the placeholder that IsEmptyProfileLabel recognises.
std::array<std::string, kProfileCount> Profiles::ProfileLabels() const {
    const IniSnapshot config = store_.Snapshot(kConfigFile);
    std::array<std::string, kProfileCount> labels;
    for (int n = 1; n <= kProfileCount; ++n) {
        std::string label = config.ReadString(config::kSection, config::ProfileLabelKey(n));
        labels[n - 1] = label == "0" ? std::string(config::kNoAccount) : std::move(label);
    }
    return labels;
}

bool Profiles::IsEmptyProfileLabel(std::string_view label) {
    return label == config::kNoAccount;
}

Profiles::StartUpResult Profiles::StartUp() {
    StartUpResult result;
    result.labels = ProfileLabels();
    int number = store_.ReadNumber(kConfigFile, config::kSection, config::kCurrentProfile);
    // 0 or missing means the first profile; so does a number no profile has.
    if (number < 1 || number > kProfileCount) number = 1;
    {
        // The lock covers just the assignment, so no file access happens while the mutex is held.
        std::lock_guard<std::mutex> lock(mutex_);
        profileNumber_ = number;
    }
    // Storing the number again also repairs the file when the value was missing or out of range.
    store_.WriteString(kConfigFile, config::kSection, config::kCurrentProfile, std::to_string(number));
    result.profileNumber = number;
    result.firstOperatorAddress =
        store_.ReadString(kConfigFile, config::kOperatorAddressSection, config::OperatorAddressKey(1));
    return result;
}

// The selection counts from 0 and profiles from 1, so selection 2 makes "setting3.ini" current. An
// out-of-range selection changes nothing. The result of the write is ignored: the switch takes
// effect in memory even if the file could not be written.
void Profiles::SwitchTo(int selection) {
    if (selection < 0 || selection >= kProfileCount) return;
    const int number = selection + 1;
    store_.WriteString(kConfigFile, config::kSection, config::kCurrentProfile, std::to_string(number));
    std::lock_guard<std::mutex> lock(mutex_);
    profileNumber_ = number;
}

int Profiles::ProfileNumber() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return profileNumber_;
}

std::string Profiles::ProfileFile() const {
    return ProfileFileName(ProfileNumber());
}

std::string Profiles::ProfilePath() const {
    // The qualification is needed because the member of the same name hides the free function.
    return zrv::ProfilePath(ProfileFile());
}

std::vector<Operator> Profiles::OperatorList() const {
    const IniSnapshot config = store_.Snapshot(kConfigFile);
    std::vector<Operator> list;
    for (int n = 1; n <= kOperatorSlots; ++n) {
        std::string address = config.ReadString(config::kOperatorAddressSection, config::OperatorAddressKey(n));
        std::string name = config.ReadString(config::kOperatorNameSection, config::OperatorNameKey(n));
        // The list ends at the first slot lacking an address or a name. With slots 1, 2 and 4
        // filled, two entries are returned and slot 4 stays out of sight until slot 3 is filled.
        if (address == "0" || name == "0") break;
        list.push_back({std::move(name), std::move(address)});
    }
    return list;
}

// Takes the lowest slot missing its address or its name, which is also where OperatorList stops,
// so the new entry becomes visible there. A half-filled slot has both keys overwritten. `slot` may
// be null and is set only on kAdded.
AddOperatorResult Profiles::AddOperator(std::string_view name, std::string_view address, int* slot) const {
    const IniSnapshot config = store_.Snapshot(kConfigFile);
    for (int n = 1; n <= kOperatorSlots; ++n) {
        const std::string addressKey = config::OperatorAddressKey(n);
        const std::string nameKey = config::OperatorNameKey(n);
        if (config.ReadString(config::kOperatorAddressSection, addressKey) != "0" &&
            config.ReadString(config::kOperatorNameSection, nameKey) != "0")
            continue;
        IniBatch b = store_.Batch(kConfigFile);
        b.Write(config::kOperatorAddressSection, addressKey, address);
        b.Write(config::kOperatorNameSection, nameKey, name);
        if (!b.Commit()) return AddOperatorResult::kNotWritten;
        if (slot) *slot = n;
        return AddOperatorResult::kAdded;
    }
    return AddOperatorResult::kFull;
}

// The choice is kept per profile, though the operator list is shared by all of them. A missing or
// non-numeric entry gives 0.
int Profiles::OperatorChoice() const {
    return store_.ReadNumber(ProfilePath(), account::kOperatorSection, account::kOperatorId);
}

void Profiles::SetOperatorChoice(int position) const {
    store_.WriteString(ProfilePath(), account::kOperatorSection, account::kOperatorId, std::to_string(position));
}

AccountRecord Profiles::ReadAccount() const {
    const IniSnapshot f = store_.Snapshot(ProfilePath());
    AccountRecord a;
    a.userName = DecodeAnsiBase64(ansi_, f.ReadString(account::kSection, account::kUserName));
    // The protected password is far longer than the 127 characters a profile
    // read returns; cut, it would no longer unprotect.
    StoredPassword stored =
        ReadStoredPassword(secrets_, ansi_, f.ReadWholeString(account::kSection, account::kPassword));
    a.password = std::move(stored.password);
    a.passwordForm = stored.form;
    if (a.passwordForm == StoredPasswordForm::kOldPlain) {
        // An old file keeps the password merely encoded: from now on it is
        // kept protected. Should that fail, the old form stays and still works.
        if (const auto password = EncodeStoredPassword(secrets_, a.password))
            store_.WriteString(ProfilePath(), account::kSection, account::kPassword, *password);
    }
    // The snapshot still shows the file as it was before the password was rewritten; that write
    // touches neither of the values read from here on.
    a.zone = DecodeAnsiBase64(ansi_, f.ReadString(account::kSection, account::kZone));
    a.autoLogin = f.ReadNumber(account::kSection, account::kAutoLogin) == 1;
    return a;
}

AccountSaveResult Profiles::WriteAccount(const AccountRecord& account) const {
    // Protection is tried before anything is written, because its outcome decides both the stored
    // password and the result returned at the end.
    const auto password = EncodeStoredPassword(secrets_, account.password);
    const std::string path = ProfilePath();
    IniBatch b = store_.Batch(path);
    b.Write(account::kSection, account::kAutoLogin, account.autoLogin ? "1" : "0");
    b.Write(account::kSection, account::kUserName, Base64Encode(ansi_.FromUtf8(account.userName)));
    // A password that cannot be protected is not kept at all, never in the clear.
    b.Write(account::kSection, account::kPassword, password ? *password : std::string("0"));
    b.Write(account::kSection, account::kZone, Base64Encode(ansi_.FromUtf8(account.zone)));
    if (!b.Commit()) return AccountSaveResult::kNotWritten;
    // The drop-down names only an account that was saved.
    store_.WriteString(kConfigFile, config::kSection, config::ProfileLabelKey(ProfileNumber()), account.userName);
    // kPasswordNotProtected still means the file was written: the other fields are stored and the
    // password entry holds "0".
    return password ? AccountSaveResult::kSaved : AccountSaveResult::kPasswordNotProtected;
}

TimedAfk Profiles::ReadTimedAfk() const {
    const IniSnapshot f = store_.Snapshot(ProfilePath());
    TimedAfk t;
    t.hour = f.ReadNumber(account::kTimedSection, account::kHour);
    t.minute = f.ReadNumber(account::kTimedSection, account::kMinute);
    // Only the number 1 arms the timer; a missing entry or a 2 reads as not armed.
    t.armed = f.ReadNumber(account::kTimedSection, account::kArmed) == 1;
    return t;
}

// The texts are stored as given and turned into numbers only by ReadTimedAfk, so "7x" comes back
// as 7 and an empty text as 0.
bool Profiles::WriteTimedAfk(std::string_view hourText, std::string_view minuteText, bool armed) const {
    IniBatch b = store_.Batch(ProfilePath());
    b.Write(account::kTimedSection, account::kHour, hourText);
    b.Write(account::kTimedSection, account::kMinute, minuteText);
    b.Write(account::kTimedSection, account::kArmed, armed ? "1" : "0");
    return b.Commit();
}

std::string Profiles::VersionText() const {
    return store_.ReadString(kConfigFile, config::kVersionSection, config::kVersion);
}

// A missing message comes back as the text "0", passed on unchanged, so the caller has to
// recognise it.
SpMessages Profiles::ReadSpMessages() const {
    const IniSnapshot sp = store_.Snapshot(kSpFile);
    return SpMessages{sp.ReadString(messages::kMsgSection, messages::kCaption),
                      sp.ReadString(messages::kMsgSection, messages::kNotice),
                      sp.ReadString(messages::kShopSection, messages::kShopAddress)};
}

}  // namespace zrv
