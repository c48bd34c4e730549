// The few settings the engine itself reads, in one place. Safe on any
// thread: they read the runtime settings record under its lock.
#pragma once

#include "engine/engine_context.h"

namespace zrv {

// [断线重连] 时间, in seconds (negative: never reload).
int ReconnectDelaySeconds(const EngineContext& ctx);
// [城池争夺战] 启用.
bool CityBattleEnabled(const EngineContext& ctx);
// [擂台优先] 启用.
bool ArenaFirstOn(const EngineContext& ctx);
// [定时功能] 定时退出 and 定时关机.
bool TimedExitOn(const EngineContext& ctx);
bool TimedShutdownOn(const EngineContext& ctx);
// Writes "0" to [定时功能] 定时退出 and 定时关机 of the current profile.
void ClearTimedExitKeys(EngineContext& ctx);
// Loads the current profile's feature file into the record.
void LoadRuntimeSettings(EngineContext& ctx);
// [账号信息] 自动登录 of the current profile is 1.
bool AutoLoginOn(EngineContext& ctx);

}  // namespace zrv
