// 市场: the grain market. The grain price swings between about 0.30 and
// 1.80 over two hours and the black-market price between 0.20 and 0.90,
// both changing every ten minutes; an order is placed by its button and
// its confirmation.
#include <cmath>
#include <cstdio>

#include "recognition/game_signatures.h"
#include "sim/game_layout.h"
#include "sim/screen_tour.h"

namespace zrv::sim {

namespace {
constexpr std::int64_t kPriceStepSeconds = 600;
constexpr double kPi = 3.14159265358979323846;
double Hundredths(double v) {
    return std::round(v * 100.0) / 100.0;
}
}  // namespace

std::string PriceText(double price) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", price);
    return text;
}

double MarketScreen::GrainPrice(std::int64_t unix) const {
    if (grainOverride) return *grainOverride;
    const double t = static_cast<double>(unix / kPriceStepSeconds * kPriceStepSeconds);
    return Hundredths(1.05 + 0.75 * std::sin(2 * kPi * t / 7200.0 + phase));
}

double MarketScreen::BlackPrice(std::int64_t unix) const {
    if (blackOverride) return *blackOverride;
    const double t = static_cast<double>(unix / kPriceStepSeconds * kPriceStepSeconds);
    return Hundredths(0.55 + 0.35 * std::sin(2 * kPi * t / 5400.0 + 2 * phase));
}

bool MarketScreen::Tick(SimGame& game, GameState& state) {
    const std::int64_t bucket = state.nowUnix / kPriceStepSeconds;
    if (bucket == shownBucket_) return false;
    shownBucket_ = bucket;
    return game.IsOpen(Name());
}

void MarketScreen::Paint(const SimGame&, const GameState& state, ScreenImage& img) const {
    const double p = GrainPrice(state.nowUnix), q = BlackPrice(state.nowUnix);
    if (p >= 0) PaintText(img, tour::kGrainPrice.x + 2, tour::kGrainPrice.y + 4, PriceText(p), 0xFFFFFF);
    if (q >= 0) PaintText(img, tour::kBlackGrainPrice.x + 2, tour::kBlackGrainPrice.y + 4, PriceText(q), 0xFFFFFF);
    for (const auto& b : {tour::kBuyGrain, tour::kSellGrain, tour::kBuyBlackGrain})
        FillRect(img, b.x - 20, b.y - 8, b.x + 20, b.y + 8, 0x2060A0);
    const ScreenPoint* confirm = pending == Buy        ? &tour::kBuyGrainConfirm
                                 : pending == Sell     ? &tour::kSellGrainConfirm
                                 : pending == BuyBlack ? &tour::kBuyBlackGrainConfirm
                                                       : nullptr;
    if (confirm != nullptr) FillRect(img, confirm->x - 15, confirm->y - 7, confirm->x + 15, confirm->y + 7, 0x20A060);
}

bool MarketScreen::Click(SimGame& game, GameState& state, int x, int y) {
    const double p = GrainPrice(state.nowUnix), q = BlackPrice(state.nowUnix);
    if (pending != NoOrder) {
        const Pending order = pending;
        pending = NoOrder;
        if (order == Buy && Hits(x, y, tour::kBuyGrainConfirm.x, tour::kBuyGrainConfirm.y)) {
            const long long cost = std::llround(p * kLot);
            if (p < 0 || state.silver < cost) return true;
            state.silver -= cost;
            state.grain += kLot;
            ++bought;
            game.Emit("market: bought grain at " + PriceText(p));
            return true;
        }
        if (order == Sell && Hits(x, y, tour::kSellGrainConfirm.x, tour::kSellGrainConfirm.y)) {
            if (p < 0 || state.grain < kLot) return true;
            state.grain -= kLot;
            state.silver += std::llround(p * kLot);
            ++sold;
            game.Emit("market: sold grain at " + PriceText(p));
            return true;
        }
        if (order == BuyBlack && Hits(x, y, tour::kBuyBlackGrainConfirm.x, tour::kBuyBlackGrainConfirm.y)) {
            const long long cost = std::llround(q * kLot);
            if (q < 0 || state.silver < cost) return true;
            state.silver -= cost;
            state.grain += kLot;
            ++boughtBlack;
            game.Emit("market: bought black grain at " + PriceText(q));
            return true;
        }
        return true;  // any other click cancels the order
    }
    if (Hits(x, y, tour::kBuyGrain.x, tour::kBuyGrain.y))
        pending = Buy;
    else if (Hits(x, y, tour::kSellGrain.x, tour::kSellGrain.y))
        pending = Sell;
    else if (Hits(x, y, tour::kBuyBlackGrain.x, tour::kBuyBlackGrain.y))
        pending = BuyBlack;
    else
        return false;
    return true;
}

void RegisterMarketScreens(SimGame& game) {
    auto market = std::make_unique<MarketScreen>();
    market->phase = std::uniform_real_distribution<double>(0.0, 2 * kPi)(game.Rng());
    game.AddScreen(std::move(market));
    game.AddBuildingEntry(tour::kMarketRow, {tour::kMarketEntry.x, tour::kMarketEntry.y,
                                             [](SimGame& g, GameState& s) { g.Open(s, "market"); }});
}

}  // namespace zrv::sim
