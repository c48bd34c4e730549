// The disconnection check on every reading, the game window watchdog thread
// and the status line.
#pragma once

#include <string>

#include "engine/engine_context.h"
#include "surface/screen_image.h"

namespace zrv {

inline constexpr int kStepExemptFromDisconnectCheck = 103;
inline constexpr int kCityBattleStep = 28;
inline constexpr int kLostWindowGraceSeconds = 60;
inline constexpr std::uint32_t kWatchdogTurnMs = 200;

// Counts the pixels of the dialog colour in the disconnection band
// (columns 390 ... 611, rows 280 ... 301), clipped to the image.
int DisconnectBandCount(const ScreenImage& image);

// Looks at one reading for the disconnection dialog and the city-battle
// dialogs. Runs on whichever thread made the reading.
void DisconnectDialogCheck(EngineContext& ctx, const ScreenImage& image);

// The status line for the current step, render window and countdown.
std::string StatusLineText(EngineContext& ctx);

// Body of the watchdog thread; returns when WatchdogRunning is cleared.
void GameWindowWatchdog(EngineContext& ctx);

}  // namespace zrv
