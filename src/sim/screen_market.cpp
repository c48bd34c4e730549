// 市场: the grain market. The building's popup opens the market window: the
// grain price with its buy and sell buttons, and the black market's price
// and buy button, which load a second or so after the window. Each button
// shows a confirmation; the order is placed by the confirmation's button.
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "sim/screen_tour.h"

namespace zrv::sim {

namespace {

// ---- the game's layout ----
constexpr int kMarketRow = 17;
constexpr ScreenPoint kEntry{538, 321};
constexpr ReadingRect kGrainPrice{393, 213, 30, 16, 0xFFFFFF, 250};
constexpr ScreenPoint kBuy{739, 259};
constexpr ScreenPoint kBuyConfirm{739, 293};
constexpr ScreenPoint kSell{739, 339};
constexpr ScreenPoint kSellConfirm{739, 373};
constexpr ReadingRect kBlackPrice{570, 213, 30, 16, 0xFFFFFF, 230};
constexpr ScreenPoint kBuyBlack{765, 424};
constexpr ScreenPoint kBuyBlackConfirm{763, 457};

constexpr std::int64_t kPriceStepSeconds = 600;
constexpr double kPi = 3.14159265358979323846;
// The black market loads this long after the window shows.
constexpr std::uint32_t kBlackLoadsMinMs = 1000, kBlackLoadsMaxMs = 1500;

// Prices are rounded where they are made, so the amount charged comes from the same two decimals
// that PriceText shows: 1.234 is both painted and charged as 1.23.
double Hundredths(double v) {
    return std::round(v * 100.0) / 100.0;
}

// PaintMarket uses the value less one as an index into its list of confirmation points, so the
// order here and the order there must stay the same.
enum Order { kNone, kBuyGrain, kSellGrain, kBuyBlackGrain };

using T = Target<MarketState>;

// Pressing a button only opens its confirmation. While one is open no other button answers, so at
// most one order is pending, and the black market's button also waits until its price has loaded.
T OrderButton(ScreenPoint at, int order) {
    return {
        .at = at,
        .allowed = [order](const MarketState& s,
                           const GameState&) { return s.order == kNone && (order != kBuyBlackGrain || s.blackShown); },
        .effect = [order](MarketState& s, Act&) { s.order = order; }};
}

// The confirmation places the order when the player can pay for it; it
// answers once it shows.
T Confirm(ScreenPoint at, int order) {
    // All three confirmations sit on the same page; matching s.order is what keeps the two that
    // are not showing from answering.
    return {.at = at,
            .allowed = [order](const MarketState& s, const GameState&) { return s.order == order; },
            .effect =
                [order](MarketState& s, Act& act) {
                    // Cleared before the checks below, so the confirmation closes even when the
                    // order is turned down for want of silver or grain.
                    s.order = kNone;
                    GameState& g = act.game;
                    // The price is read at the moment of confirming, so an order opened just
                    // before a price step is settled at the new price.
                    const double price = order == kBuyBlackGrain ? BlackPrice(s, g.nowUnix) : GrainPrice(s, g.nowUnix);
                    const long long value = std::llround(price * MarketState::kLot);
                    // The computed prices stay above zero, so only a fixed price can be negative.
                    // It stands for no price: PaintMarket leaves it blank and nothing is traded.
                    if (price < 0) return;
                    if (order == kSellGrain) {
                        // Grain is sold in whole lots only; with less than one lot nothing changes
                        // hands and no event is emitted.
                        if (g.grain < MarketState::kLot) return;
                        g.grain -= MarketState::kLot;
                        g.silver += value;
                        ++s.sold;
                        act.Emit("market: sold grain at " + PriceText(price));
                        return;
                    }
                    // Covers both kinds of buying. Having exactly the price is enough and leaves
                    // the silver at 0.
                    if (g.silver < value) return;
                    g.silver -= value;
                    g.grain += MarketState::kLot;
                    if (order == kBuyGrain) {
                        ++s.bought;
                        act.Emit("market: bought grain at " + PriceText(price));
                    } else {
                        ++s.boughtBlack;
                        act.Emit("market: bought black grain at " + PriceText(price));
                    }
                },
            .waits = true};
}

void PaintMarket(const MarketState& s, const GameState& game, ScreenImage& img) {
    const double p = GrainPrice(s, game.nowUnix), q = BlackPrice(s, game.nowUnix);
    if (p >= 0) PaintText(img, kGrainPrice.x + 2, kGrainPrice.y + 4, PriceText(p), 0xFFFFFF);
    if (q >= 0 && s.blackShown) PaintText(img, kBlackPrice.x + 2, kBlackPrice.y + 4, PriceText(q), 0xFFFFFF);
    for (const ScreenPoint& b : {kBuy, kSell, kBuyBlack}) FillRect(img, b.x - 20, b.y - 8, b.x + 20, b.y + 8, 0x2060A0);
    const ScreenPoint confirms[] = {kBuyConfirm, kSellConfirm, kBuyBlackConfirm};
    if (s.order != kNone) {
        // Safe from index -1 only because kNone was ruled out above; kBuyGrain, which is 1, gives
        // the first point.
        const ScreenPoint& c = confirms[s.order - 1];
        FillRect(img, c.x - 15, c.y - 7, c.x + 15, c.y + 7, 0x20A060);
    }
}

}  // namespace

std::string PriceText(double price) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", price);
    return text;
}

