// 作坊: production. The building's popup opens the workshop window: the free
// productions left today, a drop-rate box, what is in production and for how
// long, and one row per good; a row starts that good when nothing is in
// production and a free production is left.
#include <memory>
#include <string>

#include "sim/screen_tour.h"

namespace zrv::sim {

namespace {

// ---- the game's layout ----
constexpr int kWorkshopRow = 12;
constexpr ScreenPoint kEntry{536, 321};
constexpr ReadingRect kFreeCount{306, 194, 16, 12, 0x00FF66, 0};
constexpr Area kDropRateBox{530, 193, 539, 201};
constexpr Colorref kDropRateColour = 0x00DDFF;
constexpr ScreenPoint kDropRatePoint{530, 193};
constexpr ReadingRect kStatus{404, 190, 79, 20, 0xFFFFFF, 500};
// 茶叶, 陶器, 食盐, 丝绸.
constexpr ScreenPoint kGoodsRows[4] = {{562, 283}, {559, 328}, {562, 372}, {562, 415}};
constexpr const char* kGoods[4] = {"茶叶", "陶器", "食盐", "丝绸"};

int MinutesLeft(const ProductionState& s, std::int64_t now) {
    return now < s.producingUntil ? static_cast<int>((s.producingUntil - now + 59) / 60) : 0;
}

void PaintWorkshop(const ProductionState& s, const GameState& game, ScreenImage& img) {
    if (s.countShown) PaintText(img, kFreeCount.x + 1, kFreeCount.y + 2, std::to_string(s.freeLeft), kFreeCount.colour);
    const Area& b = kDropRateBox;
    FillRect(img, b.left - 1, b.top - 1, b.right + 1, b.bottom + 1, 0x505050);
    FillRect(img, b.left, b.top, b.right, b.bottom, s.dropRate ? kDropRateColour : 0x202020);
    if (const int minutes = MinutesLeft(s, game.nowUnix); minutes > 0)
        PaintText(img, kStatus.x + 4, kStatus.y + 6, std::to_string(minutes), 0xFFFFFF);
    for (const ScreenPoint& row : kGoodsRows) FillRect(img, row.x - 30, row.y - 8, row.x + 30, row.y + 8, 0x305070);
}

Target<ProductionState> GoodsRow(int good) {
    return {
        .at = kGoodsRows[good],
        .allowed = [](const ProductionState& s,
                      const GameState& g) { return s.countShown && s.freeLeft > 0 && g.nowUnix >= s.producingUntil; },
        .effect =
            [good](ProductionState& s, Act& act) {
                --s.freeLeft;
                s.good = good;
                s.producingUntil = act.game.nowUnix + ProductionState::kMinutes * 60;
                std::string what = kGoods[good];
                if (s.dropRate) what += " with the drop rate";
                s.started.push_back(what);
                s.dropRate = false;
                act.Emit("production: started " + what);
            },
        // The rows are greyed while the game takes a change of the drop
        // rate.
        .waits = true};
}

}  // namespace

std::unique_ptr<ProductionFamily> MakeProductionFamily() {
    using P = Page<ProductionState>;
    using T = Target<ProductionState>;
    P popup{"workshop",
            false,
            {},
            {},
            {T{.at = kEntry,
               .effect =
                   [](ProductionState& s, Act& act) {
                       s.countShown = s.countLoadMs == 0;
                       if (!s.countShown)
                           act.After<ProductionState>(s.countLoadMs, [](ProductionState& p) { p.countShown = true; });
                   },
               .next = "production"}}};
    popup.building = kWorkshopRow;
    P window{"production", true, {}, {PaintField<ProductionState>(PaintWorkshop)}, {}};
    window.targets.push_back(
        T{.at = kDropRatePoint, .effect = [](ProductionState& s, Act&) { s.dropRate = !s.dropRate; }});
    for (int k = 0; k < 4; ++k) window.targets.push_back(GoodsRow(k));
    std::vector<P> pages{std::move(popup), std::move(window)};
    auto family = std::make_unique<ProductionFamily>("production", std::move(pages));
    family->SetPopupDelay({});
    family->SetCloseDelay({});
    family->OnNewDay([](ProductionState& s, Act&) {
        s.freeLeft = ProductionState::kPerDay;
        return true;
    });
    // The goods are ready when the time is up; the status counts the
    // minutes down.
    family->OnTick([shown = -1](ProductionState& s, Act& act) mutable {
        if (s.good >= 0 && act.game.nowUnix >= s.producingUntil) {
            ++s.stock[static_cast<std::size_t>(s.good)];
            act.Emit(std::string("production: ") + kGoods[s.good] + " ready");
            s.good = -1;
        }
        const int minutes = MinutesLeft(s, act.game.nowUnix);
        if (minutes == shown) return false;
        shown = minutes;
        return true;
    });
    return family;
}

void RegisterProductionScreens(SimGame& game) {
    game.AddScreen(MakeProductionFamily());
}

}  // namespace zrv::sim
