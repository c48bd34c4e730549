/*
 * Protect joins marker, user length byte, user name and XORed text; Unprotect strips them in that
 * order and returns nullopt at the first mismatch.
 */
#include "sim/test_only_protected_store.h"

namespace zrv::sim {

namespace {

constexpr std::string_view kMagic = "ZRV-TEST-ONLY-BLOB\x01";

// The key depends only on position and user, so a second pass restores the input; for "player",
// byte 0 is XORed with 0x5A + 0x70 = 0xCA.
std::string Scramble(std::string_view bytes, std::string_view user) {
    std::string out(bytes);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] =
            static_cast<char>(out[i] ^ static_cast<char>(0x5A + i * 7 + (user.empty() ? 0 : user[i % user.size()])));
    return out;
}

}  // namespace

std::optional<std::string> TestOnlyProtectedStore::Protect(std::string_view plain) const {
    if (failing_) return std::nullopt;
    std::string blob(kMagic);
    blob += static_cast<char>(user_.size() & 0xFF);
    blob += user_;
    blob += Scramble(plain, user_);
    return blob;
}

std::optional<std::string> TestOnlyProtectedStore::Unprotect(std::string_view blob) const {
    if (blob.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    blob.remove_prefix(kMagic.size());
    if (blob.empty()) return std::nullopt;
    // Without the unsigned cast, a length above 127 could become a huge size_t where char is
    // signed.
    const std::size_t userLen = static_cast<unsigned char>(blob[0]);
    blob.remove_prefix(1);
    if (blob.size() < userLen || blob.substr(0, userLen) != user_) return std::nullopt;
    blob.remove_prefix(userLen);
    return Scramble(blob, user_);
}

// Looks at the marker alone, so another user's blob also passes; input shorter than the marker
// gives false.
bool TestOnlyProtectedStore::LooksProtected(std::string_view bytes) const {
    return bytes.substr(0, kMagic.size()) == kMagic;
}

}  // namespace zrv::sim
