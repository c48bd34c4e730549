// 民居: the patrol. Three visitors stand side by side; a slot button sends
// a visitor away for another (for silver), the finishing button ends the
// visit and pays more when all three belong to one class.
#include <random>

#include "recognition/game_signatures.h"
#include "sim/game_layout.h"
#include "sim/screen_tour.h"

namespace zrv::sim {

namespace {
// Names of ordinary visitors, one list per slot: none is a recorded class.
constexpr std::array<std::array<std::string_view, 3>, 3> kOrdinary{{
    {"2442044202", "35530553", "1661016610"},
    {"4224022440", "3344033443", "25520552"},
    {"5225052250", "1331013310", "4664046640"},
}};
}  // namespace

void PatrolScreen::Roll(SimGame& game, int slot) {
    std::uniform_int_distribution<int> pct(0, 99), set(0, 3), two(0, 1);
    const int r = pct(game.Rng());
    Visitor v;
    if (slot == 2 && r < 8) {
        v = {Princess, two(game.Rng())};
    } else if (r < 38) {
        v = {ClassA, set(game.Rng())};
    } else if (r < 70) {
        v = {ClassB, set(game.Rng())};
    } else {
        v = {Ordinary, set(game.Rng()) % 3};
    }
    visitors[static_cast<std::size_t>(slot)] = v;
}

void PatrolScreen::Opened(SimGame& game, GameState&) {
    if (fixedVisitors) return;
    for (int i = 0; i < 3; ++i) Roll(game, i);
}

void PatrolScreen::Paint(const SimGame&, const GameState&, ScreenImage& img) const {
    PaintText(img, tour::kPatrolCount.x + 1, tour::kPatrolCount.y + 4,
              std::to_string(left) + "-" + std::to_string(kPerDay), tour::kPatrolCountColour);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& r = tour::kVisitorName[i];
        const Visitor& v = visitors[i];
        std::string_view name;
        switch (v.kind) {
            case ClassA:
                name = kPatrolClassA[static_cast<std::size_t>(v.set)][i];
                break;
            case ClassB:
                name = kPatrolClassB[static_cast<std::size_t>(v.set)][i];
                break;
            case Princess:
                name = kPatrolPrincess[static_cast<std::size_t>(v.set)];
                break;
            case Ordinary:
                name = kOrdinary[i][static_cast<std::size_t>(v.set)];
                break;
        }
        if (!customNames[i].empty()) name = customNames[i];
        PaintSignature(img, r.x + 3, r.y + 2, name, tour::kVisitorColour);
        const auto& b = tour::kVisitorButton[i];
        FillRect(img, b.x - 15, b.y - 7, b.x + 15, b.y + 7, 0x2060A0);
    }
    FillRect(img, tour::kPatrolFinish.x - 20, tour::kPatrolFinish.y - 8, tour::kPatrolFinish.x + 20,
             tour::kPatrolFinish.y + 8, 0x20A060);
}

bool PatrolScreen::Click(SimGame& game, GameState& state, int x, int y) {
    for (int i = 0; i < 3; ++i) {
        const auto& b = tour::kVisitorButton[static_cast<std::size_t>(i)];
        if (!Hits(x, y, b.x, b.y)) continue;
        if (left <= 0 || state.silver < kRerollCost) return false;
        state.silver -= kRerollCost;
        ++rerolls;
        if (!fixedVisitors) Roll(game, i);
        return true;
    }
    if (Hits(x, y, tour::kPatrolFinish.x, tour::kPatrolFinish.y)) {
        if (left <= 0) return false;
        --left;
        ++finished;
        const bool set = (visitors[0].kind == visitors[1].kind && visitors[1].kind == visitors[2].kind &&
                          visitors[0].kind != Ordinary);
        state.silver += set ? 20000 : 3000;
        game.Emit(set ? "patrol: finished with a full set" : "patrol: finished");
        if (!fixedVisitors)
            for (int i = 0; i < 3; ++i) Roll(game, i);
        return true;
    }
    return false;
}

void RegisterPatrolScreens(SimGame& game) {
    game.AddScreen(std::make_unique<PatrolScreen>());
    game.AddBuildingEntry(kPatrolRow, {tour::kPatrolEntry.x, tour::kPatrolEntry.y,
                                       [](SimGame& g, GameState& s) { g.Open(s, "patrol"); }});
}

}  // namespace zrv::sim
