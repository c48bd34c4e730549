// A task test: the engine fixture over the in-memory game, with the option
// tables of the settings record as an empty settings file leaves them, and
// click counting that allows ClickAt's one-pixel jitter.
#pragma once

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace zrv::testing {

class TaskTest : public ::testing::Test, public EngineFixture {
protected:
    TaskTest() {
        for (auto& row : settings.enhanceSlots) row.on = -1;
        for (auto& row : settings.generalTraining) row = TrainingSlot{-1, 0, 0, -1};
        settings.salary = -1;
    }
    std::vector<sim::Click> Clicks() const { return sim.Clicks(); }
    static bool Hit(const sim::Click& c, int x, int y) { return Near(c, x, y); }
    int CountHits(int x, int y) const {
        int n = 0;
        for (const sim::Click& c : sim.Clicks()) n += Near(c, x, y) ? 1 : 0;
        return n;
    }
    std::vector<std::string> Notices() const { return desktop.Notices(); }
};

}  // namespace zrv::testing
