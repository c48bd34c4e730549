// Every screen record of the tasks against the game's published layout,
// value by value, as literals: a typo in a task's record fails here even
// where the simulated game would not notice it.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tasks/city_tour.h"
#include "tasks/daily.h"
#include "tasks/enhance.h"
#include "tasks/levy.h"
#include "tasks/party.h"
#include "tasks/start_checks.h"
#include "tasks/toolkit.h"
#include "tasks/training.h"

namespace zrv {
namespace {

struct Record {
    std::string name;
    std::vector<long long> actual;
    std::vector<long long> expected;
};

std::vector<long long> P(ScreenPoint p) {
    return {p.x, p.y};
}
std::vector<long long> Probe(const ColourProbe& p) {
    return {p.left, p.top, p.right, p.bottom, static_cast<long long>(p.colour)};
}
template <class R>
std::vector<long long> Rect(const R& r) {
    return {r.x, r.y, r.w, r.h};
}
template <class A>
std::vector<long long> Area(const A& a) {
    return {a.left, a.top, a.right, a.bottom};
}
std::vector<long long> Triple(const ColourTriple& t) {
    return {static_cast<long long>(t.c0), static_cast<long long>(t.c1), static_cast<long long>(t.c2)};
}

void Check(const std::vector<Record>& table) {
    for (const Record& r : table) EXPECT_EQ(r.actual, r.expected) << r.name;
}

TEST(Records, Toolkit) {
    std::vector<Record> t = {
        {"WindowMark", Probe(kWindowMark), {450, 106, 453, 108, 0x3C4318}},
        {"ClosePoint", P(kClosePoint), {802, 120}},
        {"PopupClosePoint", P(kPopupClosePoint.point), {683, 198}},
        {"PopupClosePoint probe", Probe(kPopupClosePoint.probe), {683, 198, 693, 205, 0x79C8DC}},
        {"SidePanelMark", Probe(kSidePanelMark), {4, 392, 15, 403, 0xDDFF93}},
        {"SidePanelToggle", P(kSidePanelToggle), {9, 559}},
        {"OverlayMark", P(kOverlayMark.point), {758, 231}},
        {"OverlayMark probe", Probe(kOverlayMark.probe), {758, 231, 763, 235, 0x79C8DC}},
        {"CornerMark", P(kCornerMark.point), {932, 75}},
        {"CornerMark probe", Probe(kCornerMark.probe), {932, 75, 936, 77, 0x20214B}},
        {"CityButton", P(kCityButton), {937, 537}},
        {"WorldMapButton", P(kWorldMapButton), {979, 485}},
        {"ResourceBar", Rect(kResourceBar), {126, 13, 106, 16}},
        {"ToolbarPattern", Triple(kToolbarPattern), {0x9AF3EE, 0x1DC4A6, 0x1F9D7F}},
        {"Toolbar area", {kToolbarLeft, kToolbarTop, kToolbarRight, kToolbarBottom}, {810, 36, 840, 90}},
        {"ToolbarPoint", P(kToolbarPoint), {830, 66}},
        {"ConfirmText", {kConfirmText}, {0xB0FFFF}},
        {"world map zone", Rect(kWorldMapZone), {475, 539, 30, 16}},
        {"world map zone colour", {kWorldMapZone.colour}, {0xFEE9E9}},
    };
    const int click[19][2] = {{520, 85},  {639, 97},  {756, 130}, {880, 219}, {403, 114}, {520, 150}, {776, 265},
                              {912, 338}, {269, 241}, {382, 266}, {518, 280}, {673, 389}, {780, 460}, {190, 214},
                              {175, 272}, {244, 304}, {310, 340}, {580, 470}, {675, 494}};
    const int label[19][2] = {{523, 65},  {613, 113}, {786, 150}, {866, 241}, {425, 119}, {511, 157}, {788, 292},
                              {900, 353}, {293, 261}, {396, 297}, {506, 324}, {643, 410}, {754, 472}, {128, 246},
                              {154, 291}, {218, 325}, {300, 367}, {550, 473}, {665, 522}};
    for (int k = 0; k < 19; ++k) {
        t.push_back(
            {"building " + std::to_string(k) + " click", P(kCityBuildings[k].clickPoint), {click[k][0], click[k][1]}});
        t.push_back(
            {"building " + std::to_string(k) + " label", P(kCityBuildings[k].labelPoint), {label[k][0], label[k][1]}});
    }
    t.push_back({"patrol row", {kPatrolRow}, {8}});
    t.push_back({"trial tower row", {kTrialTowerRow}, {10}});
    Check(t);
}

TEST(Records, CityTour) {
    using namespace tour;
    std::vector<Record> t = {
        {"meeting menu point", P(kMeetingMenu), {803, 555}},
        {"meeting tab point", P(kMeetingTab), {526, 159}},
        {"meeting count", Rect(kMeetingCount), {525, 414, 70, 20}},
        {"meeting count threshold", {kMeetingCountThreshold}, {500}},
        {"meeting button", P(kMeetingButton), {571, 463}},
        {"volunteers button", P(kVolunteersButton), {638, 320}},
        {"patrol entry point", P(kPatrolEntry), {536, 320}},
        {"patrol count", Rect(kPatrolCount), {465, 447, 30, 17}},
        {"patrol count colour", {kPatrolCountColour}, {0x4CEF20}},
        {"silver", Rect(kSilver), {126, 13, 106, 16}},
        {"delegation menu point", P(kDelegationMenu), {763, 553}},
        {"delegation tab point", P(kDelegationTab), {530, 158}},
        {"equipment tab", P(kEquipmentTab), {261, 217}},
        {"war-gear tab", P(kWarGearTab), {261, 305}},
        {"delegation timer", Rect(kDelegationTimer), {594, 227, 60, 20}},
        {"delegation timer colour", {kDelegationTimerColour}, {0xFFFF33}},
        {"delegate button", P(kDelegateButton), {580, 272}},
        {"delegation refused", Area(kRefusedArea), {616, 271, 688, 291}},
        {"delegation refused colour", {kRefusedColour}, {0x0000FF}},
        {"wide-result test", Area(kWideResultTest), {710, 180, 780, 200}},
        {"result area wide", Area(kWideResult), {717, 317, 803, 330}},
        {"result area narrow", Area(kNarrowResult), {725, 293, 800, 303}},
        {"keep button", P(kKeepButton), {608, 351}},
        {"discard button", P(kDiscardButton), {596, 306}},
        {"discard confirm lower", Area(kDiscardConfirmLower), {534, 346, 562, 360}},
        {"discard confirm upper", Area(kDiscardConfirmUpper), {530, 321, 565, 336}},
        {"discard confirm point lower", P(kDiscardConfirmLowerPoint), {471, 352}},
        {"discard confirm point upper", P(kDiscardConfirmUpperPoint), {480, 330}},
        {"production entry point", P(kProductionEntry), {536, 321}},
        {"production free count", Rect(kProductionFree), {306, 194, 16, 12}},
        {"production free colour", {kProductionFreeColour}, {0x00FF66}},
        {"drop-rate box", Area(kDropRateBox), {530, 193, 539, 201}},
        {"drop-rate colour", {kDropRateColour}, {0x00DDFF}},
        {"production status", Rect(kProductionStatus), {404, 190, 79, 20}},
        {"production status threshold", {kProductionStatusThreshold}, {500}},
        {"market entry point", P(kMarketEntry), {538, 321}},
        {"grain price", Rect(kGrainPrice), {393, 213, 30, 16}},
        {"grain price threshold", {kGrainPriceThreshold}, {250}},
        {"buy grain", P(kBuyGrain), {739, 259}},
        {"buy grain confirm", P(kBuyGrainConfirm), {739, 293}},
        {"sell grain", P(kSellGrain), {739, 339}},
        {"sell grain confirm", P(kSellGrainConfirm), {739, 373}},
        {"black grain price", Rect(kBlackGrainPrice), {570, 213, 30, 16}},
        {"black grain price threshold", {kBlackGrainPriceThreshold}, {230}},
        {"buy black grain", P(kBuyBlackGrain), {765, 424}},
        {"buy black grain confirm", P(kBuyBlackGrainConfirm), {763, 457}},
        {"visitor name 1", Rect(kVisitorName[0]), {450, 347, 38, 19}},
        {"visitor name 2", Rect(kVisitorName[1]), {582, 347, 38, 19}},
        {"visitor name 3", Rect(kVisitorName[2]), {715, 347, 38, 19}},
        {"visitor colour", {kVisitorColour}, {0xCFE7E9}},
        {"slot button 1", P(kVisitorButton[0]), {470, 403}},
        {"slot button 2", P(kVisitorButton[1]), {600, 403}},
        {"slot button 3", P(kVisitorButton[2]), {737, 403}},
        {"finishing button", P(kPatrolFinish), {754, 455}},
        {"rows", {kMeetingRow, kVolunteersRow, kDelegationRow, kProductionRow, kMarketRow}, {6, 7, 9, 12, 17}},
    };
    const int bag[8][2] = {{253, 444}, {307, 444}, {361, 444}, {414, 447},
                           {470, 442}, {521, 444}, {574, 444}, {626, 446}};
    for (int i = 0; i < 8; ++i)
        t.push_back({"bag slot " + std::to_string(i + 1), P(kBagSlots[i]), {bag[i][0], bag[i][1]}});
    const int goods[4][2] = {{562, 283}, {559, 328}, {562, 372}, {562, 415}};
    for (int i = 0; i < 4; ++i)
        t.push_back({"goods row " + std::to_string(i), P(kGoodsRows[i]), {goods[i][0], goods[i][1]}});
    Check(t);
}

TEST(Records, Enhancement) {
    std::vector<Record> t = {
        {"rate", Rect(kEnhanceRate), {969, 16, 26, 10}},
        {"rate colours", {kRateGreen, kRateRed}, {0x4CEF20, 0x0000FF}},
        {"equipment menu point", P(kEquipmentMenuPoint), {763, 553}},
        {"window ready number", Rect(kEquipmentReady), {718, 317, 90, 16}},
        {"window ready colour", {kEquipmentReadyColour}, {0xFFFFFF}},
        {"first tab", P(kEquipmentFirstTab), {466, 160}},
        {"second tab", P(kEquipmentSecondTab), {477, 187}},
        {"item level", Rect(kItemLevel), {677, 197, 56, 15}},
        {"item level colour", {kItemLevelColour}, {0xFFFFFF}},
        {"cooldown", Rect(kEnhanceCooldown), {578, 340, 44, 16}},
        {"cooldown colour", {kCooldownColour}, {0xFFFF33}},
        {"cost", Rect(kEnhanceCost), {555, 268, 94, 13}},
        {"cost threshold", {kCostBrightness}, {500}},
        {"silver threshold", {kSilverBrightness}, {200}},
        {"enhance button", P(kEnhanceButton), {577, 382}},
        {"page step button", P(kPageStepButton), {429, 428}},
        {"page step counts", {kPageSteps[0], kPageSteps[1]}, {14, 15}},
        {"wash tab", P(kWashTab), {539, 188}},
        {"wash busy text", Rect(kWashBusyText), {551, 266, 100, 16}},
        {"wash busy colour", {kWashBusyColour}, {0xDAF3F3}},
        {"wash ready pixel", P(kWashReadyPixel), {531, 268}},
        {"wash ready colour", {kWashReadyColour}, {0x14110A}},
        {"wash panel point", P(kWashPanelPoint), {557, 481}},
        {"attribute point", P(kAttributePoint), {480, 340}},
        {"damage reduction lower", Rect(kReductionLower), {750, 440, 23, 10}},
        {"damage reduction upper", Rect(kReductionUpper), {750, 415, 23, 10}},
        {"damage reduction colour", {kReductionColour}, {0x4CEF20}},
        {"wash button", P(kWashButton), {555, 427}},
        {"keep-old button", P(kKeepOldButton), {502, 427}},
        {"accept button", P(kAcceptButton), {602, 427}},
        {"roll marker x", {kMarkerX[0], kMarkerX[1]}, {785, 765}},
        {"roll marker y", {kMarkerY[0], kMarkerY[1]}, {443, 419}},
        {"roll change x", {kChangeX[0], kChangeX[1]}, {782, 762}},
        {"roll change y", {kChangeY[0], kChangeY[1]}, {438, 414}},
        {"roll change size", {kChangeW, kChangeH}, {14, 12}},
        {"further markers",
         {kFurtherMarkerY[0][0], kFurtherMarkerY[0][1], kFurtherMarkerY[1][0], kFurtherMarkerY[1][1]},
         {395, 419, 371, 395}},
        {"marker colours", {kMarkerWorse, kMarkerBetter, kMarkerNone}, {0x0000FF, 0x4CEF20, 0x1E1C11}},
        {"silver floor", {kWashSilverFloor}, {1000000}},
    };
    const int xs[4] = {221, 276, 331, 383};
    const int ys[4] = {233, 291, 350, 407};
    for (int i = 0; i < 16; ++i)
        t.push_back({"slot " + std::to_string(i + 1), P(EquipmentSlot(i)), {xs[i % 4], ys[i / 4]}});
    Check(t);
}

TEST(Records, Training) {
    std::vector<Record> t = {
        {"side panel tab work", P(kSideTabWork), {215, 557}},
        {"side panel tab default", P(kSideTabDefault), {83, 557}},
        {"generals menu point", P(kGeneralsMenuPoint), {803, 555}},
        {"generals ready number", Rect(kGeneralsReady), {711, 330, 80, 18}},
        {"generals ready colour", {kGeneralsReadyColour}, {0x4CEF20}},
        {"retry tab", P(kGeneralsRetryTab), {200, 162}},
        {"training tab", P(kTrainingTab), {314, 159}},
        {"first page button", P(kFirstPageButton), {213, 188}},
        {"next page button", P(kNextPageButton), {283, 190}},
        {"train button test",
         {kTrainButtonLeft, kTrainButtonTop, kTrainButtonRight, kTrainButtonBottom, kTrainButtonMin, kTrainButtonMax},
         {545, 320, 616, 339, 95, 150}},
        {"duration box", P(kDurationBox), {477, 247}},
        {"intensity box", P(kIntensityBox), {477, 273}},
        {"start training", P(kStartTraining), {598, 329}},
        {"advance result", Rect(kAdvanceResult), {427, 435, 78, 16}},
        {"advance result colour", {kAdvanceResultColour}, {0xFFFF33}},
        {"advance button", P(kAdvanceButton), {579, 422}},
        {"merit", Rect(kMerit), {264, 35, 52, 16}},
        {"advance cost", Rect(kAdvanceCost), {426, 409, 80, 18}},
        {"merit threshold", {kMeritBrightness}, {200}},
        {"rebirth ready number", Rect(kRebirthReady), {520, 430, 41, 15}},
        {"rebirth ready colour", {kRebirthReadyColour}, {0x4CEF20}},
        {"rebirth retry point", P(kRebirthRetryPoint), {453, 160}},
        {"general level", Rect(kGeneralLevel), {713, 307, 94, 18}},
        {"general level colour", {kGeneralLevelColour}, {0xCFE7E9}},
        {"required level first", Rect(kRequiredLevelFirst), {520, 430, 38, 16}},
        {"required level second", Rect(kRequiredLevelSecond), {470, 460, 30, 12}},
        {"required level threshold", {kRequiredLevelBrightness}, {680}},
        {"rebirth button first", P(kRebirthFirstButton), {490, 469}},
        {"rebirth button second", P(kRebirthSecondButton), {581, 457}},
        {"rebirth confirm 1", P(kRebirthConfirm[0]), {455, 333}},
        {"rebirth confirm 2", P(kRebirthConfirm[1]), {455, 355}},
    };
    const int rows[10][2] = {{290, 224}, {287, 249}, {291, 274}, {289, 300}, {292, 321},
                             {288, 345}, {288, 371}, {291, 398}, {289, 422}, {291, 445}};
    for (int i = 0; i < 10; ++i)
        t.push_back({"row " + std::to_string(i), P(kGeneralRows[i]), {rows[i][0], rows[i][1]}});
    const int duration[5] = {265, 280, 296, 313, 329};
    const int intensity[5] = {290, 307, 325, 338, 353};
    for (int i = 0; i < 5; ++i) {
        t.push_back({"duration option " + std::to_string(i), P(kDurationOptions[i]), {460, duration[i]}});
        t.push_back({"intensity option " + std::to_string(i), P(kIntensityOptions[i]), {460, intensity[i]}});
    }
    Check(t);
}

TEST(Records, LevyAndSalary) {
    Check({
        {"levy mark", Probe(kLevyMark), {30, 140, 120, 150, 0x4CEF20}},
        {"levy menu point", P(kLevyMenuPoint), {120, 144}},
        {"levy button", P(kLevyButton), {432, 251}},
        {"question text", Rect(kLevyQuestion), {387, 353, 55, 16}},
        {"question threshold", {kLevyQuestionBrightness}, {500}},
        {"answer 1", P(kLevyAnswer1), {390, 440}},
        {"answer 2", P(kLevyAnswer2), {390, 458}},
        {"levy salary point 1", P(kLevySalaryPoints[0]), {283, 158}},
        {"levy salary point 2", P(kLevySalaryPoints[1]), {397, 257}},
        {"salary mark", Probe(kSalaryMark), {612, 569, 638, 583, 0xCFE7E9}},
        {"salary menu point", P(kSalaryMenuPoint), {623, 547}},
        {"salary window mark", Probe(kSalaryWindowMark), {495, 174, 503, 178, 0x0855F7}},
        {"salary point", P(kSalaryOpenPoint), {97, 142}},
        {"salary claim 1", P(kSalaryClaimPoints[0]), {750, 475}},
        {"salary claim 2", P(kSalaryClaimPoints[1]), {515, 581}},
    });
}

TEST(Records, DailyChores) {
    std::vector<Record> t = {
        {"top bar area", Area(kTopBarArea), {300, 30, 820, 139}},
        {"jar event icon", Triple(kJarIcon), {0x8B0D00, 0x931000, 0xC3440B}},
        {"sign-in icon", Triple(kSignInIcon), {0x4BA32C, 0x214823, 0x26412E}},
        {"jar window mark", Probe(kJarWindowMark), {600, 20, 603, 22, 0xEDF1CF}},
        {"status number", Rect(kJarStatus), {800, 356, 100, 22}},
        {"status colour", {kJarStatusColour}, {0x00FFFF}},
        {"smash start point", P(kJarSmashStart), {922, 35}},
        {"smash offered mark", Probe(kJarSmashOffered), {910, 304, 921, 309, 0x73EEFF}},
        {"jar close point", P(kJarClosePoint), {940, 578}},
        {"sign-in button", P(kSignInButton), {756, 369}},
        {"hunt entry point", P(kHuntEntry), {280, 150}},
        {"button probe 1", Probe(kHuntButtons[0].probe), {521, 208, 535, 223, 0xB0FFFF}},
        {"button point 1", P(kHuntButtons[0].click), {521, 208}},
        {"button probe 2", Probe(kHuntButtons[1].probe), {430, 138, 566, 184, 0xB0FFFF}},
        {"button point 2", P(kHuntButtons[1].click), {440, 148}},
        {"button probe 3", Probe(kHuntButtons[2].probe), {430, 230, 565, 275, 0xB0FFFF}},
        {"button point 3", P(kHuntButtons[2].click), {440, 240}},
        {"hunt over mark", Area(kHuntOverMark), {474, 321, 487, 334}},
        {"hunt over colour", {kHuntOverColour}, {0x0099FF}},
        {"hunting area", Area(kHuntingArea), {76, 97, 918, 485}},
    };
    const int rewards[5][2] = {{560, 456}, {620, 457}, {677, 459}, {736, 458}, {793, 457}};
    for (int i = 0; i < 5; ++i)
        t.push_back({"reward point " + std::to_string(i + 1), P(kSignInRewards[i]), {rewards[i][0], rewards[i][1]}});
    const int xs[4] = {428, 513, 598, 682};
    const int ys[4] = {263, 353, 433, 523};
    for (int k = 0; k < 16; ++k) t.push_back({"jar " + std::to_string(k), P(JarPoint(k)), {xs[k % 4], ys[k / 4]}});
    const long long animals[6][3] = {{0x51301C, 33, 16}, {0x563117, 21, -3}, {0x795F49, 0, 8},
                                     {0x50270B, 0, -3},  {0x856F71, 33, 16}, {0x3C2725, 39, 10}};
    for (int i = 0; i < 6; ++i)
        t.push_back({"animal " + std::to_string(i),
                     {static_cast<long long>(kAnimals[i].colour), kAnimals[i].dx, kAnimals[i].dy},
                     {animals[i][0], animals[i][1], animals[i][2]}});
    Check(t);
}

// A reading rectangle with its colour and brightness threshold.
std::vector<long long> RectIn(const ReadingRect& r) {
    return {r.x, r.y, r.w, r.h, static_cast<long long>(r.colour), r.threshold};
}

TEST(Records, StartChecks) {
    using namespace start_checks;
    Check({
        {"elite menu point", P(kEliteMenuPoint), {623, 547}},
        {"elite window mark", Probe(kEliteWindowMark), {495, 174, 503, 178, 0x0855F7}},
        {"elite tab", P(kEliteTab), {97, 92}},
        {"join button test", Area(kJoinButtonTest), {325, 468, 387, 486}},
        {"join button", P(kJoinButton), {355, 478}},
        {"elite close point", P(kEliteClosePoint), {515, 581}},
        {"corps menu point", P(kCorpsMenuPoint), {669, 551}},
        {"corps panel number", RectIn(kCorpsPanelNumber), {733, 209, 58, 18, 0xCFE7E9, 0}},
        {"first name line", RectIn(kFirstNameLine), {370, 186, 99, 18, 0xCFE7E9, 0}},
        {"second name line", RectIn(kSecondNameLine), {370, 209, 99, 18, 0xCFE7E9, 0}},
    });
}

TEST(Records, Party) {
    using namespace party_points;
    using namespace party_battle;
    std::vector<Record> t = {
        {"party list ready number", RectIn(kListReadyNumber), {280, 258, 33, 12, 0xCFE7E9, 0}},
        {"members pair", RectIn(kMembersPair), {732, 182, 30, 20, 0x4CEF20, 0}},
        {"party list close point", P(kListClosePoint), {800, 120}},
        {"create point", P(kCreatePoint), {727, 477}},
        {"party action point", P(kActionPoint), {777, 477}},
        {"recruit point", P(kRecruitPoint), {320, 479}},
        {"party cancel point", P(kCancelPoint), {417, 477}},
        {"party battle skip point 1", P(kBattleSkipPoints[0]), {818, 577}},
        {"party battle skip point 2", P(kBattleSkipPoints[1]), {977, 577}},
        {"TargetDialogClosePoint", P(kTargetDialogClosePoint), {639, 186}},
        {"CooldownBarReady", Area(kCooldownBarReady), {50, 116, 82, 129}},
        {"CooldownBarReady colour", {kCooldownReadyColour}, {0x4CEF20}},
        {"GoldArea", RectIn(kGoldArea), {264, 13, 52, 16, 0x00FFFF, 0}},
        {"CooldownClearMark", Probe(kCooldownClearMark), {5, 118, 15, 128, 0xC0E9E4}},
        {"CooldownClearPointA", P(kCooldownClearPointA), {145, 125}},
        {"CooldownClearPointB", P(kCooldownClearPointB), {125, 125}},
        {"CooldownClearConfirm", P(kCooldownClearConfirm), {454, 355}},
    };
    const int joins[4][2] = {{580, 210}, {580, 273}, {580, 338}, {580, 404}};
    const int names[4][2] = {{543, 226}, {543, 291}, {543, 356}, {543, 421}};
    for (int k = 0; k < 4; ++k) {
        const party_rows::PartyRow& row = party_rows::kRows[static_cast<std::size_t>(k)];
        t.push_back({"row " + std::to_string(k) + " join point", P(row.joinPoint), {joins[k][0], joins[k][1]}});
        t.push_back({"row " + std::to_string(k) + " name area",
                     RectIn(row.nameArea),
                     {names[k][0], names[k][1], 59, 16, 0, 500}});
    }
    Check(t);
}

}  // namespace
}  // namespace zrv
