// Timed start (timer 1003) and the timed exit at the end of a turn.
#pragma once

#include "engine/engine_context.h"

namespace zrv {

inline constexpr const char* kShutdownCancelText = "shutdown -a";
inline constexpr int kShutdownDelaySeconds = 30;
inline constexpr const char* kShutdownMessage =
    "亲，设定时间到喽，30秒后关机!如果你不想关机你可以在开始菜单-运行 按CTRL+V（粘贴）然后确定取消关机.";

// Arms the timed start for this program run (the account dialog's
// confirmation with the box ticked).
void ArmTimedStart(EngineContext& ctx, int hour, int minute);
// One tick of timer 1003.
void TimedStartTick(EngineContext& ctx);

// The main loop's end-of-turn check found the exit time: closes the program
// (and asks for a shutdown) when [定时功能] 定时退出 is on.
void TimedExit(EngineContext& ctx);

}  // namespace zrv
