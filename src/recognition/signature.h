// Column signatures: a screen rectangle reduced, column by column, to the
// number of pixels that pass a pixel test, written in decimal and joined
// without separator. "62226" is a zero of the game's small digit font; a
// column of 12 passing pixels contributes "12".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "surface/game_surface.h"
#include "surface/screen_image.h"

namespace zrv {

// Decimal digits only. The empty string means the reading failed (or the
// rectangle had no area).
using ColumnSignature = std::string;

inline constexpr int kColourTolerance = 10;  // per component, inclusive

// ---- pure pixel work (no capture, no hook) ----
//
// Pixels outside the image read as black (0x000000): columns past the right
// edge, rows past the bottom edge and negative coordinates alike, so every
// column of the rectangle keeps its own count.

// Per-column pass counts of (x, y, w x h): counts[i] is the number of pixels
// (x + i, y ... y + h - 1) within 10 of `colour` in each component.
// Empty when w or h is not positive.
std::vector<int> ColourColumnCounts(const ScreenImage& image, int x, int y, int w, int h, Colorref colour);
// Same with the test red + green + blue > threshold.
std::vector<int> BrightnessColumnCounts(const ScreenImage& image, int x, int y, int w, int h, int threshold);

// The counts as a signature: each count in decimal, no separator.
ColumnSignature FormatSignature(const std::vector<int>& counts);

ColumnSignature ColourSignatureOf(const ScreenImage& image, int x, int y, int w, int h, Colorref colour);
ColumnSignature BrightnessSignatureOf(const ScreenImage& image, int x, int y, int w, int h, int threshold);

// The shared pixel fetch: COLORREF values of x1 ... x2-1 (outer) by
// y1 ... y2-1 (inner), column-major, replacing `out`. Pixels outside the image
// are 0 (black), so the result always has (x2 - x1) * (y2 - y1) values.
void FetchColumnMajor(const ScreenImage& image, int x1, int y1, int x2, int y2, std::vector<Colorref>& out);

// ---- readers: one fresh capture each, then the surface's reading hook ----
//
// Any failure (including an exception from the capture or the hook) gives
// the empty signature. w or h of 0 also gives "" (after the capture and the
// hook, like any reading).
ColumnSignature ReadColourSignature(GameSurface& surface, int x, int y, int w, int h, Colorref colour);
ColumnSignature ReadBrightnessSignature(GameSurface& surface, int x, int y, int w, int h, int threshold);

}  // namespace zrv
