#include "recognition/colour_search.h"

#include <gtest/gtest.h>
#include <random>

#include "recognition_fixture.h"

namespace zrv {
namespace {

constexpr Colorref kButton = MakeColorref(0xFF, 0xFF, 0x00);

struct ColourSearchTest : ::testing::Test, testing::SurfaceFixture {
    void Clear() { sim.Fill(0, 0, sim::SimSurface::kWidth, sim::SimSurface::kHeight, 0); }
};

TEST_F(ColourSearchTest, CountColourPixelsOverAnArea) {
    sim.Fill(10, 10, 20, 15, kButton);                     // 10 x 5 = 50 pixels
    sim.SetPixel(40, 40, MakeColorref(0xF5, 0xFF, 0x0A));  // 10 off in two components
    sim.SetPixel(41, 40, MakeColorref(0xF4, 0xFF, 0x00));  // 11 off
    sim.Fill(995, 0, 1000, 2, kButton);                    // at the right edge
    const struct {
        const char* name;
        int left, top, right, bottom;
        int expected;
    } cases[] = {
        {"the whole block", 0, 0, 100, 100, 51},
        {"right and bottom edges excluded", 10, 10, 19, 14, 36},
        {"left and top edges included", 19, 14, 20, 15, 1},
        {"left >= right", 30, 0, 30, 100, 0},
        {"left > right", 30, 0, 10, 100, 0},
        {"top >= bottom", 0, 15, 100, 15, 0},
        {"clipped to the image", 990, 0, 5000, 5000, 10},
        {"beyond the right edge", 1000, 0, 1100, 100, 0},
    };
    for (const auto& c : cases) {
        const int calls = hookCalls;
        EXPECT_EQ(CountColourPixels(surface, c.left, c.top, c.right, c.bottom, kButton), c.expected) << c.name;
        EXPECT_EQ(hookCalls, calls + 1) << c.name << ": the disconnection check runs for every reading";
    }
}

TEST_F(ColourSearchTest, ProbeWaitsThenLooks) {
    sim.Fill(500, 300, 510, 310, kButton);
    const ColourProbe hit{495, 295, 505, 305, kButton, 99};
    const ColourProbe miss{0, 0, 100, 100, kButton, 0};
    const ColourProbe offScreen{1000, 300, 1200, 400, 0, 0};  // black off screen does not count
    const auto slept = clock.SleptMs();
    EXPECT_TRUE(ProbeColour(surface, hit, 100));
    EXPECT_GE(clock.SleptMs() - slept, 100u + 10u);
    EXPECT_FALSE(ProbeColour(surface, miss, 100));
    EXPECT_FALSE(ProbeColour(surface, offScreen, 100));
}

TEST_F(ColourSearchTest, WaitForProbe) {
    const ColourProbe probe{500, 300, 505, 305, kButton, 0};
    // The mark shows up on the fourth capture.
    int captures = 0;
    sim.SetPainter([&](ScreenImage& f) {
        if (++captures == 4)
            for (int y = 300; y < 305; ++y) f.SetPixel(500, y, kButton);
    });
    EXPECT_TRUE(WaitForProbe(surface, probe));
    EXPECT_EQ(captures, 4);

    // Never there: 120 attempts, each 100 ms + capture + 500 ms.
    sim.SetPainter(nullptr);
    Clear();
    const auto before = sim.CaptureCount();
    const auto start = clock.ElapsedMs();
    EXPECT_FALSE(WaitForProbe(surface, probe));
    EXPECT_EQ(sim.CaptureCount() - before, 120u);
    EXPECT_GE(clock.ElapsedMs() - start, 120u * 600u);
    EXPECT_LT(clock.ElapsedMs() - start, 120u * 700u);

    // Stopped: false at once, without looking.
    running = false;
    const auto stoppedAt = clock.ElapsedMs();
    EXPECT_FALSE(WaitForProbe(surface, probe));
    EXPECT_EQ(sim.CaptureCount() - before, 120u);
    EXPECT_EQ(clock.ElapsedMs(), stoppedAt);

    // Stopped in the middle: the next attempt ends the wait.
    running = true;
    int attempts = 0;
    sim.SetPainter([&](ScreenImage&) {
        if (++attempts == 3) running = false;
    });
    EXPECT_FALSE(WaitForProbe(surface, probe));
    EXPECT_EQ(attempts, 3);
}

constexpr ColourTriple kIcon{0x0000FF, 0x00FF00, 0xFF0000};  // blue, green, red as 0x00RRGGBB
constexpr Colorref kBlue = MakeColorref(0, 0, 0xFF), kGreen = MakeColorref(0, 0xFF, 0), kRed = MakeColorref(0xFF, 0, 0);

// Paints the icon with c0 at (x, y): c1 to its right (or left), c2 below.
void PaintIcon(sim::SimSurface& sim, int x, int y, bool c1Left = false) {
    sim.SetPixel(x, y, kBlue);
    sim.SetPixel(c1Left ? x - 1 : x + 1, y, kGreen);
    sim.SetPixel(x, y + 1, kRed);
}

TEST_F(ColourSearchTest, TripleColoursAreStoredRedFirst) {
    EXPECT_EQ(TripleColourToColorref(0x0000FF), kBlue);
    Clear();
    sim.SetPixel(300, 300, kRed);  // the colour a COLORREF 0x0000FF would mean
    sim.SetPixel(301, 300, kGreen);
    sim.SetPixel(300, 301, kBlue);
    EXPECT_EQ(FindColourTriple(surface, kIcon, 0, 0, 1000, 600), (TriplePoint{-1, -1}));
    PaintIcon(sim, 200, 250);
    EXPECT_EQ(FindColourTriple(surface, kIcon, 0, 0, 1000, 600), (TriplePoint{200, 250}));
}

TEST_F(ColourSearchTest, FindColourTriple) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> icons;      // c0 positions, c1 to the right
        std::vector<std::pair<int, int>> leftIcons;  // c1 to the left (test B)
        int left, top, right, bottom;
        TriplePoint expected;
    } cases[] = {
        {"none", {}, {}, 0, 0, 1000, 600, {-1, -1}},
        {"one", {{120, 40}}, {}, 0, 0, 1000, 600, {120, 40}},
        {"test B gives the position of c0", {}, {{120, 40}}, 0, 0, 1000, 600, {120, 40}},
        {"two in a column: the lower", {{120, 40}, {120, 90}}, {}, 0, 0, 1000, 600, {120, 90}},
        {"a further column never wins", {{120, 40}, {400, 5}, {121, 500}}, {}, 0, 0, 1000, 600, {120, 40}},
        {"outside the area", {{120, 40}}, {}, 121, 0, 1000, 600, {-1, -1}},
        {"the area's right edge is excluded", {{120, 40}}, {}, 0, 0, 120, 600, {-1, -1}},
        {"neighbours may lie outside the area", {{120, 40}}, {}, 120, 40, 121, 41, {120, 40}},
    };
    for (const auto& c : cases) {
        Clear();
        for (auto [x, y] : c.icons) PaintIcon(sim, x, y);
        for (auto [x, y] : c.leftIcons) PaintIcon(sim, x, y, true);
        const int calls = hookCalls;
        EXPECT_EQ(FindColourTriple(surface, kIcon, c.left, c.top, c.right, c.bottom), c.expected) << c.name;
        EXPECT_EQ(hookCalls, calls + 1);
    }
}

