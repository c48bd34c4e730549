// The start, stop and refresh commands, the restart timers and window
// destruction. All run on the user-interface thread.
#pragma once

#include "engine/engine_context.h"

namespace zrv {

inline constexpr std::uint32_t kDisconnectRestartDelayMs = 1000;
inline constexpr std::uint32_t kDailyRefreshRestartDelayMs = 5000;
inline constexpr std::uint32_t kMultiCharacterPeriodMs = 6000;
inline constexpr std::uint32_t kTimedStartPeriodMs = 1000;

// Wires the engine into its context before any thread starts: the
// disconnection check as the surface's reading hook and the timer handler.
void InstallEngine(EngineContext& ctx);

// "开始挂机": loads the settings, sets Running, resets the step and creates
// an automation thread (which waits for the previous one to end).
void StartCommand(EngineContext& ctx);
// The settings dialog opened and closed. It writes back the file a run loads
// and the task state a run writes, as they were when it opened: a start that
// comes meanwhile (a timed start, a restart chain) waits until it closes,
// and then loads what the dialog saved.
void SettingsDialogOpened(EngineContext& ctx);
void SettingsDialogClosed(EngineContext& ctx);
// "停止挂机": clears Running; turns an armed reconnection into a request.
void StopCommand(EngineContext& ctx);
// "刷新": clears Running, reloads the page and rediscovers the game window.
void RefreshCommand(EngineContext& ctx);

// The main window's timers 1000, 1003, 1004, 1005 and 1006.
void OnEngineTimer(EngineContext& ctx, int id);

// Starts the watchdog thread (the discovery step does, once).
void StartWatchdog(EngineContext& ctx);

// Window destruction: clears the flags and waits, still serving the
// user-interface thread's work, until the watchdog and every automation
// thread have ended. Returns with no engine thread left.
void DestroyMainWindow(EngineContext& ctx);

}  // namespace zrv
