#include "engine/main_loop.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/automation_thread.h"
#include "engine/timed_exit.h"
#include "settings/ini_store.h"
#include "settings/profiles.h"
#include "sim/sim_game.h"
#include "sim/test_only_protected_store.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"
#include "tasks/toolkit.h"

namespace zrv {
namespace {

using testing::EngineFixture;
using testing::RecordingDesktop;

// What the recording routines saw, in order. Routines are plain functions,
// so the log is process-wide; each test starts it afresh.
struct Journal {
    std::mutex mutex;
    std::vector<int> entries;
    EngineContext* ctx = nullptr;
    int stopAfter = -1;  // entry that clears Running when it is recorded

    void Add(int entry) {
        std::lock_guard<std::mutex> lock(mutex);
        entries.push_back(entry);
        if (entry == stopAfter && ctx != nullptr) ctx->state.running.store(false);
    }
    std::vector<int> Entries() {
        std::lock_guard<std::mutex> lock(mutex);
        return entries;
    }
    int Count(int entry) {
        int n = 0;
        for (int e : Entries()) n += e == entry;
        return n;
    }
};
Journal& TheJournal() {
    static Journal journal;
    return journal;
}

// Journal entries: a step's number; loop tasks and mark tables from 1000.
constexpr int kEliteJoin = 1000, kDailyCorps = 1001, kPlunderIdle = 1002, kNationalWar = 1003, kTopUp = 1004;
constexpr int kClearStepBase = 2000;  // 2000 + step: the step's marks cleared
constexpr int kClearElite = 3000, kClearDailyCorps = 3001, kClearCave = 3100, kClearNpc = 3101, kClearLegion = 3102;

template <int N>
void Record(TaskContext&) {
    TheJournal().Add(N);
}
template <int N>
void RecordClear(TaskMarks&) {
    TheJournal().Add(N);
}

template <int... Steps>
void FillSteps(TaskTable& t, std::integer_sequence<int, Steps...>) {
    ((t.Step(Steps + 1) = {&Record<Steps + 1>, &RecordClear<kClearStepBase + Steps + 1>}), ...);
}

TaskTable RecordingTable() {
    TaskTable t;
    FillSteps(t, std::make_integer_sequence<int, 35>{});
    t.Step(100) = {&Record<100>, nullptr};
    t.Step(101) = {&Record<101>, nullptr};
    t.Step(102) = {&Record<102>, nullptr};
    t.Step(103) = {&Record<103>, &RecordClear<kClearStepBase + 103>};
    t.Step(104) = {&Record<104>, &RecordClear<kClearStepBase + 104>};
    t.Loop(LoopTask::EliteJoinCheck) = {&Record<kEliteJoin>, &RecordClear<kClearElite>};
    t.Loop(LoopTask::DailyCorpsTask) = {&Record<kDailyCorps>, &RecordClear<kClearDailyCorps>};
    t.Loop(LoopTask::PlunderWarIdle) = {&Record<kPlunderIdle>, nullptr};
    t.Loop(LoopTask::NationalWar) = {&Record<kNationalWar>, nullptr};
    t.Loop(LoopTask::TopUpTroops) = {&Record<kTopUp>, nullptr};
    t.Table(MarkTable::Cave) = &RecordClear<kClearCave>;
    t.Table(MarkTable::NpcElite) = &RecordClear<kClearNpc>;
    t.Table(MarkTable::Legion) = &RecordClear<kClearLegion>;
    return t;
}

constexpr Colorref kLevelColour = 0x00FFFF;

struct MainLoopTest : ::testing::Test, EngineFixture {
    TaskTable table = RecordingTable();

    MainLoopTest() {
        Journal& j = TheJournal();
        std::lock_guard<std::mutex> lock(j.mutex);
        j.entries.clear();
        j.ctx = &ctx;
        j.stopAfter = -1;
        // A Tuesday afternoon, outside every timed window.
        clock.SetLocal(2026, 12, 15, 13, 10);
        ShowCity();
    }
    ~MainLoopTest() override { TheJournal().ctx = nullptr; }

