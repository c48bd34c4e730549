// The simulated game paints what the engine's readers expect: every number
// and name read back through the real readers, every mark where the engine
// probes for it.
#include "sim/sim_game.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "recognition/colour_search.h"
#include "recognition/game_signatures.h"
#include "recognition/numbers.h"
#include "recognition/signature.h"
#include "sim/screen_tour.h"
#include "tasks/levy.h"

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
        ReadPixel(gs, 0, 0);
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
    w.Click(803, 555);  // the meetings
    EXPECT_TRUE(ProbeColour(w.gs, ColourProbe{450, 106, 453, 108, 0x3C4318, 0}, 0));
    // The resource bar is dimmed: no longer its city colour, still bright.
    EXPECT_EQ(ReadNumberPair(ReadColourSignature(w.gs, 126, 13, 106, 16, 0xDAF3F3)), (NumberPair{-1, -1}));
    EXPECT_EQ(ReadNumberPair(ReadBrightnessSignature(w.gs, 126, 13, 106, 16, 500)).first, GameState{}.silver);
    // The city is dimmed right up to the window's panel on every side.
    const Colorref dimmedGround = MakeColorref(0x18 * 3 / 4, 0x30 * 3 / 4, 0x20 * 3 / 4);
    for (const auto& [x, y] : {std::pair{199, 300}, {812, 300}, {500, 99}, {500, 530}, {200, 99}, {811, 530}})
        EXPECT_EQ(ReadPixel(w.gs, x, y), dimmedGround) << x << "," << y;
    EXPECT_EQ(ReadPixel(w.gs, 200, 300), kWindowPanel);
    w.Click(802, 120);
    EXPECT_FALSE(ProbeColour(w.gs, ColourProbe{450, 106, 453, 108, 0x3C4318, 0}, 0));
}

// Dimming takes each colour byte to three quarters, rounded down, and
// leaves the fourth byte: every byte value, in every place of a pixel, over
// a width whose rows do not split into whole steps.
TEST(SimGame, DimmingTakesEveryColourByteToThreeQuarters) {
    ScreenImage img;
    img.Reset(13, 80);  // 1040 pixels: each byte value in each place of a pixel
    for (std::size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 4);
    const std::vector<std::uint8_t> before = img.pixels;
    DimImage(img);
    for (std::size_t i = 0; i < before.size(); ++i)
        ASSERT_EQ(img.pixels[i], i % 4 == 3 ? before[i] : before[i] * 3 / 4) << "byte " << i << " of " << +before[i];
}

// The strip under the portrait holds the levy mark and nothing else: empty
// once the levy is collected, green again when the next one is due.
TEST(SimGame, LevyMarkShowsOnlyWhileALevyIsDue) {
    World w;
    std::vector<std::string> events;
    w.game.SetEventSink([&](const GameEvent& e) { events.push_back(e.text); });
    w.clock.Sleep(1000);  // the screens see game time move
    EXPECT_TRUE(ProbeColour(w.gs, levy::kLevyMark, 100));
    w.Click(levy::kLevyMenuPoint.x, levy::kLevyMenuPoint.y);
    w.Click(levy::kLevyButton.x, levy::kLevyButton.y);
    w.Click(502, 361);  // its confirmation
    w.Click(levy::kAnswer1.x, levy::kAnswer1.y);
    w.Click(kClosePoint.x, kClosePoint.y);
    EXPECT_EQ(w.game.TopName(), "city");
    EXPECT_EQ(CountColourPixels(w.gs, levy::kLevyMark.left, levy::kLevyMark.top, levy::kLevyMark.right,
                                levy::kLevyMark.bottom, levy::kLevyMark.colour),
              0);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "levy: collected, answered 1");
    w.clock.Sleep(3600 * 1000);
    EXPECT_TRUE(ProbeColour(w.gs, levy::kLevyMark, 100));
}

// The screen on top once the game has shown what the last click caused (a
// fresh capture lets the game catch up with its clock).
std::string Shown(World& w) {
    (void)w.Number(0, 0, 1, 1, 0);
    return w.game.TopName();
}

