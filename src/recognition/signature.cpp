/*
 * Reduces screen rectangles to column signatures. A reader captures a frame, ColumnCounts clips
 * the rectangle to the image and applies a colour or brightness test row by row, and
 * FormatSignature writes the counts as text. Pixels outside the image count as black throughout,
 * so a rectangle keeps its full width wherever it lies. FetchColumnMajor follows the same clipping
 * but returns the pixel values themselves.
 */
#include "recognition/signature.h"

#include <algorithm>
#include <charconv>

#include "recognition/pixel_kernels.h"

namespace zrv {

namespace {

// The part of [origin, origin + length) inside [0, limit), as [lo, hi).
struct Span {
    long long lo;
    long long hi;
    long long size() const { return hi > lo ? hi - lo : 0; }
};
// Working in long long keeps origin + length from overflowing int. Clip(-3, 10, 1920) gives [0,
// 7); an origin of 1925 gives the empty [1925, 1925), as hi is never below lo.
Span Clip(long long origin, long long length, int limit) {
    const long long lo = std::max<long long>(origin, 0);
    const long long hi = std::min<long long>(origin + length, limit);
    return {lo, std::max(lo, hi)};
}

// Counts per column of (x, y, w x h). `blackPasses` is the test's verdict
// on a pixel outside the image; `addRow(row, n, counts)` adds one image row.
template <typename AddRow>
std::vector<int> ColumnCounts(const ScreenImage& image, int x, int y, int w, int h, int blackPasses, AddRow addRow) {
    if (w <= 0 || h <= 0) return {};
    // Columns outside the image keep this start value: all h pixels when black passes the test,
    // otherwise none. An image that cannot be walked is treated as wholly outside.
    std::vector<int> counts(static_cast<std::size_t>(w), blackPasses ? h : 0);
    if (!detail::Walkable(image)) return counts;
    const Span cols = Clip(x, w, image.width);
    const Span rows = Clip(y, h, image.height);
    if (cols.size() == 0 || rows.size() == 0) return counts;
    // With x = -3 the first image column is 0, so counting starts at counts[3].
    int* first = counts.data() + (cols.lo - x);
    const int n = static_cast<int>(cols.size());
    // Inside columns start from the rows outside the image (black).
    std::fill(first, first + n, blackPasses ? h - static_cast<int>(rows.size()) : 0);
    // Each row adds to the start values just set: if h is 12 and 8 rows lie inside, a test that
    // black passes starts these columns at 4.
    for (long long r = rows.lo; r < rows.hi; ++r)
        addRow(detail::Row(image, static_cast<int>(r)) + 4 * cols.lo, n, first);
    return counts;
}

}  // namespace

// Testing the word 0 tells whether black passes: it does when each component of the colour is at
// most 10, the tolerance.
std::vector<int> ColourColumnCounts(const ScreenImage& image, int x, int y, int w, int h, Colorref colour) {
    const detail::ColourWindow win = detail::MakeColourWindow(colour, kColourTolerance);
    return ColumnCounts(image, x, y, w, h, detail::ColourPass(0, win),
                        [&](const std::uint8_t* row, int n, int* c) { detail::AddColourRow(row, n, win, c); });
}

std::vector<int> BrightnessColumnCounts(const ScreenImage& image, int x, int y, int w, int h, int threshold) {
    return ColumnCounts(
        image, x, y, w, h, detail::BrightnessPass(0, threshold),
        [&](const std::uint8_t* row, int n, int* c) { detail::AddBrightnessRow(row, n, threshold, c); });
}

// The text cannot be split back into counts: {12, 3} and {1, 23} both give "123". Counts 6, 2, 2,
// 2, 6 give "62226".
ColumnSignature FormatSignature(const std::vector<int>& counts) {
    ColumnSignature s;
    s.reserve(counts.size() * 2);
    char buf[16];
    for (int c : counts) {
        if (c >= 0 && c <= 9) {
            s.push_back(static_cast<char>('0' + c));
        } else {
            const auto r = std::to_chars(buf, buf + sizeof buf, c);
            s.append(buf, r.ptr);
        }
    }
    return s;
}

ColumnSignature ColourSignatureOf(const ScreenImage& image, int x, int y, int w, int h, Colorref colour) {
    return FormatSignature(ColourColumnCounts(image, x, y, w, h, colour));
}

ColumnSignature BrightnessSignatureOf(const ScreenImage& image, int x, int y, int w, int h, int threshold) {
    return FormatSignature(BrightnessColumnCounts(image, x, y, w, h, threshold));
}

void FetchColumnMajor(const ScreenImage& image, int x1, int y1, int x2, int y2, std::vector<Colorref>& out) {
    out.clear();
    if (x2 <= x1 || y2 <= y1) return;
    const std::size_t w = static_cast<std::size_t>(static_cast<long long>(x2) - x1);
    const std::size_t h = static_cast<std::size_t>(static_cast<long long>(y2) - y1);
    // Filling with 0 first makes everything outside the image black, so the loops below need to
    // visit just the clipped part.
    out.assign(w * h, 0);
    if (!detail::Walkable(image)) return;
    const Span cols = Clip(x1, static_cast<long long>(w), image.width);
    const Span rows = Clip(y1, static_cast<long long>(h), image.height);
    // Pixel (x, y) goes to (x - x1) * h + (y - y1): with x1 = 10, y1 = 20 and h = 5, pixel (12,
    // 23) lands at 2 * 5 + 3 = 13.
    for (long long x = cols.lo; x < cols.hi; ++x)
        for (long long y = rows.lo; y < rows.hi; ++y)
            out[static_cast<std::size_t>(x - x1) * h + static_cast<std::size_t>(y - y1)] =
                image.Pixel(static_cast<int>(x), static_cast<int>(y));
}

namespace {
// One capture, the pure reading, then the reading hook; any failure reads "".
template <typename Pure>
ColumnSignature Read(GameSurface& surface, int w, int h, Pure pure) {
    // The signature is finished before the hook receives the same image, so the hook cannot alter
    // the text, but an exception from it still discards the result.
    try {
        const ScreenImage& image = CaptureFrame(surface);
        ColumnSignature s = (w > 0 && h > 0) ? pure(image) : ColumnSignature{};
        if (surface.readingHook) surface.readingHook(image);
        return s;
    } catch (...) {
        return {};
    }
}
}  // namespace

ColumnSignature ReadColourSignature(GameSurface& surface, int x, int y, int w, int h, Colorref colour) {
    return Read(surface, w, h, [&](const ScreenImage& im) { return ColourSignatureOf(im, x, y, w, h, colour); });
}

ColumnSignature ReadBrightnessSignature(GameSurface& surface, int x, int y, int w, int h, int threshold) {
    return Read(surface, w, h, [&](const ScreenImage& im) { return BrightnessSignatureOf(im, x, y, w, h, threshold); });
}

}  // namespace zrv
