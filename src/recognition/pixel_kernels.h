// The per-pixel tests and row loops shared by the readers. Internal to the
// recognition folder.
//
// The tests are branch-free so the compiler vectorises the row loops: a
// channel c passes the colour window when the unsigned byte (c - lo) is at
// most hi - lo, which is one subtraction and one compare per channel with no
// absolute value and no branch.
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

struct ColourWindow {
    std::uint32_t loB, loG, loR;
    int spanB, spanG, spanR;  // -1 lets nothing pass
};

inline ColourWindow MakeColourWindow(Colorref colour, int tolerance) {
    auto lo = [&](int t) { return static_cast<std::uint32_t>(std::max(0, t - std::max(tolerance, 0))); };
    auto span = [&](int t) {
        if (tolerance < 0) return -1;
        return std::min(255, t + tolerance) - std::max(0, t - tolerance);
    };
    const int b = BlueOf(colour), g = GreenOf(colour), r = RedOf(colour);
    return {lo(b), lo(g), lo(r), span(b), span(g), span(r)};
}

inline int ColourPass(std::uint32_t p, const ColourWindow& w) {
    const int b = static_cast<int>((p - w.loB) & 0xFFu);
    const int g = static_cast<int>(((p >> 8) - w.loG) & 0xFFu);
    const int r = static_cast<int>(((p >> 16) - w.loR) & 0xFFu);
    return static_cast<int>(b <= w.spanB) & static_cast<int>(g <= w.spanG) & static_cast<int>(r <= w.spanR);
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
