/*
 * Checks the shared screen helpers one at a time by painting pixels or digits on a simulated
 * screen, calling the helper with ctx and comparing its result with the click log. No simulated
 * game answers here: a painted mark stays after it is clicked unless a test installs a click
 * handler. Tests that loop over cases therefore clear the screen before each one, and the log
 * where clicks are compared, or earlier paint and clicks would be counted again.
 */
#include "tasks/toolkit.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace zrv {
namespace {

using testing::EngineFixture;

struct ToolkitTest : ::testing::Test, EngineFixture {
    // Returned by value, so a list taken earlier is not changed by a later ClearLog.
    std::vector<sim::Click> Clicks() { return sim.Clicks(); }
};

struct Point {
    int x;
    int y;
};

// Compares count, order and position, the last with the tolerance of Near. The size check must be
// an ASSERT, as it leaves this helper before clicks[i] could run past the end; the calling test
// still continues.
void ExpectClicks(const std::vector<sim::Click>& clicks, const std::vector<Point>& expected) {
    ASSERT_EQ(clicks.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(EngineFixture::Near(clicks[i], expected[i].x, expected[i].y))
            << "click " << i << " at (" << clicks[i].x << ", " << clicks[i].y << ")";
}

// Confirm-coloured pixels in the three button areas of a popup. The lower
// and the wide area overlap in rows 354 ... 359, so the wide area's pixels
// are painted below them.
struct PopupCase {
    const char* name;
    int lower;
    int middle;
    int wide;
    int result;
    std::vector<Point> clicks;
};

// The areas are tried from lower to middle to wide. Lower needs 30 pixels, so 29 falls through.
// Middle accepts 40 and 97 but rejects 29, 95 and 98, counts that belong to other buttons. Wide
// accepts 40 and 72 but rejects 71 and 73. A rejected count does not end the search: 98 in the
// middle with 40 in the wide area still confirms, with the wide button's two clicks.
TEST_F(ToolkitTest, ConfirmPopupPicksTheButtonByItsPixelCount) {
    const std::vector<PopupCase> cases = {
        {"nothing", 0, 0, 0, 0, {}},
        {"lower button", 30, 0, 0, 1, {{502, 361}}},
        {"lower with 29 falls through to the middle", 29, 40, 0, 1, {{502, 330}}},
        {"middle with exactly 98 is another button", 0, 98, 0, 0, {}},
        {"middle with 95 is another button", 0, 95, 0, 0, {}},
        {"middle with 97 is the confirm button", 0, 97, 0, 1, {{502, 330}}},
        {"middle with 29", 0, 29, 0, 0, {}},
        {"wide button: two clicks", 0, 0, 72, 1, {{502, 373}, {456, 347}}},
        {"wide with 71 is another button", 0, 0, 71, 0, {}},
        {"wide with 73 is another button", 0, 0, 73, 0, {}},
        {"98 in the middle does not hide the wide button", 0, 98, 40, 1, {{502, 373}, {456, 347}}},
    };
    for (const PopupCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScreen();
        sim.ClearLog();
        PaintCount(486, 345, 517, 360, c.lower, kConfirmText);
        PaintCount(486, 322, 517, 337, c.middle, kConfirmText);
        PaintCount(453, 361, 543, 387, c.wide, kConfirmText);
        EXPECT_EQ(ConfirmPopup(ctx), c.result);
        ExpectClicks(Clicks(), c.clicks);
    }
}

TEST_F(ToolkitTest, ConfirmPopupPausesAfterItsClicks) {
    PaintCount(453, 361, 543, 387, 40, kConfirmText);
    const auto before = clock.SleptMs();
    ConfirmPopup(ctx);
    // Two 100 ms pauses plus the short pauses of three captures.
    EXPECT_GE(clock.SleptMs() - before, 200u);
    // The upper bound rules out a third pause of 100 ms.
    EXPECT_LT(clock.SleptMs() - before, 300u);
}

TEST_F(ToolkitTest, QueueSlotFreeNeedsTwentyGreenPixelsInOneRow) {
    const int rows[] = {221, 242, 263, 284, 305, 326, 347};
    // Seven rows of 19 make 133 green pixels in all, yet no slot is free: the threshold of 20
    // holds for each row by itself and counts are not added up.
    for (int y : rows) PaintCount(57, y, 67, y + 10, 19, kQueueFreeColour);
    EXPECT_EQ(QueueSlotFree(ctx), 0);
    // One row at a time, so a row missing from the scan fails under its own y value.
    for (int y : rows) {
        SCOPED_TRACE(y);
        ClearScreen();
        PaintCount(57, y, 67, y + 10, 20, kQueueFreeColour);
        EXPECT_EQ(QueueSlotFree(ctx), 1);
    }
    // Green just outside a row's area does not count.
    ClearScreen();
    // Same height as the first row, but starting at x 67, where that row's area ends.
    PaintCount(67, 221, 77, 231, 100, kQueueFreeColour);
    EXPECT_EQ(QueueSlotFree(ctx), 0);
}

struct MapCase {
    const char* name;
    std::string zone;  // "" = unreadable
    int result;
    std::size_t clicks;
};

// A number outside 1 ... 10 is treated like no number at all: the helper goes on clicking the map
// button and gives up with 0 after 30 clicks. A zone already on screen costs no click.
TEST_F(ToolkitTest, OpenWorldMapWaitsForAZoneFromOneToTen) {
    const std::vector<MapCase> cases = {
        {"zone 10 is shown", "10", 1, 0},
        {"zone 1 is shown", "1", 1, 0},
        {"zone 11 keeps clicking", "11", 0, 30},
        {"unreadable keeps clicking", "", 0, 30},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScreen();
        sim.ClearLog();
        if (!c.zone.empty()) PaintText(kWorldMapZone.x, kWorldMapZone.y, c.zone, kWorldMapZone.colour);
        const auto start = clock.ElapsedMs();
        EXPECT_EQ(OpenWorldMap(ctx), c.result);
        EXPECT_EQ(Clicks().size(), c.clicks);
        for (const auto& click : Clicks()) EXPECT_TRUE(Near(click, kWorldMapButton.x, kWorldMapButton.y));
        if (c.result == 0) {
            // Thirty clicks in at least 60000 ms means about 2 s of waiting per click.
            EXPECT_GE(clock.ElapsedMs() - start, 60000u);
        }
    }
}

TEST_F(ToolkitTest, OpenWorldMapStopsWhenTheMapAppears) {
    // The handler plays the game's part: the first click makes zone 7 readable, so the helper has
    // to look again after each click instead of using up its attempts.
    sim.SetClickHandler([&](const sim::Click&) {
        ClearScreen();
        PaintText(kWorldMapZone.x, kWorldMapZone.y, "7", kWorldMapZone.colour);
    });
    EXPECT_EQ(OpenWorldMap(ctx), 1);
    EXPECT_EQ(Clicks().size(), 1u);
}

TEST_F(ToolkitTest, DismissOverlays) {
    // The overlay's close button goes first.
    sim.Fill(758, 231, 763, 235, 0x79C8DC);
    // The result tells whether an overlay or a confirmation was dealt with; closing a plain
    // window, as in the next step, gives 0.
    EXPECT_EQ(DismissOverlays(ctx), 1);
    ExpectClicks(Clicks(), {{758, 231}});

    // An open window without a confirmation: closed, but nothing confirmed.
    ClearScreen();
    sim.ClearLog();
    sim.Fill(450, 106, 453, 108, kWindowMark.colour);
    EXPECT_EQ(DismissOverlays(ctx), 0);
    ExpectClicks(Clicks(), {{802, 120}});

    // Closing asks for a confirmation.
    sim.ClearLog();
    // The screen is deliberately not cleared: the window mark from the step before is still there,
    // so the window's close point is clicked first and the confirm button second.
    PaintCount(440, 344, 466, 361, 20, kConfirmText);
    EXPECT_EQ(DismissOverlays(ctx), 1);
    ExpectClicks(Clicks(), {{802, 120}, {456, 354}});

    // Nothing open: nothing clicked.
    ClearScreen();
    sim.ClearLog();
    EXPECT_EQ(DismissOverlays(ctx), 0);
    EXPECT_TRUE(Clicks().empty());
}

struct CityCase {
    const char* name;
    int playerLevel;
    bool resourceBar;
    std::string trialTower;  // level label of the trial tower, "" = none
    bool clicksCity;
};

// The evidence needed depends on the level. At 0 the bar is not believed and the city button is
// clicked anyway. At 50 and 79 the bar is enough. At 85 the bar alone is not, and the trial
// tower's label must be readable too.
TEST_F(ToolkitTest, ReturnToCityTrustsTheResourceBarOnlyWithAKnownLevel) {
    const std::vector<CityCase> cases = {
        {"level unknown", 0, true, "", true},
        {"level 50 in the city", 50, true, "", false},
        {"level 79 in the city", 79, true, "", false},
        {"level 50, no resource bar", 50, false, "", true},
        {"level 85, trial tower visible", 85, true, "3", false},
        {"level 85, no trial tower: outside the city", 85, true, "", true},
    };
    for (const CityCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScreen();
        sim.ClearLog();
        ctx.state.playerLevel.store(c.playerLevel);
        if (c.resourceBar) PaintText(kResourceBar.x, kResourceBar.y, "1200/3400", kResourceBar.colour);
        if (!c.trialTower.empty()) {
            const ScreenPoint p = kCityBuildingTable[kTrialTowerRow].labelPoint;
            PaintText(p.x, p.y, c.trialTower, 0xFFFFFF);
        }
        ReturnToCity(ctx);
        const auto clicks = Clicks();
        EXPECT_EQ(!clicks.empty(), c.clicksCity);
        if (!clicks.empty()) {
            EXPECT_TRUE(Near(clicks[0], kCityButton.x, kCityButton.y));
        }
    }
}

// The order is fixed: city button first, then the corner mark, then the popup's close point. Both
// marks stay painted, so the exact list also shows that each is clicked once.
TEST_F(ToolkitTest, ReturnToCityClosesWhatIsOpen) {
    ctx.state.playerLevel.store(40);
    sim.Fill(932, 75, 936, 77, kCornerMark.probe.colour);
    sim.Fill(683, 198, 693, 205, kPopupClosePoint.probe.colour);
    ReturnToCity(ctx);
    ExpectClicks(Clicks(), {{937, 537}, {932, 75}, {683, 198}});
}

TEST_F(ToolkitTest, BuildingLevelScanReadsEveryRow) {
    for (int k = 0; k < kCityBuildingCount; ++k) {
        if (k == 4) continue;  // the granary's label is hidden
        const ScreenPoint p = kCityBuildingTable[k].labelPoint;
        // Every row gets a different number, so a level stored under the wrong building would be
        // noticed.
        PaintText(p.x, p.y, std::to_string(k + 1), 0xFFFFFF);
    }
    BuildingLevelScan(ctx);
    for (int k = 0; k < kCityBuildingCount; ++k) {
        SCOPED_TRACE(kCityBuildingTable[k].name);
        // An unreadable label is stored as -1, which keeps it apart from any real level.
        EXPECT_EQ(ctx.marks.cityBuildings[k].level.load(), k == 4 ? -1 : k + 1);
    }
}

TEST_F(ToolkitTest, EnsureToolbarOpenClicksOnlyWhenTheIconIsMissing) {
    EnsureToolbarOpen(ctx);
    ExpectClicks(Clicks(), {{830, 66}});
    sim.ClearLog();
    // The pattern is three neighbouring pixels: a corner, the one to its right and the one below.
    // Its colours are converted because SetPixel takes the other colour order.
    sim.Paint([](ScreenImage& image) {
        image.SetPixel(820, 50, TripleColourToColorref(kToolbarPattern.colours.c0));
        image.SetPixel(821, 50, TripleColourToColorref(kToolbarPattern.colours.c1));
        image.SetPixel(820, 51, TripleColourToColorref(kToolbarPattern.colours.c2));
    });
    EnsureToolbarOpen(ctx);
    EXPECT_TRUE(Clicks().empty());
}

TEST_F(ToolkitTest, HelpersClickNothingOnceStopped) {
    ctx.state.running.store(false);
    // Gives ReturnToCity an open window it could close, so the empty log is due to the cleared
    // running flag and not to an idle screen.
    sim.Fill(450, 106, 453, 108, kWindowMark.colour);
    ReturnToCity(ctx);
    EXPECT_EQ(OpenWorldMap(ctx), 0);
    EXPECT_TRUE(Clicks().empty());
}

TEST_F(ToolkitTest, TrayNoticeGoesToTheTrayIcon) {
    ShowTrayNotice(ctx, "粮价 1.25");
    EXPECT_TRUE(desktop.Saw("notice 粮价 1.25"));
}

}  // namespace
}  // namespace zrv
