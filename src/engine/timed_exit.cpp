#include "engine/timed_exit.h"

#include "engine/browser_login.h"
#include "engine/commands.h"
#include "engine/settings_access.h"

namespace zrv {

void ArmTimedStart(EngineContext& ctx, int hour, int minute) {
    ctx.timedStartHour.store(hour);
    ctx.timedStartMinute.store(minute);
    ctx.timedStartEnabled.store(true);
    if (ctx.ui) ctx.ui->StartTimer(kTimerTimedStart, kTimedStartPeriodMs);
}

void TimedStartTick(EngineContext& ctx) {
    (void)ctx;
}

void TimedExit(EngineContext& ctx) {
    (void)ctx;
}

}  // namespace zrv
