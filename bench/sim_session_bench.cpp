// How fast the headless runner plays: sessions of the demo profile on the
// virtual clock, reported as game seconds per wall second, the wall seconds
// a whole day would take at that pace, captures per wall second, frames
// copied and thread hand-offs per capture. Every
// benchmark here reports the same counters (the CSV output needs that).
#include <benchmark/benchmark.h>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "sim/fault_injector.h"
#include "sim/sim_session.h"
#include "surface/clock.h"

namespace {

// Plays `minutes` from 09:00 with the given faults ("disconnect@M", ...).
void PlaySessions(benchmark::State& state, int minutes, std::initializer_list<std::string> faults) {
    double virtualSeconds = 0, wallSeconds = 0, readings = 0, copies = 0, handoffs = 0;
    for (auto _ : state) {
        const std::int64_t start = zrv::UnixFromCivil(2026, 12, 14, 9, 0, 0);
        zrv::VirtualClock clock(start);
        zrv::sim::SessionOptions o;
        o.workDir = zrv::sim::PrepareWorkDir(ZRV_DEMO_PROFILE_DIR, 1);
        o.startUnix = start;
        o.minutes = minutes;
        for (const std::string& fault : faults) {
            zrv::sim::Fault f;
            if (zrv::sim::ParseFault(fault, start, f)) o.faults.push_back(f);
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
        copies += static_cast<double>(s.frameCopies);
        handoffs += static_cast<double>(clock.Wakeups());
    }
    state.counters["virtual_s_per_wall_s"] = wallSeconds > 0 ? virtualSeconds / wallSeconds : 0;
    state.counters["wall_s_per_day"] = virtualSeconds > 0 ? wallSeconds * 86400 / virtualSeconds : 0;
    state.counters["readings_per_wall_s"] = wallSeconds > 0 ? readings / wallSeconds : 0;
    // Where the wall time goes, in counts: frames copied per reading (the
    // rest found their picture in the buffer) and thread hand-offs of the
    // virtual clock per reading.
    state.counters["frame_copies_per_reading"] = readings > 0 ? copies / readings : 0;
    state.counters["handoffs_per_reading"] = readings > 0 ? handoffs / readings : 0;
    state.counters["peak_rss_mb"] = static_cast<double>(zrv::sim::PeakResidentKb()) / 1024.0;
}

void BM_SimulatedSession(benchmark::State& state) {
    const int minutes = static_cast<int>(state.range(0));
    PlaySessions(state, minutes, {"disconnect@" + std::to_string(minutes / 2)});
}
BENCHMARK(BM_SimulatedSession)->Arg(30)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One simulated day with a disconnection and a lost window, played once: a
// day takes from seconds to minutes.
void BM_SimulatedDay(benchmark::State& state) {
    PlaySessions(state, 24 * 60, {"disconnect@480", "lose-window@960"});
}
BENCHMARK(BM_SimulatedDay)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
