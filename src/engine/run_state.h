// The run state lives with the tasks, which read it; the engine shares it.
#pragma once

#include "tasks/run_state.h"
