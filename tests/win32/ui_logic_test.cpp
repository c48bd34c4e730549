// The window-independent rules of the user interface: hot-key numbers, safe
// links, the screenshot file layout and name.
#include <gtest/gtest.h>

#include "ui/bmp_writer.h"
#include "ui/hotkeys.h"
#include "ui/links.h"

namespace zrv::ui {
namespace {

// The expected codes are the Win32 virtual keys, where F1 is 112, so an accepted number n gives
// 111 + n: "2" gives 113 and "11" gives 122.
TEST(HotKeys, KeyNumbersMapToF2ThroughF11Only) {
    struct Case {
        const char* text;
        std::optional<unsigned> key;
    };
    // A leading blank is tolerated, but 1 and 12 fall just outside the range, and a sign, a letter
    // prefix or empty text gives nullopt. The last entry does not fit in 32 bits, so it must not
    // wrap round into a valid key.
    const Case cases[] = {{"2", 113u},
                          {"8", 119u},
                          {"11", 122u},
                          {" 7", 118u},
                          {"1", std::nullopt},
                          {"12", std::nullopt},
                          {"0", std::nullopt},
                          {"", std::nullopt},
                          {"F8", std::nullopt},
                          {"-3", std::nullopt},
                          {"99999999999", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(FunctionKeyFor(c.text), c.key) << '"' << c.text << '"';
}

TEST(HotKeys, MissingProfileValuesMeanF8ShowAndF7Hide) {
    // "0" stands for a value absent from the profile; it is replaced by the default, since
    // FunctionKeyFor yields no key for it.
    const HotKeyTexts missing = HotKeysFromProfile("0", "0", false);
    EXPECT_EQ(missing.show, "8");
    EXPECT_EQ(missing.hide, "7");
    EXPECT_FALSE(missing.ctrl);
    // Stored values are kept as they are, even when show and hide name the same key.
    const HotKeyTexts set = HotKeysFromProfile("3", "3", true);
    EXPECT_EQ(set.show, "3");
    EXPECT_EQ(set.hide, "3");
    EXPECT_TRUE(set.ctrl);
}

TEST(Links, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* address;
        bool web;
    };
    // The scheme matches in any letter case, but needs something after it. A quote or line break
    // rejects an address even when its start is valid.
    const Case cases[] = {{"http://www.example.com/", true},
                          {"https://shop.example.com/a?b=c", true},
                          {"HTTPS://EXAMPLE.COM", true},
                          {"http://", false},
                          {"0", false},
                          {"", false},
                          {"c:\\windows\\system32\\calc.exe", false},
                          {"file:///c:/windows/system32/calc.exe", false},
                          {"\\\\server\\share\\setup.exe", false},
                          {"javascript:alert(1)", false},
                          {"cmd.exe /c del x", false},
                          {"http://example.com/\" & calc", false},
                          {"http://example.com/\nsecond", false}};
    for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
}

TEST(BmpWriter, BitCountAndColourTableFollowTheDisplayDepth) {
    struct Case {
        int displayBits, bitCount, table;
        std::uint32_t rowBytesFor33;
    };
    // Rows are padded to 4 bytes: 33 pixels at 1, 4, 8, 24 and 32 bits.
    const Case cases[] = {{1, 1, 8, 8},     {2, 4, 64, 20},   {4, 4, 64, 20},  {8, 8, 1024, 36},
                          {16, 24, 0, 100}, {24, 24, 0, 100}, {32, 32, 0, 132}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayBits);
        const BmpLayout l = ChooseBmpLayout(c.displayBits, 33, 5);
        EXPECT_EQ(l.bitCount, c.bitCount);
        EXPECT_EQ(l.colourTableBytes, c.table);
        EXPECT_EQ(l.rowBytes, c.rowBytesFor33);
        EXPECT_EQ(l.imageBytes, c.rowBytesFor33 * 5);
        // 54 is the 14-byte file header plus the 40-byte info header; the colour table sits
        // between them and the pixels.
        EXPECT_EQ(l.PixelOffset(), 54u + c.table);
        EXPECT_EQ(l.FileSize(), 54u + c.table + c.rowBytesFor33 * 5);
    }
}

TEST(BmpWriter, HeadersAreLittleEndianWithPositiveHeight) {
    const BmpLayout l = ChooseBmpLayout(8, 300, 2);
    const std::vector<std::uint8_t> h = BmpHeaders(l);
    // A fatal check, because the lambdas below index up to byte 53 without testing the size.
    ASSERT_EQ(h.size(), 54u);
    // Each byte is widened before shifting, since a high byte of 128 or more shifted by 24 would
    // not fit in a signed int.
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(h[at]) | (static_cast<std::uint32_t>(h[at + 1]) << 8) |
               (static_cast<std::uint32_t>(h[at + 2]) << 16) | (static_cast<std::uint32_t>(h[at + 3]) << 24);
    };
    auto u16 = [&](std::size_t at) { return static_cast<unsigned>(h[at] | (h[at + 1] << 8)); };
    EXPECT_EQ(h[0], 'B');
    EXPECT_EQ(h[1], 'M');
    // 300 pixels at 8 bits already end on a 4-byte boundary, so two rows take 600 bytes.
    EXPECT_EQ(u32(2), 54u + 1024u + 600u);
    EXPECT_EQ(u32(6), 0u);
    EXPECT_EQ(u32(10), 54u + 1024u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 300u);
    // A positive height means the rows are stored bottom-up.
    EXPECT_EQ(u32(22), 2u);
    EXPECT_EQ(u16(26), 1u);
    EXPECT_EQ(u16(28), 8u);
    // Zero here means uncompressed, and a zero colour count means the full 256-entry table.
    for (std::size_t at = 30; at < 54; at += 4) EXPECT_EQ(u32(at), 0u) << at;
}

TEST(BmpWriter, FileNameIsTheLocalTimeToTheSecond) {
    // Single-digit parts are zero-padded, which keeps names at a fixed width and in time order
    // when sorted.
    EXPECT_EQ(ScreenshotFileName(2026, 3, 7, 9, 5, 1), "20260307090501.bmp");
    EXPECT_EQ(ScreenshotFileName(2026, 12, 31, 23, 59, 59), "20261231235959.bmp");
}

}  // namespace
}  // namespace zrv::ui
