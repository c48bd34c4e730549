// The campaign (副本): the stage map and the way to a stage, shared by every
// dungeon-style task, and the small battle checks those tasks share (orders
// left, free orders, the attack cooldown, a battle played back, the first
// attack of a run).
//
// The stage map shows one stage at a time; its scrolling list holds the 55
// stage titles in stage order, with the six side stages inside it: 49, 51
// and 53 between stages 18 and 19, 50, 52 and 54 between stages 20 and 21.
// Titles are recognised by their recorded column signatures
// (StageTitleSignatures, from the context's recorded tables).
#pragma once

#include <cstdint>
#include <string_view>

#include "recognition/recorded_tables.h"
#include "tasks/toolkit.h"

namespace zrv {

// ---- the stage map: fixed points and areas ----
namespace stage_map {

// Opens the stage map.
inline constexpr ScreenPoint StageMapEntry{899, 540};
// A number that reads above 0 once the stage map is shown.
inline constexpr ReadingRect StageMapReadyNumber{420, 287, 166, 25, 0x00CBFE};
// Switches the map's mode when the mode button shows one of its two
// recorded states (StageMapModeSignatures, read in ModeButtonReading).
inline constexpr ScreenPoint ModeButton{500, 579};
// The title of the stage that is showing.
inline constexpr ReadingRect CurrentTitle{440, 569, 121, 18, 0xCCFFFF};
// Opens the stage list.
inline constexpr ScreenPoint ListEntryPoint{500, 580};
// Moves the list towards higher stage indices.
inline constexpr ScreenPoint ScrollDown{575, 555};
// Moves the list towards lower stage indices.
inline constexpr ScreenPoint ScrollUp{575, 392};
// Select the bottom and the top row.
inline constexpr ScreenPoint BottomRowPick{438, 545};
inline constexpr ScreenPoint TopRowPick{438, 395};
// Grain (current first) and troops (current, capacity), as pairs.
inline constexpr ReadingRect GrainPair{126, 35, 106, 16, 0, 500};
inline constexpr ReadingRect TroopPair{126, 57, 106, 16, 0, 500};
// The five clicks that refill the troops, in order.
inline constexpr ScreenPoint TopUpClicks[5] = {{912, 338}, {521, 323}, {562, 261}, {668, 293}, {802, 121}};

// The mode button as it is read.
inline constexpr ReadingRect ModeButtonReading{486, 570, 32, 16, 0, 660};
// The seven visible title rows of the stage list, from the top.
inline constexpr int kListRowCount = 7;
inline constexpr ReadingRect StageListRows[kListRowCount] = {
    {428, 390, 126, 18, 0, 660}, {428, 415, 126, 18, 0, 660}, {428, 440, 126, 18, 0, 660}, {428, 465, 126, 18, 0, 660},
    {428, 490, 126, 18, 0, 660}, {428, 515, 126, 18, 0, 660}, {428, 540, 126, 18, 0, 660},
};
// A row is selected at this offset from its title rectangle.
inline constexpr int kRowPickDx = 10, kRowPickDy = 5;

inline constexpr int kReadyAttempts = 60;
inline constexpr int kTitleAttempts = 10;
// Troops are bought 25 per unit of grain.
inline constexpr int kTroopsPerGrain = 25;
// The navigation's steps beyond the stage distance.
inline constexpr int kSpareSteps = 13;

// The first side stages of the two groups, and the main-line stages they
// follow.
inline constexpr int kFirstSideStage = 49;
inline constexpr int kSideGroupAfter[2] = {18, 20};

}  // namespace stage_map

// ---- the battle checks: shared points and areas ----
namespace battle {

// Returns to the city and so closes the campaign window.
inline constexpr ScreenPoint CityButton = kCityButton;
// Closes a target's dialog (attack dialog, party list).
inline constexpr ScreenPoint TargetDialogClosePoint{639, 186};
// The attack / enter button of a target dialog.
inline constexpr ScreenPoint AttackPoint{549, 295};
inline constexpr ColourProbe AttackMark{549, 295, 618, 312, 0xB0FFFF, 0};
// A pair in a target dialog; the first number is the attempts left.
inline constexpr ReadingRect RemainingArea{460, 320, 55, 15, 0, 500};
// Military orders (current, maximum).
inline constexpr ReadingRect OrdersArea{120, 88, 48, 16, 0, 600};
// A pair readable only while the normal game screen (not a battle) shows.
inline constexpr ReadingRect ResourceBar = kResourceBar;
// A number that changes once the first attack of a run was accepted.
inline constexpr ReadingRect FirstAttackArea{126, 200, 39, 16, 0x008CFF};
// More than 30 white pixels: free orders for NPC fights, for party fights.
inline constexpr ColourProbe FreeOrderMarkNpc{210, 86, 228, 105, 0xFFFFFF, 0};
inline constexpr ColourProbe FreeOrderMarkParty{325, 86, 343, 105, 0xFFFFFF, 0};
// More than 50 green pixels: the attack cooldown has run out.
inline constexpr ColourProbe CooldownBarReady{50, 116, 82, 129, 0x4CEF20, 0};
// The player's gold.
inline constexpr ReadingRect GoldArea{264, 13, 52, 16, 0x00FFFF};
// Tells which of the two cooldown-clear buttons shows.
inline constexpr ColourProbe CooldownClearMark{5, 118, 15, 128, 0xC0E9E4, 0};
inline constexpr ScreenPoint CooldownClearPointA{145, 125};
inline constexpr ScreenPoint CooldownClearPointB{125, 125};
inline constexpr ScreenPoint CooldownClearConfirm{454, 355};
// Clicked in turn while a battle is played back.
inline constexpr ScreenPoint BattleSkipPoints[2] = {{820, 578}, {537, 410}};

inline constexpr int kFreeOrderPixels = 30;
inline constexpr int kCooldownReadyPixels = 50;
inline constexpr int kClearCooldownGold = 2;
inline constexpr int kOrderReadings = 30;
inline constexpr std::uint32_t kOrderRetryMs = 200;
inline constexpr int kCooldownChecks = 180;
inline constexpr int kBattleStartChecks = 20;
inline constexpr int kBattleSkipRounds = 200;
inline constexpr int kFirstAttackChecks = 1000;

}  // namespace battle

// ---- the stage map ----

// The current title and the mode button, read as the stage map's routines
// read them (the recorder reads them the same way).
ColumnSignature ReadCurrentTitle(GameSurface& s);
ColumnSignature ReadModeButton(GameSurface& s);

// The stage whose title matches the reading (trimmed; variant 1 for all
// stages first, then 2, 3, 4), or -1. Empty entries match nothing.
int FindStageTitle(const RecordedTables& tables, std::string_view reading);
// Whether the reading matches one of the stage's four titles.
bool IsStageTitle(const RecordedTables& tables, int stage, std::string_view reading);
// Whether the list scrolls down (towards higher indices) from `current` to
// `target`, the side stages placed where the list holds them.
bool ScrollsForward(int current, int target);

// Tops the troops up to a third of their capacity when grain allows: true
// when they are (or now are) at a third or more, false when grain is short.
bool TopUpTroops(TaskContext& ctx);
// The same for the main loop's health check (the result is not used).
void TopUpTroopsAfterHealthCheck(TaskContext& ctx);
// Opens the stage map: the stage showing, or -1 (troops cannot be topped up,
// or the title is not recognised).
int OpenStageMap(TaskContext& ctx);
// Scrolls the stage list from `current` to `target` and selects it: target,
// or -1 (current unknown, list end, step budget spent, automation stopped).
int NavigateToStage(TaskContext& ctx, int current, int target);

// ---- the battle checks ----

enum class FreeOrderKind { Npc, Party };

// Military orders left, or the last reading (possibly -1) after 30 failed
// readings.
int ReadOrders(TaskContext& ctx);
// The order guard of every attack loop: false (stop attacking) when the
// orders read r != -1 and r <= the orders to keep.
bool EnoughOrders(int orders, int keep);
bool FreeOrdersAvailable(TaskContext& ctx, FreeOrderKind kind);
bool CooldownReady(TaskContext& ctx);
// Waits for the attack cooldown (at most 180 checks), paying gold to clear it
// when asked.
void WaitCooldown(TaskContext& ctx, bool payGold);
// Waits out a battle the game plays back: 1 when the normal screen is back,
// -1 when the battle never showed or never ended.
int WaitOutBattle(TaskContext& ctx);
// Sets the run's first-attack mark when the first-attack number differs from
// the one in `saved`; returns the mark.
bool CheckFirstAttackSeen(TaskContext& ctx, std::string_view saved);
// Waits for the first attack of the run to be accepted (when not seen yet):
// true to go on, false when the run must end (the campaign window is then
// closed).
bool FirstAttackWatch(TaskContext& ctx, std::uint32_t intervalMs);

}  // namespace zrv