// The bottom menu's button opens the meetings on the side panel's default
// tab and the generals on its work tab; the tabs answer on the open panel.
TEST(SimGame, GeneralsButtonFollowsTheSideTab) {
    World w;
    w.Click(9, 559);  // the side panel
    w.Click(215, 557);
    w.Click(803, 555);
    EXPECT_EQ(Shown(w), "generals");
    w.Click(kClosePoint.x, kClosePoint.y);
    EXPECT_EQ(Shown(w), "city");
    w.Click(83, 557);
    w.Click(803, 555);
    EXPECT_EQ(Shown(w), "meeting");
    EXPECT_TRUE(w.game.StrayClicks().empty());
}

// One equipment window holds the enhancement, washing and delegation tabs;
// the city's equipment button opens it on the enhancement tab, and its
// delegation tab hands the window to the delegation's page.
TEST(SimGame, EquipmentWindowSwitchesBetweenEnhancementAndDelegation) {
    World w;
    w.Click(763, 553);
    EXPECT_EQ(Shown(w), "enhance");
    EXPECT_GT(w.Number(718, 317, 90, 16, 0xFFFFFF), 0);
    w.Click(530, 158);  // the delegation tab
    EXPECT_EQ(Shown(w), "delegation");
    EXPECT_TRUE(ProbeColour(w.gs, ColourProbe{450, 106, 453, 108, 0x3C4318, 0}, 0)) << "still a window";
    EXPECT_TRUE(w.game.Screen<DelegationFamily>("delegation")->WindowOpen());
    w.Click(kClosePoint.x, kClosePoint.y);
    EXPECT_EQ(Shown(w), "city");
}

// A delegation's result left unanswered when the page is reloaded is in the
// bag when the window is opened again, and the window answers as usual.
TEST(SimGame, ADelegationLeftOpenAtAReloadStartsAfreshInTheNewWindow) {
    World w;
    w.Click(763, 553);  // the equipment window
    w.Click(530, 158);  // its delegation tab
    w.Click(261, 217);  // the equipment list
    w.Click(580, 272);  // delegate
    w.clock.Sleep(1000);
    ReadPixel(w.gs, 0, 0);
    auto& delegation = *w.game.Screen<DelegationFamily>("delegation");
    ASSERT_TRUE(delegation.Get().result.has_value()) << "the result shows";
    w.game.Reload();
    w.gs.SetRenderWindow(w.surface.Render());
    w.game.Edit([](GameState& s) { s.overlayShown = s.confirmShown = false; });
    w.Click(763, 553);
    w.Click(530, 158);
    EXPECT_EQ(Shown(w), "delegation");
    EXPECT_FALSE(delegation.Get().result.has_value());
    int inBag = 0;
    for (Loot l : delegation.Get().bag) inBag += l != Loot::None;
    EXPECT_EQ(inBag, 1);
    w.Click(261, 305);  // the war gear list answers
    EXPECT_EQ(delegation.Get().gearTab, 2);
    EXPECT_TRUE(w.game.StrayClicks().empty());
}

// A building's popup shows a moment after the building's click, and a
// window fades out for a moment after its close point: a click on it then
// lands on nothing.
TEST(SimGame, BuildingPopupsComeAndWindowsGoAMomentAfterTheClick) {
    World w;
    ClickAt(w.gs, 580, 470);  // the market building
    EXPECT_EQ(Shown(w), "city") << "the popup is still coming";
    w.clock.Sleep(1000);
    EXPECT_EQ(Shown(w), "building-popup");
    w.Click(538, 321);  // its entry
    EXPECT_EQ(Shown(w), "market");
    ClickAt(w.gs, kClosePoint.x, kClosePoint.y);
    EXPECT_EQ(Shown(w), "market") << "fading out";
    ClickAt(w.gs, 739, 259);  // buy grain, too late
    w.clock.Sleep(1000);
    EXPECT_EQ(Shown(w), "city");
    ASSERT_EQ(w.game.StrayClicks().size(), 1u);
    EXPECT_EQ(w.game.StrayClicks()[0].x, 739);
    EXPECT_EQ(w.game.Screen<MarketFamily>("market")->Get().order, 0) << "nothing was ordered";
}

