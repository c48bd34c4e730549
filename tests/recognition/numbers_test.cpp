/*
 * Checks how column-count signatures are turned into numbers, and that numbers painted on the
 * simulated screen read back unchanged. Most cases join known glyph signatures with blank or
 * foreign columns, so the expected value follows from the parts. FindGlyphs finds the symbols, and
 * the cases for ReadNumber, ReadNumberPair and ReadDecimal fix what each makes of such a string.
 * The last tests go the whole way: text to column counts, counts to pixels, pixels to a signature
 * and back to a value.
 */
#include "recognition/numbers.h"

#include <gtest/gtest.h>
#include <string>

#include "recognition/signature.h"
#include "recognition/tables.h"
#include "recognition_fixture.h"

namespace zrv {
namespace {

// Glyph signatures by name, to build readings that say what they hold.
std::string G(int digit) {
    // The digit is its own index, so the table has to keep its glyphs in the order 0 to 9.
    return std::string(DigitGlyphs[static_cast<std::size_t>(digit)]);
}
// The separator shares the digits' table: a search over ten glyphs leaves it out, one over eleven
// takes it in.
const std::string kSep = std::string(DigitGlyphs[kPairSeparatorGlyph]);
std::string Blank(int n) {
    return std::string(static_cast<std::size_t>(n), '0');
}
// Ten nines make 9,999,999,999, which no 32-bit int can hold, so this builds the saturating
// inputs.
std::string Nines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += G(9);
    return s;
}

// Columns that match no digit are skipped, so 1, "010", 2, "9999", 5 reads as 125. Without a
// single digit the result is -1, which keeps "nothing there" apart from a real 0. Values past
// 2147483647 stop at that limit.
TEST(ReadNumberTest, DigitsInPositionOrder) {
    const struct {
        const char* name;
        std::string signature;
        int expected;
    } cases[] = {
        {"one zero between blanks", Blank(1) + G(0) + Blank(3), 0},
        {"one twice", G(1) + G(1), 11},
        {"one, blanks, zero", G(1) + Blank(2) + G(0), 10},
        {"empty signature", "", -1},
        {"five blank columns", Blank(5), -1},
        {"one column off", "62227", -1},
        {"all ten digits", G(1) + G(2) + G(3) + G(4) + G(5) + G(6) + G(7) + G(8) + G(9) + G(0), 1234567890},
        {"leading zeros", G(0) + G(0) + G(7), 7},
        {"a comma and an icon between digits", G(1) + "010" + G(2) + "9999" + G(5), 125},
        {"the separator is not a digit", G(3) + kSep + G(4), 34},
        {"ten nines saturate", Nines(10), 2147483647},
        {"2147483647 itself", G(2) + G(1) + G(4) + G(7) + G(4) + G(8) + G(3) + G(6) + G(4) + G(7), 2147483647},
        {"2147483646", G(2) + G(1) + G(4) + G(7) + G(4) + G(8) + G(3) + G(6) + G(4) + G(6), 2147483646},
        {"eleven digits: the leftmost ten count",
         G(1) + G(2) + G(3) + G(4) + G(5) + G(6) + G(7) + G(8) + G(9) + G(0) + G(5), 1234567890},
        {"a count of ten columns is two characters", "10" + G(4), 4},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadNumber(c.signature), c.expected) << c.name << ": " << c.signature;
}

// Pins the search below ReadNumber: each hit is a start column and a glyph index, sorted by
// column. In "622262226" the second zero would start at column 4, the last column of the first, so
// it is dropped.
TEST(ReadNumberTest, OccurrenceSearch) {
    const struct {
        const char* name;
        std::string signature;
        // The first is how many table entries to look for, the second the most hits to return.
        int glyphs, limit;
        std::vector<GlyphOccurrence> expected;
    } cases[] = {
        // Zeros at 0 and 4 share column 4: one glyph never overlaps itself.
        {"a glyph does not overlap itself", "622262226", 10, 10, {{0, 0}}},
        // A zero at 0 and a six at 4 share column 4: both count.
        {"different glyphs may overlap", "622263343", 10, 10, {{0, 0}, {4, 6}}},
        {"ordered by position, not by glyph", G(9) + G(1) + G(0), 10, 10, {{0, 9}, {5, 1}, {10, 0}}},
        {"the separator only with eleven glyphs", G(1) + kSep + G(2), 10, 10, {{0, 1}, {10, 2}}},
        {"the separator with eleven", G(1) + kSep + G(2), 11, 22, {{0, 1}, {5, kPairSeparatorGlyph}, {10, 2}}},
        {"no glyphs asked for", G(1) + G(2), 0, 10, {}},
        {"the limit keeps the leftmost", G(3) + G(1) + G(2), 10, 2, {{0, 3}, {5, 1}}},
        {"a glyph at the very end", "0" + G(4), 10, 10, {{1, 4}}},
    };
    for (const auto& c : cases) EXPECT_EQ(FindGlyphs(c.signature, c.glyphs, c.limit), c.expected) << c.name;
    // The overlapping zero and six both count, giving the digits 0 and 6, hence 6.
    EXPECT_EQ(ReadNumber("622263343"), 6);
}

// A number without a separator lands in the second member, with 0 in the first. {-1, -1} is kept
// for signatures with neither digit nor separator; a separator alone gives {0, 0}.
TEST(ReadNumberTest, Pairs) {
    const struct {
        const char* name;
        std::string signature;
        NumberPair expected;
    } cases[] = {
        {"one, separator, two", G(1) + kSep + G(2), {1, 2}},
        {"one alone", G(1), {0, 1}},
        {"nothing", "", {-1, -1}},
        {"blank", Blank(12), {-1, -1}},
        {"separator alone", kSep, {0, 0}},
        {"nothing before the separator", kSep + G(7), {0, 7}},
        {"a further separator ends the second number", G(1) + G(2) + kSep + G(3) + G(4) + kSep + G(5), {12, 34}},
        {"with blank columns", Blank(2) + G(4) + G(5) + "0" + kSep + "0" + G(1) + G(0) + G(0) + Blank(3), {45, 100}},
        {"each side saturates", Nines(10) + kSep + G(1), {2147483647, 1}},
        {"twenty-one digits and a separator", Nines(10) + kSep + Nines(11), {2147483647, 2147483647}},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadNumberPair(c.signature), c.expected) << c.name;
}

// The point is not looked for in the signature: it is taken to stand after the first digit, so 1,
// 2, 5 becomes 1.25 and 0, 0, 7 becomes 0.07.
TEST(ReadNumberTest, Decimals) {
    const struct {
        std::string signature;
        double expected;
    } cases[] = {
        {G(1) + G(5), 1.5},       {G(3), 3.0}, {G(1) + G(2) + G(5), 1.25}, {"0" + G(0) + "0" + G(0) + G(7), 0.07},
        {Nines(10), 9.999999999}, {"", -1.0},  {Blank(9), -1.0},
    };
    // Exactly the value of the decimal text, as a correctly rounded parse
    // would give it.
    for (const auto& c : cases) EXPECT_EQ(ReadDecimal(c.signature), c.expected) << c.signature;
}

// Zeros between counted columns stay, since they belong to the picture. An all-blank signature
// shrinks to one "0" rather than to nothing, and the empty one stays empty.
TEST(TrimTest, OnlyOuterBlankColumnsGo) {
    const struct {
        const char* in;
        const char* trimmed;
        bool blank;
    } cases[] = {
        {"00120340", "12034", false},
        {"0000", "0", true},
        {"", "", true},
        {"0", "0", true},
        {"5", "5", false},
        {"0500", "5", false},
        {"1000000001", "1000000001", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrimSignature(c.in), c.trimmed) << c.in;
        EXPECT_EQ(TrimmedView(c.in), c.trimmed) << c.in;
        EXPECT_EQ(IsBlankSignature(c.in), c.blank) << c.in;
    }
}

// The simulated game paints numbers with GlyphColumns; a reader of the
// painted screen must read back what was painted, whatever symbols stand
// side by side.
TEST(GlyphColumnsTest, EverySymbolPairReadsBack) {
    // The point is painted but has no entry in the reader's table, so it must vanish without
    // disturbing its neighbour.
    const std::string symbols = "0123456789-.";
    for (char a : symbols)
        for (char b : symbols) {
            // Braces make a string of these two characters; parentheses would mean a repeat count
            // and a character.
            const std::string text{a, b};
            const ScreenImage image = testing::ImageWith(40, 12, 3, 2, GlyphColumns(text), 0x00FFFF);
            const std::string signature = ColourSignatureOf(image, 0, 0, 40, 12, 0x00FFFF);
            std::string read;
            // Eleven glyphs, so that the separator is reported too and can be compared as '-'.
            for (const auto& o : FindGlyphs(signature, 11, kPairOccurrences))
                read += o.glyph == kPairSeparatorGlyph ? '-' : static_cast<char>('0' + o.glyph);
            std::string expected;
            for (char c : text)
                if (c != '.') expected += c;
            EXPECT_EQ(read, expected) << "painted \"" << text << "\" read " << signature;
        }
}

struct PaintedNumberTest : ::testing::Test, testing::SurfaceFixture {
    void Clear() { sim.Fill(0, 0, sim::SimSurface::kWidth, sim::SimSurface::kHeight, 0); }
};

TEST_F(PaintedNumberTest, NumbersPairsAndDecimalsRoundTripThroughTheScreen) {
    const Colorref pale = 0xCFE7E9;
    // 0 must not come back as -1, 11 puts two equal glyphs side by side, and 2147483647 is the
    // largest value ReadNumber can return.
    for (long long value : {0LL, 7LL, 10LL, 11LL, 305LL, 987654321LL, 2147483647LL}) {
        Clear();
        sim.PaintColumns(404, 185, NumberColumns(value), pale);
        // The rectangle starts four columns left of the number, so blank columns are part of the
        // reading.
        EXPECT_EQ(ReadNumber(ReadColourSignature(surface, 400, 185, 120, 12, pale)), value);
    }
    Clear();
    // The commas must drop out and the slash must read as the separator.
    sim.PaintColumns(300, 100, GlyphColumns("1,250/3,000"), pale);
    EXPECT_EQ(ReadNumberPair(ReadColourSignature(surface, 298, 100, 110, 12, pale)), (NumberPair{1250, 3000}));
    Clear();
    sim.PaintColumns(300, 100, GlyphColumns("1.25"), pale);
    EXPECT_EQ(ReadDecimal(ReadColourSignature(surface, 296, 98, 40, 14, pale)), 1.25);
    // A negative value is painted as 0.
    EXPECT_EQ(NumberColumns(-5), NumberColumns(0));
}

}  // namespace
}  // namespace zrv
