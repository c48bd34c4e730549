// Number readers, trimming and table lookups on arbitrary signatures.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "recognition/numbers.h"
#include "recognition/signature_table.h"
#include "recognition/tables.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zrv;
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    // Mostly digit strings, as the readers see them; the raw bytes too.
    std::string digits;
    // The byte is made unsigned first, since a negative char would give a negative remainder and a
    // character below '0'. For example, byte 65 becomes '5'.
    for (char c : raw) digits.push_back(static_cast<char>('0' + static_cast<unsigned char>(c) % 10));

    for (std::string_view s : {raw, std::string_view(digits)}) {
        const int number = ReadNumber(s);
        const NumberPair pair = ReadNumberPair(s);
        const double decimal = ReadDecimal(s);
        // Searching 10 glyphs covers the digits alone; the search with 11 also takes the pair
        // separator. The checks below need both answers, because a separator on its own is no
        // number but does count for a pair.
        const bool anyDigit = !FindGlyphs(s, 10, kNumberOccurrences).empty();
        const bool anyGlyph = !FindGlyphs(s, 11, kPairOccurrences).empty();
        // -1 is reserved for "no digit found", so it must appear exactly then and never as the
        // result of a bad reading.
        Check(number >= -1 && (number == -1) == !anyDigit);
        Check((decimal == -1.0) == !anyDigit);
        Check(decimal == -1.0 || (decimal >= 0.0 && decimal < 10.0));
        // One glyph of any kind is enough to make both halves non-negative; without one, both are
        // -1.
        Check(anyGlyph ? (pair.first >= 0 && pair.second >= 0) : (pair == NumberPair{-1, -1}));

        const auto found = FindGlyphs(s, 11, kPairOccurrences);
        for (std::size_t i = 0; i < found.size(); ++i) {
            Check(found[i].glyph >= 0 && found[i].glyph <= kPairSeparatorGlyph);
            // A reported position must really hold the five characters of its glyph. Positions
            // must also rise strictly, so no place is reported twice.
            Check(s.substr(static_cast<std::size_t>(found[i].position), 5) == DigitGlyphs[found[i].glyph]);
            if (i > 0) Check(found[i - 1].position < found[i].position);
        }

        const std::string trimmed = TrimSignature(s);
        // Trimming twice must change nothing, since callers may pass text that is already trimmed.
        Check(TrimSignature(trimmed) == trimmed);
        Check(IsBlankSignature(s) == (trimmed.empty() || trimmed == "0"));
        Check(trimmed.size() <= s.size());

        for (SignatureRule rule : {SignatureRule::Substring, SignatureRule::Exact, SignatureRule::TrimmedExact}) {
            const int i = FindSignatureInVariants(StageTitleSignatures, s, rule);
            Check(i >= -1 && i < kStageCount);
            Check(FindSignature(StageMapModeSignatures, s, rule) >= -1);
        }
        Check(FindSignature(StageTitleSignatures[3], s, SignatureRule::TrimmedExact) == -1);  // all empty

        // Whatever number was read, painting it reads it back.
        if (number >= 0 && number < 2147483647) {
            std::string painted;
            // Each column count becomes one character, 7 giving '7', which is the signature form
            // that ReadNumber takes.
            for (int c : NumberColumns(number)) painted.push_back(static_cast<char>('0' + c));
            Check(ReadNumber(painted) == number);
        }
    }
    return 0;
}
