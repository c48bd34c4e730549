/*
 * Runs the pixel tests over one row of four-byte pixels. The two Add loops add each verdict to its
 * column's counter, so calling them row after row builds column counts; CountColourRow sums the
 * verdicts of a single row instead.
 */
#include "recognition/pixel_kernels.h"

namespace zrv::detail {

void AddColourRow(const std::uint8_t* row, int n, const ColourWindow& w, int* counts) {
    const ColourWindow win = w;  // a local copy the compiler knows nothing aliases
    for (int i = 0; i < n; ++i) counts[i] += ColourPass(LoadPixel(row + 4 * static_cast<std::size_t>(i)), win);
}

void AddBrightnessRow(const std::uint8_t* row, int n, int threshold, int* counts) {
    for (int i = 0; i < n; ++i)
        counts[i] += BrightnessPass(LoadPixel(row + 4 * static_cast<std::size_t>(i)), threshold);
}

int CountColourRow(const std::uint8_t* row, int n, const ColourWindow& w) {
    const ColourWindow win = w;
    int count = 0;
    for (int i = 0; i < n; ++i) count += ColourPass(LoadPixel(row + 4 * static_cast<std::size_t>(i)), win);
    return count;
}

}  // namespace zrv::detail
