/*
 * Turns screen rectangles, colour probes and patterns into numbers, counts and clicks, and builds
 * on them the helpers that get the game into a known state. The readers pass through one signature
 * step, so a rectangle's own settings decide how its text is picked out. The popup and navigation
 * helpers look at the screen first and click only what they recognise, except for the plain city
 * and map buttons. They work on the live surface and keep nothing between calls; building levels
 * alone are stored, in the marks record of the context.
 */
#include "tasks/toolkit.h"

namespace zrv {

namespace {

constexpr int kConfirmThreshold = 30;
constexpr int kDismissConfirmThreshold = 20;
constexpr int kQueueFreeThreshold = 20;
constexpr int kWorldMapAttempts = 30;
constexpr int kHighestZone = 10;

bool IsOneOf(int value, std::initializer_list<int> list) {
    for (int v : list)
        if (v == value) return true;
    return false;
}

}  // namespace

void ClearTourDone(TaskMarks& marks) {
    for (CityBuildingState& row : marks.cityBuildings) row.tourDone.store(0);
}

// A threshold of 0 selects the exact text colour; above 0 the colour field is ignored and
// brightness alone decides.
ColumnSignature ReadSignatureAt(GameSurface& s, const ReadingRect& r) {
    if (r.threshold > 0) return ReadBrightnessSignature(s, r.x, r.y, r.w, r.h, r.threshold);
    return ReadColourSignature(s, r.x, r.y, r.w, r.h, r.colour);
}

int ReadNumberAt(GameSurface& s, const ReadingRect& r) {
    return ReadNumber(ReadSignatureAt(s, r));
}

int ReadNumberAt(TaskContext& ctx, const ReadingRect& r) {
    return ReadNumberAt(ctx.surface, r);
}

NumberPair ReadNumberPairAt(GameSurface& s, const ReadingRect& r) {
    return ReadNumberPair(ReadSignatureAt(s, r));
}

double ReadDecimalAt(GameSurface& s, const ReadingRect& r) {
    return ReadDecimal(ReadSignatureAt(s, r));
}

NumberPair ReadResourceBar(TaskContext& ctx) {
    return ReadNumberPairAt(ctx.surface, kResourceBar);
}

int CountPixels(GameSurface& s, const ColourProbe& probe) {
    return CountColourPixels(s, probe.left, probe.top, probe.right, probe.bottom, probe.colour);
}

int CountPixels(GameSurface& s, const Area& area, Colorref colour) {
    return CountColourPixels(s, area.left, area.top, area.right, area.bottom, colour);
}

TriplePoint FindPattern(GameSurface& s, const TriplePattern& pattern) {
    const Area& a = pattern.area;
    return FindColourTriple(s, pattern.colours, a.left, a.top, a.right, a.bottom);
}

void UnjitteredClickAndPause(GameSurface& s, ScreenPoint p, std::uint32_t pauseMs) {
    ClickAtExact(s, p.x, p.y);
    PacedWait(s, pauseMs);
}

// The three places are tried in a fixed order and the first match ends the call, so at most one
// button's clicks are made per call.
int ConfirmPopup(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    // The lower button of a two-line popup.
    if (CountPixels(s, kConfirmLowerArea) >= kConfirmThreshold) {
        ClickAndPause(s, kConfirmLowerPoint, 100);
        return 1;
    }
    // The middle button; 98 and 95 are the counts of other buttons of the
    // same colour.
    const int middle = CountPixels(s, kConfirmMiddleArea);
    // A count of 98 passes the minimum of 30 but is excluded, so control falls through to the wide
    // button instead of clicking here.
    if (middle >= kConfirmThreshold && !IsOneOf(middle, {98, 95})) {
        ClickAndPause(s, kConfirmMiddlePoint, 100);
        return 1;
    }
    // The wide button; 71 and 73 belong to other buttons.
    const int wide = CountPixels(s, kConfirmWideArea);
    if (wide >= kConfirmThreshold && !IsOneOf(wide, {71, 73})) {
        ClickAndPause(s, kConfirmWidePoint, 100);
        ClickAndPause(s, kConfirmWideSecondPoint, 100);
        return 1;
    }
    return 0;
}

// Closing a window without finding a confirm button still returns 0, so 0 does not mean the screen
// was left untouched.
int DismissOverlays(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    if (ProbeColour(s, kOverlayMark.probe, 100)) {
        ClickAndPause(s, kOverlayMark.point, 1000);
        return 1;
    }
    if (!ProbeColour(s, kWindowMark, 100)) return 0;
    ClickAndPause(s, kClosePoint, 1000);
    if (CountPixels(s, kDismissLowerArea) >= kDismissConfirmThreshold) {
        ClickAndPause(s, kDismissLowerPoint, 100);
        return 1;
    }
    if (CountPixels(s, kDismissUpperArea) >= kDismissConfirmThreshold) {
        ClickAndPause(s, kDismissUpperPoint, 100);
        return 1;
    }
    return 0;
}

void ReturnToCity(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const NumberPair bar = ReadResourceBar(ctx);
    // An unreadable bar gives -1 in both places and fails this test, which leads on to the clicks
    // below.
    if (bar.first > 0 && bar.second > 0) {
        const int level = ctx.state.playerLevel.load();
        if (level > 79) {
            // From level 80 the resource bar also shows outside the city;
            // the trial tower's label tells the city view apart.
            BuildingLevelScan(ctx);
            // The scan has just rewritten the level, and an unreadable label stores -1, so a
            // positive value means the label is showing now.
            if (ctx.marks.cityBuildings[kTrialTowerRow].level.load() > 0) return;
        } else if (level >= 1) {
            return;
        }
    }
    ClickAndPause(s, kCityButton, 1000);
    DismissOverlays(ctx);
    if (ProbeColour(s, kCornerMark.probe, 100)) ClickAndPause(s, kCornerMark.point, 1000);
    if (ProbeColour(s, kWindowMark, 100)) ClickAndPause(s, kClosePoint, 1000);
    if (ProbeColour(s, kPopupClosePoint.probe, 100)) ClickAndPause(s, kPopupClosePoint.point, 1000);
}

int QueueSlotFree(TaskContext& ctx) {
    for (int y : kQueueRowsY) {
        // The first row with at least 20 matching pixels ends the search; for y = 221 the area is
        // (57, 221) to (67, 231).
        if (CountPixels(ctx.surface, Area{57, y, 67, y + 10}, kQueueFreeColour) >= kQueueFreeThreshold) return 1;
    }
    return 0;
}

void BuildingLevelScan(TaskContext& ctx) {
    auto& table = ctx.marks.cityBuildings;
    // Unreadable labels overwrite earlier levels with -1, so the table describes the view at the
    // time of the scan.
    for (int k = 0; k < kCityBuildingCount; ++k) table[k].level.store(ReadNumberAt(ctx, LevelLabel(k)));
}

int OpenWorldMap(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    auto zoneShown = [&] {
        const int z = ReadNumberAt(ctx, kWorldMapZone);
        // The range 1 to 10 rejects both the -1 of an unreadable label and numbers too large to be
        // a zone.
        return z >= 1 && z <= kHighestZone;
    };
    if (zoneShown()) return 1;
    for (int attempt = 0; attempt < kWorldMapAttempts; ++attempt) {
        // Waiting before the second look gives a slowly drawn map time to appear before the button
        // is clicked again.
        PacedWait(s, 1000);
        if (zoneShown()) return 1;
        ClickAndPause(s, kWorldMapButton, 1000);
    }
    return 0;
}

void EnsureToolbarOpen(TaskContext& ctx) {
    if (FindPattern(ctx.surface, kToolbarPattern).x < 0) ClickAndPause(ctx.surface, kToolbarPoint, 300);
}

void ShowTrayNotice(TaskContext& ctx, const std::string& text) {
    // Without services the notice is dropped silently, so callers need no check of their own.
    if (ctx.services != nullptr) ctx.services->ShowTrayNotice(text);
}

}  // namespace zrv