    // The city view of a level-50 player.
    void ShowCity(const std::string& level = "50") {
        ClearScreen();
        if (!level.empty()) PaintText(5, 75, level, kLevelColour);
        PaintText(kResourceBar.x, kResourceBar.y, "1200/3400", kResourceBar.colour);
    }
    // Runs the automation thread on its own thread until it ends.
    void RunThread(const TaskTable& tasks) {
        std::thread worker([&] { AutomationThread(ctx, tasks); });
        worker.join();
    }
    // A loop that already went through its start-up at `step`.
    MainLoop& Loop(int step) {
        loop_ = std::make_unique<MainLoop>(ctx, table);
        ctx.step.store(step);
        return *loop_;
    }

private:
    std::unique_ptr<MainLoop> loop_;
};

// With no task landed every step does nothing: the machine still walks
// through the 35 steps, idles for 119 turns and checks the game's health.
TEST_F(MainLoopTest, FullCycleWithNoTasksRegistered) {
    const TaskTable empty;
    MainLoop loop(ctx, empty);
    ASSERT_TRUE(loop.Preamble());
    loop.StartUpChecks();
    ctx.step.store(1);
    for (int step = 1; step <= 35; ++step) {
        ASSERT_EQ(ctx.step.load(), step);
        loop.Turn();
    }
    EXPECT_EQ(ctx.step.load(), 36);
    EXPECT_EQ(ctx.state.scanCountdown.load(), 120);

    sim.ClearLog();
    const auto capturesBefore = sim.CaptureCount();
    const auto start = clock.ElapsedMs();
    for (int idle = 1; idle <= 119; ++idle) {
        loop.Turn();
        ASSERT_EQ(ctx.step.load(), 36);
        ASSERT_EQ(ctx.state.scanCountdown.load(), 120 - idle);
    }
    // Each idle turn: the toolbar search and the heartbeat capture, and a
    // little over a second.
    EXPECT_EQ(sim.CaptureCount() - capturesBefore, 2u * 119u);
    EXPECT_GE(clock.ElapsedMs() - start, 119u * 1100u);
    EXPECT_TRUE(sim.Clicks().empty());

    // The health check: back to the city, healthy, a new cycle.
    loop.Turn();
    EXPECT_EQ(ctx.step.load(), 1);
    EXPECT_EQ(ctx.state.scanCountdown.load(), 120);
    ASSERT_FALSE(sim.Clicks().empty());
    EXPECT_TRUE(testing::ClickedAt(sim.Clicks()[0], kCityButton));
    EXPECT_TRUE(ctx.state.running.load());
    EXPECT_TRUE(ui.Timers().empty());
}

TEST_F(MainLoopTest, ThreadRunsEveryUngatedStepThenIdlesAndChecks) {
    settings.corpsTech = 2;
    TheJournal().stopAfter = kTopUp;
    RunThread(table);

    std::vector<int> expected = {kEliteJoin, kDailyCorps};
    for (int step = 1; step <= 35; ++step) {
        // Harvest is off, the corps war waits for the evening and the city
        // battle is off.
        if (step == 8 || step == 20 || step == 28) continue;
        expected.push_back(step);
    }
    expected.push_back(kTopUp);
    // The daily reset came due at the first turn (the settings file has no
    // stamp), so the clearing functions ran before step 1.
    std::vector<int> ran;
    for (int e : TheJournal().Entries())
        if (e < kClearStepBase) ran.push_back(e);
    EXPECT_EQ(ran, expected);

    EXPECT_EQ(ctx.state.playerLevel.load(), 50);
    EXPECT_EQ(ctx.gameAddress.Get(), "http://s1.zoravel.example/game.php");
    EXPECT_EQ(ctx.step.load(), 1);
    const std::vector<std::string> pressed = buttons.Log();
    ASSERT_GE(pressed.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(pressed.begin(), pressed.begin() + 3),
              (std::vector<std::string>{"start off", "settings off", "stop on"}));
    EXPECT_EQ(std::vector<std::string>(pressed.end() - 2, pressed.end()),
              (std::vector<std::string>{"start on", "settings on"}));
}

TEST_F(MainLoopTest, DailyCorpsTaskOnlyOnceADayAndOnlyWhenWanted) {
    // Nothing chosen: the prologue is still spent for the day.
    MainLoop loop(ctx, table);
    loop.StartUpChecks();
    EXPECT_EQ(TheJournal().Count(kDailyCorps), 0);
    settings.alreadyInLegion = 1;
    MainLoop again(ctx, table);
    again.StartUpChecks();
    EXPECT_EQ(TheJournal().Count(kDailyCorps), 0);
    EXPECT_EQ(TheJournal().Count(kEliteJoin), 2);

    // After the daily reset it runs at the next thread start.
    again.DailyReset(TurnTimeNow(clock), false);
    MainLoop third(ctx, table);
    third.StartUpChecks();
    EXPECT_EQ(TheJournal().Count(kDailyCorps), 1);
}

TEST_F(MainLoopTest, FailedHealthCheckStopsAndReloads) {
    // The game shows no resource bar at the end of the idle phase.
    ctx.state.playerLevel.store(50);
    ClearScreen();
    MainLoop& loop = Loop(36);
    ctx.state.scanCountdown.store(1);
    loop.Turn();
    EXPECT_FALSE(ctx.state.running.load());
    EXPECT_EQ(ui.Timers(), (std::vector<std::pair<int, std::uint32_t>>{{kTimerRestartRefresh, 0}}));
    EXPECT_EQ(TheJournal().Count(kTopUp), 0);
    EXPECT_EQ(ctx.step.load(), 36);
}

TEST_F(MainLoopTest, HealthCheckAboveLevel79NeedsTheTrialTower) {
    ctx.state.playerLevel.store(85);
    for (const bool towerVisible : {true, false}) {
        SCOPED_TRACE(towerVisible);
        ShowCity();
        if (towerVisible)
            PaintText(kCityBuildingTable[kTrialTowerRow].labelPoint.x, kCityBuildingTable[kTrialTowerRow].labelPoint.y,
                      "4", 0xFFFFFF);
        ctx.state.running.store(true);
        MainLoop& loop = Loop(36);
        ctx.state.scanCountdown.store(1);
        loop.Turn();
        EXPECT_EQ(ctx.state.running.load(), towerVisible);
        EXPECT_EQ(ctx.step.load(), towerVisible ? 1 : 36);
    }
}

TEST_F(MainLoopTest, StopDuringTheFirstLevelReadingClosesTheProgram) {
    ShowCity("");
    int retries = 0;
    sim.SetClickHandler([&](const sim::Click& c) {
        if (c.x <= 6 && c.y <= 6 && ++retries == 3) ctx.state.running.store(false);
    });
    RunThread(table);
    EXPECT_EQ(retries, 3);
    EXPECT_EQ(desktop.Log(),
              (std::vector<std::string>{"message 等级识别失败，不能正常挂机，请退出重试！", "tray removed", "close"}));
    EXPECT_EQ(ctx.state.playerLevel.load(), -1);
    EXPECT_TRUE(TheJournal().Entries().empty());
}

TEST_F(MainLoopTest, NoGameWindowSkipsTheRestOfThePreamble) {
    sim.LoseRenderWindow();
    TheJournal().stopAfter = 1;
    RunThread(table);
    EXPECT_TRUE(desktop.Saw("message 游戏内容没有找到"));
    EXPECT_EQ(ctx.state.playerLevel.load(), -1);
    EXPECT_EQ(ctx.gameAddress.Get(), kNoGameAddress);
    EXPECT_EQ(TheJournal().Count(1), 1);
}

TEST_F(MainLoopTest, WrongDisplayDepthIsReportedAndTheCycleGoesOn) {
    sim.SetDisplayBits(16);
    ASSERT_TRUE(MainLoop(ctx, table).Preamble());
    EXPECT_TRUE(desktop.Saw("message 请确认显示器颜色是否为32色"));
    EXPECT_EQ(ctx.state.playerLevel.load(), 50);
}

TEST_F(MainLoopTest, DismissedBrowserPopupDelaysTheCycle) {
    ctx.surface.popupDismissed.store(true);
    const auto start = clock.ElapsedMs();
    MainLoop(ctx, table).Preamble();
    EXPECT_GE(clock.ElapsedMs() - start, 10000u);
    EXPECT_FALSE(ctx.surface.popupDismissed.load());
}

TEST_F(MainLoopTest, BadgeProbeTakesTheFirstMatchingColour) {
    sim.Fill(48, 18, 52, 22, 0x9FF5FF);
    MainLoop(ctx, table).StartUpChecks();
    EXPECT_EQ(ctx.marks.badgeColourIndex.load(), 2);
    // No badge: the index stays.
    ClearScreen();
    MainLoop(ctx, table).StartUpChecks();
    EXPECT_EQ(ctx.marks.badgeColourIndex.load(), 2);
}

TEST_F(MainLoopTest, DailyResetClearsTheListedMarksAndRefreshesAtFour) {
    settings.refreshAtFour = 1;
    clock.SetLocal(2026, 12, 15, 4, 4);
    ctx.marks.cityBuildings[3].tourDone.store(-1);
    ctx.loopMarks.dailyPrologueDone.store(true);
    MainLoop& loop = Loop(36);
    loop.Turn();

    std::vector<int> cleared;
    for (int e : TheJournal().Entries())
        if (e >= kClearStepBase) cleared.push_back(e);
    std::vector<int> expected;
    for (int step : kDailyResetSteps) expected.push_back(kClearStepBase + step);
    expected.insert(expected.end(), {kClearElite, kClearDailyCorps, kClearCave, kClearNpc});
    EXPECT_EQ(cleared, expected);
    EXPECT_EQ(ctx.marks.cityBuildings[3].tourDone.load(), 0);
    EXPECT_FALSE(ctx.loopMarks.dailyPrologueDone.load());
    EXPECT_EQ(ui.Timers(), (std::vector<std::pair<int, std::uint32_t>>{{kTimerReconnectStop, 5000}}));

    // Once a day, even when the settings file cannot keep the stamp.
    const auto count = TheJournal().Entries().size();
    loop.Turn();
    EXPECT_EQ(TheJournal().Entries().size(), count);
}

TEST_F(MainLoopTest, DungeonWindowRunsTheSweepAndClearsTheDungeonMarks) {
    clock.SetLocal(2026, 12, 15, 12, 28);
    ctx.loopMarks.RememberReset("", clock.UnixSeconds());
    ctx.marks.campaign.firstAttackSeen.store(true);
    ctx.marks.cityBuildings[kPatrolRow].tourDone.store(-1);
    MainLoop& loop = Loop(17);
    loop.Turn();
    EXPECT_EQ(TheJournal().Entries(), (std::vector<int>{kClearCave, kClearLegion, kClearNpc, 102}));
    EXPECT_EQ(ctx.step.load(), 199);
    EXPECT_FALSE(ctx.marks.campaign.firstAttackSeen.load());
    EXPECT_EQ(ctx.marks.cityBuildings[kPatrolRow].tourDone.load(), 0);
    EXPECT_TRUE(ctx.timedEvents.dungeonWindow[1].load());
}

TEST_F(MainLoopTest, ArenaFirstResumesTheCycleAtTheDungeonSweep) {
    settings.arenaFirst = 1;
    clock.SetLocal(2026, 12, 15, 21, 0);
    ctx.loopMarks.RememberReset("", clock.UnixSeconds());
    MainLoop& loop = Loop(40);
    loop.Turn();
    EXPECT_EQ(ctx.step.load(), 11);
    loop.Turn();
    EXPECT_EQ(TheJournal().Entries(), (std::vector<int>{100, 11}));
}

struct IdleCase {
    const char* name;
    int day;  // 2026-12-19 is a Saturday
    int hour;
    int minute;
    bool plunderWar;
    bool nationalWar;
    std::vector<int> tasks;
    bool heartbeat;
};

TEST_F(MainLoopTest, IdleTurnHooks) {
    const std::vector<IdleCase> cases = {
        {"plain idle", 15, 13, 10, false, false, {}, true},
        {"plunder war check", 15, 13, 10, true, false, {kPlunderIdle}, true},
        {"national war on a Tuesday", 15, 19, 40, false, true, {}, true},
        {"national war on Saturday 19:31", 19, 19, 31, false, true, {kNationalWar}, false},
        {"Saturday 19:30 is too early, no heartbeat either", 19, 19, 30, false, true, {}, false},
        {"Saturday 20:29", 19, 20, 29, true, true, {kPlunderIdle, kNationalWar}, false},
        {"Saturday 20:30", 19, 20, 30, false, true, {}, false},
    };
    for (const IdleCase& c : cases) {
        SCOPED_TRACE(c.name);
        TheJournal().entries.clear();
        clock.SetLocal(2026, 12, c.day, c.hour, c.minute);
        ctx.loopMarks.RememberReset("", clock.UnixSeconds());
        settings.plunderWarOn = c.plunderWar;
        settings.nationalWar = c.nationalWar;
        MainLoop& loop = Loop(199);
        ctx.state.scanCountdown.store(50);
        const auto captures = sim.CaptureCount();
        loop.Turn();
        EXPECT_EQ(TheJournal().Entries(), c.tasks);
        EXPECT_EQ(sim.CaptureCount() - captures, c.heartbeat ? 2u : 1u);
        EXPECT_EQ(ctx.state.scanCountdown.load(), 49);
        EXPECT_EQ(ctx.step.load(), 199);
    }
}

TEST_F(MainLoopTest, ToolbarIconIsClickedBeforeTheTurn) {
    sim.Paint([](ScreenImage& image) {
        image.SetPixel(820, 50, TripleColourToColorref(kToolbarPattern.colours.c0));
        image.SetPixel(821, 50, TripleColourToColorref(kToolbarPattern.colours.c1));
        image.SetPixel(820, 51, TripleColourToColorref(kToolbarPattern.colours.c2));
    });
    ctx.loopMarks.RememberReset("", clock.UnixSeconds());
    MainLoop& loop = Loop(5);
    const auto start = clock.ElapsedMs();
    loop.Turn();
    ASSERT_FALSE(sim.Clicks().empty());
    EXPECT_TRUE(testing::ClickedAt(sim.Clicks()[0], 820, 50));
    EXPECT_GE(clock.ElapsedMs() - start, 3000u);
    EXPECT_EQ(TheJournal().Entries(), std::vector<int>{5});
}

TEST_F(MainLoopTest, HarvestStepClicksTheHarvestPoint) {
    settings.harvest = 1;
    ctx.loopMarks.RememberReset("", clock.UnixSeconds());
    MainLoop& loop = Loop(8);
    loop.Turn();
    ASSERT_EQ(sim.Clicks().size(), 1u);
    EXPECT_TRUE(testing::ClickedAt(sim.Clicks()[0], 106, 208));
    EXPECT_EQ(ctx.step.load(), 9);
    EXPECT_TRUE(TheJournal().Entries().empty());
}

// The whole thread against the simulated game: start-up, a cycle with only
// the loop tasks recorded, the idle phase and a healthy check.
TEST_F(MainLoopTest, CycleAgainstTheSimulatedGame) {
    sim::SimGame game(sim, clock, 3);
    sim::RegisterGameScreens(game);
    game.Edit([](sim::GameState& s) { s.toolbarNotice = true; });
    game.Attach();
    TaskTable loopOnly;
    loopOnly.Loop(LoopTask::TopUpTroops) = {&Record<kTopUp>, nullptr};
    TheJournal().stopAfter = kTopUp;
    RunThread(loopOnly);
    EXPECT_EQ(TheJournal().Entries(), std::vector<int>{kTopUp});
    EXPECT_EQ(ctx.state.playerLevel.load(), game.State().level);
    EXPECT_EQ(ctx.step.load(), 1);
    EXPECT_FALSE(game.State().toolbarNotice);
    EXPECT_TRUE(desktop.Log().empty());
    EXPECT_TRUE(ui.Timers().empty());
}

struct ExitCase {
    const char* name;
    bool exitOn;
    int hour;
    int minute;
    bool closes;
};

// Clock at 13:10 in every case.
TEST_F(MainLoopTest, TimedExitAtTheEndOfTheTurn) {
    const std::vector<ExitCase> cases = {
        {"exit time passed within the hour", true, 13, 5, true},
        {"exit time this minute", true, 13, 10, true},
        {"exit time still ahead", true, 13, 15, false},
        {"another hour", true, 12, 5, false},
        {"timed exit off", false, 13, 5, false},
    };
    ctx.loopMarks.RememberReset("", clock.UnixSeconds());
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        TheJournal().entries.clear();
        RecordingDesktop fresh;
        ctx.desktop = &fresh;
        // Each case is a program run of its own.
        ctx.state.timedExitDone.store(false);
        ctx.state.running.store(true);
        settings.timedExit = c.exitOn;
        settings.timedHour = c.hour;
        settings.timedMinute = c.minute;
        MainLoop& loop = Loop(3);
        loop.Turn();
        // The step's task has had its turn first.
        EXPECT_EQ(TheJournal().Entries(), std::vector<int>{3});
        EXPECT_EQ(fresh.Saw("close"), c.closes);
        EXPECT_EQ(fresh.Saw("clipboard shutdown -a"), c.closes);
        // The exiting turn is the run's last.
        EXPECT_EQ(ctx.state.running.load(), !c.closes);
        ctx.desktop = &desktop;
    }
}

// The player's settings files in a folder of their own.
struct ProfileFiles {
    testing::TempFolder dir{"loop"};
    sim::TestOnlyProtectedStore secrets;
    IniStore store{dir.Path()};
    Profiles profiles{store, secrets};
    std::string Read(std::string_view section, std::string_view key) {
        return store.ReadString(profiles.ProfilePath(), section, key);
    }
    void Write(std::string_view section, std::string_view key, const std::string& value) {
        store.WriteString(profiles.ProfilePath(), section, key, value);
    }
};

TEST_F(MainLoopTest, DailyResetWritesItsStampAndTheTwoCounters) {
    ProfileFiles files;
    ctx.store = &files.store;
    ctx.profiles = &files.profiles;
    const std::int64_t yesterday = UnixFromCivil(2026, 12, 14, 22, 0, 0);
    files.Write("其它", "重置时间", std::to_string(yesterday));
    files.Write("精英", "已经加入", "1");
    files.Write("其它2", "紫名执行次数", "4");

    clock.SetLocal(2026, 12, 15, 4, 3);
    MainLoop& loop = Loop(36);
    loop.Turn();
    EXPECT_EQ(files.Read("其它", "重置时间"), std::to_string(yesterday));
    EXPECT_EQ(files.Read("精英", "已经加入"), "1");

    clock.SetLocal(2026, 12, 15, 4, 4);
    const std::int64_t resetAt = clock.UnixSeconds();
    loop.Turn();
    // The time of the turn (a capture or two into it).
    const std::int64_t stamp = std::stoll(files.Read("其它", "重置时间"));
    EXPECT_GE(stamp, resetAt);
    EXPECT_LE(stamp, resetAt + 2);
    EXPECT_EQ(files.Read("精英", "已经加入"), "0");
    EXPECT_EQ(files.Read("其它2", "紫名执行次数"), "0");
    EXPECT_EQ(TheJournal().Count(kClearStepBase + 7), 1);

    // The stamp in the file keeps the reset to once a day.
    ctx.loopMarks.ForgetResets();
    files.Write("精英", "已经加入", "1");
    clock.SetLocal(2026, 12, 15, 9, 30);
    loop.Turn();
    EXPECT_EQ(files.Read("精英", "已经加入"), "1");
    EXPECT_EQ(TheJournal().Count(kClearStepBase + 7), 1);
}

// Closing the window only asks for it, so the run goes on until the window
// is gone: the exit (its writes, the clipboard, the shutdown request and the
// close) happens at the first matching turn and never again.
TEST_F(MainLoopTest, TimedExitRunsOnce) {
    ProfileFiles files;
    ctx.store = &files.store;
    ctx.profiles = &files.profiles;
    ctx.loopMarks.RememberReset(files.profiles.ProfilePath(), clock.UnixSeconds());
    settings.timedExit = 1;
    settings.timedShutdown = 1;
    settings.timedHour = 13;
    settings.timedMinute = 5;
    files.Write("定时功能", "定时退出", "1");
    files.Write("定时功能", "定时关机", "1");
    const auto count = [&](const std::string& entry) {
        const auto log = desktop.Log();
        return std::count(log.begin(), log.end(), entry);
    };
    // A second turn would run step 4; the run ends there at the latest.
    TheJournal().stopAfter = 4;

    MainLoop& loop = Loop(3);
    while (ctx.surface.Running()) loop.Turn();
    EXPECT_EQ(TheJournal().Entries(), std::vector<int>{3});
    EXPECT_EQ(files.Read("定时功能", "定时退出"), "0");

    // A start before the window is gone, a turn at the exit time: nothing
    // is done again (the keys written back to "1" stay as they are).
    files.Write("定时功能", "定时退出", "1");
    ctx.state.running.store(true);
    TimedExit(ctx);
    EXPECT_EQ(files.Read("定时功能", "定时退出"), "1");

    for (const char* entry : {"close", "clipboard shutdown -a", "shutdown", "tray removed"}) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(count(entry), 1);
    }
}

