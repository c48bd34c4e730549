// One capture of the render window's client area.
#pragma once

#include <cstdint>
#include <vector>

namespace zrv {

// A colour as the platform's COLORREF: 0x00BBGGRR.
using Colorref = std::uint32_t;

constexpr Colorref MakeColorref(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<Colorref>(r) | (static_cast<Colorref>(g) << 8) | (static_cast<Colorref>(b) << 16);
}
constexpr std::uint8_t RedOf(Colorref c) {
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t GreenOf(Colorref c) {
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t BlueOf(Colorref c) {
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

// Pixels are blue, green, red, ignored; rows top-down; pixel (x, y) starts
// at y * stride + x * bytesPerPixel.
struct ScreenImage {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 4;
    int stride = 0;
    std::vector<std::uint8_t> pixels;
    // Which picture the pixels hold, when the backend that captured them
    // knows it: two images with the same nonzero version hold the same
    // pixels. 0 when unknown (a fresh or reset image, any edit by hand).
    std::uint64_t version = 0;

    // Resizes to a 32-bit image of w x h. Keeps the allocation when it is
    // large enough, so a per-thread capture buffer is reused frame to frame.
    void Reset(int w, int h) {
        width = w < 0 ? 0 : w;
        height = h < 0 ? 0 : h;
        bytesPerPixel = 4;
        stride = width * 4;
        version = 0;
        pixels.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 0);
    }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    const std::uint8_t* At(int x, int y) const {
        return pixels.data() + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * bytesPerPixel;
    }
    std::uint8_t* At(int x, int y) {
        return pixels.data() + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * bytesPerPixel;
    }
    // COLORREF of the pixel (blue << 16 | green << 8 | red). The caller
    // checks the bounds.
    Colorref Pixel(int x, int y) const {
        const std::uint8_t* p = At(x, y);
        return static_cast<Colorref>(p[2]) | (static_cast<Colorref>(p[1]) << 8) | (static_cast<Colorref>(p[0]) << 16);
    }
    void SetPixel(int x, int y, Colorref c) {
        std::uint8_t* p = At(x, y);
        p[0] = BlueOf(c);
        p[1] = GreenOf(c);
        p[2] = RedOf(c);
        p[3] = 0;
    }
};

}  // namespace zrv