TEST(TripleEdgeTest, NeighboursOutsideTheImageNeverMatch) {
    // c0 on the image's edges, with its would-be neighbours past them; a
    // triple whose c1 or c2 is black must not be found through them.
    const ColourTriple blackNeighbours{0x0000FF, 0x000000, 0x000000};
    ScreenImage image;
    image.Reset(6, 4);
    for (auto [x, y] : {std::pair{0, 1}, {5, 1}, {2, 3}}) image.SetPixel(x, y, kBlue);
    // (0, 1): c1 left is outside, right is black and c2 below is black: test A holds.
    EXPECT_EQ(FindColourTripleIn(image, blackNeighbours, 0, 0, 6, 4), (TriplePoint{0, 1}));
    // (5, 1): only test B can hold (right is outside): it does.
    EXPECT_EQ(FindColourTripleIn(image, blackNeighbours, 1, 0, 6, 4), (TriplePoint{5, 1}));
    // (2, 3) on the last row: nothing below it.
    EXPECT_EQ(FindColourTripleIn(image, blackNeighbours, 2, 2, 5, 4), (TriplePoint{-1, -1}));
    // A green c1 outside the image on either side never matches.
    const ColourTriple greenBeside{0x0000FF, 0x00FF00, 0x000000};
    ScreenImage edge;
    edge.Reset(3, 3);
    edge.SetPixel(0, 0, kBlue);
    edge.SetPixel(2, 0, kBlue);
    EXPECT_EQ(FindColourTripleIn(edge, greenBeside, 0, 0, 3, 3), (TriplePoint{-1, -1}));
}

