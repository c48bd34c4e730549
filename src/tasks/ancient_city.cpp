/*
 * Plays the exploration mini-game by searching the screen for recorded patterns and clicking fixed
 * points. The entry routine checks the done mark and the profile keys, opens the window, reads two
 * counters, enters a place, plays the legs in turn and collects the reward. Each leg reports
 * whether the next may follow or the whole routine is finished. The loops are bounded by attempt
 * counts and stop early once the surface is no longer running.
 */
#include "tasks/ancient_city.h"

#include "settings/ini_store.h"
#include "settings/settings_schema.h"

namespace zrv {

using namespace ancient_city;

namespace {

// Over lets the next leg start, even when this one never became ready or ran out of steps.
// RoutineEnds means the exploration window is already closed, so the caller returns without
// collecting a reward.
enum class Leg { Over, RoutineEnds };

bool Found(GameSurface& s, const TriplePattern& p) {
    return FindPattern(s, p).x >= 0;
}

// Searches up to `attempts` times, 1000 ms apart.
bool WaitForPattern(GameSurface& s, const TriplePattern& p, int attempts) {
    for (int attempt = 0; attempt < attempts && s.Running(); ++attempt) {
        if (attempt > 0) PacedWait(s, 1000);
        if (Found(s, p)) return true;
    }
    return false;
}

void CloseExploration(GameSurface& s) {
    ClickAndPause(s, ExplorationClose, 1000);
}

Leg PlayLeg(GameSurface& s) {
    if (!WaitForPattern(s, StartReady, kStartAttempts)) return Leg::Over;
    ClickAndPause(s, StartLeg, 1000);
    // A reading below 1 costs an attempt and a second's wait without clicking. The step loop below
    // runs whether or not a path was taken.
    for (int attempt = 0; attempt < kCounterAttempts && s.Running(); ++attempt) {
        if (ReadNumberAt(s, LegCounter) < 1) {
            PacedWait(s, 1000);
            continue;
        }
        ClickAndPause(s, Advance, 1000);
        if (Found(s, PathMark)) {
            ClickAndPause(s, TakePath, 100);
            break;
        }
    }
    // The order matters: the end and exit patterns come first, and the signatures are read only
    // when neither prompt shows.
    for (int step = 0; step < kLegSteps && s.Running(); ++step) {
        if (Found(s, LegEnd)) {
            PacedWait(s, 500);
            ClickAndPause(s, LegEndPoints[0], 2000);
            ClickAndPause(s, LegEndPoints[1], 1000);
            return Leg::Over;
        }
        PacedWait(s, 100);
        if (Found(s, EventExit)) {
            PacedWait(s, 1000);
            ClickAndPause(s, EventExitPoint, 1000);
            CloseExploration(s);
            return Leg::RoutineEnds;
        }
        PacedWait(s, 100);
        if (Found(s, PromptA)) {
            PacedWait(s, 1000);
            ClickAndPause(s, PromptAAnswer, 300);
        } else if (Found(s, PromptB)) {
            PacedWait(s, 1000);
            ClickAndPause(s, PromptBAnswer, 300);
        } else if (TrimSignature(ReadSignatureAt(s, PurchaseDialog)) != kPurchaseDialogSignature) {
            // A dialog nobody expects: refuse it and leave.
            ClickAndPause(s, DialogCancel, 1000);
            CloseExploration(s);
            return Leg::RoutineEnds;
        } else if (TrimSignature(ReadSignatureAt(s, OptionBoxTicked)) != kOptionBoxTickedSignature) {
            for (const ScreenPoint& p : OptionBoxPoints) ClickAndPause(s, p, 1000);
        }
        PacedWait(s, 1000);
    }
    return Leg::Over;
}

}  // namespace

void ClearExploreDone(TaskMarks& marks) {
    marks.ancientCity.exploreDone.store(0);
}

void AncientCityExplore(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    if (ctx.marks.ancientCity.exploreDone.load() != 0 || ctx.services == nullptr) return;
    TaskServices& keys = *ctx.services;
    if (keys.ReadProfileKey(ini::ancient::kSection, ini::kEnabled) != "1") return;
    // A number outside 0 ... 9 falls back to place 0, so a stored 10 clicks (180, 216).
    int place = ParseIniNumber(keys.ReadProfileKey(ini::ancient::kSection, ini::ancient::kPlace));
    if (place < 0 || place >= kPlaceCount) place = 0;
    const bool doubled = keys.ReadProfileKey(ini::ancient::kSection, ini::ancient::kDouble) == "1";

    const TriplePoint icon = FindPattern(s, EntryIcon);
    if (icon.x < 0) return;
    ClickXYAndPause(s, icon.x, icon.y, 1000);
    if (!WaitForPattern(s, WindowReady, kWindowAttempts)) return;

    // Too few entries leaves the done mark clear, so a later call looks again.
    if (ReadNumberPairAt(s, EntryCounter).first < kMinimumEntries) {
        CloseExploration(s);
        return;
    }
    int left = ReadNumberAt(s, ExplorationsLeft);
    // Only a negative reading is retried; 0 is a real answer.
    for (int reread = 0; reread < kLeftRereads && left < 0 && s.Running(); ++reread) {
        PacedWait(s, 1000);
        left = ReadNumberAt(s, ExplorationsLeft);
    }
    // Only an exact 0 sets the mark. A number still negative after the rereads closes the window
    // too, but a later call may try again.
    if (left == 0) ctx.marks.ancientCity.exploreDone.store(1);
    if (left <= 0) {
        PacedWait(s, 1000);
        CloseExploration(s);
        return;
    }
    if (ProbeColour(s, kSidePanelMark, 100)) ClickAndPause(s, kSidePanelToggle, 1000);

    ClickAndPause(s, PlacePoint(place), 1000);
    ClickAndPause(s, AfterEnteringPlace[0], 2000);
    ClickAndPause(s, AfterEnteringPlace[1], 1000);
    ClickAndPause(s, AfterEnteringPlace[2], 1000);
    for (int leg = 0; leg < kLegs && s.Running(); ++leg)
        if (PlayLeg(s) == Leg::RoutineEnds) return;

    const ScreenPoint* reward = doubled ? DoubledReward : SingleReward;
    ClickAndPause(s, reward[0], 500);
    ClickAndPause(s, reward[1], 1500);
    PacedWait(s, 1000);
    CloseExploration(s);
}

}  // namespace zrv
