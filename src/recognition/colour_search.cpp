/*
 * Finds colours in captured frames in two layers. The pure functions clip an area to the image,
 * then count pixels near a colour or scan for three exact neighbouring colours. The readers go
 * through Reading, which captures a frame, runs one pure function on it and passes the same frame
 * to the reading hook; ReadPixel captures by itself and skips the hook. Failed captures look like
 * "nothing found", so callers can't tell the two apart.
 */
#include "recognition/colour_search.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "recognition/pixel_kernels.h"
#include "recognition/signature.h"

namespace zrv {

namespace {

// An area clipped to the image on every side.
struct Area {
    // Right and bottom are exclusive, so equal edges already mean an empty area.
    int left, top, right, bottom;
    bool Empty() const { return left >= right || top >= bottom; }
};
// Takes long long so that callers can pass sums that would overflow an int. Clamping both ends
// makes an outside area empty: on an image 1000 wide, columns 1200 to 1300 become 1000 to 1000,
// while -20 to 30 becomes 0 to 30. An image that isn't walkable gives an empty area, which keeps
// the row loops off it.
Area ClipArea(const ScreenImage& image, long long left, long long top, long long right, long long bottom) {
    if (!detail::Walkable(image)) return {0, 0, 0, 0};
    return {static_cast<int>(std::clamp<long long>(left, 0, image.width)),
            static_cast<int>(std::clamp<long long>(top, 0, image.height)),
            static_cast<int>(std::clamp<long long>(right, 0, image.width)),
            static_cast<int>(std::clamp<long long>(bottom, 0, image.height))};
}

int CountIn(const ScreenImage& image, const Area& a, const detail::ColourWindow& win) {
    if (a.Empty()) return 0;
    int count = 0;
    for (int y = a.top; y < a.bottom; ++y)
        count +=
            detail::CountColourRow(detail::Row(image, y) + 4 * static_cast<std::size_t>(a.left), a.right - a.left, win);
    return count;
}

// Drops the unused top byte of a pixel, which would otherwise spoil the exact comparison.
constexpr std::uint32_t kRgbMask = 0x00FFFFFFu;

// Calls found(x, y) for every triple match of the area, row by row (y outer,
// x inner); found returns the exclusive right bound for the rest of the scan
// (a search for the leftmost match needs nothing right of its best column).
// Test A: c0 at (x, y), c1 at (x + 1, y), c2 at (x, y + 1); test B the same
// with c1 at (x - 1, y). Neighbours outside the image never match.
template <typename Found>
void ScanTriples(const ScreenImage& image, const ColourTriple& t, const Area& a, Found found) {
    if (a.Empty()) return;
    const std::uint32_t c0 = t.c0 & kRgbMask, c1 = t.c1 & kRgbMask, c2 = t.c2 & kRgbMask;
    // Kept across rows: once found lowers it, all later rows are scanned only up to the new bound.
    int right = a.right;
    const int bottom = std::min(a.bottom, image.height - 1);  // the last row has nothing below it
    for (int y = a.top; y < bottom; ++y) {
        const std::uint8_t* row = detail::Row(image, y);
        const std::uint8_t* below = detail::Row(image, y + 1);
        auto at = [](const std::uint8_t* r, int x) {
            return detail::LoadPixel(r + 4 * static_cast<std::size_t>(x)) & kRgbMask;
        };
        auto test = [&](int x) {
            if (at(row, x) != c0 || at(below, x) != c2) return false;
            return (x + 1 < image.width && at(row, x + 1) == c1) || (x > 0 && at(row, x - 1) == c1);
        };
        // The edge columns take the careful test; inside the image both
        // neighbours exist and blocks are tested branch-free, then only the
        // flagged pixels of a block are reported.
        int x = a.left;
        // Column 0 has no left neighbour, so the block loop, which reads px - 1 unconditionally,
        // must start at 1 or later.
        if (x == 0 && x < right) {
            if (test(0)) right = found(0, y);
            ++x;
        }
        constexpr int kBlock = 64;
        for (;;) {
            // Worked out again for each block because found may have lowered right. Stopping at
            // width - 1 keeps the read of px + 1 inside the row.
            const int inner = std::min(right, image.width - 1);
            if (x >= inner) break;
            const int n = std::min(kBlock, inner - x);
            // Zeroed because a short block is still read in whole 8-byte words: with n = 10 the
            // second word covers flags 8 to 15, and 10 to 15 must count as no match.
            std::uint8_t flags[kBlock] = {};
            unsigned any = 0;
            for (int i = 0; i < n; ++i) {
                const int px = x + i;
                // Single & and | evaluate all the comparisons without branching, which is why both
                // neighbours have to exist here.
                const unsigned f =
                    static_cast<unsigned>(at(row, px) == c0) & static_cast<unsigned>(at(below, px) == c2) &
                    (static_cast<unsigned>(at(row, px + 1) == c1) | static_cast<unsigned>(at(row, px - 1) == c1));
                flags[i] = static_cast<std::uint8_t>(f);
                any |= f;
            }
            if (any) {
                for (int k = 0; k < n; k += 8) {
                    std::uint64_t word;
                    std::memcpy(&word, flags + k, sizeof word);
                    // Each flag is a byte of 0 or 1, so on a little-endian machine the lowest set
                    // bit gives the leftmost match: flag 3 sets bit 24, and 24 / 8 = 3. Clearing
                    // that bit moves on to the next match.
                    for (; word != 0; word &= word - 1) {
                        const int px = x + k + std::countr_zero(word) / 8;
                        // An earlier match in this block may have lowered right, so flags beyond
                        // it are dropped.
                        if (px < right) right = found(px, y);
                    }
                }
            }
            x += n;
        }
        // Handles what the blocks leave over, the image's last column when the area reaches it;
        // there only the left neighbour can match c1.
        for (; x < right; ++x)
            if (test(x)) right = found(x, y);
    }
}

}  // namespace

int CountColourIn(const ScreenImage& image, int left, int top, int right, int bottom, Colorref colour) {
    return CountIn(image, ClipArea(image, left, top, right, bottom),
                   detail::MakeColourWindow(colour, kColourTolerance));
}

TriplePoint FindColourTripleIn(const ScreenImage& image, const ColourTriple& triple, int left, int top, int right,
                               int bottom) {
    TriplePoint best;
    ScanTriples(image, triple, ClipArea(image, left, top, right, bottom), [&](int x, int y) {
        // Rows arrive from top to bottom, so in the same column a later match is the lower one and
        // wins. Matches at (40, 10), (25, 12) and (25, 30) end as (25, 30).
        if (best.x < 0 || x < best.x || (x == best.x && y > best.y)) best = {x, y};
        // One past the best column, so that column stays in the scan for lower matches while
        // everything to its right is skipped.
        return best.x + 1;
    });
    return best;
}

void FindAllColourTriplesIn(const ScreenImage& image, const ColourTriple& triple, int left, int top, int right,
                            int bottom, std::vector<TriplePoint>& out) {
    out.clear();
    const Area area = ClipArea(image, left, top, right, bottom);
    ScanTriples(image, triple, area, [&](int x, int y) {
        out.push_back({x, y});
        // Returns the original bound, so the scan is never narrowed and every match is reported.
        return area.right;
    });
    // Found row by row; reported column by column.
    std::sort(out.begin(), out.end(),
              [](const TriplePoint& a, const TriplePoint& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
}

void CountGoldZones(const ScreenImage& image, GoldZoneTable& zones) {
    const detail::ColourWindow gold = detail::MakeColourWindow(kGoldColour, kColourTolerance);
    for (GoldZone& z : zones) {
        // The zone (both ends included) within the map's search area.
        const long long left = std::max<long long>(z.x, kGoldLeft);
        const long long top = std::max<long long>(z.y, kGoldTop);
        // The + 1 turns the included end into an exclusive one. A zone at x = 880 would end at 941
        // but is cut to 923, leaving 43 columns; an uncut zone has 61 x 39 = 2379 pixels.
        const long long right = std::min<long long>(static_cast<long long>(z.x) + kGoldZoneWidth + 1, kGoldRight);
        const long long bottom = std::min<long long>(static_cast<long long>(z.y) + kGoldZoneHeight + 1, kGoldBottom);
        z.count = (left < right && top < bottom) ? CountIn(image, ClipArea(image, left, top, right, bottom), gold) : 0;
    }
}

// After pass i, slot i holds the largest count of those remaining: 5, 9, 7 becomes 9, 5, 7 and
// then 9, 7, 5. Whole zones are swapped, so each position stays with its count.
void OrderGoldZones(GoldZoneTable& zones) {
    for (std::size_t i = 0; i < zones.size(); ++i)
        for (std::size_t j = i; j < zones.size(); ++j)
            if (zones[j].count > zones[i].count) std::swap(zones[i], zones[j]);
}

// ---- readers ----

namespace {
// One capture, the pure work, then the reading hook. A failure gives
// `failed`.
template <typename T, typename Pure>
T Reading(GameSurface& surface, T failed, Pure pure) {
    // The try also covers the hook, so an exception there discards a finished result and returns
    // failed.
    try {
        const ScreenImage& image = CaptureFrame(surface);
        T result = pure(image);
        if (surface.readingHook) surface.readingHook(image);
        return result;
    } catch (...) {
        return failed;
    }
}
}  // namespace

int CountColourPixels(GameSurface& surface, int left, int top, int right, int bottom, Colorref colour) {
    return Reading(surface, 0,
                   [&](const ScreenImage& im) { return CountColourIn(im, left, top, right, bottom, colour); });
}

bool ProbeColour(GameSurface& surface, const ColourProbe& probe, std::uint32_t pauseMs) {
    // The pause comes before the capture, giving the screen time to change before it is read.
    PacedWait(surface, pauseMs);
    return CountColourPixels(surface, probe.left, probe.top, probe.right, probe.bottom, probe.colour) >= 1;
}

bool WaitForProbe(GameSurface& surface, const ColourProbe& probe) {
    // The pauses requested add up to 120 * (100 + 500) ms = 72 seconds, with capture time on top.
    // Running is looked at once per attempt, so a stop takes effect after the current probe and
    // pause.
    for (int attempt = 0; attempt < kWaitForProbeAttempts; ++attempt) {
        if (!surface.Running()) return false;
        if (ProbeColour(surface, probe, kProbePauseMs)) return true;
        PacedWait(surface, kProbeRetryPauseMs);
    }
    return false;
}

TriplePoint FindColourTriple(GameSurface& surface, const ColourTriple& triple, int left, int top, int right,
                             int bottom) {
    // The default point is (-1, -1), the same answer as for no match.
    return Reading(surface, TriplePoint{},
                   [&](const ScreenImage& im) { return FindColourTripleIn(im, triple, left, top, right, bottom); });
}

std::vector<TriplePoint> FindAllColourTriples(GameSurface& surface, const ColourTriple& triple) {
    return Reading(surface, std::vector<TriplePoint>{}, [&](const ScreenImage& im) {
        std::vector<TriplePoint> points;
        FindAllColourTriplesIn(im, triple, kTripleLeft, kTripleTop, kTripleRight, kTripleBottom, points);
        return points;
    });
}

Colorref ReadPixel(GameSurface& surface, int x, int y) {
    try {
        const ScreenImage& image = CaptureFrame(surface);
        // The 0 returned here is also the value of a black pixel, so a caller can't distinguish
        // them.
        if (!detail::Walkable(image) || !image.Contains(x, y)) return 0;
        return image.Pixel(x, y);
    } catch (...) {
        return 0;
    }
}

void RankGoldZones(GameSurface& surface, GoldZoneTable& zones) {
    for (GoldZone& z : zones) z.count = 0;
    const bool counted = Reading(surface, false, [&](const ScreenImage& im) {
        CountGoldZones(im, zones);
        return true;
    });
    // Cleared again because the hook can throw after the counts were filled in. With all counts at
    // 0 the ordering below swaps nothing, so a failed reading keeps the previous order.
    if (!counted)
        for (GoldZone& z : zones) z.count = 0;
    OrderGoldZones(zones);
}

}  // namespace zrv