TEST_F(ColourSearchTest, FindAllColourTriplesInScanOrderWithinItsArea) {
    Clear();
    for (auto [x, y] :
         {std::pair{300, 400}, {300, 250}, {200, 499}, {899, 200}, {99, 300}, {500, 199}, {500, 500}, {900, 300}})
        PaintIcon(sim, x, y);
    PaintIcon(sim, 450, 350, true);
    EXPECT_EQ(FindAllColourTriples(surface, kIcon),
              (std::vector<TriplePoint>{{200, 499}, {300, 250}, {300, 400}, {450, 350}, {899, 200}}));
    EXPECT_EQ(hookCalls, 1);
}

// The block-skipping scan against the plain definition on random pictures
// made of the three colours.
TEST(TripleEdgeTest, AgreesWithThePlainDefinition) {
    std::mt19937 rng(7);
    const Colorref palette[] = {kBlue, kGreen, kRed, 0};
    for (int round = 0; round < 200; ++round) {
        ScreenImage image;
        image.Reset(1 + static_cast<int>(rng() % 150), 1 + static_cast<int>(rng() % 12));
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) image.SetPixel(x, y, palette[rng() % 4]);
        const int left = static_cast<int>(rng() % 40) - 3, top = static_cast<int>(rng() % 5) - 2;
        const int right = left + static_cast<int>(rng() % 160), bottom = top + static_cast<int>(rng() % 15);
        auto is = [&](int x, int y, Colorref c) { return image.Contains(x, y) && image.Pixel(x, y) == c; };
        std::vector<TriplePoint> plain;
        for (int x = std::max(left, 0); x < std::min(right, image.width); ++x)
            for (int y = std::max(top, 0); y < std::min(bottom, image.height); ++y)
                if (is(x, y, kBlue) && is(x, y + 1, kRed) && (is(x + 1, y, kGreen) || is(x - 1, y, kGreen)))
                    plain.push_back({x, y});
        std::vector<TriplePoint> found;
        FindAllColourTriplesIn(image, kIcon, left, top, right, bottom, found);
        ASSERT_EQ(found, plain) << "round " << round;
        TriplePoint first;
        for (const auto& p : plain)
            if (first.x < 0 || p.x == first.x) first = p;
        ASSERT_EQ(FindColourTripleIn(image, kIcon, left, top, right, bottom), first) << "round " << round;
    }
}

TEST_F(ColourSearchTest, ReadPixelSkipsTheDisconnectionCheck) {
    sim.SetPixel(7, 9, 0x123456);
    EXPECT_EQ(ReadPixel(surface, 7, 9), 0x123456u);
    EXPECT_EQ(ReadPixel(surface, 1000, 0), 0u);
    EXPECT_EQ(ReadPixel(surface, -1, 5), 0u);
    EXPECT_EQ(hookCalls, 0);
}

