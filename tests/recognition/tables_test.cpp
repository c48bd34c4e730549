/*
 * Pins the compiled-in recognition tables by their sizes and by sampled entries, then checks the
 * lookup that finds a digit-string reading in them. The sizes are asserted at compile time, so a
 * table that gains or loses an entry stops the build. The lookup takes a rule (exact, trimmed of
 * blank columns, or substring) and returns the index of the first matching entry or -1; over
 * several variants it can also report which variant matched.
 */
#include "recognition/tables.h"

#include <gtest/gtest.h>
#include <string>

#include "recognition/numbers.h"
#include "recognition/signature_table.h"

namespace zrv {
namespace {

// The tables are usable in constant expressions: they exist before any code
// runs and nothing writes them.
static_assert(DigitGlyphs.size() == 11);
static_assert(StageNames.size() == 55);
static_assert(CustomDungeonChoices.size() == 35);
static_assert(TaskNames.size() == 38);
static_assert(StageMapModeSignatures.size() == 2);
static_assert(StageTitleSignatures[3].size() == 55);

TEST(TablesTest, ShapesAndKnownEntries) {
    EXPECT_EQ(DigitGlyphs[0], "62226");
    EXPECT_EQ(DigitGlyphs[kPairSeparatorGlyph], "13231");
    for (std::string_view g : DigitGlyphs) EXPECT_EQ(g.size(), static_cast<std::size_t>(kGlyphWidth)) << g;
    EXPECT_EQ(StageNames[0], "黄巾势力-曲阳之战");
    EXPECT_EQ(StageNames[54], "魏国定军山");
    EXPECT_EQ(CustomDungeonChoices[0], "刘璋势力-成都之战");
    EXPECT_EQ(CustomDungeonChoices[34], "牛头山之战");
    // A choice index becomes a stage index by adding kCustomDungeonFirstStage, so these 35 names
    // must stay in the same order in both tables.
    for (std::size_t i = 0; i < CustomDungeonChoices.size(); ++i)
        EXPECT_EQ(CustomDungeonChoices[i], StageNames[kCustomDungeonFirstStage + i]);
    EXPECT_EQ(TaskNames[0], "初始辅助检测...");
    EXPECT_EQ(TaskNames[23], "自定义副本");
    EXPECT_EQ(TaskNames[36], "无");
    for (const SignatureTable& variant : StageTitleSignatures) EXPECT_EQ(variant.size(), 55u);
    // Variants 2 and 3 have no signature for stages 49 to 54 but keep the empty places, so an
    // index means the same stage in every variant.
    for (int v : {2, 3})
        for (std::size_t i = 49; i < 55; ++i) EXPECT_TRUE(StageTitleSignatures[v][i].empty()) << v + 1 << "/" << i;
    EXPECT_EQ(StageTitleSignatures[0][0].substr(0, 12), "000000000238");
}

TEST(SignatureLookupTest, Rules) {
    const std::string title(StageTitleSignatures[0][0]);
    std::string changed = title;
    // Picks a digit that differs from the one already there, so exactly one count changes and the
    // length stays the same.
    changed[20] = changed[20] == '1' ? '2' : '1';
    const struct {
        const char* name;
        std::string reading;
        SignatureRule rule;
        int expected;
    } cases[] = {
        {"exact", title, SignatureRule::Exact, 0},
        {"exact refuses extra blank columns", "00" + title, SignatureRule::Exact, -1},
        {"trimmed accepts two more blank columns on the left", "00" + title, SignatureRule::TrimmedExact, 0},
        {"trimmed accepts fewer blank columns", std::string(TrimmedView(title)), SignatureRule::TrimmedExact, 0},
        {"trimmed refuses one different count", changed, SignatureRule::TrimmedExact, -1},
        {"a failed reading matches nothing", "", SignatureRule::TrimmedExact, -1},
        {"a failed reading matches nothing exactly", "", SignatureRule::Exact, -1},
        {"a blank reading matches nothing", "0000000000", SignatureRule::TrimmedExact, -1},
        {"substring finds the entry inside", "99" + title + "99", SignatureRule::Substring, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindSignatureInVariants(StageTitleSignatures, c.reading, c.rule), c.expected) << c.name;

    // 7 is neither expected result, so both checks below prove that the lookup wrote the variant,
    // on a hit and on a miss.
    int variant = 7;
    EXPECT_EQ(FindSignatureInVariants(StageTitleSignatures, "0" + title, SignatureRule::TrimmedExact, &variant), 0);
    EXPECT_EQ(variant, 0);
    EXPECT_EQ(FindSignatureInVariants(StageTitleSignatures, "1", SignatureRule::TrimmedExact, &variant), -1);
    EXPECT_EQ(variant, -1);
}

TEST(SignatureLookupTest, EmptyEntriesNeverMatchAndTheFirstMatchWins) {
    // Trimming the zeros of "0012100" leaves "121", so the trimmed rule stops at entry 1 while the
    // exact rule passes on to entry 2.
    static constexpr std::string_view kLabels[] = {"", "0012100", "121", "", "3"};
    constexpr SignatureTable labels{kLabels};
    for (SignatureRule rule : {SignatureRule::Substring, SignatureRule::Exact, SignatureRule::TrimmedExact}) {
        EXPECT_FALSE(SignatureMatches("", "", rule));
        EXPECT_FALSE(SignatureMatches("", "0", rule));
        EXPECT_FALSE(SignatureMatches("", "121", rule));
    }
    EXPECT_EQ(FindSignature(labels, "121", SignatureRule::TrimmedExact), 1);
    EXPECT_EQ(FindSignature(labels, "121", SignatureRule::Exact), 2);
    EXPECT_EQ(FindSignature(labels, "00121", SignatureRule::Exact), -1);
    // An empty string is contained in every string, so without the rule for empty entries this
    // would return 0 instead of 4.
    EXPECT_EQ(FindSignature(labels, "5553", SignatureRule::Substring), 4);
    EXPECT_EQ(FindSignature(labels, "", SignatureRule::Substring), -1);
    EXPECT_EQ(FindSignature(labels.First(2), "3", SignatureRule::Exact), -1);
    EXPECT_EQ(FindSignature(StageMapModeSignatures, "0237293554560011226446221100", SignatureRule::TrimmedExact), 1);
}

}  // namespace
}  // namespace zrv
