#include "tasks/task_table.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace zrv {
namespace {

// A family's done-today marks are cleared by the daily reset exactly when
// the reset lists its step: a clearer on an unlisted step would never run,
// and a listed step without one would keep its mark for ever.
TEST(TaskTableTest, StepsWithADailyClearerAreTheStepsTheResetLists) {
    const TaskTable& table = DefaultTaskTable();
    std::vector<int> withClearer;
    std::vector<int> listedWithRoutine;
    for (int step = 0; step < kStepSlots; ++step) {
        const TaskRow& row = table.Step(step);
        if (row.clearDoneMarks != nullptr) withClearer.push_back(step);
        const bool listed = std::find(kDailyResetSteps.begin(), kDailyResetSteps.end(), step) != kDailyResetSteps.end();
        if (listed && row.run != nullptr) listedWithRoutine.push_back(step);
    }
    EXPECT_EQ(withClearer, listedWithRoutine);
    EXPECT_FALSE(withClearer.empty());
}

TEST(TaskTableTest, ClearersResetTheirFamilysMarksOnly) {
    const TaskTable& table = DefaultTaskTable();
    TaskMarks marks;
    marks.levy.salaryDone.store(1);
    marks.daily.huntDone.store(1);
    marks.daily.jarsDone.store(1);
    marks.daily.signInDone.store(1);
    marks.enhance.rememberedSlot.store(5);
    marks.mines.plunderDone.store(1);
    marks.mines.nextMineSlot.store(2);
    for (int step : kDailyResetSteps)
        if (MarkClearer clear = table.Step(step).clearDoneMarks) clear(marks);
    EXPECT_EQ(marks.levy.salaryDone.load(), 0);
    EXPECT_EQ(marks.daily.huntDone.load(), 0);
    EXPECT_EQ(marks.daily.jarsDone.load(), 0);
    EXPECT_EQ(marks.daily.signInDone.load(), 0);
    EXPECT_EQ(marks.enhance.rememberedSlot.load(), 5) << "never cleared by the daily reset";
    EXPECT_EQ(marks.mines.plunderDone.load(), 0);
    EXPECT_EQ(marks.mines.nextMineSlot.load(), 2) << "the renewal slots alternate for the process's life";
}

}  // namespace
}  // namespace zrv
