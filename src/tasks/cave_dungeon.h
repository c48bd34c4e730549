// The cave dungeons (山洞副本), one of the three dungeon kinds of the dungeon
// sweep: 17 caves, the first seven fought by a party of players (through the
// list of open parties), the other ten alone, like the NPC elites, at most
// ten attacks a visit. The table is walked in order; the stage map moves
// only when the next cave lies on another stage, and a cave's area on the
// map is opened only when the previous cave was on another stage.
#pragma once

#include <array>
#include <cstdint>

#include "tasks/toolkit.h"

namespace zrv {

namespace cave_dungeon {

struct Cave {
    const char* key;    // [副本] <key>
    const char* label;  // the settings page's checkbox
    bool party;
    int stage;
    ScreenPoint mapPoint;   // opens the cave area on the stage map
    ScreenPoint cavePoint;  // opens the cave's dialog
};

inline constexpr int kCaveCount = 17;
inline constexpr int kPartyCaves = 7;
inline constexpr std::array<Cave, kCaveCount> CaveTable{{
    {"黑山", "17.黑山余党", true, 35, {916, 321}, {600, 300}},
    {"榕树", "16.榕树洞", true, 32, {932, 257}, {520, 250}},
    {"南北斗", "15.南北生死阵", true, 26, {750, 99}, {625, 235}},
    {"董卓", "14.迷离妖师", true, 25, {673, 13}, {509, 239}},
    {"于吉", "13.于吉军团", true, 24, {756, 121}, {558, 251}},
    {"张宝", "12.地公军团", true, 23, {555, 111}, {507, 216}},
    {"四夷骑兵", "11.四夷骑兵", true, 21, {657, 501}, {620, 270}},
    {"孟获", "1.孟获", false, 17, {539, 120}, {598, 269}},
    {"孟优", "2.孟优", false, 17, {539, 120}, {544, 307}},
    {"吕布", "3.吕布", false, 16, {651, 255}, {608, 253}},
    {"张辽", "4.张辽", false, 16, {651, 255}, {560, 286}},
    {"淳于琼", "5.淳于琼", false, 14, {634, 344}, {552, 231}},
    {"吕威璜", "6.吕威璜", false, 14, {634, 344}, {524, 288}},
    {"马超", "7.马超", false, 13, {557, 95}, {549, 189}},
    {"马腾", "8.马腾", false, 13, {557, 95}, {552, 263}},
    {"刘璋", "9.刘璋", false, 11, {916, 385}, {527, 164}},
    {"张松", "10.张松", false, 11, {916, 385}, {476, 229}},
}};

// Leaves the cave area for the stage map.
inline constexpr ScreenPoint CaveAreaExit{500, 579};

inline constexpr int kSoloAttacksPerVisit = 10;
inline constexpr std::uint32_t kSoloPointPauseMs = 360;
// The solo dialog's attempts pair: read again 30 times 100 ms apart on the
// stage showing, 300 times 10 ms apart after a navigation.
inline constexpr int kNearReads = 30;
inline constexpr std::uint32_t kNearRetryMs = 100;
inline constexpr int kFarReads = 300;
inline constexpr std::uint32_t kFarRetryMs = 10;
// A party cave's attempts: read up to 10 times, 300 ms apart.
inline constexpr int kPartyRemainingReads = 10;
inline constexpr std::uint32_t kPartyRemainingRetryMs = 300;
inline constexpr std::uint32_t kSoloWatchIntervalMs = 250;
inline constexpr std::uint32_t kPartyWatchIntervalMs = 300;

}  // namespace cave_dungeon

void CaveDungeonRun(TaskContext& ctx, bool watch);
// One party cave: 0 to end the whole run, 1 to go on with the next cave.
int PartyCaveEntry(TaskContext& ctx, int cave, bool watch);
void ClearCaveDone(TaskMarks& marks);

}  // namespace zrv
