// The harbour families' screen records and tables against the game's
// published layout, value by value, as literals.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/record_values.h"
#include "tasks/naval.h"

namespace zrv {
namespace {

using namespace zrv::testing;

TEST(NavalRecords, BuildingTable) {
    struct Row {
        const char* key;
        int x, y;
        bool hasLevel;
        Values rect;
    };
    const std::vector<Row> rows = {
        {"水师堂", 788, 123, true, {800, 120, 50, 30, 0, 750}},
        {"未开放", 562, 121, false, {0, 0, 0, 0, 0, 0}},
        {"仓库", 859, 260, true, {847, 250, 50, 30, 0, 750}},
        {"水军校场", 373, 236, true, {350, 233, 50, 30, 0, 750}},
        {"商货码头", 548, 337, true, {540, 342, 50, 30, 0, 750}},
        {"船坞", 887, 414, true, {820, 430, 50, 30, 0, 750}},
    };
    ASSERT_EQ(rows.size(), naval::kNavalBuildingTable.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const naval::NavalBuildingRow& r = naval::kNavalBuildingTable[i];
        EXPECT_EQ(std::string(r.key), rows[i].key) << i;
        EXPECT_EQ(P(r.clickPoint), (Values{rows[i].x, rows[i].y})) << i;
        EXPECT_EQ(r.hasLevel, rows[i].hasLevel) << i;
        EXPECT_EQ(Rect(r.levelRect), rows[i].rect) << i;
    }
    EXPECT_EQ(naval::kCargoWharfRow, 4);
    EXPECT_EQ(naval::kDrillGroundRow, 3);
}

TEST(NavalRecords, BuildingAndTraining) {
    using namespace naval;
    std::vector<Record> table = {
        {"NavalEntryPoint", P(kNavalEntryPoint), {306, 569}},
        {"upgrade button", P(kUpgradeButton), {369, 324}},
        {"main notice test", Probe(kMainNoticeTest), {477, 290, 566, 305, 0x00FFFF}},
        {"notice test", Probe(kNoticeTest), {333, 290, 680, 300, 0x00FFFF}},
        {"drill ground enter point", P(kDrillGroundEnterPoint), {522, 323}},
        {"naval training tab", P(kNavalTrainingTab), {451, 158}},
        {"side panel tab (work)", P(kSidePanelTabWork), {215, 557}},
        {"side panel tab (default)", P(kSidePanelTabDefault), {83, 557}},
        {"first page button", P(kFirstPageButton), {214, 182}},
        {"next page button", P(kNextPageButton), {283, 183}},
        {"train button test", Probe(kTrainButtonTest), {492, 448, 547, 461, 0xB0FFFF}},
        {"train button pixels", {kTrainButtonMin, kTrainButtonMax}, {95, 150}},
        {"duration box", P(kDurationBox), {462, 348}},
        {"intensity box", P(kIntensityBox), {461, 374}},
        {"start training", P(kStartTraining), {516, 456}},
        {"advance result", Rect(kAdvanceResult), {717, 390, 68, 16, 0xFFFF33, 0}},
        {"advance button", P(kAdvanceButton), {725, 429}},
        {"merit", Rect(kMerit), {264, 35, 52, 16, 0, 200}},
        {"advance cost", Rect(kAdvanceCost), {718, 339, 70, 18, 0, 200}},
        {"bounds", {kUpgradeBudget, kLevelScans, kAdvanceClicks}, {20, 20, 100}},
    };
    const Values durations[5] = {{396, 366}, {396, 382}, {396, 398}, {396, 414}, {396, 430}};
    const Values intensities[5] = {{396, 392}, {396, 408}, {396, 424}, {396, 440}, {396, 456}};
    for (int i = 0; i < 5; ++i) {
        table.push_back({"duration option " + std::to_string(i), P(kDurationOptions[i]), durations[i]});
        table.push_back({"intensity option " + std::to_string(i), P(kIntensityOptions[i]), intensities[i]});
    }
    const Values rows[10] = {{246, 212}, {247, 239}, {245, 262}, {244, 288}, {245, 313},
                             {250, 339}, {247, 364}, {245, 387}, {245, 411}, {243, 436}};
    for (int i = 0; i < 10; ++i) table.push_back({"row " + std::to_string(i), P(kNavalRowPoints[i]), rows[i]});
    Check(table);
}

}  // namespace
}  // namespace zrv