GoldZoneTable Zones() {
    GoldZoneTable zones;
    for (int i = 0; i < kGoldZoneCount; ++i) zones[i] = {210 + (i % 6) * 100, 90 + (i / 6) * 100, 77};
    return zones;
}

TEST_F(ColourSearchTest, RankGoldZones) {
    // No gold: counts 0, order unchanged.
    Clear();
    GoldZoneTable zones = Zones();
    RankGoldZones(surface, zones);
    const GoldZoneTable original = Zones();
    for (int i = 0; i < kGoldZoneCount; ++i) {
        EXPECT_EQ(zones[i].count, 0);
        EXPECT_EQ(zones[i].x, original[i].x);
        EXPECT_EQ(zones[i].y, original[i].y);
    }
    EXPECT_EQ(hookCalls, 1);

    // Zone 7 (x 310 ... 370, y 190 ... 228) gets 6 pixels, its edges
    // included; zone 2 gets 3; a pixel shared with a wider zone counts in both.
    const Colorref nearGold = MakeColorref(230, 190, 40);  // 10 off in each component
    for (auto [x, y] : {std::pair{310, 190}, {370, 228}, {340, 200}, {341, 200}, {342, 200}, {343, 200}})
        sim.SetPixel(x, y, nearGold);
    for (auto [x, y] : {std::pair{410, 90}, {411, 90}, {412, 90}}) sim.SetPixel(x, y, kGoldColour);
    sim.SetPixel(371, 229, kGoldColour);                 // just outside zone 7
    sim.SetPixel(500, 300, MakeColorref(231, 200, 30));  // 11 off: not gold
    zones = Zones();
    RankGoldZones(surface, zones);
    EXPECT_EQ(zones[0].x, 310);
    EXPECT_EQ(zones[0].count, 6);
    EXPECT_EQ(zones[1].x, 410);
    EXPECT_EQ(zones[1].count, 3);
    for (int i = 2; i < kGoldZoneCount; ++i) EXPECT_EQ(zones[i].count, 0) << i;
}

TEST(GoldZoneTest, SearchAreaAndOverlaps) {
    ScreenImage image;
    image.Reset(1000, 600);
    image.SetPixel(204, 100, kGoldColour);  // left of the search area
    image.SetPixel(205, 100, kGoldColour);
    image.SetPixel(922, 553, kGoldColour);
    image.SetPixel(923, 553, kGoldColour);  // right of it
    image.SetPixel(922, 554, kGoldColour);  // below it
    GoldZoneTable zones{};
    zones[0] = {180, 80, 0};   // reaches into the area from the left
    zones[1] = {900, 540, 0};  // reaches past the right and bottom
    zones[2] = {200, 90, 0};   // overlaps zone 0: shares its pixel
    CountGoldZones(image, zones);
    EXPECT_EQ(zones[0].count, 1);
    EXPECT_EQ(zones[1].count, 1);
    EXPECT_EQ(zones[2].count, 1);
    EXPECT_EQ(zones[3].count, 0);
}

TEST(GoldZoneTest, OrderSwapsWholeZonesLargestFirst) {
    GoldZoneTable zones{};
    const int counts[] = {1, 3, 2, 3};
    for (int i = 0; i < kGoldZoneCount; ++i) zones[i] = {i, -i, i < 4 ? counts[i] : 0};
    OrderGoldZones(zones);
    // i = 0: 3 at j = 1 is swapped in; the later 3 is not (equal). Then the
    // 1 that moved to index 1 loses to the 2 and then to the second 3.
    const int expectedX[] = {1, 3, 2, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(zones[i].x, expectedX[i]) << i;
        EXPECT_EQ(zones[i].y, -expectedX[i]) << i;
    }
}

}  // namespace
}  // namespace zrv
