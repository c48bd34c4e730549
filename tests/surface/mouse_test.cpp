/*
 * Drives the click, hover, key and wait primitives against a simulated game window on a manual
 * clock, then checks which messages arrived and how much virtual time went by. The fixture joins
 * one GameSurface to the simulator, the clock, a seeded random source and a running flag; a test
 * calls a primitive on that surface and reads the simulator's log. The log grows from call to
 * call, so a test clears it before a further burst it wants to count. The start-seed test builds a
 * fresh surface for every start, because it compares whole jitter sequences.
 */
#include "surface/mouse.h"

#include <gtest/gtest.h>
#include <vector>

#include "sim/sim_surface.h"

namespace zrv {
namespace {

// The surface keeps pointers to the members declared above it, so they must outlive it, and a test
// that flips `running` or reseeds `random` changes what the next call through `g` does.
struct MouseFixture : ::testing::Test {
    sim::SimSurface sim;
    ManualClock clock;
    RandomSource random{12345};
    std::atomic<bool> running{true};
    GameSurface g;
    MouseFixture() {
        g.backend = &sim;
        g.clock = &clock;
        g.random = &random;
        g.running = &running;
        g.SetRenderWindow(sim.Render());
    }
    std::vector<MouseEvent> Kinds() {
        std::vector<MouseEvent> k;
        for (const auto& m : sim.Messages()) k.push_back(m.kind);
        return k;
    }
};

TEST_F(MouseFixture, ClickAtSendsSixMessagesAtJitteredPointThenRests) {
    // Jitter is 0 or 1 on each axis, so one click shows just one of four possible points; forty
    // rounds give each a chance to appear.
    for (int i = 0; i < 40; ++i) {
        sim.ClearLog();
        ClickAt(g, 100, 200);
        const auto m = sim.Messages();
        ASSERT_EQ(m.size(), 6u);
        using K = MouseEvent;
        EXPECT_EQ(Kinds(), (std::vector<K>{K::Move, K::LeftDown, K::Move, K::LeftUp, K::Move, K::Move}));
        // The first five messages share one point because the jitter is drawn once for the click,
        // not for each message. The sixth is the rest at (1, 1).
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(m[j].x, m[0].x);
            EXPECT_EQ(m[j].y, m[0].y);
        }
        EXPECT_TRUE(m[0].x == 100 || m[0].x == 101);
        EXPECT_TRUE(m[0].y == 200 || m[0].y == 201);
        EXPECT_EQ(m[5].x, 1);
        EXPECT_EQ(m[5].y, 1);
    }
}

TEST_F(MouseFixture, JitterComesFromTwoSuccessiveDraws) {
    // A second source with the same seed foretells the draws. The x draw must come before the y
    // draw, and an extra draw ahead of them would shift both.
    RandomSource copy{777};
    random.Seed(777);
    const int jx = copy.Next() % 2;
    const int jy = copy.Next() % 2;
    ClickAt(g, 10, 10);
    EXPECT_EQ(sim.Messages()[0].x, 10 + jx);
    EXPECT_EQ(sim.Messages()[0].y, 10 + jy);
}

// The jitter of 64 clicks after a start at the clock's time.
std::vector<int> JitterAfterStart(std::int64_t unixSeconds, std::uint32_t tick) {
    ManualClock clock(unixSeconds, tick);
    RandomSource random;
    random.Seed(SeedFromClock(clock));
    sim::SimSurface game;
    std::atomic<bool> running{true};
    GameSurface g;
    g.backend = &game;
    g.clock = &clock;
    g.random = &random;
    g.running = &running;
    g.SetRenderWindow(game.Render());
    std::vector<int> jitter;
    // Two one-bit draws for each click make 128 bits, so two different starts hardly agree by
    // chance.
    for (int i = 0; i < 64; ++i) {
        game.ClearLog();
        ClickAt(g, 10, 10);
        // Packs both offsets into 0 to 3: a click at (11, 10) gives 2, one at (11, 11) gives 3.
        jitter.push_back((game.Messages()[0].x - 10) * 2 + (game.Messages()[0].y - 10));
    }
    return jitter;
}

TEST(StartSeed, EveryStartClicksItsOwnJitter) {
    constexpr std::int64_t kMonday = 1797235200;  // 2026-12-14 08:00
    struct Case {
        const char* name;
        std::int64_t unixSeconds;
        std::uint32_t tick;
        bool sameAsFirst;
    };
    // 131072 is 2 to the 17th, so that start differs from the first only in bit 17 and above of
    // the seconds. Jitter takes the lowest bit of each draw, so the difference has to reach down
    // there to be seen.
    const Case cases[] = {
        {"the same clock again", kMonday, 5000000, true},
        {"a second later", kMonday + 1, 5001000, false},
        {"within the same second", kMonday, 5000400, false},
        {"a day later at the same tick", kMonday + 86400, 5000000, false},
        {"131072 seconds later (the draws' low bits)", kMonday + 131072, 5000000, false},
    };
    const std::vector<int> first = JitterAfterStart(kMonday, 5000000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JitterAfterStart(c.unixSeconds, c.tick) == first, c.sameAsFirst);
    }
}

