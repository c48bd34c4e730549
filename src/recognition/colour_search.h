// Colour and pattern search: counting a colour in an area, probing for it,
// waiting for it, finding an icon made of three known colours, and ranking
// map zones by their gold pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "surface/game_surface.h"
#include "surface/mouse.h"
#include "surface/screen_image.h"

namespace zrv {

// Asks whether left <= x < right, top <= y < bottom holds the colour
// (within 10 per component). `spare` is carried along and never read.
struct ColourProbe {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    Colorref colour = 0;
    int spare = 0;
};

// Three colours stored as 0x00RRGGBB (red in bits 16-23, the reverse of
// COLORREF), matched exactly on neighbouring pixels: c0 at (x, y), c1 beside
// it (right, or else left) and c2 below it.
struct ColourTriple {
    std::uint32_t c0 = 0;
    std::uint32_t c1 = 0;
    std::uint32_t c2 = 0;
};

// 0x00RRGGBB -> COLORREF 0x00BBGGRR.
constexpr Colorref TripleColourToColorref(std::uint32_t rgb) {
    return MakeColorref(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                        static_cast<std::uint8_t>(rgb));
}

// The gold test of the world map: red 220, green 200, blue 30.
inline constexpr Colorref kGoldColour = 0x1EC8DC;
inline constexpr int kGoldZoneCount = 24;
inline constexpr int kGoldZoneWidth = 60;   // a zone spans x ... x + 60, both included
inline constexpr int kGoldZoneHeight = 38;  // and y ... y + 38, both included

struct GoldZone {
    int x = 0;
    int y = 0;
    int count = 0;
};
// Positions are the map task's data; counts and order change with every
// RankGoldZones.
using GoldZoneTable = std::array<GoldZone, kGoldZoneCount>;

inline constexpr int kGoldLeft = 205, kGoldTop = 82, kGoldRight = 923, kGoldBottom = 554;
inline constexpr int kTripleLeft = 100, kTripleTop = 200, kTripleRight = 900, kTripleBottom = 500;
inline constexpr int kWaitForProbeAttempts = 120;
inline constexpr std::uint32_t kProbePauseMs = 100;
inline constexpr std::uint32_t kProbeRetryPauseMs = 500;

struct TriplePoint {
    int x = -1;
    int y = -1;
    friend bool operator==(const TriplePoint&, const TriplePoint&) = default;
};

// ---- pure pixel work ----

// Pixels of left <= x < right, top <= y < bottom (clipped to the image)
// within 10 of `colour` in each component.
int CountColourIn(const ScreenImage& image, int left, int top, int right, int bottom, Colorref colour);
// The triple search over an area (clipped to the image): the leftmost
// column holding a match and the lowest match in it, or (-1, -1).
TriplePoint FindColourTripleIn(const ScreenImage& image, const ColourTriple& triple, int left, int top, int right,
                               int bottom);
// Every match in the area, x outer and y inner; `out` is replaced.
void FindAllColourTriplesIn(const ScreenImage& image, const ColourTriple& triple, int left, int top, int right,
                            int bottom, std::vector<TriplePoint>& out);
// Fills the counts of `zones` from the image (no reordering).
void CountGoldZones(const ScreenImage& image, GoldZoneTable& zones);
// Largest count first: for i, for j >= i, swap zones i and j when j counts
// more. Equal counts keep their order.
void OrderGoldZones(GoldZoneTable& zones);

// ---- readers: one fresh capture each, then the reading hook (not ReadPixel) ----

int CountColourPixels(GameSurface& surface, int left, int top, int right, int bottom, Colorref colour);
// PacedWait(pauseMs), then true when the probe's area holds its colour.
bool ProbeColour(GameSurface& surface, const ColourProbe& probe, std::uint32_t pauseMs = kProbePauseMs);
// Up to 120 attempts while running: probe (after 100 ms), else wait 500 ms.
// False when the attempts are used up or Running is clear at an attempt.
bool WaitForProbe(GameSurface& surface, const ColourProbe& probe);
TriplePoint FindColourTriple(GameSurface& surface, const ColourTriple& triple, int left, int top, int right,
                             int bottom);
// Over x 100 ... 899, y 200 ... 499.
std::vector<TriplePoint> FindAllColourTriples(GameSurface& surface, const ColourTriple& triple);
// COLORREF of the pixel, 0 outside the image. No reading hook.
Colorref ReadPixel(GameSurface& surface, int x, int y);
// Counts the gold pixels of every zone (x 205 ... 922, y 82 ... 553) and
// orders the zones, most gold first. Only the automation thread calls it.
void RankGoldZones(GameSurface& surface, GoldZoneTable& zones);

}  // namespace zrv
