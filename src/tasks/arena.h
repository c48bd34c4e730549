// Arena (擂台): sign-up (special step 100) and cheering (special step 101),
// each started by the timed-event scheduler in its windows after 10, 15 and
// 21 o'clock.
//
// Both open the arena through its event icon in the city's top bar. The
// sign-up signs the player up and keeps the sign-up page refreshed for a
// while, taking a random place whenever the page shows none; the cheering
// cheers for the contestant whose number on the cheer page is the highest,
// and for nobody when no contestant's number can be read.
#pragma once

#include <array>

#include "tasks/toolkit.h"

namespace zrv {

namespace arena {

inline constexpr TriplePattern ArenaIcon{{0xB82D22, 0x6C1D1A, 0x7D1F1C}, {300, 30, 820, 139}};
// The sign-up page shows: at least one pixel of its colour.
inline constexpr ColourProbe SignUpPageProbe{42, 31, 88, 41, 0x00FFFF, 0};
inline constexpr ScreenPoint SignUpButton{413, 562};
inline constexpr ReadingRect PlaceNumber{436, 505, 37, 12, 0xFFFFFF, 0};
// The place grid: x = 339 + 40 c (c = 0 ... 15), y = 151 + 102 r (r = 0 ... 3).
inline constexpr ScreenPoint PlaceGridOrigin{339, 151};
inline constexpr int kPlaceColumns = 16, kPlaceRows = 4;
inline constexpr int kPlaceStepX = 40, kPlaceStepY = 102;
inline constexpr ScreenPoint RefreshButton{936, 86};
inline constexpr ScreenPoint ArenaClose{912, 550};
inline constexpr std::array<ScreenPoint, 3> CheerConfirmSteps{{{515, 554}, {436, 330}, {436, 355}}};

// The eight contestants: each point is both the click point and the
// top-left corner of the contestant's number.
inline constexpr int kCandidates = 8;
inline constexpr std::array<ScreenPoint, kCandidates> CheerCandidates{
    {{337, 368}, {495, 368}, {654, 368}, {813, 368}, {337, 420}, {495, 420}, {654, 420}, {813, 420}}};
inline constexpr int kCandidateNumberW = 28, kCandidateNumberH = 12;
inline constexpr Colorref kCandidateNumberColour = 0xCFE7E9;

// The icon is searched once and then up to this many more times.
inline constexpr int kIconSearches = 10;
// Seconds the sign-up page is waited for.
inline constexpr int kSignUpPageChecks = 120;
inline constexpr int kSignUpPasses = 15;

// The place of grid column c, row r.
constexpr ScreenPoint PlacePoint(int c, int r) {
    return {PlaceGridOrigin.x + kPlaceStepX * c, PlaceGridOrigin.y + kPlaceStepY * r};
}
// Contestant i's number, as read.
constexpr ReadingRect CandidateNumber(int i) {
    const ScreenPoint p = CheerCandidates[static_cast<std::size_t>(i)];
    return {p.x, p.y, kCandidateNumberW, kCandidateNumberH, kCandidateNumberColour, 0};
}

}  // namespace arena

// Special step 100.
void ArenaSignUp(TaskContext& ctx);
// Special step 101.
void ArenaCheer(TaskContext& ctx);
// The contestant to cheer for: the lowest index of the highest number, or
// -1 when no contestant's number can be read (then nobody is cheered).
int PickCheerTarget(TaskContext& ctx);

}  // namespace zrv
