// Levy (征收) and salary (俸禄), main-loop step 7.
//
// The levy is offered whenever its green mark shows in the city's left menu;
// collecting it opens an event with a question and two answers. Known
// questions are recognised by the column signature of their text and
// answered from a table; an unknown one gets a random answer. The salary is
// collected once a day.
#pragma once

#include <string_view>

#include "recognition/game_signatures.h"
#include "tasks/toolkit.h"

namespace zrv {

namespace levy {

// Screen records.
inline constexpr ColourProbe kLevyMark{30, 140, 120, 150, 0x4CEF20, 0};
inline constexpr ScreenPoint kLevyMenuPoint{120, 144};
inline constexpr ScreenPoint kLevyButton{432, 251};
// Compared, untrimmed, with LevyEventSignatures (recognition/game_signatures.h).
inline constexpr ReadingRect kQuestionText{387, 353, 55, 16, 0, 500};
inline constexpr ScreenPoint kAnswer1{390, 440};
inline constexpr ScreenPoint kAnswer2{390, 458};
// The salary as offered inside the levy window.
inline constexpr ScreenPoint kLevySalaryPoints[2] = {{283, 158}, {397, 257}};
inline constexpr ColourProbe kSalaryMark{612, 569, 638, 583, 0xCFE7E9, 0};
inline constexpr ScreenPoint kSalaryMenuPoint{623, 547};
inline constexpr ColourProbe kSalaryWindowMark{495, 174, 503, 178, 0x0855F7, 0};
// The salary points: the first, then, once a game window shows, the claims.
inline constexpr ScreenPoint kSalaryOpenPoint{97, 142};
inline constexpr ScreenPoint kSalaryClaimPoints[2] = {{750, 475}, {515, 581}};

}  // namespace levy

// The answer (1 or 2) the table gives for a question reading, or 0 when no
// row matches (a blank or unreadable question included).
int LevyAnswerFor(std::string_view question);

// The daily reset's part of this family (marks.levy): the salary may be
// collected again.
void ClearLevyDailyMarks(TaskMarks& marks);

// Main-loop step 7.
void LevyAndSalary(TaskContext& ctx);

}  // namespace zrv
