// The automation thread: the step machine that plays the game.
#pragma once

#include "engine/engine_context.h"

namespace zrv {

// Body of the automation thread; returns when Running is clear at the end of
// a turn. Holds the automation mutex for its whole run.
void AutomationThread(EngineContext& ctx);

}  // namespace zrv
