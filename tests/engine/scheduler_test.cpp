/*
 * Plays turns of the engine at fixed times and checks which step each one dispatches, whether its
 * task runs and which step follows. Most cases are table entries that pair one set of settings and
 * stored state with a list of turns for PlanTurn. The scheduler flags are the only thing that
 * carries over from turn to turn, so the order of turns in a script matters: a window served once
 * is not served again while its flag is set. The smaller tests call RunScheduler, StepGate and the
 * time helpers directly, for results the table does not look at.
 */
#include "engine/scheduler.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zrv {
namespace {

// 2026-12-13 and 2026-12-20 are Sundays; 2026-12-15 is a Tuesday.
TurnTime At(int day, int hour, int minute, int second = 0, int month = 12) {
    // The calendar fields and the unix time come from the same number, so they cannot disagree.
    // The month is the last parameter because nearly all cases are in December.
    const std::int64_t unix = UnixFromCivil(2026, month, day, hour, minute, second);
    return TurnTimeFrom(CivilFromUnix(unix), unix);
}

// Gives a stored stamp, such as the last reset or last run, in the same calendar as At: Stamp(15,
// 0, 1) is 15 December, 00:01.
std::int64_t Stamp(int day, int hour, int minute, int month = 12) {
    return UnixFromCivil(2026, month, day, hour, minute, 0);
}

// What PlanTurn reads besides the step, the time and the flags. It stays the same through a
// script: a reset that a turn asks for does not move resetStamp.
struct Config {
    ScheduleSettings sched;
    GateSettings gates;
    ScheduleState state;
    CityBattleRecord cityBattle;
};

// One turn of a script: the time, the step before the turn, and what is
// expected to happen.
struct Turn {
    TurnTime time;
    int stepBefore;
    int dispatched;  // the step the turn dispatches
    bool runs;       // its task runs (false: skipped by a gate, or the idle turn)
    int next;        // the step after the turn
    bool reset = false;
};

// The turns are played in order with one set of flags.
struct Script {
    std::string name;
    Config config;
    std::vector<Turn> turns;
};

// The base of the other configs, each of which changes only what its cases are about.
Config Plain() {
    Config c;
    c.state.resetStamp = Stamp(15, 0, 1);  // reset already done today
    return c;
}
Config ArenaFirst() {
    Config c = Plain();
    c.sched.arenaFirst = true;
    return c;
}
Config DungeonTimeout() {
    Config c = Plain();
    c.gates.dungeonTimeoutOn = true;
    c.gates.dungeonTimeoutMinutes = 10;
    return c;
}
// The record takes the time first and the count second, the reverse of the parameters here.
Config CityBattle(int count, std::int64_t lastRun) {
    Config c = Plain();
    c.gates.cityBattleOn = true;
    c.gates.cityBattleHour = 14;
    c.cityBattle = {lastRun, count};
    return c;
}
Config Kingship() {
    Config c = Plain();
    c.gates.kingshipOn = true;
    // The stamp lies on the second Sunday, so the script's last turn, on the 20th, expects no
    // reset.
    c.state.resetStamp = Stamp(20, 0, 1);
    return c;
}
// Choice 0 is the fight at 16:00, choice 1 the one at 21:30.
Config Pirates(int choice, bool done) {
    Config c = Plain();
    c.sched.pirateOn = true;
    c.sched.pirateTimeChoice = choice;
    c.state.pirateDoneToday = done;
    return c;
}
// The last reset was on the evening of the 14th, so one is due on the 15th.
Config NewDay(bool refresh) {
    Config c = Plain();
    c.state.resetStamp = Stamp(14, 22, 0);
    c.sched.refreshAtFour = refresh;
    return c;
}
// 15 November has the same day number as the turn on 15 December. Comparing day numbers alone
// would miss this reset.
Config StampMonthAgo() {
    Config c = Plain();
    c.state.resetStamp = Stamp(15, 9, 0, 11);
    return c;
}

// An entry reads: time, step before, step dispatched, whether its task runs, step after, and reset
// if one is due. In the first script step 5 is waiting at 20:58, but the dungeon window dispatches
// 102 instead and leaves 199. Step 199 then idles, following itself, until 21:00 brings the
// sign-up, 100. Ordinary steps move on by one even when their gate skips them, as 11 to 12 at
// 09:45, while 36 stays at 36.
const std::vector<Script>& Scripts() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<Script> scripts = {
        {"dungeon at 20:58 then arena sign-up at 21:00",
         Plain(),
         {{At(15, 20, 58), 5, 102, true, 199},
          {At(15, 20, 59), 199, 199, false, 199},
          {At(15, 21, 0), 199, 100, true, 199},
          {At(15, 21, 1), 199, 199, false, 199}}},
        {"no 21:00 sign-up without the 20:58 dungeon run", Plain(), {{At(15, 21, 0), 7, 7, true, 8}}},
        {"arena first: no 20:58 dungeon, sign-up at 21:00 resumes at step 11",
         ArenaFirst(),
         {{At(15, 20, 58), 5, 5, true, 6}, {At(15, 21, 0), 6, 100, true, 11}, {At(15, 21, 1), 11, 11, true, 12}}},
        {"morning sign-up and its window flag",
         Plain(),
         {{At(15, 10, 0), 3, 100, true, 199},
          {At(15, 10, 4), 199, 199, false, 199},
          {At(15, 10, 5), 199, 199, false, 199}}},
        {"dungeon timeout windows with N = 10",
         DungeonTimeout(),
         {{At(15, 9, 35), 11, 11, true, 12},
          {At(15, 9, 45), 11, 11, false, 12},
          {At(15, 19, 5), 11, 11, true, 12},
          {At(15, 19, 15), 11, 11, false, 12},
          {At(15, 14, 0), 11, 11, false, 12},
          {At(15, 12, 30), 11, 11, true, 12},
          {At(15, 12, 40), 11, 11, true, 12},
          {At(15, 12, 41), 11, 11, false, 12},
          {At(15, 21, 10), 11, 11, true, 12}}},
        {"dungeon sweep without timeout runs at any hour", Plain(), {{At(15, 14, 0), 11, 11, true, 12}}},
        {"city battle gate at participation hour 14",
         CityBattle(1, Stamp(15, 12, 30)),
         {{At(15, 13, 59), 28, 28, false, 29}, {At(15, 14, 1), 28, 28, false, 29}, {At(15, 14, 2), 28, 28, true, 29}}},
        {"city battle: two runs today", CityBattle(2, Stamp(15, 12, 0)), {{At(15, 14, 30), 28, 28, false, 29}}},
        {"city battle: last run within the hour",
         CityBattle(0, Stamp(15, 13, 40)),
         {{At(15, 14, 30), 28, 28, false, 29}}},
        {"city battle: yesterday's two runs do not count",
         CityBattle(2, Stamp(14, 22, 0)),
         {{At(15, 14, 30), 28, 28, true, 29}}},
        {"city battle: same day of an earlier month starts a new count",
         CityBattle(2, Stamp(15, 14, 0, 11)),
         {{At(15, 14, 30), 28, 28, true, 29}}},
        {"goods sale from noon", Plain(), {{At(15, 11, 59), 31, 31, false, 32}, {At(15, 12, 0), 31, 31, true, 32}}},
        {"corps war only at 19 and 20",
         Plain(),
         {{At(15, 18, 50), 20, 20, false, 21},
          {At(15, 19, 0), 20, 20, true, 21},
          {At(15, 20, 50), 20, 20, true, 21},
          {At(15, 21, 10), 20, 20, false, 21}}},
        {"harvest needs its switch", Plain(), {{At(15, 8, 0), 8, 8, false, 9}}},
        {"new day: nothing at 03:00, reset at 04:04",
         NewDay(false),
         {{At(15, 3, 0), 36, 36, false, 36, false},
          {At(15, 4, 3), 36, 36, false, 36, false},
          {At(15, 4, 4), 36, 36, false, 36, true}}},
        {"reset a month later on the same day of the month",
         StampMonthAgo(),
         {{At(15, 10, 30), 36, 36, false, 36, true}}},
        {"kingship war once per program run across two Sundays",
         Kingship(),
         {{At(13, 20, 0), 9, 104, true, 199}, {At(13, 20, 1), 199, 199, false, 199}, {At(20, 20, 0), 9, 9, true, 10}}},
        {"kingship war switched off is served but does not run", Plain(), {{At(13, 20, 2), 9, 104, false, 199}}},
        {"no kingship war on a Tuesday", Kingship(), {{At(15, 20, 0), 9, 9, true, 10}}},
        {"cheering from the tenth second of 10:08",
         Plain(),
         {{At(15, 10, 8, 9), 2, 2, true, 3},
          {At(15, 10, 8, 10), 3, 101, true, 199},
          {At(15, 10, 9, 30), 199, 199, false, 199},
          {At(15, 15, 10, 59), 199, 101, true, 199}}},
        {"pirate fight at 16:00",
         Pirates(0, false),
         {{At(15, 16, 0), 4, 103, true, 199}, {At(15, 16, 4), 5, 5, true, 6}}},
        {"pirate fight already done today", Pirates(0, true), {{At(15, 16, 1), 4, 4, true, 5}}},
        {"pirate fight at 21:30 option, not at 16:00",
         Pirates(1, false),
         {{At(15, 16, 0), 4, 4, true, 5}, {At(15, 21, 33), 5, 103, true, 199}}},
        {"arena sign-up still served with the 16:00 pirate option",
         Pirates(0, false),
         {{At(15, 15, 2), 4, 100, true, 199}}},
        {"morning dungeon window resets the other windows",
         Plain(),
         {{At(15, 9, 28), 5, 102, true, 199},
          {At(15, 9, 29), 199, 199, false, 199},
          {At(15, 12, 28), 199, 102, true, 199}}},
    };
    return scripts;
}

