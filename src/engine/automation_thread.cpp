#include "engine/automation_thread.h"

#include "surface/mouse.h"

namespace zrv {

void AutomationThread(EngineContext& ctx) {
    std::lock_guard<std::mutex> hold(ctx.automationMutex);
    if (ctx.state.closing.load()) return;
    if (ctx.buttons) {
        ctx.buttons->EnableStart(false);
        ctx.buttons->EnableSettings(false);
        ctx.buttons->EnableStop(true);
    }
    ctx.step.store(1);
    while (ctx.surface.Running()) {
        PacedWait(ctx.surface, 1000);
        ctx.state.colonFlip.store(!ctx.state.colonFlip.load());
    }
    if (ctx.buttons) {
        ctx.buttons->EnableStart(true);
        ctx.buttons->EnableSettings(true);
    }
}

}  // namespace zrv
