/*
 * Decides which step a turn plays, whether it may run and which step follows, without carrying
 * anything out. PlanTurn is the whole path: RunScheduler may replace the current step with one
 * bound to the clock, StepGate checks the settings and the time, and StepAfter names the
 * successor. The only thing changed is SchedulerFlags, which remembers the windows already served;
 * the other records are read, and the caller has to update them.
 */
#include "engine/scheduler.h"

namespace zrv {

TurnTime TurnTimeFrom(const LocalTime& local, std::int64_t unixNow) {
    TurnTime t;
    t.unixNow = unixNow;
    if (!local.valid) return t;
    // Shifts the weekday to start at 1, which is Sunday in the kingship tests below.
    t.weekday = local.weekday + 1;
    t.year = local.year;
    t.month = local.month;
    t.day = local.day;
    t.hour = local.hour;
    t.minute = local.minute;
    t.second = local.second;
    // Zone offsets are whole quarter hours; rounding absorbs the moment
    // between the two clock readings.
    const std::int64_t raw =
        UnixFromCivil(local.year, local.month, local.day, local.hour, local.minute, local.second) - unixNow;
    const std::int64_t quarter = 900;
    // Rounds to the nearest quarter hour: 28799 becomes 28800. Negative values are rounded on
    // their absolute value, because integer division cuts toward zero: -18001 becomes -18000.
    t.utcOffset = (raw >= 0 ? (raw + quarter / 2) / quarter : -((-raw + quarter / 2) / quarter)) * quarter;
    return t;
}

TurnTime TurnTimeNow(Clock& clock) {
    const LocalTime local = clock.Now();
    return TurnTimeFrom(local, clock.UnixSeconds());
}

// Reads the stamp with the present offset, so both dates are in the same local time. Any other
// date counts, a later one too.
bool DifferentLocalDate(const TurnTime& now, std::int64_t stamp) {
    const LocalTime then = CivilFromUnix(stamp, now.utcOffset);
    return then.year != now.year || then.month != now.month || then.day != now.day;
}

namespace {

// Serves window `index` of a group whose windows clear each other.
template <int N>
bool Serve(bool (&flags)[N], int index) {
    // True only for the first request in a window. Serving one window reopens the others: 12:28
    // clears the 9:28 mark, so the next morning's run is possible again.
    if (flags[index]) return false;
    for (int i = 0; i < N; ++i) flags[i] = (i == index);
    return true;
}

int DungeonWindowAt(const TurnTime& t, bool arenaFirst) {
    const int h = t.hour;
    const int m = t.minute;
    if (h == 9 && (m == 28 || m == 29)) return 0;
    if (h == 12 && (m == 28 || m == 29)) return 1;
    if (h == 18 && (m == 58 || m == 59)) return 2;
    if (!arenaFirst && h == 20 && (m == 58 || m == 59)) return 3;
    return -1;
}

int ArenaHourIndex(int hour) {
    switch (hour) {
        case 10:
            return 0;
        case 15:
            return 1;
        case 21:
            return 2;
        default:
            return -1;
    }
}

bool InPirateWindow(const TurnTime& t, int choice) {
    if (choice == 0) return t.hour == 16 && t.minute >= 0 && t.minute <= 3;
    return t.hour == 21 && t.minute >= 30 && t.minute <= 33;
}

}  // namespace

// The order of the blocks is their priority, and at most one step is chosen. The daily reset does
// not return, so it can come together with a step.
ScheduleResult RunScheduler(const TurnTime& t, const ScheduleSettings& s, const ScheduleState& state,
                            SchedulerFlags& flags) {
    ScheduleResult r;
    // A negative hour or minute means the time is unknown: neither a reset nor a step.
    if (t.hour < 0 || t.minute < 0) return r;

    // 1. Daily reset: a new date, from 4:04 on (in a later hour, from its
    //    fourth minute on).
    if (DifferentLocalDate(t, state.resetStamp) && t.hour >= 4 && t.minute > 3) {
        // Reported on each turn until the caller renews resetStamp.
        r.dailyReset = true;
        r.refreshAtFour = s.refreshAtFour && t.hour == 4;
    }

    // 2. Dungeon windows.
    const int dungeon = DungeonWindowAt(t, s.arenaFirst);
    if (dungeon >= 0 && Serve(flags.dungeon, dungeon)) {
        r.dungeonWindowServed = true;
        r.step = kStepDungeonWindow;
        return r;
    }

    // 3. Arena cheering.
    const int arena = ArenaHourIndex(t.hour);
    // Serve stands last because it marks the window; it must not run before the time fits. The
    // seconds test applies to each minute: 10:08:05 and 10:09:05 are both too early.
    if (arena >= 0 && t.minute >= 8 && t.minute <= 10 && t.second >= 10 && Serve(flags.cheer, arena)) {
        r.step = kStepArenaCheer;
        return r;
    }

    // 4. Pirate fight by its time option.
    const int pirateChoice = s.pirateTimeChoice == 1 ? 1 : 0;
    if (InPirateWindow(t, pirateChoice)) {
        // No flag guards this window, so the step is chosen on each turn until the caller sets
        // pirateDoneToday.
        if (!state.pirateDoneToday && s.pirateOn) r.step = kStepPirateFight;
        return r;
    }

    // 5. Arena sign-up; the 21 o'clock one follows the 20:58 dungeon run, or
    //    is taken at once when the arena comes first.
    if (arena >= 0 && t.minute < 5) {
        const bool allowed = arena != 2 || flags.dungeon[SchedulerFlags::kDungeonWindow2058] || s.arenaFirst;
        // While the 21 o'clock sign-up is not allowed, Serve is not reached, so the window stays
        // open for a later turn before 21:05.
        if (allowed && Serve(flags.signUp, arena)) {
            r.step = kStepArenaSignUp;
            return r;
        }
    }

    // 6. Kingship war: Sunday 20:00 ... 20:03, once per program run.
    if (t.weekday == 1 && t.hour == 20 && t.minute <= 3 && !flags.kingshipServed) {
        flags.kingshipServed = true;
        r.step = kStepKingshipWar;
    }
    return r;
}

GateDecision StepGate(int step, const TurnTime& t, const GateSettings& s, const CityBattleRecord& cityBattle) {
    GateDecision d;
    switch (step) {
        case kStepHarvest:
            d.run = s.harvestOn;
            return d;
        case kStepDungeonSweep: {
            if (!s.dungeonTimeoutOn) {
                d.run = true;
                return d;
            }
            const int n = s.dungeonTimeoutMinutes;
            const int h = t.hour;
            const int m = t.minute;
            if (m < 0) return d;
            // With n = 10 the sweep runs from 9:30 to 9:40 and, by the next line, from 19:00 to
            // 19:10. Outside these four hours it does not run while the timeout is on.
            if (h == 9 || h == 12) d.run = m >= 30 && m <= 30 + n;
            if (h == 19 || h == 21) d.run = m <= 30 && m <= n;
            return d;
        }
        case kStepCorpsWar:
            d.run = t.hour == 19 || t.hour == 20;
            return d;
        case kStepCityBattle: {
            // The minute test holds in every hour: with hour 14 set, 14:01 is refused, and so is
            // 15:01.
            if (!s.cityBattleOn || t.hour < 0 || t.hour < s.cityBattleHour || t.minute < 2) return d;
            int count = cityBattle.todayCount;
            if (DifferentLocalDate(t, cityBattle.lastRun)) {
                // The record is read-only here, so the caller is asked to reset it; this decision
                // already counts from 0.
                d.resetCityBattleCount = true;
                count = 0;
            }
            // At most two runs a day, more than an hour apart, also across midnight: after a run
            // at 14:02:00, 15:02:00 is refused and 15:02:01 allowed.
            d.run = count < 2 && t.unixNow - cityBattle.lastRun > 3600;
            return d;
        }
        case kStepGoodsSale:
            d.run = t.hour >= 12;
            return d;
        case kStepKingshipWar:
            d.run = s.kingshipOn && t.weekday == 1;
            return d;
        default:
            d.run = true;
            return d;
    }
}

// Does not lead back to a task step that a special step displaced. The last task step moves on to
// the number behind the range, and idle steps return themselves.
int StepAfter(int step, bool arenaFirst) {
    if (step >= kFirstTaskStep && step <= kLastTaskStep) return step + 1;
    if (step == kStepArenaSignUp) return arenaFirst ? kStepDungeonSweep : kStepIdleAfterSpecial;
    if (step >= kStepArenaCheer && step <= kStepKingshipWar) return kStepIdleAfterSpecial;
    return step;
}

bool IsIdleStep(int step) {
    return !(step >= kFirstTaskStep && step <= kLastTaskStep) &&
           !(step >= kStepArenaSignUp && step <= kStepKingshipWar);
}

// Call it once per turn: RunScheduler marks the window as served, so a second call would not offer
// the same step again.
TurnPlan PlanTurn(int step, const TurnTime& t, const ScheduleSettings& sched, const GateSettings& gates,
                  const ScheduleState& state, const CityBattleRecord& cityBattle, SchedulerFlags& flags) {
    TurnPlan p;
    p.schedule = RunScheduler(t, sched, state, flags);
    p.step = p.schedule.step.value_or(step);
    p.idle = IsIdleStep(p.step);
    if (!p.idle) p.gate = StepGate(p.step, t, gates, cityBattle);
    // The gate has no say here: a refused step is passed over and the next turn takes its
    // successor. An idle step stays until the caller changes it.
    p.nextStep = p.idle ? p.step : StepAfter(p.step, sched.arenaFirst);
    return p;
}

}  // namespace zrv
