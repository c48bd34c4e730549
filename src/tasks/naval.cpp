/*
 * Upgrades the harbour's buildings and trains its generals by clicking fixed screen points and
 * reading the outcome back from pixels and numbers. NavalLevelScan fills the shared level marks,
 * and both tasks rescan until the row they wait for reads or the scans run out, then go on either
 * way. NavalTraining leads to TrainingPass, whose Pager counts from the list's first page, and
 * from there to RapidAdvance for one chosen general.
 */
#include "tasks/naval.h"

#include "recognition/signature.h"
#include "settings/bot_settings.h"

namespace zrv {

using namespace naval;

namespace {

int Level(const TaskContext& ctx, int row) {
    return ctx.marks.harbour.buildingLevels[static_cast<std::size_t>(row)].load();
}

// The result indexes the five-entry option arrays, so anything outside 0 ... 4 falls back to the
// first option: 4 stays 4, while 5 and -1 give 0.
int Choice(int position) {
    return position >= 0 && position < 5 ? position : 0;
}

// Valid only while the record's page is shown: record 12 gives point 2, the same point as record
// 2.
ScreenPoint RowPoint(int record) {
    return kNavalRowPoints[record % kNavalGeneralsPerPage];
}

// Pages forward the first time a record of page 1 or 2 is reached: once for
// page 1, twice for page 2.
class Pager {
public:
    explicit Pager(GameSurface& s) : s_(s) {}
    void Reach(int record) {
        const int page = record / kNavalGeneralsPerPage;
        // Page 0 needs no click because NavalTraining puts the list on its first page beforehand.
        if (page == 0 || reached_[page]) return;
        reached_[page] = true;
        for (int i = 0; i < page; ++i) UnjitteredClickAndPause(s_, kNextPageButton, 1000);
    }

private:
    GameSurface& s_;
    bool reached_[kNavalGeneralPages] = {};
};

void RapidAdvance(GameSurface& s, const BotSettings& cfg, int record) {
    ClickAndPause(s, RowPoint(record), 1000);
    // A number already showing here ends the advance before the first click.
    if (ReadNumberAt(s, kAdvanceResult) != -1 || !s.Running()) return;
    for (int clicks = 0; clicks < kAdvanceClicks && s.Running(); ++clicks) {
        ClickAndPause(s, kAdvanceButton, 1000);
        if (ReadNumberAt(s, kAdvanceResult) >= 0) break;
        if (cfg.ignoreMerit == 0) {
            const int merit = ReadNumberAt(s, kMerit);
            const int cost = ReadNumberAt(s, kAdvanceCost);
            // An unread number is -1, so an unread cost never stops the clicks, while an unread
            // merit stops them as soon as a cost reads.
            if (cost > merit) break;
        }
    }
}

// The drill ground's list, every ticked general in turn.
void TrainingPass(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    Pager pager(s);
    for (int k = 0; k < kTrainingRows; ++k) {
        const TrainingSlot& slot = cfg.navyTraining[static_cast<std::size_t>(k)];
        // Here 0 means ticked, unlike the building rows, where -1 means unticked. A skipped slot
        // also misses the rapid advance below.
        if (slot.on != 0) continue;
        pager.Reach(k);
        ClickAndPause(s, RowPoint(k), 1500);
        const int button = CountPixels(s, kTrainButtonTest);
        if (button >= kTrainButtonMin && button <= kTrainButtonMax) {
            UnjitteredClickAndPause(s, kDurationBox, 1000);
            UnjitteredClickAndPause(s, kDurationOptions[Choice(slot.timeChoice)], 1000);
            UnjitteredClickAndPause(s, kIntensityBox, 1000);
            UnjitteredClickAndPause(s, kIntensityOptions[Choice(slot.intensityChoice)], 1000);
            ClickAndPause(s, kStartTraining, 1000);
            ConfirmPopup(ctx);
        }
        // The setting counts generals from 1, so 12 matches k = 11. This runs whether or not the
        // train button showed.
        if (cfg.navalRapidAdvance != 0 && cfg.navalRapidAdvanceGeneral == k + 1) RapidAdvance(s, cfg, k);
    }
}

}  // namespace

void NavalLevelScan(TaskContext& ctx) {
    auto& levels = ctx.marks.harbour.buildingLevels;
    try {
        // One capture serves all rows, so the levels belong to the same moment.
        const ScreenImage& image = CaptureFrame(ctx.surface);
        for (std::size_t r = 0; r < kNavalBuildingTable.size(); ++r) {
            const NavalBuildingRow& row = kNavalBuildingTable[r];
            if (!row.hasLevel) continue;
            const ReadingRect& rect = row.levelRect;
            levels[r].store(ReadNumber(BrightnessSignatureOf(image, rect.x, rect.y, rect.w, rect.h, rect.threshold)));
        }
        if (ctx.surface.readingHook) ctx.surface.readingHook(image);
    } catch (...) {
        // A failure anywhere above, the hook included, resets each row that has a level, so no mix
        // of new and old levels remains.
        for (std::size_t r = 0; r < kNavalBuildingTable.size(); ++r)
            if (kNavalBuildingTable[r].hasLevel) levels[r].store(-1);
    }
}

void NavalBuilding(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    bool anyTicked = false;
    for (const OptionRow& row : cfg.navalBuildings) anyTicked = anyTicked || row.on != -1;
    // Leaves before the harbour is entered when there is nothing to upgrade or no slot to use.
    if (!anyTicked || QueueSlotFree(ctx) == 0) return;

    ClickAndPause(s, kNavalEntryPoint, 1000);
    NavalLevelScan(ctx);
    // The hall's level stands for the whole view having loaded. With the scan above, that makes at
    // most 21 scans.
    for (int scan = 0; scan < kLevelScans && s.Running() && Level(ctx, kNavalHallRow) == -1; ++scan) {
        PacedWait(s, 1000);
        NavalLevelScan(ctx);
    }
    PacedWait(s, 1000);

    // The budget counts attempts and the cursor moves only past unticked or refused buildings.
    // Three upgrades of building 0 and then a refusal use 4 of the 20 and move on to building 1.
    int budget = kUpgradeBudget;
    int cursor = 0;
    while (s.Running() && cursor < kNavalBuildingCount && budget > 0) {
        if (cfg.navalBuildings[static_cast<std::size_t>(cursor)].on == -1) {
            ++cursor;
            continue;
        }
        ClickAndPause(s, kNavalBuildingTable[static_cast<std::size_t>(cursor)].clickPoint, 1000);
        ClickAndPause(s, kUpgradeButton, 1500);
        PacedWait(s, 100);
        if (CountPixels(s, kMainNoticeTest) >= 1) {
            ClickAndPause(s, kPopupClosePoint.point, 1000);
            ++cursor;
        } else if (CountPixels(s, kNoticeTest) == 0) {
            // The upgrade began: the building is upgraded again.
        } else {
            ClickAndPause(s, kPopupClosePoint.point, 1000);
            ++cursor;
        }
        // Asked after each attempt, since an upgrade that began may have taken the last slot.
        if (QueueSlotFree(ctx) == 0) {
            ClickAndPause(s, kPopupClosePoint.point, 1000);
            break;
        }
        --budget;
        PacedWait(s, 1000);
    }
    ClickAndPause(s, kCityButton, 1000);
}

void NavalTraining(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    BotSettings& cfg = *ctx.settings;

    // The countdown lives in the settings and so carries over between calls. With an interval of
    // 3, the calls after a working one see 2, 1 and 0, and the third works again.
    const int countdown = cfg.navalTrainingCountdown - 1;
    cfg.navalTrainingCountdown = countdown;
    if (countdown <= 0) {
        // The toggle flips the panel, so the mark is probed before each use; a blind click could
        // close a panel that is already open.
        if (!ProbeColour(s, kSidePanelMark, 100)) ClickAndPause(s, kSidePanelToggle, 1000);
        ClickAndPause(s, kSidePanelTabWork, 1000);
        if (cfg.anyNavyTraining != 0) {
            ClickAndPause(s, kNavalEntryPoint, 1000);
            // The drill ground is entered even when its level never showed.
            for (int scan = 0; scan < kLevelScans && s.Running(); ++scan) {
                NavalLevelScan(ctx);
                // Both -1 (unread) and 0 keep the wait going.
                if (Level(ctx, kDrillGroundRow) > 0) break;
                PacedWait(s, 1000);
            }
            PacedWait(s, 3000);
            ClickAndPause(s, kNavalBuildingTable[kDrillGroundRow].clickPoint, 1000);
            ClickAndPause(s, kDrillGroundEnterPoint, 1000);
            WaitForProbe(s, kWindowMark);
            ClickAndPause(s, kNavalTrainingTab, 1000);
            if (ProbeColour(s, kSidePanelMark, 100)) ClickAndPause(s, kSidePanelToggle, 1000);
            // Pager's forward clicks are relative, so the list must start from its first page.
            UnjitteredClickAndPause(s, kFirstPageButton, 1000);
            UnjitteredClickAndPause(s, kFirstPageButton, 1000);
            TrainingPass(ctx);
            ClickAndPause(s, kCityButton, 1000);
        }
        // Restarted even when no training is ticked, so the panel clicks above also keep to the
        // interval.
        cfg.navalTrainingCountdown = cfg.scanInterval;
    }
    PacedWait(s, 100);
    if (!ProbeColour(s, kSidePanelMark, 0)) ClickAndPause(s, kSidePanelToggle, 1000);
    ClickAndPause(s, kSidePanelTabDefault, 1000);
}

}  // namespace zrv
