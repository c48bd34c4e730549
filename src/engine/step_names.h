// The task name of a main-loop step, as the status line shows it.
#pragma once

#include <string_view>

namespace zrv {

// Steps 0 ... 37.
std::string_view StepName(int step);

}  // namespace zrv
