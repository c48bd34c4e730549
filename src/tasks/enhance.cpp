#include "tasks/enhance.h"

#include <cstdio>
#include <string>

#include "settings/bot_settings.h"

namespace zrv {

namespace {

int ReadSilver(GameSurface& s) {
    return ReadNumberPair(ReadBrightnessSignature(s, kResourceBar.x, kResourceBar.y, kResourceBar.w, kResourceBar.h,
                                                  kSilverBrightness))
        .first;
}

bool SlotTicked(const BotSettings& cfg, int index) {
    return cfg.enhanceSlots[static_cast<std::size_t>(index)].on == 0;
}

// Enhances the selected item while no cooldown shows, silver covers the
// cost and fewer than 11 clicks went out. Returns the last cooldown read.
int EnhanceLoop(GameSurface& s) {
    int cooldown = ReadColourNumber(s, kEnhanceCooldown, kCooldownColour);
    int silver = ReadSilver(s);
    int cost = ReadBrightNumber(s, kEnhanceCost, kCostBrightness);
    for (int clicks = 0; s.Running() && cooldown == -1 && clicks < kEnhanceClicks && silver > cost; ++clicks) {
        ClickXYAndPause(s, kEnhanceButton.x, kEnhanceButton.y, 1500);
        cooldown = ReadColourNumber(s, kEnhanceCooldown, kCooldownColour);
        silver = ReadSilver(s);
        cost = ReadBrightNumber(s, kEnhanceCost, kCostBrightness);
    }
    return cooldown;
}

void RateNotice(TaskContext& ctx) {
    EnhanceMarks& m = ctx.marks.enhance;
    const BotSettings& cfg = *ctx.settings;
    const int rate = EnhanceRateRead(ctx);
    m.currentRate.store(rate);
    if (cfg.enhanceNotice == 0 || rate < cfg.enhanceRange || rate == m.lastNotifiedRate.load()) return;
    m.lastNotifiedRate.store(rate);
    char text[64];
    std::snprintf(text, sizeof text, "强化成功率%d啦", rate);
    ShowTrayNotice(ctx, text);
}

void UnlockedOnly(GameSurface& s, EnhanceMarks& m) {
    const int remembered = m.rememberedSlot.load();
    if (remembered >= 1) {
        ClickXYAndPause(s, EquipmentSlot(remembered).x, EquipmentSlot(remembered).y, 500);
        if (ReadColourNumber(s, kItemLevel, kItemLevelColour) > 0) {
            EnhanceLoop(s);
            return;
        }
    }
    for (int page = 0; page < kUnlockedPages; ++page) {
        for (int i = 0; i < kEquipmentSlots; ++i) {
            ClickXYAndPause(s, EquipmentSlot(i).x, EquipmentSlot(i).y, 500);
            if (ReadColourNumber(s, kItemLevel, kItemLevelColour) <= 0) continue;
            m.rememberedSlot.store(i);
            if (EnhanceLoop(s) > 0) break;  // cooling down: leave this page
        }
        if (page < kUnlockedPages - 1) {
            for (int k = 0; k < kPageSteps[page]; ++k) ClickXYAndPause(s, kPageStepButton.x, kPageStepButton.y, 10);
        }
    }
}

void Enhance(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    ClickAndPause(s, kCityButton);
    PacedWait(s, 3000);
    ClickAndPause(s, kEquipmentMenuPoint);
    for (int i = 0; i < kEquipmentReadyTries; ++i) {
        if (ReadColourNumber(s, kEquipmentReady, kEquipmentReadyColour) > 0) break;
        PacedWait(s, 1000);
    }
    if (ProbeColour(s, kSidePanelMark, 100)) ClickAt(s, kSidePanelToggle.x, kSidePanelToggle.y);
    ClickAndPause(s, kEquipmentFirstTab);
    ClickAndPause(s, kEquipmentSecondTab);

    if (cfg.enhanceUnlockedOnly != 0) {
        UnlockedOnly(s, ctx.marks.enhance);
    } else {
        for (int i = 0; i < kEquipmentSlots; ++i) {
            if (!SlotTicked(cfg, i)) continue;
            ClickAndPause(s, EquipmentSlot(i));
            EnhanceLoop(s);
        }
    }
    ClickAndPause(s, kClosePoint);
}

// Accepts the roll shown; true when the attribute has reached the target.
bool AcceptRoll(GameSurface& s, const ReadingRect& row, int target) {
    ClickAndPause(s, kAcceptButton);
    return ReadColourNumber(s, row, kReductionColour) >= target;
}

void Wash(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    const int target = cfg.damageReductionMax;

    ClickAndPause(s, kEquipmentMenuPoint);
    WaitForProbe(s, kWindowMark);
    if (ProbeColour(s, kSidePanelMark, 100)) ClickAt(s, kSidePanelToggle.x, kSidePanelToggle.y);
    ClickAndPause(s, kEquipmentFirstTab);
    ClickAndPause(s, kEquipmentSecondTab);
    for (int i = 0; i < 30; ++i) {
        if (ReadColourNumber(s, kWashBusyText, kWashBusyColour) != -1) break;
        PacedWait(s, 1000);
    }
    ClickXYAndPause(s, kWashTab.x, kWashTab.y, 2000);
    for (int i = 0; i < 30; ++i) {
        if (ReadColourNumber(s, kWashBusyText, kWashBusyColour) == -1) break;
        PacedWait(s, 1000);
    }
    PacedWait(s, 5000);
    if (ReadPixel(s, kWashReadyPixel.x, kWashReadyPixel.y) != kWashReadyColour) ClickAndPause(s, kWashPanelPoint);

    int row = -1;  // 0 lower, 1 upper
    for (int i = 0; i < kEquipmentSlots && row < 0; ++i) {
        if (!SlotTicked(cfg, i)) continue;
        ClickXYAndPause(s, EquipmentSlot(i).x, EquipmentSlot(i).y, 2000);
        int r = 0;
        int d = ReadColourNumber(s, kReductionLower, kReductionColour);
        if (d == -1) {
            r = 1;
            d = ReadColourNumber(s, kReductionUpper, kReductionColour);
            if (d == -1) continue;
        }
        if (d < target) {
            ClickAndPause(s, kWashPanelPoint);
            ClickAndPause(s, kAttributePoint);
            row = r;
        }
    }
    if (row < 0) {
        ClickAndPause(s, kClosePoint);
        return;
    }
    const ReadingRect& rowRect = row == 0 ? kReductionLower : kReductionUpper;

    int silver = ReadSilver(s);
    // Rolls in a row that showed no marker, or that the game did not take
    // (the silver did not fall): the window no longer answers.
    int fail = 0;
    int column = 0;
    while (s.Running() && silver > kWashSilverFloor) {
        ClickAt(s, kWashButton.x, kWashButton.y);
        PacedWait(s, 1000);
        const Colorref marker = ReadPixel(s, kMarkerX[column], kMarkerY[row]);
        // A roll shows its marker; no marker, or any other picture (a popup
        // over the window), is a failure.
        bool rolled = false;
        if (marker == kMarkerWorse) {
            rolled = true;
            ClickAndPause(s, kKeepOldButton);
        } else if (marker == kMarkerNone) {
            column = 1;
        } else if (marker == kMarkerBetter) {
            rolled = true;
            PacedWait(s, 100);
            const int change =
                ReadColourNumber(s, ReadingRect{kChangeX[column], kChangeY[row], kChangeW, kChangeH}, kReductionColour);
            bool accept = change != 0;
            if (!accept) {
                PacedWait(s, 100);
                const Colorref a = ReadPixel(s, kMarkerX[column], kFurtherMarkerY[row][0]);
                PacedWait(s, 100);
                const Colorref b = ReadPixel(s, kMarkerX[column], kFurtherMarkerY[row][1]);
                accept = a == kMarkerBetter && b == kMarkerBetter;
            }
            if (accept) {
                if (AcceptRoll(s, rowRect, target)) {
                    ClickAndPause(s, kClosePoint);
                    return;
                }
            } else {
                ClickAndPause(s, kKeepOldButton);
            }
        }
        PacedWait(s, 100);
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
    ClickAndPause(s, kClosePoint);
}

}  // namespace

int EnhanceRateRead(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const int green = ReadColourNumber(s, kEnhanceRate, kRateGreen);
    if (green != -1 && green >= kRateGreenFloor) return green;
    return ReadColourNumber(s, kEnhanceRate, kRateRed);
}

void EquipmentEnhancement(TaskContext& ctx) {
    const BotSettings& cfg = *ctx.settings;
    RateNotice(ctx);
    if (cfg.enhanceOn != 0 && ctx.marks.enhance.currentRate.load() >= cfg.enhanceSuccessRate) Enhance(ctx);
    if (cfg.washDamageReduction != 0) Wash(ctx);
}

}  // namespace zrv
