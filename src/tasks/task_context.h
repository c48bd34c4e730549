// What a task routine works on: the game surface, the run state, the runtime
// settings record, the marks, and the few services it may ask of the program
// around it. The engine's context extends it; tasks see nothing more.
#pragma once

#include <string>
#include <string_view>

#include "recognition/recorded_tables.h"
#include "settings/bot_settings.h"
#include "surface/game_surface.h"
#include "tasks/run_state.h"
#include "tasks/task_marks.h"

namespace zrv {

// What a task may ask of the program (from the automation thread).
class TaskServices {
public:
    virtual ~TaskServices() = default;
    // A balloon notice of the tray icon, titled "提示".
    virtual void ShowTrayNotice(const std::string& text) = 0;
    // Reload the page and start automation again (restart timer 1005, 0 ms).
    virtual void RequestRestart() = 0;
    // A key of the current profile's feature file, read from and written to
    // the file itself (the few task states kept there). Missing keys read
    // "0"; a failed write is ignored.
    virtual std::string ReadProfileKey(std::string_view section, std::string_view key) = 0;
    virtual void WriteProfileKey(std::string_view section, std::string_view key, const std::string& value) = 0;
    // The main loop's next turn runs this step (an idle turn's watch that
    // saw its event). Nothing happens where no main loop runs.
    virtual void GoToStep(int) {}
};

struct TaskContext {
    TaskContext() { surface.running = &state.running; }
    TaskContext(const TaskContext&) = delete;
    TaskContext& operator=(const TaskContext&) = delete;

    GameSurface surface;  // backend, clock, random are set by the owner
    RunState state;
    // The runtime settings record: written by the start command's loader
    // while no automation thread runs, read by the tasks.
    BotSettings* settings = nullptr;
    TaskMarks marks;
    // The recorded signature tables: the compiled-in values until the owner
    // sets those of the signature data file.
    RecordedTablesHolder recordedTables;
    TaskServices* services = nullptr;
};

// A task routine of the main loop: reads the screen, clicks, returns.
using TaskRoutine = void (*)(TaskContext&);

// The game no longer answers: clear Running and have the page reloaded and
// automation started again. Nothing is asked when the player stopped
// automation meanwhile.
inline void RestartAfterFailure(TaskContext& ctx) {
    if (ctx.state.running.exchange(false) && ctx.services != nullptr) ctx.services->RequestRestart();
}

}  // namespace zrv
