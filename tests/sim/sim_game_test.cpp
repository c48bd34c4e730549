// The simulated game paints what the engine's readers expect: every number
// and name read back through the real readers, every mark where the engine
// probes for it.
#include "sim/sim_game.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "recognition/colour_search.h"
#include "recognition/numbers.h"
#include "recognition/signature.h"
#include "sim/screen_tour.h"
#include "tasks/city_tour.h"
#include "tasks/enhance.h"
#include "tasks/levy.h"
#include "tasks/training.h"

namespace zrv::sim {
namespace {

struct World {
    SimSurface surface;
    ManualClock clock{UnixFromCivil(2026, 12, 14, 9, 0, 0)};
    RandomSource random{7};
    std::atomic<bool> running{true};
    GameSurface gs;
    SimGame game{surface, clock, 7};

    World() {
        gs.backend = &surface;
        gs.clock = &clock;
        gs.random = &random;
        gs.running = &running;
        gs.SetRenderWindow(surface.Render());
        RegisterGameScreens(game);
        game.Attach();
    }
    // A click, then a second for what it causes to show.
    void Click(int x, int y) {
        ClickAt(gs, x, y);
        clock.Sleep(1000);
    }
    int Number(int x, int y, int w, int h, Colorref c) { return ReadNumber(ReadColourSignature(gs, x, y, w, h, c)); }
    int BandCount() { return CountColourPixels(gs, 390, 280, 612, 302, kDialogColour); }
};

TEST(SimGame, CityViewReadsBack) {
    World w;
    w.game.Edit([](GameState& s) {
        s.level = 85;
        s.silver = 1234567;
        s.grain = 89;
        s.buildingLevels[10] = 7;
    });
    EXPECT_EQ(w.Number(5, 75, 27, 15, 0x00FFFF), 85);
    EXPECT_EQ(ReadNumberPair(ReadColourSignature(w.gs, 126, 13, 106, 16, 0xDAF3F3)), (NumberPair{1234567, 89}));
    EXPECT_EQ(w.Number(506, 324, 50, 30, 0xFFFFFF), 7);  // the trial tower's label
    EXPECT_FALSE(ProbeColour(w.gs, ColourProbe{450, 106, 453, 108, 0x3C4318, 0}, 0));
    EXPECT_EQ(w.BandCount(), 0);
}

TEST(SimGame, EveryBuildingLabelReadsItsLevel) {
    World w;
    const int labels[19][2] = {{523, 65},  {613, 113}, {786, 150}, {866, 241}, {425, 119}, {511, 157}, {788, 292},
                               {900, 353}, {293, 261}, {396, 297}, {506, 324}, {643, 410}, {754, 472}, {128, 246},
                               {154, 291}, {218, 325}, {300, 367}, {550, 473}, {665, 522}};
    const GameState s = w.game.State();
    for (int k = 0; k < 19; ++k)
        EXPECT_EQ(w.Number(labels[k][0], labels[k][1], 50, 30, 0xFFFFFF), s.buildingLevels[static_cast<std::size_t>(k)])
            << "row " << k;
}

TEST(SimGame, WindowsDimTheCityAndCloseByTheClosePoint) {
    World w;
    w.Click(tour::kMeetingMenu.x, tour::kMeetingMenu.y);
    EXPECT_TRUE(ProbeColour(w.gs, ColourProbe{450, 106, 453, 108, 0x3C4318, 0}, 0));
    // The resource bar is dimmed: no longer its city colour, still bright.
    EXPECT_EQ(ReadNumberPair(ReadColourSignature(w.gs, 126, 13, 106, 16, 0xDAF3F3)), (NumberPair{-1, -1}));
    EXPECT_EQ(ReadNumberPair(ReadBrightnessSignature(w.gs, 126, 13, 106, 16, 500)).first, GameState{}.silver);
    w.Click(802, 120);
    EXPECT_FALSE(ProbeColour(w.gs, ColourProbe{450, 106, 453, 108, 0x3C4318, 0}, 0));
}

// The strip under the portrait holds the levy mark and nothing else: empty
// once the levy is collected, green again when the next one is due.
TEST(SimGame, LevyMarkShowsOnlyWhileALevyIsDue) {
    World w;
    std::vector<std::string> events;
    w.game.SetEventSink([&](const GameEvent& e) { events.push_back(e.text); });
    w.clock.Sleep(1000);  // the screens see game time move
    EXPECT_TRUE(ProbeColour(w.gs, kLevyMark, 100));
    w.Click(kLevyMenuPoint.x, kLevyMenuPoint.y);
    w.Click(kLevyButton.x, kLevyButton.y);
    w.Click(kLevyAnswer1.x, kLevyAnswer1.y);
    w.Click(kClosePoint.x, kClosePoint.y);
    EXPECT_EQ(w.game.TopName(), "city");
    EXPECT_EQ(
        CountColourPixels(w.gs, kLevyMark.left, kLevyMark.top, kLevyMark.right, kLevyMark.bottom, kLevyMark.colour), 0);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "levy: collected, answered 1");
    w.clock.Sleep(3600 * 1000);
    EXPECT_TRUE(ProbeColour(w.gs, kLevyMark, 100));
}

// The bottom menu's button opens the meetings on the side panel's default
// tab and the generals on its work tab.
TEST(SimGame, GeneralsButtonFollowsTheSideTab) {
    World w;
    w.Click(kSideTabWork.x, kSideTabWork.y);
    w.Click(kGeneralsMenuPoint.x, kGeneralsMenuPoint.y);
    EXPECT_EQ(w.game.TopName(), "generals");
    w.Click(kClosePoint.x, kClosePoint.y);
    EXPECT_EQ(w.game.TopName(), "city");
    w.Click(kSideTabDefault.x, kSideTabDefault.y);
    w.Click(kGeneralsMenuPoint.x, kGeneralsMenuPoint.y);
    EXPECT_EQ(w.game.TopName(), "meeting");
}

// One equipment window holds the enhancement, washing and delegation tabs;
// the city's equipment button opens it on the enhancement tab.
TEST(SimGame, EquipmentWindowSwitchesBetweenEnhancementAndDelegation) {
    World w;
    w.Click(kEquipmentMenuPoint.x, kEquipmentMenuPoint.y);
    EXPECT_EQ(w.game.TopName(), "enhance");
    EXPECT_GT(w.Number(kEquipmentReady.x, kEquipmentReady.y, kEquipmentReady.w, kEquipmentReady.h, 0xFFFFFF), 0);
    w.Click(tour::kDelegationTab.x, tour::kDelegationTab.y);
    EXPECT_EQ(w.game.TopName(), "delegation");
    EXPECT_TRUE(w.game.Screen<DelegationScreen>("delegation")->tabSelected);
    w.Click(kWashTab.x, kWashTab.y);
    EXPECT_EQ(w.game.TopName(), "enhance");
    w.Click(kClosePoint.x, kClosePoint.y);
    EXPECT_EQ(w.game.TopName(), "city");
}

TEST(SimGame, DisconnectionShowsTheBandAndFreezesUntilReload) {
    World w;
    w.game.InjectDisconnect();
    EXPECT_EQ(w.BandCount(), 839);
    w.Click(tour::kMeetingMenu.x, tour::kMeetingMenu.y);
    EXPECT_EQ(w.game.TopName(), "city");
    const WindowHandle before = w.surface.Render();
    w.game.Reload();
    EXPECT_NE(w.surface.Render(), before);
    w.gs.SetRenderWindow(w.surface.Render());
    EXPECT_EQ(w.BandCount(), 0);
    // A fresh movie greets with an announcement and a confirmation popup.
    EXPECT_GE(CountColourPixels(w.gs, 486, 345, 517, 360, 0xB0FFFF), 30);
    EXPECT_TRUE(ProbeColour(w.gs, ColourProbe{758, 231, 763, 235, 0x79C8DC, 0}, 0));
}

TEST(SimGame, LostWindowPaintsNothing) {
    World w;
    w.game.InjectLoseWindow();
    EXPECT_FALSE(w.surface.Render());
    EXPECT_EQ(w.Number(5, 75, 27, 15, 0x00FFFF), -1);
}

TEST(SimGame, TourScreensReadBack) {
    World w;
    auto* patrol = w.game.Screen<PatrolScreen>("patrol");
    patrol->fixedVisitors = true;
    patrol->visitors = {{{PatrolScreen::ClassA, 0}, {PatrolScreen::ClassB, 3}, {PatrolScreen::Princess, 1}}};
    patrol->left = 7;
    w.Click(269, 241);  // 民居
    EXPECT_TRUE(ProbeColour(w.gs, ColourProbe{683, 198, 693, 205, 0x79C8DC, 0}, 0));
    w.Click(tour::kPatrolEntry.x, tour::kPatrolEntry.y);
    EXPECT_EQ(ReadNumberPair(ReadColourSignature(w.gs, 465, 447, 30, 17, 0x4CEF20)), (NumberPair{7, 10}));
    const std::string_view expected[3] = {kPatrolClassA[0][0], kPatrolClassB[3][1], kPatrolPrincess[1]};
    for (int i = 0; i < 3; ++i) {
        const auto& r = tour::kVisitorName[static_cast<std::size_t>(i)];
        EXPECT_EQ(TrimSignature(ReadColourSignature(w.gs, r.x, r.y, r.w, r.h, 0xCFE7E9)), expected[i]) << i;
    }
    w.Click(802, 120);

    auto* market = w.game.Screen<MarketScreen>("market");
    market->grainOverride = 0.48;
    market->blackOverride = 1.8;
    w.Click(580, 470);  // 市场
    w.Click(tour::kMarketEntry.x, tour::kMarketEntry.y);
    EXPECT_FLOAT_EQ(static_cast<float>(ReadDecimal(ReadBrightnessSignature(w.gs, 393, 213, 30, 16, 250))), 0.48f);
    EXPECT_FLOAT_EQ(static_cast<float>(ReadDecimal(ReadBrightnessSignature(w.gs, 570, 213, 30, 16, 230))), 1.8f);
    w.Click(tour::kBuyGrain.x, tour::kBuyGrain.y);
    w.Click(tour::kBuyGrainConfirm.x, tour::kBuyGrainConfirm.y);
    EXPECT_EQ(market->bought, 1);
    EXPECT_EQ(w.game.State().silver, GameState{}.silver - 480);
}

TEST(SimGame, MarketPricesDriftWithinTheirRange) {
    World w;
    auto* market = w.game.Screen<MarketScreen>("market");
    double low = 9, high = 0;
    for (std::int64_t t = 0; t < 86400; t += 600) {
        const double p = market->GrainPrice(1765702800 + t);
        low = std::min(low, p);
        high = std::max(high, p);
        const double q = market->BlackPrice(1765702800 + t);
        EXPECT_GT(q, 0.1);
        EXPECT_LT(q, 1.0);
    }
    EXPECT_LT(low, 0.45);
    EXPECT_GT(high, 1.65);
}

// A reading of an unchanged game copies nothing; a change (an edit, a
// click) is painted and copied once; a second buffer gets its own copy.
TEST(SimGame, UnchangedFramesAreNeitherRepaintedNorCopied) {
    World w;
    ScreenImage buffer;
    ScreenImage other;
    auto capture = [&](ScreenImage& into) { w.surface.CaptureClient(w.surface.Render(), into); };
    capture(buffer);
    const std::uint64_t copies = w.surface.FrameCopies();
    const std::uint64_t version = w.game.Version();
    for (int i = 0; i < 5; ++i) capture(buffer);
    EXPECT_EQ(w.surface.FrameCopies(), copies);
    EXPECT_EQ(w.game.Version(), version);

    w.game.Edit([](GameState& s) { s.level = 77; });
    capture(buffer);
    capture(buffer);
    EXPECT_EQ(w.surface.FrameCopies(), copies + 1);
    EXPECT_EQ(ReadNumber(ReadColourSignature(w.gs, 5, 75, 27, 15, 0x00FFFF)), 77);

    capture(other);
    EXPECT_EQ(w.surface.FrameCopies(), copies + 3);  // the reading above used its own buffer
    EXPECT_EQ(other.pixels, buffer.pixels);

    const std::uint64_t beforeClick = w.game.Version();
    w.Click(500, 300);
    EXPECT_GT(w.game.Version(), beforeClick);

    const std::uint64_t beforeRepaint = w.surface.FrameCopies();
    capture(buffer);
    capture(buffer);
    EXPECT_EQ(w.surface.FrameCopies(), beforeRepaint + 1);
}

// A long run keeps the recent clicks and counts them all; a test that needs
// the whole log asks for it.
TEST(SimSurface, ClickLogIsBoundedUnlessTheWholeLogIsAsked) {
    const std::size_t many = BoundedLog<Click>::kDefaultLimit + 100;
    for (const bool whole : {false, true}) {
        SimSurface surface;
        if (whole) surface.KeepWholeLog();
        for (std::size_t i = 0; i < many; ++i) {
            const std::uint32_t at = static_cast<std::uint32_t>(i % 500) | (7u << 16);
            surface.SendMouse(surface.Render(), MouseEvent::LeftDown, at);
            surface.SendMouse(surface.Render(), MouseEvent::LeftUp, at);
        }
        EXPECT_EQ(surface.ClickCount(), many);
        EXPECT_EQ(surface.MessageCount(), 2 * many);
        const std::vector<Click> kept = surface.Clicks();
        ASSERT_EQ(kept.size(), whole ? many : BoundedLog<Click>::kDefaultLimit);
        EXPECT_EQ(kept.back().x, static_cast<int>((many - 1) % 500));  // the newest stay
    }
}

}  // namespace
}  // namespace zrv::sim
