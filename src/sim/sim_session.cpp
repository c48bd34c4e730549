/*
 * Runs the engine and the simulated game against one shared clock and boils the run down to a
 * summary. The constructor builds the parts and joins them by callbacks: game events, status lines
 * and desktop calls flow into the log, the observer and the summary. Run then starts the profiles,
 * the faults and the page, and lets the rig's loop turn while a check on each pass tracks faults
 * and looks for the end. The counters are read after the faults are stopped and the rig destroyed,
 * so a session plays once.
 */
#include "sim/sim_session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/commands.h"
#include "engine/error_report.h"
#include "engine/run_log.h"
#include "engine/timed_exit.h"
#include "png/png_file.h"
#include "settings/ini_store.h"
#include "sim/engine_rig.h"
#include "sim/sim_game.h"
#include "surface/frame_ring.h"

namespace zrv::sim {

namespace {
// Game events the summary keeps (their families are counted in full).
constexpr std::size_t kRecentEvents = 1000;
}  // namespace

// Members are destroyed in reverse order, so the game, the observer and the desktop wrapper go
// before the rig they are built on. The rig's context in turn points at the log, the reports, the
// frames and the wrapper, which are gone by then; that is why the session's destructor winds the
// rig down first.
struct SimSession::Impl {
    Clock& clock;
    SessionOptions opt;
    std::unique_ptr<EngineRig> rig;
    std::unique_ptr<SimGame> game;
    std::unique_ptr<FaultInjector> faults;
    std::unique_ptr<RunLog> log;
    std::unique_ptr<RunObserver> observer;
    std::unique_ptr<LoggingDesktop> desktop;
    std::unique_ptr<ErrorReports> reports;
    FrameRing frames;

    // Guards sum, which the event sink and TrackFaults write and Run copies at the end. The fault
    // fields below need no lock: they are touched by Run and by the TrackFaults it calls from its
    // loop.
    std::mutex mutex;  // the summary
    SessionSummary sum;
    std::atomic<bool> closeRequested{false};

    // Faults not yet recovered: when they happened and the reloads then.
    int faultsSeen = 0;
    std::vector<std::int64_t> openFaults;
    std::uint64_t reloadsAtFault = 0;
    std::int64_t dayOneEnd = 0;
    bool dayOneMeasured = false;

    Impl(Clock& c, SessionOptions o) : clock(c), opt(std::move(o)) {}

    void Log(const std::string& text) { log->Write(text); }

