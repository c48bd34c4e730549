// 作坊: production. A few free productions a day; one good at a time.
#include <cstdio>

#include "recognition/game_signatures.h"
#include "sim/game_layout.h"
#include "sim/screen_tour.h"

namespace zrv::sim {

namespace {
constexpr const char* kGoods[] = {"茶叶", "陶器", "食盐", "丝绸"};
}

void ProductionScreen::Paint(const SimGame&, const GameState& state, ScreenImage& img) const {
    PaintText(img, tour::kProductionFree.x + 1, tour::kProductionFree.y + 2, std::to_string(freeLeft),
              tour::kProductionFreeColour);
    const auto& box = tour::kDropRateBox;
    FillRect(img, box.left - 1, box.top - 1, box.right + 1, box.bottom + 1, 0x505050);
    FillRect(img, box.left, box.top, box.right, box.bottom, dropRate ? tour::kDropRateColour : 0x202020);
    if (state.nowUnix < producingUntil) {
        const std::int64_t left = producingUntil - state.nowUnix;
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(left / 60), static_cast<int>(left % 60));
        PaintText(img, tour::kProductionStatus.x + 4, tour::kProductionStatus.y + 6, text, 0xFFFFFF);
    }
    for (const auto& row : tour::kGoodsRows) FillRect(img, row.x - 30, row.y - 8, row.x + 30, row.y + 8, 0x305070);
}

bool ProductionScreen::Click(SimGame& game, GameState& state, int x, int y) {
    const auto& box = tour::kDropRateBox;
    if (Hits(x, y, box.left, box.top)) {
        dropRate = !dropRate;
        return true;
    }
    for (std::size_t k = 0; k < tour::kGoodsRows.size(); ++k) {
        const auto& row = tour::kGoodsRows[k];
        if (!Hits(x, y, row.x, row.y)) continue;
        if (state.nowUnix < producingUntil || freeLeft <= 0) return false;
        --freeLeft;
        good = static_cast<int>(k);
        producingUntil = state.nowUnix + kMinutes * 60;
        game.Emit(std::string("production: started ") + kGoods[k] + (dropRate ? " with the drop rate" : ""));
        dropRate = false;
        return true;
    }
    return false;
}

bool ProductionScreen::Tick(SimGame& game, GameState& state) {
    if (good >= 0 && state.nowUnix >= producingUntil) {
        ++stock[static_cast<std::size_t>(good)];
        game.Emit(std::string("production: ") + kGoods[good] + " ready");
        good = -1;
        return true;
    }
    return good >= 0 && game.IsOpen(Name());
}

void RegisterProductionScreens(SimGame& game) {
    game.AddScreen(std::make_unique<ProductionScreen>());
    game.AddBuildingEntry(tour::kProductionRow, {tour::kProductionEntry.x, tour::kProductionEntry.y,
                                                 [](SimGame& g, GameState& s) { g.Open(s, "production"); }});
}

}  // namespace zrv::sim
