/*
 * Converts text between UTF-8, UTF-16 and GBK, and bytes to and from Base64. The UTF-8 readers
 * share DecodeUtf8, which yields one code point per call, so conversion, length, prefix and
 * validation agree on where characters begin. GBK decoding indexes a static table directly, while
 * encoding uses a reverse table built from it on first use. Unconvertible input is replaced rather
 * than refused, except in IsValidUtf8 and Base64Decode, which report failure.
 */
#include "settings/text_codec.h"

#include <array>
#include <vector>

namespace zrv {

namespace detail {
// The extern is required: a const at namespace scope would otherwise be local to this source file.
extern const std::uint16_t kGbkSingle80;
// One row of 191 entries per lead byte 0x81 to 0xFE, one column per trail byte 0x40 to 0xFE; 0
// marks a pair without a character. Lead 0x82 with trail 0x41 is entry 1 * 191 + 1 = 192.
extern const std::uint16_t kGbkDouble[];
}  // namespace detail

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Surrogates are not filtered out and take the three-byte branch. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one code point at `i`, advancing it. Lone surrogates encoded in
// three bytes are accepted (so UTF-16 -> UTF-8 -> UTF-16 is lossless); with
// `strict` they, overlong forms and broken sequences give nullopt-like -1.
// Otherwise a broken byte gives U+FFFD and advances by one.
long DecodeUtf8(std::string_view s, std::size_t& i, bool strict) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // A length of 0 survives for a stray continuation byte or a lead of 0xF8 and above, and makes
    // the sequence broken. min is the smallest value that needs this length: C0 80 decodes to 0,
    // below 0x80, and is refused as overlong.
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    }
    // Checked before the loop so that a sequence cut off at the end of the text is not read past
    // it.
    bool ok = len != 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) ok = false;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (ok && (cp < min || cp > 0x10FFFF)) ok = false;
    if (ok && strict && cp >= 0xD800 && cp <= 0xDFFF) ok = false;
    if (!ok) {
        // Only the first byte is skipped, so the next call resumes at the byte after it. A
        // three-byte sequence cut to two bytes therefore gives two replacements.
        ++i;
        return strict ? -1 : static_cast<long>(kReplacement);
    }
    i += len;
    return static_cast<long>(cp);
}

// Reverse of kGbkDouble, indexed by UTF-16 unit. 0 can mean "no GBK form" because the lowest pair
// is 0x8140.
const std::vector<std::uint16_t>& GbkFromUnicode() {
    static const std::vector<std::uint16_t> table = [] {
        std::vector<std::uint16_t> t(0x10000, 0);
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                const std::uint16_t u = detail::kGbkDouble[(lead - 0x81) * 191 + (trail - 0x40)];
                // The first pair found wins, so a character listed under several pairs is encoded
                // as the lowest one.
                if (u != 0 && t[u] == 0) t[u] = static_cast<std::uint16_t>((lead << 8) | trail);
            }
        }
        return t;
    }();
    return table;
}

constexpr std::string_view kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: no byte yields more than one unit, and a four-byte sequence yields
    // two.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto cp = static_cast<char32_t>(DecodeUtf8(utf8, i, false));
        if (cp >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600; its upper bits give D83D and its low ten bits DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 3 / 2);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        // Only a high unit directly followed by a low one is joined; the bound check comes before
        // the look ahead.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, cp);  // a lone surrogate keeps its three-byte form
    }
    return out;
}

// Equals the size of Utf8ToUtf16 for the same text without building it; a broken byte counts as
// one unit.
std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < utf8.size()) units += DecodeUtf8(utf8, i, false) >= 0x10000 ? 2 : 1;
    return units;
}

std::string Utf16Prefix(std::string_view utf8, std::size_t units) {
    std::size_t used = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t next = i;
        const std::size_t need = DecodeUtf8(utf8, next, false) >= 0x10000 ? 2 : 1;
        // Stops before a character that does not fit whole, so a surrogate pair is never split.
        // With a limit of 2, "a" followed by U+1F600 gives just "a", since 1 + 2 exceeds 2. i
        // still marks the end of the last character that fitted.
        if (used + need > units) break;
        used += need;
        i = next;
    }
    return std::string(utf8.substr(0, i));
}

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (DecodeUtf8(bytes, i, true) < 0) return false;
    }
    return true;
}

