// What the ring of the last captured frames costs a reading: a capture of
// the 1000 x 600 game picture followed by the column signature of a number,
// with the surface's frame ring off and on. Two captures:
//   sim   - the simulated game's (paints its city screen, then copies it out);
//   copy  - one copy of a ready frame, the least a capture can cost.
// reading/<capture>/overhead interleaves both forms and reports the ring's
// share of the reading's own time as ring_overhead_percent (target: < 5).
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>

#include "recognition/signature.h"
#include "sim/sim_game.h"
#include "sim/sim_surface.h"
#include "surface/clock.h"
#include "surface/frame_ring.h"
#include "surface/game_surface.h"

namespace {

using namespace zrv;

constexpr Colorref kText = 0x00FFFF;

// A game-like picture: a gradient with a line of yellow digits-like strokes.
ScreenImage Picture() {
    ScreenImage im;
    im.Reset(1000, 600);
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            im.SetPixel(x, y,
                        MakeColorref(static_cast<std::uint8_t>(40 + x / 8), static_cast<std::uint8_t>(60 + y / 6),
                                     static_cast<std::uint8_t>(30 + (x + y) / 12)));
    for (int x = 126; x < 232; ++x)
        for (int k = 0; k < 1 + x % 9; ++k) im.SetPixel(x, 13 + k, kText);
    return im;
}

// The least a capture can do: one copy of the frame.
class CopyBackend final : public SurfaceBackend {
public:
    explicit CopyBackend(ScreenImage frame) : frame_(std::move(frame)) {}
    WindowHandle FirstChild(WindowHandle) override { return {}; }
    WindowHandle NextSibling(WindowHandle) override { return {}; }
    std::string ClassName(WindowHandle, int) override { return {}; }
    WindowHandle FindTopLevelWindow(const std::string&) override { return {}; }
    int ControlId(WindowHandle) override { return 0; }
    WindowHandle Parent(WindowHandle) override { return {}; }
    void SendCommand(WindowHandle, int) override {}
    void CaptureClient(WindowHandle, ScreenImage& out) override {
        out.width = frame_.width;
        out.height = frame_.height;
        out.bytesPerPixel = frame_.bytesPerPixel;
        out.stride = frame_.stride;
        out.pixels.assign(frame_.pixels.begin(), frame_.pixels.end());
    }
    void SendMouse(WindowHandle, MouseEvent, std::uint32_t) override {}
    void SendKey(WindowHandle, KeyEvent, std::uint32_t, std::uint32_t) override {}
    int DisplayBitsPerPixel() override { return 32; }

private:
    ScreenImage frame_;
};

struct Rig {
    ManualClock clock;
    std::unique_ptr<SurfaceBackend> backend;
    std::unique_ptr<sim::SimGame> game;
    GameSurface surface;
    FrameRing ring;

    explicit Rig(bool simCapture) {
        const ScreenImage picture = Picture();
        if (simCapture) {
            // The simulated game's city screen, painted afresh on each capture.
            auto sim = std::make_unique<sim::SimSurface>();
            game = std::make_unique<sim::SimGame>(*sim, clock, 1);
            sim::RegisterGameScreens(*game);
            game->Attach();
            surface.backend = sim.get();
            surface.SetRenderWindow(sim->Render());
            backend = std::move(sim);
        } else {
            backend = std::make_unique<CopyBackend>(picture);
            surface.backend = backend.get();
            surface.SetRenderWindow(WindowHandle{1});
        }
        surface.clock = &clock;
    }
    std::size_t Reading() { return ReadColourSignature(surface, 126, 13, 106, 16, kText).size(); }
};

void BM_Reading(benchmark::State& state, bool simCapture, bool withRing) {
    Rig rig(simCapture);
    if (withRing) rig.surface.frames = &rig.ring;
    for (auto _ : state) benchmark::DoNotOptimize(rig.Reading());
}

// Both forms in turns, so that a busy machine disturbs them alike.
void BM_Overhead(benchmark::State& state, bool simCapture) {
    Rig rig(simCapture);
    using Clock = std::chrono::steady_clock;
    Clock::duration plain{}, ring{};
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) {
            rig.surface.frames = nullptr;
            auto t0 = Clock::now();
            benchmark::DoNotOptimize(rig.Reading());
            auto t1 = Clock::now();
            rig.surface.frames = &rig.ring;
            benchmark::DoNotOptimize(rig.Reading());
            auto t2 = Clock::now();
            plain += t1 - t0;
            ring += t2 - t1;
        }
    }
    const double p = std::chrono::duration<double>(plain).count();
    const double r = std::chrono::duration<double>(ring).count();
    state.counters["ring_overhead_percent"] = p > 0 ? (r - p) / p * 100.0 : 0.0;
    state.counters["reading_us"] = state.iterations() > 0 ? p / static_cast<double>(state.iterations() * 8) * 1e6 : 0;
}

BENCHMARK_CAPTURE(BM_Reading, sim_plain, true, false)->Name("reading/sim/plain")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Reading, sim_ring, true, true)->Name("reading/sim/ring")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Reading, copy_plain, false, false)->Name("reading/copy/plain")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Reading, copy_ring, false, true)->Name("reading/copy/ring")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Overhead, sim, true)->Name("reading/sim/overhead")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Overhead, copy, false)->Name("reading/copy/overhead")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
