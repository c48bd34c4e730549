// A session of the real engine against the simulated game: the engine rig
// (user-interface loop, automation thread, watchdog, restart chains, tasks),
// the game model on its surface, faults at set times, and a running account
// of what happened. The headless runner and the long simulation tests use it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sim/fault_injector.h"
#include "surface/clock.h"

namespace zrv::sim {

class EngineRig;
class SimGame;

struct SessionOptions {
    // Holds config.ini and the profile files; the engine writes task state
    // back into it.
    std::filesystem::path workDir;
    std::int64_t startUnix = 0;  // game time at the start (local = UTC)
    int minutes = 120;
    std::uint32_t seed = 1;
    std::vector<Fault> faults;
    // Arms the timed start at the start time (as the account dialog would),
    // so that a reload after a lost game window starts automation again.
    // Otherwise the player presses start once the game shows.
    bool armTimedStart = false;
    // Every line of the log, already stamped with the game time. The same
    // lines go to zrvtool.log in the work folder, with the date.
    std::function<void(const std::string&)> log;
    // Status lines: every change (true) or only when the task names change
    // and every 30 counts of the countdown (false).
    bool everyStatusLine = false;
};

struct SessionSummary {
    std::int64_t virtualSeconds = 0;
    double wallSeconds = 0.0;
    int cycles = 0;
    int steps = 0;
    std::uint64_t clicks = 0;
    std::uint64_t readings = 0;
    std::uint64_t frameCopies = 0;  // readings that copied a changed frame
    int automationStarts = 0;
    std::uint64_t reloads = 0;
    int faultsInjected = 0;
    // Faults after which the automation ran again on a fresh page, and the
    // longest time from a fault to that recovery (game seconds).
    int faultsRecovered = 0;
    std::int64_t longestRecoverySeconds = 0;
    // The process's peak resident set (kB; 0 where the system does not say)
    // at the start, after the first game day (or at the end of a shorter
    // run) and at the end.
    std::uint64_t peakRssStartKb = 0;
    std::uint64_t peakRssDayOneKb = 0;
    std::uint64_t peakRssEndKb = 0;
    int playerLevel = -1;
    bool closedByEngine = false;
    // The recent message boxes, notices and game events; the counts cover
    // the whole run.
    std::vector<std::string> messageBoxes;
    std::vector<std::string> notices;
    std::vector<std::string> events;
    std::uint64_t messageBoxCount = 0;
    std::uint64_t noticeCount = 0;
    std::uint64_t eventCount = 0;
    // Game events per family: the text before the colon ("levy: collected"
    // counts for "levy"); events without a family are left out.
    std::map<std::string, int> eventsByFamily;
    // The error reports the run wrote (folders under errors/ in the work
    // folder) and its log file.
    std::vector<std::filesystem::path> reports;
    std::filesystem::path logFile;
    // Clicks that hit nothing: "x,y on <page>".
    std::vector<std::string> strayClicks;
};

class SimSession {
public:
    SimSession(Clock& clock, SessionOptions options);
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    SimGame& Game();
    EngineRig& Rig();

    // Plays until the game time is over or the engine closes the program;
    // ends every engine thread before it returns.
    SessionSummary Run();
    // The frame the game showed last.
    ScreenImage LastFrame() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The process's peak resident set in kB, from the system's own figures
// (0 where it gives none).
std::uint64_t PeakResidentKb();

// Copies the files of `profileDir` into a fresh folder under the system's
// temporary folder and returns it (empty on failure).
std::filesystem::path PrepareWorkDir(const std::filesystem::path& profileDir, std::uint32_t seed);

}  // namespace zrv::sim
