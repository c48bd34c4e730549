// Development investment (开发投资): the development map with its 24 plots,
// each showing some gold; a green bar on the left while an investment is
// open. A plot's dialog leads through two steps to the form: a category,
// its confirm, an amount with its price, and pay or cancel. Paying what the
// silver does not cover is refused with a popup; a paid investment plays a
// result in three stages, each skipped by a click in the corner. Either
// answer to a payment takes the server a second or two.
#include <memory>
#include <string>
#include <utility>

#include "sim/screen_city.h"

namespace zrv::sim {

namespace {

// ---- the game's layout ----
constexpr ScreenPoint kPlots[InvestState::kPlots] = {
    {460, 86},  {685, 93},  {282, 155}, {578, 172}, {780, 187}, {656, 216}, {245, 265}, {689, 279},
    {558, 288}, {374, 329}, {625, 329}, {551, 350}, {720, 343}, {320, 387}, {844, 399}, {433, 419},
    {617, 424}, {752, 421}, {531, 437}, {373, 515}, {488, 490}, {608, 485}, {698, 472}, {823, 470},
};
// A plot's zone is 60 x 38 from its position; it answers at (30, 20) in.
constexpr int kZoneW = 60, kZoneH = 38, kPlotDx = 30, kPlotDy = 20;
constexpr Colorref kGold = 0x1EC8DC;
constexpr ScreenPoint kMapEntry{943, 482};
constexpr Area kMapShown{474, 295, 520, 305};
constexpr Colorref kMapShownColour = 0xDAF3F3;
constexpr Area kAvailableBar{50, 220, 130, 232};
constexpr Colorref kAvailableColour = 0x4CEF20;
constexpr ScreenPoint kDialogSteps[2] = {{671, 278}, {582, 267}};
constexpr ScreenPoint kCategoryButtons[5] = {{530, 286}, {530, 303}, {530, 320}, {530, 337}, {530, 350}};
constexpr ScreenPoint kCategoryConfirm{582, 298};
constexpr ScreenPoint kAmountButtons[3] = {{530, 316}, {530, 333}, {530, 350}};
// In the order of the amount buttons; the index of a button picks its amount here.
constexpr int kAmounts[3] = {500, 1000, 2000};
constexpr ScreenPoint kPriceAt{506, 324};
constexpr ScreenPoint kPay{446, 365};
constexpr AppearDelay kPaymentAnswered{1200, 1800};
constexpr ScreenPoint kCancel{638, 226};
constexpr ScreenPoint kDismiss{50, 50};
constexpr ScreenPoint kMapClose{690, 160};
// The resource bar stays over the map: silver, then grain.
constexpr ScreenPoint kResourceText{128, 15};
constexpr Colorref kResourceColour = 0xDAF3F3;
// The refusal popup: its button's text and where it answers.
constexpr Area kRefusalText{488, 348, 516, 358};
constexpr ScreenPoint kRefusalConfirm{502, 361};
constexpr Colorref kConfirmText = 0xB0FFFF;

// Set when a payment succeeds and counted down by the clicks on the result page.
constexpr int kResultStages = 3;
constexpr long long kSilverPerUnit = 100;

using T = Target<InvestState>;

// Draws the resources at once but the plots' gold only after its own, later delay. Silver and
// grain are capped at 9999999 for display; the stored values are not changed.
void PaintMap(const InvestState& s, const GameState& game, ScreenImage& img) {
    PaintText(img, kResourceText.x, kResourceText.y,
              std::to_string(std::min(game.silver, 9999999LL)) + "-" + std::to_string(std::min(game.grain, 9999999LL)),
              kResourceColour);
    if (!s.goldShown) return;
    // A plot's gold is shown as that many gold pixels within its zone, so the amount is read by
    // counting pixels; a zone has room for 60 * 38 = 2280.
    for (int i = 0; i < InvestState::kPlots; ++i)
        PaintPixelCount(img, kPlots[i].x, kPlots[i].y, kPlots[i].x + kZoneW, kPlots[i].y + kZoneH, s.gold[i], kGold);
}

// The click point lies inside the plot's zone: plot 0 at (460, 86) answers at (490, 106). A plot
// needs the map shown and an open investment, but not the gold, so it can be chosen before the
// gold appears.
T PlotTarget(int i) {
    return {.at = {kPlots[i].x + kPlotDx, kPlots[i].y + kPlotDy},
            .allowed = [](const InvestState& s, const GameState&) { return s.mapShown && s.open; },
            .effect = [i](InvestState& s, Act&) { s.plot = i; },
            .next = "invest-plot"};
}

// Choosing a category keeps the form open. Every press is recorded, repeats included, while the
// last one decides the category that is paid for.
T CategoryButton(int k) {
    return {.at = kCategoryButtons[k], .effect = [k](InvestState& s, Act&) {
                s.category = k;
                s.categoriesPressed.push_back(k);
            }};
}

// Setting the amount is what makes the price appear and the pay button answer; another press
// replaces the amount.
T AmountButton(int k) {
    return {.at = kAmountButtons[k], .effect = [k](InvestState& s, Act&) { s.amount = kAmounts[k]; }};
}

// Shared by the form and the amount page. It drops the plot, category and amount but leaves the
// investment open, so a plot can be chosen again right away.
T CancelButton() {
    return {.at = kCancel,
            .effect =
                [](InvestState& s, Act&) {
                    ++s.cancels;
                    s.plot = -1;
                    s.category = -1;
                    s.amount = 0;
                },
            .next = "invest-map"};
}

}  // namespace

long long InvestPrice(int amount) {
    // The unit price is a long long, so the product is computed in that type: an amount of 2000
    // costs 200000 silver.
    return amount * kSilverPerUnit;
}

std::unique_ptr<InvestFamily> MakeInvestFamily() {
    using P = Page<InvestState>;
    std::vector<T> mapTargets{T{.at = kMapClose, .next = std::string(kCityPage)}};
    for (int i = 0; i < InvestState::kPlots; ++i) mapTargets.push_back(PlotTarget(i));
    std::vector<T> formTargets{CancelButton(),
                               T{.at = kCategoryConfirm,
                                 .allowed = [](const InvestState& s, const GameState&) { return s.category >= 0; },
                                 .next = "invest-amount"}};
    for (int k = 0; k < 5; ++k) formTargets.push_back(CategoryButton(k));
    std::vector<T> amountTargets{
        CancelButton(), T{.at = kPay,
                          .allowed = [](const InvestState& s, const GameState&) { return s.amount > 0; },
                          .effect =
                              [](InvestState& s, Act& act) {
                                  const long long price = InvestPrice(s.amount);
                                  if (act.game.silver < price) {
                                      ++s.refusals;
                                      act.Emit("invest: refused, silver short");
                                      act.next = "invest-refused";
                                      return;
                                  }
                                  act.game.silver -= price;
                                  s.investments.push_back({s.plot, s.category, s.amount});
                                  s.open = false;
                                  s.resultStages = kResultStages;
                                  act.Emit("invest: plot " + std::to_string(s.plot) + ", " + std::to_string(s.amount));
                                  s.plot = -1;
                                  s.category = -1;
                                  s.amount = 0;
                                  act.next = "invest-result";
                              },
                          // The server answers a payment, either way, after a while.
                          .delay = kPaymentAnswered}};
    for (int k = 0; k < 3; ++k) amountTargets.push_back(AmountButton(k));
    std::vector<P> pages{
        P{std::string(kCityPage),
          false,
          {},
          {},
          {T{.at = kMapEntry,
             .effect =
                 [](InvestState& s, Act& act) {
                     s.mapShown = false;
                     s.goldShown = false;
                     act.After<InvestState>(s.mapLoadMs, [](InvestState& m) { m.mapShown = true; });
                     act.After<InvestState>(s.mapLoadMs + s.goldLoadMs, [](InvestState& m) { m.goldShown = true; });
                 },
             .next = "invest-map"}}},
        P{"invest-map",
          false,
          {{kMapShown, kMapShownColour, [](const InvestState& s) { return s.mapShown; }},
           {kAvailableBar, kAvailableColour, [](const InvestState& s) { return s.mapShown && s.open; }}},
          {PaintField<InvestState>(PaintMap)},
          std::move(mapTargets)},
        P{"invest-plot", false, {}, {}, {T{.at = kDialogSteps[0], .next = "invest-dialog"}}},
        P{"invest-dialog", false, {}, {}, {T{.at = kDialogSteps[1], .next = "invest-form"}}},
        P{"invest-form", false, {}, {}, std::move(formTargets)},
        P{"invest-amount",
          false,
          {},
          {NumberField<InvestState>(
              kPriceAt.x, kPriceAt.y, 0xFFFFFF,
              [](const InvestState& s) { return s.amount > 0 && !s.priceHidden ? InvestPrice(s.amount) : -1; })},
          std::move(amountTargets)},
        P{"invest-refused",
          false,
          {{kRefusalText, kConfirmText}},
          {},
          {T{.at = kRefusalConfirm,
             .effect = [](InvestState&, Act& act) { act.instant = true; },
             .next = "invest-amount"}}},
        P{"invest-result",
          false,
          {},
          {},
          {T{.at = kDismiss,
             .effect =
                 [](InvestState& s, Act& act) {
                     if (--s.resultStages == 0) act.next = "invest-map";
                 }}}},
    };
    auto family = std::make_unique<InvestFamily>("invest", std::move(pages));
    // Standing alone: the city view reloads after the city button.
    family->SetCityReturn({300, 700});
    // A new investment opens every day; the plots' gold moves.
    family->OnNewDay([](InvestState& s, Act& act) {
        s.open = true;
        for (int& g : s.gold) g = static_cast<int>(act.rng() % 200);
        return true;
    });
    return family;
}

void RegisterInvestScreens(SimGame& game) {
    auto invest = MakeInvestFamily();
    // Gives the plots their first gold from the game's own generator, in the same range as the
    // daily draw, so they do not have to wait for a new day.
    invest->Edit([&game](InvestState& s) {
        for (int& g : s.gold) g = static_cast<int>(game.Rng()() % 200);
    });
    game.AddScreen(std::move(invest));
}

}  // namespace zrv::sim