TEST(SchedulerTest, ScriptsOfTurns) {
    for (const Script& script : Scripts()) {
        // Each script starts with no window served. With shared flags, a sign-up at 21:00 in one
        // script would count as done in the next.
        SchedulerFlags flags;
        for (std::size_t i = 0; i < script.turns.size(); ++i) {
            const Turn& turn = script.turns[i];
            SCOPED_TRACE(script.name + ", turn " + std::to_string(i) + " at " + std::to_string(turn.time.hour) + ":" +
                         std::to_string(turn.time.minute));
            // The step comes from the table and not from the previous plan, so a script can try
            // step 11 at many times in a row.
            const TurnPlan plan = PlanTurn(turn.stepBefore, turn.time, script.config.sched, script.config.gates,
                                           script.config.state, script.config.cityBattle, flags);
            EXPECT_EQ(plan.step, turn.dispatched);
            // An idle turn has no task whatever its gate says, so a task runs only if the turn is
            // not idle and the gate is open.
            EXPECT_EQ(!plan.idle && plan.gate.run, turn.runs);
            EXPECT_EQ(plan.nextStep, turn.next);
            EXPECT_EQ(plan.schedule.dailyReset, turn.reset);
        }
    }
}

TEST(SchedulerTest, FourOClockRefreshOnlyInTheFourthHour) {
    Config c = NewDay(true);
    SchedulerFlags flags;
    ScheduleResult r = RunScheduler(At(15, 4, 4), c.sched, c.state, flags);
    EXPECT_TRUE(r.dailyReset);
    EXPECT_TRUE(r.refreshAtFour);
    // The stamp in c still names the 14th, since nothing here stores a new one, so the reset is
    // due again. At 09:10 it comes without the refresh.
    r = RunScheduler(At(15, 9, 10), c.sched, c.state, flags);
    EXPECT_TRUE(r.dailyReset);
    EXPECT_FALSE(r.refreshAtFour);
}

