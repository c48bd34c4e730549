// Development investment (开发投资), main-loop step 12.
//
// Opens the development map, picks the plot that shows the most gold,
// chooses the investment category and amount the player configured, and
// pays when the player's silver covers the price. A price that cannot be
// read still pays: the game itself refuses what the silver does not cover,
// and its refusal is closed.
#pragma once

#include "tasks/toolkit.h"

namespace zrv {

namespace development_investment {

// The 24 plots of the development map, in table order; the ranking counts
// the gold pixels of each 60x38 zone and puts the richest first.
inline constexpr GoldZoneTable DevelopmentPlots{{
    {460, 86},  {685, 93},  {282, 155}, {578, 172}, {780, 187}, {656, 216}, {245, 265}, {689, 279},
    {558, 288}, {374, 329}, {625, 329}, {551, 350}, {720, 343}, {320, 387}, {844, 399}, {433, 419},
    {617, 424}, {752, 421}, {531, 437}, {373, 515}, {488, 490}, {608, 485}, {698, 472}, {823, 470},
}};

// Screen records.
inline constexpr ScreenPoint MapEntry{943, 482};
inline constexpr ColourProbe MapShownProbe{474, 295, 520, 305, 0xDAF3F3, 0};
// x 50 ... 129, y 220 ... 231: more than 100 pixels while an investment is open.
inline constexpr ColourProbe InvestmentAvailableBar{50, 220, 130, 232, 0x4CEF20, 0};
// The resource bar read by brightness; the first number is the silver.
inline constexpr ReadingRect Silver{126, 13, 106, 16, 0, 500};
inline constexpr ScreenPoint InvestDialogSteps[2] = {{671, 278}, {582, 267}};
// 商业, 贸易, 矿产, 农业, 军事.
inline constexpr ScreenPoint CategoryButtons[5] = {{530, 286}, {530, 303}, {530, 320}, {530, 337}, {530, 350}};
inline constexpr ScreenPoint CategoryConfirm{582, 298};
// 500, 1000, 2000.
inline constexpr ScreenPoint AmountButtons[3] = {{530, 316}, {530, 333}, {530, 350}};
inline constexpr ReadingRect Price{506, 324, 55, 8, 0, 660};
inline constexpr ScreenPoint Pay{446, 365};
inline constexpr ScreenPoint Cancel{638, 226};
// Clicked three times after paying.
inline constexpr ScreenPoint Dismiss{50, 50};
inline constexpr ScreenPoint MapClose{690, 160};

// The plot is clicked this far into its zone.
inline constexpr int kPlotDx = 30, kPlotDy = 20;
inline constexpr int kRichPlotCount = 10;
inline constexpr int kRankingRetries = 10;
inline constexpr int kAvailablePixels = 100;
inline constexpr int kDismissClicks = 3;

}  // namespace development_investment

// Main-loop step 12.
void DevelopmentInvestment(TaskContext& ctx);

}  // namespace zrv