    // A fault is over when the game runs again on a fresh page and the
    // automation is back on it.
    void TrackFaults() {
        const std::int64_t now = clock.UnixSeconds();
        const int injected = faults ? faults->Injected() : 0;
        // Works on the difference since the last pass: with 1 fault seen and 3 injected, two
        // entries with the same time are added. The reload baseline is taken for the first open
        // fault only, so faults that pile up are closed together by one recovery.
        if (injected > faultsSeen) {
            if (openFaults.empty()) reloadsAtFault = game->Reloads();
            openFaults.insert(openFaults.end(), static_cast<std::size_t>(injected - faultsSeen), now);
            faultsSeen = injected;
        }
        // A reload alone is not enough. The engine's last accepted window must be the current
        // render window, or a running flag left from the old page would pass for a recovery.
        if (!openFaults.empty() && game->Reloads() > reloadsAtFault && !game->Disconnected() && rig->game.Render() &&
            rig->ctx.surface.LastAccepted() == rig->game.Render() && rig->ctx.state.running.load()) {
            std::lock_guard<std::mutex> lock(mutex);
            // Each open fault ends at the same moment: faults at 100 and 130 that are over at 190
            // add 2 recoveries and a longest time of 90.
            for (const std::int64_t at : openFaults) {
                ++sum.faultsRecovered;
                sum.longestRecoverySeconds = std::max(sum.longestRecoverySeconds, now - at);
            }
            openFaults.clear();
        }
        if (!dayOneMeasured && now >= dayOneEnd) {
            dayOneMeasured = true;
            std::lock_guard<std::mutex> lock(mutex);
            sum.peakRssDayOneKb = PeakResidentKb();
        }
    }
};

// Nothing plays yet; Run starts the engine. The log comes before the observer and the desktop
// wrapper that write to it. The callbacks keep a reference to the Impl, which stays valid because
// the Impl sits on the heap for the session's whole life.
SimSession::SimSession(Clock& clock, SessionOptions options)
    : impl_(std::make_unique<Impl>(clock, std::move(options))) {
    Impl& m = *impl_;
    EngineRigOptions ro;
    ro.playerLevel = -1;
    ro.seed = m.opt.seed;
    ro.synchronousControls = true;
    m.rig = std::make_unique<EngineRig>(clock, m.opt.workDir, ro);
    std::function<void(const std::string&)> print = m.opt.log;
    m.log = std::make_unique<RunLog>(
        clock, m.opt.workDir / kRunLogFileName, [print](const LocalTime& t, const std::string& text) {
            if (!print) return;
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, "[%02d:%02d:%02d] ", t.hour, t.minute, t.second);
            print(stamp + text);
        });
    m.observer = std::make_unique<RunObserver>(m.rig->ctx, *m.log);
    m.observer->SetEveryStatusLine(m.opt.everyStatusLine);
    m.reports = std::make_unique<ErrorReports>(clock, m.opt.workDir / kErrorFolderName, WritePngFile);
    m.rig->ctx.log = m.log.get();
    m.rig->ctx.reports = m.reports.get();
    m.rig->ctx.surface.frames = &m.frames;
    m.game = std::make_unique<SimGame>(m.rig->game, clock, m.opt.seed);
    RegisterGameScreens(*m.game);
    m.game->Attach();
    SimGame* game = m.game.get();
    // The rig has already put the new render window on the surface at this point, so the game is
    // told with Reloaded; Reload would make another window.
    m.rig->SetReloadHook([game] { game->Reloaded(); });
    m.game->SetEventSink([&m](const GameEvent& e) {
        m.Log(e.text);
        std::lock_guard<std::mutex> lock(m.mutex);
        m.sum.events.push_back(e.text);
        ++m.sum.eventCount;
        // Trimming waits until the list is twice the limit, so the erase is rare: the 2001st event
        // drops the oldest 1001 and leaves 1000. eventCount is not affected.
        if (m.sum.events.size() > 2 * kRecentEvents)
            m.sum.events.erase(m.sum.events.begin(), m.sum.events.end() - kRecentEvents);
        const std::size_t colon = e.text.find(':');
        if (colon != std::string::npos && colon > 0) ++m.sum.eventsByFamily[e.text.substr(0, colon)];
    });
    m.desktop = std::make_unique<LoggingDesktop>(m.rig->desktop, *m.log, [&m] {
        // The flag is set before the empty job is posted: the job wakes the loop, whose check then
        // finds the flag without waiting for the next poll.
        m.closeRequested.store(true);
        m.rig->ui.Post([] {});
    });
    m.rig->ctx.desktop = m.desktop.get();
    m.rig->buttons.SetStatusObserver([&m](const std::string& s) { m.observer->OnStatus(s); });
    m.rig->buttons.SetAddressObserver([&m](const std::string& s) { m.observer->OnAddress(s); });
    m.faults = std::make_unique<FaultInjector>(*m.game, clock, m.opt.faults);
    // The settings files are ours for the run: their stamps are looked at
    // once a game second.
    m.rig->store.SetStampInterval(1000, [&clock] { return static_cast<std::uint64_t>(clock.TickCount()); });
}

// Faults stop first, so that none strikes a rig that is winding down. After a Run both Stop and
// Destroy are called here a second time, so they must bear repetition.
SimSession::~SimSession() {
    if (impl_->faults) impl_->faults->Stop();
    if (impl_->rig) impl_->rig->Destroy();
    if (impl_->rig) impl_->rig->store.SetStampInterval(0, nullptr);
}

SimGame& SimSession::Game() {
    return *impl_->game;
}

EngineRig& SimSession::Rig() {
    return *impl_->rig;
}

ScreenImage SimSession::LastFrame() const {
    return impl_->rig->game.Snapshot();
}

