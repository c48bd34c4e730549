/*
 * Turns engine events into stamped, masked lines that go to memory, to a rotating file and to an
 * optional echo. RunLog::Write is the one way in. RunObserver compares what it polls or is told
 * with what it saw last and writes only selected changes, while LoggingDesktop and ObservedButtons
 * wrap the real services, pass each call on and report it. The observer decides under its own
 * mutex but writes after releasing it, so it never holds its lock while waiting for the log's.
 */
#include "engine/run_log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "engine/engine_context.h"
#include "settings/settings_schema.h"

namespace zrv {

namespace fs = std::filesystem;

namespace {

// The first run of digits from `from` on, or -1.
int FirstNumber(const std::string& text, std::size_t from) {
    int n = 0;
    bool any = false;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            // Further digits are ignored once n has nine of them, which keeps it inside a 32-bit
            // int: "1234567890" gives 123456789.
            if (n < 100000000) n = n * 10 + (c - '0');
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
    // The last mark counts. The text before it becomes the prefix OnStatus compares, so a ticking
    // number alone does not look like a new status; without a mark the whole line is the prefix.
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

fs::path OldFile(const fs::path& file, int n) {
    fs::path old = file;
    // Appends to the name itself; the / operator would make a path inside a directory called like
    // the log.
    old += "." + std::to_string(n);
    return old;
}

}  // namespace

// ---- RunLog ----

RunLog::RunLog(Clock& clock, fs::path file, Echo echo)
    : clock_(clock), file_(std::move(file)), echo_(std::move(echo)) {}

std::string RunLog::Stamp(const LocalTime& t) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return stamp;
}

// Affects later lines only: what is already in the file or in the recent lines stays as written. A
// repeated secret is dropped, so registering again does no harm.
void RunLog::AddSecret(const std::string& secret) {
    if (secret.size() < 2 || secret == "0") return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (std::find(secrets_.begin(), secrets_.end(), secret) != secrets_.end()) return;
    secrets_.push_back(secret);
    // The longest first, so that a secret inside another is masked whole.
    std::sort(secrets_.begin(), secrets_.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
}

void RunLog::SetRotateBytes(std::uintmax_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    rotateBytes_ = bytes;
}

// Reads the secrets without locking, so the caller must hold the mutex, as Write does. The search
// goes on behind the inserted mask; otherwise a secret such as "**" would be found in its own mask
// and the loop would not end.
std::string RunLog::Mask(std::string text) const {
    for (const std::string& secret : secrets_) {
        for (std::size_t at = text.find(secret); at != std::string::npos;
             at = text.find(secret, at + std::char_traits<char>::length(kSecretMask))) {
            text.replace(at, secret.size(), kSecretMask);
        }
    }
    return text;
}

void RunLog::Write(const std::string& text) {
    const LocalTime t = clock_.Now();
    std::string clean = text;
    std::replace(clean.begin(), clean.end(), '\n', ' ');
    std::replace(clean.begin(), clean.end(), '\r', ' ');
    // One lock for the file and the echo: both see the lines in one order.
    std::lock_guard<std::mutex> lock(mutex_);
    clean = Mask(std::move(clean));
    // The stamp is joined after masking, so a secret such as "20" cannot blot out part of the
    // date. The echo gets the time separately and the text without a stamp.
    std::string line = Stamp(t) + " " + clean;
    recent_.push_back(line);
    while (recent_.size() > kRunLogRecentLines) recent_.pop_front();
    if (!file_.empty()) Append(line);
    if (echo_) echo_(t, clean);
}

void RunLog::Append(const std::string& line) {
    std::error_code ec;
    // The size is asked from the disk once, at the first line, and counted from then on; a file
    // that does not exist yet counts as 0.
    if (!sizeKnown_) {
        const std::uintmax_t size = fs::file_size(file_, ec);
        size_ = ec ? 0 : size;
        sizeKnown_ = true;
    }
    // The 1 is the line break. With a limit of 100 and 90 bytes written, a line of 9 still fits
    // and one of 10 rotates first. An empty file is not rotated, so a line longer than the limit
    // is still written whole.
    if (size_ > 0 && size_ + line.size() + 1 > rotateBytes_) Rotate();
    // Binary mode keeps the line break at one byte on Windows too, as the size count assumes.
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    if (!out) return;  // a log that cannot be written never stops the run
    out << line << '\n';
    out.flush();
    if (out) size_ += line.size() + 1;
}

void RunLog::Rotate() {
    std::error_code ec;
    fs::remove(OldFile(file_, kRunLogOldFiles), ec);
    // Goes from the oldest down so that each target name is free: .3 is removed, .2 becomes .3, .1
    // becomes .2, and then the current file becomes .1. File errors are ignored here, so a failed
    // move does not stop the run.
    for (int n = kRunLogOldFiles - 1; n >= 1; --n) {
        if (fs::exists(OldFile(file_, n), ec)) fs::rename(OldFile(file_, n), OldFile(file_, n + 1), ec);
    }
    fs::rename(file_, OldFile(file_, 1), ec);
    size_ = 0;
}

std::vector<std::string> RunLog::RecentLines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {recent_.begin(), recent_.end()};
}

// ---- RunObserver ----

RunObserver::RunObserver(EngineContext& ctx, RunLog& log) : ctx_(ctx), log_(log) {}

// Compares the current state with the last poll, so a change that comes and goes between two polls
// leaves no line.
void RunObserver::Poll() {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const int level = ctx_.state.playerLevel.load();
        if (level != lastLevel_) {
            if (level > 0) lines.push_back("player level read: " + std::to_string(level));
            lastLevel_ = level;
        }
        const std::uintptr_t accepted = ctx_.surface.LastAccepted().value;
        if (accepted != lastAccepted_) {
            // A lost window (0) is remembered silently, so finding one again is logged again.
            lastAccepted_ = accepted;
            if (accepted != 0) lines.push_back("game window found");
        }
        const bool running = ctx_.state.running.load();
        if (running != lastRunning_) {
            lastRunning_ = running;
            if (running) {
                ++counts_.automationStarts;
                lines.push_back("automation started");
            } else {
                lines.push_back("automation stopped");
            }
        }
        const int step = ctx_.step.load();
        if (step != lastStep_) {
            const int from = lastStep_;
            lastStep_ = step;
            // Polls can miss steps, so the whole jump is added: 5 to 8 counts 3. The cap at 36
            // counts only task steps: 34 to 37 adds 2, for 34 and 35.
            if (from >= 1 && from <= 35 && step > from) counts_.steps += std::min(step, 36) - from;
            if (from >= 100 && from <= 104) ++counts_.steps;
            if (from <= 35 && step >= 36 && step < 100) {
                ++counts_.cycles;
                lines.push_back("cycle " + std::to_string(counts_.cycles) + " done: idle phase until the health check");
            }
            if (from >= 36 && from != 100 && step == 1 && running) lines.push_back("health check passed: next cycle");
            if (step >= 100 && step <= 104) lines.push_back("special step " + std::to_string(step));
            // A special step is over in one turn; the idle step after it
            // (199) stays long enough to be seen.
            if (step == 199 && (from < 100 || from > 104)) {
                ++counts_.steps;
                lines.push_back("special step done: idle until the health check");
            }
        }
    }
    for (const std::string& line : lines) log_.Write(line);
}

