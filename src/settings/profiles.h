// Profiles, the game account and the operator list: config.ini, sp.ini and
// the account keys of the profile files. The dialogs (later) and the engine
// call these; the working directory is the store's base directory.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/ini_store.h"
#include "settings/secret_store.h"

namespace zrv {

class AnsiCodec;

inline constexpr int kProfileCount = 10;
inline constexpr int kOperatorSlots = 100;

// One operator: a game publisher's site.
struct Operator {
    std::string name;     // [spn] spn%d
    std::string address;  // [sp] sp%d
};

// [账号信息] of the profile file, decoded.
struct AccountRecord {
    std::string userName;    // 用户名: Base64 of the ANSI bytes
    std::string password;    // 密码: protected (see secret_store.h)
    std::string zone;        // 区号: Base64 of the ANSI bytes
    bool autoLogin = false;  // 自动登录
    // How the password was stored; kUnreadable: protected for another user
    // or machine, read as no password (the player must set it again).
    StoredPasswordForm passwordForm = StoredPasswordForm::kNone;
};

// What became of an account save.
enum class AccountSaveResult {
    kSaved,
    kPasswordNotProtected,  // the account was saved without its password
    kNotWritten,            // the profile file could not be written: nothing saved, no label
};

// What became of adding an operator.
enum class AddOperatorResult {
    kAdded,
    kFull,        // all 100 slots in use: nothing written
    kNotWritten,  // config.ini could not be written
};

// [定时挂机] of the profile file.
struct TimedAfk {
    std::int32_t hour = 0;    // 小时
    std::int32_t minute = 0;  // 分
    bool armed = false;       // 启用
};

// sp.ini.
struct SpMessages {
    std::string captionSuffix;  // [Msg] qq
    std::string notice;         // [Msg] msg1
    std::string shopAddress;    // [shop] web
};

// "setting%d.ini" with the profile number.
std::string ProfileFileName(int profileNumber);
// ".\" + the name: the relative path the program uses everywhere.
std::string ProfilePath(std::string_view profileFile);

inline constexpr std::string_view kConfigFile = ".\\config.ini";
inline constexpr std::string_view kSpFile = ".\\sp.ini";

// The current profile and everything filed under config.ini. ProfileFile()
// is read from several threads; switching is done on the user-interface
// thread.
class Profiles {
public:
    Profiles(const IniStore& store, const SecretStore& secrets);
    Profiles(const IniStore& store, const SecretStore& secrets, const AnsiCodec& ansi);

    struct StartUpResult {
        std::array<std::string, kProfileCount> labels;  // drop-down 1192 entries
        int profileNumber = 1;                          // 1 ... 10
        std::string firstOperatorAddress;               // [sp] sp1
    };
    // Profile start-up: labels, current profile (0 or missing -> 1), sets
    // ProfileFile and writes [设置] 启用ID back.
    StartUpResult StartUp();

    // [设置] 配置1 ... 配置10, "无账号" where there is none.
    std::array<std::string, kProfileCount> ProfileLabels() const;
    static bool IsEmptyProfileLabel(std::string_view label);

    // Profile change to drop-down selection `selection` (0 ... 9): writes
    // [设置] 启用ID and sets ProfileFile.
    void SwitchTo(int selection);

    int ProfileNumber() const;
    std::string ProfileFile() const;  // "setting%d.ini"
    std::string ProfilePath() const;  // ".\setting%d.ini"

    // Operators: from n = 1 while both sp%d and spn%d are set.
    std::vector<Operator> OperatorList() const;
    // AddSp: the first slot where sp%d or spn%d is "0"; `slot` (when given)
    // gets its number.
    AddOperatorResult AddOperator(std::string_view name, std::string_view address, int* slot = nullptr) const;
    // [yys] id of the current profile file.
    int OperatorChoice() const;
    void SetOperatorChoice(int position) const;

    // Account of the current profile. A password still in the old plain
    // Base64 form is stored protected on this first read.
    AccountRecord ReadAccount() const;
    // Writes 自动登录, 用户名, 密码, 区号 and, once they are saved, labels
    // the profile in config.ini. A password that cannot be protected is not
    // stored at all.
    AccountSaveResult WriteAccount(const AccountRecord& account) const;

    TimedAfk ReadTimedAfk() const;
    // Writes 小时 and 分 as typed and 启用; false when the file could not be
    // written.
    bool WriteTimedAfk(std::string_view hourText, std::string_view minuteText, bool armed) const;

    std::string VersionText() const;  // [版本] 号
    SpMessages ReadSpMessages() const;

private:
    const IniStore& store_;
    const SecretStore& secrets_;
    const AnsiCodec& ansi_;
    mutable std::mutex mutex_;
    int profileNumber_ = 1;
};

}  // namespace zrv
