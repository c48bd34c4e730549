// Faults of the outside world at set game times: the server drops the
// connection, or the page loses the movie. A thread of its own waits for
// each moment on the game's clock (it takes part in a virtual clock like the
// engine's threads) and hands the fault to the game.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "sim/sim_game.h"
#include "surface/clock.h"

namespace zrv::sim {

struct Fault {
    enum Kind { Disconnect, LoseWindow };
    Kind kind = Disconnect;
    std::int64_t atUnix = 0;  // game time, seconds since 1970
};

// "disconnect@40" or "lose-window@90": the fault and its minute after
// `startUnix`. False on anything else.
bool ParseFault(const std::string& text, std::int64_t startUnix, Fault& out);

class FaultInjector {
public:
    FaultInjector(SimGame& game, Clock& clock, std::vector<Fault> faults);
    ~FaultInjector();
    FaultInjector(const FaultInjector&) = delete;
    FaultInjector& operator=(const FaultInjector&) = delete;

    void Start();
    // Ends the thread (faults not yet due are dropped).
    void Stop();
    int Injected() const { return injected_.load(); }

private:
    void Run();
    SimGame& game_;
    Clock& clock_;
    std::vector<Fault> faults_;
    std::atomic<bool> stop_{false};
    std::atomic<int> injected_{0};
    std::thread thread_;
};

}  // namespace zrv::sim
