// The per-pixel tests and row loops shared by the readers. Internal to the
// recognition folder.
//
// The tests are branch-free and work on whole 32-bit pixel words, so the
// compiler vectorises the row loops (four pixels per 128-bit step, no
// absolute values, no branches).
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "surface/screen_image.h"

namespace zrv::detail {

static_assert(std::endian::native == std::endian::little, "pixel words are read as little-endian BGRX");

// A pixel as stored: blue in bits 0-7, green 8-15, red 16-23 (0x00RRGGBB).
inline std::uint32_t LoadPixel(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Whether the image's bytes can be walked as 32-bit pixels. Anything else
// is read as having no pixels at all.
inline bool Walkable(const ScreenImage& image) {
    if (image.width <= 0 || image.height <= 0 || image.bytesPerPixel != 4) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    if (image.stride < 0 || static_cast<std::size_t>(image.stride) < rowBytes) return false;
    return image.pixels.size() >= static_cast<std::size_t>(image.stride) * (image.height - 1) + rowBytes;
}

inline const std::uint8_t* Row(const ScreenImage& image, int y) {
    return image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.stride);
}

// The colour window of a target, for all three channels of a pixel word at
// once. A channel c passes when the byte d = c - lo (mod 256) is at most
// span = hi - lo (at most 20 here). Per byte, with no carries between bytes:
//   d    = bytewise p - lo
//   fail = d >= 128, or (d | 128) - (span + 1) >= 128
// The ignored fourth byte takes part in neither test.
struct ColourWindow {
    std::uint32_t loLow7;    // lo with bit 7 of each byte cleared
    std::uint32_t notLo;     // ~lo
    std::uint32_t spanPlus;  // span + 1 per colour byte, 0 in the fourth
};

inline constexpr std::uint32_t kHighBits = 0x80808080u;
inline constexpr std::uint32_t kColourHighBits = 0x00808080u;

// `tolerance` is 0 ... 63 (the game's tests use 10).
inline ColourWindow MakeColourWindow(Colorref colour, int tolerance) {
    const int t = std::clamp(tolerance, 0, 63);
    std::uint32_t lo = 0, spanPlus = 0;
    const int target[3] = {BlueOf(colour), GreenOf(colour), RedOf(colour)};  // byte order of a pixel
    for (int k = 0; k < 3; ++k) {
        const int l = std::max(0, target[k] - t), h = std::min(255, target[k] + t);
        lo |= static_cast<std::uint32_t>(l) << (8 * k);
        spanPlus |= static_cast<std::uint32_t>(h - l + 1) << (8 * k);
    }
    return {lo & ~kHighBits, ~lo, spanPlus};
}

inline int ColourPass(std::uint32_t p, const ColourWindow& w) {
    const std::uint32_t d = ((p | kHighBits) - w.loLow7) ^ ((p ^ w.notLo) & kHighBits);
    const std::uint32_t over = (d | kHighBits) - w.spanPlus;
    return static_cast<int>(((d | over) & kColourHighBits) == 0);
}

inline int BrightnessPass(std::uint32_t p, int threshold) {
    const int sum =
        static_cast<int>(p & 0xFFu) + static_cast<int>((p >> 8) & 0xFFu) + static_cast<int>((p >> 16) & 0xFFu);
    return static_cast<int>(sum > threshold);
}

// counts[i] += test(pixel i of the row), for n pixels.
void AddColourRow(const std::uint8_t* row, int n, const ColourWindow& w, int* counts);
void AddBrightnessRow(const std::uint8_t* row, int n, int threshold, int* counts);
// Number of the n pixels of the row that pass.
int CountColourRow(const std::uint8_t* row, int n, const ColourWindow& w);

}  // namespace zrv::detail
