/*
 * Recognises dialogs by counting matching pixels in a fixed band of the game image, and runs the
 * loop that shows the status line and reloads the page. The two halves meet in the run state: a
 * recognised disconnection stops the automation and starts a timer, while the loop acts once
 * reconnectRequest is set. The loop also reloads when the game window stays away too long. It
 * touches the browser through the user-interface thread and ends when watchdogRunning goes false.
 */
#include "engine/watchdog.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>

#include "engine/commands.h"
#include "engine/error_report.h"
#include "engine/run_log.h"
#include "engine/settings_access.h"
#include "engine/step_names.h"
#include "surface/mouse.h"

namespace zrv {

namespace {

// With both ends included the band is 222 by 22 pixels, 4884 in all. The counts below are compared
// for equality, so changing the band, the colour or the tolerance invalidates every one of them.
constexpr int kBandLeft = 390;
constexpr int kBandRight = 611;  // inclusive
constexpr int kBandTop = 280;
constexpr int kBandBottom = 301;  // inclusive
constexpr Colorref kDialogColour = MakeColorref(233, 231, 207);
constexpr int kColourTolerance = 10;
constexpr int kDisconnectCounts[] = {826, 839, 902, 935};
constexpr int kCityBattleCountA = 771;
constexpr ScreenPoint kCityBattleButtonA{533, 330};
constexpr int kCityBattleCountB = 763;
constexpr ScreenPoint kCityBattleButtonB{552, 358};

bool Near(int a, int b) {
    // The limit itself still matches: against the dialog's red of 233, 223 and 243 pass while 222
    // and 244 fail.
    return a - b <= kColourTolerance && b - a <= kColourTolerance;
}

bool IsDisconnectCount(int n) {
    for (int c : kDisconnectCounts)
        if (n == c) return true;
    return false;
}

constexpr const char* kReconnectCountdown = "游戏断开连接，准备%d秒后重新连接！";
constexpr const char* kLostWindowCountdown = "游戏内容丢失，准备%d秒后重新连接！";
constexpr const char* kStatusNone = "无";
constexpr const char* kStatusDisconnected = "游戏已经断开连接";
constexpr int kLastTaskStep = 35;
constexpr int kSignUpStep = 100;

// The special steps have no task name; the status line shows the event the
// scheduler serves.
const char* SpecialStepName(int step) {
    // Null means the step has no event, and StatusLineText then falls through to 无.
    switch (step) {
        case 100:
            return "擂台报名和挑战";
        case 101:
            return "擂台助威";
        case 102:
            return "精英副本";
        case 103:
            return "抗击海盗";
        case 104:
            return "王位争夺战";
        default:
            return nullptr;
    }
}

// Everything the status line and the run's observer look at on a turn.
// Atomics only: the virtual clock compares them on its own thread.
struct TurnInputs {
    int step = 0;
    int countdown = 0;
    int level = 0;
    bool colon = false;
    bool running = false;
    std::uintptr_t window = 0;
    std::uintptr_t accepted = 0;
    bool operator==(const TurnInputs&) const = default;
};

TurnInputs ReadTurnInputs(EngineContext& ctx) {
    TurnInputs in;
    // The values are loaded one by one, so together they are not a snapshot of a single moment.
    in.step = ctx.step.load();
    in.countdown = ctx.state.scanCountdown.load();
    in.level = ctx.state.playerLevel.load();
    in.colon = ctx.state.colonFlip.load();
    in.running = ctx.state.running.load();
    in.window = ctx.surface.RenderWindow().value;
    in.accepted = ctx.surface.LastAccepted().value;
    return in;
}

std::string Format(const char* pattern, int n) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

}  // namespace

int DisconnectBandCount(const ScreenImage& image) {
    int count = 0;
    // A smaller image clips the band: at width 500 the last column is 499, and at width 390 or
    // less nothing is counted. A clipped band can only lower the count.
    const int right = std::min(kBandRight, image.width - 1);
    const int bottom = std::min(kBandBottom, image.height - 1);
    for (int x = kBandLeft; x <= right; ++x) {
        for (int y = kBandTop; y <= bottom; ++y) {
            const Colorref c = image.Pixel(x, y);
            if (Near(RedOf(c), RedOf(kDialogColour)) && Near(GreenOf(c), GreenOf(kDialogColour)) &&
                Near(BlueOf(c), BlueOf(kDialogColour)))
                ++count;
        }
    }
    return count;
}

void DisconnectDialogCheck(EngineContext& ctx, const ScreenImage& image) {
    const int step = ctx.step.load();
    // While dialogLatch is set nothing below runs, including the city battle clicks.
    if (step == kStepExemptFromDisconnectCheck || ctx.state.dialogLatch.load()) return;
    const int count = DisconnectBandCount(image);
    if (IsDisconnectCount(count) && !ctx.state.disconnectLatch.load()) {
        ctx.state.running.store(false);
        LogEvent(ctx, "disconnection dialog seen: automation stops");
        // The cause is stored before the timer starts, so it is already in place when the timer
        // fires.
        ctx.restartCause.store(static_cast<int>(RestartCause::kDisconnection));
        if (ctx.ui) ctx.ui->StartTimer(kTimerReconnectStop, kDisconnectRestartDelayMs);
        ctx.state.disconnectLatch.store(true);
        ctx.state.dialogLatch.store(true);
        return;
    }
    if (!CityBattleEnabled(ctx)) return;
    if (step == kCityBattleStep) {
        // During the battle step the dialog is only reported, not clicked. The flag is rewritten
        // by each check that gets here, so it drops back to false once the count no longer
        // matches.
        ctx.state.cityBattleDialogSeen.store(count == kCityBattleCountA || count == kCityBattleCountB);
    } else if (count == kCityBattleCountA) {
        ClickXYAndPause(ctx.surface, kCityBattleButtonA.x, kCityBattleButtonA.y, 1000);
    } else if (count == kCityBattleCountB) {
        ClickXYAndPause(ctx.surface, kCityBattleButtonB.x, kCityBattleButtonB.y, 1000);
    }
}

std::string StatusLineText(EngineContext& ctx) {
    const int step = ctx.step.load();
    std::string current;
    std::string next;
    // A missing window overrides the step. Otherwise step 8 shows the names of 8 and 9, and step
    // 35 looks up 36 as the next one.
    if (!ctx.surface.RenderWindow()) {
        current = next = kStatusDisconnected;
    } else if (step >= 0 && step <= kLastTaskStep) {
        current = std::string(StepName(step));
        next = std::string(StepName(step + 1));
    } else if (const char* event = SpecialStepName(step)) {
        current = event;
        // The sign-up continues the cycle at the dungeon sweep when the arena
        // goes first; every other special step is followed by the idle phase.
        next = (step == kSignUpStep && ArenaFirstOn(ctx)) ? std::string(StepName(11)) : kStatusNone;
    } else {
        current = next = kStatusNone;
    }
    // Switching between the wide and the narrow colon changes the line even when the step and the
    // countdown stand still.
    const char* colon = ctx.state.colonFlip.load() ? "：" : ":";
    return std::string("当前执行事件<") + current + "> 下个扫描事件<" + next + "> 下次扫描倒计时" + colon +
           std::to_string(ctx.state.scanCountdown.load());
}

void GameWindowWatchdog(EngineContext& ctx) {
    // Held until the loop ends, so a second watchdog waits here for the first to leave and the two
    // never reload the page side by side.
    std::lock_guard<std::mutex> hold(ctx.watchdogMutex);
    RunState& st = ctx.state;
    Clock& clock = *ctx.clock;
    auto setAddress = [&ctx](const std::string& text) {
        if (ctx.buttons) ctx.buttons->SetAddressText(text);
    };
    auto refresh = [&ctx] {
        // Call returns only when the reload command is done, so the code after a refresh runs in
        // that order.
        if (ctx.ui) ctx.ui->Call([&ctx] { RefreshCommand(ctx); });
    };
    // A turn with nothing to do: the same status line, no request, the game
    // window still there. The sign-up step's line also depends on a setting,
    // so every one of its turns is taken.
    TurnInputs shown;
    const std::function<bool()> quiet = [&] {
        return st.watchdogRunning.load() && !st.reconnectRequest.load() && ctx.surface.RenderWindow() &&
               ReadTurnInputs(ctx) == shown && shown.step != kSignUpStep;
    };
    while (st.watchdogRunning.load()) {
        // Read before the line is drawn: a value that changes in between makes the later
        // comparison fail, and the line is drawn again. Reading afterwards could miss that change.
        shown = ReadTurnInputs(ctx);
        if (ctx.buttons) ctx.buttons->ShowStatusLine(StatusLineText(ctx));

        if (st.reconnectRequest.load()) {
            // A disconnection: count the configured delay down, then reload.
            const int delay = ReconnectDelaySeconds(ctx);
            // A delay of 3 shows 3, 2, 1 and takes three seconds. A delay of 0 reloads at once,
            // and a negative one skips both the countdown and the reload.
            for (int n = delay; st.watchdogRunning.load() && n > 0; --n) {
                setAddress(Format(kReconnectCountdown, n));
                clock.Sleep(1000);
            }
            if (st.watchdogRunning.load() && delay >= 0) refresh();
            // The request is dropped even when a stop cut the countdown short or the delay was
            // negative; otherwise the next turn would begin the countdown again. dialogLatch is
            // left alone, and it alone still keeps DisconnectDialogCheck from acting.
            st.reconnectRequest.store(false);
            st.disconnectLatch.store(false);
        } else if (!ctx.surface.RenderWindow()) {
            // The page lost the movie: a minute's grace, then reload.
            for (int n = kLostWindowGraceSeconds; st.watchdogRunning.load() && !ctx.surface.RenderWindow() && n > 0;
                 --n) {
                setAddress(Format(kLostWindowCountdown, n));
                clock.Sleep(1000);
            }
            if (st.watchdogRunning.load()) {
                // The countdown can also end because the window came back, so it is tested again
                // before reloading.
                if (!ctx.surface.RenderWindow()) {
                    ReportTrouble(ctx, "lost-window", "restart chain: the game window is lost; reloading the page");
                    refresh();
                } else if (ctx.ui && ctx.browser) {
                    // The countdown has overwritten the address box, so the page address is put
                    // back. The browser may only be asked on the user-interface thread.
                    ctx.ui->Call([&ctx] {
                        if (ctx.buttons) ctx.buttons->SetAddressText(ctx.browser->CurrentAddress());
                    });
                }
            }
        }
        clock.SleepTurns(kWatchdogTurnMs, quiet);
    }
}

}  // namespace zrv
