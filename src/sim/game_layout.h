// Where the simulated game puts things that several families share (a
// family written as pages keeps its own layout at the top of its
// screen_<family>.cpp): the game's own layout of the screens
// the simulation plays, written down from the game's side (the points its
// buttons answer at, the places it paints marks, numbers and texts). Nothing
// here comes from the tasks: a task that clicks or reads anywhere else misses.
//
// Points are where a button answers (a click on the point or within the
// engine's jitter of one pixel right and down); areas are (left, top)-(right,
// bottom) without the right and bottom edges; text places are (x, y, w x h)
// with the colour the game paints the text in.
#pragma once

#include <array>
#include <cstdint>

#include "recognition/colour_search.h"
#include "recognition/screen_records.h"
#include "surface/mouse.h"

namespace zrv::sim {

using zrv::ProbedPoint;
using zrv::ReadingRect;

// ---- every window and the city view ----
inline constexpr ColourProbe kWindowMark{450, 106, 453, 108, 0x3C4318, 0};
inline constexpr ScreenPoint kClosePoint{802, 120};
inline constexpr ProbedPoint kPopupClosePoint{{683, 198}, {683, 198, 693, 205, 0x79C8DC, 0}};
inline constexpr ColourProbe kSidePanelMark{4, 392, 15, 403, 0xDDFF93, 0};
inline constexpr ScreenPoint kSidePanelToggle{9, 559};
inline constexpr ProbedPoint kOverlayMark{{758, 231}, {758, 231, 763, 235, 0x79C8DC, 0}};
inline constexpr ProbedPoint kCornerMark{{932, 75}, {932, 75, 936, 77, 0x20214B, 0}};
inline constexpr ScreenPoint kCityButton{937, 537};
inline constexpr ScreenPoint kWorldMapButton{979, 485};
inline constexpr ReadingRect kResourceBar{126, 13, 106, 16, 0xDAF3F3};
inline constexpr ColourTriple kToolbarPattern{0x9AF3EE, 0x1DC4A6, 0x1F9D7F};
inline constexpr ScreenPoint kToolbarPoint{830, 66};
inline constexpr Colorref kConfirmText = 0xB0FFFF;
// The city's bottom menu button that opens the equipment window (its tabs:
// enhancement, washing, delegation).
inline constexpr ScreenPoint kEquipmentMenuPoint{763, 553};

// The equipment window's delegation tab: it hands the window to the
// delegation family's page.
namespace tour {
inline constexpr ScreenPoint kDelegationTab{530, 158};
}  // namespace tour

// ---- the equipment window's enhancement and wash tabs (the delegation tab's
// screen gives clicks on them back to the equipment pages) ----
inline constexpr ScreenPoint kEquipmentFirstTab{466, 160};
inline constexpr ScreenPoint kEquipmentSecondTab{477, 187};
inline constexpr ScreenPoint kWashTab{539, 188};

}  // namespace zrv::sim
