/*
 * Turns column signatures into numbers, and text into column counts. FindGlyphs locates the font's
 * glyphs and orders them by position; ReadNumber, ReadNumberPair and ReadDecimal then differ in
 * how they combine that digit sequence, and report -1 when it is empty. The trimming helpers strip
 * zeros from both ends of a signature, while GlyphColumns works in the opposite direction,
 * building counts from the same DigitGlyphs table that the search uses.
 */
#include "recognition/numbers.h"

#include <algorithm>
#include <climits>

#include "recognition/tables.h"

namespace zrv {

std::vector<GlyphOccurrence> FindGlyphs(std::string_view signature, int glyphCount, int limit) {
    std::vector<GlyphOccurrence> found;
    const int glyphs = std::clamp(glyphCount, 0, static_cast<int>(DigitGlyphs.size()));
    for (int g = 0; g < glyphs; ++g) {
        const std::string_view glyph = DigitGlyphs[static_cast<std::size_t>(g)];
        std::size_t at = signature.find(glyph);
        while (at != std::string_view::npos) {
            // The position is a character index; it runs ahead of the column number once a count
            // of 10 or more has taken two characters.
            found.push_back({static_cast<int>(at), g});
            at += glyph.size();
            if (at > signature.size()) break;
            at = signature.find(glyph, at);
        }
    }
    // All glyphs are five columns long and differ, so no two share a position.
    std::sort(found.begin(), found.end(),
              [](const GlyphOccurrence& a, const GlyphOccurrence& b) { return a.position < b.position; });
    // Cutting after the sort keeps the leftmost entries; stopping the search early would favour
    // low glyph indices, since the outer loop goes glyph by glyph.
    if (found.size() > static_cast<std::size_t>(std::max(limit, 0)))
        found.resize(static_cast<std::size_t>(std::max(limit, 0)));
    return found;
}

namespace {

// Decimal value of a digit run, saturating at 2147483647; 0 for no digits.
class Accumulator {
public:
    // Clamping at each step keeps the product far inside long long, and a value at the limit stays
    // there.
    void Add(int digit) { value_ = std::min<long long>(value_ * 10 + digit, INT_MAX); }
    int Value() const { return static_cast<int>(value_); }

private:
    long long value_ = 0;
};

}  // namespace

int ReadNumber(std::string_view signature) {
    const auto found = FindGlyphs(signature, 10, kNumberOccurrences);
    if (found.empty()) return -1;
    Accumulator n;
    for (const auto& o : found) n.Add(o.glyph);
    return n.Value();
}

NumberPair ReadNumberPair(std::string_view signature) {
    const auto found = FindGlyphs(signature, 11, kPairOccurrences);
    if (found.empty()) return {-1, -1};
    Accumulator before, after;
    int separators = 0;
    // Reading 35/120 sends 3 and 5 to before and 1, 2, 0 to after, giving {35, 120}; a lone
    // separator gives {0, 0}.
    for (const auto& o : found) {
        if (o.glyph == kPairSeparatorGlyph) {
            if (++separators == 2) break;  // the second number ends at a further separator
            continue;
        }
        (separators == 0 ? before : after).Add(o.glyph);
    }
    if (separators == 0) return {0, before.Value()};
    return {before.Value(), after.Value()};
}

double ReadDecimal(std::string_view signature) {
    const auto found = FindGlyphs(signature, 10, kNumberOccurrences);
    if (found.empty()) return -1.0;
    // d0.d1d2... is the integer d0d1d2... over 10^(digits - 1). Both are exact
    // in a double (at most ten digits), so the quotient is the correctly
    // rounded value of the decimal text.
    long long digits = 0;
    double scale = 1.0;
    // For 1, 2, 5 digits grows 1, 12, 125 while scale, skipping the first digit, grows 1, 10, 100:
    // 125 / 100 is 1.25.
    for (std::size_t i = 0; i < found.size(); ++i) {
        digits = digits * 10 + found[i].glyph;
        if (i > 0) scale *= 10.0;
    }
    return static_cast<double>(digits) / scale;
}

// The result points into the caller's characters, so it must not outlive them; "0062226000" gives
// "62226".
std::string_view TrimmedView(std::string_view signature) {
    const std::size_t first = signature.find_first_not_of('0');
    if (first == std::string_view::npos) return signature.empty() ? signature : signature.substr(0, 1);
    const std::size_t last = signature.find_last_not_of('0');
    return signature.substr(first, last - first + 1);
}

std::string TrimSignature(std::string_view signature) {
    return std::string(TrimmedView(signature));
}

bool IsBlankSignature(std::string_view signature) {
    return signature.find_first_not_of('0') == std::string_view::npos;
}

std::vector<int> GlyphColumns(std::string_view text) {
    std::vector<int> columns;
    // The blank goes in front of each symbol but the first: "1.5" becomes the glyph of 1, then 0,
    // 1, 0, then the glyph of 5.
    auto symbol = [&](std::string_view run) {
        if (!columns.empty()) columns.push_back(0);
        for (char c : run) columns.push_back(c - '0');
    };
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            symbol(DigitGlyphs[static_cast<std::size_t>(c - '0')]);
        } else if (c == '-' || c == '/') {
            symbol(DigitGlyphs[kPairSeparatorGlyph]);
        } else if (c == '.' || c == ',') {
            symbol("1");
        }
    }
    return columns;
}

}  // namespace zrv
