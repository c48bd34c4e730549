// Every screen record of the tasks against the game's published layout,
// value by value, as literals: a typo in a task's record fails here even
// where the simulated game would not notice it. One table per family, in
// the order the layout lists them; reading rectangles carry their colour and
// brightness threshold (0 when read by colour).
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/record_values.h"
#include "tasks/ancient_city.h"
#include "tasks/building_upgrade.h"
#include "tasks/campaign.h"
#include "tasks/city_tour.h"
#include "tasks/daily.h"
#include "tasks/development_investment.h"
#include "tasks/enhance.h"
#include "tasks/levy.h"
#include "tasks/mines.h"
#include "tasks/party.h"
#include "tasks/start_checks.h"
#include "tasks/toolkit.h"
#include "tasks/training.h"
#include "tasks/travel.h"
#include "tasks/trial_tower.h"

namespace zrv {
namespace {

using namespace zrv::testing;

// Appends one record per point, comparing each element of an array of points with a literal x, y
// pair. N is deduced from the expected table, a named array or a braced list, so the loop runs as
// often as there are expected pairs. The actual container must therefore hold at least N points,
// and a literal table must list each point that is to be compared.
template <class Points, std::size_t N>
void AddPoints(std::vector<Record>& t, const std::string& name, const Points& actual, const int (&expected)[N][2]) {
    // The index counts from 0 but the name from 1: with "bag slot", i = 0 gives the record "bag
    // slot 1" and i = 7 gives "bag slot 8". Subtract one from the number in a failure to find the
    // array element.
    for (std::size_t i = 0; i < N; ++i)
        t.push_back({name + " " + std::to_string(i + 1), P(actual[i]), {expected[i][0], expected[i][1]}});
}

// Compares the constants shared between tasks. Fixed places are written as single rows, while the
// building table is added by a loop, because each of its rows needs both a click point and a label
// rectangle.
TEST(Records, Toolkit) {
    // Each record is a name, the values taken from the constant and the expected literals in the
    // same order. The helper decides that order: P gives x, y; Probe gives left, top, right,
    // bottom, colour; Probed puts a point in front of those; Rect gives x, y, width, height,
    // colour, threshold; Pattern gives three colours and then the two corners of the search area.
    // A literal in another order fails even when its numbers are right.
    std::vector<Record> t = {
        {"WindowMark", Probe(kWindowMark), {450, 106, 453, 108, 0x3C4318}},
        {"ClosePoint", P(kClosePoint), {802, 120}},
        {"PopupClosePoint", Probed(kPopupClosePoint), {683, 198, 683, 198, 693, 205, 0x79C8DC}},
        {"SidePanelMark", Probe(kSidePanelMark), {4, 392, 15, 403, 0xDDFF93}},
        {"SidePanelToggle", P(kSidePanelToggle), {9, 559}},
        {"OverlayMark", Probed(kOverlayMark), {758, 231, 758, 231, 763, 235, 0x79C8DC}},
        {"CornerMark", Probed(kCornerMark), {932, 75, 932, 75, 936, 77, 0x20214B}},
        {"CityButton", P(kCityButton), {937, 537}},
        {"WorldMapButton", P(kWorldMapButton), {979, 485}},
        {"ResourceBar", Rect(kResourceBar), {126, 13, 106, 16, 0xDAF3F3, 0}},
        {"ToolbarPattern", Pattern(kToolbarPattern), {0x9AF3EE, 0x1DC4A6, 0x1F9D7F, 810, 36, 840, 90}},
        {"ToolbarPoint", P(kToolbarPoint), {830, 66}},
        {"ConfirmText", {kConfirmText}, {0xB0FFFF}},
        // The helpers' own places.
        {"confirm lower area", Probe(kConfirmLowerArea), {486, 345, 517, 360, 0xB0FFFF}},
        {"confirm lower point", P(kConfirmLowerPoint), {502, 361}},
        {"confirm middle area", Probe(kConfirmMiddleArea), {486, 322, 517, 337, 0xB0FFFF}},
        {"confirm middle point", P(kConfirmMiddlePoint), {502, 330}},
        {"confirm wide area", Probe(kConfirmWideArea), {453, 354, 543, 387, 0xB0FFFF}},
        {"confirm wide point", P(kConfirmWidePoint), {502, 373}},
        {"confirm wide second point", P(kConfirmWideSecondPoint), {456, 347}},
        {"dismiss lower area", Probe(kDismissLowerArea), {440, 344, 466, 361, 0xB0FFFF}},
        {"dismiss lower point", P(kDismissLowerPoint), {456, 354}},
        {"dismiss upper area", Probe(kDismissUpperArea), {440, 322, 469, 336, 0xB0FFFF}},
        {"dismiss upper point", P(kDismissUpperPoint), {456, 330}},
        {"queue free colour", {kQueueFreeColour}, {0x4CEF20}},
        {"queue rows",
         {kQueueRowsY[0], kQueueRowsY[1], kQueueRowsY[2], kQueueRowsY[3], kQueueRowsY[4], kQueueRowsY[5],
          kQueueRowsY[6]},
         {221, 242, 263, 284, 305, 326, 347}},
        {"world map zone", Rect(kWorldMapZone), {475, 539, 30, 16, 0xFEE9E9, 0}},
        {"patrol row", {kPatrolRow}, {8}},
        {"trial tower row", {kTrialTowerRow}, {10}},
    };
    // Click points by table row, from 0 to 18. The index is the row's identity, so the pairs must
    // stay in this order and in step with the label table below.
    const int click[19][2] = {{520, 85},  {639, 97},  {756, 130}, {880, 219}, {403, 114}, {520, 150}, {776, 265},
                              {912, 338}, {269, 241}, {382, 266}, {518, 280}, {673, 389}, {780, 460}, {190, 214},
                              {175, 272}, {244, 304}, {310, 340}, {580, 470}, {675, 494}};
    // Top-left corners of the level labels, in the same row order. The distance from click point
    // to label follows no fixed rule: row 0 goes from (520, 85) to (523, 65), row 1 from (639, 97)
    // to (613, 113). That is why each corner needs its own literal.
    const int label[19][2] = {{523, 65},  {613, 113}, {786, 150}, {866, 241}, {425, 119}, {511, 157}, {788, 292},
                              {900, 353}, {293, 261}, {396, 297}, {506, 324}, {643, 410}, {754, 472}, {128, 246},
                              {154, 291}, {218, 325}, {300, 367}, {550, 473}, {665, 522}};
    // The 19 is repeated in the bounds of both literal arrays. A table that grows needs all three
    // changed together, or the new row is never compared.
    for (int k = 0; k < 19; ++k) {
        // Rows are named from 0 here, unlike the points added through AddPoints, so the number in
        // a failure is directly the index into the table.
        const std::string row = "CityBuildingTable row " + std::to_string(k);
        t.push_back({row + " click", P(kCityBuildingTable[k].clickPoint), {click[k][0], click[k][1]}});
        // Only the corner differs from row to row. Width 50, height 30, white and threshold 0 are
        // the same for all 19 labels, so they are written once: row 0 is expected as 523, 65, 50,
        // 30, 0xFFFFFF, 0.
        t.push_back({row + " label", Rect(LevelLabel(k)), {label[k][0], label[k][1], 50, 30, 0xFFFFFF, 0}});
    }
    // The table is handed over as it stands at this call, so every row has to be added before it;
    // one pushed afterwards would not be compared.
    Check(t);
}

// The using directive sits inside the test body so that short names stay local to it. Both this
// namespace and the enhancement one have a kSilver, and each test has to reach its own.
TEST(Records, CityTour) {
    using namespace tour;
    // Some rectangles appear twice on purpose. The silver at 126, 13, 106, 16 is read with
    // threshold 200 for the patrol and 500 for the grain market, through two constants, so
    // changing one must leave the other's record passing. The result area likewise has a wide and
    // a narrow form, with separate keep and discard points, and the discard confirmation has a
    // lower and an upper one.
    std::vector<Record> t = {
        {"rows", {kMeetingRow, kVolunteersRow, kDelegationRow, kProductionRow, kMarketRow}, {6, 7, 9, 12, 17}},
        {"meeting menu point", P(kMeetingMenuPoint), {803, 555}},
        {"meeting tab point", P(kMeetingTabPoint), {526, 159}},
        {"meeting count", Rect(kMeetingCount), {525, 414, 70, 20, 0, 500}},
        {"meeting button", P(kMeetingButton), {571, 463}},
        {"volunteers button", P(kVolunteersButton), {638, 320}},
        {"patrol entry point", P(kPatrolEntryPoint), {536, 320}},
        {"patrol count", Rect(kPatrolCount), {465, 447, 30, 17, 0x4CEF20, 0}},
        {"silver (patrol)", Rect(kSilver), {126, 13, 106, 16, 0, 200}},
        {"silver (grain market)", Rect(kMarketSilver), {126, 13, 106, 16, 0, 500}},
        {"delegation menu point", P(kDelegationMenuPoint), {763, 553}},
        {"delegation tab point", P(kDelegationTabPoint), {530, 158}},
        {"equipment tab", P(kEquipmentTab), {261, 217}},
        {"war-gear tab", P(kWarGearTab), {261, 305}},
        {"delegation timer", Rect(kDelegationTimer), {594, 227, 60, 20, 0xFFFF33, 0}},
        {"delegate button", P(kDelegateButton), {580, 272}},
        {"delegation refused", Probe(kDelegationRefused), {616, 271, 688, 291, 0x0000FF}},
        {"wide-result test", Probe(kWideResultTest), {710, 180, 780, 200, 0xB0FFFF}},
        {"wide-result minimum", {kWideResultMinimum}, {40}},
        {"result area wide", AreaOf(kWideResultArea), {717, 317, 803, 330}},
        {"result area narrow", AreaOf(kNarrowResultArea), {725, 293, 800, 303}},
        {"result colours", {kPurpleResult, kRedResult, kYellowResult}, {0xFF0099, 0x3333FF, 0x00FFFF}},
        {"keep button", P(kKeepButton), {608, 351}},
        {"discard button", P(kDiscardButton), {596, 306}},
        {"discard confirm lower", Probe(kDiscardConfirmLower), {534, 346, 562, 360, 0xB0FFFF}},
        {"discard confirm upper", Probe(kDiscardConfirmUpper), {530, 321, 565, 336, 0xB0FFFF}},
        {"discard confirm minimum", {kDiscardConfirmMinimum}, {20}},
        {"discard confirm point lower", P(kDiscardConfirmLowerPoint), {471, 352}},
        {"discard confirm point upper", P(kDiscardConfirmUpperPoint), {480, 330}},
        {"production entry point", P(kProductionEntryPoint), {536, 321}},
        {"production free count", Rect(kProductionFreeCount), {306, 194, 16, 12, 0x00FF66, 0}},
        {"drop-rate box", Probed(kDropRateBox), {530, 193, 530, 193, 539, 201, 0x00DDFF}},
        {"production status", Rect(kProductionStatus), {404, 190, 79, 20, 0, 500}},
        {"market entry point", P(kMarketEntryPoint), {538, 321}},
        {"grain price", Rect(kGrainPrice), {393, 213, 30, 16, 0, 250}},
        {"buy grain", P(kBuyGrain), {739, 259}},
        {"buy grain confirm", P(kBuyGrainConfirm), {739, 293}},
        {"sell grain", P(kSellGrain), {739, 339}},
        {"sell grain confirm", P(kSellGrainConfirm), {739, 373}},
        {"black grain price", Rect(kBlackGrainPrice), {570, 213, 30, 16, 0, 230}},
        {"buy black grain", P(kBuyBlackGrain), {765, 424}},
        {"buy black grain confirm", P(kBuyBlackGrainConfirm), {763, 457}},
        {"delegation tries", {kDelegationTries}, {13}},
        {"patrol minimum silver", {kPatrolMinimumSilver}, {5000}},
    };
    // The eight slots are spaced unevenly (54, 54, 53, 56, 51, 53, 52 across) and their y moves
    // between 442 and 447, so they are listed one by one instead of being computed from a step.
    AddPoints(t, "bag slot", kBagSlots,
              {{253, 444}, {307, 444}, {361, 444}, {414, 447}, {470, 442}, {521, 444}, {574, 444}, {626, 446}});
    // The second row's x is 559 while the other three have 562, so x cannot be shared between the
    // rows either.
    AddPoints(t, "goods row", kGoodsRows, {{562, 283}, {559, 328}, {562, 372}, {562, 415}});
    Check(t);
}

// The three visitors share one name size, colour and height on the screen; only x tells them
// apart. Name and button of a visitor belong together by index, so both lists run from left to
// right.
TEST(Records, Patrol) {
    using namespace patrol;
    std::vector<Record> t = {
        {"visitor name 1", Rect(kVisitorName[0]), {450, 347, 38, 19, 0xCFE7E9, 0}},
        {"visitor name 2", Rect(kVisitorName[1]), {582, 347, 38, 19, 0xCFE7E9, 0}},
        {"visitor name 3", Rect(kVisitorName[2]), {715, 347, 38, 19, 0xCFE7E9, 0}},
        {"finishing button", P(kFinishingButton), {754, 455}},
    };
    // The buttons stand 130 and 137 apart while the names above stand 132 and 133 apart. A
    // button's x therefore cannot be derived from its name rectangle and is given as a literal.
    AddPoints(t, "slot button", kSlotButton, {{470, 403}, {600, 403}, {737, 403}});
    Check(t);
}

// Besides fixed places this test calls functions that compute positions: the slot grid,
// RollMarker, RollChange and FurtherMarker. They are compared at chosen arguments, so an edit to
// their arithmetic shows up here as a wrong coordinate.
TEST(Records, Enhancement) {
    using namespace enhance;
    // In the marker functions the first argument is the column and the second the row, with row 0
    // the lower one. RollMarker(0, 0) is (785, 443); the second column lies 20 to the left and the
    // upper row 24 higher, so RollMarker(1, 1) is (765, 419). RollChange starts 3 left of and 5
    // above its marker. FurtherMarker's last argument picks the marker 48 above for 0 and 24 above
    // for 1: from 443 that gives 395 and 419.
    std::vector<Record> t = {
        {"EquipmentGrid slots", {EquipmentGrid::kSlots}, {16}},
        {"rate", Rect(kRate), {969, 16, 26, 10, 0x4CEF20, 0}},
        {"rate in red", Rect(kRateRed), {969, 16, 26, 10, 0x0000FF, 0}},
        {"equipment menu point", P(kEquipmentMenuPoint), {763, 553}},
        {"window ready number", Rect(kWindowReadyNumber), {718, 317, 90, 16, 0xFFFFFF, 0}},
        {"first tab", P(kFirstTab), {466, 160}},
        {"second tab", P(kSecondTab), {477, 187}},
        {"item level", Rect(kItemLevel), {677, 197, 56, 15, 0xFFFFFF, 0}},
        {"cooldown", Rect(kCooldown), {578, 340, 44, 16, 0xFFFF33, 0}},
        {"cost", Rect(kCost), {555, 268, 94, 13, 0, 500}},
        {"silver", Rect(kSilver), {126, 13, 106, 16, 0, 200}},
        {"enhance button", P(kEnhanceButton), {577, 382}},
        {"page step button", P(kPageStepButton), {429, 428}},
        {"page step counts", {kPageStepCounts[0], kPageStepCounts[1]}, {14, 15}},
        {"wash tab", P(kWashTab), {539, 188}},
        {"wash busy text", Rect(kWashBusyText), {551, 266, 100, 16, 0xDAF3F3, 0}},
        {"wash ready pixel", P(kWashReadyPixel), {531, 268}},
        {"wash ready colour", {kWashReadyColour}, {0x14110A}},
        {"wash panel point", P(kWashPanelPoint), {557, 481}},
        {"attribute point", P(kAttributePoint), {480, 340}},
        {"damage reduction lower", Rect(kDamageReductionLower), {750, 440, 23, 10, 0x4CEF20, 0}},
        {"damage reduction upper", Rect(kDamageReductionUpper), {750, 415, 23, 10, 0x4CEF20, 0}},
        {"wash button", P(kWashButton), {555, 427}},
        {"keep-old button", P(kKeepOldButton), {502, 427}},
        {"accept button", P(kAcceptButton), {602, 427}},
        {"roll marker, first column, lower row", P(RollMarker(0, 0)), {785, 443}},
        {"roll marker, first column, upper row", P(RollMarker(0, 1)), {785, 419}},
        {"roll marker, second column, lower row", P(RollMarker(1, 0)), {765, 443}},
        {"roll marker, second column, upper row", P(RollMarker(1, 1)), {765, 419}},
        {"roll change, first column, lower row", Rect(RollChange(0, 0)), {782, 438, 14, 12, 0x4CEF20, 0}},
        {"roll change, first column, upper row", Rect(RollChange(0, 1)), {782, 414, 14, 12, 0x4CEF20, 0}},
        {"roll change, second column, lower row", Rect(RollChange(1, 0)), {762, 438, 14, 12, 0x4CEF20, 0}},
        {"roll change, second column, upper row", Rect(RollChange(1, 1)), {762, 414, 14, 12, 0x4CEF20, 0}},
        {"further markers, first column, lower row",
         {FurtherMarker(0, 0, 0).x, FurtherMarker(0, 0, 0).y, FurtherMarker(0, 0, 1).x, FurtherMarker(0, 0, 1).y},
         {785, 395, 785, 419}},
        {"further markers, second column, upper row",
         {FurtherMarker(1, 1, 0).x, FurtherMarker(1, 1, 0).y, FurtherMarker(1, 1, 1).x, FurtherMarker(1, 1, 1).y},
         {765, 371, 765, 395}},
        {"marker colours", {kMarkerWorse, kMarkerBetter, kMarkerNone}, {0x0000FF, 0x4CEF20, 0x1E1C11}},
        {"silver floor", {kWashSilverFloor}, {1000000}},
    };
    // Column positions of the grid. The steps are 55, 55 and 52, so the last column would be 3 off
    // if it were computed from the first step.
    const int xs[4] = {221, 276, 331, 383};
    // Row positions, with steps of 58, 59 and 57, again too uneven for one formula.
    const int ys[4] = {233, 291, 350, 407};
    // Slots run row by row: i % 4 picks the column and i / 4 the row. For i = 5 that is column 1,
    // row 1, so the record "EquipmentGrid slot 6" expects (276, 291). Swapping the two operators
    // would still match on the diagonal (slots 1, 6, 11 and 16) and fail elsewhere.
    for (int i = 0; i < 16; ++i)
        t.push_back({"EquipmentGrid slot " + std::to_string(i + 1), P(EquipmentGrid::Slot(i)), {xs[i % 4], ys[i / 4]}});
    // The grid's corners as the layout states them.
    t.push_back({"EquipmentGrid slot 1, 4, 16",
                 {EquipmentGrid::Slot(0).x, EquipmentGrid::Slot(0).y, EquipmentGrid::Slot(3).x,
                  EquipmentGrid::Slot(3).y, EquipmentGrid::Slot(15).x, EquipmentGrid::Slot(15).y},
                 {221, 233, 383, 233, 383, 407}});
    Check(t);
}

// Compares the places for training, advancing and rebirth. Several come in a first and a second
// variant, such as the required level and the rebirth button; each variant has its own row because
// their rectangles and points differ in both x and y.
TEST(Records, Training) {
    using namespace training;
    // The readings mix two methods. Those with a colour have threshold 0, such as the general
    // level in 0xCFE7E9; those with colour 0 carry a brightness threshold, such as 200 for the
    // merit or 680 for the required levels. The train button has a pair of bounds, 95 and 150,
    // written as minimum and then maximum.
    std::vector<Record> t = {
        {"side panel tab work", P(kSidePanelTabWork), {215, 557}},
        {"side panel tab default", P(kSidePanelTabDefault), {83, 557}},
        {"generals menu point", P(kGeneralsMenuPoint), {803, 555}},
        {"generals ready number", Rect(kGeneralsReadyNumber), {711, 330, 80, 18, 0x4CEF20, 0}},
        {"retry tab", P(kRetryTab), {200, 162}},
        {"training tab", P(kTrainingTab), {314, 159}},
        {"first page button", P(kFirstPageButton), {213, 188}},
        {"next page button", P(kNextPageButton), {283, 190}},
        {"train button test", Probe(kTrainButtonTest), {545, 320, 616, 339, 0xB0FFFF}},
        {"train button pixels", {kTrainButtonMin, kTrainButtonMax}, {95, 150}},
        {"duration box", P(kDurationBox), {477, 247}},
        {"intensity box", P(kIntensityBox), {477, 273}},
        {"start training", P(kStartTraining), {598, 329}},
        {"advance result", Rect(kAdvanceResult), {427, 435, 78, 16, 0xFFFF33, 0}},
        {"advance button", P(kAdvanceButton), {579, 422}},
        {"merit", Rect(kMerit), {264, 35, 52, 16, 0, 200}},
        {"advance cost", Rect(kAdvanceCost), {426, 409, 80, 18, 0, 200}},
        {"rebirth ready number", Rect(kRebirthReadyNumber), {520, 430, 41, 15, 0x4CEF20, 0}},
        {"rebirth retry point", P(kRebirthRetryPoint), {453, 160}},
        {"general level", Rect(kGeneralLevel), {713, 307, 94, 18, 0xCFE7E9, 0}},
        {"required level first", Rect(kRequiredLevelFirst), {520, 430, 38, 16, 0, 680}},
        {"required level second", Rect(kRequiredLevelSecond), {470, 460, 30, 12, 0, 680}},
        {"rebirth button first", P(kRebirthFirstButton), {490, 469}},
        {"rebirth button second", P(kRebirthSecondButton), {581, 457}},
    };
    // Ten list rows from top to bottom. Their x wanders between 287 and 292 and their steps
    // between 21 and 27, so the index alone does not give a position.
    AddPoints(t, "row point", kRowPoints,
              {{290, 224},
               {287, 249},
               {291, 274},
               {289, 300},
               {292, 321},
               {288, 345},
               {288, 371},
               {291, 398},
               {289, 422},
               {291, 445}});
    // Options of the duration box, from top to bottom. The first is at y 265, 18 below the box's
    // own point at 247.
    AddPoints(t, "duration option", kDurationOptions, {{460, 265}, {460, 280}, {460, 296}, {460, 313}, {460, 329}});
    // Options of the intensity box, the first at y 290, 17 below that box's point at 273. The x is
    // the same as for the durations and the y ranges overlap (265 to 329 against 290 to 353), so a
    // value put in the wrong list still looks plausible; only the literal tells.
    AddPoints(t, "intensity option", kIntensityOptions, {{460, 290}, {460, 307}, {460, 325}, {460, 338}, {460, 353}});
    // Two confirm positions, 22 apart vertically. Their order is part of the comparison, since
    // AddPoints pairs the elements by index.
    AddPoints(t, "rebirth confirm", kRebirthConfirm, {{455, 333}, {455, 355}});
    Check(t);
}

// Levy and salary share one namespace and so one test. The salary's menu point and window mark
// have the same values as the elite menu point and window mark in StartChecks, but they are
// separate constants: if that window moves, both sets and both tests have to follow.
TEST(Records, LevyAndSalary) {
    using namespace levy;
    std::vector<Record> t = {
        {"levy mark", Probe(kLevyMark), {30, 140, 120, 150, 0x4CEF20}},
        {"levy menu point", P(kLevyMenuPoint), {120, 144}},
        {"levy button", P(kLevyButton), {432, 251}},
        {"question text", Rect(kQuestionText), {387, 353, 55, 16, 0, 500}},
        {"answer 1", P(kAnswer1), {390, 440}},
        {"answer 2", P(kAnswer2), {390, 458}},
        {"salary mark", Probe(kSalaryMark), {612, 569, 638, 583, 0xCFE7E9}},
        {"salary menu point", P(kSalaryMenuPoint), {623, 547}},
        {"salary window mark", Probe(kSalaryWindowMark), {495, 174, 503, 178, 0x0855F7}},
        {"salary point", P(kSalaryOpenPoint), {97, 142}},
    };
    // These two points lie far apart, so they are places in different parts of the screen and not
    // two rows of one list; the order in the array has to match.
    AddPoints(t, "levy salary point", kLevySalaryPoints, {{283, 158}, {397, 257}});
    // The second point, (515, 581), equals the elite close point in StartChecks, though it is a
    // constant of its own.
    AddPoints(t, "salary claim point", kSalaryClaimPoints, {{750, 475}, {515, 581}});
    Check(t);
}

// Covers the jars, the sign-in and the hunt. The jar event icon and the sign-in icon are searched
// in the same area, 300, 30 to 820, 139, and differ only in their three colours, so a colour typo
// could confuse two icons and not merely miss one.
TEST(Records, DailyChores) {
    using namespace daily;
    // For the first button probe the point is the corner of its own area, (521, 208). For the
    // other two it lies 10 inside the top-left corner: point (440, 148) with an area starting at
    // (430, 138).
    std::vector<Record> t = {
        {"jar event icon", Pattern(kJarEventIcon), {0x8B0D00, 0x931000, 0xC3440B, 300, 30, 820, 139}},
        {"sign-in icon", Pattern(kSignInIcon), {0x4BA32C, 0x214823, 0x26412E, 300, 30, 820, 139}},
        {"jar window mark", Probe(kJarWindowMark), {600, 20, 603, 22, 0xEDF1CF}},
        {"status number", Rect(kStatusNumber), {800, 356, 100, 22, 0x00FFFF, 0}},
        {"smash start point", P(kSmashStartPoint), {922, 35}},
        {"smash offered mark", Probe(kSmashOfferedMark), {910, 304, 921, 309, 0x73EEFF}},
        {"jar count", {kJarCount}, {16}},
        {"jar close point", P(kJarClosePoint), {940, 578}},
        {"sign-in button", P(kSignInButton), {756, 369}},
        {"hunt entry point", P(kHuntEntryPoint), {280, 150}},
        {"button probe 1", Probed(kButtonProbes[0]), {521, 208, 521, 208, 535, 223, 0xB0FFFF}},
        {"button probe 2", Probed(kButtonProbes[1]), {440, 148, 430, 138, 566, 184, 0xB0FFFF}},
        {"button probe 3", Probed(kButtonProbes[2]), {440, 240, 430, 230, 565, 275, 0xB0FFFF}},
        {"hunt over mark", Probe(kHuntOverMark), {474, 321, 487, 334, 0x0099FF}},
        {"hunting area", AreaOf(kHuntingArea), {76, 97, 918, 485}},
    };
    // The y values differ by up to 3 between the five points, so they are kept as literals and not
    // flattened to one line.
    AddPoints(t, "reward point", kRewardPoints, {{560, 456}, {620, 457}, {677, 459}, {736, 458}, {793, 457}});
    // Jar columns, with steps of 85, 85 and 84.
    const int xs[4] = {428, 513, 598, 682};
    // Jar rows, with steps of 90, 80 and 90; the shorter middle step is why the rows are listed.
    const int ys[4] = {263, 353, 433, 523};
    // JarPoint counts from 0 and goes row by row, and the record names do the same. Jar 6 is
    // column 6 % 4 = 2 and row 6 / 4 = 1, so (598, 353).
    for (int k = 0; k < 16; ++k) t.push_back({"jar " + std::to_string(k), P(JarPoint(k)), {xs[k % 4], ys[k / 4]}});
    // One line per animal: its colour, then the x and y of the click offset. Offsets can be zero
    // or negative, such as -3 for animal 1, so they need a signed type. The table is long long so
    // that its entries go into the record lists without conversion.
    const long long animals[6][3] = {{0x51301C, 33, 16}, {0x563117, 21, -3}, {0x795F49, 0, 8},
                                     {0x50270B, 0, -3},  {0x856F71, 33, 16}, {0x3C2725, 39, 10}};
    // Each animal gives two records, the pattern to search for and the offset that belongs to it.
    // Both use the same index, so pattern and offset arrays have to keep the same order.
    for (int i = 0; i < 6; ++i) {
        const long long c = animals[i][0];
        // An animal's pattern repeats a single colour in all three places, which is why c is
        // written three times. The search area is the hunting area compared above, 76, 97 to 918,
        // 485, repeated in each of the six patterns.
        t.push_back({"animal " + std::to_string(i), Pattern(kAnimalPatterns[i]), {c, c, c, 76, 97, 918, 485}});
        t.push_back({"animal " + std::to_string(i) + " click offset",
                     P(kAnimalClickOffsets[i]),
                     {animals[i][1], animals[i][2]}});
    }
    Check(t);
}

// A reading rectangle with how it is read: {x, y, w, h, colour, threshold}.
std::vector<long long> Reading(const ReadingRect& r) {
    // The order matches what Rect gives elsewhere, so expected literals read the same in all
    // tests. The result is a list of long long, and the cast makes the colour's conversion
    // explicit within the braces.
    return {r.x, r.y, r.w, r.h, static_cast<long long>(r.colour), r.threshold};
}

// Beyond the single places, the literals here hang together: a pick point is the corner of a list
// row plus the row pick offset of (10, 5). The top row starts at (428, 390) and its pick is (438,
// 395); the bottom row starts at (428, 540) and its pick is (438, 545). Moving the list means
// changing rows and both picks alike.
TEST(Records, CampaignStageMap) {
    using namespace stage_map;
    // Grain and troops are read from rectangles of equal size, 22 apart (y 35 and 57), both with
    // threshold 500. The mode button's point and its reading are separate constants, with the
    // point (500, 579) inside the rectangle that starts at (486, 570).
    std::vector<Record> t = {
        {"stage map entry", P(StageMapEntry), {899, 540}},
        {"stage map ready number", Reading(StageMapReadyNumber), {420, 287, 166, 25, 0x00CBFE, 0}},
        {"mode button", P(ModeButton), {500, 579}},
        {"current title", Reading(CurrentTitle), {440, 569, 121, 18, 0xCCFFFF, 0}},
        {"list entry point", P(ListEntryPoint), {500, 580}},
        {"scroll down", P(ScrollDown), {575, 555}},
        {"scroll up", P(ScrollUp), {575, 392}},
        {"bottom row pick", P(BottomRowPick), {438, 545}},
        {"top row pick", P(TopRowPick), {438, 395}},
        {"grain pair", Reading(GrainPair), {126, 35, 106, 16, 0, 500}},
        {"troop pair", Reading(TroopPair), {126, 57, 106, 16, 0, 500}},
        {"mode button reading", Reading(ModeButtonReading), {486, 570, 32, 16, 0, 660}},
        {"row pick offset", {kRowPickDx, kRowPickDy}, {10, 5}},
        {"counts", {kReadyAttempts, kTitleAttempts, kTroopsPerGrain, kSpareSteps}, {60, 10, 25, 13}},
    };
    // Five clicks in the order in which the array holds them; a changed order fails even with the
    // same five points. The first, (912, 338), is also the click point of row 7 in the building
    // table.
    const int topUp[5][2] = {{912, 338}, {521, 323}, {562, 261}, {668, 293}, {802, 121}};
    for (int i = 0; i < 5; ++i)
        t.push_back({"top-up click " + std::to_string(i + 1), P(TopUpClicks[i]), {topUp[i][0], topUp[i][1]}});
    // The rows are evenly spaced, so y can be computed: 390 + 25 * k gives 390 for row 0 and 540
    // for row 6. Names count from 0, unlike the top-up clicks above.
    for (int k = 0; k < 7; ++k)
        t.push_back({"list row " + std::to_string(k), Reading(StageListRows[k]), {428, 390 + 25 * k, 126, 18, 0, 660}});
    Check(t);
}

// Compares what surrounds a campaign battle: the attack dialog, orders, cooldown and the skipping
// of the fight. It repeats some places the toolkit also has, such as the city button at (937,
// 537), because this namespace keeps constants of its own that could drift apart from the shared
// ones.
TEST(Records, CampaignBattleChecks) {
    using namespace battle;
    // No row is generated, so the list goes straight into the call. The two free-order marks have
    // the same size and lie 115 apart in x (210 and 325), one for each kind of battle. The last
    // two records bundle single numbers, which are matched by position: the fourth bound, 20,
    // belongs to kBattleStartChecks.
    Check({
        {"CityButton", P(CityButton), {937, 537}},
        {"TargetDialogClosePoint", P(TargetDialogClosePoint), {639, 186}},
        {"AttackPoint", P(AttackPoint), {549, 295}},
        {"AttackMark", Probe(AttackMark), {549, 295, 618, 312, 0xB0FFFF}},
        {"RemainingArea", Reading(RemainingArea), {460, 320, 55, 15, 0, 500}},
        {"OrdersArea", Reading(OrdersArea), {120, 88, 48, 16, 0, 600}},
        {"ResourceBar", Reading(ResourceBar), {126, 13, 106, 16, 0xDAF3F3, 0}},
        {"FirstAttackArea", Reading(FirstAttackArea), {126, 200, 39, 16, 0x008CFF, 0}},
        // x 210..227, y 86..104 with both ends: right and bottom exclusive.
        {"FreeOrderMarkNpc", Probe(FreeOrderMarkNpc), {210, 86, 228, 105, 0xFFFFFF}},
        {"FreeOrderMarkParty", Probe(FreeOrderMarkParty), {325, 86, 343, 105, 0xFFFFFF}},
        {"CooldownBarReady", Probe(CooldownBarReady), {50, 116, 82, 129, 0x4CEF20}},
        {"GoldArea", Reading(GoldArea), {264, 13, 52, 16, 0x00FFFF, 0}},
        {"CooldownClearMark", Probe(CooldownClearMark), {5, 118, 15, 128, 0xC0E9E4}},
        {"CooldownClearPointA", P(CooldownClearPointA), {145, 125}},
        {"CooldownClearPointB", P(CooldownClearPointB), {125, 125}},
        {"CooldownClearConfirm", P(CooldownClearConfirm), {454, 355}},
        {"battle skip point 1", P(BattleSkipPoints[0]), {820, 578}},
        {"battle skip point 2", P(BattleSkipPoints[1]), {537, 410}},
        {"thresholds", {kFreeOrderPixels, kCooldownReadyPixels, kClearCooldownGold}, {30, 50, 2}},
        {"bounds",
         {kOrderReadings, kOrderRetryMs, kCooldownChecks, kBattleStartChecks, kBattleSkipRounds, kFirstAttackChecks},
         {30, 200, 180, 20, 200, 1000}},
    });
}

// Covers the elite and corps windows. Its menu point and window mark have the same values as the
// salary ones in LevyAndSalary, while the tab lies 50 higher: (97, 92) against (97, 142).
TEST(Records, StartChecks) {
    using namespace start_checks;
    // The two name lines share x, size and colour and differ only in y, 186 and 209. The join
    // button test has an area but no colour, so it is compared through AreaOf with four values.
    Check({
        {"elite menu point", P(kEliteMenuPoint), {623, 547}},
        {"elite window mark", Probe(kEliteWindowMark), {495, 174, 503, 178, 0x0855F7}},
        {"elite tab", P(kEliteTab), {97, 92}},
        {"join button test", AreaOf(kJoinButtonTest), {325, 468, 387, 486}},
        {"join button", P(kJoinButton), {355, 478}},
        {"elite close point", P(kEliteClosePoint), {515, 581}},
        {"corps menu point", P(kCorpsMenuPoint), {669, 551}},
        {"corps panel number", Rect(kCorpsPanelNumber), {733, 209, 58, 18, 0xCFE7E9, 0}},
        {"first name line", Rect(kFirstNameLine), {370, 186, 99, 18, 0xCFE7E9, 0}},
        {"second name line", Rect(kSecondNameLine), {370, 209, 99, 18, 0xCFE7E9, 0}},
    });
}

// Draws on two namespaces at once. That compiles only as long as no name used here is declared
// differently in both; a clash would have to be settled by qualifying the name.
TEST(Records, Party) {
    using namespace party_points;
    using namespace party_battle;
    // The skip points belong to the party battle and differ from the campaign's: (818, 577) and
    // (977, 577) here against (820, 578) and (537, 410) there. They must not be replaced by one
    // shared pair.
    std::vector<Record> t = {
        {"party list ready number", Rect(kListReadyNumber), {280, 258, 33, 12, 0xCFE7E9, 0}},
        {"members pair", Rect(kMembersPair), {732, 182, 30, 20, 0x4CEF20, 0}},
        {"party list close point", P(kListClosePoint), {800, 120}},
        {"create point", P(kCreatePoint), {727, 477}},
        {"party action point", P(kActionPoint), {777, 477}},
        {"recruit point", P(kRecruitPoint), {320, 479}},
        {"party cancel point", P(kCancelPoint), {417, 477}},
        {"party battle skip point 1", P(kBattleSkipPoints[0]), {818, 577}},
        {"party battle skip point 2", P(kBattleSkipPoints[1]), {977, 577}},
        {"TargetDialogClosePoint", P(kTargetDialogClosePoint), {639, 186}},
    };
    // Join points of the four visible rows. The steps are 63, 65 and 66, so they are not an even
    // grid.
    const int joins[4][2] = {{580, 210}, {580, 273}, {580, 338}, {580, 404}};
    // Corners of the name areas for the same four rows. These are evenly 65 apart, so the distance
    // between a name and its join point changes from row to row (16, 18, 18, 17).
    const int names[4][2] = {{543, 226}, {543, 291}, {543, 356}, {543, 421}};
    // Each row holds its join point and its name area together, and both are compared under the
    // same row number, counted from 0. A row with one half right and the other wrong thus fails
    // with the half named.
    for (int k = 0; k < 4; ++k) {
        const party_rows::PartyRow& row = party_rows::kRows[static_cast<std::size_t>(k)];
        t.push_back({"row " + std::to_string(k) + " join point", P(row.joinPoint), {joins[k][0], joins[k][1]}});
        // The size 59 by 16 and the threshold 500 are common to all rows; only the corner comes
        // from the table.
        t.push_back({"row " + std::to_string(k) + " name area",
                     Rect(row.nameArea),
                     {names[k][0], names[k][1], 59, 16, 0, 500}});
    }
    Check(t);
}

// Names stay qualified here, without using directives, because the four namespaces repeat them:
// kMapCornerPoint is in mines, renewal and camping, kNextZoneButton and kPanelClosePoint in mines
// and plunder. The values differ too: the map corner is (10, 10) for mines but (50, 50) for the
// other two.
TEST(Records, MinesAndFields) {
    // Starts empty: the point arrays are added first and the single records at the end, which
    // affects only the order in which they are handed over.
    std::vector<Record> t;
    // Where each of the ten mines shows its status. The click points below use the same index.
    const int status[10][2] = {{300, 256}, {318, 192}, {399, 216}, {467, 122}, {565, 91},
                               {589, 157}, {750, 206}, {796, 146}, {849, 259}, {906, 214}};
    // The click point lies 19 to 24 left of the status point, but the vertical distance runs from
    // 9 above to 15 below. Mine 1 goes from (300, 256) to (280, 260), mine 9 from (849, 259) to
    // (829, 250), so one list cannot be derived from the other.
    const int clicks[10][2] = {{280, 260}, {295, 195}, {377, 217}, {446, 126}, {546, 106},
                               {567, 171}, {726, 216}, {776, 156}, {829, 250}, {886, 220}};
    // The ten fields, in array order and not by position on the screen.
    const int fields[10][2] = {{384, 369}, {491, 427}, {649, 487}, {477, 305}, {574, 352},
                               {689, 409}, {794, 460}, {608, 270}, {705, 325}, {826, 384}};
    AddPoints(t, "mine status point", mines::kMineStatusPoints, status);
    AddPoints(t, "mine click point", mines::kMineClickPoints, clicks);
    AddPoints(t, "field point", mines::kFieldPoints, fields);
    const int diligence[3][2] = {{592, 330}, {457, 354}, {469, 330}};
    AddPoints(t, "diligence point", mines::kDiligencePoints, diligence);
    const int renewOptions[2][2] = {{450, 330}, {450, 350}};
    AddPoints(t, "renew option", renewal::kRenewOptions, renewOptions);
    const int countries[9][2] = {{464, 444}, {587, 306}, {729, 489}, {408, 343}, {689, 231},
                                 {636, 500}, {279, 285}, {611, 189}, {785, 438}};
    // The constant is a 3 by 3 table while the literals are a flat list, read row by row: k / 3 is
    // the row and k % 3 the column. For k = 5 this compares kCountryPoints[1][2] with (636, 500)
    // under the name "country point 6".
    for (int k = 0; k < 9; ++k)
        t.push_back({"country point " + std::to_string(k + 1),
                     P(plunder::kCountryPoints[k / 3][k % 3]),
                     {countries[k][0], countries[k][1]}});
    // The four order lists are permutations of 0 to 9, so a repeated or dropped index fails as
    // well as a wrong one. They count from 0, while the point names above count from 1. Some pairs
    // share a rectangle and differ in one respect: plunders left is grey when exhausted and green
    // otherwise, and the holder level is 135 wide for custom and 125 for automatic.
    const std::vector<Record> records = {
        {"mine order",
         Values(std::begin(mines::kMineOrder), std::end(mines::kMineOrder)),
         {5, 6, 3, 9, 4, 7, 8, 0, 1, 2}},
        {"field order",
         Values(std::begin(mines::kFieldOrder), std::end(mines::kFieldOrder)),
         {7, 8, 9, 3, 4, 5, 6, 0, 1, 2}},
        {"map loaded mark", Probe(mines::kMapLoadedMark), {507, 293, 511, 296, 0x7FCDBB}},
        {"mine free-order mark", Probe(mines::kMineFreeOrderMark), {305, 89, 315, 99, 0xFFFFFF}},
        {"field free-order mark", Probe(mines::kFieldFreeOrderMark), {282, 89, 292, 99, 0xFFFFFF}},
        {"occupy button", P(mines::kOccupyButton), {606, 222}},
        {"panel close point", P(mines::kPanelClosePoint), {638, 185}},
        {"next zone button", P(mines::kNextZoneButton), {557, 576}},
        {"map corner point", P(mines::kMapCornerPoint), {10, 10}},
        {"diligence patrol point", P(mines::kDiligencePatrolPoint), {606, 361}},
        {"diligence text test", Probe(mines::kDiligenceTextTest), {583, 323, 631, 335, 0xB0FFFF}},
        {"renewal map corner point", P(renewal::kMapCornerPoint), {50, 50}},
        {"order count", Rect(renewal::kOrderCount), {120, 88, 48, 16, 0, 600}},
        {"green order mark", Probe(renewal::kGreenOrderMark), {50, 116, 82, 129, 0x4CEF20}},
        {"grey order mark", Probe(renewal::kGreyOrderMark), {31, 116, 82, 129, 0xCCCCCC}},
        {"holding panel mark", Probe(renewal::kHoldingPanelMark), {631, 188, 646, 203, 0x79C8DC}},
        {"remaining time", Rect(renewal::kRemainingTime), {427, 237, 125, 20, 0xFFFF33, 0}},
        {"renew button", P(renewal::kRenewButton), {606, 256}},
        {"renew choice test", Probe(renewal::kRenewChoiceTest), {582, 247, 626, 260, 0xB0FFFF}},
        {"renew option test", Probe(renewal::kRenewOptionTest), {431, 321, 480, 338, 0xB0FFFF}},
        {"mine walk order",
         Values(std::begin(plunder::kMineWalkOrder), std::end(plunder::kMineWalkOrder)),
         {2, 1, 0, 8, 7, 4, 9, 3, 6, 5}},
        {"field walk order",
         Values(std::begin(plunder::kFieldWalkOrder), std::end(plunder::kFieldWalkOrder)),
         {2, 1, 0, 6, 5, 4, 3, 9, 8, 7}},
        {"map menu point", P(plunder::kMapMenuPoint), {943, 482}},
        {"map window mark", Probe(plunder::kMapWindowMark), {474, 295, 520, 305, 0xDAF3F3}},
        {"city view point", P(plunder::kCityViewPoint), {662, 207}},
        {"resource map point", P(plunder::kResourceMapPoint), {391, 581}},
        {"plunders left, exhausted", Rect(plunder::kPlundersExhausted), {60, 200, 33, 15, 0xCCCCCC, 0}},
        {"plunders left", Rect(plunder::kPlundersLeft), {60, 200, 33, 15, 0x4CEF20, 0}},
        {"plunder next zone button", P(plunder::kNextZoneButton), {557, 576}},
        {"previous zone button", P(plunder::kPreviousZoneButton), {480, 576}},
        {"holder level, custom", Rect(plunder::kHolderLevelCustom), {427, 288, 135, 20, 0xB0FFFF, 0}},
        {"holder level, automatic", Rect(plunder::kHolderLevelAuto), {427, 288, 125, 20, 0xB0FFFF, 0}},
        {"protection", Rect(plunder::kProtection), {427, 262, 125, 20, 0xFFFF33, 0}},
        {"plunder button test", Probe(plunder::kPlunderButtonTest), {577, 280, 635, 293, 0xB0FFFF}},
        {"plunder button", P(plunder::kPlunderButton), {605, 288}},
        {"plunder panel close point", P(plunder::kPanelClosePoint), {638, 185}},
        {"camping map corner", P(camping::kMapCornerPoint), {50, 50}},
        {"camping panel mark", Probe(camping::kPanelMark), {631, 188, 646, 203, 0x79C8DC}},
    };
    // The single records are copied behind the generated ones so that one call compares them all.
    // Without this step they would be built and then dropped unseen.
    t.insert(t.end(), records.begin(), records.end());
    Check(t);
}

// A small test in which the order of preference matters most: the sequence itself is compared, not
// just which indices it holds.
TEST(Records, BuildingUpgrade) {
    using namespace building_upgrade;
    // The preference list names each of 0 to 18 once, matching the 19 rows of the building table.
    // Five indices are put in front (2, 6, 5, 9, 7) and the rest follow in ascending order. A
    // building added to the table needs an entry here too, or the lists no longer cover the same
    // rows.
    std::vector<Record> t = {
        {"upgrade popup mark", Probe(UpgradePopupMark), {686, 198, 693, 203, 0x79C8DC}},
        {"upgrade button", P(UpgradeButton), {369, 324}},
        {"notice test", Probe(NoticeTest), {333, 290, 680, 300, 0x00FFFF}},
        {"main city notice test", Probe(MainCityNoticeTest), {477, 290, 566, 305, 0x00FFFF}},
        {"order of preference",
         Values(std::begin(UpgradeOrder), std::end(UpgradeOrder)),
         {2, 6, 5, 9, 7, 0, 1, 3, 4, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
    };
    Check(t);
}

// Compares the tower's places and also the two functions that turn a floor number into a page and
// a button on it.
TEST(Records, TrialTower) {
    using namespace trial_tower;
    // The two floor records sit on either side of a page break. Floor 20 is the last button of
    // page 2 (index 9) and floor 21 the first of page 3 (index 0). Plain division by ten would
    // already put floor 20 on page 3, so this pair catches the off-by-one. The tokens have one
    // rectangle with two readings, by colour at first and by threshold 650 later.
    std::vector<Record> t = {
        {"tower point", P(TowerPoint), {520, 320}},
        {"floor page number", Rect(FloorPageNumber), {220, 470, 51, 12, 0xFFFFFF, 0}},
        {"tokens, first reading", Rect(TokensFirstReading), {406, 377, 42, 12, 0xCFE7E9, 0}},
        {"tokens, later readings", Rect(TokensLaterReadings), {406, 377, 42, 12, 0, 650}},
        {"next page", P(NextPage), {290, 477}},
        {"previous page", P(PreviousPage), {206, 477}},
        {"enter point 1", P(EnterPoints[0]), {387, 470}},
        {"enter point 2", P(EnterPoints[1]), {449, 334}},
        {"enter point 3", P(EnterPoints[2]), {453, 354}},
        {"battle screen mark", Probe(BattleScreenMark), {113, 291, 123, 301, 0x00FFFF}},
        {"automatic play box", Rect(AutomaticPlayBox), {772, 560, 14, 14, 0, 300}},
        {"automatic play box point", P(AutomaticPlayBoxPoint), {778, 566}},
        {"fight button A", Pattern(FightButtonA), {0xDCD062, 0xB09B45, 0x8B7935, 180, 92, 825, 551}},
        {"fight button B", Pattern(FightButtonB), {0xD6C65C, 0xC4B050, 0x877739, 180, 92, 825, 551}},
        {"won mark", Probe(WonMark), {487, 187, 493, 190, 0x00FFFF}},
        {"lost mark", Probe(LostMark), {488, 198, 491, 200, 0x006BFF}},
        {"result confirm point", P(ResultConfirmPoint), {538, 409}},
        {"leave point 1", P(LeavePoints[0]), {453, 354}},
        {"leave point 2", P(LeavePoints[1]), {453, 331}},
        {"retry point", P(RetryPoint), {464, 408}},
        {"inspire point", P(InspirePoint), {50, 290}},
        {"floor L = 20", {FloorPage(20), FloorButtonIndex(20)}, {2, 9}},
        {"floor L = 21", {FloorPage(21), FloorButtonIndex(21)}, {3, 0}},
    };
    // The steps in y are an even 25, but x moves from 275 to 270 at the sixth button, so both
    // coordinates are listed.
    const int buttons[10][2] = {{275, 220}, {275, 245}, {275, 270}, {275, 295}, {275, 320},
                                {270, 345}, {270, 370}, {270, 395}, {270, 420}, {270, 445}};
    // Names count from 1 while FloorButtonIndex counts from 0: index 9, the result for floor 20,
    // is "floor button 10" at (270, 445).
    for (int k = 0; k < 10; ++k)
        t.push_back({"floor button " + std::to_string(k + 1), P(FloorButtons[k]), {buttons[k][0], buttons[k][1]}});
    Check(t);
}

// Compares the development map and its investment dialogs. The map entry and the shown-map probe
// have the same values as the plunder map's menu point and window mark in MinesAndFields, held in
// separate constants.
TEST(Records, DevelopmentInvestment) {
    using namespace development_investment;
    // The dialogs reuse the same spots: (530, 350) is the fifth category in one and the amount
    // 2000 in the other, so a click there means something only once the right dialog is open. The
    // categories are 17 apart except for the last step, which is 13; the amounts keep 17
    // throughout.
    std::vector<Record> t = {
        {"development map entry", P(MapEntry), {943, 482}},
        {"map shown probe", Probe(MapShownProbe), {474, 295, 520, 305, 0xDAF3F3}},
        {"investment available bar", Probe(InvestmentAvailableBar), {50, 220, 130, 232, 0x4CEF20}},
        {"silver", Rect(Silver), {126, 13, 106, 16, 0, 500}},
        {"invest dialog step 1", P(InvestDialogSteps[0]), {671, 278}},
        {"invest dialog step 2", P(InvestDialogSteps[1]), {582, 267}},
        {"category 商业", P(CategoryButtons[0]), {530, 286}},
        {"category 贸易", P(CategoryButtons[1]), {530, 303}},
        {"category 矿产", P(CategoryButtons[2]), {530, 320}},
        {"category 农业", P(CategoryButtons[3]), {530, 337}},
        {"category 军事", P(CategoryButtons[4]), {530, 350}},
        {"category confirm", P(CategoryConfirm), {582, 298}},
        {"amount 500", P(AmountButtons[0]), {530, 316}},
        {"amount 1000", P(AmountButtons[1]), {530, 333}},
        {"amount 2000", P(AmountButtons[2]), {530, 350}},
        {"price", Rect(Price), {506, 324, 55, 8, 0, 660}},
        {"pay", P(Pay), {446, 365}},
        {"cancel", P(Cancel), {638, 226}},
        {"dismiss", P(Dismiss), {50, 50}},
        {"development map close", P(MapClose), {690, 160}},
    };
    // The 24 plots by index from 0. They run roughly from top to bottom but are not strictly
    // sorted: plot 11 at y 350 comes before plot 12 at 343. Sorting them would give plots other
    // numbers.
    const int plots[24][2] = {{460, 86},  {685, 93},  {282, 155}, {578, 172}, {780, 187}, {656, 216},
                              {245, 265}, {689, 279}, {558, 288}, {374, 329}, {625, 329}, {551, 350},
                              {720, 343}, {320, 387}, {844, 399}, {433, 419}, {617, 424}, {752, 421},
                              {531, 437}, {373, 515}, {488, 490}, {608, 485}, {698, 472}, {823, 470}};
    // The coordinates are taken out field by field into the list of actual values. The index is
    // cast because k is an int, which the arithmetic for the name uses as well.
    for (int k = 0; k < 24; ++k)
        t.push_back({"plot " + std::to_string(k),
                     {DevelopmentPlots[static_cast<std::size_t>(k)].x, DevelopmentPlots[static_cast<std::size_t>(k)].y},
                     {plots[k][0], plots[k][1]}});
    Check(t);
}

// Mostly patterns to recognise each stage of an exploration and the points that answer it. The
// path mark, the advance point and the leg counter's rectangle have the same values in Travel
// under that namespace's own constants, so a change to these screens concerns both tests.
TEST(Records, AncientCity) {
    using namespace ancient_city;
    // Only the first and last place are compared: 225 between y 216 and y 441 over nine steps
    // makes 25 per place. Points that belong to one stage, such as the three after entering, are
    // matched by index, and the doubled and single rewards share their heights (330 and 353) but
    // not their x.
    std::vector<Record> t = {
        {"place 0", P(PlacePoint(0)), {180, 216}},
        {"place 9", P(PlacePoint(9)), {180, 441}},
        {"entry icon", Pattern(EntryIcon), {0xF7EF93, 0xF6A758, 0xF6A758, 300, 30, 820, 139}},
        {"window ready", Pattern(WindowReady), {0x121614, 0x263F34, 0x3F6457, 420, 50, 450, 70}},
        {"start ready", Pattern(StartReady), {0x000800, 0x081810, 0xFFFFFF, 470, 180, 510, 210}},
        {"path mark", Pattern(PathMark), {0x102219, 0x30433A, 0x3B524A, 400, 168, 480, 200}},
        {"leg end", Pattern(LegEnd), {0xFFFF00, 0xFFEE00, 0xFFFF00, 680, 200, 700, 210}},
        {"event exit", Pattern(EventExit), {0xF1DEE2, 0xE7D1D2, 0x5A5750, 800, 465, 815, 476}},
        {"prompt A", Pattern(PromptA), {0x2B0D05, 0x50371A, 0x502419, 80, 500, 110, 520}},
        {"prompt B", Pattern(PromptB), {0x0A7546, 0x1D3024, 0x20312F, 399, 185, 412, 196}},
        {"purchase dialog", Rect(PurchaseDialog), {568, 433, 582, 435, 0, 500}},
        {"option box ticked", Rect(OptionBoxTicked), {750, 506, 10, 10, 0, 100}},
        {"entry counter", Rect(EntryCounter), {250, 120, 46, 13, 0xDAF3F3, 0}},
        {"explorations left", Rect(ExplorationsLeft), {613, 315, 26, 14, 0xB0FFFF, 0}},
        {"leg counter", Rect(LegCounter), {330, 19, 132, 16, 0xB0FFFF, 0}},
        {"exploration close", P(ExplorationClose), {910, 82}},
        {"after entering 1", P(AfterEnteringPlace[0]), {571, 283}},
        {"after entering 2", P(AfterEnteringPlace[1]), {453, 354}},
        {"after entering 3", P(AfterEnteringPlace[2]), {453, 330}},
        {"start leg", P(StartLeg), {448, 430}},
        {"advance", P(Advance), {820, 577}},
        {"take path", P(TakePath), {539, 408}},
        {"leg end 1", P(LegEndPoints[0]), {700, 314}},
        {"leg end 2", P(LegEndPoints[1]), {697, 289}},
        {"event exit point", P(EventExitPoint), {838, 482}},
        {"prompt A answer", P(PromptAAnswer), {780, 510}},
        {"prompt B answer", P(PromptBAnswer), {680, 380}},
        {"dialog cancel", P(DialogCancel), {600, 434}},
        {"option box 1", P(OptionBoxPoints[0]), {769, 507}},
        {"option box 2", P(OptionBoxPoints[1]), {453, 354}},
        {"option box 3", P(OptionBoxPoints[2]), {453, 330}},
        {"doubled reward 1", P(DoubledReward[0]), {456, 330}},
        {"doubled reward 2", P(DoubledReward[1]), {456, 353}},
        {"single reward 1", P(SingleReward[0]), {550, 330}},
        {"single reward 2", P(SingleReward[1]), {550, 353}},
    };
    Check(t);
    // The signatures are digit strings, and the first is far too long for a long long, so they
    // cannot be rows of the table and are compared apart from it. EXPECT_EQ does not end the test
    // on a mismatch, so both are reported in one run.
    EXPECT_EQ(kPurchaseDialogSignature, "1313006947437260000000007000000000000000000010001730000000014");
    EXPECT_EQ(kOptionBoxTickedSignature, "9799966878");
}

// Compares the travel board. The troop pair has the rectangle of the campaign's, 126, 57, 106, 16,
// but threshold 200 in place of 500, so the two constants are not interchangeable.
TEST(Records, Travel) {
    using namespace travel;
    // Left, top, right and bottom of the area for patterns that are searched over the whole
    // screen; named once because four of the patterns below use it.
    const Values screen = {0, 0, 998, 600};
    // Completes a pattern's expected values: three colours go in and the four corners are
    // appended, giving the seven values that Pattern yields. The list is taken by value so that
    // the lambda can extend its own copy.
    auto inScreen = [&screen](Values colours) {
        colours.insert(colours.end(), screen.begin(), screen.end());
        return colours;
    };
    // The second event's answer is (175, -25). A negative y cannot be a place on the screen, so
    // points must keep their sign. The roll result is one rectangle, 456, 540, 35, 20, listed in
    // two colours, and the disabled mark is the same rectangle in grey; there the colour is the
    // only difference, and a typo in it would mix up the states.
    std::vector<Record> t = {
        {"travel icon", Pattern(TravelIcon), {0x0A0A0A, 0x5A656D, 0x364C56, 300, 30, 820, 139}},
        {"board ready", Pattern(BoardReady), inScreen({0x040904, 0x5A5659, 0x5D5C5C})},
        {"path mark", Pattern(PathMark), {0x102219, 0x30433A, 0x3B524A, 400, 168, 480, 200}},
        {"reward box", Pattern(RewardBox), {0x102121, 0x1C382E, 0x1B3130, 575, 425, 655, 453}},
        {"event A", Pattern(EventA), inScreen({0x031A15, 0x2C443D, 0x273E39})},
        {"event A answer", P(EventAAnswer), {302, 60}},
        {"trader", Pattern(Trader), inScreen({0x22411F, 0x1C3619, 0x1F3C1F})},
        {"trader offer", P(TraderOffer), {8, 10}},
        {"trader dialog", AreaOf(TraderDialog), {365, 222, 633, 375}},
        {"price tag", Pattern(PriceTag), inScreen({0x0A1215, 0x23403C, 0x0A1215})},
        {"event B", Pattern(EventB), inScreen({0x166358, 0x071F1B, 0x091918})},
        {"event B answer", P(EventBAnswer), {175, -25}},
        {"troop pair", Rect(TroopPair), {126, 57, 106, 16, 0, 200}},
        {"disabled mark", Rect(DisabledMark), {456, 540, 35, 20, 0xCCCCCC, 0}},
        {"moves area", Rect(MovesArea), {0, 120, 100, 200, 0x00FF00, 0}},
        {"moves pair", Rect(MovesPair), {540, 583, 50, 16, 0x00FF00, 0}},
        {"roll result", Rect(RollResult[0]), {456, 540, 35, 20, 0xB0FFFF, 0}},
        {"roll result, white", Rect(RollResult[1]), {456, 540, 35, 20, 0xFFFFFF, 0}},
        {"fight marker", Rect(FightMarker), {579, 253, 32, 17, 0xCFE7E9, 0}},
        {"step counter", Rect(StepCounter), {330, 19, 132, 16, 0xB0FFFF, 0}},
        {"trader price", Rect(TraderPrice), {90, 110, 80, 18, 0xCFE7E9, 0}},
        {"travel close", P(TravelClose), {930, 565}},
        {"move button", P(MoveButton), {475, 519}},
        {"advance", P(Advance), {820, 577}},
        {"path choice", P(PathChoice), {539, 408}},
        {"price limit", {kPriceLimit}, {5120000}},
    };
    Check(t);
}

}  // namespace
}  // namespace zrv
