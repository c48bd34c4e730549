/*
 * Reads the enhancement success rate, shows a tray notice when it is high enough, then enhances
 * equipment if the rate reaches the player's threshold, and washes the damage reduction attribute
 * if that is switched on. The rate must be read first, because the decision to enhance uses the
 * value stored in marks.enhance. The same marks hold the last rate announced and the slot to try
 * first in unlocked-only mode. Enhancing and washing both work by clicking a grid slot and reading
 * numbers or pixels back from the window.
 */
#include "tasks/enhance.h"

#include <cstdio>
#include <string>

#include "settings/bot_settings.h"

namespace zrv {

using namespace enhance;

namespace {

int ReadSilver(GameSurface& s) {
    return ReadNumberPairAt(s, kSilver).first;
}

// The stored value is inverted: 0 means the slot is ticked, anything else leaves it out. Enhance
// and Wash both choose their items through this test.
bool SlotTicked(const BotSettings& cfg, int index) {
    return cfg.enhanceSlots[static_cast<std::size_t>(index)].on == 0;
}

// Enhances the selected item while no cooldown shows, silver covers the
// cost and fewer than 11 clicks went out. Returns the last cooldown read.
int EnhanceLoop(GameSurface& s) {
    int cooldown = ReadNumberAt(s, kCooldown);
    int silver = ReadSilver(s);
    int cost = ReadNumberAt(s, kCost);
    // All three numbers are read again after each click, since a click can start a cooldown, spend
    // silver and change the cost. If the silver cannot be read it is -1, which is never above the
    // cost, so the loop stops.
    for (int clicks = 0; s.Running() && cooldown == -1 && clicks < kEnhanceClicks && silver > cost; ++clicks) {
        ClickAndPause(s, kEnhanceButton, 1500);
        cooldown = ReadNumberAt(s, kCooldown);
        silver = ReadSilver(s);
        cost = ReadNumberAt(s, kCost);
    }
    // -1 means no cooldown was showing at the end; UnlockedOnly takes a value above 0 as the sign
    // to leave the page.
    return cooldown;
}

void RateNotice(TaskContext& ctx) {
    EnhanceMarks& m = ctx.marks.enhance;
    const BotSettings& cfg = *ctx.settings;
    const int rate = EnhanceRateRead(ctx);
    // Stored before the notice checks, because EquipmentEnhancement needs the rate even when
    // notices are off.
    m.currentRate.store(rate);
    // The last announced rate changes only when a notice goes out. With a range of 80, the
    // readings 85, 85, 70, 85 give one notice: 70 is below the range and leaves the remembered 85
    // in place.
    if (cfg.enhanceNotice == 0 || rate < cfg.enhanceRange || rate == m.lastNotifiedRate.load()) return;
    m.lastNotifiedRate.store(rate);
    char text[64];
    std::snprintf(text, sizeof text, "强化成功率%d啦", rate);
    ShowTrayNotice(ctx, text);
}

void UnlockedOnly(GameSurface& s, EnhanceMarks& m) {
    const int remembered = m.rememberedSlot.load();
    // The slot that worked last time is tried first, and if it still shows a level the page walk
    // is skipped. Slot 0 does not take this shortcut, as the walk begins there anyway.
    if (remembered >= 1) {
        ClickAndPause(s, EquipmentGrid::Slot(remembered), 500);
        if (ReadNumberAt(s, kItemLevel) > 0) {
            EnhanceLoop(s);
            return;
        }
    }
    for (int page = 0; page < kUnlockedPages; ++page) {
        for (int i = 0; i < EquipmentGrid::kSlots; ++i) {
            ClickAndPause(s, EquipmentGrid::Slot(i), 500);
            if (ReadNumberAt(s, kItemLevel) <= 0) continue;
            // Stored before enhancing, so the slot is remembered even when the item turns out to
            // be cooling down.
            m.rememberedSlot.store(i);
            if (EnhanceLoop(s) > 0) break;  // cooling down: leave this page
        }
        // No step follows the last page, so kPageStepCounts is read only up to index
        // kUnlockedPages - 2.
        if (page < kUnlockedPages - 1) {
            for (int k = 0; k < kPageStepCounts[page]; ++k) ClickAndPause(s, kPageStepButton, 10);
        }
    }
}

void Enhance(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    ClickAndPause(s, kCityButton, 1000);
    PacedWait(s, 3000);
    ClickAndPause(s, kEquipmentMenuPoint, 1000);
    // Goes on once the number reads above 0, or when the tries run out.
    for (int i = 0; i < kWindowReadyTries; ++i) {
        if (ReadNumberAt(s, kWindowReadyNumber) > 0) break;
        PacedWait(s, 1000);
    }
    if (ProbeColour(s, kSidePanelMark, 100)) ClickAndPause(s, kSidePanelToggle, 0);
    ClickAndPause(s, kFirstTab, 1000);
    ClickAndPause(s, kSecondTab, 1000);

    if (cfg.enhanceUnlockedOnly != 0) {
        UnlockedOnly(s, ctx.marks.enhance);
    } else {
        for (int i = 0; i < EquipmentGrid::kSlots; ++i) {
            if (!SlotTicked(cfg, i)) continue;
            ClickAndPause(s, EquipmentGrid::Slot(i), 1000);
            EnhanceLoop(s);
        }
    }
    ClickAndPause(s, kClosePoint, 1000);
}

// Accepts the roll shown; true when the attribute has reached the target.
bool AcceptRoll(GameSurface& s, const ReadingRect& row, int target) {
    ClickAndPause(s, kAcceptButton, 1000);
    // Read after the accepting click, so the row is compared with the new roll applied. An unread
    // row gives -1, which falls short of any target from 0 up.
    return ReadNumberAt(s, row) >= target;
}

// Works on one item per call: the first ticked one whose damage reduction is below the target. It
// rolls until the target is reached, silver falls to the floor, the bot stops or too many rolls in
// a row fail.
void Wash(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    const int target = cfg.damageReductionMax;

    ClickAndPause(s, kEquipmentMenuPoint, 1000);
    WaitForProbe(s, kWindowMark);
    if (ProbeColour(s, kSidePanelMark, 100)) ClickAndPause(s, kSidePanelToggle, 0);
    ClickAndPause(s, kFirstTab, 1000);
    ClickAndPause(s, kSecondTab, 1000);
    // The two waits test opposite things: before the tab click the text must become readable,
    // after it the text must disappear. Each gives up after 30 rounds and carries on.
    for (int i = 0; i < 30; ++i) {
        if (ReadNumberAt(s, kWashBusyText) != -1) break;
        PacedWait(s, 1000);
    }
    ClickAndPause(s, kWashTab, 2000);
    for (int i = 0; i < 30; ++i) {
        if (ReadNumberAt(s, kWashBusyText) == -1) break;
        PacedWait(s, 1000);
    }
    PacedWait(s, 5000);
    if (ReadPixel(s, kWashReadyPixel.x, kWashReadyPixel.y) != kWashReadyColour) ClickAndPause(s, kWashPanelPoint, 1000);

    int row = -1;  // 0 lower, 1 upper
    for (int i = 0; i < EquipmentGrid::kSlots && row < 0; ++i) {
        if (!SlotTicked(cfg, i)) continue;
        ClickAndPause(s, EquipmentGrid::Slot(i), 2000);
        int r = 0;
        // The attribute may sit in either of two rows. The lower one is tried first, and an item
        // showing it in neither is passed over.
        int d = ReadNumberAt(s, kDamageReductionLower);
        if (d == -1) {
            r = 1;
            d = ReadNumberAt(s, kDamageReductionUpper);
            if (d == -1) continue;
        }
        if (d < target) {
            ClickAndPause(s, kWashPanelPoint, 1000);
            ClickAndPause(s, kAttributePoint, 1000);
            // Setting the row ends the scan and leaves this item selected for the rolls. With a
            // target of 20, an item at 20 is passed over and one at 18 is taken.
            row = r;
        }
    }
    if (row < 0) {
        ClickAndPause(s, kClosePoint, 1000);
        return;
    }
    const ReadingRect& rowRect = row == 0 ? kDamageReductionLower : kDamageReductionUpper;

    int silver = ReadSilver(s);
    // Rolls in a row that showed no marker, or that the game did not take
    // (the silver did not fall): the window no longer answers.
    int fail = 0;
    // Column 0 is assumed until a roll shows no marker there; from then on column 1 is read for
    // the rest of the run. The roll that causes the switch counts as one failure.
    int column = 0;
    while (s.Running() && silver > kWashSilverFloor) {
        ClickAndPause(s, kWashButton, 1000);
        const ScreenPoint markerPixel = RollMarker(column, row);
        const Colorref marker = ReadPixel(s, markerPixel.x, markerPixel.y);
        // A roll shows its marker; no marker, or any other picture (a popup
        // over the window), is a failure.
        bool rolled = false;
        if (marker == kMarkerWorse) {
            rolled = true;
            ClickAndPause(s, kKeepOldButton, 1000);
        } else if (marker == kMarkerNone) {
            column = 1;
        } else if (marker == kMarkerBetter) {
            rolled = true;
            PacedWait(s, 100);
            const int change = ReadNumberAt(s, RollChange(column, row));
            // A change of 0 does not settle the matter: the roll is then taken only if both
            // further markers show better, and otherwise the old values are kept.
            bool accept = change != 0;
            if (!accept) {
                PacedWait(s, 100);
                const ScreenPoint first = FurtherMarker(column, row, 0);
                const Colorref a = ReadPixel(s, first.x, first.y);
                PacedWait(s, 100);
                const ScreenPoint second = FurtherMarker(column, row, 1);
                const Colorref b = ReadPixel(s, second.x, second.y);
                accept = a == kMarkerBetter && b == kMarkerBetter;
            }
            if (accept) {
                if (AcceptRoll(s, rowRect, target)) {
                    ClickAndPause(s, kClosePoint, 1000);
                    return;
                }
            } else {
                ClickAndPause(s, kKeepOldButton, 1000);
            }
        }
        PacedWait(s, 100);
        // Keep the old figure before reading again, as the drop is what proves the roll was taken.
        // With a known marker, 5000 falling to 4800 resets the failure count, while 5000 staying
        // at 5000 adds one.
        const int before = silver;
        silver = ReadSilver(s);
        // A roll costs silver: a marker left over from a roll the game did
        // not take counts as a failure too.
        fail = rolled && silver < before ? 0 : fail + 1;
        if (fail >= kWashFailLimit) {
            // The window no longer answers: reload the page and start again.
            RestartAfterFailure(ctx);
            return;
        }
    }
    ClickAndPause(s, kClosePoint, 1000);
}

}  // namespace

int EnhanceRateRead(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const int green = ReadNumberAt(s, kRate);
    // The rate is drawn in one of two colours. A green reading below the floor is discarded and
    // the red reading is returned instead, which is -1 if that fails too.
    if (green != -1 && green >= kRateGreenFloor) return green;
    return ReadNumberAt(s, kRateRed);
}

void EquipmentEnhancement(TaskContext& ctx) {
    const BotSettings& cfg = *ctx.settings;
    RateNotice(ctx);
    if (cfg.enhanceOn != 0 && ctx.marks.enhance.currentRate.load() >= cfg.enhanceSuccessRate) Enhance(ctx);
    // Washing depends only on its own setting, not on the rate or on whether enhancing is on.
    if (cfg.washDamageReduction != 0) Wash(ctx);
}

}  // namespace zrv
