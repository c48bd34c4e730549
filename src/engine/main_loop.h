// The step machine of the automation thread: the cycle preamble, the start-up
// checks, the turns of the 35 task steps and the special steps, the idle
// turns and the health check.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/engine_context.h"
#include "engine/scheduler.h"
#include "tasks/task_table.h"

namespace zrv {

// The settings the loop itself reads (the tasks read the rest).
struct LoopSettings {
    ScheduleSettings schedule;
    GateSettings gates;
    bool plunderWarOn = false;   // [掠夺战] 启用
    bool nationalWarOn = false;  // [国战] 启用
    int corpsTechChoice = 0;     // [军团科技] position; 0 = 关闭
    bool joinedCorpsOn = false;  // [已加入军团] 启用
    int timedHour = 0;           // [定时功能] 小时
    int timedMinute = 0;         // [定时功能] 分钟
};

// Reads them from the runtime settings record (all off when there is none).
LoopSettings ReadLoopSettings(const EngineContext& ctx);

// Process-wide state of the loop: survives stops and starts.
struct LoopProcessState {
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
LoopProcessState& ProcessLoopState();

class MainLoop {
public:
    MainLoop(EngineContext& ctx, const TaskTable& tasks);

    // The whole run of the automation thread after it holds the mutex:
    // preamble, start-up checks, turns while Running. False when the
    // program is closing because the player level could not be read.
    bool Run();

    // Parts of the run, for the thread and for tests.
    // The cycle preamble; false when the program is to close.
    bool Preamble();
    void StartUpChecks();
    void Turn();

    // The daily reset: the three settings writes and the marks it clears.
    void DailyReset(const TurnTime& t, bool refreshAtFour);

private:
    void RunScheduledTurn(const TurnTime& t);
    void RunTaskStep(int step);
    void IdleTurn(const TurnTime& t);
    void HealthCheck();
    void ServeDungeonWindow();
    std::int64_t ResetStamp();
    std::string ProfileKey() const;
    CityBattleRecord ReadCityBattleRecord();
    std::string ReadProfile(std::string_view section, std::string_view key);
    void WriteProfile(std::string_view section, std::string_view key, const std::string& value);

    EngineContext& ctx_;
    const TaskTable& tasks_;
    LoopSettings settings_;
};

}  // namespace zrv