TEST_F(MouseFixture, ExactAndUnjitteredBursts) {
    using K = MouseEvent;
    ClickAtExact(g, 50, 60);
    // The exact click has no move between press and release, hence five messages, and index 2 is
    // the release. The unjittered one keeps the six-message form.
    EXPECT_EQ(Kinds(), (std::vector<K>{K::Move, K::LeftDown, K::LeftUp, K::Move, K::Move}));
    EXPECT_EQ(sim.Messages()[2].x, 50);
    sim.ClearLog();
    ClickFixedUnjittered(g, 444, 567);
    ASSERT_EQ(sim.Messages().size(), 6u);
    for (int j = 0; j < 5; ++j) EXPECT_EQ(sim.Messages()[j].x, 444);
}

TEST_F(MouseFixture, AHoverIsOneMoveWithoutJitterOrRest) {
    MoveMouseTo(g, 308, 214);
    ASSERT_EQ(Kinds(), std::vector<MouseEvent>{MouseEvent::Move});
    EXPECT_EQ(sim.Messages()[0].x, 308);
    EXPECT_EQ(sim.Messages()[0].y, 214);
    EXPECT_EQ(sim.Clicks().size(), 0u);
}

TEST_F(MouseFixture, BackspaceIsAKeyDownThenAKeyUpAndNoMouseMessage) {
    PressKey(g, kBackspaceKey);
    const auto keys = sim.Keys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].kind, KeyEvent::Down);
    EXPECT_EQ(keys[1].kind, KeyEvent::Up);
    for (const auto& k : keys) {
        EXPECT_EQ(k.window, sim.Render());
        EXPECT_EQ(k.virtualKey, 8u);
    }
    // The low 16 bits hold the repeat count 1 and bits 16 to 23 the scan code 0x0E; the release
    // adds bits 30 and 31, which is 0xC0000000.
    EXPECT_EQ(keys[0].lparam, 0x000E0001u) << "one press, scan code 14";
    EXPECT_EQ(keys[1].lparam, 0xC00E0001u) << "released: previous state and transition set";
    EXPECT_TRUE(sim.Messages().empty());

    running = false;
    sim.ClearLog();
    PressKey(g, kBackspaceKey);
    EXPECT_TRUE(sim.Keys().empty());
}

TEST_F(MouseFixture, CoordinatesAreTruncatedToSixteenBits) {
    // Each coordinate travels as 16 bits: -1 arrives as 0xFFFF and 65543 as 7.
    ClickAtExact(g, -1, 65536 + 7);
    EXPECT_EQ(sim.Messages()[0].x, 0xFFFF);
    EXPECT_EQ(sim.Messages()[0].y, 7);
}

TEST_F(MouseFixture, PausesAndStoppedPrimitives) {
    struct Case {
        const char* name;
        bool running;
        void (*act)(GameSurface&);
        std::size_t messages;
        std::uint64_t minMs, maxMs;
    } cases[] = {
        {"ClickAndPause running", true,
         [](GameSurface& s) {
             ClickAndPause(s, {5, 5});
         },
         6, 1000, 1001},
        {"ClickAndPause stopped", false,
         [](GameSurface& s) {
             ClickAndPause(s, {5, 5});
         },
         0, 10, 10},
        {"ExactClickAndPause", true,
         [](GameSurface& s) {
             ExactClickAndPause(s, {5, 5});
         },
         5, 1000, 1001},
        {"ExactClickShortPause", true,
         [](GameSurface& s) {
             ExactClickShortPause(s, {5, 5});
         },
         5, 100, 101},
        {"ClickXYAndPause 3000", true, [](GameSurface& s) { ClickXYAndPause(s, 5, 5, 3000); }, 6, 3000, 3001},
        {"PacedWait 0", true, [](GameSurface& s) { PacedWait(s, 0); }, 0, 0, 0},
        {"ClickAtExact stopped", false, [](GameSurface& s) { ClickAtExact(s, 5, 5); }, 0, 0, 0},
        {"MoveMouseTo stopped", false, [](GameSurface& s) { MoveMouseTo(s, 5, 5); }, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.ClearLog();
        // Set for every case, or a stopped case would silence the ones after it. A stopped
        // ClickAndPause still spends 10 ms, while a stopped ClickAtExact spends none.
        running = c.running;
        const std::uint64_t before = clock.ElapsedMs();
        c.act(g);
        const std::uint64_t spent = clock.ElapsedMs() - before;
        EXPECT_EQ(sim.Messages().size(), c.messages);
        EXPECT_GE(spent, c.minMs);
        EXPECT_LE(spent, c.maxMs);
    }
}

TEST_F(MouseFixture, WaitAcrossTickWrapEndsOnTime) {
    // The 1000 ms wait ends at tick 744, past the wrap. Comparing raw ticks with that end would
    // stop at once, since 0xFFFFFF00 is already larger.
    clock.SetTick(0xFFFFFF00u);  // wraps 256 ms into the wait
    const std::uint64_t before = clock.ElapsedMs();
    PacedWait(g, 1000);
    EXPECT_LE(clock.ElapsedMs() - before, 1001u);
    EXPECT_GE(clock.ElapsedMs() - before, 1000u);
}

TEST_F(MouseFixture, ClicksReachTheSimulatedGame) {
    std::vector<sim::Click> seen;
    sim.SetClickHandler([&](const sim::Click& c) { seen.push_back(c); });
    ClickAtExact(g, 300, 400);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].x, 300);
    EXPECT_EQ(seen[0].y, 400);
}

}  // namespace
}  // namespace zrv
