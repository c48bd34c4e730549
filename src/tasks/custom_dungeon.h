// The custom dungeon (自定义副本, main-loop step 23): one campaign target the
// player chose, a stage of the map list and a point on that stage's map,
// attacked a set number of times (次数), once per pass of the main loop or
// all at once (一次刷完). When the count is used up, or the target has
// nothing left to attack, the feature is switched off in the profile so
// that it does not come back after a restart. A shortage of this turn only
// (grain for the troops, orders at the reserve, a stage map not read) ends
// the turn and leaves the feature on for the next one.
#pragma once

#include "tasks/toolkit.h"

namespace zrv {

namespace custom_dungeon {

// The map list names the stages 11 ... 45 in order.
inline constexpr int kFirstStage = 11;
inline constexpr int kMapCount = 35;
// The attempts pair is read again this often while it does not read.
inline constexpr int kRemainingReads = 300;

}  // namespace custom_dungeon

// The routine of the main loop's step.
void CustomDungeonRun(TaskContext& ctx);
// One attack on the target from the stage showing (`current`): the stage
// now showing, or -1 when the run must end.
int CustomDungeonAttack(TaskContext& ctx, ScreenPoint point, int current);

}  // namespace zrv