SessionSummary SimSession::Run() {
    Impl& m = *impl_;
    EngineRig& rig = *m.rig;
    const auto wallStart = std::chrono::steady_clock::now();
    const std::int64_t start = m.clock.UnixSeconds();
    // Counted from the requested start, not from the clock's present time: 120 minutes end at
    // startUnix + 7200, even if the clock is already past startUnix.
    const std::int64_t end = m.opt.startUnix + static_cast<std::int64_t>(m.opt.minutes) * 60;
    m.sum.peakRssStartKb = PeakResidentKb();
    m.dayOneEnd = start + 86400;

    rig.profiles.StartUp();
    RegisterLogSecrets(rig.ctx);
    if (m.opt.armTimedStart) {
        const LocalTime t = m.clock.Now();
        ArmTimedStart(rig.ctx, t.hour, t.minute);
    }
    m.faults->Start();
    m.Log("opening the game page");
    // A page that does not show is logged and the run goes on, so its summary still comes out.
    if (!rig.OpenGame(120000)) m.Log("the game window did not show");
    if (!m.opt.armTimedStart && !rig.ctx.state.running.load()) {
        m.Log("pressing start");
        StartCommand(rig.ctx);
    }
    // The account below looks at the engine's state once a virtual second;
    // timers and posted work wake the loop in between.
    rig.ui.SetPollPeriod(1000);
    // The check normally ends the loop. The limit is a backstop ten minutes beyond the playing
    // time: 120 minutes give 7200000 + 600000 milliseconds.
    rig.RunUntil(
        [&] {
            m.TrackFaults();
            m.observer->Poll();
            return m.closeRequested.load() || m.clock.UnixSeconds() >= end;
        },
        static_cast<std::uint64_t>(m.opt.minutes) * 60000u + 600000u);
    // Played until here; winding the threads down may move the virtual
    // clock on to their last wake-ups.
    const std::int64_t played = m.clock.UnixSeconds() - start;
    m.observer->Poll();
    m.faults->Stop();
    rig.Destroy();
    // Polled once more after the threads have ended, to take in what they did while stopping.
    m.observer->Poll();

    SessionSummary s;
    {
        std::lock_guard<std::mutex> lock(m.mutex);
        s = m.sum;
    }
    const RunCounts counts = m.observer->Counts();
    s.automationStarts = counts.automationStarts;
    s.cycles = counts.cycles;
    s.steps = counts.steps;
    s.reports = m.reports->Written();
    s.logFile = m.log->File();
    s.virtualSeconds = played;
    s.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    s.clicks = rig.game.ClickCount();
    s.readings = rig.game.CaptureCount();
    s.frameCopies = rig.game.FrameCopies();
    s.reloads = m.game->Reloads();
    for (const StrayClick& c : m.game->StrayClicks())
        s.strayClicks.push_back(std::to_string(c.x) + "," + std::to_string(c.y) + " on " + c.where);
    s.faultsInjected = m.faults->Injected();
    s.playerLevel = rig.ctx.state.playerLevel.load();
    s.closedByEngine = m.closeRequested.load();
    s.messageBoxes = rig.desktop.MessageBoxes();
    s.notices = rig.desktop.TrayNotices();
    s.messageBoxCount = rig.desktop.MessageBoxCount();
    s.peakRssEndKb = PeakResidentKb();
    if (s.peakRssDayOneKb == 0) s.peakRssDayOneKb = s.peakRssEndKb;
    s.noticeCount = rig.desktop.TrayNoticeCount();
    return s;
}

// For a line such as "VmHWM:   5120 kB" the first six characters are cut off, the stream skips the
// blanks and reading stops at the unit, giving 5120. Without the file the loop never runs and the
// result is 0.
std::uint64_t PeakResidentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) != 0) continue;
        std::istringstream fields(line.substr(6));
        std::uint64_t kb = 0;
        fields >> kb;
        return kb;
    }
    return 0;
}

std::filesystem::path PrepareWorkDir(const std::filesystem::path& profileDir, std::uint32_t seed) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(profileDir, ec)) return {};
    // The clock's ticks in the name keep two runs with the same seed out of each other's folder.
    // Subfolders of the profile are not copied.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const fs::path dir =
        fs::temp_directory_path(ec) / ("zrvtool-sim-" + std::to_string(seed) + "-" + std::to_string(stamp));
    if (ec) return {};
    fs::create_directories(dir, ec);
    if (ec) return {};
    for (const auto& entry : fs::directory_iterator(profileDir, ec)) {
        if (!entry.is_regular_file()) continue;
        fs::copy_file(entry.path(), dir / entry.path().filename(), fs::copy_options::overwrite_existing, ec);
        if (ec) return {};
    }
    return dir;
}

}  // namespace zrv::sim
