#include "sim/sim_session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/commands.h"
#include "engine/timed_exit.h"
#include "settings/ini_store.h"
#include "sim/engine_rig.h"
#include "sim/sim_game.h"

namespace zrv::sim {

namespace {
// Game events the summary keeps (their families are counted in full).
constexpr std::size_t kRecentEvents = 1000;

// The desktop as the runner shows it: every message box and notice is
// logged, then recorded by the rig's own desktop.
class LoggingDesktop final : public DesktopServices {
public:
    LoggingDesktop(DesktopServices& target, std::function<void(const std::string&)> log, std::function<void()> onClose)
        : target_(target), log_(std::move(log)), onClose_(std::move(onClose)) {}
    int MessageBox(const std::string& text) override {
        log_("message box: " + text);
        return target_.MessageBox(text);
    }
    void ShowTrayNotice(const std::string& text) override {
        log_("tray notice: " + text);
        target_.ShowTrayNotice(text);
    }
    bool SetClipboardText(const std::string& text) override {
        log_("clipboard: " + text);
        return target_.SetClipboardText(text);
    }
    void RemoveTrayIcon() override { target_.RemoveTrayIcon(); }
    void RequestShutdown(int delaySeconds, const std::string& message) override {
        log_("shutdown requested in " + std::to_string(delaySeconds) + " s (not carried out): " + message);
        target_.RequestShutdown(delaySeconds, message);
    }
    void CloseMainWindow() override {
        log_("the engine closes the program");
        target_.CloseMainWindow();
        onClose_();
    }

private:
    DesktopServices& target_;
    std::function<void(const std::string&)> log_;
    std::function<void()> onClose_;
};

// The first run of digits from `from` on, or -1.
int FirstNumber(const std::string& text, std::size_t from) {
    int n = 0;
    bool any = false;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            n = n * 10 + (c - '0');
            any = true;
        } else if (any) {
            break;
        }
    }
    return any ? n : -1;
}

// The number after "倒计时" (the status line's countdown), or -1.
int CountdownOf(const std::string& line, std::string* prefix) {
    static const std::string kMark = "倒计时";
    const std::size_t at = line.rfind(kMark);
    if (at == std::string::npos) {
        *prefix = line;
        return -1;
    }
    *prefix = line.substr(0, at);
    return FirstNumber(line, at + kMark.size());
}

// The seconds of a reconnection countdown in the address box, or -1.
int ReconnectSecondsOf(const std::string& text) {
    if (text.find("秒后重新连接") == std::string::npos) return -1;
    return FirstNumber(text, 0);
}

}  // namespace

struct SimSession::Impl {
    Clock& clock;
    SessionOptions opt;
    std::unique_ptr<EngineRig> rig;
    std::unique_ptr<SimGame> game;
    std::unique_ptr<FaultInjector> faults;
    std::unique_ptr<LoggingDesktop> desktop;

    std::mutex mutex;  // log order and the summary
    SessionSummary sum;
    std::atomic<bool> closeRequested{false};

    // What the poll saw last (user-interface thread only).
    int lastStep = 0;
    // Faults not yet recovered: when they happened and the reloads then.
    int faultsSeen = 0;
    std::vector<std::int64_t> openFaults;
    std::uint64_t reloadsAtFault = 0;
    std::int64_t dayOneEnd = 0;
    bool dayOneMeasured = false;
    bool lastRunning = false;
    std::uintptr_t lastAccepted = 0;
    int lastLevel = -1;
    // Status and address lines (the watchdog's thread).
    std::string lastStatusPrefix;
    int lastStatusCount = -1;
    bool inCountdown = false;

    Impl(Clock& c, SessionOptions o) : clock(c), opt(std::move(o)) {}

