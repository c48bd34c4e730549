#include "engine/watchdog.h"

#include <cstdio>

#include "engine/commands.h"
#include "engine/settings_access.h"
#include "surface/mouse.h"

namespace zrv {

namespace {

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
    return a - b <= kColourTolerance && b - a <= kColourTolerance;
}

bool IsDisconnectCount(int n) {
    for (int c : kDisconnectCounts)
        if (n == c) return true;
    return false;
}

std::string Format(const char* pattern, int n) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

}  // namespace

int DisconnectBandCount(const ScreenImage& image) {
    int count = 0;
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
    if (step == kStepExemptFromDisconnectCheck || ctx.state.dialogLatch.load()) return;
    const int count = DisconnectBandCount(image);
    if (IsDisconnectCount(count) && !ctx.state.disconnectLatch.load()) {
        ctx.state.running.store(false);
        if (ctx.ui) ctx.ui->StartTimer(kTimerReconnectStop, kDisconnectRestartDelayMs);
        ctx.state.disconnectLatch.store(true);
        ctx.state.dialogLatch.store(true);
        return;
    }
    if (!CityBattleEnabled(ctx)) return;
    if (step == kCityBattleStep) {
        ctx.state.cityBattleDialogSeen.store(count == kCityBattleCountA || count == kCityBattleCountB);
    } else if (count == kCityBattleCountA) {
        ClickXYAndPause(ctx.surface, kCityBattleButtonA.x, kCityBattleButtonA.y, 1000);
    } else if (count == kCityBattleCountB) {
        ClickXYAndPause(ctx.surface, kCityBattleButtonB.x, kCityBattleButtonB.y, 1000);
    }
}

std::string StatusLineText(EngineContext& ctx) {
    (void)ctx;
    return {};
}

void GameWindowWatchdog(EngineContext& ctx) {
    std::lock_guard<std::mutex> hold(ctx.watchdogMutex);
    while (ctx.state.watchdogRunning.load()) {
        ctx.clock->Sleep(kWatchdogTurnMs);
    }
    (void)Format;
}

}  // namespace zrv
