#include "tasks/soul_star.h"

#include "settings/bot_settings.h"

namespace zrv {

using namespace soul_star;

namespace {

// The first level whose key is on; none on: level 1.
int StarLevel(const BotSettings& cfg) {
    for (int i = 0; i < kLevels; ++i)
        if (cfg.starLevels[static_cast<std::size_t>(i)].on == 0) return i + 1;
    return 1;
}

int DayKey(const LocalTime& t) {
    return t.year * 10000 + t.month * 100 + t.day;
}

void CloseWindow(GameSurface& s) {
    ClickAndPause(s, SoulWindowClose, 1000);
}

}  // namespace

void SoulStarChart(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    if (cfg.soulOn == 0) return;
    if (ProbeColour(s, kSidePanelMark, 100)) ClickAndPause(s, kSidePanelToggle, 1000);
    ClickAndPause(s, SoulWindowEntry, 3000);
    ClickAndPause(s, SoulTab, 1000);

    int n = ReadNumberAt(s, SoulPoints);
    for (int reading = 0; n <= 0 && reading < kPointReadings && s.Running(); ++reading) {
        n = ReadNumberAt(s, SoulPoints);
        PacedWait(s, 1000);
    }
    if (n <= kReloadAtMost) {
        // Low or unreadable points have the page reloaded once a day; after
        // that the window is only closed, so that a poor account does not
        // reload the game every cycle.
        const int today = DayKey(s.clock->Now());
        if (ctx.marks.soulStar.reloadDay.exchange(today) != today) {
            RestartAfterFailure(ctx);
            return;
        }
        CloseWindow(s);
        return;
    }

    const int level = StarLevel(cfg);
    int lowest = n;
    std::uint32_t fell = s.clock->TickCount();
    while (s.Running() && n > cfg.soulKeep && n != -1) {
        for (int i = 0; i < level; ++i) {
            const ScreenPoint p = StarSignPoints[static_cast<std::size_t>(i)];
            ClickAt(s, p.x, p.y);
            PacedWait(s, kStarPauseMs);
        }
        n = ReadNumberAt(s, SoulPoints);
        // Clicks that no longer lower the points (everything lit, or the
        // game not taking them) end the spending.
        const std::uint32_t now = s.clock->TickCount();
        if (n != -1 && n < lowest) {
            lowest = n;
            fell = now;
        } else if (now - fell >= kNoFallLimitMs) {
            break;
        }
    }
    CloseWindow(s);
}

}  // namespace zrv
