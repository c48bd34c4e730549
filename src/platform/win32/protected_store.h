// The game password protected with the Windows per-user data protection
// (CryptProtectData / CryptUnprotectData): only the same user on the same
// machine can read it back.
#pragma once

#include "settings/secret_store.h"

namespace zrv::win32 {

class ProtectedStore final : public SecretStore {
public:
    std::optional<std::string> Protect(std::string_view plain) const override;
    std::optional<std::string> Unprotect(std::string_view protectedBytes) const override;
    // The data protection blob's header: version 1 and the provider's
    // identifier (Wine writes its own marker in that place).
    bool LooksProtected(std::string_view bytes) const override;
};

}  // namespace zrv::win32
