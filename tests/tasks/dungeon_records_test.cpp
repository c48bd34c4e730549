// The dungeon families' screen records and tables against the game's
// published layout, value by value, as literals.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/record_values.h"
#include "tasks/cave_dungeon.h"
#include "tasks/corps_dungeon.h"
#include "tasks/custom_dungeon.h"
#include "tasks/dungeon_sweep.h"
#include "tasks/npc_elite.h"

namespace zrv {
namespace {

using namespace zrv::testing;

// Each row holds a name, a record flattened to numbers by a helper, and the numbers expected. The
// literals are repeated here on purpose: a changed record has to fail this test, not carry its
// expectation along. The event map's enter point, 262, 382, is also written out in the festival
// tests, which count the clicks on it, so moving it means changing both places.
TEST(DungeonRecords, SweepAndFestival) {
    using namespace dungeon_sweep;
    Check({
        {"SidePanelMark", Probe(SidePanelMark), {4, 392, 15, 403, 0xDDFF93}},
        {"SidePanelToggle", P(SidePanelToggle), {9, 559}},
        {"festival icon A", Pattern(FestivalIconPatterns[0]), {0xFF3F39, 0xFF0806, 0xB13731, 100, 15, 800, 150}},
        {"festival icon B", Pattern(FestivalIconPatterns[1]), {0xE14155, 0xD4253A, 0xC62D3A, 100, 15, 800, 150}},
        {"festival icon C", Pattern(FestivalIconPatterns[2]), {0xC98AFC, 0x984DD4, 0xB16CE6, 100, 15, 800, 150}},
        {"event map ready number", Rect(EventMapReadyNumber), {420, 287, 166, 25, 0x00CBFE, 0}},
        {"event map enter point", P(EventMapEnterPoint), {262, 382}},
        {"event bonus mark", Probe(EventBonusMark), {544, 405, 558, 419, 0x00DDFF}},
        {"event bonus point", P(EventBonusPoint), {550, 413}},
        {"festival done mark", Probe(FestivalDoneMark), {570, 330, 596, 347, 0xB0FFFF}},
        {"festival done pixels", {kDonePixels}, {80}},
        {"icon searches", {kIconSearches}, {30}},
    });
}

// The dungeonOrder setting is a position in this table. Moving a row would change what an already
// saved number means, so the order of the rows is checked as well as their content.
TEST(DungeonRecords, DungeonOrders) {
    using namespace dungeon_sweep;
    using K = DungeonKind;
    // The six possible orders of three kinds, sorted with Caves before Corps before Elites: the
    // first kind changes slowest, so positions 0 and 1 begin with Caves, 2 and 3 with Corps, 4 and
    // 5 with Elites.
    const std::vector<std::array<K, 3>> expected = {
        {K::Caves, K::Corps, K::Elites}, {K::Caves, K::Elites, K::Corps}, {K::Corps, K::Caves, K::Elites},
        {K::Corps, K::Elites, K::Caves}, {K::Elites, K::Caves, K::Corps}, {K::Elites, K::Corps, K::Caves},
    };
    // `expected` is indexed up to kOrderCount, so a further order needs its row here too.
    for (int i = 0; i < kOrderCount; ++i) EXPECT_EQ(kDungeonOrders[static_cast<std::size_t>(i)], expected[i]) << i;
    // The first index past the end and the first below 0 both fall back to order 0, while 5, the
    // last valid one, is kept.
    EXPECT_EQ(DungeonOrderIndex(6), 0);
    EXPECT_EQ(DungeonOrderIndex(-1), 0);
    EXPECT_EQ(DungeonOrderIndex(5), 5);
}

// The position of an elite matters as much as its values: the sweep tests use the same index, for
// example 27, for the settings row, the table entry and the done mark. An inserted or moved row
// would shift those pairs.
TEST(DungeonRecords, EliteTable) {
    struct Row {
        const char* key;
        const char* label;
        int stage, x, y;
    };
    // The label does not identify a row: 左兹 stands at both 精英16 and 精英21, with different stages
    // and points. The key does.
    const std::vector<Row> rows = {
        {"精英1", "机关巨兽王", 32, 690, 210}, {"精英2", "机关兽酉", 32, 777, 339}, {"精英3", "机关兽申", 32, 812, 391},
        {"精英4", "石阵之眼", 31, 720, 250},   {"精英5", "山石阵", 31, 738, 136},   {"精英6", "雷石阵", 31, 666, 166},
        {"精英7", "何进", 29, 750, 124},       {"精英8", "何苗", 29, 799, 173},     {"精英9", "邓艾", 28, 662, 194},
        {"精英10", "钟会", 28, 614, 225},      {"精英11", "司马懿", 27, 597, 246},  {"精英12", "司马师", 27, 547, 280},
        {"精英13", "南斗", 26, 631, 261},      {"精英14", "北斗", 26, 520, 192},    {"精英15", "董卓", 25, 460, 166},
        {"精英16", "左兹", 25, 401, 200},      {"精英17", "张角", 24, 842, 331},    {"精英18", "龚都", 24, 801, 297},
        {"精英19", "张宝", 23, 699, 214},      {"精英20", "波才", 23, 636, 246},    {"精英21", "左兹", 22, 450, 119},
        {"精英22", "于吉", 22, 513, 218},      {"精英23", "左贤王", 21, 915, 368},  {"精英24", "去卑", 21, 840, 431},
        {"精英25", "迷当", 20, 811, 410},      {"精英26", "蛾遮塞", 20, 808, 339},  {"精英27", "司马炎", 19, 749, 217},
        {"精英28", "司马昭", 19, 801, 250},
    };
    // ASSERT and not EXPECT, because the loop indexes both tables by the length of `rows` and must
    // not start when the lengths differ.
    ASSERT_EQ(rows.size(), npc_elite::EliteTable.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const npc_elite::Elite& e = npc_elite::EliteTable[i];
        // Wrapping the key in std::string makes EXPECT_EQ compare the characters; two plain char
        // pointers would be compared by address.
        EXPECT_EQ(std::string(e.key), rows[i].key) << i;
        EXPECT_EQ(std::string(e.label), rows[i].label) << i;
        EXPECT_EQ((Values{e.stage, e.point.x, e.point.y}), (Values{rows[i].stage, rows[i].x, rows[i].y})) << i;
    }
}

TEST(DungeonRecords, CaveTable) {
    // `mx, my` is the point on the map that leads to the cave's area, `cx, cy` the cave's own
    // point within it.
    struct Row {
        const char* key;
        const char* label;
        bool party;
        int stage, mx, my, cx, cy;
    };
    // The number in a label is not the index: "17." is row 0 and "1." is row 7, the first solo
    // cave, which the sweep tests rely on. Solo caves come in pairs that share a stage and a map
    // point, such as 孟获 and 孟优 at 539, 120, and differ in the cave point alone.
    const std::vector<Row> rows = {
        {"黑山", "17.黑山余党", true, 35, 916, 321, 600, 300},
        {"榕树", "16.榕树洞", true, 32, 932, 257, 520, 250},
        {"南北斗", "15.南北生死阵", true, 26, 750, 99, 625, 235},
        {"董卓", "14.迷离妖师", true, 25, 673, 13, 509, 239},
        {"于吉", "13.于吉军团", true, 24, 756, 121, 558, 251},
        {"张宝", "12.地公军团", true, 23, 555, 111, 507, 216},
        {"四夷骑兵", "11.四夷骑兵", true, 21, 657, 501, 620, 270},
        {"孟获", "1.孟获", false, 17, 539, 120, 598, 269},
        {"孟优", "2.孟优", false, 17, 539, 120, 544, 307},
        {"吕布", "3.吕布", false, 16, 651, 255, 608, 253},
        {"张辽", "4.张辽", false, 16, 651, 255, 560, 286},
        {"淳于琼", "5.淳于琼", false, 14, 634, 344, 552, 231},
        {"吕威璜", "6.吕威璜", false, 14, 634, 344, 524, 288},
        {"马超", "7.马超", false, 13, 557, 95, 549, 189},
        {"马腾", "8.马腾", false, 13, 557, 95, 552, 263},
        {"刘璋", "9.刘璋", false, 11, 916, 385, 527, 164},
        {"张松", "10.张松", false, 11, 916, 385, 476, 229},
    };
    ASSERT_EQ(rows.size(), cave_dungeon::CaveTable.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const cave_dungeon::Cave& c = cave_dungeon::CaveTable[i];
        EXPECT_EQ(std::string(c.key), rows[i].key) << i;
        EXPECT_EQ(std::string(c.label), rows[i].label) << i;
        EXPECT_EQ(c.party, rows[i].party) << i;
        // The five numbers are compared as one list, so a failure prints both complete rows with
        // the index behind them.
        EXPECT_EQ((Values{c.stage, c.mapPoint.x, c.mapPoint.y, c.cavePoint.x, c.cavePoint.y}),
                  (Values{rows[i].stage, rows[i].mx, rows[i].my, rows[i].cx, rows[i].cy}))
            << i;
    }
    EXPECT_EQ(P(cave_dungeon::CaveAreaExit), (Values{500, 579}));
}

TEST(DungeonRecords, CorpsDungeonTable) {
    struct Row {
        const char* key;
        int stage, x, y;
    };
    // Row 0 carries stage -1 and the point 0, 0, so the first playable dungeon is index 1. Stages
    // do not rise with the index: 49 to 54 stand between 18 and 19, so a row cannot be computed
    // from its stage. Points repeat as well: (吴)赤壁 and (蜀)赤壁 share 860, 150 and are told apart by
    // stages 49 and 51.
    const std::vector<Row> rows = {
        {"禁用", -1, 0, 0},         {"张鲁", 8, 830, 250},      {"刘表", 9, 783, 129},
        {"张任", 10, 854, 179},     {"刘璋", 11, 878, 184},     {"韩遂", 12, 813, 203},
        {"马腾", 13, 712, 165},     {"淳于琼", 14, 747, 426},   {"袁绍", 15, 486, 110},
        {"吕布", 16, 821, 253},     {"孟获", 17, 667, 142},     {"韩玄", 18, 741, 85},
        {"(吴)赤壁", 49, 860, 150}, {"(吴)夷陵", 50, 835, 218}, {"(蜀)赤壁", 51, 860, 150},
        {"(蜀)樊城", 52, 776, 417}, {"(魏)赤壁", 53, 837, 111}, {"(魏)定军山", 54, 871, 187},
        {"司马懿", 19, 733, 98},    {"迷当", 20, 893, 409},     {"四族联合", 21, 930, 282},
        {"左兹", 22, 368, 150},     {"地公张宝", 23, 588, 198}, {"天公张角", 24, 897, 279},
        {"董卓", 25, 519, 126},     {"南北斗", 26, 577, 226},   {"冢虎", 27, 718, 128},
        {"邓艾", 28, 743, 143},     {"何进", 29, 657, 95},      {"丁原", 30, 765, 155},
        {"乾坤石阵", 31, 829, 237}, {"木兽之阵", 32, 783, 181}, {"白门飞将", 33, 628, 176},
        {"猛将无双", 34, 756, 212}, {"成王败寇", 35, 812, 186}, {"街亭之战", 36, 805, 267},
        {"剑阁之战", 37, 796, 450}, {"辽东之战", 38, 772, 156}, {"襄平之战", 39, 797, 300},
        {"狄道之战", 40, 473, 150}, {"东兴之战", 41, 905, 215}, {"丹阳之战", 42, 709, 132},
        {"昶城之战", 43, 758, 130},
    };
    // Stops the test on a length mismatch, before the loop could read past the shorter table.
    ASSERT_EQ(rows.size(), corps_dungeon::CorpsDungeonTable.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const corps_dungeon::CorpsDungeon& d = corps_dungeon::CorpsDungeonTable[i];
        EXPECT_EQ(std::string(d.key), rows[i].key) << i;
        EXPECT_EQ((Values{d.stage, d.point.x, d.point.y}), (Values{rows[i].stage, rows[i].x, rows[i].y})) << i;
    }
}

TEST(DungeonRecords, CustomDungeonStages) {
    // This family has two constants and no table here, so they are compared directly.
    EXPECT_EQ(custom_dungeon::kFirstStage, 11);
    EXPECT_EQ(custom_dungeon::kMapCount, 35);
}

}  // namespace
}  // namespace zrv
