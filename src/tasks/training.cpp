#include "tasks/training.h"

#include "settings/bot_settings.h"

namespace zrv {

namespace {

void ExactClick(GameSurface& s, ScreenPoint p) {
    ClickAtExact(s, p.x, p.y);
}

int Choice(int position) {
    return position >= 0 && position < 5 ? position : 0;
}

// Pages forward the first time a record of page 1 or 2 is reached: once for
// page 1, twice for page 2.
class Pager {
public:
    explicit Pager(GameSurface& s) : s_(s) {}
    void Reach(int record) {
        const int page = record / kGeneralsPerPage;
        if (page == 0 || reached_[page]) return;
        reached_[page] = true;
        for (int i = 0; i < page; ++i) ExactClick(s_, kNextPageButton);
    }

private:
    GameSurface& s_;
    bool reached_[kGeneralPages] = {};
};

ScreenPoint RowPoint(int record) {
    return kGeneralRows[record % kGeneralsPerPage];
}

void RapidAdvance(GameSurface& s, const BotSettings& cfg, int record) {
    ClickAndPause(s, RowPoint(record));
    int result = ReadColourNumber(s, kAdvanceResult, kAdvanceResultColour);
    for (int clicks = 0; result == -1 && s.Running() && clicks < kAdvanceClicks; ++clicks) {
        ClickAndPause(s, kAdvanceButton);
        result = ReadColourNumber(s, kAdvanceResult, kAdvanceResultColour);
        if (result >= 0) break;
        if (cfg.ignoreMerit == 0) {
            const int merit = ReadBrightNumber(s, kMerit, kMeritBrightness);
            const int cost = ReadBrightNumber(s, kAdvanceCost, kMeritBrightness);
            if (merit < cost) break;
        }
    }
}

// False when the generals window never showed its number.
bool OpenGeneralsForTraining(GameSurface& s) {
    ClickAt(s, kGeneralsMenuPoint.x, kGeneralsMenuPoint.y);
    WaitForProbe(s, kWindowMark);
    for (int i = 0; i < kGeneralsReadyTries; ++i) {
        if (ReadColourNumber(s, kGeneralsReady, kGeneralsReadyColour) > 0) return true;
        ClickAndPause(s, kGeneralsRetryTab);
    }
    return false;
}

void TrainingPass(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    ClickAt(s, kTrainingTab.x, kTrainingTab.y);
    if (ProbeColour(s, kSidePanelMark, 100)) ClickAt(s, kSidePanelToggle.x, kSidePanelToggle.y);
    ExactClick(s, kFirstPageButton);
    ExactClick(s, kFirstPageButton);
    Pager pager(s);
    for (int k = 0; k < kTrainingRows; ++k) {
        const TrainingSlot& slot = cfg.generalTraining[static_cast<std::size_t>(k)];
        if (slot.on != 0) continue;
        pager.Reach(k);
        ClickXYAndPause(s, RowPoint(k).x, RowPoint(k).y, 1500);
        const int button = CountColourPixels(s, kTrainButtonLeft, kTrainButtonTop, kTrainButtonRight,
                                             kTrainButtonBottom, kConfirmText);
        if (button >= kTrainButtonMin && button <= kTrainButtonMax) {
            ExactClick(s, kDurationBox);
            ExactClick(s, kDurationOptions[Choice(slot.timeChoice)]);
            ExactClick(s, kIntensityBox);
            ExactClick(s, kIntensityOptions[Choice(slot.intensityChoice)]);
            ClickAt(s, kStartTraining.x, kStartTraining.y);
            ConfirmPopup(ctx);
        }
        // The advance belongs to the training pass: only a ticked general.
        if (cfg.rapidAdvanceOn != 0 && cfg.rapidAdvanceGeneral == k + 1) RapidAdvance(s, cfg, k);
    }
    ClickAndPause(s, kClosePoint);
}

void OpenGeneralsForRebirth(GameSurface& s) {
    ClickAndPause(s, kGeneralsMenuPoint);
    WaitForProbe(s, kWindowMark);
    int ready = ReadColourNumber(s, kGeneralsReady, kGeneralsReadyColour);
    for (int i = 0; i < kRebirthReadyTries && ready < 0; ++i) {
        PacedWait(s, 1000);
        ClickAndPause(s, kRebirthRetryPoint);
        ready = ReadColourNumber(s, kRebirthReady, kRebirthReadyColour);
    }
    ClickAndPause(s, kGeneralsRetryTab);
    if (ProbeColour(s, kSidePanelMark, 100)) ClickAndPause(s, kSidePanelToggle);
    ExactClickAndPause(s, kFirstPageButton);
    ExactClickAndPause(s, kFirstPageButton);
}

void RebirthPass(GameSurface& s, const BotSettings& cfg) {
    Pager pager(s);
    for (int k = 0; k < kTrainingRows; ++k) {
        if (cfg.generalTraining[static_cast<std::size_t>(k)].rebirth != 0) continue;
        pager.Reach(k);
        ClickXYAndPause(s, RowPoint(k).x, RowPoint(k).y, 1500);
        int level = ReadColourNumber(s, kGeneralLevel, kGeneralLevelColour);
        level = TrueGeneralLevel(level);
        const int required = ReadBrightNumber(s, kRequiredLevelFirst, kRequiredLevelBrightness);
        if (required != -1) {
            if (level == -1 || level < required) continue;
            ClickAndPause(s, kRebirthFirstButton);
        } else {
            const int second = ReadBrightNumber(s, kRequiredLevelSecond, kRequiredLevelBrightness);
            if (level == -1 || second == -1 || level < second) continue;
            ClickAndPause(s, kRebirthSecondButton);
        }
        for (const ScreenPoint& p : kRebirthConfirm) ClickAndPause(s, p);
    }
    ClickAndPause(s, kClosePoint);
}

}  // namespace

void GeneralTraining(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    BotSettings& cfg = *ctx.settings;

    const int countdown = cfg.trainingCountdown;
    cfg.trainingCountdown = countdown - 1;
    if (countdown < 2) {
        if (!ProbeColour(s, kSidePanelMark, 100)) ClickAt(s, kSidePanelToggle.x, kSidePanelToggle.y);
        ClickAndPause(s, kSideTabWork);
        bool opened = true;
        if (cfg.anyGeneralTraining != 0) {
            opened = OpenGeneralsForTraining(s);
            if (opened) {
                TrainingPass(ctx);
            } else {
                // Back to the city; the countdown stays low so the next call tries again.
                ClickAt(s, kWorldMapButton.x, kWorldMapButton.y);
                ClickAt(s, kCityButton.x, kCityButton.y);
            }
        }
        if (opened) {
            if (cfg.anyGeneralRebirth != 0) {
                OpenGeneralsForRebirth(s);
                RebirthPass(s, cfg);
            }
            cfg.trainingCountdown = cfg.scanInterval;
        }
    }
    if (!ProbeColour(s, kSidePanelMark, 100)) ClickAndPause(s, kSidePanelToggle);
    ClickAndPause(s, kSideTabDefault);
}

}  // namespace zrv
