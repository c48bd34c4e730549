// The timed-event scheduler and the time-of-day gates of the task steps.
//
// Everything here is a pure decision over (local time, settings, state): the
// automation thread gathers the inputs, asks, and carries out what the answer
// says (INI writes, mark clearing, timers, running a task).
#pragma once

#include <cstdint>
#include <optional>

#include "surface/clock.h"

namespace zrv {

// Steps of the main loop.
inline constexpr int kFirstTaskStep = 1;
inline constexpr int kLastTaskStep = 35;
inline constexpr int kFirstIdleStep = 36;
inline constexpr int kStepArenaSignUp = 100;
inline constexpr int kStepArenaCheer = 101;
inline constexpr int kStepDungeonWindow = 102;
inline constexpr int kStepPirateFight = 103;
inline constexpr int kStepKingshipWar = 104;
inline constexpr int kStepIdleAfterSpecial = 199;
inline constexpr int kStepHarvest = 8;
inline constexpr int kStepDungeonSweep = 11;
inline constexpr int kStepCorpsWar = 20;
inline constexpr int kStepCityBattle = 28;
inline constexpr int kStepGoodsSale = 31;

// The hour and minute the loop works with: −1 each when the local time could
// not be read, which matches no window and no gate.
struct TurnTime {
    int weekday = 0;  // 1 = Sunday ... 7 = Saturday
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = -1;
    int minute = -1;
    int second = -1;
    std::int64_t unixNow = 0;
    // Local time minus UTC, seconds; converts the stored stamps to local dates.
    std::int64_t utcOffset = 0;
};

// Builds the turn time from a clock reading.
TurnTime TurnTimeFrom(const LocalTime& local, std::int64_t unixNow);
TurnTime TurnTimeNow(Clock& clock);

// True when `stamp` (seconds since 1970) falls on a different local calendar
// date than `now`.
bool DifferentLocalDate(const TurnTime& now, std::int64_t stamp);

// Settings the scheduler reads.
struct ScheduleSettings {
    bool arenaFirst = false;     // [擂台优先] 启用
    int pirateTimeChoice = 0;    // [惊涛骇浪] position of 下午16:00 (0) / 晚上21:30 (1)
    bool pirateOn = false;       // [惊涛骇浪] 抗击海盗
    bool refreshAtFour = false;  // [4点刷新] 启用
};

// Which windows have been served. The start command clears the dungeon and
// cheering flags; the sign-up flags and the kingship flag live for the whole
// program run.
struct SchedulerFlags {
    static constexpr int kDungeonWindows = 4;  // 9:28, 12:28, 18:58, 20:58
    static constexpr int kArenaWindows = 3;    // 10, 15, 21 o'clock
    static constexpr int kDungeonWindow2058 = 3;
    bool dungeon[kDungeonWindows] = {};
    bool cheer[kArenaWindows] = {};
    bool signUp[kArenaWindows] = {};
    bool kingshipServed = false;
};

// Outside state the scheduler looks at.
struct ScheduleState {
    std::int64_t resetStamp = 0;  // [其它] 重置时间, seconds since 1970
    bool pirateDoneToday = false;
};

struct ScheduleResult {
    // The daily reset is due: write the stamp and the two keys, clear the marks.
    bool dailyReset = false;
    // With the reset: reload the page and restart (restart timer 1004, 5000 ms).
    bool refreshAtFour = false;
    // A dungeon window was served: clear the dungeon tables' marks, the patrol
    // row's tour mark and the first-attack flag.
    bool dungeonWindowServed = false;
    // The step to go to, when the scheduler diverts the machine.
    std::optional<int> step;
};

// One consultation at the top of a turn. Updates `flags` for the windows it serves.
ScheduleResult RunScheduler(const TurnTime& t, const ScheduleSettings& s, const ScheduleState& state,
                            SchedulerFlags& flags);

// ---- gates of the task steps ----

struct GateSettings {
    bool harvestOn = false;         // [其它] 功能2
    bool dungeonTimeoutOn = false;  // [副本] 超时启用
    int dungeonTimeoutMinutes = 0;  // [副本] 超时时间
    bool cityBattleOn = false;      // [城池争夺战] 启用
    int cityBattleHour = 12;        // [城池争夺战] 12点 ... 23点
    bool kingshipOn = false;        // [王位战] 启用
};

// The city battle's own record, read from its settings file at the gate.
struct CityBattleRecord {
    std::int64_t lastRun = 0;  // [城池争夺战] 执行时间
    int todayCount = 0;        // [城池争夺战] 当天次数
};

struct GateDecision {
    bool run = false;
    // The city battle's run count belongs to an earlier day: write "0".
    bool resetCityBattleCount = false;
};

// Whether the task of `step` (1 ... 35, or a special step) runs this turn.
// Steps without a gate of the loop always run.
GateDecision StepGate(int step, const TurnTime& t, const GateSettings& s, const CityBattleRecord& cityBattle);

// Where the machine goes after a step has had its turn (task steps: the next
// step; special steps: 199, or 11 after the arena sign-up with 擂台优先).
int StepAfter(int step, bool arenaFirst);

// True for the steps the idle turn handles (36 ... 99, 199, anything unknown).
bool IsIdleStep(int step);

// The whole decision of one turn before anything is done: the scheduler's
// answer, the step dispatched, and whether its task runs or the turn idles.
struct TurnPlan {
    ScheduleResult schedule;
    int step = 0;       // the step dispatched this turn
    bool idle = false;  // the idle turn runs
    GateDecision gate;  // task and special steps: whether the task runs
    int nextStep = 0;   // the step after this turn (idle turns keep it)
};

TurnPlan PlanTurn(int step, const TurnTime& t, const ScheduleSettings& sched, const GateSettings& gates,
                  const ScheduleState& state, const CityBattleRecord& cityBattle, SchedulerFlags& flags);

}  // namespace zrv
