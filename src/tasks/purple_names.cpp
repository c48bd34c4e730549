#include "tasks/purple_names.h"

#include <string>

#include "settings/settings_schema.h"
#include "tasks/campaign.h"

namespace zrv {

using namespace purple_names;

namespace {

// The badge colour that marks a player who may not attack purple names.
constexpr int kNoAttackBadge = 3;

// The leading decimal digits of a stored number; anything else reads 0.
int LeadingNumber(const std::string& text) {
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > 1000000) break;
    }
    return static_cast<int>(value);
}

void WriteCount(TaskContext& ctx, int count) {
    ctx.services->WriteProfileKey(ini::other2::kSection, ini::other2::kPurpleRuns, std::to_string(count));
}

bool OrderMarkShown(GameSurface& s) {
    return CountPixels(s, GreenOrderMark, GreenOrderColour) > kGreenOrderPixels;
}

// The level the target's window shows: -1 when it never does.
int WaitForTargetLevel(GameSurface& s) {
    for (int reading = 0; reading < kTargetLevelReadings && s.Running(); ++reading) {
        const int h = ReadNumberAt(s, TargetLevel);
        if (h > 0) return h;
        PacedWait(s, 1000);
    }
    return -1;
}

enum class TargetResult { Passed, Attacked };

// Opens the player at `marker` and attacks when he may be attacked.
TargetResult VisitTarget(TaskContext& ctx, ScreenPoint marker) {
    GameSurface& s = ctx.surface;
    ClickXYAndPause(s, marker.x + goods::MarkerClickOffset.x, marker.y + goods::MarkerClickOffset.y, 1000);
    const int h = WaitForTargetLevel(s);
    if (h <= 0) return TargetResult::Passed;
    if (h > ctx.settings->purpleTargetLevel || ReadNumberAt(s, Protection) != -1) {
        ClickAndPause(s, TargetClosePoint, 1000);
        return TargetResult::Passed;
    }
    bool ready = false;
    for (int check = 0; check < kOrderMarkChecks && s.Running(); ++check) {
        if (OrderMarkShown(s)) {
            ready = true;
            break;
        }
        PacedWait(s, 1000);
    }
    // Attacked even when the mark never showed; counted only when the order
    // was ready or the battle showed (otherwise the game refused it).
    ClickAndPause(s, AttackButton, 1000);
    const bool fought = WaitOutBattle(ctx) == 1;
    if (!fought) ClickAndPause(s, TargetClosePoint, 1000);
    if (ready || fought) {
        const int count = ctx.marks.purpleNames.attacksToday.fetch_add(1) + 1;
        WriteCount(ctx, count);
    }
    PacedWait(s, 1500);
    return TargetResult::Attacked;
}

}  // namespace

void AttackMarkedPlayers(TaskContext& ctx, bool stopAfterOne, int budget) {
    GameSurface& s = ctx.surface;
    const int city = ctx.settings->purpleCity;
    if (city < 0 || city > 8) return;
    ClickAndPause(s, MapMenuPoint, 1000);
    if (!WaitForProbe(s, MapWindowMark)) return;
    ClickAndPause(s, CityPoints[city], 1000);
    ClickAndPause(s, CityViewPoint, 1000);
    int page = 1;
    MarkerList players;
    FindPurpleMarkers(ctx, players);
    for (int turned = 0; turned < kMaxPages && s.Running(); ++turned) {
        for (const ScreenPoint player : players) {
            if (!s.Running()) return;
            const TargetResult r = VisitTarget(ctx, player);
            if (r == TargetResult::Attacked && stopAfterOne) return;
            // The day's orders are spent: no further attack today.
            if (!stopAfterOne && ctx.marks.purpleNames.attacksToday.load() >= budget) return;
        }
        ClickAndPause(s, NextPageButton, 1000);
        const int next = ReadNumberAt(s, PageNumber);
        if (next == page) return;
        page = next;
        players.clear();
        FindPurpleMarkers(ctx, players);
    }
}

void PurpleNameAttack(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    if (ctx.settings == nullptr || ctx.services == nullptr || ctx.settings->attackPurple == 0 ||
        ctx.marks.badgeColourIndex.load() == kNoAttackBadge)
        return;
    if (ProbeColour(s, kSidePanelMark, 100)) ClickAndPause(s, kSidePanelToggle, 1000);
    const int n = ctx.settings->tokenChoice;
    // The day's count is the profile's, in both modes: it survives restarts
    // and the daily reset sets it back there.
    const int today = LeadingNumber(ctx.services->ReadProfileKey(ini::other2::kSection, ini::other2::kPurpleRuns));
    ctx.marks.purpleNames.attacksToday.store(today);
    if (n > 0 && today < n) {
        AttackMarkedPlayers(ctx, false, n);
    } else if (ProbeColour(s, FreeOrderMark, 100)) {
        AttackMarkedPlayers(ctx, true, n);
    }
    ClickAndPause(s, kCityButton, 1000);
}

}  // namespace zrv
