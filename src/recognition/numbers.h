// Numbers from column signatures: every occurrence of every glyph of the
// game's small digit font, ordered by position, joined into digits. Columns
// that belong to no glyph are skipped, so commas, spaces and icons between
// the digits do not matter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zrv {

// Occurrence limits of the readers: the rectangles they are given never
// hold more glyphs. When a signature holds more, the leftmost ones are kept.
inline constexpr int kNumberOccurrences = 10;
inline constexpr int kPairOccurrences = 22;

struct GlyphOccurrence {
    int position;  // index in the signature
    int glyph;     // index in DigitGlyphs (10 is the pair separator)
    friend bool operator==(const GlyphOccurrence&, const GlyphOccurrence&) = default;
};

// The occurrence search: for each of the first `glyphCount` glyphs (10 or
// 11), every non-overlapping occurrence of that glyph; occurrences of
// different glyphs may overlap. Ordered by position, at most `limit`
// entries (the leftmost).
std::vector<GlyphOccurrence> FindGlyphs(std::string_view signature, int glyphCount, int limit);

// The digits in position order as an integer; -1 when no digit glyph
// occurs. Values above 2147483647 read as 2147483647.
int ReadNumber(std::string_view signature);

struct NumberPair {
    int first;
    int second;
    friend bool operator==(const NumberPair&, const NumberPair&) = default;
};
// "current-maximum": the digits before the first separator glyph and the
// digits after it (up to a further separator). Without a separator, first is
// 0 and second is the whole number. (-1, -1) when no glyph occurs.
NumberPair ReadNumberPair(std::string_view signature);

// The first digit is the integer part, every later digit the fraction
// (1, 2, 5 read 1.25); -1.0 when no digit glyph occurs.
double ReadDecimal(std::string_view signature);

// The part from the first column that is not "0" to the last, both
// included. All "0" gives "0"; "" stays "".
std::string TrimSignature(std::string_view signature);
std::string_view TrimmedView(std::string_view signature);  // same, without a copy
// True when the signature holds nothing but "0" (the empty one included).
bool IsBlankSignature(std::string_view signature);

// ---- painting numbers (for the simulated game) ----
//
// The per-column counts a reader sees for `text` drawn in the game's small
// font: digits are their glyphs, '-' and '/' the pair separator, '.' and ','
// a one-pixel dot; one blank column sits between neighbouring symbols. Other
// characters are skipped. Painting these counts in a colour (one pixel per
// count from the top of the rectangle down) reads back as the same number.
std::vector<int> GlyphColumns(std::string_view text);
inline std::vector<int> NumberColumns(long long value) {
    return GlyphColumns(std::to_string(value < 0 ? 0 : value));
}

}  // namespace zrv
