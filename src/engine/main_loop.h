// The step machine of the automation thread: the cycle preamble, the start-up
// checks, the turns of the 35 task steps and the special steps, the idle
// turns and the health check.
#pragma once

#include <atomic>
#include <cstdint>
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
