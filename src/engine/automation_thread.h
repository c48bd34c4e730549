// The automation thread: the step machine that plays the game.
#pragma once

#include "engine/engine_context.h"
#include "tasks/task_table.h"

namespace zrv {

// Body of the automation thread; returns when Running is clear at the end of
// a turn. Holds the automation mutex for its whole run. The first form runs
// the program's task table.
void AutomationThread(EngineContext& ctx);
void AutomationThread(EngineContext& ctx, const TaskTable& tasks);

}  // namespace zrv
