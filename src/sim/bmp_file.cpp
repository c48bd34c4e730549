/*
 * Builds a frame's complete 24-bit BMP image in one memory buffer and can write that buffer to
 * disk in a single call. Two small helpers append numbers low byte first, as the format requires,
 * whatever the byte order of the machine.
 */
#include "sim/bmp_file.h"

#include <fstream>

namespace zrv::sim {

namespace {
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
}  // namespace

std::vector<std::uint8_t> EncodeBmp(const ScreenImage& image) {
    const int w = image.width, h = image.height;
    // Rows are padded to a multiple of four bytes: a width of 5 gives 15 + 3 = 18, and the mask
    // brings that down to 16.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
    const std::uint32_t dataBytes = rowBytes * static_cast<std::uint32_t>(h);
    std::vector<std::uint8_t> out;
    out.reserve(54 + dataBytes);
    // BITMAPFILEHEADER
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + dataBytes);
    Put32(out, 0);
    Put32(out, 54);
    // BITMAPINFOHEADER
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(w));
    Put32(out, static_cast<std::uint32_t>(h));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, dataBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // The positive height in the header declares bottom-up rows, so the last row must go out first
    // or the picture appears upside down.
    for (int y = h - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = image.At(x, y);
            // Bytes go out in the order At yields them, and BMP readers take them as blue, green,
            // red.
            out.push_back(p[0]);
            out.push_back(p[1]);
            out.push_back(p[2]);
        }
        // Pads with zeros up to the row size; a width of 5 gets one byte.
        out.resize(start + rowBytes, 0);
    }
    return out;
}

bool WriteBmpFile(const std::string& path, const ScreenImage& image) {
    const std::vector<std::uint8_t> bytes = EncodeBmp(image);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace zrv::sim