    void Log(const std::string& text) {
        const LocalTime t = clock.Now();
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "[%02d:%02d:%02d] ", t.hour, t.minute, t.second);
        std::lock_guard<std::mutex> lock(mutex);
        if (opt.log) opt.log(stamp + text);
    }

    void OnStatus(const std::string& line) {
        std::string prefix;
        const int count = CountdownOf(line, &prefix);
        bool show;
        {
            std::lock_guard<std::mutex> lock(mutex);
            show = opt.everyStatusLine || prefix != lastStatusPrefix ||
                   (count >= 0 && count % 30 == 0 && count != lastStatusCount);
            lastStatusPrefix = prefix;
            lastStatusCount = count;
        }
        if (show) Log("status: " + line);
    }

    void OnAddress(const std::string& text) {
        const int n = ReconnectSecondsOf(text);
        bool show;
        {
            std::lock_guard<std::mutex> lock(mutex);
            show = (n >= 0 && (!inCountdown || n == 1)) || (n < 0 && inCountdown);
            inCountdown = n >= 0;
        }
        if (show) Log("address box: " + text);
    }

    // A fault is over when the game runs again on a fresh page and the
    // automation is back on it.
    void TrackFaults() {
        const std::int64_t now = clock.UnixSeconds();
        const int injected = faults ? faults->Injected() : 0;
        if (injected > faultsSeen) {
            if (openFaults.empty()) reloadsAtFault = game->Reloads();
            openFaults.insert(openFaults.end(), static_cast<std::size_t>(injected - faultsSeen), now);
            faultsSeen = injected;
        }
        if (!openFaults.empty() && game->Reloads() > reloadsAtFault && !game->Disconnected() && rig->game.Render() &&
            rig->ctx.surface.LastAccepted() == rig->game.Render() && rig->ctx.state.running.load()) {
            std::lock_guard<std::mutex> lock(mutex);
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

    void Poll() {
        TrackFaults();
        EngineContext& ctx = rig->ctx;
        const int level = ctx.state.playerLevel.load();
        if (level != lastLevel) {
            if (level > 0) Log("player level read: " + std::to_string(level));
            lastLevel = level;
        }
        const std::uintptr_t accepted = ctx.surface.LastAccepted().value;
        if (accepted != lastAccepted) {
            lastAccepted = accepted;
            if (accepted != 0) Log("game window found");
        }
        const bool running = ctx.state.running.load();
        if (running != lastRunning) {
            lastRunning = running;
            if (running) {
                ++sum.automationStarts;
                Log("automation started");
            } else {
                Log("automation stopped");
            }
        }
        const int step = ctx.step.load();
        if (step != lastStep) {
            const int from = lastStep;
            lastStep = step;
            if (from >= 1 && from <= 35 && step > from) sum.steps += std::min(step, 36) - from;
            if (from >= 100 && from <= 104) ++sum.steps;
            if (from <= 35 && step >= 36 && step < 100) {
                ++sum.cycles;
                Log("cycle " + std::to_string(sum.cycles) + " done: idle phase until the health check");
            }
            if (from >= 36 && from != 100 && step == 1 && running) Log("health check passed: next cycle");
            if (step >= 100 && step <= 104) Log("special step " + std::to_string(step));
            // A special step is over in one turn; the idle step after it
            // (199) stays long enough to be seen.
            if (step == 199 && (from < 100 || from > 104)) {
                ++sum.steps;
                Log("special step done: idle until the health check");
            }
        }
    }
};

SimSession::SimSession(Clock& clock, SessionOptions options)
    : impl_(std::make_unique<Impl>(clock, std::move(options))) {
    Impl& m = *impl_;
    EngineRigOptions ro;
    ro.playerLevel = -1;
    ro.seed = m.opt.seed;
    ro.synchronousControls = true;
    m.rig = std::make_unique<EngineRig>(clock, m.opt.workDir, ro);
    m.game = std::make_unique<SimGame>(m.rig->game, clock, m.opt.seed);
    RegisterGameScreens(*m.game);
    m.game->Attach();
    SimGame* game = m.game.get();
    m.rig->SetReloadHook([game] { game->Reloaded(); });
    m.game->SetEventSink([&m](const GameEvent& e) {
        m.Log(e.text);
        std::lock_guard<std::mutex> lock(m.mutex);
        m.sum.events.push_back(e.text);
        ++m.sum.eventCount;
        if (m.sum.events.size() > 2 * kRecentEvents)
            m.sum.events.erase(m.sum.events.begin(), m.sum.events.end() - kRecentEvents);
        const std::size_t colon = e.text.find(':');
        if (colon != std::string::npos && colon > 0) ++m.sum.eventsByFamily[e.text.substr(0, colon)];
    });
    m.desktop = std::make_unique<LoggingDesktop>(
        m.rig->desktop, [&m](const std::string& s) { m.Log(s); },
        [&m] {
            m.closeRequested.store(true);
            m.rig->ui.Post([] {});
        });
    m.rig->ctx.desktop = m.desktop.get();
    m.rig->buttons.SetStatusObserver([&m](const std::string& s) { m.OnStatus(s); });
    m.rig->buttons.SetAddressObserver([&m](const std::string& s) { m.OnAddress(s); });
    m.faults = std::make_unique<FaultInjector>(*m.game, clock, m.opt.faults);
    // The settings files are ours for the run: their stamps are looked at
    // once a game second.
    IniStore::SetStampInterval(1000, [&clock] { return static_cast<std::uint64_t>(clock.TickCount()); });
}

SimSession::~SimSession() {
    if (impl_->faults) impl_->faults->Stop();
    if (impl_->rig) impl_->rig->Destroy();
    IniStore::SetStampInterval(0, nullptr);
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
    const std::int64_t end = m.opt.startUnix + static_cast<std::int64_t>(m.opt.minutes) * 60;
    m.sum.peakRssStartKb = PeakResidentKb();
    m.dayOneEnd = start + 86400;

    rig.profiles.StartUp();
    if (m.opt.armTimedStart) {
        const LocalTime t = m.clock.Now();
        ArmTimedStart(rig.ctx, t.hour, t.minute);
    }
    m.faults->Start();
    m.Log("opening the game page");
    if (!rig.OpenGame(120000)) m.Log("the game window did not show");
    if (!m.opt.armTimedStart && !rig.ctx.state.running.load()) {
        m.Log("pressing start");
        StartCommand(rig.ctx);
    }
    // The account below looks at the engine's state once a virtual second;
    // timers and posted work wake the loop in between.
    rig.ui.SetPollPeriod(1000);
    rig.RunUntil(
        [&] {
            m.Poll();
            return m.closeRequested.load() || m.clock.UnixSeconds() >= end;
        },
        static_cast<std::uint64_t>(m.opt.minutes) * 60000u + 600000u);
    // Played until here; winding the threads down may move the virtual
    // clock on to their last wake-ups.
    const std::int64_t played = m.clock.UnixSeconds() - start;
    m.Poll();
    m.faults->Stop();
    rig.Destroy();
    m.Poll();

    SessionSummary s;
    {
        std::lock_guard<std::mutex> lock(m.mutex);
        s = m.sum;
    }
    s.virtualSeconds = played;
    s.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    s.clicks = rig.game.ClickCount();
    s.readings = rig.game.CaptureCount();
    s.frameCopies = rig.game.FrameCopies();
    s.reloads = m.game->Reloads();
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
