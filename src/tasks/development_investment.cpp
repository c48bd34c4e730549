#include "tasks/development_investment.h"

#include "settings/bot_settings.h"

namespace zrv {

using namespace development_investment;

namespace {

// Ranks the plots (the table keeps its order from the last ranking, which
// decides between equal counts) and returns the point of the richest.
ScreenPoint RichestPlot(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    InvestmentMarks& marks = ctx.marks.investment;
    if (!marks.plotsFilled) {
        marks.plots = DevelopmentPlots;
        marks.plotsFilled = true;
    }
    RankGoldZones(s, marks.plots);
    for (int retry = 0; retry < kRankingRetries && marks.plots[0].count < kRichPlotCount; ++retry) {
        PacedWait(s, 1000);
        RankGoldZones(s, marks.plots);
    }
    return {marks.plots[0].x + kPlotDx, marks.plots[0].y + kPlotDy};
}

void Invest(TaskContext& ctx, ScreenPoint plot) {
    const BotSettings& cfg = *ctx.settings;
    GameSurface& s = ctx.surface;
    const int silver = ReadNumberPairAt(s, Silver).first;
    PacedWait(s, 1000);
    ClickAndPause(s, plot, 1000);
    ClickAndPause(s, InvestDialogSteps[0], 1000);
    ExactClickAndPause(s, InvestDialogSteps[1]);
    for (std::size_t k = 0; k < cfg.investKinds.size(); ++k)
        if (cfg.investKinds[k].on == 0) ExactClickAndPause(s, CategoryButtons[k]);
    ClickAtExact(s, CategoryConfirm.x, CategoryConfirm.y);
    PacedWait(s, 1000);
    for (std::size_t k = 0; k < cfg.investAmounts.size(); ++k) {
        if (cfg.investAmounts[k].on != 0) continue;
        ClickAtExact(s, AmountButtons[k].x, AmountButtons[k].y);
        PacedWait(s, 1000);
    }
    const int price = ReadNumberAt(s, Price);
    PacedWait(s, 1000);
    // An unreadable price (-1) pays: the game refuses what silver does not
    // cover, and the refusal is closed below.
    if (price > silver) {
        ClickAndPause(s, Cancel, 1000);
    } else {
        ClickAndPause(s, Pay, 1000);
        PacedWait(s, 1000);
        if (ConfirmPopup(ctx) != 0) ClickAndPause(s, Cancel, 1000);
        for (int k = 0; k < kDismissClicks; ++k) ClickAndPause(s, Dismiss, 1000);
    }
    ClickAndPause(s, MapClose, 1000);
}

}  // namespace

void DevelopmentInvestment(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    if (ctx.settings->investOn == 0) return;
    ClickAndPause(s, MapEntry, 3000);
    WaitForProbe(s, MapShownProbe);
    const ScreenPoint plot = RichestPlot(ctx);
    if (CountPixels(s, InvestmentAvailableBar) > kAvailablePixels) Invest(ctx, plot);
    ClickAndPause(s, kCityButton, 1000);
}

}  // namespace zrv