std::string GbkCodec::ToUtf8(std::string_view ansi) const {
    std::string out;
    out.reserve(ansi.size() * 3 / 2);
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        const auto b = static_cast<unsigned char>(ansi[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
        } else if (b == 0x80) {
            // 0x80 stands alone and must be handled before the pair branch, where b - 0x81 would
            // be negative.
            AppendUtf8(out, detail::kGbkSingle80);
        } else if (b == 0xFF || i + 1 >= ansi.size()) {
            AppendUtf8(out, kReplacement);
        } else {
            const auto t = static_cast<unsigned char>(ansi[i + 1]);
            if (t < 0x40 || t == 0x7F || t == 0xFF) {
                AppendUtf8(out, kReplacement);  // the trail byte is read again on its own
                continue;
            }
            const std::uint16_t u = detail::kGbkDouble[(b - 0x81) * 191 + (t - 0x40)];
            AppendUtf8(out, u != 0 ? u : kReplacement);
            // Skips the trail byte, also when the pair has no character, so such a pair gives a
            // single replacement.
            ++i;
        }
    }
    return out;
}

std::string GbkCodec::FromUtf8(std::string_view utf8, bool* lossy) const {
    const auto& table = GbkFromUnicode();
    std::string out;
    out.reserve(utf8.size());
    bool lost = false;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto cp = static_cast<char32_t>(DecodeUtf8(utf8, i, false));
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp == detail::kGbkSingle80) {
            out.push_back(static_cast<char>(0x80));
        } else if (cp < 0x10000 && table[cp] != 0) {
            out.push_back(static_cast<char>(table[cp] >> 8));
            out.push_back(static_cast<char>(table[cp] & 0xFF));
        } else {
            out.push_back('?');
            lost = true;
        }
    }
    // Written on success as well, so the caller need not clear it; null is accepted.
    if (lossy) *lossy = lost;
    return out;
}

const AnsiCodec& DefaultAnsiCodec() {
    static const GbkCodec codec;
    return codec;
}

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts to unsigned char keep bytes from 0x80 up from sign-extending into the
        // neighbouring bits.
        const std::uint32_t v = (static_cast<unsigned char>(bytes[i]) << 16) |
                                (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                                static_cast<unsigned char>(bytes[i + 2]);
        out.push_back(kBase64Alphabet[(v >> 18) & 63]);
        out.push_back(kBase64Alphabet[(v >> 12) & 63]);
        out.push_back(kBase64Alphabet[(v >> 6) & 63]);
        out.push_back(kBase64Alphabet[v & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing low bytes count as zero. The single byte "M" (77) gives indexes 19 and 16,
        // so the result is "TQ==".
        std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out.push_back(kBase64Alphabet[(v >> 18) & 63]);
        out.push_back(kBase64Alphabet[(v >> 12) & 63]);
        out.push_back(rest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // At most two '=' count as padding; a further one stays in the body and is refused there.
    std::size_t pad = 0;
    while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
    const std::string_view body = text.substr(0, text.size() - pad);
    // With padding the length is a multiple of 4; without, a remainder of 1
    // can never be a whole byte.
    if ((pad > 0 && text.size() % 4 != 0) || body.size() % 4 == 1) return std::nullopt;
    static const std::array<signed char, 256> value = [] {
        std::array<signed char, 256> v{};
        v.fill(-1);
        for (std::size_t k = 0; k < kBase64Alphabet.size(); ++k)
            v[static_cast<unsigned char>(kBase64Alphabet[k])] = static_cast<signed char>(k);
        return v;
    }();
    std::string out;
    out.reserve(body.size() * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : body) {
        const int v = value[static_cast<unsigned char>(c)];
        // Blanks are trimmed at the ends only, so a line break inside the text fails here.
        if (v < 0) return std::nullopt;
        // Old bits may fall off the top of acc: fewer than eight are pending between rounds. For
        // "TQ==" acc reaches 19 * 64 + 16 = 1232 with 12 bits, and shifting right by 4 gives 77,
        // "M".
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    // Left-over bits must be zero in a canonical encoding; tolerate them as
    // the common decoders do.
    return out;
}

}  // namespace zrv
