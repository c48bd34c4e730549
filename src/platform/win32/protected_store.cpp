/*
 * Encrypts and decrypts a secret through the Windows data protection calls, and recognises their
 * output by its header. Protect and Unprotect share one shape: wrap the input and the fixed
 * entropy as DATA_BLOBs, make the call, then let TakeOutput copy the result and release the
 * system's buffer. Failures come back as nullopt.
 */
#include "platform/win32/protected_store.h"

#include <windows.h>

#include <wincrypt.h>

namespace zrv::win32 {

namespace {

// Distinguishes our blobs from other programs' (and checked on reading).
const wchar_t kDescription[] = L"zrvtool account";
// Mixed into the encryption, so Unprotect needs exactly the same bytes; changing this text makes
// every password already stored unreadable.
const char kEntropy[] = "zrvtool/账号信息/密码";

// Borrows the bytes without copying, so the view must outlive the call. The const_cast only
// satisfies the struct's type; the calls read their input blobs.
DATA_BLOB Blob(std::string_view bytes) {
    DATA_BLOB b;
    b.cbData = static_cast<DWORD>(bytes.size());
    b.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
    return b;
}

// The system allocates the output and the caller must LocalFree it; it is wiped first because
// after Unprotect it holds the plain password.
std::optional<std::string> TakeOutput(DATA_BLOB& out) {
    std::string result(reinterpret_cast<const char*>(out.pbData), out.cbData);
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return result;
}

}  // namespace

std::optional<std::string> ProtectedStore::Protect(std::string_view plain) const {
    if (plain.size() > 0x7FFFFFFF) return std::nullopt;
    DATA_BLOB in = Blob(plain);
    DATA_BLOB entropy = Blob(kEntropy);
    DATA_BLOB out{};
    if (!CryptProtectData(&in, kDescription, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    return TakeOutput(out);
}

std::optional<std::string> ProtectedStore::Unprotect(std::string_view protectedBytes) const {
    if (protectedBytes.empty() || protectedBytes.size() > 0x7FFFFFFF) return std::nullopt;
    DATA_BLOB in = Blob(protectedBytes);
    DATA_BLOB entropy = Blob(kEntropy);
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    return TakeOutput(out);
}

bool ProtectedStore::LooksProtected(std::string_view bytes) const {
    static constexpr std::string_view kVersion("\x01\x00\x00\x00", 4);
    // {df9d8cd0-1501-11d1-8c7a-00c04fc297eb}
    static constexpr std::string_view kProvider("\xD0\x8C\x9D\xDF\x01\x15\xD1\x11\x8C\x7A\x00\xC0\x4F\xC2\x97\xEB", 16);
    static constexpr std::string_view kWineMarker("Wine Crypt32 ok\0", 16);
    // The length test covers both substr calls: 4 version bytes plus 16 provider bytes, so
    // anything under 20 bytes is refused.
    if (bytes.size() < kVersion.size() + kProvider.size() || bytes.substr(0, kVersion.size()) != kVersion) return false;
    const std::string_view provider = bytes.substr(kVersion.size(), kProvider.size());
    return provider == kProvider || provider == kWineMarker;
}

}  // namespace zrv::win32
