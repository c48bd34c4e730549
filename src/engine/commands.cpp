/*
 * Turns button presses, dialog events and timer ticks into changes of the shared engine state, and
 * owns the start and end of the automation and watchdog threads. A start gives its thread a
 * ticket, so runs follow one another and never overlap. A restart is a chain: a timer marks it as
 * pending and stops the run, and the discovery hooks later take the mark and start again.
 * InstallEngine has to come first, as the threads rely on the clock it sets, and DestroyMainWindow
 * comes last.
 */
#include "engine/commands.h"

#include "engine/automation_thread.h"
#include "engine/browser_login.h"
#include "engine/error_report.h"
#include "engine/run_log.h"
#include "engine/settings_access.h"
#include "engine/timed_exit.h"
#include "engine/watchdog.h"

namespace zrv {

namespace {

// Clears what the previous run remembered about attacks, dungeons and timed windows, so that a new
// run does not treat them as already seen.
void ClearPerRunFlags(EngineContext& ctx) {
    ctx.marks.campaign.firstAttackSeen.store(false);
    ctx.marks.dungeon.ClearAll();
    for (auto& f : ctx.timedEvents.dungeonWindow) f.store(false);
    for (auto& f : ctx.timedEvents.cheeringWindow) f.store(false);
}

void SetButtons(EngineContext& ctx, bool start, bool stop, bool settings) {
    if (!ctx.buttons) return;
    // Whatever is turned off goes first: a player never sees stop on beside
    // a profile choice that is still open.
    if (!settings) ctx.buttons->EnableSettings(false);
    ctx.buttons->EnableStart(start);
    ctx.buttons->EnableStop(stop);
    if (settings) ctx.buttons->EnableSettings(true);
}

// The hooks hold the context by reference, so it must outlive them.
DiscoveryHooks MakeDiscoveryHooks(EngineContext& ctx) {
    DiscoveryHooks h;
    h.watchdogRunning = [&ctx] { return ctx.state.watchdogRunning.load(); };
    h.startWatchdog = [&ctx] { StartWatchdog(ctx); };
    h.enableReady = [&ctx] { SetButtons(ctx, true, false, true); };
    h.takeStartRequest = [&ctx] {
        // Taken before the timed-start test on purpose. Inside the || it would be skipped while
        // timed start is on, and the leftover request would cause another start later.
        const bool pending = ctx.state.restartPending.exchange(false);
        return ctx.timedStartEnabled.load() || pending;
    };
    h.issueStart = [&ctx] {
        StartCommand(ctx);
        SetButtons(ctx, false, true, false);
    };
    h.stopDiscoveryTimer = [&ctx] { ctx.ui->StopTimer(kTimerDiscovery); };
    h.multiCharacterOn = [&ctx] { return ctx.multiCharacter.load(); };
    h.startMultiCharacterTimer = [&ctx] { ctx.ui->StartTimer(kTimerMultiCharacter, kMultiCharacterPeriodMs); };
    return h;
}

constexpr std::uint32_t kTurnWaitMs = 1000;

// What a start command sets up before its automation thread runs.
void BeginRun(EngineContext& ctx) {
    // Loaded before Running is set, and only while no automation thread reads the settings. Both
    // callers see to that: one finds no thread alive, the other waits for its turn.
    LoadRuntimeSettings(ctx);
    ctx.state.running.store(true);
    ctx.step.store(0);
    ClearPerRunFlags(ctx);
    ctx.state.scanCountdown.store(kScanCountdownStart);
}

}  // namespace

void InstallEngine(EngineContext& ctx) {
    // Whichever side already has a clock lends it to the other, so the engine and the surface
    // share one time.
    if (!ctx.clock) ctx.clock = ctx.surface.clock;
    if (!ctx.surface.clock) ctx.surface.clock = ctx.clock;
    ctx.surface.running = &ctx.state.running;
    ctx.surface.readingHook = [&ctx](const ScreenImage& image) { DisconnectDialogCheck(ctx, image); };
    if (ctx.ui) ctx.ui->SetTimerHandler([&ctx](int id) { OnEngineTimer(ctx, id); });
}

void StartCommand(EngineContext& ctx) {
    if (ctx.state.closing.load()) return;
    if (ctx.settingsDialogOpen.load()) {
        // The start is remembered, not dropped: SettingsDialogClosed issues it, so the run begins
        // with the settings as the dialog left them.
        ctx.startAfterSettingsDialog.store(true);
        return;
    }
    // With an automation thread still alive (winding down after a stop, or
    // still running), the new run must not begin yet: setting Running now
    // could keep the old thread going past its end-of-turn check, and the
    // settings record may only be written while no automation thread reads
    // it. The new thread begins the run once the old one has ended.
    const bool immediate = ctx.automationThreads.load() == 0;
    if (immediate) {
        BeginRun(ctx);
    } else {
        // One flag serves any number of waiting starts. If start is pressed twice during a run
        // with ticket 5, ticket 6 takes the flag and runs, while ticket 7 finds it clear and only
        // passes the turn on.
        ctx.startPending.store(true);
    }
    // Raised before the thread exists, so a second start right after this one already sees a live
    // thread and waits.
    ctx.automationThreads.fetch_add(1);
    const std::uint64_t ticket = ctx.automationTicketNext.fetch_add(1);
    ctx.threads.Spawn(
        [&ctx, immediate, ticket] {
            // The wait can end after kTurnWaitMs without the turn having come, so the ticket is
            // tested again in a loop.
            while (ctx.automationTicketServed.load() != ticket)
                ctx.clock->WaitFor(kTurnWaitMs, [&ctx, ticket] { return ctx.automationTicketServed.load() == ticket; });
            bool run = immediate;
            if (!immediate && ctx.startPending.exchange(false) && !ctx.state.closing.load()) {
                BeginRun(ctx);
                run = true;
            }
            if (run) AutomationThread(ctx);
            // These steps run even when the thread had nothing to do, since a ticket that is never
            // passed on would block all later ones. Notify comes last: a waiter woken before the
            // ticket moved would go back to waiting for up to a second.
            ctx.automationThreads.fetch_sub(1);
            ctx.automationTicketServed.fetch_add(1);
            ctx.clock->Notify();
        },
        ctx.clock);
}

void SettingsDialogOpened(EngineContext& ctx) {
    ctx.settingsDialogOpen.store(true);
}

void SettingsDialogClosed(EngineContext& ctx) {
    ctx.settingsDialogOpen.store(false);
    // The exchange clears the request as it reads it, so one remembered start gives one run.
    if (ctx.startAfterSettingsDialog.exchange(false)) StartCommand(ctx);
}

void StopCommand(EngineContext& ctx) {
    // Starts that are still waiting are cancelled too, or a queued thread would begin a new run
    // after the stop.
    ctx.startPending.store(false);
    ctx.startAfterSettingsDialog.store(false);
    ctx.state.running.store(false);
    if (ctx.buttons) ctx.buttons->EnableStop(false);
    ctx.state.dialogLatch.store(false);
    // Only the reconnect timer arms this, just before it calls here, so an ordinary stop asks for
    // no reconnection.
    if (ctx.state.reconnectArmed.exchange(false)) ctx.state.reconnectRequest.store(true);
}

void RefreshCommand(EngineContext& ctx) {
    ctx.state.running.store(false);
    if (ctx.browser) ctx.browser->Reload();
    if (ctx.buttons) {
        ctx.buttons->EnableStart(false);
        ctx.buttons->EnableStop(false);
    }
    // Discovery has to find the game again in the reloaded page, and its hooks turn the buttons
    // back on. A closing window must not get a new timer.
    if (ctx.ui && !ctx.state.closing.load()) ctx.ui->StartTimer(kTimerDiscovery, kDiscoveryPeriodMs);
}

void OnEngineTimer(EngineContext& ctx, int id) {
    switch (id) {
        case kTimerDiscovery:
            DiscoveryTick(ctx.surface, ctx.mainWindow, MakeDiscoveryHooks(ctx));
            break;
        case kTimerTimedStart:
            TimedStartTick(ctx);
            break;
        case kTimerReconnectStop:
            // Stopping the timer first makes it fire once for each time it is set.
            ctx.ui->StopTimer(kTimerReconnectStop);
            // Reading the cause also resets it to 0, so an old cause cannot label the next
            // restart.
            if (ctx.restartCause.exchange(0) == static_cast<int>(RestartCause::kDailyRefresh)) {
                LogEvent(ctx, "restart chain: the four o'clock refresh reloads the page");
            } else {
                ReportTrouble(ctx, "disconnection", "restart chain: the game disconnected; reconnecting");
            }
            // StopCommand leaves restartPending alone, so the request lasts until discovery takes
            // it. The arming must come before the stop, which turns it into the reconnect request.
            ctx.state.restartPending.store(true);
            ctx.state.reconnectArmed.store(true);
            StopCommand(ctx);
            break;
        case kTimerRestartRefresh:
            ctx.ui->StopTimer(kTimerRestartRefresh);
            if (ctx.restartCause.exchange(0) == static_cast<int>(RestartCause::kHealthCheck)) {
                ReportTrouble(ctx, "health-check", "restart chain: the health check failed; reloading the page");
            } else {
                ReportTrouble(ctx, "unusable-screen", "restart chain: a task met a screen it cannot use; reloading");
            }
            ctx.state.restartPending.store(true);
            // The stop also cancels waiting starts, so the only start after the reload is the one
            // that discovery issues from restartPending.
            StopCommand(ctx);
            RefreshCommand(ctx);
            break;
        case kTimerMultiCharacter:
            MultiCharacterTick(ctx);
            break;
        default:
            break;
    }
}

void StartWatchdog(EngineContext& ctx) {
    if (ctx.state.closing.load()) return;
    // Set here, before the thread exists, so a destruction that clears it
    // first always ends the new thread.
    ctx.state.watchdogRunning.store(true);
    ctx.threads.Spawn([&ctx] { GameWindowWatchdog(ctx); }, ctx.clock);
}

void DestroyMainWindow(EngineContext& ctx) {
    if (ctx.desktop) ctx.desktop->RemoveTrayIcon();
    // Set before the timers stop and the flags are cleared, because starts, refreshes and the
    // watchdog test it and could otherwise bring a thread or a timer back.
    ctx.state.closing.store(true);
    if (ctx.ui) {
        for (int id :
             {kTimerDiscovery, kTimerTimedStart, kTimerReconnectStop, kTimerRestartRefresh, kTimerMultiCharacter})
            ctx.ui->StopTimer(id);
    }
    ctx.state.running.store(false);
    ctx.state.watchdogRunning.store(false);
    // Both threads send synchronous work to this thread while they wind
    // down, so keep serving it until they are gone.
    if (ctx.ui) ctx.ui->PumpUntil([&ctx] { return ctx.threads.AllDone(); });
    { std::lock_guard<std::mutex> w(ctx.watchdogMutex); }
    { std::lock_guard<std::mutex> a(ctx.automationMutex); }
    // Without a user interface there is no pumping above, and the threads are waited for by the
    // two locks and this join.
    ctx.threads.JoinAll();
}

}  // namespace zrv