double GrainPrice(const MarketState& s, std::int64_t unix) {
    // A fixed price wins over the curve and is returned as it is, without rounding.
    if (s.grainPrice) return *s.grainPrice;
    // The whole-number division drops the part of a step already gone, so the price holds still
    // for ten minutes: second 1234 counts as 1200.
    const double t = static_cast<double>(unix / kPriceStepSeconds * kPriceStepSeconds);
    // Swings between 0.30 and 1.80 and repeats after 7200 seconds, which is twelve price steps.
    return Hundredths(1.05 + 0.75 * std::sin(2 * kPi * t / 7200.0 + s.phase));
}

double BlackPrice(const MarketState& s, std::int64_t unix) {
    if (s.blackPrice) return *s.blackPrice;
    const double t = static_cast<double>(unix / kPriceStepSeconds * kPriceStepSeconds);
    // Swings between 0.20 and 0.90 over 5400 seconds, or nine steps. The other period and the
    // doubled phase keep the two prices from rising and falling together.
    return Hundredths(0.55 + 0.35 * std::sin(2 * kPi * t / 5400.0 + 2 * s.phase));
}

std::unique_ptr<MarketFamily> MakeMarketFamily() {
    using P = Page<MarketState>;
    P popup{"market-building",
            false,
            {},
            {},
            {T{.at = kEntry,
               .effect =
                   [](MarketState& s, Act& act) {
                       // Each entry starts afresh: a confirmation left open on the last visit is
                       // dropped, and the black market has to load again.
                       s.order = kNone;
                       s.blackShown = false;
                       const std::uint32_t loads =
                           std::uniform_int_distribution<std::uint32_t>(kBlackLoadsMinMs, kBlackLoadsMaxMs)(act.rng);
                       act.After<MarketState>(loads, [](MarketState& m) { m.blackShown = true; });
                   },
               .next = "market"}}};
    popup.building = kMarketRow;
    P window{"market",
             true,
             {},
             {PaintField<MarketState>(PaintMarket)},
             {OrderButton(kBuy, kBuyGrain), Confirm(kBuyConfirm, kBuyGrain), OrderButton(kSell, kSellGrain),
              Confirm(kSellConfirm, kSellGrain), OrderButton(kBuyBlack, kBuyBlackGrain),
              Confirm(kBuyBlackConfirm, kBuyBlackGrain)}};
    std::vector<P> pages{std::move(popup), std::move(window)};
    auto family = std::make_unique<MarketFamily>("market", std::move(pages));
    family->SetPopupDelay({});
    family->SetCloseDelay({});
    // The prices change every ten minutes.
    family->OnTick([shown = std::int64_t{-1}](MarketState&, Act& act) mutable {
        // Nothing is stored here, since both prices follow from the clock; the handler only
        // reports when a new step begins. Starting from -1 makes the first tick report one too.
        const std::int64_t step = act.game.nowUnix / kPriceStepSeconds;
        if (step == shown) return false;
        shown = step;
        return true;
    });
    return family;
}

void RegisterMarketScreens(SimGame& game) {
    auto market = MakeMarketFamily();
    // Drawn once per game, so the curves start at a different point for different random seeds but
    // stay fixed while the game runs.
    const double phase = std::uniform_real_distribution<double>(0.0, 2 * kPi)(game.Rng());
    market->Edit([phase](MarketState& s) { s.phase = phase; });
    game.AddScreen(std::move(market));
}

}  // namespace zrv::sim
