#include "engine/timed_exit.h"

#include "engine/browser_login.h"
#include "engine/commands.h"
#include "engine/run_log.h"
#include "engine/settings_access.h"

namespace zrv {

void ArmTimedStart(EngineContext& ctx, int hour, int minute) {
    ctx.timedStartHour.store(hour);
    ctx.timedStartMinute.store(minute);
    ctx.timedStartEnabled.store(true);
    if (ctx.ui) ctx.ui->StartTimer(kTimerTimedStart, kTimedStartPeriodMs);
}

void TimedStartTick(EngineContext& ctx) {
    const LocalTime now = ctx.clock->Now();
    const int hour = now.valid ? now.hour : -1;
    const int minute = now.valid ? now.minute : -1;
    if (hour != ctx.timedStartHour.load() || minute != ctx.timedStartMinute.load()) return;
    LogEvent(ctx, "timed start: logging in");
    Login(ctx, ctx.timedStartEnabled.load());
    if (ctx.ui) ctx.ui->StopTimer(kTimerTimedStart);
}

void TimedExit(EngineContext& ctx) {
    if (!TimedExitOn(ctx)) return;
    // Closing the window only asks for it: this turn is the last one, and no
    // later turn may exit a second time.
    if (ctx.state.timedExitDone.exchange(true)) return;
    ctx.state.running.store(false);
    // Written first, so the exit does not repeat after the next start.
    ClearTimedExitKeys(ctx);
    LogEvent(ctx, TimedShutdownOn(ctx) ? "timed exit: the program closes and the computer shuts down"
                                       : "timed exit: the program closes");
    if (ctx.desktop) {
        ctx.desktop->SetClipboardText(kShutdownCancelText);
        ctx.desktop->RemoveTrayIcon();
        if (TimedShutdownOn(ctx)) ctx.desktop->RequestShutdown(kShutdownDelaySeconds, kShutdownMessage);
        ctx.desktop->CloseMainWindow();
    }
}

}  // namespace zrv