// With unchanged names, a countdown from 90 logs 90, stays silent from 89 to 61 and logs 60. The
// comparison with the last count keeps a repeated 60 from being logged twice.
void RunObserver::OnStatus(const std::string& line) {
    std::string prefix;
    const int count = CountdownOf(line, &prefix);
    bool show;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        show = everyStatusLine_ || prefix != lastStatusPrefix_ ||
               (count >= 0 && count % 30 == 0 && count != lastStatusCount_);
        lastStatusPrefix_ = prefix;
        lastStatusCount_ = count;
    }
    if (show) log_.Write("status: " + line);
}

void RunObserver::OnAddress(const std::string& text) {
    const int n = ReconnectSecondsOf(text);
    bool show;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // For a countdown 5, 4, 3, 2, 1 followed by a normal address, this logs 5, 1 and that
        // address. Address changes outside a countdown are not logged.
        show = (n >= 0 && (!inCountdown_ || n == 1)) || (n < 0 && inCountdown_);
        inCountdown_ = n >= 0;
    }
    if (show) log_.Write("address box: " + text);
}

RunCounts RunObserver::Counts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return counts_;
}

// ---- LoggingDesktop ----

int LoggingDesktop::MessageBox(const std::string& text) {
    log_.Write("message box: " + text);
    return target_.MessageBox(text);
}

void LoggingDesktop::ShowTrayNotice(const std::string& text) {
    log_.Write("tray notice: " + text);
    target_.ShowTrayNotice(text);
}

bool LoggingDesktop::SetClipboardText(const std::string& text) {
    // Masking touches only the log's copy; the clipboard gets the full text.
    log_.Write("clipboard: " + text);
    return target_.SetClipboardText(text);
}

void LoggingDesktop::RequestShutdown(int delaySeconds, const std::string& message) {
    log_.Write("shutdown requested in " + std::to_string(delaySeconds) + " s: " + message);
    target_.RequestShutdown(delaySeconds, message);
}

void LoggingDesktop::CloseMainWindow() {
    log_.Write("the engine closes the program");
    target_.CloseMainWindow();
    // Called after the target was told to close; the callback is optional.
    if (onClose_) onClose_();
}

// ---- ObservedButtons ----

void ObservedButtons::SetAddressText(const std::string& text) {
    target_.SetAddressText(text);
    observer_.OnAddress(text);
}

void ObservedButtons::ShowStatusLine(const std::string& text) {
    target_.ShowStatusLine(text);
    bool changed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        changed = text != lastStatus_;
        lastStatus_ = text;
    }
    if (changed) observer_.OnStatus(text);
    // Polls even when the text is unchanged, since the step or the run state may have moved on
    // under the same status line.
    observer_.Poll();
}

// ---- engine events ----

void LogEvent(EngineContext& ctx, const std::string& text) {
    if (ctx.log) ctx.log->Write(text);
}

}  // namespace zrv

namespace zrv {

// Does nothing unless log, profiles and store are all set. It covers only the profile current at
// the call, so it has to run again after a switch or a password change; secrets added earlier stay
// masked.
void RegisterLogSecrets(EngineContext& ctx) {
    if (!ctx.log || !ctx.profiles || !ctx.store) return;
    ctx.log->AddSecret(ctx.profiles->ReadAccount().password);
    ctx.log->AddSecret(
        ctx.store->ReadWholeString(ctx.profiles->ProfilePath(), ini::account::kSection, ini::account::kPassword));
}

}  // namespace zrv
