/*
 * Carries one automation run from its preparation to its stop. Run finds the game window and the
 * player's level, does the start-up checks and then repeats Turn while the surface reports
 * running. Each turn rereads the settings, lets PlanTurn choose from the clock, the stored stamps
 * and the window flags, and applies the plan: resets first, then the task step, then the next step
 * number. Idle turns count down to a health check, which either begins a new round at the first
 * task step or asks the user-interface thread for a page reload. The step, marks and flags live in
 * the shared context, where other threads can reach them.
 */
#include "engine/main_loop.h"

#include <string>

#include "engine/error_report.h"
#include "engine/run_log.h"
#include "engine/timed_exit.h"
#include "settings/bot_settings.h"
#include "settings/ini_store.h"
#include "settings/settings_schema.h"
#include "tasks/toolkit.h"

namespace zrv {

namespace {

constexpr ReadingRect kLevelReading{5, 75, 27, 15, 0x00FFFF};
constexpr ScreenPoint kLevelRetryClick{5, 5};
constexpr ScreenPoint kHarvestPoint{106, 208};
constexpr Colorref kBadgeColours[] = {0x71FF77, 0xFCD8F1, 0x9FF5FF, 0xDEDFFF};
// The colour is left 0 here; StartUpChecks fills it in on a copy for each badge colour it tries.
constexpr ColourProbe kBadgeProbe{48, 18, 52, 22, 0, 0};
constexpr ColourProbe kHeartbeatProbe{30, 140, 120, 150, 0x4CEF20, 0};
constexpr std::uint32_t kPopupPauseMs = 10000;
constexpr std::uint32_t kToolbarPauseMs = 3000;
constexpr std::uint32_t kFourOClockRestartMs = 5000;

constexpr const char* kMsgDisplayDepth = "请确认显示器颜色是否为32色";
constexpr const char* kMsgNoGame = "游戏内容没有找到";
constexpr const char* kMsgLevelUnreadable = "等级识别失败，不能正常挂机，请退出重试！";

// Makes a plain copy for PlanTurn to work on. The flags are loaded one by one, so the copy is not
// a single atomic snapshot.
SchedulerFlags LoadFlags(const TimedEventFlags& f) {
    SchedulerFlags s;
    for (int i = 0; i < SchedulerFlags::kDungeonWindows; ++i) s.dungeon[i] = f.dungeonWindow[i].load();
    for (int i = 0; i < SchedulerFlags::kArenaWindows; ++i) {
        s.cheer[i] = f.cheeringWindow[i].load();
        s.signUp[i] = f.signUpWindow[i].load();
    }
    s.kingshipServed = f.kingshipWarDone.load();
    return s;
}

void StoreFlags(const SchedulerFlags& s, TimedEventFlags& f) {
    for (int i = 0; i < SchedulerFlags::kDungeonWindows; ++i) f.dungeonWindow[i].store(s.dungeon[i]);
    for (int i = 0; i < SchedulerFlags::kArenaWindows; ++i) {
        f.cheeringWindow[i].store(s.cheer[i]);
        f.signUpWindow[i].store(s.signUp[i]);
    }
    f.kingshipWarDone.store(s.kingshipServed);
}

// Reads leading digits only: "123abc" gives 123, while an empty text or "-5" gives 0, which the
// callers take as no stamp or no runs.
std::int64_t ParseStamp(const std::string& text) {
    std::int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // Stops before v * 10 + 9 could pass INT64_MAX, so an overlong number keeps its leading
        // digits instead of overflowing.
        if (v > (INT64_MAX - 9) / 10) break;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

// Without a settings record the defaults of LoopSettings apply. Switches count as on only when the
// stored value is exactly 1.
LoopSettings ReadLoopSettings(const EngineContext& ctx) {
    LoopSettings l;
    const BotSettings* s = ctx.settings;
    if (s == nullptr) return l;
    l.schedule.arenaFirst = s->arenaFirst == 1;
    l.schedule.pirateTimeChoice = s->pirateTime;
    l.schedule.pirateOn = s->fightPirates == 1;
    l.schedule.refreshAtFour = s->refreshAtFour == 1;
    l.gates.harvestOn = s->harvest == 1;
    l.gates.dungeonTimeoutOn = s->caveTimeoutOn == 1;
    l.gates.dungeonTimeoutMinutes = s->caveTimeoutMinutes;
    l.gates.cityBattleOn = s->cityBattleOn == 1;
    l.gates.cityBattleHour = s->cityBattleHour;
    l.gates.kingshipOn = s->kingshipWar == 1;
    l.plunderWarOn = s->plunderWarOn == 1;
    l.nationalWarOn = s->nationalWar == 1;
    l.corpsTechChoice = s->corpsTech;
    l.joinedCorpsOn = s->alreadyInLegion == 1;
    l.timedHour = s->timedHour;
    l.timedMinute = s->timedMinute;
    return l;
}

MainLoop::MainLoop(EngineContext& ctx, const TaskTable& tasks) : ctx_(ctx), tasks_(tasks) {}

// Without a store or profile the answer is "0", which ParseStamp turns into 0, the same as a key
// that was never written.
std::string MainLoop::ReadProfile(std::string_view section, std::string_view key) {
    if (ctx_.store == nullptr || ctx_.profiles == nullptr) return "0";
    return ctx_.store->ReadString(ctx_.profiles->ProfilePath(), section, key);
}

void MainLoop::WriteProfile(std::string_view section, std::string_view key, const std::string& value) {
    if (ctx_.store == nullptr || ctx_.profiles == nullptr) return;
    (void)ctx_.store->WriteString(ctx_.profiles->ProfilePath(), section, key, value);
}

// False means that the preamble gave up and no turn was run; a run that was stopped later returns
// true.
bool MainLoop::Run() {
    if (!Preamble()) return false;
    StartUpChecks();
    ctx_.step.store(kFirstTaskStep);
    while (ctx_.surface.Running()) Turn();
    return true;
}

bool MainLoop::Preamble() {
    GameSurface& s = ctx_.surface;
    // A browser dialog was pressed away: give the page time to settle.
    if (s.popupDismissed.load()) {
        s.clock->Sleep(kPopupPauseMs);
        s.popupDismissed.store(false);
    }
    if (DisplayBitsPerPixel(s) != kRequiredDisplayDepth && ctx_.desktop) ctx_.desktop->MessageBox(kMsgDisplayDepth);
    // Has to come before the level reading and the clicks below, which work on the surface's
    // render window.
    s.SetRenderWindow(FindRenderWindow(*s.backend, ctx_.mainWindow));
    if (!s.RenderWindow()) {
        if (ctx_.desktop) ctx_.desktop->MessageBox(kMsgNoGame);
        return true;
    }

    // -1 marks a level not read yet. A later run in the same process finds the stored level and
    // skips both the reading and the address lookup.
    if (ctx_.state.playerLevel.load() == -1) {
        int level = -1;
        while (s.Running()) {
            level = ReadNumberAt(ctx_, kLevelReading);
            // Zero and negative readings count as failed; a click and a one-second wait come
            // before the next try.
            if (level > 0) break;
            ClickAt(s, kLevelRetryClick.x, kLevelRetryClick.y);
            PacedWait(s, 1000);
        }
        if (level <= 0) {
            if (ctx_.desktop) {
                ctx_.desktop->MessageBox(kMsgLevelUnreadable);
                ctx_.desktop->RemoveTrayIcon();
                ctx_.desktop->CloseMainWindow();
            }
            return false;
        }
        ctx_.state.playerLevel.store(level);
        if (ctx_.gameAddress.Get() == kNoGameAddress && ctx_.browser != nullptr && ctx_.ui != nullptr) {
            std::string address;
            // The browser is asked on the user-interface thread. The lambda fills a local variable
            // by reference, so this relies on Call returning only after the lambda has run.
            ctx_.ui->Call([&] { address = ctx_.browser->CurrentAddress(); });
            // A bare '#' at the end is dropped, so "page#" is remembered as "page".
            if (!address.empty() && address.back() == '#') address.pop_back();
            ctx_.gameAddress.Set(address);
        }
    }
    for (int i = 0; i < 3; ++i) {
        ClickAt(s, kCityButton.x, kCityButton.y);
        PacedWait(s, 1000);
    }
    return true;
}

void MainLoop::StartUpChecks() {
    GameSurface& s = ctx_.surface;
    // Read here as well as in Turn, because the corps task below depends on the settings before
    // the first turn has loaded them.
    settings_ = ReadLoopSettings(ctx_);
    ConfirmPopup(ctx_);
    ReturnToCity(ctx_);

    // The badge beside the portrait: which of four colours it shows.
    for (int i = 0; i < 4; ++i) {
        ColourProbe probe = kBadgeProbe;
        probe.colour = kBadgeColours[i];
        if (ProbeColour(s, probe, 100)) {
            // The first matching colour wins. If none matches, the index from an earlier run stays
            // as it was.
            ctx_.marks.badgeColourIndex.store(i);
            break;
        }
    }

    tasks_.RunLoop(LoopTask::EliteJoinCheck, ctx_);
    if (!ctx_.loopMarks.dailyPrologueDone.load()) {
        if (settings_.corpsTechChoice != 0 || settings_.joinedCorpsOn) tasks_.RunLoop(LoopTask::DailyCorpsTask, ctx_);
        // Set even when the settings skip the task: its turn counts as used until DailyReset
        // clears the mark.
        ctx_.loopMarks.dailyPrologueDone.store(true);
    }
}

void MainLoop::Turn() {
    GameSurface& s = ctx_.surface;
    // The record only changes while no automation thread runs.
    settings_ = ReadLoopSettings(ctx_);
    const TriplePoint toolbar = FindPattern(s, kToolbarPattern);
    if (toolbar.x >= 0) {
        ClickAt(s, toolbar.x, toolbar.y);
        PacedWait(s, kToolbarPauseMs);
    }
    // Taken after the toolbar pause so that the plan does not work with a time three seconds old.
    // The timed exit below uses the same reading.
    const TurnTime t = TurnTimeNow(*s.clock);
    RunScheduledTurn(t);

    // The minute is a lower bound because turns can be long: with 22:30 set, a turn that read
    // 22:47 still exits, but one that read 23:05 does not. The test for a negative hour keeps an
    // unset time from matching.
    if (t.hour >= 0 && t.hour == settings_.timedHour && t.minute >= settings_.timedMinute) TimedExit(ctx_);
    ctx_.state.colonFlip.store(!ctx_.state.colonFlip.load());
}

// The order matters: resets clear the done marks before the task runs, so the task already sees
// the new state in the same turn.
void MainLoop::RunScheduledTurn(const TurnTime& t) {
    const int before = ctx_.step.load();
    ScheduleState state;
    state.resetStamp = ResetStamp();
    const TaskRow& pirate = tasks_.Step(kStepPirateFight);
    state.pirateDoneToday = pirate.doneToday != nullptr && pirate.doneToday(ctx_.marks);
    // The profile file is read for this record only at the city battle step; at other steps
    // PlanTurn gets an empty record.
    const CityBattleRecord cityBattle = before == kStepCityBattle ? ReadCityBattleRecord() : CityBattleRecord{};

    SchedulerFlags flags = LoadFlags(ctx_.timedEvents);
    const TurnPlan plan = PlanTurn(before, t, settings_.schedule, settings_.gates, state, cityBattle, flags);
    // Written back only when a window was served, so that a start command
    // clearing them meanwhile is not undone.
    if (plan.schedule.step) StoreFlags(flags, ctx_.timedEvents);

    if (plan.schedule.dailyReset) DailyReset(t, plan.schedule.refreshAtFour);
    if (plan.schedule.dungeonWindowServed) ServeDungeonWindow();
    // The step is published before its task runs and the next one only afterwards, so ctx_.step
    // names the step in progress to other threads.
    ctx_.step.store(plan.step);

    if (plan.idle) {
        // Returns without storing plan.nextStep, because HealthCheck may have set the step back to
        // the first task and a store here would overwrite that.
        IdleTurn(t);
        return;
    }
    // Done before the run test, so the count goes back to 0 even when the step itself is passed
    // over.
    if (plan.gate.resetCityBattleCount) WriteProfile(ini::citybattle::kSection, ini::citybattle::kRunsToday, "0");
    // A step switched off in the step table is passed over like a gated one.
    const bool enabled = ctx_.stepEnabled[static_cast<std::size_t>(plan.step)].load() == 1;
    if (plan.gate.run && enabled) RunTaskStep(plan.step);
    ctx_.step.store(plan.nextStep);
}

// Harvesting is a single click and is done here; the other steps go through the task table.
void MainLoop::RunTaskStep(int step) {
    if (step == kStepHarvest) {
        ClickAndPause(ctx_.surface, kHarvestPoint);
        return;
    }
    tasks_.RunStep(step, ctx_);
}

void MainLoop::IdleTurn(const TurnTime& t) {
    GameSurface& s = ctx_.surface;
    if (!s.Running()) return;
    // fetch_sub returns the old value, so one more is taken off to get the new one: a countdown of
    // 1 gives 0 and leads to the health check in this turn.
    const int left = ctx_.state.scanCountdown.fetch_sub(1) - 1;
    if (left > 0) {
        if (settings_.plunderWarOn) tasks_.RunLoop(LoopTask::PlunderWarIdle, ctx_);
        if (settings_.nationalWarOn && t.weekday == 7) {
            // Covers 19:31 to 20:29 on day 7; 19:30 and 20:30 are both outside.
            if ((t.hour == 19 && t.minute > 30) || (t.hour == 20 && t.minute < 30))
                tasks_.RunLoop(LoopTask::NationalWar, ctx_);
        } else {
            // The reading only gives the disconnection check a fresh look.
            PacedWait(s, 100);
            (void)CountColourPixels(s, kHeartbeatProbe.left, kHeartbeatProbe.top, kHeartbeatProbe.right,
                                    kHeartbeatProbe.bottom, kHeartbeatProbe.colour);
        }
        PacedWait(s, 1000);
        return;
    }
    HealthCheck();
}

// Decides whether the game still responds with usable readings. Both resource numbers must be
// positive; levels 1 to 79 need no more, while from 80 on a fresh building scan must also find a
// level above 0 in the trial tower row. A level of 85 with that row at 0 therefore fails, as does
// a level below 1.
void MainLoop::HealthCheck() {
    GameSurface& s = ctx_.surface;
    ClickAndPause(s, kCityButton);
    ReturnToCity(ctx_);
    const NumberPair bar = ReadResourceBar(ctx_);
    const int level = ctx_.state.playerLevel.load();
    bool healthy = false;
    if (bar.first > 0 && bar.second > 0) {
        if (level >= 1 && level <= 79) {
            healthy = true;
        } else if (level >= 80) {
            BuildingLevelScan(ctx_);
            healthy = ctx_.marks.cityBuildings[kTrialTowerRow].level.load() > 0;
        }
    }
    if (healthy) {
        tasks_.RunLoop(LoopTask::TopUpTroops, ctx_);
        // Both stores are needed for a new round: the countdown for the next idle phase and the
        // step that leads back into the tasks.
        ctx_.state.scanCountdown.store(kScanCountdownStart);
        ctx_.step.store(kFirstTaskStep);
    } else {
        // Reload the page and start again, unless the player stopped
        // automation meanwhile.
        const bool wasRunning = ctx_.state.running.exchange(false);
        LogEvent(ctx_, "health check failed: resources " + std::to_string(bar.first) + "/" +
                           std::to_string(bar.second) + ", level " + std::to_string(level));
        if (wasRunning && ctx_.ui != nullptr) {
            // Stored before the timer starts, because the timer's handler reads the cause.
            ctx_.restartCause.store(static_cast<int>(RestartCause::kHealthCheck));
            ctx_.ui->StartTimer(kTimerRestartRefresh, 0);
        }
    }
    PacedWait(s, 1000);
}

std::string MainLoop::ProfileKey() const {
    return ctx_.profiles == nullptr ? std::string() : ctx_.profiles->ProfilePath();
}

// Takes the later of the stamp in the profile file and the one in memory. If the file could not be
// written and still gives 0, the remembered stamp counts, so the same reset is not planned again.
std::int64_t MainLoop::ResetStamp() {
    const std::int64_t stored = ParseStamp(ReadProfile(ini::other::kSection, ini::other::kResetTime));
    // Only this profile's own reset counts: another account's reset today
    // says nothing about this one.
    const std::int64_t known = ctx_.loopMarks.KnownReset(ProfileKey());
    return known > stored ? known : stored;
}

CityBattleRecord MainLoop::ReadCityBattleRecord() {
    CityBattleRecord r;
    r.lastRun = ParseStamp(ReadProfile(ini::citybattle::kSection, ini::citybattle::kRunTime));
    r.todayCount = static_cast<int>(ParseStamp(ReadProfile(ini::citybattle::kSection, ini::citybattle::kRunsToday)));
    return r;
}

void MainLoop::DailyReset(const TurnTime& t, bool refreshAtFour) {
    // Remembered in memory before the file is written, so the reset holds for this process even
    // when the write fails.
    ctx_.loopMarks.RememberReset(ProfileKey(), t.unixNow);
    WriteProfile(ini::other::kSection, ini::other::kResetTime, std::to_string(t.unixNow));
    WriteProfile(ini::elite::kStateSection, ini::elite::kJoined, "0");
    WriteProfile(ini::other2::kSection, ini::other2::kPurpleRuns, "0");

    for (int step : kDailyResetSteps) {
        // Rows without a clearer are skipped; the pointer may be null.
        if (MarkClearer clear = tasks_.Step(step).clearDoneMarks) clear(ctx_.marks);
    }
    for (LoopTask task : {LoopTask::EliteJoinCheck, LoopTask::DailyCorpsTask}) {
        if (MarkClearer clear = tasks_.Loop(task).clearDoneMarks) clear(ctx_.marks);
    }
    // StartUpChecks reads this mark, so the prologue's corps task gets its next turn when a run
    // starts, not in the middle of the current one.
    ctx_.loopMarks.dailyPrologueDone.store(false);
    ClearTourDone(ctx_.marks);
    tasks_.ClearTable(MarkTable::Cave, ctx_.marks);
    tasks_.ClearTable(MarkTable::NpcElite, ctx_.marks);

    LogEvent(ctx_, "daily reset: the done-today marks are cleared");
    if (refreshAtFour && ctx_.ui != nullptr) {
        // The cause must be in place before the timer fires. The restart comes five seconds later
        // through the timer, so the current turn carries on meanwhile.
        ctx_.restartCause.store(static_cast<int>(RestartCause::kDailyRefresh));
        ctx_.ui->StartTimer(kTimerReconnectStop, kFourOClockRestartMs);
    }
}

// Reopens the dungeon work within the same day. Unlike DailyReset it also clears the legion table
// and the patrol row's tour mark, and it leaves the profile file, the reset stamp and the prologue
// mark alone.
void MainLoop::ServeDungeonWindow() {
    ctx_.marks.cityBuildings[kPatrolRow].tourDone.store(0);
    tasks_.ClearTable(MarkTable::Cave, ctx_.marks);
    tasks_.ClearTable(MarkTable::Legion, ctx_.marks);
    tasks_.ClearTable(MarkTable::NpcElite, ctx_.marks);
    ctx_.marks.campaign.firstAttackSeen.store(false);
    LogEvent(ctx_, "dungeon window: the dungeon rows' done marks and the first-attack mark are cleared");
}

}  // namespace zrv
