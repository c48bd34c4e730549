#include "tasks/levy.h"

#include "settings/bot_settings.h"

namespace zrv {

int LevyAnswerFor(std::string_view question) {
    if (question.empty()) return 0;
    for (const LevyEvent& row : LevyEventSignatures) {
        if (row.question == question) return row.answer;
    }
    return 0;
}

void ClearLevyDailyMarks(TaskMarks& marks) {
    marks.levy.salaryDone.store(0);
}

namespace {

void CollectLevy(TaskContext& ctx, bool salaryOn) {
    GameSurface& s = ctx.surface;
    ClickAndPause(s, kLevyMenuPoint);
    WaitForProbe(s, kWindowMark);
    ClickAndPause(s, kLevyButton);
    ConfirmPopup(ctx);

    const ColumnSignature question = ReadBrightnessSignature(s, kLevyQuestion.x, kLevyQuestion.y, kLevyQuestion.w,
                                                             kLevyQuestion.h, kLevyQuestionBrightness);
    int answer = LevyAnswerFor(question);
    if (answer == 0) {
        // An unknown question: either answer will do.
        answer = s.random->Next() % 2 == 0 ? 2 : 1;
    }
    ClickAndPause(s, answer == 1 ? kLevyAnswer1 : kLevyAnswer2);

    if (salaryOn) {
        PacedWait(s, kLevySalaryDelayMs);
        for (const ScreenPoint& p : kLevySalaryPoints) ClickAndPause(s, p);
        ConfirmPopup(ctx);
    }
    ClickAndPause(s, kClosePoint);
}

void CollectSalary(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    ClickAndPause(s, kSalaryMenuPoint);
    if (ConfirmPopup(ctx) == 0) {
        WaitForProbe(s, kSalaryWindowMark);
        ClickAt(s, kSalaryOpenPoint.x, kSalaryOpenPoint.y);
        WaitForProbe(s, kWindowMark);
        for (const ScreenPoint& p : kSalaryClaimPoints) ClickAndPause(s, p);
    }
    // One attempt a day, whether or not the window opened.
    ctx.marks.levy.salaryDone.store(1);
}

}  // namespace

void LevyAndSalary(TaskContext& ctx) {
    const BotSettings& cfg = *ctx.settings;
    GameSurface& s = ctx.surface;
    const bool levyOn = cfg.levy != 0;
    const bool salaryOn = cfg.salary == 0;  // negative flag

    if (levyOn && ProbeColour(s, kLevyMark, 100)) CollectLevy(ctx, salaryOn);

    if (ctx.marks.levy.salaryDone.load() != 0 || !salaryOn) return;
    if (!ProbeColour(s, kSalaryMark, 100)) return;
    CollectSalary(ctx);
}

}  // namespace zrv
