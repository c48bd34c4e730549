/*
 * Checks how the watchdog recognises dialogs by counting pixels of one colour in a fixed band of a
 * captured frame, and how it reacts to particular counts. The first test covers the counting
 * alone; the others feed painted frames to DisconnectDialogCheck and read the running flag, the
 * latches, the reconnect-stop timer and the click log. Counts 826, 839, 902 and 935 stop
 * automation, while 763 and 771 are city battle dialogs whose handling depends on the step and the
 * setting. Flags and step live in the shared context, so tests whose cases change them set them
 * again for each case.
 */
#include <gtest/gtest.h>
#include <string>

#include "engine/watchdog.h"
#include "sim/engine_rig.h"
#include "support/click_check.h"
#include "support/rig_fixture.h"

namespace zrv {
namespace {

// The tolerance cases below are offsets from these components.
constexpr Colorref kDialog = MakeColorref(233, 231, 207);

// A frame whose disconnection band holds `count` pixels of `colour`, filled
// row by row from the band's top-left corner.
ScreenImage FrameWithBand(int count, Colorref colour = kDialog) {
    ScreenImage image;
    image.Reset(1000, 600);
    // The band is 222 pixels wide: 839 pixels fill three rows (666) and 173 pixels of the fourth.
    // A count above 222 * 22 = 4884 would run past the band's last row, 301.
    for (int i = 0; i < count; ++i) image.SetPixel(390 + i % 222, 280 + i / 222, colour);
    return image;
}

TEST(DisconnectBand, CountsTheBandOnlyWithinTheColourTolerance) {
    struct Case {
        const char* what;
        Colorref colour;
        int painted;
        int counted;
    };
    // A component may differ by up to 10 either way: 243, 221, 217 is +10, -10, +10 and still
    // counts. A single component 11 off is enough to lose the pixel.
    const Case cases[] = {
        {"exact colour", kDialog, 839, 839},
        {"10 off in every component", MakeColorref(243, 221, 217), 500, 500},
        {"11 off in red", MakeColorref(222, 231, 207), 500, 0},
        {"11 off in blue", MakeColorref(233, 231, 218), 500, 0},
        {"the whole band", kDialog, 222 * 22, 222 * 22},
    };
    for (const Case& c : cases) EXPECT_EQ(DisconnectBandCount(FrameWithBand(c.painted, c.colour)), c.counted) << c.what;

    // Outside the band nothing counts; a small capture is clipped.
    ScreenImage outside;
    outside.Reset(1000, 600);
    // Paints the columns and rows that touch the band, which spans x 390 to 611 and y 280 to 301,
    // so a bound off by one would give a count above zero.
    for (int y = 0; y < 600; ++y) {
        outside.SetPixel(389, y, kDialog);
        outside.SetPixel(612, y, kDialog);
    }
    for (int x = 0; x < 1000; ++x) {
        outside.SetPixel(x, 279, kDialog);
        outside.SetPixel(x, 302, kDialog);
    }
    EXPECT_EQ(DisconnectBandCount(outside), 0);
    ScreenImage small;
    // This image ends inside the band, so only x 390 to 399 and y 280 to 289 can be read, and
    // nothing is painted there.
    small.Reset(400, 290);
    EXPECT_EQ(DisconnectBandCount(small), 0);
}

class DisconnectCheck : public ::testing::Test, protected testing::RigFixture<> {
protected:
    DisconnectCheck() {
        // Starts as running, so that a stop shows as this flag turning false.
        rig.ctx.state.running.store(true);
        rig.ctx.surface.SetRenderWindow(rig.game.Render());
    }
};

TEST_F(DisconnectCheck, FingerprintStopsAutomationOnceAndArmsTheReconnectStop) {
    for (int count : {826, 839, 902, 935}) {
        SCOPED_TRACE(count);
        EngineContext& ctx = rig.ctx;
        ctx.state.running.store(true);
        // A latch left set by the previous count would keep this one from being acted on.
        ctx.state.disconnectLatch.store(false);
        ctx.state.dialogLatch.store(false);
        ctx.step.store(5);

        DisconnectDialogCheck(ctx, FrameWithBand(count));
        EXPECT_FALSE(ctx.state.running.load());
        EXPECT_TRUE(ctx.state.disconnectLatch.load());
        EXPECT_TRUE(ctx.state.dialogLatch.load());
        EXPECT_EQ(rig.ui.TimerPeriod(kTimerReconnectStop), 1000u);

        // The same dialog on the next reading changes nothing.
        rig.ui.StopTimer(kTimerReconnectStop);
        // Running is set again while both latches stay set, so a repeated stop would be visible.
        ctx.state.running.store(true);
        DisconnectDialogCheck(ctx, FrameWithBand(count));
        EXPECT_TRUE(ctx.state.running.load());
        EXPECT_FALSE(rig.ui.TimerActive(kTimerReconnectStop));
    }
}

TEST_F(DisconnectCheck, CountsNearTheFingerprintAndTheExemptStepDoNothing) {
    EngineContext& ctx = rig.ctx;
    struct Case {
        int step;
        int count;
    };
    // 825, 827 and 838 are one off a fingerprint, so the match has to be exact. At step 103 even
    // 839 and 826 are passed over. Nothing is reset between the cases because none of them may
    // change anything.
    for (const Case c : {Case{5, 825}, Case{5, 827}, Case{5, 838}, Case{5, 0}, Case{103, 839}, Case{103, 826}}) {
        SCOPED_TRACE(::testing::Message() << "step " << c.step << " count " << c.count);
        ctx.step.store(c.step);
        DisconnectDialogCheck(ctx, FrameWithBand(c.count));
        EXPECT_TRUE(ctx.state.running.load());
        EXPECT_FALSE(ctx.state.disconnectLatch.load());
        EXPECT_FALSE(rig.ui.TimerActive(kTimerReconnectStop));
    }
}

TEST_F(DisconnectCheck, ALatchedDisconnectionIsNotActedOnAgain) {
    // After the countdown cleared the dialog latch (a stop) but before the
    // disconnect latch is cleared, a fingerprint is not acted on again.
    EngineContext& ctx = rig.ctx;
    // Step 5 with 839 pixels stops automation in the fingerprint test, so this latch makes the
    // difference here.
    ctx.state.disconnectLatch.store(true);
    ctx.step.store(5);
    DisconnectDialogCheck(ctx, FrameWithBand(839));
    EXPECT_TRUE(ctx.state.running.load());
    EXPECT_FALSE(rig.ui.TimerActive(kTimerReconnectStop));
}

TEST_F(DisconnectCheck, CityBattleDialogsAreAnsweredOrNotedByStep) {
    struct Case {
        const char* what;
        bool cityBattleOn;
        int step;
        int count;
        bool running;
        int clickX;  // 0: no click
        int clickY;
        bool seen;
    };
    const Case cases[] = {
        {"771 at step 12", true, 12, 771, true, 533, 330, false},
        {"763 at step 12", true, 12, 763, true, 552, 358, false},
        {"771 at step 28 only notes it", true, 28, 771, true, 0, 0, true},
        {"763 at step 28 only notes it", true, 28, 763, true, 0, 0, true},
        {"another count at step 28 clears the note", true, 28, 500, true, 0, 0, false},
        {"city battle off", false, 12, 771, true, 0, 0, false},
        {"stopped: no click", true, 12, 771, false, 0, 0, false},
    };
    EngineContext& ctx = rig.ctx;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig.game.ClearLog();
        rig.settings.cityBattleOn = c.cityBattleOn ? 1 : 0;
        ctx.step.store(c.step);
        ctx.state.running.store(c.running);
        // Preset to the opposite of the expected value, so at step 28 the check has to write it
        // both ways: 771 turns false into true, 500 turns true into false.
        ctx.state.cityBattleDialogSeen.store(!c.seen);
        const std::uint64_t before = clock.ElapsedMs();

        DisconnectDialogCheck(ctx, FrameWithBand(c.count));

        const auto clicks = rig.game.Clicks();
        if (c.clickX == 0) {
            EXPECT_TRUE(clicks.empty());
        } else {
            ASSERT_EQ(clicks.size(), 1u);
            EXPECT_TRUE(testing::ClickedAt(clicks[0], c.clickX, c.clickY)) << clicks[0].x << "," << clicks[0].y;
            // Answering a dialog also takes at least a second on the clock.
            EXPECT_GE(clock.ElapsedMs() - before, 1000u);
        }
        // For other steps the table's last column only sets the preset above; the flag's outcome
        // is not checked.
        if (c.step == 28) {
            EXPECT_EQ(ctx.state.cityBattleDialogSeen.load(), c.seen);
        }
        EXPECT_FALSE(rig.ui.TimerActive(kTimerReconnectStop));
    }
}

}  // namespace
}  // namespace zrv
