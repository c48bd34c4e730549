// BMP files of screenshots: the file's bit count follows the display's depth,
// rows are bottom-up, and palettised depths carry a colour table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zrv::ui {

struct BmpLayout {
    int bitCount = 32;
    int colourTableBytes = 0;
    int width = 0;
    int height = 0;
    std::uint32_t rowBytes = 0;
    std::uint32_t imageBytes = 0;
    // 14-byte file header + 40-byte info header.
    std::uint32_t PixelOffset() const { return 54u + static_cast<std::uint32_t>(colourTableBytes); }
    std::uint32_t FileSize() const { return PixelOffset() + imageBytes; }
};

// Layout for a picture of width x height on a display of `displayBits` bits
// per pixel (bits per pixel times planes).
BmpLayout ChooseBmpLayout(int displayBits, int width, int height);

// The 14-byte file header followed by the 40-byte info header.
std::vector<std::uint8_t> BmpHeaders(const BmpLayout& layout);

// Screenshot file name for a local time: "%Y%m%d%H%M%S.bmp".
std::string ScreenshotFileName(int year, int month, int day, int hour, int minute, int second);

}  // namespace zrv::ui
