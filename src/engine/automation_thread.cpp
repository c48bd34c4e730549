/*
 * Runs one MainLoop under the automation mutex, with start and settings off and stop on meanwhile.
 * A closing window returns before any button changes, and start and settings come back once the
 * loop ends.
 */
#include "engine/automation_thread.h"

#include "engine/main_loop.h"

namespace zrv {

void AutomationThread(EngineContext& ctx) {
    AutomationThread(ctx, DefaultTaskTable());
}

void AutomationThread(EngineContext& ctx, const TaskTable& tasks) {
    std::lock_guard<std::mutex> hold(ctx.automationMutex);
    // The main window is going away: do not start a cycle.
    if (ctx.state.closing.load()) return;
    if (ctx.buttons) {
        ctx.buttons->EnableStart(false);
        ctx.buttons->EnableSettings(false);
        ctx.buttons->EnableStop(true);
    }
    MainLoop loop(ctx, tasks);
    loop.Run();
    if (ctx.buttons) {
        ctx.buttons->EnableStart(true);
        ctx.buttons->EnableSettings(true);
    }
}

}  // namespace zrv
