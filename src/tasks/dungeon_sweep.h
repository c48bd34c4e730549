// The dungeon sweep (main-loop step 11, and the dungeon windows' special
// step): the festival event's fights first, then, with the top-right
// toolbar open, the three dungeon kinds — caves, corps dungeons, NPC
// elites — in the order the player chose (副本顺序).
//
// The festival event (节日活动) is a timed game event whose targets are NPCs
// on an event map; the player lists them by screen position and repeat
// count ([节日活动] npc1 ... npc10).
#pragma once

#include <array>
#include <cstdint>

#include "tasks/toolkit.h"

namespace zrv {

namespace dungeon_sweep {

enum class DungeonKind { Caves, Corps, Elites };

// [副本顺序]: the option chosen (by position) and its order of calls.
inline constexpr int kOrderCount = 6;
inline constexpr std::array<std::array<DungeonKind, 3>, kOrderCount> kDungeonOrders{{
    {DungeonKind::Caves, DungeonKind::Corps, DungeonKind::Elites},  // 山洞-军团-NPC精英
    {DungeonKind::Caves, DungeonKind::Elites, DungeonKind::Corps},  // 山洞-NPC精英-军团
    {DungeonKind::Corps, DungeonKind::Caves, DungeonKind::Elites},  // 军团-山洞-NPC精英
    {DungeonKind::Corps, DungeonKind::Elites, DungeonKind::Caves},  // 军团-NPC精英-山洞
    {DungeonKind::Elites, DungeonKind::Caves, DungeonKind::Corps},  // NPC精英-山洞-军团
    {DungeonKind::Elites, DungeonKind::Corps, DungeonKind::Caves},  // NPC精英-军团-山洞
}};

// The festival's places.
inline constexpr ColourProbe SidePanelMark = kSidePanelMark;
inline constexpr ScreenPoint SidePanelToggle = kSidePanelToggle;
// The event's icon in the top bar, in its three looks.
inline constexpr std::array<TriplePattern, 3> FestivalIconPatterns{{
    {{0xFF3F39, 0xFF0806, 0xB13731}, {100, 15, 800, 150}},
    {{0xE14155, 0xD4253A, 0xC62D3A}, {100, 15, 800, 150}},
    {{0xC98AFC, 0x984DD4, 0xB16CE6}, {100, 15, 800, 150}},
}};
// Readable once the event map shows.
inline constexpr ReadingRect EventMapReadyNumber{420, 287, 166, 25, 0x00CBFE};
inline constexpr ScreenPoint EventMapEnterPoint{262, 382};
// An optional prompt on the event map, and its button.
inline constexpr ColourProbe EventBonusMark{544, 405, 558, 419, 0x00DDFF, 0};
inline constexpr ScreenPoint EventBonusPoint{550, 413};
// More than 80 pixels: the dialog after an NPC's click shows its button
// (the NPC has nothing left).
inline constexpr ColourProbe FestivalDoneMark{570, 330, 596, 347, 0xB0FFFF, 0};

inline constexpr int kIconSearches = 30;
inline constexpr int kEventReadyReads = 6000;
inline constexpr std::uint32_t kEventReadyRetryMs = 10;
inline constexpr int kDoneChecks = 10;
inline constexpr std::uint32_t kDoneCheckMs = 20;
inline constexpr int kDonePixels = 80;
inline constexpr std::uint32_t kFirstAttackIntervalMs = 250;

}  // namespace dungeon_sweep

// The option of [副本顺序] as the order's index (anything else: 0).
int DungeonOrderIndex(int chosen);
// The sweep; `watch` (the dungeon windows' run) enables the first-attack
// watch of the festival and the three kinds.
void DungeonSweep(TaskContext& ctx, bool watch);
void FestivalEventRun(TaskContext& ctx, bool watch);

}  // namespace zrv
