// Three short event tasks, each a fixed click sequence guarded by one
// reading and a done mark:
//
// - the merchant caravan (商旅, main-loop step 26) opens the caravan window
//   of the 商社 building and sends out as many caravans as the window says
//   are left; once a day;
// - the kingship war (王位战, special step 104, Sundays from 20:00) opens the
//   war through its event icon and presses the two entry buttons once the
//   entry page shows; once a day, also when the icon is not there;
// - the national war (国战, the idle turns of Saturdays 19:31 ... 20:29)
//   reports to the war and confirms the follow-up dialogs; once per program
//   run.
#pragma once

#include <array>

#include "tasks/toolkit.h"

namespace zrv {

namespace caravan_wars {

inline constexpr ScreenPoint CaravanEntry{675, 494};
inline constexpr ScreenPoint CaravanTab{521, 323};
// A pair; the first number is the caravans left.
inline constexpr ReadingRect CaravansLeft{412, 262, 36, 17, 0xFFFF00, 0};
inline constexpr ScreenPoint SendCaravanButton{606, 279};
inline constexpr TriplePattern KingshipIcon{{0xEAB51D, 0xE5D72D, 0xA2241C}, {300, 30, 820, 139}};
// The entry page shows when more than kKingshipPagePixels of its colour lie
// in the area.
inline constexpr ColourProbe KingshipPageProbe{120, 96, 171, 114, 0xCFE7E9, 0};
inline constexpr int kKingshipPagePixels = 205;
inline constexpr std::array<ScreenPoint, 2> KingshipEntryButtons{{{398, 552}, {915, 552}}};
inline constexpr ScreenPoint NationalWarEntry{873, 103};
inline constexpr ReadingRect NationalWarPair{118, 80, 95, 15, 0xCFE7E9, 0};
inline constexpr std::array<ScreenPoint, 3> NationalWarSteps{{{955, 583}, {450, 330}, {450, 355}}};

// Readings again of an unreadable caravan count, a second apart.
inline constexpr int kCaravanReadings = 10;
// Checks again of the kingship entry page, a second apart.
inline constexpr int kKingshipPageChecks = 10;
// Readings again of the national war's pair, a second apart.
inline constexpr int kNationalWarReadings = 30;

}  // namespace caravan_wars

// Main-loop step 26.
void MerchantCaravan(TaskContext& ctx);
// Special step 104.
void KingshipWar(TaskContext& ctx);
// The idle turns' national war.
void NationalWar(TaskContext& ctx);

// The daily reset (steps 26 and 104).
void ClearCaravanDone(TaskMarks& marks);
void ClearKingshipDone(TaskMarks& marks);

}  // namespace zrv
