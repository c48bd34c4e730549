// The process-wide flags that the user-interface thread, the automation
// thread and the watchdog share. Each is a single atomic value, read and
// written whole without locks; every reader tolerates one stale read.
#pragma once

#include <atomic>

namespace zrv {

inline constexpr int kScanCountdownStart = 120;

struct RunState {
    // Automation may act: every click, wait and loop reads it.
    // GameSurface::running points here.
    std::atomic<bool> running{false};
    // The watchdog thread exists; window destruction clears it to end it.
    std::atomic<bool> watchdogRunning{false};
    // Start automation again as soon as the game window is rediscovered.
    std::atomic<bool> restartPending{false};
    // The next stop command belongs to a disconnection.
    std::atomic<bool> reconnectArmed{false};
    // The watchdog is to count the reconnect delay down and reload the page.
    std::atomic<bool> reconnectRequest{false};
    // The disconnection dialog has been handled once (until the countdown).
    std::atomic<bool> disconnectLatch{false};
    // Skip the disconnection check entirely (until the next stop command).
    std::atomic<bool> dialogLatch{false};
    // One of the city-battle dialogs is showing (read by the city battle).
    std::atomic<bool> cityBattleDialogSeen{false};
    // Idle turns left before the health check; shown in the status line.
    std::atomic<int> scanCountdown{kScanCountdownStart};
    // The player's level, read once per process by the first cycle; -1 until then.
    std::atomic<int> playerLevel{-1};
    // Flipped by the main loop every turn: the status line alternates the
    // colon before the countdown so the player sees the loop is alive.
    std::atomic<bool> colonFlip{false};
    // The main window is being destroyed: an automation thread that only now
    // gets the automation mutex ends at once instead of starting a cycle.
    std::atomic<bool> closing{false};
    // The timed exit has run: the program is ending and it must not run
    // again before the window is gone.
    std::atomic<bool> timedExitDone{false};
};

}  // namespace zrv
