/*
 * Checks the conversions between UTF-8, GBK, UTF-16 and Base64 with fixed byte strings and round
 * trips, including input that cannot be converted: Base64Decode returns no value, GBK puts in a
 * replacement, and UTF-16 keeps lone surrogates.
 */
#include "settings/text_codec.h"

#include <gtest/gtest.h>

namespace zrv {
namespace {

TEST(Base64, EncodesAndDecodesTheStandardAlphabet) {
    struct Case {
        std::string plain;
        std::string encoded;
    } cases[] = {
        {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\xFB\xFF\x00", 3), "+/8A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.plain), c.encoded);
        EXPECT_EQ(Base64Decode(c.encoded), c.plain);
    }
    EXPECT_EQ(Base64Decode("  Zm9v \r\n"), "foo");
    EXPECT_EQ(Base64Decode("Zm8"), "fo");  // unpadded
    // Padding may be missing altogether but not in part: Zm8 decodes, Zg= does not.
    for (const char* bad : {"0", "Zm9v!", "Z===", "Zm=v", "Zg=", "Zm9vY", "=Zg="})
        EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
}

TEST(Gbk, ConvertsTheGameTextsBothWays) {
    const GbkCodec gbk;
    // 中文 in GBK is D6 D0 CE C4; 0x80 is the euro sign.
    EXPECT_EQ(gbk.FromUtf8("中文"), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(gbk.ToUtf8("\xD6\xD0\xCE\xC4"), "中文");
    EXPECT_EQ(gbk.ToUtf8("\x80"), "€");
    const std::string texts[] = {"训练",
                                 "铸币厂",
                                 "(吴)赤壁",
                                 "司马懿势力-冢虎奇谋",
                                 "报名和助威",
                                 "恭喜你,设置成功!",
                                 "添加成功，下次就不用手动啦！",
                                 "ASCII 123"};
    for (const auto& t : texts) {
        // Starts true so that the check proves FromUtf8 clears it.
        bool lossy = true;
        const std::string bytes = gbk.FromUtf8(t, &lossy);
        EXPECT_FALSE(lossy) << t;
        EXPECT_EQ(gbk.ToUtf8(bytes), t);
    }
}

TEST(Gbk, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    const GbkCodec gbk;
    bool lossy = false;
    EXPECT_EQ(gbk.FromUtf8("a한b😀", &lossy), "a?b?");
    EXPECT_TRUE(lossy);
    // Broken input: a lone lead byte, an invalid trail, 0xFF.
    EXPECT_EQ(gbk.ToUtf8("\xD6"), "\xEF\xBF\xBD");
    // Only the lead byte is replaced; the space after it is no valid trail and stays a character
    // of its own.
    EXPECT_EQ(gbk.ToUtf8("\xD6\x20"), "\xEF\xBF\xBD ");
    EXPECT_EQ(gbk.ToUtf8("\xFF"), "\xEF\xBF\xBD");
}

TEST(Utf16, LoneSurrogatesSurviveTheRoundTrip) {
    // Only 0xD83D 0xDE00 form a pair; the other surrogates stand alone and must come back
    // unchanged.
    const std::u16string units = {u'a', 0xD800, u'b', 0xDC00, 0xD83D, 0xDE00, 0xDBFF};
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(units)), units);
    EXPECT_EQ(Utf16Length("a😀中"), 4u);
    // Three units would end inside the emoji's surrogate pair, so the whole emoji is left out.
    EXPECT_EQ(Utf16Prefix("ab😀c", 3), "ab");
    EXPECT_EQ(Utf16Prefix("ab😀c", 4), "ab😀");
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // an encoded surrogate is not UTF-8
    EXPECT_FALSE(IsValidUtf8("\xC0\x80"));      // overlong
    EXPECT_TRUE(IsValidUtf8("中文 ok"));
}

}  // namespace
}  // namespace zrv
