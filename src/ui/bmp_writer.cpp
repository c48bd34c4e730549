/*
 * Works out the sizes of an uncompressed BMP and writes its 54 header bytes, low byte first.
 * ChooseBmpLayout turns the display depth and picture size into a BmpLayout, and BmpHeaders writes
 * that layout as given, without checking it. The colour table and pixel rows are not produced
 * here; they follow the headers in that order, which is what PixelOffset assumes.
 */
#include "ui/bmp_writer.h"

#include <cstdio>

namespace zrv::ui {

BmpLayout ChooseBmpLayout(int displayBits, int width, int height) {
    BmpLayout l;
    if (displayBits <= 1) {
        l.bitCount = 1;
        l.colourTableBytes = 8;
    } else if (displayBits <= 4) {
        l.bitCount = 4;
        l.colourTableBytes = 64;
    } else if (displayBits <= 8) {
        l.bitCount = 8;
        l.colourTableBytes = 1024;
    } else if (displayBits <= 24) {
        l.bitCount = 24;
    } else {
        l.bitCount = 32;
    }
    l.width = width < 0 ? 0 : width;
    l.height = height < 0 ? 0 : height;
    // Rows are padded to whole 32-bit words: 24 bits at width 5 is 120 bits, (120 + 31) / 32 = 4
    // words, so 16 bytes.
    l.rowBytes = ((static_cast<std::uint32_t>(l.bitCount) * static_cast<std::uint32_t>(l.width) + 31u) / 32u) * 4u;
    l.imageBytes = l.rowBytes * static_cast<std::uint32_t>(l.height);
    return l;
}

namespace {
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
}  // namespace

std::vector<std::uint8_t> BmpHeaders(const BmpLayout& l) {
    std::vector<std::uint8_t> out;
    out.reserve(54);
    out.push_back('B');
    out.push_back('M');
    Put32(out, l.FileSize());
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, l.PixelOffset());
    // Info header: positive height (bottom-up rows), uncompressed, the rest 0.
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(l.width));
    Put32(out, static_cast<std::uint32_t>(l.height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(l.bitCount));
    // Compression, image size, two resolutions and two colour counts. Zero colours means the full
    // palette of the bit count.
    for (int i = 0; i < 6; ++i) Put32(out, 0);
    return out;
}

std::string ScreenshotFileName(int year, int month, int day, int hour, int minute, int second) {
    char name[32];
    std::snprintf(name, sizeof name, "%04d%02d%02d%02d%02d%02d.bmp", year, month, day, hour, minute, second);
    return name;
}

}  // namespace zrv::ui
