/*
 * Runs the generals' training, advance and rebirth as passes over the same paged list, paced by a
 * countdown kept in the settings. When the countdown runs out, the training pass comes first and
 * the rebirth pass second, each opening the generals window itself and closing it at the end. Both
 * passes go through the records in ascending order, with a fresh pager that turns pages only when
 * a selected record needs it. A training window that fails to open skips both passes and leaves
 * the countdown low.
 */
#include "tasks/training.h"

#include "settings/bot_settings.h"

namespace zrv {

using namespace training;

namespace {

// Keeps a stored choice inside the five-entry option tables: 4 stays 4, while -1 or 5 falls back
// to the first option.
int Choice(int position) {
    return position >= 0 && position < 5 ? position : 0;
}

// Pages forward the first time a record of page 1 or 2 is reached: once for
// page 1, twice for page 2.
class Pager {
public:
    explicit Pager(GameSurface& s) : s_(s) {}
    // Counts on the list standing at its first page when the pager is made, and on records
    // arriving in ascending order. Record 9 needs no click; record 23 is on page 2 and causes two
    // clicks, after which record 24 causes none.
    void Reach(int record) {
        const int page = record / kGeneralsPerPage;
        if (page == 0 || reached_[page]) return;
        reached_[page] = true;
        for (int i = 0; i < page; ++i) UnjitteredClickAndPause(s_, kNextPageButton, 0);
    }

private:
    GameSurface& s_;
    bool reached_[kGeneralPages] = {};
};

ScreenPoint RowPoint(int record) {
    // Record 23 gives 23 % 10 = 3, the fourth row point, whichever page is showing.
    return kRowPoints[record % kGeneralsPerPage];
}

// Clicks while the result stays unreadable, up to 30 times. It ends once a number shows, when the
// bot stops running, or when merit falls below the cost, unless merit is to be ignored. A result
// already readable after selecting the row means no click at all.
void RapidAdvance(GameSurface& s, const BotSettings& cfg, int record) {
    ClickAndPause(s, RowPoint(record), 1000);
    int result = ReadNumberAt(s, kAdvanceResult);
    for (int clicks = 0; result == -1 && s.Running() && clicks < kAdvanceClicks; ++clicks) {
        ClickAndPause(s, kAdvanceButton, 1000);
        result = ReadNumberAt(s, kAdvanceResult);
        if (result >= 0) break;
        if (cfg.ignoreMerit == 0) {
            const int merit = ReadNumberAt(s, kMerit);
            const int cost = ReadNumberAt(s, kAdvanceCost);
            if (merit < cost) break;
        }
    }
}

// False when the generals window never showed its number.
bool OpenGeneralsForTraining(GameSurface& s) {
    ClickAndPause(s, kGeneralsMenuPoint, 0);
    WaitForProbe(s, kWindowMark);
    for (int i = 0; i < kGeneralsReadyTries; ++i) {
        if (ReadNumberAt(s, kGeneralsReadyNumber) > 0) return true;
        ClickAndPause(s, kRetryTab, 1000);
    }
    return false;
}

void TrainingPass(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    ClickAndPause(s, kTrainingTab, 0);
    // The toggle point both opens and closes the panel, so it may be clicked only while the mark
    // shows; otherwise it would open the panel.
    if (ProbeColour(s, kSidePanelMark, 100)) ClickAndPause(s, kSidePanelToggle, 0);
    UnjitteredClickAndPause(s, kFirstPageButton, 0);
    UnjitteredClickAndPause(s, kFirstPageButton, 0);
    Pager pager(s);
    for (int k = 0; k < kTrainingRows; ++k) {
        const TrainingSlot& slot = cfg.generalTraining[static_cast<std::size_t>(k)];
        // Zero is the ticked value here, and also for the rebirth field, unlike the anyTraining
        // and anyRebirth switches, where nonzero means on.
        if (slot.on != 0) continue;
        pager.Reach(k);
        ClickAndPause(s, RowPoint(k), 1500);
        const int button = CountPixels(s, kTrainButtonTest);
        // A count outside 95 to 150 skips only the training; the advance below is still tried for
        // this general.
        if (button >= kTrainButtonMin && button <= kTrainButtonMax) {
            UnjitteredClickAndPause(s, kDurationBox, 0);
            UnjitteredClickAndPause(s, kDurationOptions[Choice(slot.timeChoice)], 0);
            UnjitteredClickAndPause(s, kIntensityBox, 0);
            UnjitteredClickAndPause(s, kIntensityOptions[Choice(slot.intensityChoice)], 0);
            ClickAndPause(s, kStartTraining, 0);
            ConfirmPopup(ctx);
        }
        // The advance belongs to the training pass: only a ticked general.
        if (cfg.rapidAdvanceOn != 0 && cfg.rapidAdvanceGeneral == k + 1) RapidAdvance(s, cfg, k);
    }
    ClickAndPause(s, kClosePoint, 1000);
}

// Reports no failure: after five retries it goes on regardless, and RebirthPass then skips
// generals whose levels it cannot read.
void OpenGeneralsForRebirth(GameSurface& s) {
    ClickAndPause(s, kGeneralsMenuPoint, 1000);
    WaitForProbe(s, kWindowMark);
    int ready = ReadNumberAt(s, kGeneralsReadyNumber);
    for (int i = 0; i < kRebirthReadyTries && ready < 0; ++i) {
        PacedWait(s, 1000);
        ClickAndPause(s, kRebirthRetryPoint, 1000);
        ready = ReadNumberAt(s, kRebirthReadyNumber);
    }
    ClickAndPause(s, kRetryTab, 1000);
    if (ProbeColour(s, kSidePanelMark, 100)) ClickAndPause(s, kSidePanelToggle, 1000);
    UnjitteredClickAndPause(s, kFirstPageButton, 1000);
    UnjitteredClickAndPause(s, kFirstPageButton, 1000);
}

void RebirthPass(GameSurface& s, const BotSettings& cfg) {
    Pager pager(s);
    for (int k = 0; k < kTrainingRows; ++k) {
        if (cfg.generalTraining[static_cast<std::size_t>(k)].rebirth != 0) continue;
        pager.Reach(k);
        ClickAndPause(s, RowPoint(k), 1500);
        const int level = TrueGeneralLevel(ReadNumberAt(s, kGeneralLevel));
        const int required = ReadNumberAt(s, kRequiredLevelFirst);
        // Where the required level is readable tells which of the two buttons applies. A shown
        // level of 245 becomes 45, so a requirement of 40 leads to the first button and one of 50
        // skips the general.
        if (required != -1) {
            if (level == -1 || level < required) continue;
            ClickAndPause(s, kRebirthFirstButton, 1000);
        } else {
            const int second = ReadNumberAt(s, kRequiredLevelSecond);
            // Each unreadable value must be tested for itself, since a requirement of -1 would
            // otherwise be met by every level.
            if (level == -1 || second == -1 || level < second) continue;
            ClickAndPause(s, kRebirthSecondButton, 1000);
        }
        for (const ScreenPoint& p : kRebirthConfirm) ClickAndPause(s, p, 1000);
    }
    ClickAndPause(s, kClosePoint, 1000);
}

}  // namespace

void GeneralTraining(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    BotSettings& cfg = *ctx.settings;

    const int countdown = cfg.trainingCountdown;
    cfg.trainingCountdown = countdown - 1;
    // With a scan interval of 3, the calls after a completed run see 3, 2 and 1, so the third does
    // the work. An interval of 1 or less works on every call.
    if (countdown < 2) {
        if (!ProbeColour(s, kSidePanelMark, 100)) ClickAndPause(s, kSidePanelToggle, 0);
        ClickAndPause(s, kSidePanelTabWork, 1000);
        // Starts true so that rebirth still runs, and the countdown is still reset, when no
        // training is selected.
        bool opened = true;
        if (cfg.anyTraining != 0) {
            opened = OpenGeneralsForTraining(s);
            if (opened) {
                TrainingPass(ctx);
            } else {
                // Back to the city; the countdown stays low so the next call tries again.
                ClickAndPause(s, kWorldMapButton, 0);
                ClickAndPause(s, kCityButton, 0);
            }
        }
        if (opened) {
            if (cfg.anyRebirth != 0) {
                OpenGeneralsForRebirth(s);
                RebirthPass(s, cfg);
            }
            cfg.trainingCountdown = cfg.scanInterval;
        }
    }
    if (!ProbeColour(s, kSidePanelMark, 100)) ClickAndPause(s, kSidePanelToggle, 1000);
    ClickAndPause(s, kSidePanelTabDefault, 1000);
}

}  // namespace zrv
