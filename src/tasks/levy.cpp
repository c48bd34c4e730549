/*
 * Makes one pass over two collections, each tried only if its setting is on and its coloured mark
 * shows on screen. The levy goes first and may also click the salary offered in its own window.
 * The separate salary follows, held to one run by a mark that CollectSalary sets and
 * ClearLevyDailyMarks clears.
 */
#include "tasks/levy.h"

#include "settings/bot_settings.h"

namespace zrv {

using namespace levy;

int LevyAnswerFor(std::string_view question) {
    if (question.empty()) return 0;
    // The whole signature must be equal, so a reading that differs in one character yields 0 and
    // CollectLevy picks at random.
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
    ClickAndPause(s, kLevyMenuPoint, 1000);
    WaitForProbe(s, kWindowMark);
    ClickAndPause(s, kLevyButton, 1000);
    ConfirmPopup(ctx);

    const ColumnSignature question = ReadSignatureAt(s, kQuestionText);
    int answer = LevyAnswerFor(question);
    if (answer == 0) {
        // An unknown question: either answer will do.
        answer = s.random->Next() % 2 == 0 ? 2 : 1;
    }
    ClickAndPause(s, answer == 1 ? kAnswer1 : kAnswer2, 1000);

    if (salaryOn) {
        PacedWait(s, 3000);
        for (const ScreenPoint& p : kLevySalaryPoints) ClickAndPause(s, p, 1000);
        ConfirmPopup(ctx);
    }
    ClickAndPause(s, kClosePoint, 1000);
}

void CollectSalary(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    ClickAndPause(s, kSalaryMenuPoint, 1000);
    // A nonzero result skips the window clicks, but the day is still marked below.
    if (ConfirmPopup(ctx) == 0) {
        WaitForProbe(s, kSalaryWindowMark);
        // No pause here, as the probe wait that follows does the waiting.
        ClickAndPause(s, kSalaryOpenPoint, 0);
        WaitForProbe(s, kWindowMark);
        for (const ScreenPoint& p : kSalaryClaimPoints) ClickAndPause(s, p, 1000);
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

    // The salary clicks in CollectLevy leave this mark at 0, so the separate salary is still tried
    // in the same call.
    if (ctx.marks.levy.salaryDone.load() != 0 || !salaryOn) return;
    if (!ProbeColour(s, kSalaryMark, 100)) return;
    CollectSalary(ctx);
}

}  // namespace zrv
