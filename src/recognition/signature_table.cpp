/*
 * Looks a reading up in signature tables under one of three comparison rules.
 * FindSignatureInVariants tries the tables in order through FindSignature, which asks
 * SignatureMatches about each entry, so the earliest variant and then the lowest index wins.
 */
#include "recognition/signature_table.h"

#include "recognition/numbers.h"

namespace zrv {

bool SignatureMatches(std::string_view entry, std::string_view reading, SignatureRule rule) {
    // Without this test an empty entry would match every reading as a substring, and a failed
    // reading under the other rules.
    if (entry.empty()) return false;
    switch (rule) {
        case SignatureRule::Substring:
            return reading.find(entry) != std::string_view::npos;
        case SignatureRule::Exact:
            return reading == entry;
        case SignatureRule::TrimmedExact:
            return TrimmedView(reading) == TrimmedView(entry);
    }
    return false;
}

int FindSignature(SignatureTable table, std::string_view reading, SignatureRule rule) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (SignatureMatches(table[i], reading, rule)) return static_cast<int>(i);
    return -1;
}

// The variant reported here counts from 0, while RecordedTables numbers its variants from 1.
int FindSignatureInVariants(std::span<const SignatureTable> variants, std::string_view reading, SignatureRule rule,
                            int* variant) {
    for (std::size_t v = 0; v < variants.size(); ++v) {
        const int i = FindSignature(variants[v], reading, rule);
        if (i >= 0) {
            if (variant) *variant = static_cast<int>(v);
            return i;
        }
    }
    if (variant) *variant = -1;
    return -1;
}

}  // namespace zrv
