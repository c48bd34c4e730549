// What every game task shares: the standard places on the game screen, the
// table of the 19 city buildings, and the small helpers that close popups,
// bring the game back to the city and open the world map.
//
// Every task file includes this header (and only needs this one for the
// task context, the click primitives and the screen readings). A task's
// marks are members of the context's marks record (tasks/task_marks.h).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "recognition/colour_search.h"
#include "recognition/numbers.h"
#include "recognition/screen_records.h"
#include "recognition/signature.h"
#include "surface/mouse.h"
#include "tasks/task_context.h"

namespace zrv {

// ---- standard screen records ----

// A game window is open.
inline constexpr ColourProbe kWindowMark{450, 106, 453, 108, 0x3C4318, 0};
// Closes the open game window.
inline constexpr ScreenPoint kClosePoint{802, 120};
inline constexpr ProbedPoint kPopupClosePoint{{683, 198}, {683, 198, 693, 205, 0x79C8DC, 0}};
// The left side panel is open.
inline constexpr ColourProbe kSidePanelMark{4, 392, 15, 403, 0xDDFF93, 0};
// Opens the left side panel when it is closed and closes it when it is open.
inline constexpr ScreenPoint kSidePanelToggle{9, 559};
inline constexpr ProbedPoint kOverlayMark{{758, 231}, {758, 231, 763, 235, 0x79C8DC, 0}};
inline constexpr ProbedPoint kCornerMark{{932, 75}, {932, 75, 936, 77, 0x20214B, 0}};
inline constexpr ScreenPoint kCityButton{937, 537};
inline constexpr ScreenPoint kWorldMapButton{979, 485};
// The resource bar of the city view; read as a pair, the first is the silver.
inline constexpr ReadingRect kResourceBar{126, 13, 106, 16, 0xDAF3F3};
// The icon of the top-right toolbar.
inline constexpr TriplePattern kToolbarPattern{{0x9AF3EE, 0x1DC4A6, 0x1F9D7F}, {810, 36, 840, 90}};
inline constexpr ScreenPoint kToolbarPoint{830, 66};
// The text colour of popup buttons.
inline constexpr Colorref kConfirmText = 0xB0FFFF;

// ---- the helpers' own places ----

// ConfirmPopup: a button shows when at least 30 pixels of its text colour
// lie in its area; a few other buttons share the colour and are told apart
// by their exact counts.
inline constexpr ColourProbe kConfirmLowerArea{486, 345, 517, 360, kConfirmText, 0};
inline constexpr ScreenPoint kConfirmLowerPoint{502, 361};
inline constexpr ColourProbe kConfirmMiddleArea{486, 322, 517, 337, kConfirmText, 0};
inline constexpr ScreenPoint kConfirmMiddlePoint{502, 330};
inline constexpr ColourProbe kConfirmWideArea{453, 354, 543, 387, kConfirmText, 0};
inline constexpr ScreenPoint kConfirmWidePoint{502, 373};
inline constexpr ScreenPoint kConfirmWideSecondPoint{456, 347};
// DismissOverlays: the confirm buttons after the close click (20 pixels).
inline constexpr ColourProbe kDismissLowerArea{440, 344, 466, 361, kConfirmText, 0};
inline constexpr ScreenPoint kDismissLowerPoint{456, 354};
inline constexpr ColourProbe kDismissUpperArea{440, 322, 469, 336, kConfirmText, 0};
inline constexpr ScreenPoint kDismissUpperPoint{456, 330};
// QueueSlotFree: the free mark of a build queue row, (57, y)-(67, y + 10).
inline constexpr Colorref kQueueFreeColour = 0x4CEF20;
inline constexpr int kQueueRowsY[7] = {221, 242, 263, 284, 305, 326, 347};
// OpenWorldMap: the zone number shown on the world map.
inline constexpr ReadingRect kWorldMapZone{475, 539, 30, 16, 0xFEE9E9};

// ---- the city buildings ----

inline constexpr int kTrialTowerRow = 10;  // 试炼塔
inline constexpr int kPatrolRow = 8;       // 民居: the patrol visitors

struct CityBuilding {
    const char* name;  // the key of section "build"
    ScreenPoint clickPoint;
    ScreenPoint labelPoint;  // top-left of the level label
};

inline constexpr std::array<CityBuilding, kCityBuildingCount> kCityBuildingTable{{
    {"铸币厂", {520, 85}, {523, 65}},  {"账房", {639, 97}, {613, 113}},    {"主城", {756, 130}, {786, 150}},
    {"银库", {880, 219}, {866, 241}},  {"粮仓", {403, 114}, {425, 119}},   {"策略府", {520, 150}, {511, 157}},
    {"校场", {776, 265}, {788, 292}},  {"兵营", {912, 338}, {900, 353}},   {"民居", {269, 241}, {293, 261}},
    {"商铺", {382, 266}, {396, 297}},  {"试炼塔", {518, 280}, {506, 324}}, {"钱庄", {673, 389}, {643, 410}},
    {"作坊", {780, 460}, {754, 472}},  {"农田", {190, 214}, {128, 246}},   {"民居1", {175, 272}, {154, 291}},
    {"民居2", {244, 304}, {218, 325}}, {"民居3", {310, 340}, {300, 367}},  {"市场", {580, 470}, {550, 473}},
    {"商社", {675, 494}, {665, 522}},
}};

// The level label of row k, read in white by BuildingLevelScan.
constexpr ReadingRect LevelLabel(int k) {
    const ScreenPoint p = kCityBuildingTable[static_cast<std::size_t>(k)].labelPoint;
    return {p.x, p.y, 50, 30, 0xFFFFFF};
}

// Marks every row's tour as pending again (the daily reset).
void ClearTourDone(TaskMarks& marks);

// ---- helpers (automation thread) ----

// Presses the confirm button of a standard popup: 1 if it clicked, else 0.
int ConfirmPopup(TaskContext& ctx);
// Closes an overlay, or the open window and confirms: 1 if it clicked a
// confirm or overlay button, else 0.
int DismissOverlays(TaskContext& ctx);
// Brings the game back to the city view.
void ReturnToCity(TaskContext& ctx);
// 1 when any of the seven build queue rows shows its free mark.
int QueueSlotFree(TaskContext& ctx);
// Reads the level of all 19 buildings into the marks' building table.
void BuildingLevelScan(TaskContext& ctx);
// Opens the world map and waits for its zone number: 1 when shown, else 0
// (after 30 attempts).
int OpenWorldMap(TaskContext& ctx);
// Opens the top-right toolbar when its icon is not showing.
void EnsureToolbarOpen(TaskContext& ctx);
// A balloon notice of the tray icon, titled "提示".
void ShowTrayNotice(TaskContext& ctx, const std::string& text);

// ---- readers and clicks taking a record ----

// The rectangle's text as a signature: in its colour, or, when its
// threshold is above 0, of the pixels brighter than the threshold.
ColumnSignature ReadSignatureAt(GameSurface& s, const ReadingRect& r);
// The rectangle read as a number (-1 when unreadable), a pair ((-1, -1)) or
// a decimal number (-1.0).
int ReadNumberAt(GameSurface& s, const ReadingRect& r);
int ReadNumberAt(TaskContext& ctx, const ReadingRect& r);
NumberPair ReadNumberPairAt(GameSurface& s, const ReadingRect& r);
double ReadDecimalAt(GameSurface& s, const ReadingRect& r);
// The resource bar as a pair, (-1, -1) when unreadable.
NumberPair ReadResourceBar(TaskContext& ctx);
// Pixels of the probe's colour in its area (one fresh capture).
int CountPixels(GameSurface& s, const ColourProbe& probe);
int CountPixels(GameSurface& s, const Area& area, Colorref colour);
// The pattern searched in its area: (-1, -1) when not found.
TriplePoint FindPattern(GameSurface& s, const TriplePattern& pattern);
// An unjittered click on the point, then a paced wait of `pauseMs`.
void UnjitteredClickAndPause(GameSurface& s, ScreenPoint p, std::uint32_t pauseMs);

}  // namespace zrv
