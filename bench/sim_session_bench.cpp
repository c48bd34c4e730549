// How fast the headless runner plays: a session of the demo profile on the
// virtual clock, reported as game seconds per wall second (and captures per
// wall second).
#include <benchmark/benchmark.h>
#include <filesystem>

#include "sim/fault_injector.h"
#include "sim/sim_session.h"
#include "surface/clock.h"

namespace {

void BM_SimulatedSession(benchmark::State& state) {
    const int minutes = static_cast<int>(state.range(0));
    double virtualSeconds = 0, wallSeconds = 0, readings = 0;
    for (auto _ : state) {
        const std::int64_t start = zrv::UnixFromCivil(2026, 12, 14, 9, 0, 0);
        zrv::VirtualClock clock(start);
        zrv::sim::SessionOptions o;
        o.workDir = zrv::sim::PrepareWorkDir(ZRV_DEMO_PROFILE_DIR, 1);
        o.startUnix = start;
        o.minutes = minutes;
        zrv::sim::Fault f;
        zrv::sim::ParseFault("disconnect@" + std::to_string(minutes / 2), start, f);
        o.faults.push_back(f);
        zrv::sim::SessionSummary s;
        {
            zrv::sim::SimSession session(clock, o);
            s = session.Run();
        }
        std::error_code ec;
        std::filesystem::remove_all(o.workDir, ec);
        virtualSeconds += static_cast<double>(s.virtualSeconds);
        wallSeconds += s.wallSeconds;
        readings += static_cast<double>(s.readings);
    }
    state.counters["virtual_s_per_wall_s"] = wallSeconds > 0 ? virtualSeconds / wallSeconds : 0;
    state.counters["readings_per_wall_s"] = wallSeconds > 0 ? readings / wallSeconds : 0;
}
BENCHMARK(BM_SimulatedSession)->Arg(30)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One simulated day of the demo profile from 09:00 with a disconnection and
// a lost window, played once (a day takes tens of seconds to minutes).
void BM_SimulatedDay(benchmark::State& state) {
    constexpr int kMinutes = 24 * 60;
    double virtualSeconds = 0, wallSeconds = 0, readings = 0;
    for (auto _ : state) {
        const std::int64_t start = zrv::UnixFromCivil(2026, 12, 14, 9, 0, 0);
        zrv::VirtualClock clock(start);
        zrv::sim::SessionOptions o;
        o.workDir = zrv::sim::PrepareWorkDir(ZRV_DEMO_PROFILE_DIR, 1);
        o.startUnix = start;
        o.minutes = kMinutes;
        for (const char* fault : {"disconnect@480", "lose-window@960"}) {
            zrv::sim::Fault f;
            zrv::sim::ParseFault(fault, start, f);
            o.faults.push_back(f);
        }
        zrv::sim::SessionSummary s;
        {
            zrv::sim::SimSession session(clock, o);
            s = session.Run();
        }
        std::error_code ec;
        std::filesystem::remove_all(o.workDir, ec);
        virtualSeconds += static_cast<double>(s.virtualSeconds);
        wallSeconds += s.wallSeconds;
        readings += static_cast<double>(s.readings);
    }
    state.counters["virtual_s_per_wall_s"] = wallSeconds > 0 ? virtualSeconds / wallSeconds : 0;
    state.counters["wall_s_per_day"] = virtualSeconds > 0 ? wallSeconds * 86400 / virtualSeconds : 0;
    state.counters["readings_per_wall_s"] = wallSeconds > 0 ? readings / wallSeconds : 0;
}
BENCHMARK(BM_SimulatedDay)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
