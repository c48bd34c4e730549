// Ancient city exploration (古城探秘), main-loop step 34.
//
// Opens the exploration window, enters the place the player chose and runs
// up to six legs of a scripted mini-game: each leg is started, a path is
// taken, and the prompts the game shows on the way are recognised by small
// colour patterns (or a text signature) and answered with fixed clicks. At
// the end the reward is collected, doubled or not as configured. When no
// explorations are left the task is done until the daily reset.
#pragma once

#include <string_view>

#include "tasks/toolkit.h"

namespace zrv {

namespace ancient_city {

// Place k (0 ... 9) of the place list.
constexpr ScreenPoint PlacePoint(int k) {
    return {180, 216 + 25 * k};
}
inline constexpr int kPlaceCount = 10;

// Colour patterns (search areas inclusive in the game's notes, exclusive
// here).
inline constexpr TriplePattern EntryIcon{{0xF7EF93, 0xF6A758, 0xF6A758}, {300, 30, 820, 139}};
inline constexpr TriplePattern WindowReady{{0x121614, 0x263F34, 0x3F6457}, {420, 50, 450, 70}};
inline constexpr TriplePattern StartReady{{0x000800, 0x081810, 0xFFFFFF}, {470, 180, 510, 210}};
inline constexpr TriplePattern PathMark{{0x102219, 0x30433A, 0x3B524A}, {400, 168, 480, 200}};
inline constexpr TriplePattern LegEnd{{0xFFFF00, 0xFFEE00, 0xFFFF00}, {680, 200, 700, 210}};
inline constexpr TriplePattern EventExit{{0xF1DEE2, 0xE7D1D2, 0x5A5750}, {800, 465, 815, 476}};
inline constexpr TriplePattern PromptA{{0x2B0D05, 0x50371A, 0x502419}, {80, 500, 110, 520}};
inline constexpr TriplePattern PromptB{{0x0A7546, 0x1D3024, 0x20312F}, {399, 185, 412, 196}};

// Signatures. The purchase dialog is read 582 x 435 from (568, 433): the
// rectangle runs past the window's right and bottom edges, whose columns
// and rows read blank.
inline constexpr ReadingRect PurchaseDialog{568, 433, 582, 435, 0, 500};
inline constexpr std::string_view kPurchaseDialogSignature =
    "1313006947437260000000007000000000000000000010001730000000014";
inline constexpr ReadingRect OptionBoxTicked{750, 506, 10, 10, 0, 100};
inline constexpr std::string_view kOptionBoxTickedSignature = "9799966878";

// Numbers.
// A pair; the first number must be at least 6.
inline constexpr ReadingRect EntryCounter{250, 120, 46, 13, 0xDAF3F3, 0};
inline constexpr ReadingRect ExplorationsLeft{613, 315, 26, 14, 0xB0FFFF, 0};
inline constexpr ReadingRect LegCounter{330, 19, 132, 16, 0xB0FFFF, 0};

// Points.
inline constexpr ScreenPoint ExplorationClose{910, 82};
inline constexpr ScreenPoint AfterEnteringPlace[3] = {{571, 283}, {453, 354}, {453, 330}};
inline constexpr ScreenPoint StartLeg{448, 430};
inline constexpr ScreenPoint Advance{820, 577};
inline constexpr ScreenPoint TakePath{539, 408};
inline constexpr ScreenPoint LegEndPoints[2] = {{700, 314}, {697, 289}};
inline constexpr ScreenPoint EventExitPoint{838, 482};
inline constexpr ScreenPoint PromptAAnswer{780, 510};
inline constexpr ScreenPoint PromptBAnswer{680, 380};
inline constexpr ScreenPoint DialogCancel{600, 434};
inline constexpr ScreenPoint OptionBoxPoints[3] = {{769, 507}, {453, 354}, {453, 330}};
inline constexpr ScreenPoint DoubledReward[2] = {{456, 330}, {456, 353}};
inline constexpr ScreenPoint SingleReward[2] = {{550, 330}, {550, 353}};

inline constexpr int kMinimumEntries = 6;
inline constexpr int kWindowAttempts = 60;
inline constexpr int kLeftRereads = 30;
inline constexpr int kLegs = 6;
inline constexpr int kStartAttempts = 60;
inline constexpr int kCounterAttempts = 120;
inline constexpr int kLegSteps = 60;

}  // namespace ancient_city

// The daily reset's part of this family: explorations may be tried again.
void ClearExploreDone(TaskMarks& marks);

// Main-loop step 34.
void AncientCityExplore(TaskContext& ctx);

}  // namespace zrv
