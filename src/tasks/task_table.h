// The one table from main-loop step to task routine.
//
// Each task family fills its rows in BuildTaskTable (task_table.cpp) and
// nothing else: a row without a routine does nothing when its step comes.
// The engine's main loop runs the rows and calls the clearers.
#pragma once

#include <array>
#include <initializer_list>

#include "tasks/task_context.h"

namespace zrv {

// Steps 0 ... 199: the task steps 1 ... 35, idle steps and special steps.
inline constexpr int kStepSlots = 200;

// Clears a task's done-today marks and counters in the marks record.
using MarkClearer = void (*)(TaskMarks&);

struct TaskRow {
    TaskRoutine run = nullptr;
    // Called by the daily reset, for the steps whose marks it clears (see
    // kDailyResetSteps) and for the loop tasks below.
    MarkClearer clearDoneMarks = nullptr;
    // The task's done-today mark, where the scheduler looks at it (step 103).
    bool (*doneToday)(const TaskMarks&) = nullptr;
};

// Tasks the loop calls outside the step cycle.
enum class LoopTask {
    EliteJoinCheck,  // every thread start
    DailyCorpsTask,  // once a day at a thread start (corps technology or joined corps)
    PlunderWarIdle,  // idle turns, [掠夺战] 启用
    NationalWar,     // idle turns, Saturday 19:31 ... 20:29, [国战] 启用
    TopUpTroops,     // after a healthy check
    Count,
};

// Marks kept in task tables rather than per step.
enum class MarkTable {
    Cave,      // cave dungeon rows: daily reset and dungeon windows
    NpcElite,  // NPC elite rows: daily reset and dungeon windows
    Legion,    // legion dungeon rows: dungeon windows
    Count,
};

// The steps whose done-today marks the daily reset clears.
inline constexpr std::initializer_list<int> kDailyResetSteps = {7,  10, 13, 15, 16, 19, 21,  22, 26,
                                                                27, 29, 30, 31, 33, 34, 103, 104};

struct TaskTable {
    // Indexed by step: 1 ... 35 and the special steps 100 ... 104.
    std::array<TaskRow, kStepSlots> steps{};
    std::array<TaskRow, static_cast<int>(LoopTask::Count)> loop{};
    std::array<MarkClearer, static_cast<int>(MarkTable::Count)> tables{};

    TaskRow& Step(int step) { return steps[static_cast<std::size_t>(step)]; }
    const TaskRow& Step(int step) const { return steps[static_cast<std::size_t>(step)]; }
    TaskRow& Loop(LoopTask t) { return loop[static_cast<std::size_t>(t)]; }
    const TaskRow& Loop(LoopTask t) const { return loop[static_cast<std::size_t>(t)]; }
    MarkClearer& Table(MarkTable t) { return tables[static_cast<std::size_t>(t)]; }
    MarkClearer Table(MarkTable t) const { return tables[static_cast<std::size_t>(t)]; }

    // Runs the routine of `step`, if any; false when the step has none.
    bool RunStep(int step, TaskContext& ctx) const;
    bool RunLoop(LoopTask t, TaskContext& ctx) const;
    void ClearTable(MarkTable t, TaskMarks& marks) const;
};

// The program's table, built once.
const TaskTable& DefaultTaskTable();

}  // namespace zrv
