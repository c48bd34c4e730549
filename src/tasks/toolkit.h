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
// The city's equipment button: its window holds the enhancement, washing
// and delegation tabs.
inline constexpr ScreenPoint kEquipmentMenuPoint{763, 553};
inline constexpr ScreenPoint kWorldMapButton{979, 485};
// The resource bar of the city view; read as a pair, the first is the silver.
inline constexpr ReadingRect kResourceBar{126, 13, 106, 16, 0xDAF3F3};
// The icon of the top-right toolbar, searched in (810, 36)-(840, 90).
inline constexpr ColourTriple kToolbarPattern{0x9AF3EE, 0x1DC4A6, 0x1F9D7F};
inline constexpr int kToolbarLeft = 810, kToolbarTop = 36, kToolbarRight = 840, kToolbarBottom = 90;
inline constexpr ScreenPoint kToolbarPoint{830, 66};
// The text colour of popup buttons.
inline constexpr Colorref kConfirmText = 0xB0FFFF;
// The free mark of a build queue row.
inline constexpr Colorref kQueueFreeColour = 0x4CEF20;
// The zone number shown on the world map.
inline constexpr ReadingRect kWorldMapZone{475, 539, 30, 16, 0xFEE9E9};

// ---- the city buildings ----

inline constexpr int kTrialTowerRow = 10;  // 试炼塔
inline constexpr int kPatrolRow = 8;       // 民居: the patrol visitors

struct CityBuilding {
    const char* name;  // the key of section "build"
    ScreenPoint clickPoint;
    ScreenPoint labelPoint;  // top-left of the level label (50 x 30, white)
};

inline constexpr std::array<CityBuilding, kCityBuildingCount> kCityBuildings{{
    {"铸币厂", {520, 85}, {523, 65}},  {"账房", {639, 97}, {613, 113}},    {"主城", {756, 130}, {786, 150}},
    {"银库", {880, 219}, {866, 241}},  {"粮仓", {403, 114}, {425, 119}},   {"策略府", {520, 150}, {511, 157}},
    {"校场", {776, 265}, {788, 292}},  {"兵营", {912, 338}, {900, 353}},   {"民居", {269, 241}, {293, 261}},
    {"商铺", {382, 266}, {396, 297}},  {"试炼塔", {518, 280}, {506, 324}}, {"钱庄", {673, 389}, {643, 410}},
    {"作坊", {780, 460}, {754, 472}},  {"农田", {190, 214}, {128, 246}},   {"民居1", {175, 272}, {154, 291}},
    {"民居2", {244, 304}, {218, 325}}, {"民居3", {310, 340}, {300, 367}},  {"市场", {580, 470}, {550, 473}},
    {"商社", {675, 494}, {665, 522}},
}};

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

// The resource bar as a pair, (-1, -1) when unreadable.
NumberPair ReadResourceBar(TaskContext& ctx);
// A number in a reading rectangle, in its own colour; -1 when unreadable.
int ReadNumberAt(TaskContext& ctx, const ReadingRect& r);
// The same read in `colour`, or of the pixels brighter than `threshold`.
int ReadColourNumber(GameSurface& s, const ReadingRect& r, Colorref colour);
int ReadBrightNumber(GameSurface& s, const ReadingRect& r, int threshold);

}  // namespace zrv
