// Temporary: compiles the interfaces until the implementations land.
#include "settings/ini_store.h"
#include "settings/profiles.h"
#include "settings/secret_store.h"
#include "settings/settings_schema.h"
#include "settings/text_codec.h"

namespace zrv {

std::int32_t ParseIniNumber(std::string_view) {
    return 0;
}
float ParseIniDecimal(std::string_view) {
    return 0;
}
// The text "0" agrees with the 0 and false that the other readers return, so a setting looks the
// same in whichever form it is read.
std::string IniSnapshot::ReadString(std::string_view, std::string_view) const {
    return "0";
}
std::int32_t IniSnapshot::ReadNumber(std::string_view, std::string_view) const {
    return 0;
}
float IniSnapshot::ReadDecimal(std::string_view, std::string_view) const {
    return 0;
}
bool IniSnapshot::ReadFlag(std::string_view, std::string_view) const {
    return false;
}
bool DefaultIniReplace(const std::filesystem::path&, const std::filesystem::path&) {
    return false;
}
// The views are copied into strings, so the caller's buffers may go away once this returns. Writes
// queue up in call order, and a repeated key is kept as a separate entry.
void IniBatch::Write(std::string_view section, std::string_view key, std::string_view value) {
    writes_.push_back({std::string(section), std::string(key), std::string(value)});
}
bool IniBatch::Commit() {
    return false;
}
IniStore::IniStore(std::filesystem::path baseDir) : baseDir_(std::move(baseDir)) {}
std::filesystem::path IniStore::Resolve(std::string_view file) const {
    // The path operator drops baseDir_ when file is absolute; a relative name such as
    // ".\signatures.ini" lands below it.
    return baseDir_ / file;
}
std::string IniStore::ReadString(std::string_view, std::string_view, std::string_view) const {
    return "0";
}
std::int32_t IniStore::ReadNumber(std::string_view, std::string_view, std::string_view) const {
    return 0;
}
float IniStore::ReadDecimal(std::string_view, std::string_view, std::string_view) const {
    return 0;
}
bool IniStore::WriteString(std::string_view, std::string_view, std::string_view, std::string_view) const {
    return false;
}
IniSnapshot IniStore::Snapshot(std::string_view) const {
    return {};
}
void IniStore::ClearCache() {}

// Profile 3 gives "setting3.ini". The number is not range checked.
std::string ProfileFileName(int n) {
    return "setting" + std::to_string(n) + ".ini";
}
// Turns a bare file name into one relative to the current directory form, so "setting3.ini"
// becomes ".\setting3.ini".
std::string ProfilePath(std::string_view f) {
    return ".\\" + std::string(f);
}
Profiles::Profiles(const IniStore& store, const SecretStore& secrets)
    : store_(store), secrets_(secrets), ansi_(DefaultAnsiCodec()) {}
Profiles::StartUpResult Profiles::StartUp() {
    return {};
}
int Profiles::ProfileNumber() const {
    return profileNumber_;
}
std::string Profiles::ProfileFile() const {
    return ProfileFileName(profileNumber_);
}
std::string Profiles::ProfilePath() const {
    // The zrv:: prefix is needed: inside the class the member of the same name hides the free
    // function, and the call with an argument would not compile.
    return zrv::ProfilePath(ProfileFile());
}
void Profiles::SwitchTo(int) {}
std::vector<Operator> Profiles::OperatorList() const {
    return {};
}
// An empty optional means that no operator was added, which callers can tell apart from the number
// 0.
std::optional<int> Profiles::AddOperator(std::string_view, std::string_view) const {
    return std::nullopt;
}
int Profiles::OperatorChoice() const {
    return 0;
}
void Profiles::SetOperatorChoice(int) const {}
AccountRecord Profiles::ReadAccount() const {
    return {};
}
bool Profiles::WriteAccount(const AccountRecord&) const {
    return false;
}
TimedAfk Profiles::ReadTimedAfk() const {
    return {};
}
void Profiles::WriteTimedAfk(std::string_view, std::string_view, bool) const {}
std::string Profiles::VersionText() const {
    return "0";
}
SpMessages Profiles::ReadSpMessages() const {
    return {};
}

// Passes bytes through unchanged in both directions. FromUtf8 does not touch its bool argument, so
// a caller must initialise that variable before reading it.
class StubCodec final : public AnsiCodec {
public:
    std::string ToUtf8(std::string_view a) const override { return std::string(a); }
    std::string FromUtf8(std::string_view u, bool*) const override { return std::string(u); }
};
const AnsiCodec& DefaultAnsiCodec() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold it.
    static StubCodec codec;
    return codec;
}

}  // namespace zrv
