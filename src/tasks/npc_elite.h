// The campaign's elite NPCs (NPC精英), one of the three dungeon kinds of the
// dungeon sweep: the ticked elites, from the highest stage down. For each
// the stage map moves to the elite's stage, the elite's point on the map
// opens its dialog, and it is attacked while the dialog reports attempts
// left, keeping the orders to keep. Its attack loop serves the solo caves
// too.
#pragma once

#include <array>
#include <cstdint>

#include "tasks/toolkit.h"

namespace zrv {

namespace npc_elite {

struct Elite {
    const char* key;    // [NPC精英] 精英1 ... 精英28
    const char* label;  // the settings page's checkbox
    int stage;
    ScreenPoint point;  // on the stage map
};

inline constexpr int kEliteCount = 28;
inline constexpr std::array<Elite, kEliteCount> EliteTable{{
    {"精英1", "机关巨兽王", 32, {690, 210}}, {"精英2", "机关兽酉", 32, {777, 339}},
    {"精英3", "机关兽申", 32, {812, 391}},   {"精英4", "石阵之眼", 31, {720, 250}},
    {"精英5", "山石阵", 31, {738, 136}},     {"精英6", "雷石阵", 31, {666, 166}},
    {"精英7", "何进", 29, {750, 124}},       {"精英8", "何苗", 29, {799, 173}},
    {"精英9", "邓艾", 28, {662, 194}},       {"精英10", "钟会", 28, {614, 225}},
    {"精英11", "司马懿", 27, {597, 246}},    {"精英12", "司马师", 27, {547, 280}},
    {"精英13", "南斗", 26, {631, 261}},      {"精英14", "北斗", 26, {520, 192}},
    {"精英15", "董卓", 25, {460, 166}},      {"精英16", "左兹", 25, {401, 200}},
    {"精英17", "张角", 24, {842, 331}},      {"精英18", "龚都", 24, {801, 297}},
    {"精英19", "张宝", 23, {699, 214}},      {"精英20", "波才", 23, {636, 246}},
    {"精英21", "左兹", 22, {450, 119}},      {"精英22", "于吉", 22, {513, 218}},
    {"精英23", "左贤王", 21, {915, 368}},    {"精英24", "去卑", 21, {840, 431}},
    {"精英25", "迷当", 20, {811, 410}},      {"精英26", "蛾遮塞", 20, {808, 339}},
    {"精英27", "司马炎", 19, {749, 217}},    {"精英28", "司马昭", 19, {801, 250}},
}};

// The attempts pair is read again this often while it does not read.
inline constexpr int kRemainingReads = 300;
inline constexpr std::uint32_t kRemainingRetryMs = 10;
inline constexpr std::uint32_t kFirstAttackIntervalMs = 250;

}  // namespace npc_elite

// How one target's attack loop ended.
enum class SoloAttackEnd {
    Left,    // the target is left (a battle not followed, the visit's cap)
    Done,    // no attempts left: the target is done
    EndRun,  // orders at the reserve or no free orders: the campaign is closed
};

// One target's attack loop, shared by the elites and the solo caves.
struct SoloAttack {
    ScreenPoint point;                  // opens the target's dialog
    std::uint32_t pointPauseMs = 1000;  // after that click
    int remainingReads = npc_elite::kRemainingReads;
    std::uint32_t remainingRetryMs = npc_elite::kRemainingRetryMs;
    bool payGold = false;         // clear the cooldown with gold
    bool freeOrdersOnly = false;  // only while free NPC orders show
    int maxAttacks = -1;          // attacks per visit; -1: no cap
};
SoloAttackEnd RunSoloAttack(TaskContext& ctx, const SoloAttack& a);

// One dungeon kind of the sweep; `watch` enables the first-attack watch.
void NpcEliteRun(TaskContext& ctx, bool watch);
// The daily reset's and the dungeon windows' clearing of the elites' rows.
void ClearEliteDone(TaskMarks& marks);

}  // namespace zrv
