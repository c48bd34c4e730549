// The harbour families' screen records and tables against the game's
// published layout, value by value, as literals.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/record_values.h"
#include "tasks/harbour.h"
#include "tasks/naval.h"

namespace zrv {
namespace {

using namespace zrv::testing;

// Expected and actual rows are paired by index, so the order of the building table is checked
// along with its contents: two swapped entries fail even if every value is right.
TEST(NavalRecords, BuildingTable) {
    // Holds the expected side in plain ints and Values, so the literals don't depend on the
    // production row type.
    struct Row {
        const char* key;
        int x, y;
        bool hasLevel;
        Values rect;
    };
    // The one row with hasLevel false still has a click point, but its level rectangle is six
    // zeros.
    const std::vector<Row> rows = {
        {"水师堂", 788, 123, true, {800, 120, 50, 30, 0, 750}},
        {"未开放", 562, 121, false, {0, 0, 0, 0, 0, 0}},
        {"仓库", 859, 260, true, {847, 250, 50, 30, 0, 750}},
        {"水军校场", 373, 236, true, {350, 233, 50, 30, 0, 750}},
        {"商货码头", 548, 337, true, {540, 342, 50, 30, 0, 750}},
        {"船坞", 887, 414, true, {820, 430, 50, 30, 0, 750}},
    };
    // A fatal assertion, because the loop below indexes the production table up to rows.size();
    // with a shorter table, carrying on would read past its end.
    ASSERT_EQ(rows.size(), naval::kNavalBuildingTable.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const naval::NavalBuildingRow& r = naval::kNavalBuildingTable[i];
        // Building a std::string makes this compare text rather than pointers. The streamed index
        // tells which row failed.
        EXPECT_EQ(std::string(r.key), rows[i].key) << i;
        // The extra parentheses are needed: the macro would otherwise split its arguments at the
        // comma inside the braces.
        EXPECT_EQ(P(r.clickPoint), (Values{rows[i].x, rows[i].y})) << i;
        EXPECT_EQ(r.hasLevel, rows[i].hasLevel) << i;
        EXPECT_EQ(Rect(r.levelRect), rows[i].rect) << i;
    }
    // These constants are zero-based positions in the table above: 4 is 商货码头 and 3 is 水军校场.
    // Reordering the rows means changing them too.
    EXPECT_EQ(naval::kCargoWharfRow, 4);
    EXPECT_EQ(naval::kDrillGroundRow, 3);
}

TEST(NavalRecords, BuildingAndTraining) {
    using namespace naval;
    // Each entry is a label, the value taken from the constant, and the expected literal. The
    // helpers flatten points, probes and rectangles into one list of numbers, so different kinds
    // of record share a table.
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
    // Both lists sit at x 396 with a step of 16. The intensity list starts 26 lower (392 against
    // 366), the same offset as between the two boxes (374 against 348).
    const Values durations[5] = {{396, 366}, {396, 382}, {396, 398}, {396, 414}, {396, 430}};
    const Values intensities[5] = {{396, 392}, {396, 408}, {396, 424}, {396, 440}, {396, 456}};
    for (int i = 0; i < 5; ++i) {
        table.push_back({"duration option " + std::to_string(i), P(kDurationOptions[i]), durations[i]});
        table.push_back({"intensity option " + std::to_string(i), P(kIntensityOptions[i]), intensities[i]});
    }
    // Spacing is uneven, with steps from 23 to 27 and x between 243 and 250, so these points can't
    // be replaced by a start and a fixed pitch.
    const Values rows[10] = {{246, 212}, {247, 239}, {245, 262}, {244, 288}, {245, 313},
                             {250, 339}, {247, 364}, {245, 387}, {245, 411}, {243, 436}};
    // The bound is a literal, so a new row point needs both the array and this limit extended.
    for (int i = 0; i < 10; ++i) table.push_back({"row " + std::to_string(i), P(kNavalRowPoints[i]), rows[i]});
    Check(table);
}

TEST(NavalRecords, HarbourTasks) {
    using namespace harbour;
    // Country triples are matched by position: 0 蜀国, 1 魏国, 2 吴国. The ship level rectangle has a y
    // of -36, so it is an offset from the tag, not a screen position.
    std::vector<Record> table = {
        {"wharf open probe", Probe(kWharfOpenProbe), {500, 315, 545, 327, 0xCFE7E9}},
        {"wharf open pixels", {kWharfOpenPixels}, {100}},
        {"sea map button", P(kSeaMapButton), {522, 323}},
        {"trade voyages left", Rect(kTradeVoyagesLeft), {117, 147, 12, 14, 0x00FFFF, 0}},
        {"voyage-busy number", Rect(kVoyageBusy), {80, 100, 36, 12, 0x00FFFF, 0}},
        {"speed-ups left", Rect(kSpeedUpsLeft), {399, 568, 11, 12, 0x01F131, 0}},
        {"raids left", Rect(kRaidsLeft), {650, 568, 11, 12, 0x01F131, 0}},
        {"trade window button", P(kTradeWindowButton), {17, 368}},
        {"普通出航", P(kSailOrdinary), {767, 277}},
        {"祈风出航", P(kSailPrayer), {767, 239}},
        {"prayer confirm", P(kPrayerConfirm), {456, 350}},
        {"speed-up button", P(kSpeedUpButton), {460, 575}},
        {"raid button", P(kRaidButton), {707, 575}},
        {"harbour exit", P(kHarbourExit), {948, 575}},
        {"蜀国", Triple(kCountryTriples[0]), {0x003200, 0x053D07, 0x2C5D30}},
        {"魏国", Triple(kCountryTriples[1]), {0x141254, 0x201E5B, 0x2F296C}},
        {"吴国", Triple(kCountryTriples[2]), {0x451400, 0x542300, 0x683A1E}},
        {"LevelTag", Triple(kLevelTag), {0x0A1215, 0x23403C, 0x0A1215}},
        {"LevelTag search", AreaOf(kLevelTagSearch), {0, 0, 1000, 600}},
        {"ship level at the tag", Rect(kShipLevel), {138, -36, 50, 16, 0xFFFFFF, 0}},
        {"goods positions", {kFirstGoods, kLastGoods}, {1, 4}},
        {"bounds", {kLevelScans, kWharfWaits, kVoyageRetries, kTagLooks}, {20, 20, 20, 3}},
    };
    const Values regions[5] = {{251, 362}, {263, 195}, {382, 262}, {555, 274}, {658, 193}};
    for (int i = 0; i < 5; ++i) table.push_back({"region " + std::to_string(i), P(kRegionPoints[i]), regions[i]});
    // The sixth point, {948, 575}, equals the harbour exit checked above but is a separate
    // constant, so moving one doesn't move the other.
    const Values trade[7] = {{492, 464}, {222, 370}, {387, 364}, {221, 427}, {384, 424}, {948, 575}, {872, 150}};
    for (int i = 0; i < 7; ++i) table.push_back({"TradePoints " + std::to_string(i), P(kTradePoints[i]), trade[i]});
    // Comes last so that the region and trade points appended by the loops are covered too.
    Check(table);
}

}  // namespace
}  // namespace zrv
