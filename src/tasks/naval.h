// Naval buildings (水军建筑, main-loop step 17) and naval training (水军训练,
// step 18).
//
// The harbour has six buildings of its own and a drill ground where naval
// generals are trained like land generals. The building task upgrades the
// buildings ticked in section "惊涛骇浪" while the build queue has a free
// slot, with at most 20 upgrade attempts per call. The training task starts
// the trainings of the naval training grid ([海军训练1] ... [海军训练30]) and
// may advance one naval general; its work runs every N-th call
// ([扫描间隔] 次数), and every call ends with the side panel on its default
// tab. Both read the harbour's building levels with NavalLevelScan, which the
// harbour's trade, speed-up and guest-pirate tasks use too.
#pragma once

#include <array>

#include "tasks/toolkit.h"

namespace zrv {

namespace naval {

inline constexpr int kNavalBuildingCount = 6;

struct NavalBuildingRow {
    const char* key;  // the key of section "惊涛骇浪"
    ScreenPoint clickPoint;
    bool hasLevel;
    ReadingRect levelRect;  // read as the pixels brighter than 750
};

// The buildings, in the order of the keys of section "惊涛骇浪".
inline constexpr std::array<NavalBuildingRow, kNavalBuildingCount> kNavalBuildingTable{{
    {"水师堂", {788, 123}, true, {800, 120, 50, 30, 0, 750}},
    // A building the game has not opened: it can be ticked and clicked, its
    // level is not used.
    {"未开放", {562, 121}, false, {}},
    {"仓库", {859, 260}, true, {847, 250, 50, 30, 0, 750}},
    {"水军校场", {373, 236}, true, {350, 233, 50, 30, 0, 750}},
    {"商货码头", {548, 337}, true, {540, 342, 50, 30, 0, 750}},
    {"船坞", {887, 414}, true, {820, 430, 50, 30, 0, 750}},
}};
inline constexpr int kNavalHallRow = 0;    // 水师堂
inline constexpr int kDrillGroundRow = 3;  // 水军校场
inline constexpr int kCargoWharfRow = 4;   // 商货码头

// Screen records.
inline constexpr ScreenPoint kNavalEntryPoint{306, 569};  // opens the harbour from the city
inline constexpr ScreenPoint kUpgradeButton{369, 324};
// Any yellow pixel: the game refused the upgrade.
inline constexpr ColourProbe kMainNoticeTest{477, 290, 566, 305, 0x00FFFF, 0};
inline constexpr ColourProbe kNoticeTest{333, 290, 680, 300, 0x00FFFF, 0};
inline constexpr ScreenPoint kDrillGroundEnterPoint{522, 323};
inline constexpr ScreenPoint kNavalTrainingTab{451, 158};
inline constexpr ScreenPoint kSidePanelTabWork{215, 557};
inline constexpr ScreenPoint kSidePanelTabDefault{83, 557};
inline constexpr ScreenPoint kFirstPageButton{214, 182};  // clicked unjittered
inline constexpr ScreenPoint kNextPageButton{283, 183};   // clicked unjittered
// The train button shows when 95 ... 150 pixels of its text colour lie in
// the area.
inline constexpr ColourProbe kTrainButtonTest{492, 448, 547, 461, kConfirmText, 0};
inline constexpr int kTrainButtonMin = 95, kTrainButtonMax = 150;
inline constexpr ScreenPoint kDurationBox{462, 348};   // clicked unjittered
inline constexpr ScreenPoint kIntensityBox{461, 374};  // clicked unjittered
inline constexpr ScreenPoint kDurationOptions[5] = {{396, 366}, {396, 382}, {396, 398}, {396, 414}, {396, 430}};
inline constexpr ScreenPoint kIntensityOptions[5] = {{396, 392}, {396, 408}, {396, 424}, {396, 440}, {396, 456}};
inline constexpr ScreenPoint kStartTraining{516, 456};
inline constexpr ReadingRect kAdvanceResult{717, 390, 68, 16, 0xFFFF33};
inline constexpr ScreenPoint kAdvanceButton{725, 429};
inline constexpr ReadingRect kMerit{264, 35, 52, 16, 0, 200};
inline constexpr ReadingRect kAdvanceCost{718, 339, 70, 18, 0, 200};

inline constexpr int kNavalGeneralsPerPage = 10;
inline constexpr int kNavalGeneralPages = 3;
// The row points of the drill ground's list, the same ten on every page.
inline constexpr ScreenPoint kNavalRowPoints[kNavalGeneralsPerPage] = {{246, 212}, {247, 239}, {245, 262}, {244, 288},
                                                                       {245, 313}, {250, 339}, {247, 364}, {245, 387},
                                                                       {245, 411}, {243, 436}};

inline constexpr int kUpgradeBudget = 20;
// Further scans while the levels have not shown.
inline constexpr int kLevelScans = 20;
inline constexpr int kAdvanceClicks = 100;

}  // namespace naval

// Reads the levels of the harbour buildings from one capture into the
// marks (-1 where no digit shows).
void NavalLevelScan(TaskContext& ctx);

// Main-loop steps 17 and 18.
void NavalBuilding(TaskContext& ctx);
void NavalTraining(TaskContext& ctx);

}  // namespace zrv
