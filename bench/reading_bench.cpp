// Our own work in one reading, against the 10 ms pause every capture ends
// with: the capture's buffer and the copy out of the bitmap, the column
// signature of a typical text rectangle, the number read from it and the
// disconnection check every reading runs. The game's paint and the pause are
// not ours and cost nothing here. tools/run-bench.sh reports the median as a
// share of the pause.
#include <benchmark/benchmark.h>
#include <cstring>
#include <string>

#include "engine/watchdog.h"
#include "recognition/numbers.h"
#include "recognition/signature.h"
#include "screens.h"
#include "surface/game_surface.h"

namespace {

using namespace zrv;
using namespace zrv::bench;

// A render window that is always there and always shows the same frame; the
// copy stands for the bitmap's bits copied into the capture buffer.
class FrameBackend final : public SurfaceBackend {
public:
    explicit FrameBackend(const ScreenImage& frame) : frame_(frame) {}
    WindowHandle FirstChild(WindowHandle) override { return {}; }
    WindowHandle NextSibling(WindowHandle) override { return {}; }
    std::string ClassName(WindowHandle, int) override { return {}; }
    WindowHandle FindTopLevelWindow(const std::string&) override { return {}; }
    int ControlId(WindowHandle) override { return 0; }
    WindowHandle Parent(WindowHandle) override { return {}; }
    void SendCommand(WindowHandle, int) override {}
    void CaptureClient(WindowHandle, ScreenImage& out) override {
        out.Reset(frame_.width, frame_.height);
        std::memcpy(out.pixels.data(), frame_.pixels.data(), frame_.pixels.size());
    }
    void SendMouse(WindowHandle, MouseEvent, std::uint32_t) override {}
    void SendKey(WindowHandle, KeyEvent, std::uint32_t, std::uint32_t) override {}
    int DisplayBitsPerPixel() override { return 32; }

private:
    const ScreenImage& frame_;
};

// Time passes only when asked to, at once.
class InstantClock final : public Clock {
public:
    std::uint32_t TickCount() override { return ticks_; }
    void Sleep(std::uint32_t ms) override { ticks_ += ms; }
    LocalTime Now() override { return CivilFromUnix(UnixSeconds()); }
    std::int64_t UnixSeconds() override { return 1'800'000'000 + ticks_ / 1000; }
    void SleepUntilElapsed(std::uint32_t start, std::uint32_t ms) override {
        if (TicksSince(start, ticks_) < ms) ticks_ = start + ms;
    }

private:
    std::uint32_t ticks_ = 0;
};

void Reading(const std::string& screen, ScreenImage frame) {
    benchmark::RegisterBenchmark(("reading/" + screen + "/ours").c_str(), [frame](benchmark::State& st) {
        FrameBackend backend(frame);
        InstantClock clock;
        GameSurface surface;
        surface.backend = &backend;
        surface.clock = &clock;
        surface.SetRenderWindow(WindowHandle{1});
        int disconnectCount = 0;
        surface.readingHook = [&disconnectCount](const ScreenImage& image) {
            disconnectCount += DisconnectBandCount(image);
        };
        for (auto _ : st) {
            const ColumnSignature s = ReadColourSignature(surface, 120, 40, 106, 16, kText);
            benchmark::DoNotOptimize(ReadNumber(s));
        }
        benchmark::DoNotOptimize(disconnectCount);
    })->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    Reading("typical", TypicalScreen());
    Reading("hostile", HostileScreen(kText));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
