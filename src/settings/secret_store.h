// Protection of the stored game password, tied to the user account on this
// machine. The Windows backend uses the system's per-user data protection;
// the native build has only a stand-in for tests and the simulator.
//
// A password never appears in a log, message or exception text: these
// functions report failure only by their result.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zrv {

class AnsiCodec;

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // Protected bytes for the plain bytes; nullopt when protection failed.
    virtual std::optional<std::string> Protect(std::string_view plain) const = 0;
    // Plain bytes; nullopt when the bytes were not protected by this store
    // for this user (or are damaged).
    virtual std::optional<std::string> Unprotect(std::string_view protectedBytes) const = 0;
    // Whether the bytes have the form of this facility's protected data,
    // made by whichever user or machine: such bytes are never a password
    // in the clear.
    virtual bool LooksProtected(std::string_view bytes) const = 0;
};

// What a stored [账号信息] 密码 value held.
enum class StoredPasswordForm {
    kNone,        // "0", empty or not Base64
    kProtected,   // protected for this user on this machine
    kOldPlain,    // Base64 of the plain ANSI password, written by earlier versions
    kUnreadable,  // protected, but for another user or machine (a copied profile): no password
};
struct StoredPassword {
    std::string password;  // UTF-8; empty unless kProtected or kOldPlain
    StoredPasswordForm form = StoredPasswordForm::kNone;
};
StoredPassword ReadStoredPassword(const SecretStore& secrets, const AnsiCodec& ansi, std::string_view stored);

// The value of [账号信息] 密码 for a password (UTF-8): Base64 of the
// protected UTF-8 bytes. nullopt when protection failed (nothing is then to
// be stored: the password is never written in the clear).
std::optional<std::string> EncodeStoredPassword(const SecretStore& secrets, std::string_view password);

// The password (UTF-8) from a stored [账号信息] 密码 value: Base64 of
// protected bytes, or Base64 of the plain ANSI password written by earlier
// versions. "0", text that is not Base64 and protected bytes that this user
// cannot unprotect give "".
std::string DecodeStoredPassword(const SecretStore& secrets, const AnsiCodec& ansi, std::string_view stored);

}  // namespace zrv
