/*
 * Reads fault descriptions and plays them into the game at their due times from a dedicated
 * thread. The thread walks a list sorted once at construction, sleeping on the shared clock
 * between entries and counting each fault it hands over. Stopping raises a flag, wakes the clock's
 * waiters and joins the thread.
 */
#include "sim/fault_injector.h"

#include <algorithm>
#include <charconv>
#include <future>

namespace zrv::sim {

bool ParseFault(const std::string& text, std::int64_t startUnix, Fault& out) {
    const std::size_t at = text.find('@');
    if (at == std::string::npos) return false;
    const std::string kind = text.substr(0, at);
    if (kind == "disconnect")
        out.kind = Fault::Disconnect;
    else if (kind == "lose-window")
        out.kind = Fault::LoseWindow;
    else
        return false;
    const char* first = text.data() + at + 1;
    const char* last = text.data() + text.size();
    long long minute = -1;
    const auto [end, ec] = std::from_chars(first, last, minute);
    // The whole remainder must be a number from 0 to 144000, that is 100 days. "disconnect@40"
    // gives startUnix + 2400, while "disconnect@40x" fails because parsing stops before the end.
    if (ec != std::errc() || end != last || first == last || minute < 0 || minute > 100LL * 24 * 60) return false;
    out.atUnix = startUnix + minute * 60;
    return true;
}

FaultInjector::FaultInjector(SimGame& game, Clock& clock, std::vector<Fault> faults)
    : game_(game), clock_(clock), faults_(std::move(faults)) {
    // Run goes through the list once and needs ascending times; the stable sort keeps faults of
    // the same second in the order given.
    std::stable_sort(faults_.begin(), faults_.end(),
                     [](const Fault& a, const Fault& b) { return a.atUnix < b.atUnix; });
}

FaultInjector::~FaultInjector() {
    Stop();
}

void FaultInjector::Start() {
    if (thread_.joinable() || faults_.empty()) return;
    stop_.store(false);
    // The thread registers with the clock before Start returns, so a
    // virtual clock never moves on without it. (The caller runs meanwhile,
    // which holds a virtual clock still.)
    // The promise travels with the thread: set_value may still be returning
    // when the wait below ends.
    std::promise<void> registered;
    std::future<void> ready = registered.get_future();
    thread_ = std::thread([this, registered = std::move(registered)]() mutable {
        ClockThread reg(clock_);
        registered.set_value();
        Run();
    });
    ready.wait();
}

void FaultInjector::Stop() {
    // Set before the notification, so a woken wait already finds its condition true.
    stop_.store(true);
    clock_.Notify();
    if (thread_.joinable()) thread_.join();
}

void FaultInjector::Run() {
    for (const Fault& f : faults_) {
        for (;;) {
            if (stop_.load()) return;
            const std::int64_t left = f.atUnix - clock_.UnixSeconds();
            // A fault already due is injected without waiting.
            if (left <= 0) break;
            // Waits last at most an hour, because 100 days in milliseconds (8,640,000,000) would
            // overflow 32 bits. A fault 5400 seconds away takes a wait of 3,600,000 ms, then one
            // for the rest.
            const std::uint32_t ms = static_cast<std::uint32_t>(std::min<std::int64_t>(left * 1000, 3600 * 1000));
            clock_.WaitFor(ms, [this] { return stop_.load(); });
        }
        if (f.kind == Fault::Disconnect)
            game_.InjectDisconnect();
        else
            game_.InjectLoseWindow();
        injected_.fetch_add(1);
    }
}

}  // namespace zrv::sim
