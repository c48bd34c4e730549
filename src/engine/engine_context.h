// The engine context: the one record that the user-interface thread, the
// automation thread, the watchdog and every task routine work on.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "engine/seams.h"
#include "engine/shared_text.h"
#include "engine/thread_set.h"
#include "settings/bot_settings.h"
#include "settings/ini_store.h"
#include "settings/profiles.h"
#include "surface/clock.h"
#include "surface/game_surface.h"
#include "tasks/task_context.h"
#include "tasks/task_table.h"

namespace zrv {

class RunLog;
class ErrorReports;

inline constexpr const char* kNoGameAddress = "NULL";

// Once-per-window flags of the timed-event scheduler.
struct TimedEventFlags {
    // Dungeon windows 09:28, 12:28, 18:58, 20:58.
    std::array<std::atomic<bool>, 4> dungeonWindow{};
    // Arena cheering windows at 10, 15 and 21 o'clock.
    std::array<std::atomic<bool>, 3> cheeringWindow{};
    // Arena sign-up windows at 10, 15 and 21 o'clock.
    std::array<std::atomic<bool>, 3> signUpWindow{};
    // The kingship war ran in this program run.
    std::atomic<bool> kingshipWarDone{false};
};

// What the main loop remembers across stops and starts, for the life of the
// process.
struct LoopMarks {
    // The once-per-day corps task has had its turn since the last daily reset.
    std::atomic<bool> dailyPrologueDone{false};

    // The last daily reset of each profile file as this process knows it, in
    // case the file could not be written (keyed by the profile's path).
    void RememberReset(const std::string& profile, std::int64_t stamp) {
        std::lock_guard<std::mutex> lock(mutex_);
        lastReset_[profile] = stamp;
    }
    std::int64_t KnownReset(const std::string& profile) const {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = lastReset_.find(profile);
        return it == lastReset_.end() ? 0 : it->second;
    }
    void ForgetResets() {
        std::lock_guard<std::mutex> lock(mutex_);
        lastReset_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::int64_t, std::less<>> lastReset_;
};

// The task context (surface, run state, settings record, marks) and what
// the engine's threads share besides. It is the tasks' services too.
struct EngineContext : TaskContext, private TaskServices {
    EngineContext() {
        services = this;
        for (auto& f : stepEnabled) f.store(1);
    }
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // 0 before the loop, 1 ... 35 task steps, 36 ... 99 and 199 idle,
    // 100 ... 104 special steps.
    std::atomic<int> step{0};
    // One per step, 1 = the step may run (all 1 at start).
    std::array<std::atomic<int>, kStepSlots> stepEnabled{};
    TimedEventFlags timedEvents;
    LoopMarks loopMarks;

    // The main window (target of commands; parent of the browser).
    WindowHandle mainWindow;
    // Held by the automation thread for its whole run, and by the watchdog
    // for its whole life.
    std::mutex automationMutex;
    std::mutex watchdogMutex;

    // ---- timed start (account dialog), for this program run ----
    std::atomic<int> timedStartHour{0};
    std::atomic<int> timedStartMinute{0};
    std::atomic<bool> timedStartEnabled{false};

    // ---- the page ----
    // The page address of the running game, remembered by the first cycle.
    SharedText gameAddress{kNoGameAddress};
    // The operator's site address of the current profile.
    SharedText siteAddress;
    // Start the discovery timer at the next completed page (set when a
    // profile is loaded).
    std::atomic<bool> firstLoad{false};
    // The login form was filled once in this program run.
    std::atomic<bool> formFilled{false};
    // [多角色] 启用 of the profile is 1 (read when the profile is loaded).
    std::atomic<bool> multiCharacter{false};

    // ---- the platform ----
    Clock* clock = nullptr;
    UiThread* ui = nullptr;
    MainButtons* buttons = nullptr;
    DesktopServices* desktop = nullptr;
    Browser* browser = nullptr;

    // ---- what the player reads afterwards (either may be null) ----
    RunLog* log = nullptr;            // zrvtool.log (run_log.h)
    ErrorReports* reports = nullptr;  // errors/ (error_report.h)
    // Why the pending restart timer was started (a RestartCause).
    std::atomic<int> restartCause{0};

    // ---- settings and profile ----
    // The loader holds settingsMutex while it writes the task context's
    // settings record; every thread but the automation thread reads the
    // record only through settings_access.h, which takes it too.
    mutable std::mutex settingsMutex;
    // The settings files and the current profile (its feature file and
    // account); the runtime settings record is the task context's.
    IniStore* store = nullptr;
    Profiles* profiles = nullptr;

    // ---- threads ----
    ThreadSet threads;
    // Automation threads created and not yet ended (running or waiting for
    // their turn).
    std::atomic<int> automationThreads{0};
    // Automation threads take turns in the order they were created: a thread
    // waits on the clock until its ticket is served, so a virtual clock keeps
    // running while it waits (a thread blocked on the mutex would stop it).
    std::atomic<std::uint64_t> automationTicketNext{0};
    std::atomic<std::uint64_t> automationTicketServed{0};
    // A start command came while an automation thread was still alive: the
    // new run begins when that thread has ended (a stop cancels it).
    std::atomic<bool> startPending{false};
    // The settings dialog is open: a start waits until it closes (a stop
    // cancels it).
    std::atomic<bool> settingsDialogOpen{false};
    std::atomic<bool> startAfterSettingsDialog{false};

private:
    void ShowTrayNotice(const std::string& text) override {
        if (desktop != nullptr) desktop->ShowTrayNotice(text);
    }
    void RequestRestart() override {
        if (ui != nullptr) ui->StartTimer(kTimerRestartRefresh, 0);
    }
    std::string ReadProfileKey(std::string_view section, std::string_view key) override {
        if (store == nullptr || profiles == nullptr) return "0";
        return store->ReadString(profiles->ProfilePath(), section, key);
    }
    void WriteProfileKey(std::string_view section, std::string_view key, const std::string& value) override {
        if (store == nullptr || profiles == nullptr) return;
        (void)store->WriteString(profiles->ProfilePath(), section, key, value);
    }
    void GoToStep(int next) override { step.store(next); }
};

}  // namespace zrv
