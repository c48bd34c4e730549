// The pixel readers on arbitrary small screens and rectangles (partly or
// wholly outside, odd strides, junk in the ignored byte), against the plain
// definitions.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "recognition/colour_search.h"
#include "recognition/signature.h"

namespace {

using namespace zrv;

void Check(bool ok) {
    if (!ok) std::abort();
}

// Turns the fuzzer's bytes into values, in order. When they run out it goes on with zeros, so even
// an empty input builds a complete case.
struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t Byte() { return at < size ? data[at++] : 0; }
    // Both ends are included. For example, Small(-3, 45) has 49 values, so byte 50 gives -3 + 1 =
    // -2.
    int Small(int lo, int hi) { return lo + Byte() % (hi - lo + 1); }
};

// The column counters treat places outside the image as black, and this is the plain form of that
// rule.
Colorref PixelOrBlack(const ScreenImage& im, int x, int y) {
    return im.Contains(x, y) ? im.Pixel(x, y) : 0;
}
// Each channel may differ by up to 10 inclusive: 100 against 110 is near, 100 against 111 is not.
bool Near(Colorref p, Colorref t) {
    return std::abs(RedOf(p) - RedOf(t)) <= 10 && std::abs(GreenOf(p) - GreenOf(t)) <= 10 &&
           std::abs(BlueOf(p) - BlueOf(t)) <= 10;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in{data, size};
    ScreenImage im;
    im.width = in.Small(0, 40);
    im.height = in.Small(0, 12);
    // Rows end in zero, one or two spare pixels, so a reader that works out the row length from
    // the width goes wrong here.
    im.stride = im.width * 4 + 4 * in.Small(0, 2);
    im.pixels.resize(static_cast<std::size_t>(im.stride) * static_cast<std::size_t>(im.height));
    // Colours drawn from a small palette near the target, so tests pass often.
    const Colorref target = MakeColorref(in.Byte(), in.Byte(), in.Byte());
    const Colorref palette[4] = {target, MakeColorref(in.Byte(), in.Byte(), in.Byte()),
                                 MakeColorref(in.Byte(), in.Byte(), in.Byte()), 0};
    // The spare pixels at the row ends are filled as well, so reading them by mistake can change a
    // count.
    for (std::size_t i = 0; i + 3 < im.pixels.size(); i += 4) {
        const std::uint8_t b = in.Byte();
        Colorref c = palette[b & 3];
        // Shifts one channel by at most 22, which lands on both sides of the tolerance of 10. For
        // example, b = 12 takes palette entry 0 and alters the middle byte, since (12 >> 3) % 3 is
        // 1.
        if (b & 4) c ^= static_cast<Colorref>(in.Byte() % 23) << (8 * ((b >> 3) % 3));
        im.pixels[i] = BlueOf(c);
        im.pixels[i + 1] = GreenOf(c);
        im.pixels[i + 2] = RedOf(c);
        im.pixels[i + 3] = in.Byte();
    }
    const int x = in.Small(-3, 45), y = in.Small(-3, 15), w = in.Small(-1, 48), h = in.Small(-1, 18);
    // Runs from -10 to 755. With a negative threshold even black passes, so places outside the
    // image count too.
    const int threshold = in.Small(0, 255) * 3 - 10;

    const auto colour = ColourColumnCounts(im, x, y, w, h, target);
    const auto bright = BrightnessColumnCounts(im, x, y, w, h, threshold);
    // There is one count per requested column, including columns outside the image, and none when
    // either side is zero or negative.
    Check(colour.size() == static_cast<std::size_t>(w > 0 && h > 0 ? w : 0));
    Check(bright.size() == colour.size());
    for (int i = 0; i < static_cast<int>(colour.size()); ++i) {
        int c = 0, b = 0;
        for (int j = 0; j < h; ++j) {
            const Colorref p = PixelOrBlack(im, x + i, y + j);
            c += Near(p, target);
            b += RedOf(p) + GreenOf(p) + BlueOf(p) > threshold;
        }
        Check(colour[i] == c && bright[i] == b);
    }

    int plainCount = 0;
    // Unlike the column counts, this one clips to the image: places outside add nothing, even when
    // the target is close to black.
    for (int i = std::max(x, 0); i < std::min(x + w, im.width); ++i)
        for (int j = std::max(y, 0); j < std::min(y + h, im.height); ++j) plainCount += Near(im.Pixel(i, j), target);
    Check(CountColourIn(im, x, y, x + w, y + h, target) == plainCount);

    // A triple colour has blue in the low byte and red in the third, the reverse of Colorref.
    const auto rgb = [](Colorref c) {
        return static_cast<std::uint32_t>(BlueOf(c) | GreenOf(c) << 8 | RedOf(c) << 16);
    };
    const ColourTriple triple{rgb(palette[0]), rgb(palette[1]), rgb(palette[in.Byte() & 3])};
    auto is = [&](int px, int py, std::uint32_t c) { return im.Contains(px, py) && rgb(im.Pixel(px, py)) == c; };
    std::vector<TriplePoint> plain;
    // The corner pixel must lie in the clipped rectangle, but its neighbours only need to lie in
    // the image. Going down each column in turn matters, because the full list is compared in
    // order.
    for (int i = std::max(x, 0); i < std::min(x + w, im.width); ++i)
        for (int j = std::max(y, 0); j < std::min(y + h, im.height); ++j)
            if (is(i, j, triple.c0) && is(i, j + 1, triple.c2) && (is(i + 1, j, triple.c1) || is(i - 1, j, triple.c1)))
                plain.push_back({i, j});
    std::vector<TriplePoint> all;
    FindAllColourTriplesIn(im, triple, x, y, x + w, y + h, all);
    Check(all == plain);
    TriplePoint first;
    // Keeps the leftmost column and, within it, the lowest match. From (2,1), (2,5) and (4,0) it
    // picks (2,5). With no match the default point stays, and the search must return the same.
    for (const auto& p : plain)
        if (first.x < 0 || p.x == first.x) first = p;
    Check(FindColourTripleIn(im, triple, x, y, x + w, y + h) == first);
    return 0;
}
