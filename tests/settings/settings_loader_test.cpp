/*
 * Loads small UTF-16 settings files from a temporary folder through an IniStore and SettingsLoader
 * and checks the BotSettings fields that come out. One settings object lasts for the whole test,
 * so a second load runs over the values of the first, which some tests rely on. Many switches come
 * out as 0 when on and -1 when off, others as plain 1 and 0, so expected numbers have to be read
 * field by field.
 */
#include "settings/settings_loader.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "settings/settings_schema.h"
#include "support/temp_folder.h"

namespace zrv {
namespace {

using testing::TempFolder;

class LoaderTest : public ::testing::Test {
protected:
    // Loads a settings file written from UTF-8 text into `s`.
    void Load(const std::string& text) {
        dir_.WriteBytes("setting1.ini", testing::Utf16File(text));
        // Files of the same size written within one tick of the file
        // system's clock look unchanged to the cache (Wine's clock is coarse).
        store_.ClearCache();
        // Nothing resets `s` here: values the loader leaves alone survive from an earlier call.
        SettingsLoader(store_, s).Load("setting1.ini");
    }
    // Declared before the store, because members are built in this order and the store takes its
    // path.
    TempFolder dir_;
    IniStore store_{dir_.Path()};
    BotSettings s{};
};

TEST_F(LoaderTest, AMissingFileLeavesEverythingOff) {
    SettingsLoader(store_, s).Load("setting1.ini");
    EXPECT_EQ(s.anyTraining, 0);
    EXPECT_EQ(s.generalTraining[0].on, -1);
    EXPECT_EQ(s.generalTraining[0].timeChoice, 0);
    EXPECT_EQ(s.buyGrain, 0);
    EXPECT_EQ(s.grainTradeOn, -1);
    EXPECT_EQ(s.occupyOn, -1);
    EXPECT_EQ(s.salary, -1);
    EXPECT_EQ(s.reconnectDelaySeconds, 0);
    EXPECT_EQ(s.customDungeonStage, 0);
    EXPECT_EQ(s.cityBattleHour, 0);
    EXPECT_EQ(s.tokenChoice, 0);
    for (int slot : s.legionSlots) EXPECT_EQ(slot, -1);
    for (const auto& b : s.cityBuildings) EXPECT_EQ(b.tourSkip, -1);
    EXPECT_TRUE(s.festivalTargets.empty());
}

TEST_F(LoaderTest, OptionGroupWithoutAChoiceKeepsThePreviousPosition) {
    // Each group yields the position or number of the key set to 1: 72小时 is position 2, 10军令 gives
    // 10.
    Load("[训练3]\n24小时=0\n72小时=1\n恶梦=1\n[其它2]\n10军令=1\n[城池争夺战]\n右=1\n");
    EXPECT_EQ(s.generalTraining[2].timeChoice, 2);
    EXPECT_EQ(s.generalTraining[2].intensityChoice, 2);
    EXPECT_EQ(s.tokenChoice, 10);
    EXPECT_EQ(s.cityBattleRoute, 2);
    // A hand-written file without any "1" in those groups.
    Load("[训练3]\n8小时=0\n[其它2]\n免费令=0\n");
    // The second file sets no key of these groups to 1 and lacks the 城池争夺战 section altogether, so
    // each value must still be the one from the first load.
    EXPECT_EQ(s.generalTraining[2].timeChoice, 2);
    EXPECT_EQ(s.generalTraining[2].intensityChoice, 2);
    EXPECT_EQ(s.tokenChoice, 10);
    EXPECT_EQ(s.cityBattleRoute, 2);
}

TEST_F(LoaderTest, DerivedNumbersAndPositions) {
    // Some fields are computed: 时间=5 becomes 5 * 60 = 300 seconds, 15点 becomes hour 15. Switches
    // follow two conventions, 卖粮=1 giving 0 but 报名和助威=1 giving 1. Text that is no number depends
    // on the field too: abc gives 1 for levy, yes gives 0 for buyGrain.
    struct Case {
        const char* file;
        std::int32_t BotSettings::*field;
        std::int32_t expected;
    } cases[] = {
        {"[其它2]\n免费令=0\n5军令=1\n", &BotSettings::tokenChoice, 5},
        {"[其它2]\n免费令=1\n5军令=1\n", &BotSettings::tokenChoice, 0},
        {"[断线重连]\n时间=5\n", &BotSettings::reconnectDelaySeconds, 300},
        {"[城池争夺战]\n12点=0\n15点=1\n23点=0\n", &BotSettings::cityBattleHour, 15},
        {"[自定义副本]\n乾坤石阵=1\n", &BotSettings::customDungeonStage, 31},
        {"[自定义副本]\n刘璋势力-成都之战=1\n", &BotSettings::customDungeonStage, 11},
        {"[副本顺序]\nNPC精英-军团-山洞=1\n", &BotSettings::dungeonOrder, 5},
        {"[其它]\n卖粮=1\n", &BotSettings::grainTradeOn, 0},
        {"[其它]\n抢田=1\n", &BotSettings::occupyOn, 0},
        {"[其它]\n功能3=2\n", &BotSettings::salary, 0},
        {"[其它]\n功能1=abc\n", &BotSettings::levy, 1},
        {"[其它]\n功能1=0\n", &BotSettings::levy, 0},
        {"[擂台]\n报名和助威=1\n", &BotSettings::arenaCheer, 1},
        {"[扫描间隔]\n次数=3\n", &BotSettings::navalTrainingCountdown, 3},
        {"[突飞]\n武将ID=7\n", &BotSettings::navalRapidAdvanceGeneral, 7},
        {"[其它]\n买粮=yes\n", &BotSettings::buyGrain, 0},
    };
    for (const auto& c : cases) {
        // Starts each row clean, since an option group without a choice would otherwise keep the
        // value of an earlier row.
        s = BotSettings{};
        Load(c.file);
        EXPECT_EQ(s.*c.field, c.expected) << c.file;
    }
}

TEST_F(LoaderTest, TrainingGridsAndTheirAnyRowFlags) {
    Load("[训练1]\n训练=0\n[训练30]\n训练=1\n转生=1\n无效=1\n无双=1\n[海军训练2]\n训练=1\n一般=1\n");
    // Sections count from 1 and rows from 0, so 训练30 fills row 29.
    EXPECT_EQ(s.generalTraining[29].on, 0);
    EXPECT_EQ(s.generalTraining[29].rebirth, 0);
    EXPECT_EQ(s.generalTraining[29].timeChoice, 3);  // the duplicated 无效 reads as the fourth option
    EXPECT_EQ(s.generalTraining[29].intensityChoice, 4);
    EXPECT_EQ(s.generalTraining[0].on, -1);
    EXPECT_EQ(s.anyTraining, 1);
    EXPECT_EQ(s.anyRebirth, 1);
    EXPECT_EQ(s.navyTraining[1].on, 0);
    EXPECT_EQ(s.anyNavyTraining, 1);
    // With no sections at all, the summary flags must fall back from 1 to 0.
    Load("");
    EXPECT_EQ(s.anyTraining, 0);
    EXPECT_EQ(s.anyNavyTraining, 0);
}

TEST_F(LoaderTest, CityTourSwitches) {
    Load("[build]\n主城=1\n[其它]\n委派=1\n生产=1\n功能4=1\n功能5=0\n功能8=1\n");
    EXPECT_EQ(s.cityBuildings[2].upgradeOn, 0);
    EXPECT_EQ(s.cityBuildings[3].upgradeOn, -1);
    // The four keys set to 1 under 其它 switch on exactly these four rows; 功能5=0 switches on none.
    const int active[] = {6, 8, 9, 12};
    for (int r = 0; r < kCityBuildingRows; ++r) {
        const bool on = std::find(std::begin(active), std::end(active), r) != std::end(active);
        EXPECT_EQ(s.cityBuildings[r].tourSkip, on ? 0 : -1) << r;
    }
}

TEST_F(LoaderTest, LegionSlotsEndWithTheLastChosenRow) {
    // A stale count, to show that loading sets runs back to 0.
    s.legionDungeons[5].runs = 9;
    Load(
        "[军团副本]\n金币秒CD2=1\n"
        "[军团1]\n张鲁=1\n"
        "[军团2]\n刘表=1\n昶城之战=1\n"
        "[军团3]\n禁用=1\n"
        "[军团4]\n韩遂=1\n");
    EXPECT_EQ(s.legionSlots[0], 1);
    // Slot 2 chooses rows 2 and 42, and the later one stays in the slot. Both rows still take the
    // gold cooldown of 金币秒CD2, while row 1, chosen in slot 1, does not.
    EXPECT_EQ(s.legionSlots[1], 42);
    EXPECT_EQ(s.legionSlots[2], -1);
    EXPECT_EQ(s.legionSlots[3], 5);
    EXPECT_EQ(s.legionSlots[4], -1);
    EXPECT_EQ(s.legionDungeons[2].chosen, 0);
    EXPECT_EQ(s.legionDungeons[2].goldCooldown, 0);
    EXPECT_EQ(s.legionDungeons[42].goldCooldown, 0);
    EXPECT_EQ(s.legionDungeons[1].goldCooldown, -1);
    EXPECT_EQ(s.legionDungeons[5].runs, 0);
    EXPECT_EQ(s.legionDungeons[3].chosen, -1);
    // 禁用 in slot 3 marks row 0 chosen but never fills the slot.
    EXPECT_EQ(s.legionDungeons[0].chosen, 0);
}

TEST_F(LoaderTest, FestivalTargetsNeedExactlyThreeParts) {
    s.festivalTargets.push_back({1, 1, 1});
    Load("[节日活动]\nnpc1=0\nnpc2=10|20\nnpc3=100|200|3\nnpc4=1|2|3|4\nnpc5=|5|\nnpc10=7|8|9\n");
    // Only npc3, npc5 and npc10 split into three parts; empty parts count, so |5| is kept. The
    // size also shows that the target pushed beforehand was cleared.
    ASSERT_EQ(s.festivalTargets.size(), 3u);
    EXPECT_EQ(s.festivalTargets[0].x, 100);
    EXPECT_EQ(s.festivalTargets[0].y, 200);
    EXPECT_EQ(s.festivalTargets[0].count, 3);
    EXPECT_EQ(s.festivalTargets[1].y, 5);
    EXPECT_EQ(s.festivalTargets[2].count, 9);
}

TEST_F(LoaderTest, CountersAndDoneMarksAreReset) {
    s.caveDungeons[3].runs = 4;
    s.eliteRows[7].counter = 2;
    // The reset state of a mark is -1, so 0 is the stale value here.
    s.trainingDoneMarks[1][4] = 0;
    Load("[副本]\n董卓=1\n[NPC精英]\n精英8=1\n");
    EXPECT_EQ(s.caveDungeons[3].runs, 0);
    EXPECT_EQ(s.caveDungeons[3].enabled, 1);
    EXPECT_EQ(s.eliteRows[7].counter, 0);
    EXPECT_EQ(s.eliteRows[7].enabled, 0);
    EXPECT_EQ(s.eliteRows[6].enabled, -1);
    EXPECT_EQ(s.trainingDoneMarks[1][4], -1);
}

TEST_F(LoaderTest, OptionTablesAreSetIdentically) {
    Load("[掠夺]\n魏国=1\n[掠夺战]\n4=1\n[惊涛骇浪]\n船坞=1\n[将魂]\n6级星象=1\n");
    for (const auto& table : s.plunderCountries) {
        // A single 魏国=1 sets row 1 in every copy of the table.
        EXPECT_EQ(table[1].on, 0);
        EXPECT_EQ(table[0].on, -1);
    }
    for (const auto& table : s.plunderWarRoutes) EXPECT_EQ(table[3].on, 0);
    EXPECT_EQ(s.navalBuildings[5].on, 0);
    EXPECT_EQ(s.starLevels[5].on, 0);
}

}  // namespace
}  // namespace zrv
