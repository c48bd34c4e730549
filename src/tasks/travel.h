// Travel run (游历), main-loop step 35.
//
// Opens the travel board and keeps pressing the move button while moves are
// left. Each roll moves the character along the board, and what it lands on
// is answered: a fork (the step counter shows, advance until the path mark
// shows, take the path), a fight after the last move, a reward box, two
// kinds of event dialog, and a trader whose price shows while the pointer
// rests on him and whose offer is bought only below a price limit. The run
// ends when no moves are left, when a move leaves the moves unchanged (the
// game refused it) or when an expected screen does not show.
#pragma once

#include "tasks/toolkit.h"

namespace zrv {

namespace travel {

// The whole game screen, as searched (x 0 ... 997, y 0 ... 599).
inline constexpr Area kScreen{0, 0, 998, 600};

// Colour patterns (search areas inclusive in the game's notes, exclusive
// here). Answers are offsets from where a pattern is found.
inline constexpr TriplePattern TravelIcon{{0x0A0A0A, 0x5A656D, 0x364C56}, {300, 30, 820, 139}};
inline constexpr TriplePattern BoardReady{{0x040904, 0x5A5659, 0x5D5C5C}, kScreen};
inline constexpr TriplePattern PathMark{{0x102219, 0x30433A, 0x3B524A}, {400, 168, 480, 200}};
inline constexpr TriplePattern RewardBox{{0x102121, 0x1C382E, 0x1B3130}, {575, 425, 655, 453}};
inline constexpr TriplePattern EventA{{0x031A15, 0x2C443D, 0x273E39}, kScreen};
inline constexpr ScreenPoint EventAAnswer{302, 60};
inline constexpr TriplePattern Trader{{0x22411F, 0x1C3619, 0x1F3C1F}, kScreen};
// Where the pointer rests on the trader, and where his offer is clicked.
inline constexpr ScreenPoint TraderOffer{8, 10};
// The trader as the purchase dialog shows him.
inline constexpr Area TraderDialog{365, 222, 633, 375};
inline constexpr TriplePattern PriceTag{{0x0A1215, 0x23403C, 0x0A1215}, kScreen};
inline constexpr TriplePattern EventB{{0x166358, 0x071F1B, 0x091918}, kScreen};
inline constexpr ScreenPoint EventBAnswer{175, -25};

// Areas and numbers.
// A pair; the first number is the troops.
inline constexpr ReadingRect TroopPair{126, 57, 106, 16, 0, 200};
inline constexpr ReadingRect DisabledMark{456, 540, 35, 20, 0xCCCCCC, 0};
inline constexpr ReadingRect MovesArea{0, 120, 100, 200, 0x00FF00, 0};
// A pair; the first number is the moves left.
inline constexpr ReadingRect MovesPair{540, 583, 50, 16, 0x00FF00, 0};
inline constexpr ReadingRect RollResult[2] = {{456, 540, 35, 20, 0xB0FFFF, 0}, {456, 540, 35, 20, 0xFFFFFF, 0}};
inline constexpr ReadingRect FightMarker{579, 253, 32, 17, 0xCFE7E9, 0};
inline constexpr ReadingRect StepCounter{330, 19, 132, 16, 0xB0FFFF, 0};
// The trader's price, offset from where the price tag is found.
inline constexpr ReadingRect TraderPrice{90, 110, 80, 18, 0xCFE7E9, 0};

// Points.
inline constexpr ScreenPoint TravelClose{930, 565};
inline constexpr ScreenPoint MoveButton{475, 519};
inline constexpr ScreenPoint Advance{820, 577};
inline constexpr ScreenPoint PathChoice{539, 408};

// The offer is bought only when its price reads below this.
inline constexpr int kPriceLimit = 5120000;

inline constexpr int kBoardAttempts = 60;
inline constexpr int kRollChecks = 60;
inline constexpr int kFightPasses = 30;
// A fight's step counter is read up to this many times, a second apart.
inline constexpr int kCounterReadings = 60;
// Advance is pressed up to this many times for the path mark to show.
inline constexpr int kAdvanceAttempts = 20;

}  // namespace travel

// Main-loop step 35.
void TravelRun(TaskContext& ctx);

}  // namespace zrv
