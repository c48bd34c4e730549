/*
 * Binds step numbers, loop tasks and mark tables to plain functions, so the main loop can start a
 * task by number without knowing its routine. The table is filled once, on first use, and is
 * read-only afterwards; what changes from day to day lives in the marks record handed to the
 * clearers. Running a row looks up its slot, tests for a routine and calls it with the caller's
 * context.
 */
#include "tasks/task_table.h"

#include "tasks/ancient_city.h"
#include "tasks/arena.h"
#include "tasks/building_upgrade.h"
#include "tasks/campaign.h"
#include "tasks/caravan_wars.h"
#include "tasks/cave_dungeon.h"
#include "tasks/city_battle.h"
#include "tasks/city_tour.h"
#include "tasks/corps.h"
#include "tasks/corps_dungeon.h"
#include "tasks/corps_war.h"
#include "tasks/custom_dungeon.h"
#include "tasks/daily.h"
#include "tasks/development_investment.h"
#include "tasks/dungeon_sweep.h"
#include "tasks/enhance.h"
#include "tasks/goods.h"
#include "tasks/harbour.h"
#include "tasks/levy.h"
#include "tasks/mines.h"
#include "tasks/naval.h"
#include "tasks/npc_elite.h"
#include "tasks/pirate_fight.h"
#include "tasks/plunder_war.h"
#include "tasks/purple_names.h"
#include "tasks/soul_star.h"
#include "tasks/start_checks.h"
#include "tasks/talent_search.h"
#include "tasks/training.h"
#include "tasks/travel.h"
#include "tasks/trial_tower.h"

namespace zrv {

namespace {

// Every task family adds its rows here: the routine, and the clearer of its
// done-today marks when the daily reset lists its step (kDailyResetSteps),
// as levy and salary do on step 7. Enhancement keeps its marks for the
// process's life; the city tour's row marks are cleared by the reset itself.
TaskTable BuildTaskTable() {
    // All slots start as null pointers through the member initialisers, so a step not assigned
    // below, such as 0, 8 or 36, stays empty and RunStep answers false for it.
    TaskTable t;
    t.Step(1) = {&MineFieldRenewal};
    t.Step(2) = {&MineFieldGrab};
    t.Step(3) = {&PlunderWar};
    t.Step(4) = {&GeneralTraining};
    t.Step(5) = {&BuildingUpgrade};
    t.Step(6) = {&CityBuildingTour};
    // Row fields are filled by position: routine, clearer, done-today test. A step given a clearer
    // here also has to stand in kDailyResetSteps for the daily reset to reach it.
    t.Step(7) = {&LevyAndSalary, &ClearLevyDailyMarks};
    t.Step(9) = {&EquipmentEnhancement};
    t.Step(10) = {&AutoHunt, &ClearHuntMark};
    // The lambda supplies the second argument, which a row cannot carry; step 102 shares the
    // routine but passes true.
    t.Step(11) = {[](TaskContext& ctx) { DungeonSweep(ctx, false); }};
    t.Step(12) = {&DevelopmentInvestment};
    t.Step(13) = {&MinePlunder, &ClearPlunderMark};
    t.Step(14) = {&TowerRun};
    t.Step(15) = {&JarSmash, &ClearJarsMark};
    t.Step(16) = {&DailySignIn, &ClearSignInMark};
    t.Step(17) = {&NavalBuilding};
    t.Step(18) = {&NavalTraining};
    t.Step(19) = {&NavalTrade, &ClearTradeDone};
    t.Step(20) = {&CorpsWar};
    t.Step(21) = {&GuestPirate, &ClearGuestPirateDone};
    t.Step(22) = {&AutoSpeedUp, &ClearSpeedUpDone};
    t.Step(23) = {&CustomDungeonRun};
    t.Step(24) = {&SoulStarChart};
    t.Step(25) = {&ResourceCamping};
    t.Step(26) = {&MerchantCaravan, &ClearCaravanDone};
    t.Step(27) = {&TalentSearch, &ClearSearchDone};
    // A row has no place for a result, so the one CityBattle returns is dropped.
    t.Step(28) = {[](TaskContext& ctx) { (void)CityBattle(ctx); }};
    t.Step(29) = {&CorpsResourceDonation, &ClearResourceDonated};
    t.Step(30) = {&ClaimReward, &ClearRewardClaimedMark};
    t.Step(31) = {&SellGoods, &ClearGoodsSoldMark};
    t.Step(32) = {&PurpleNameAttack};
    t.Step(33) = {&CorpsTechDonation, &ClearTechDonated};
    t.Step(34) = {&AncientCityExplore, &ClearExploreDone};
    t.Step(35) = {&TravelRun};
    t.Step(100) = {&ArenaSignUp};
    t.Step(101) = {&ArenaCheer};
    // The dungeon windows run the sweep with the first-attack watch.
    t.Step(102) = {[](TaskContext& ctx) { DungeonSweep(ctx, true); }};
    t.Step(103) = {&PirateFight, &ClearPirateFightDone, &PirateFightDoneToday};
    t.Step(104) = {&KingshipWar, &ClearKingshipDone};
    // Table returns a reference to the slot, so the assignment stores the clearer and does not
    // call it.
    t.Table(MarkTable::Cave) = &ClearCaveDone;
    t.Table(MarkTable::NpcElite) = &ClearEliteDone;
    t.Table(MarkTable::Legion) = &ClearCorpsDone;
    t.Loop(LoopTask::TopUpTroops) = {&TopUpTroopsAfterHealthCheck};
    t.Loop(LoopTask::EliteJoinCheck) = {[](TaskContext& ctx) { EliteJoin(ctx); }, &ClearEliteCheck};
    t.Loop(LoopTask::DailyCorpsTask) = {&OwnCorpsNames};
    // Reported once per program run: no clearer.
    t.Loop(LoopTask::NationalWar) = {&NationalWar};
    t.Loop(LoopTask::PlunderWarIdle) = {&PlunderWarWatch};
    return t;
}

}  // namespace

// True means only that a routine was called: step 35 gives true even when TravelRun returns at
// once because its setting is off.
bool TaskTable::RunStep(int step, TaskContext& ctx) const {
    // Step indexes the array unchecked after a cast to an unsigned type, so -1 would become a huge
    // index; this test has to come first.
    if (step < 0 || step >= static_cast<int>(steps.size())) return false;
    const TaskRow& row = Step(step);
    if (row.run == nullptr) return false;
    row.run(ctx);
    return true;
}

// There is no range test here: t must be a real task, as LoopTask::Count would index one past the
// end.
bool TaskTable::RunLoop(LoopTask t, TaskContext& ctx) const {
    const TaskRow& row = Loop(t);
    if (row.run == nullptr) return false;
    row.run(ctx);
    return true;
}

void TaskTable::ClearTable(MarkTable t, TaskMarks& marks) const {
    // An empty slot is skipped and leaves the marks untouched.
    if (MarkClearer clear = Table(t)) clear(marks);
}

const TaskTable& DefaultTaskTable() {
    // A local static is initialised on the first call, even if several threads arrive together,
    // and the returned reference stays valid until program exit.
    static const TaskTable table = BuildTaskTable();
    return table;
}

}  // namespace zrv
