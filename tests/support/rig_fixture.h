// The engine with its real threads and the simulated game around it
// (sim::EngineRig), on a clock the test drives, with its settings files in a
// folder of its own. The lighter EngineFixture runs routines on the calling
// thread instead.
#pragma once

#include "sim/engine_rig.h"
#include "support/temp_folder.h"
#include "surface/clock.h"

namespace zrv::testing {

template <class ClockType = ManualClock>
struct RigFixture {
    explicit RigFixture(sim::EngineRigOptions options = {}) : rig(clock, folder.Path(), options) {}

    TempFolder folder{"engine"};
    ClockType clock;
    sim::EngineRig rig;
};

}  // namespace zrv::testing
