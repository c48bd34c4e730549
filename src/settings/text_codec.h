// Text conversions at the file boundaries: UTF-8 inside the program, UTF-16LE
// and the players' ANSI code page (GBK, code page 936) in files, Base64 for
// the account keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrv {

// UTF-8 <-> UTF-16. Invalid input never throws: a lone surrogate or a broken
// UTF-8 sequence is carried through as a three-byte form (UTF-16 -> UTF-8 ->
// UTF-16 is lossless for any code unit sequence); other broken bytes become
// U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// Number of UTF-16 code units the text takes.
std::size_t Utf16Length(std::string_view utf8);
// The longest prefix of at most `units` UTF-16 code units, not splitting a
// surrogate pair.
std::string Utf16Prefix(std::string_view utf8, std::size_t units);
bool IsValidUtf8(std::string_view bytes);

// A single-/double-byte ANSI code page.
class AnsiCodec {
public:
    virtual ~AnsiCodec() = default;
    virtual std::string ToUtf8(std::string_view ansi) const = 0;
    // Characters the code page lacks become '?', as the platform's
    // conversion does; `lossy` (when given) tells whether that happened.
    virtual std::string FromUtf8(std::string_view utf8, bool* lossy = nullptr) const = 0;
};

// GBK (code page 936), from a built-in table.
class GbkCodec final : public AnsiCodec {
public:
    std::string ToUtf8(std::string_view ansi) const override;
    std::string FromUtf8(std::string_view utf8, bool* lossy = nullptr) const override;
};
const AnsiCodec& DefaultAnsiCodec();

// Base64, standard alphabet with "=" padding.
std::string Base64Encode(std::string_view bytes);
// nullopt when the text is not valid Base64 (blanks around it are ignored).
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace zrv
