#include "tasks/building_upgrade.h"

#include "settings/bot_settings.h"

namespace zrv {

using namespace building_upgrade;

namespace {

// One upgrade try on the building whose popup is open: true when the walk
// moves on to the next building, false when it stays (the upgrade began and
// the building is upgraded again).
bool TryUpgrade(TaskContext& ctx, bool mainCity) {
    GameSurface& s = ctx.surface;
    ClickAndPause(s, UpgradeButton, 1500);
    const bool refused = (mainCity && ProbeColour(s, MainCityNoticeTest, 100)) || CountPixels(s, NoticeTest) > 0;
    if (!refused) return false;
    ClickAndPause(s, kPopupClosePoint.point, 1000);
    return true;
}

}  // namespace

void BuildingUpgrade(TaskContext& ctx) {
    const BotSettings& cfg = *ctx.settings;
    GameSurface& s = ctx.surface;
    if (QueueSlotFree(ctx) == 0) return;
    BuildingLevelScan(ctx);
    const auto& table = ctx.marks.cityBuildings;
    const int mainLevel = table[kMainCityRow].level.load();

    bool toolbarChecked = false;
    int budget = kAttemptBudget;
    int cursor = 0;
    while (cursor < kCityBuildingCount && s.Running() && budget > 0) {
        const int r = UpgradeOrder[cursor];
        if (cfg.cityBuildings[static_cast<std::size_t>(r)].upgradeOn != 0) {
            ++cursor;
            continue;
        }
        const bool mainCity = r == kMainCityRow;
        if (!mainCity) {
            if (!toolbarChecked) {
                EnsureToolbarOpen(ctx);
                toolbarChecked = true;
            }
            if (table[static_cast<std::size_t>(r)].level.load() >= mainLevel) {
                // Kept below the main city.
                ++cursor;
                ClickAndPause(s, kPopupClosePoint.point, 1000);
                if (QueueSlotFree(ctx) == 0) break;
                continue;
            }
        }
        ClickAndPause(s, kCityBuildingTable[static_cast<std::size_t>(r)].clickPoint, 1000);
        if (DismissOverlays(ctx) != 0) {
            ++cursor;
        } else if (ProbeColour(s, UpgradePopupMark, 100)) {
            --budget;
            if (TryUpgrade(ctx, mainCity)) ++cursor;
        } else {
            ++cursor;
        }
        if (QueueSlotFree(ctx) == 0) break;
    }
    ClickAndPause(s, kPopupClosePoint.point, 1000);
}

}  // namespace zrv
