/*
 * Registers for the city battle and, with idle play on, sees it through to the reward. CityBattle
 * finds the event icon, polls the event's state and registers; control then passes to
 * WaitForStart, which polls the shared dialog flag, and on to Battle. The run count and last run
 * time in the profile carry the schedule from one call to the next.
 */
#include "tasks/city_battle.h"

#include <algorithm>
#include <string>

#include "settings/settings_schema.h"

namespace zrv {

using namespace city_battle;

namespace {

// Reads the leading digits: "12a" gives 12, while empty text or "-3" gives 0. The test on v before
// each digit keeps the result at 1000009 or below, so the int cannot overflow.
int ParseCount(const std::string& text) {
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9' || v > 100000) break;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Brings a setting into the table's range: with three points, 9 gives 2 and -1 gives 0. The size
// must be at least 1, because std::clamp needs its bounds in order.
std::size_t Index(int value, std::size_t size) {
    return static_cast<std::size_t>(std::clamp(value, 0, static_cast<int>(size) - 1));
}

void WriteKey(TaskContext& ctx, std::string_view key, const std::string& value) {
    if (ctx.services != nullptr) ctx.services->WriteProfileKey(ini::citybattle::kSection, key, value);
}

int RunsToday(TaskContext& ctx) {
    if (ctx.services == nullptr) return 0;
    return ParseCount(ctx.services->ReadProfileKey(ini::citybattle::kSection, ini::citybattle::kRunsToday));
}

void WriteRunTime(TaskContext& ctx) {
    WriteKey(ctx, ini::citybattle::kRunTime, std::to_string(ctx.surface.clock->UnixSeconds()));
}

// Adds one to the stored count; text that does not start with a digit reads as 0, so 1 is written.
void CountRun(TaskContext& ctx) {
    WriteRunTime(ctx);
    WriteKey(ctx, ini::citybattle::kRunsToday, std::to_string(RunsToday(ctx) + 1));
}

void Exit(GameSurface& s) {
    ClickAndPause(s, ExitPoint, 1000);
}

// The run is over for now: it counts, and the event is left.
void Finish(TaskContext& ctx) {
    CountRun(ctx);
    Exit(ctx.surface);
}

// The counts must match exactly: 787 is a refusal, 788 is not.
bool IsRefusal(int count) {
    return std::find(RefusalCounts.begin(), RefusalCounts.end(), count) != RefusalCounts.end();
}

// Waits for the battle's start dialog and answers it: false when it never
// showed within the configured minutes.
bool WaitForStart(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    const int seconds = 60 * std::max(cfg.cityBattleWaitMinutes, 0);
    for (int t = 0; t < seconds && s.Running(); ++t) {
        // t counts passes, not clock seconds, so time spent on clicks stretches the wait. The
        // remainder is 0 at t = 0, so the first rally press comes at once, the next at t = 30.
        if (cfg.cityBattleCallOut != 0 && t % kRallyEverySeconds == 0) ClickAndPause(s, RallyButton, 10);
        if (ctx.state.cityBattleDialogSeen.load()) {
            for (const ScreenPoint& p : StartPoints) ClickAndPause(s, p, 1000);
            return true;
        }
        // A reading of nothing: the disconnection check sees the screen.
        (void)ReadColourSignature(s, 0, 0, 0, 0, 0);
        PacedWait(s, 1000);
    }
    return false;
}

// The battle screen: buys the upgrade, takes the route, enters, and collects
// the reward once the battle is over.
int Battle(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    // Either number above 0 ends the wait early; after the last reading the steps below go ahead
    // all the same.
    for (int reading = 0; reading < kCounterReadings; ++reading) {
        const NumberPair counter = ReadNumberPairAt(s, BattleCounter);
        if (counter.first > 0 || counter.second > 0) break;
        PacedWait(s, 1000);
    }
    PacedWait(s, 3000);
    ClickAndPause(s, BattleMenuPoint, 1000);
    ClickAndPause(s, UpgradePoints[Index(cfg.cityBattleBuy, UpgradePoints.size())], 1000);
    ClickAndPause(s, RoutePoints[Index(cfg.cityBattleRoute, RoutePoints.size())], 1000);
    ClickAndPause(s, EnterPoint, 1000);

    for (int pass = 0; pass < kOverWaitPasses && s.Running(); ++pass) {
        if (ProbeColour(s, BattleOverPixel, 100)) {
            // The run is recorded before the reward is clicked.
            CountRun(ctx);
            const std::size_t reward = Index(cfg.cityBattleReward, RewardPoints.size());
            if (reward > 0) ClickAndPause(s, RewardPoints[reward], 1000);
            ClickAndPause(s, RewardPoints[0], 1000);
            return 1;
        }
        PacedWait(s, 1000);
    }
    // The battle never ended: reload the page.
    RestartAfterFailure(ctx);
    return 1;
}

}  // namespace

int CityBattle(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    if (cfg.cityBattleOn != 1) return 1;

    TriplePoint icon = FindPattern(s, EventIcon);
    // The search above is the first; the loop adds up to nine more, then waits once more and gives
    // up when search reaches 10.
    for (int search = 1; icon.x < 0; ++search) {
        PacedWait(s, 1000);
        if (search >= kIconSearches) return 0;
        icon = FindPattern(s, EventIcon);
    }
    ClickXYAndPause(s, icon.x, icon.y, 1000);

    const bool idle = cfg.cityBattleIdle == 1;
    bool battleRunning = false;
    for (int reading = 0; reading < kStatusReadings && !battleRunning; ++reading) {
        // Leaves battleRunning false, so the level is clicked below, just as when all the readings
        // show nothing.
        if (ReadNumberAt(s, RegisteredNumber) >= 1) break;
        PacedWait(s, 1000);
        if (ReadNumberAt(s, RunningNumber) > 0) {
            if (!idle) {
                // The run time is noted without raising the day's count, since no registration was
                // made.
                WriteRunTime(ctx);
                Exit(s);
                return 1;
            }
            battleRunning = true;
            break;
        }
        if (ReadNumberAt(s, OverNumber) >= 1) {
            WriteRunTime(ctx);
            Exit(s);
            return 1;
        }
        PacedWait(s, 1000);
    }

    if (!battleRunning) {
        ClickAndPause(s, LevelPoints[Index(cfg.cityBattleLevel, LevelPoints.size())], 3000);
        if (IsRefusal(CountPixels(s, LevelTextArea, LevelTextColour))) {
            for (const ScreenPoint& p : RefusalPoints) ClickAndPause(s, p, 1000);
            Exit(s);
            // A refusal sets the count to 2 outright instead of adding one, and leaves the run
            // time as it was.
            WriteKey(ctx, ini::citybattle::kRunsToday, "2");
            return 1;
        }
        // Without idle play the registration itself is the whole run.
        if (!idle) {
            Finish(ctx);
            return 1;
        }
    }

    if (!WaitForStart(ctx)) {
        Finish(ctx);
        return 1;
    }
    return Battle(ctx);
}

}  // namespace zrv
