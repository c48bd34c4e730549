/*
 * Plays three event click sequences, each skipped on entry when the settings are missing, its own
 * setting is 0 or its mark in ctx.marks.caravanWars is already set. They differ in what earns the
 * mark: the caravan needs a count that was read, the kingship war sets it on every run past the
 * guard, and the national war sets it unless a popup stops the entry. The two clear functions
 * reopen the first two tasks; nothing here resets the national war's mark.
 */
#include "tasks/caravan_wars.h"

namespace zrv {

using namespace caravan_wars;

void MerchantCaravan(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    CaravanWarMarks& marks = ctx.marks.caravanWars;
    if (ctx.settings == nullptr || ctx.settings->caravan == 0 || marks.caravanDoneToday.load() != 0) return;
    ClickAndPause(s, CaravanEntry, 1000);
    if (WaitForProbe(s, kPopupClosePoint.probe)) {
        PacedWait(s, 1000);
        ClickXYAndPause(s, CaravanTab.x, CaravanTab.y, 1000);
        (void)WaitForProbe(s, kWindowMark);
        PacedWait(s, 1000);
        NumberPair left = ReadNumberPairAt(s, CaravansLeft);
        // A first reading such as (0, 5) is accepted at once: nothing is sent and the day is
        // marked done.
        if (left.first == -1 || left.second == -1) {
            for (int reading = 0; reading < kCaravanReadings && s.Running(); ++reading) {
                left = ReadNumberPairAt(s, CaravansLeft);
                // Stricter than the test above: a 0 read here is read again, but if it is still
                // there at the last reading it counts as valid below.
                if (left.first > 0 && left.second > 0) break;
                PacedWait(s, 1000);
            }
        }
        if (left.first >= 0 && left.second >= 0) {
            // The count is not read again between clicks, so (3, 5) gives exactly three clicks.
            for (int sent = 0; sent < left.first && s.Running(); ++sent) ClickAndPause(s, SendCaravanButton, 1000);
            marks.caravanDoneToday.store(1);
            ClickAndPause(s, kClosePoint, 1000);
            return;
        }
    }
    // The window did not show, or its count never read: the next cycle
    // tries again.
    if (ProbeColour(s, kPopupClosePoint.probe, 100)) ClickAndPause(s, kPopupClosePoint.point, 1000);
}

void KingshipWar(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    CaravanWarMarks& marks = ctx.marks.caravanWars;
    if (ctx.settings == nullptr || ctx.settings->kingshipWar == 0 || marks.kingshipDoneToday.load() != 0) return;
    if (const TriplePoint icon = FindPattern(s, KingshipIcon); icon.x >= 0) {
        ClickXYAndPause(s, icon.x, icon.y, 1000);
        // The bound is inclusive: eleven checks with ten waits between them, as the last check is
        // not followed by a wait.
        for (int check = 0; check <= kKingshipPageChecks && s.Running(); ++check) {
            if (CountPixels(s, KingshipPageProbe) > kKingshipPagePixels) {
                PacedWait(s, 1000);
                for (const ScreenPoint& b : KingshipEntryButtons) ClickXYAndPause(s, b.x, b.y, 1000);
                break;
            }
            if (check < kKingshipPageChecks) PacedWait(s, 1000);
        }
    }
    // No icon today means no war today: the day is done either way.
    marks.kingshipDoneToday.store(1);
    ClickAndPause(s, kCityButton, 1000);
    PacedWait(s, 1000);
}

void NationalWar(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    CaravanWarMarks& marks = ctx.marks.caravanWars;
    if (ctx.settings == nullptr || ctx.settings->nationalWar == 0 || marks.nationalWarDone.load() != 0) return;
    ClickXYAndPause(s, NationalWarEntry.x, NationalWarEntry.y, 1000);
    // A popup at the entry: the next idle turn tries again.
    if (ConfirmPopup(ctx) != 0) return;
    NumberPair pair = ReadNumberPairAt(s, NationalWarPair);
    // A second number of 0 counts as unread, so (4, 0) is read again while (0, 1) is accepted.
    for (int reading = 0; (pair.first < 0 || pair.second < 1) && reading < kNationalWarReadings; ++reading) {
        PacedWait(s, 1000);
        pair = ReadNumberPairAt(s, NationalWarPair);
    }
    // The report goes ahead even when the map's numbers never read.
    PacedWait(s, 3000);
    ClickAndPause(s, NationalWarSteps[0], 3000);
    ClickAndPause(s, NationalWarSteps[1], 1500);
    ClickAndPause(s, NationalWarSteps[2], 1500);
    marks.nationalWarDone.store(1);
}

void ClearCaravanDone(TaskMarks& marks) {
    marks.caravanWars.caravanDoneToday.store(0);
}

void ClearKingshipDone(TaskMarks& marks) {
    marks.caravanWars.kingshipDoneToday.store(0);
}

}  // namespace zrv
