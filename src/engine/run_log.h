// The run log: zrvtool.log beside the program, what the player reads to see
// what happened while nobody watched. One line per event, local time first,
// UTF-8, appended; at 5 MB the file moves to zrvtool.log.1 (the older ones
// to .2 and .3, the oldest is dropped). The newest 500 lines are also kept
// in memory for the error reports.
//
// Secrets never reach the file: every text registered as a secret (the game
// password and its stored protected form) is masked in each line.
//
// RunObserver turns what the engine shows (run state, step, status line,
// address box, message boxes and notices) into log lines; the engine writes
// its own events (restart chains and their causes, daily resets, timed start
// and exit) through LogEvent.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/seams.h"
#include "surface/clock.h"

namespace zrv {

struct EngineContext;

inline constexpr const char* kRunLogFileName = "zrvtool.log";
inline constexpr std::uintmax_t kRunLogRotateBytes = 5u * 1024u * 1024u;
inline constexpr int kRunLogOldFiles = 3;
inline constexpr std::size_t kRunLogRecentLines = 500;
inline constexpr const char* kSecretMask = "******";

class RunLog {
public:
    // Also called with every line (after masking), for a console; under the
    // log's lock, so it must not write to the log itself.
    using Echo = std::function<void(const LocalTime& time, const std::string& text)>;

    // `file` empty: no file, only the recent lines and the echo.
    RunLog(Clock& clock, std::filesystem::path file, Echo echo = {});
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    // One event; line breaks in `text` become spaces. Any thread.
    void Write(const std::string& text);
    // Masks `secret` in every later line (ignored when shorter than 2 bytes,
    // or "0", the value of a missing key).
    void AddSecret(const std::string& secret);
    // The newest lines as written to the file, oldest first.
    std::vector<std::string> RecentLines() const;
    const std::filesystem::path& File() const { return file_; }
    // Rotation size, for tests.
    void SetRotateBytes(std::uintmax_t bytes);

    // "2026-12-14 09:40:01"
    static std::string Stamp(const LocalTime& t);

private:
    std::string Mask(std::string text) const;
    void Append(const std::string& line);
    void Rotate();

    Clock& clock_;
    std::filesystem::path file_;
    Echo echo_;
    mutable std::mutex mutex_;
    std::vector<std::string> secrets_;
    std::deque<std::string> recent_;
    std::uintmax_t rotateBytes_ = kRunLogRotateBytes;
    std::uintmax_t size_ = 0;
    bool sizeKnown_ = false;
};

// What the observer counted while it watched.
struct RunCounts {
    int automationStarts = 0;
    int cycles = 0;
    int steps = 0;
};

// Watches the engine context from outside and logs the changes: the game
// window found, the player level read, automation started and stopped,
// cycles, special steps, status lines, reconnection countdowns.
class RunObserver {
public:
    RunObserver(EngineContext& ctx, RunLog& log);

    // Looks at the run state, the step and the render window. Any thread.
    void Poll();
    // A new status line. Logged when the task names change and every 30
    // counts of the countdown (or every change with `everyStatusLine`).
    void OnStatus(const std::string& line);
    // A new address box text: the first and last second of a countdown and
    // its end.
    void OnAddress(const std::string& text);
    void SetEveryStatusLine(bool on) { everyStatusLine_ = on; }
    RunCounts Counts() const;

private:
    EngineContext& ctx_;
    RunLog& log_;
    mutable std::mutex mutex_;
    bool everyStatusLine_ = false;
    RunCounts counts_;
    int lastStep_ = 0;
    bool lastRunning_ = false;
    std::uintptr_t lastAccepted_ = 0;
    int lastLevel_ = -1;
    std::string lastStatusPrefix_;
    int lastStatusCount_ = -1;
    bool inCountdown_ = false;
};

// The desktop services with every message box, notice, clipboard text,
// shutdown request and close logged before they are passed on.
class LoggingDesktop final : public DesktopServices {
public:
    LoggingDesktop(DesktopServices& target, RunLog& log, std::function<void()> onClose = {})
        : target_(target), log_(log), onClose_(std::move(onClose)) {}
    int MessageBox(const std::string& text) override;
    void ShowTrayNotice(const std::string& text) override;
    bool SetClipboardText(const std::string& text) override;
    void RemoveTrayIcon() override { target_.RemoveTrayIcon(); }
    void RequestShutdown(int delaySeconds, const std::string& message) override;
    void CloseMainWindow() override;

private:
    DesktopServices& target_;
    RunLog& log_;
    std::function<void()> onClose_;
};

// The main window's controls with the status line and the address box
// going to an observer as well (the observer also polls on each status
// line, five times a second).
class ObservedButtons final : public MainButtons {
public:
    ObservedButtons(MainButtons& target, RunObserver& observer) : target_(target), observer_(observer) {}
    void EnableStart(bool on) override { target_.EnableStart(on); }
    void EnableStop(bool on) override { target_.EnableStop(on); }
    void EnableSettings(bool on) override { target_.EnableSettings(on); }
    void SetAddressText(const std::string& text) override;
    std::string AddressText() override { return target_.AddressText(); }
    void ShowStatusLine(const std::string& text) override;

private:
    MainButtons& target_;
    RunObserver& observer_;
    std::mutex mutex_;
    std::string lastStatus_;
};

// Writes `text` to the context's run log, if it has one.
void LogEvent(EngineContext& ctx, const std::string& text);
// Masks the current profile's game password and its stored protected form
// in the context's run log from now on.
void RegisterLogSecrets(EngineContext& ctx);

}  // namespace zrv
