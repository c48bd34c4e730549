// Building upgrade (建筑), main-loop step 5.
//
// While the city's build queue has a free slot, the buildings ticked in
// section "build" are upgraded in a fixed order of preference. Every
// building but the main city (主城) is kept below the main city's level; the
// main city is upgraded whenever it is ticked. A building is upgraded again
// and again until the game shows a yellow notice (missing resources, say),
// then the walk moves on. A building the game silently refuses to upgrade
// would hold the walk for ever: the upgrade clicks of one call are bounded.
#pragma once

#include "tasks/toolkit.h"

namespace zrv {

namespace building_upgrade {

// Screen records.
inline constexpr ColourProbe UpgradePopupMark{686, 198, 693, 203, 0x79C8DC, 0};
inline constexpr ScreenPoint UpgradeButton{369, 324};
// Any yellow pixel: the game refused the upgrade.
inline constexpr ColourProbe NoticeTest{333, 290, 680, 300, 0x00FFFF, 0};
inline constexpr ColourProbe MainCityNoticeTest{477, 290, 566, 305, 0x00FFFF, 0};

// Rows of the city building table, most wanted first.
inline constexpr int UpgradeOrder[kCityBuildingCount] = {2,  6,  5,  9,  7,  0,  1,  3,  4, 8,
                                                         10, 11, 12, 13, 14, 15, 16, 17, 18};
inline constexpr int kMainCityRow = 2;
// Upgrade clicks of one call, as for the harbour buildings.
inline constexpr int kAttemptBudget = 20;

}  // namespace building_upgrade

// Main-loop step 5.
void BuildingUpgrade(TaskContext& ctx);

}  // namespace zrv
