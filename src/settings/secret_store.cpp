#include "settings/secret_store.h"

#include "settings/text_codec.h"

namespace zrv {

std::optional<std::string> EncodeStoredPassword(const SecretStore& secrets, std::string_view password) {
    auto protectedBytes = secrets.Protect(password);
    if (!protectedBytes) return std::nullopt;
    return Base64Encode(*protectedBytes);
}

StoredPassword ReadStoredPassword(const SecretStore& secrets, const AnsiCodec& ansi, std::string_view stored) {
    const auto bytes = Base64Decode(stored);
    if (!bytes || bytes->empty()) return {};
    if (auto plain = secrets.Unprotect(*bytes)) return {std::move(*plain), StoredPasswordForm::kProtected};
    // Protected for someone else: its bytes are no password and are never
    // shown or typed anywhere.
    if (secrets.LooksProtected(*bytes)) return {std::string(), StoredPasswordForm::kUnreadable};
    // Earlier files hold the Base64 of the plain ANSI password.
    return {ansi.ToUtf8(*bytes), StoredPasswordForm::kOldPlain};
}

std::string DecodeStoredPassword(const SecretStore& secrets, const AnsiCodec& ansi, std::string_view stored) {
    return ReadStoredPassword(secrets, ansi, stored).password;
}

}  // namespace zrv