TEST(SchedulerTest, DungeonWindowAsksForTheMarksToBeCleared) {
    Config c = Plain();
    SchedulerFlags flags;
    // The window covers both 18:58 and 18:59, but only the first turn in it serves it, as that
    // call sets the flag.
    EXPECT_TRUE(RunScheduler(At(15, 18, 58), c.sched, c.state, flags).dungeonWindowServed);
    EXPECT_FALSE(RunScheduler(At(15, 18, 59), c.sched, c.state, flags).dungeonWindowServed);
    // A new start clears the dungeon flags: the same window is served again.
    for (bool& f : flags.dungeon) f = false;
    EXPECT_TRUE(RunScheduler(At(15, 18, 59), c.sched, c.state, flags).dungeonWindowServed);
}

TEST(SchedulerTest, UnreadableClockMatchesNothing) {
    // The timeout has to be on: without it step 11 runs at any hour and would not show that an
    // invalid time closes the gate.
    Config c = DungeonTimeout();
    c.state.resetStamp = 0;
    SchedulerFlags flags;
    LocalTime broken;  // valid == false
    const TurnTime t = TurnTimeFrom(broken, 0);
    // These three steps have gates that depend on the hour: the dungeon timeout, the corps war and
    // the goods sale.
    for (int step : {11, 20, 31}) {
        const TurnPlan plan = PlanTurn(step, t, c.sched, c.gates, c.state, c.cityBattle, flags);
        EXPECT_EQ(plan.step, step);
        EXPECT_FALSE(plan.gate.run) << step;
        EXPECT_FALSE(plan.schedule.dailyReset);
    }
}

// Two runs on the 14th say nothing about the 15th, so the gate asks for the count to be reset.
// Once the last run is on the 15th itself, the count stands.
TEST(SchedulerTest, CityBattleCountOfAnEarlierDayIsRewritten) {
    Config c = CityBattle(2, Stamp(14, 22, 0));
    EXPECT_TRUE(StepGate(28, At(15, 14, 30), c.gates, c.cityBattle).resetCityBattleCount);
    c.cityBattle.lastRun = Stamp(15, 9, 0);
    EXPECT_FALSE(StepGate(28, At(15, 14, 30), c.gates, c.cityBattle).resetCityBattleCount);
}

TEST(SchedulerTest, TurnTimeCarriesTheZoneOffset) {
    // A local clock eight hours ahead of UTC.
    const std::int64_t unix = UnixFromCivil(2026, 12, 15, 1, 0, 0);
    // 01:00 UTC plus eight hours is 09:00. The offset is kept in the TurnTime so that stored UTC
    // stamps can be moved into the same zone before dates are compared.
    const TurnTime t = TurnTimeFrom(CivilFromUnix(unix, 8 * 3600), unix);
    EXPECT_EQ(t.utcOffset, 8 * 3600);
    EXPECT_EQ(t.hour, 9);
    // 23:30 UTC of the 14th is the 15th in that zone.
    EXPECT_FALSE(DifferentLocalDate(t, UnixFromCivil(2026, 12, 14, 23, 30, 0)));
    // 15:30 UTC is 23:30 of the 14th in that zone, half an hour before its midnight, so the date
    // differs.
    EXPECT_TRUE(DifferentLocalDate(t, UnixFromCivil(2026, 12, 14, 15, 30, 0)));
}

}  // namespace
}  // namespace zrv
