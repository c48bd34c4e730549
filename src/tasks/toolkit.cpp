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

int ReadNumberAt(TaskContext& ctx, const ReadingRect& r) {
    return ReadColourNumber(ctx.surface, r, r.colour);
}

int ReadColourNumber(GameSurface& s, const ReadingRect& r, Colorref colour) {
    return ReadNumber(ReadColourSignature(s, r.x, r.y, r.w, r.h, colour));
}

int ReadBrightNumber(GameSurface& s, const ReadingRect& r, int threshold) {
    return ReadNumber(ReadBrightnessSignature(s, r.x, r.y, r.w, r.h, threshold));
}

NumberPair ReadResourceBar(TaskContext& ctx) {
    const ReadingRect& r = kResourceBar;
    return ReadNumberPair(ReadColourSignature(ctx.surface, r.x, r.y, r.w, r.h, r.colour));
}

int ConfirmPopup(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    // The lower button of a two-line popup.
    if (CountColourPixels(s, 486, 345, 517, 360, kConfirmText) >= kConfirmThreshold) {
        ClickXYAndPause(s, 502, 361, 100);
        return 1;
    }
    // The middle button; 98 and 95 are the counts of other buttons of the
    // same colour.
    const int middle = CountColourPixels(s, 486, 322, 517, 337, kConfirmText);
    if (middle >= kConfirmThreshold && !IsOneOf(middle, {98, 95})) {
        ClickXYAndPause(s, 502, 330, 100);
        return 1;
    }
    // The wide button; 71 and 73 belong to other buttons.
    const int wide = CountColourPixels(s, 453, 354, 543, 387, kConfirmText);
    if (wide >= kConfirmThreshold && !IsOneOf(wide, {71, 73})) {
        ClickXYAndPause(s, 502, 373, 100);
        ClickXYAndPause(s, 456, 347, 100);
        return 1;
    }
    return 0;
}

int DismissOverlays(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    if (ProbeColour(s, kOverlayMark.probe, 100)) {
        ClickAndPause(s, kOverlayMark.point);
        return 1;
    }
    if (!ProbeColour(s, kWindowMark, 100)) return 0;
    ClickAndPause(s, kClosePoint);
    if (CountColourPixels(s, 440, 344, 466, 361, kConfirmText) >= kDismissConfirmThreshold) {
        ClickXYAndPause(s, 456, 354, 100);
        return 1;
    }
    if (CountColourPixels(s, 440, 322, 469, 336, kConfirmText) >= kDismissConfirmThreshold) {
        ClickXYAndPause(s, 456, 330, 100);
        return 1;
    }
    return 0;
}

void ReturnToCity(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const NumberPair bar = ReadResourceBar(ctx);
    if (bar.first > 0 && bar.second > 0) {
        const int level = ctx.state.playerLevel.load();
        if (level > 79) {
            // From level 80 the resource bar also shows outside the city;
            // the trial tower's label tells the city view apart.
            BuildingLevelScan(ctx);
            if (ctx.marks.cityBuildings[kTrialTowerRow].level.load() > 0) return;
        } else if (level >= 1) {
            return;
        }
    }
    ClickAndPause(s, kCityButton);
    DismissOverlays(ctx);
    if (ProbeColour(s, kCornerMark.probe, 100)) ClickAndPause(s, kCornerMark.point);
    if (ProbeColour(s, kWindowMark, 100)) ClickAndPause(s, kClosePoint);
    if (ProbeColour(s, kPopupClosePoint.probe, 100)) ClickAndPause(s, kPopupClosePoint.point);
}

int QueueSlotFree(TaskContext& ctx) {
    static constexpr int kRows[] = {221, 242, 263, 284, 305, 326, 347};
    for (int y : kRows) {
        if (CountColourPixels(ctx.surface, 57, y, 67, y + 10, kQueueFreeColour) >= kQueueFreeThreshold) return 1;
    }
    return 0;
}

void BuildingLevelScan(TaskContext& ctx) {
    auto& table = ctx.marks.cityBuildings;
    for (int k = 0; k < kCityBuildingCount; ++k) {
        const ScreenPoint p = kCityBuildings[k].labelPoint;
        table[k].level.store(ReadNumberAt(ctx, {p.x, p.y, 50, 30, 0xFFFFFF}));
    }
}

int OpenWorldMap(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    auto zoneShown = [&] {
        const int z = ReadNumberAt(ctx, kWorldMapZone);
        return z >= 1 && z <= kHighestZone;
    };
    if (zoneShown()) return 1;
    for (int attempt = 0; attempt < kWorldMapAttempts; ++attempt) {
        PacedWait(s, 1000);
        if (zoneShown()) return 1;
        ClickAt(s, kWorldMapButton.x, kWorldMapButton.y);
        PacedWait(s, 1000);
    }
    return 0;
}

void EnsureToolbarOpen(TaskContext& ctx) {
    const TriplePoint found =
        FindColourTriple(ctx.surface, kToolbarPattern, kToolbarLeft, kToolbarTop, kToolbarRight, kToolbarBottom);
    if (found.x < 0) ClickXYAndPause(ctx.surface, kToolbarPoint.x, kToolbarPoint.y, 300);
}

void ShowTrayNotice(TaskContext& ctx, const std::string& text) {
    if (ctx.services != nullptr) ctx.services->ShowTrayNotice(text);
}

}  // namespace zrv