// The new day's corner panel lies on the city view: a full-screen page
// over it takes the corner click as its own way out, and the panel shows
// again, to be closed, once the city is back.
TEST(SimGame, CornerPanelYieldsTheCornerToAPageOverTheCity) {
    World w;
    w.game.Edit([](GameState& s) { s.cornerPanelShown = true; });
    const ColourProbe corner{932, 75, 936, 77, 0x20214B, 0};
    w.Click(280, 150);  // the hunt
    EXPECT_EQ(Shown(w), "daily");
    w.Click(932, 75);
    EXPECT_EQ(Shown(w), "city");
    EXPECT_TRUE(ProbeColour(w.gs, corner, 0));
    w.Click(932, 75);
    EXPECT_FALSE(ProbeColour(w.gs, corner, 0));
    EXPECT_TRUE(w.game.StrayClicks().empty());
}

TEST(SimGame, DisconnectionShowsTheBandAndFreezesUntilReload) {
    World w;
    w.game.InjectDisconnect();
    EXPECT_EQ(w.BandCount(), 839);
    w.Click(803, 555);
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

// A window still coming when the page is reloaded never shows on the fresh
// page: the reload took the click's effect with it.
TEST(SimGame, AWindowStillComingIsGoneWithAReload) {
    World w;
    ClickAt(w.gs, 763, 553);  // the equipment window, a moment away
    w.game.Reload();
    w.gs.SetRenderWindow(w.surface.Render());
    w.clock.Sleep(1000);
    ReadPixel(w.gs, 0, 0);
    EXPECT_EQ(w.game.TopName(), "city");
    EXPECT_FALSE(ProbeColour(w.gs, ColourProbe{450, 106, 453, 108, 0x3C4318, 0}, 0)) << "no window";
}

TEST(SimGame, LostWindowPaintsNothing) {
    World w;
    w.game.InjectLoseWindow();
    EXPECT_FALSE(w.surface.Render());
    EXPECT_EQ(w.Number(5, 75, 27, 15, 0x00FFFF), -1);
}

TEST(SimGame, TourScreensReadBack) {
    World w;
    auto* patrol = w.game.Screen<PatrolFamily>("patrol");
    patrol->Edit([](PatrolState& s) {
        s.visitors = {Visitor{VisitorKind::ClassA, 0}, Visitor{VisitorKind::ClassB, 3},
                      Visitor{VisitorKind::Princess, 1}};
        s.left = 7;
    });
    w.Click(269, 241);  // 民居
    EXPECT_TRUE(ProbeColour(w.gs, ColourProbe{683, 198, 693, 205, 0x79C8DC, 0}, 0));
    w.Click(536, 320);
    EXPECT_EQ(ReadNumberPair(ReadColourSignature(w.gs, 465, 447, 30, 17, 0x4CEF20)), (NumberPair{7, 10}));
    const std::string_view expected[3] = {kPatrolClassA[0][0], kPatrolClassB[3][1], kPatrolPrincess[1]};
    const int nameX[3] = {450, 582, 715};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TrimSignature(ReadColourSignature(w.gs, nameX[i], 347, 38, 19, 0xCFE7E9)), expected[i]) << i;
    w.Click(802, 120);

    auto* market = w.game.Screen<MarketFamily>("market");
    market->Edit([](MarketState& s) {
        s.grainPrice = 0.48;
        s.blackPrice = 1.8;
    });
    w.Click(580, 470);  // 市场
    w.Click(538, 321);
    EXPECT_FLOAT_EQ(static_cast<float>(ReadDecimal(ReadBrightnessSignature(w.gs, 393, 213, 30, 16, 250))), 0.48f);
    w.clock.Sleep(1000);  // the black market loads
    EXPECT_FLOAT_EQ(static_cast<float>(ReadDecimal(ReadBrightnessSignature(w.gs, 570, 213, 30, 16, 230))), 1.8f);
    w.Click(739, 259);
    w.Click(739, 293);
    EXPECT_EQ(market->Get().bought, 1);
    EXPECT_EQ(w.game.State().silver, GameState{}.silver - 480);
    EXPECT_TRUE(w.game.StrayClicks().empty());
}

TEST(SimGame, MarketPricesDriftWithinTheirRange) {
    World w;
    const MarketState market = w.game.Screen<MarketFamily>("market")->Get();
    double low = 9, high = 0;
    for (std::int64_t t = 0; t < 86400; t += 600) {
        const double p = GrainPrice(market, 1765702800 + t);
        low = std::min(low, p);
        high = std::max(high, p);
        const double q = BlackPrice(market, 1765702800 + t);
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