// Every profile file has its own daily reset: one account's reset says
// nothing about the next one's, and a file that cannot be written still
// resets once only.
TEST_F(MainLoopTest, DailyResetBelongsToEachProfile) {
    ProfileFiles files;
    ctx.store = &files.store;
    ctx.profiles = &files.profiles;
    const std::string yesterday = std::to_string(UnixFromCivil(2026, 12, 14, 22, 0, 0));
    for (int selection : {0, 1}) {
        files.profiles.SwitchTo(selection);
        files.Write("其它", "重置时间", yesterday);
    }
    // The third profile's file cannot be read or written.
    std::filesystem::create_directories(files.dir / ProfileFileName(3));
    clock.SetLocal(2026, 12, 15, 4, 4);

    struct Case {
        const char* name;
        int selection;
        int resetsSoFar;
        const char* stampInFile;  // as read back; nullptr: today's
    };
    const std::vector<Case> cases = {
        {"the first account resets", 0, 1, nullptr},
        {"the second account resets on its first turn", 1, 2, nullptr},
        {"back on the first account: already reset today", 0, 2, nullptr},
        {"a profile whose file cannot be written resets", 2, 3, "0"},
        {"and does not reset again on the next turn", 2, 3, "0"},
        {"nor does the second account", 1, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.profiles.SwitchTo(c.selection);
        Loop(36).Turn();
        EXPECT_EQ(TheJournal().Count(kClearStepBase + 7), c.resetsSoFar);
        const std::string stamp = files.Read("其它", "重置时间");
        if (c.stampInFile != nullptr) {
            EXPECT_EQ(stamp, c.stampInFile);
        } else {
            EXPECT_NE(stamp, yesterday);
            EXPECT_EQ(CivilFromUnix(std::stoll(stamp)).day, 15);
        }
    }
}

TEST_F(MainLoopTest, CityBattleGateReadsAndRewritesItsRecord) {
    ProfileFiles files;
    ctx.store = &files.store;
    ctx.profiles = &files.profiles;
    settings.cityBattleOn = 1;
    settings.cityBattleHour = 14;
    clock.SetLocal(2026, 12, 15, 14, 30);
    files.Write("其它", "重置时间", std::to_string(clock.UnixSeconds()));
    files.Write("城池争夺战", "执行时间", std::to_string(UnixFromCivil(2026, 12, 14, 22, 0, 0)));
    files.Write("城池争夺战", "当天次数", "2");
    MainLoop& loop = Loop(28);
    loop.Turn();
    EXPECT_EQ(files.Read("城池争夺战", "当天次数"), "0");
    EXPECT_EQ(TheJournal().Entries(), std::vector<int>{28});

    // Two runs today: passed over.
    TheJournal().entries.clear();
    files.Write("城池争夺战", "执行时间", std::to_string(UnixFromCivil(2026, 12, 15, 12, 0, 0)));
    files.Write("城池争夺战", "当天次数", "2");
    ctx.step.store(28);
    loop.Turn();
    EXPECT_EQ(files.Read("城池争夺战", "当天次数"), "2");
    EXPECT_TRUE(TheJournal().Entries().empty());
    EXPECT_EQ(ctx.step.load(), 29);
}

TEST_F(MainLoopTest, StepSwitchedOffIsPassedOver) {
    ctx.stepEnabled[5].store(0);
    ctx.loopMarks.RememberReset("", clock.UnixSeconds());
    MainLoop& loop = Loop(5);
    loop.Turn();
    loop.Turn();
    EXPECT_EQ(TheJournal().Entries(), std::vector<int>{6});
    EXPECT_EQ(ctx.step.load(), 7);
}

}  // namespace
}  // namespace zrv
