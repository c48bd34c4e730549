// The corps dungeons (军团副本), one of the three dungeon kinds of the
// dungeon sweep: party dungeons fought by players gathered in a party list.
// The player fills up to eight order slots (军团1 ... 军团8), each naming one
// of 42 dungeons; the slots are visited in order, each dungeon joined (or a
// party created) as many times as the scan count allows.
#pragma once

#include <array>
#include <cstdint>

#include "tasks/toolkit.h"

namespace zrv {

namespace corps_dungeon {

struct CorpsDungeon {
    const char* key;  // the key of the slot sections [军团1] ... [军团8]
    int stage;        // -1: none
    ScreenPoint point;
};

inline constexpr int kEntryCount = 43;
inline constexpr std::array<CorpsDungeon, kEntryCount> CorpsDungeonTable{{
    {"禁用", -1, {0, 0}},         {"张鲁", 8, {830, 250}},      {"刘表", 9, {783, 129}},
    {"张任", 10, {854, 179}},     {"刘璋", 11, {878, 184}},     {"韩遂", 12, {813, 203}},
    {"马腾", 13, {712, 165}},     {"淳于琼", 14, {747, 426}},   {"袁绍", 15, {486, 110}},
    {"吕布", 16, {821, 253}},     {"孟获", 17, {667, 142}},     {"韩玄", 18, {741, 85}},
    {"(吴)赤壁", 49, {860, 150}}, {"(吴)夷陵", 50, {835, 218}}, {"(蜀)赤壁", 51, {860, 150}},
    {"(蜀)樊城", 52, {776, 417}}, {"(魏)赤壁", 53, {837, 111}}, {"(魏)定军山", 54, {871, 187}},
    {"司马懿", 19, {733, 98}},    {"迷当", 20, {893, 409}},     {"四族联合", 21, {930, 282}},
    {"左兹", 22, {368, 150}},     {"地公张宝", 23, {588, 198}}, {"天公张角", 24, {897, 279}},
    {"董卓", 25, {519, 126}},     {"南北斗", 26, {577, 226}},   {"冢虎", 27, {718, 128}},
    {"邓艾", 28, {743, 143}},     {"何进", 29, {657, 95}},      {"丁原", 30, {765, 155}},
    {"乾坤石阵", 31, {829, 237}}, {"木兽之阵", 32, {783, 181}}, {"白门飞将", 33, {628, 176}},
    {"猛将无双", 34, {756, 212}}, {"成王败寇", 35, {812, 186}}, {"街亭之战", 36, {805, 267}},
    {"剑阁之战", 37, {796, 450}}, {"辽东之战", 38, {772, 156}}, {"襄平之战", 39, {797, 300}},
    {"狄道之战", 40, {473, 150}}, {"东兴之战", 41, {905, 215}}, {"丹阳之战", 42, {709, 132}},
    {"昶城之战", 43, {758, 130}},
}};

inline constexpr int kSlotCount = 8;
// The dialog's attempts: read up to 10 times, 100 ms apart.
inline constexpr int kRemainingReads = 10;
inline constexpr std::uint32_t kRemainingRetryMs = 100;
inline constexpr std::uint32_t kWatchIntervalMs = 300;

}  // namespace corps_dungeon

void CorpsDungeonRun(TaskContext& ctx, bool watch);
// One slot's dungeon: 0 when the run must end (the campaign window is
// closed), 1 to go on.
int CorpsDungeonEntry(TaskContext& ctx, int entry, bool watch);
void ClearCorpsDone(TaskMarks& marks);

}  // namespace zrv
