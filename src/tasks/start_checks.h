// The checks at every automation start: joining the player's elite group
// (精英) for the plunder war, and capturing the player's own corps names
// from the corps panel, which the party list compares with each party's
// name.
#pragma once

#include "tasks/toolkit.h"

namespace zrv {

// ---- screen records ----
namespace start_checks {
inline constexpr ScreenPoint kEliteMenuPoint{623, 547};
inline constexpr ColourProbe kEliteWindowMark{495, 174, 503, 178, 0x0855F7, 0};
inline constexpr ScreenPoint kEliteTab{97, 92};
// Counted in kConfirmText: the join button's caption.
inline constexpr Area kJoinButtonTest{325, 468, 387, 486};
inline constexpr ScreenPoint kJoinButton{355, 478};
inline constexpr ScreenPoint kEliteClosePoint{515, 581};
inline constexpr ScreenPoint kCorpsMenuPoint{669, 551};
inline constexpr ReadingRect kCorpsPanelNumber{733, 209, 58, 18, 0xCFE7E9};
inline constexpr ReadingRect kFirstNameLine{370, 186, 99, 18, 0xCFE7E9};
inline constexpr ReadingRect kSecondNameLine{370, 209, 99, 18, 0xCFE7E9};
}  // namespace start_checks

// Join button test counts: the caption shows 1 ... 149 pixels once the
// window has settled; only 61 ... 149 is the join button itself.
inline constexpr int kJoinTestLow = 1, kJoinTestHigh = 149, kJoinButtonLow = 61;
inline constexpr int kJoinTestAttempts = 10;
inline constexpr int kCorpsPanelAttempts = 30;
inline constexpr int kCorpsNameAttempts = 30;

// At every thread start, with [掠夺战] 自动加入精英 on: joins the elite group
// once a day ([精英] 已经加入 in the profile file remembers it). 1 when it
// went through the join screens, else 0.
int EliteJoin(TaskContext& ctx);
// Once a day at a thread start: opens the corps panel and, until both are
// known, reads the two name lines into the marks. A blank reading is not
// kept: the name stays "NULL" and is read again at the next run.
void OwnCorpsNames(TaskContext& ctx);

// The daily reset's part: the elite join is tried again at the next start.
void ClearEliteCheck(TaskMarks& marks);

}  // namespace zrv
