// A start that comes while the settings dialog is open waits until it
// closes, and then runs with what the dialog saved.
#include <gtest/gtest.h>

#include "engine/commands.h"
#include "sim/engine_rig.h"
#include "support/temp_folder.h"

namespace zrv {
namespace {

constexpr std::uint64_t kHour = 3600000;

TEST(SettingsDialogGate, AStartWaitsWhileTheDialogIsOpen) {
    struct Case {
        const char* what;
        bool dialog;         // the start comes while the dialog is open
        bool stopMeanwhile;  // the player stops before the dialog closes
        bool runs;           // a run is going after the dialog closed
    };
    const Case cases[] = {
        {"no dialog: the start runs at once", false, false, true},
        {"dialog open: the start waits for it", true, false, true},
        {"dialog open, then stop: nothing runs", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempFolder folder;
        VirtualClock clock;
        sim::EngineRig rig(clock, folder.Path());
        clock.SetLocal(2026, 12, 14, 9, 40);
        rig.browser.SetCurrentAddress("http://game.example/play");
        ASSERT_TRUE(rig.OpenGame());
        rig.WriteSetting("断线重连", "时间", "3");

        if (c.dialog) SettingsDialogOpened(rig.ctx);
        StartCommand(rig.ctx);  // a timed start or a restart chain
        if (c.dialog) {
            const std::uint64_t began = clock.ElapsedMs();
            rig.RunUntil([&] { return clock.ElapsedMs() > began + 60000; }, kHour);
            EXPECT_FALSE(rig.ctx.state.running.load());
            EXPECT_EQ(rig.ctx.automationThreads.load(), 0);
            // The dialog's OK writes the file, over what the run would write.
            rig.WriteSetting("断线重连", "时间", "7");
            if (c.stopMeanwhile) StopCommand(rig.ctx);
            SettingsDialogClosed(rig.ctx);
        }
        EXPECT_EQ(rig.ctx.state.running.load(), c.runs);
        if (c.runs) {
            EXPECT_EQ(rig.settings.reconnectDelaySeconds, (c.dialog ? 7 : 3) * 60);
        }
        StopCommand(rig.ctx);
        ASSERT_TRUE(rig.RunUntil([&] { return rig.ctx.automationThreads.load() == 0; }, kHour));
        rig.Destroy();
    }
}

}  // namespace
}  // namespace zrv
