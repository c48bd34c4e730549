/*
 * Decides when the event is due, enters it and plays it, judging each stage by pixel counts and
 * numbers on the screen. PlunderWarWatch only redirects the next turn; PlunderWar checks the icon
 * again itself before it hands over to PlunderWarBattle. Each wait loop of the battle is capped by
 * a count, so a number that never reads cannot hold the task forever.
 */
#include "tasks/plunder_war.h"

namespace zrv {

using namespace plunder_war;

namespace {

constexpr int kPlunderWarStep = 3;

bool IconAt(GameSurface& s, const Area& place) {
    return CountPixels(s, place, IconColour) >= kIconPixels;
}

bool ResultShows(GameSurface& s) {
    return CountPixels(s, ResultProbe, IconColour) >= kResultPixels;
}

// The first route whose key is on; null when none is.
const PlunderRoute* ChosenRoute(const BotSettings& cfg) {
    // A route is on when its value is 0; with several on, the lowest row wins.
    for (std::size_t i = 0; i < PlunderRoutes.size(); ++i)
        if (cfg.plunderWarRoutes[0][i].on == 0) return &PlunderRoutes[i];
    return nullptr;
}

void SendTroops(GameSurface& s, const PlunderRoute* route, std::uint32_t pauseMs) {
    // Without a route the battle is still followed to its end, but no troops are sent.
    if (route == nullptr) return;
    ClickAndPause(s, route->first, pauseMs);
    ClickAndPause(s, route->second, pauseMs);
}

}  // namespace

void PlunderWarWatch(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    // The number alone proves nothing, as it reads -1 without an icon too.
    bool due = IconAt(s, IconWatchPlace1) && ReadNumberAt(s, IconNumber1) == -1;
    if (!due) due = IconAt(s, IconWatchPlace2) && ReadNumberAt(s, IconNumber2) == -1;
    if (due && ctx.services != nullptr) ctx.services->GoToStep(kPlunderWarStep);
}

void PlunderWar(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    if (ctx.settings->plunderWarOn != 1) return;
    ClickAndPause(s, kCityButton, 2000);
    if (!IconAt(s, IconFirstPlace)) return;
    const int n = ReadNumberAt(s, IconNumber1);
    // An unread number (-1) passes, as do 0 ... 2; a 3 leaves the war for a later turn.
    if (n > kEnterAtMost) return;
    ClickAndPause(s, EventEntry, 3000);
    if (ConfirmPopup(ctx) == 0) PlunderWarBattle(ctx);
}

void PlunderWarBattle(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const PlunderRoute* route = ChosenRoute(*ctx.settings);
    for (int reading = 1; ReadNumberAt(s, EntryNumber) == -1 && s.Running() && reading <= kEntryReadings; ++reading)
        PacedWait(s, 1000);
    PacedWait(s, 10000);
    if (ProbeColour(s, kSidePanelMark, 100)) ClickAndPause(s, kSidePanelToggle, 1000);
    SendTroops(s, route, 1500);

    int pace = ReadNumberAt(s, PaceNumber);
    // The 720 passes last at least 12 minutes at one second each and an hour at five, plus the
    // resends.
    for (int passes = kBattlePasses; s.Running() && passes > 0; --passes) {
        const int r = ReadNumberAt(s, RouteNumber);
        // Unread is -1 and would count as low, so it is ruled out first.
        if (r != -1 && r <= kResendAtMost) {
            PacedWait(s, 6000);
            SendTroops(s, route, 1000);
        }
        if (ResultShows(s)) {
            PacedWait(s, 1000);
            ClickAndPause(s, ResultButton, 1000);
            break;
        }
        // A pace of 4 waits one second; 3, or an unread pace, waits five.
        PacedWait(s, pace > kFastPaceAbove ? 1000 : 5000);
        pace = ReadNumberAt(s, PaceNumber);
    }

    if (s.Running()) {
        for (int reading = 0; reading < kCityReadings; ++reading) {
            const NumberPair bar = ReadNumberPairAt(s, CityBar);
            if (bar.first > 0 && bar.second > 0) break;
            // The result dialog may still show or come late, so its button is clicked again while
            // the city bar does not read.
            if (ResultShows(s)) ClickAndPause(s, ResultButton, 1000);
            PacedWait(s, 1000);
        }
    }
    ClickAndPause(s, kCityButton, 1000);
}

}  // namespace zrv
