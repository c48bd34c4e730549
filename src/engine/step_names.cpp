/*
 * Looks a step number up in TaskNames and gives 无 outside the table.
 */
#include "engine/step_names.h"

#include "recognition/tables.h"

namespace zrv {

std::string_view StepName(int step) {
    if (step < 0 || static_cast<std::size_t>(step) >= TaskNames.size()) return "无";
    return TaskNames[static_cast<std::size_t>(step)];
}

}  // namespace zrv
