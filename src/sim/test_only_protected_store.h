// A stand-in for the system's per-user data protection, for tests and the
// simulator only: it hides nothing from anyone who reads this file. The real
// protection is the Windows backend (platform/win32/protected_store.h).
#pragma once

#include <string>

#include "settings/secret_store.h"

namespace zrv::sim {

class TestOnlyProtectedStore final : public SecretStore {
public:
    // Blobs carry the user they were made for; another user's blob is refused.
    explicit TestOnlyProtectedStore(std::string user = "player") : user_(std::move(user)) {}

    std::optional<std::string> Protect(std::string_view plain) const override;
    std::optional<std::string> Unprotect(std::string_view protectedBytes) const override;
    bool LooksProtected(std::string_view bytes) const override;

    // Makes Protect fail, as the system facility may.
    void SetFailing(bool failing) { failing_ = failing; }

private:
    std::string user_;
    bool failing_ = false;
};

}  // namespace zrv::sim
