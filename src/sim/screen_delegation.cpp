// 商铺: delegation. A batch of free delegations, then a cooldown shown as a
// timer; every result is kept (into the bag) or discarded (confirmed).
#include <cstdio>
#include <random>

#include "recognition/game_signatures.h"
#include "sim/game_layout.h"
#include "sim/screen_tour.h"

namespace zrv::sim {

namespace {
Colorref ResultColour(DelegationScreen::Result r) {
    switch (r) {
        case DelegationScreen::Purple:
            return tour::kPurpleResult;
        case DelegationScreen::Red:
            return tour::kRedResult;
        case DelegationScreen::Yellow:
            return tour::kYellowResult;
        default:
            return 0x40C040;
    }
}
const char* ResultName(DelegationScreen::Result r) {
    switch (r) {
        case DelegationScreen::Purple:
            return "purple";
        case DelegationScreen::Red:
            return "red";
        case DelegationScreen::Yellow:
            return "yellow";
        default:
            return "plain";
    }
}
}  // namespace

bool DelegationScreen::BagFull() const {
    for (Result r : bag)
        if (r == None) return false;
    return true;
}

void DelegationScreen::Opened(SimGame&, GameState& state) {
    tabSelected = false;
    refused = false;
    // The bag opens beside the window.
    state.sidePanelOpen = true;
}

bool DelegationScreen::Tick(SimGame& game, GameState& state) {
    // The timer counts down every second while it shows.
    return cooldownUntil > 0 && state.nowUnix <= cooldownUntil + 1 && game.IsOpen(Name());
}

void DelegationScreen::Paint(const SimGame&, const GameState& state, ScreenImage& img) const {
    FillRect(img, tour::kDelegationTab.x - 20, tour::kDelegationTab.y - 8, tour::kDelegationTab.x + 20,
             tour::kDelegationTab.y + 8, tabSelected ? 0x406080 : 0x304050);
    FillRect(img, tour::kEquipmentTab.x - 15, tour::kEquipmentTab.y - 8, tour::kEquipmentTab.x + 15,
             tour::kEquipmentTab.y + 8, warGear ? 0x304050 : 0x406080);
    FillRect(img, tour::kWarGearTab.x - 15, tour::kWarGearTab.y - 8, tour::kWarGearTab.x + 15, tour::kWarGearTab.y + 8,
             warGear ? 0x406080 : 0x304050);
    for (std::size_t i = 0; i < bag.size(); ++i) {
        const auto& p = tour::kBagSlots[i];
        FillRect(img, p.x - 10, p.y - 10, p.x + 10, p.y + 10, bag[i] == None ? 0x303030 : 0x505050);
        if (bag[i] != None) FillRect(img, p.x - 4, p.y - 4, p.x + 4, p.y + 4, ResultColour(bag[i]));
    }
    if (!tabSelected) return;
    if (state.nowUnix < cooldownUntil) {
        const std::int64_t left = cooldownUntil - state.nowUnix;
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(left / 60), static_cast<int>(left % 60));
        PaintText(img, tour::kDelegationTimer.x + 2, tour::kDelegationTimer.y + 6, text, tour::kDelegationTimerColour);
    }
    FillRect(img, tour::kDelegateButton.x - 20, tour::kDelegateButton.y - 7, tour::kDelegateButton.x + 20,
             tour::kDelegateButton.y + 7, 0x2060A0);
    if (refused) FillRect(img, 630, 276, 670, 286, tour::kRefusedColour);
    if (result != None) {
        if (wideLayout) {
            PaintPixelCount(img, 715, 184, 775, 196, 60, kConfirmTextColour);
            FillRect(img, 730, 319, 790, 328, ResultColour(result));
        } else {
            FillRect(img, 735, 295, 790, 301, ResultColour(result));
        }
        FillRect(img, tour::kKeepButton.x - 15, tour::kKeepButton.y - 6, tour::kKeepButton.x + 15,
                 tour::kKeepButton.y + 6, 0x2080C0);
        FillRect(img, tour::kDiscardButton.x - 15, tour::kDiscardButton.y - 6, tour::kDiscardButton.x + 15,
                 tour::kDiscardButton.y + 6, 0x2040A0);
    }
    if (discardConfirm == 1) PaintPixelCount(img, 536, 348, 560, 358, 40, kConfirmTextColour);
    if (discardConfirm == 2) PaintPixelCount(img, 532, 323, 563, 334, 40, kConfirmTextColour);
}

bool DelegationScreen::Click(SimGame& game, GameState& state, int x, int y) {
    if (discardConfirm != 0) {
        const auto& p = discardConfirm == 1 ? tour::kDiscardConfirmLowerPoint : tour::kDiscardConfirmUpperPoint;
        if (!Hits(x, y, p.x, p.y)) return false;
        discardConfirm = 0;
        return true;
    }
    if (Hits(x, y, tour::kDelegationTab.x, tour::kDelegationTab.y)) return tabSelected = true;
    // The equipment window's other tabs (enhancement, washing) show the
    // enhancement screen in the same window: the window opens afresh there.
    for (const ScreenPoint& tab : {kEquipmentFirstTab, kEquipmentSecondTab, kWashTab}) {
        if (!Hits(x, y, tab.x, tab.y)) continue;
        game.CloseTop();
        game.HandleClick(sim::Click{kEquipmentMenuPoint.x, kEquipmentMenuPoint.y});
        game.HandleClick(sim::Click{x, y});
        return true;
    }
    if (Hits(x, y, tour::kEquipmentTab.x, tour::kEquipmentTab.y)) {
        warGear = false;
        return true;
    }
    if (Hits(x, y, tour::kWarGearTab.x, tour::kWarGearTab.y)) return warGear = true;
    for (std::size_t i = 0; i < bag.size(); ++i) {
        const auto& p = tour::kBagSlots[i];
        if (!Hits(x, y, p.x, p.y)) continue;
        if (bag[i] == None) return true;  // an empty slot: nothing to sell
        state.silver += bag[i] == Plain ? 800 : 5000;
        game.Emit(std::string("delegation: sold a ") + ResultName(bag[i]) + " item");
        bag[i] = None;
        refused = false;
        return true;
    }
    if (!tabSelected) return false;
    if (Hits(x, y, tour::kDelegateButton.x, tour::kDelegateButton.y)) {
        if (result != None || state.nowUnix < cooldownUntil) return false;
        if (BagFull()) {
            refused = true;
            return true;
        }
        if (!scripted.empty()) {
            result = scripted.front();
            scripted.erase(scripted.begin());
        } else {
            std::uniform_int_distribution<int> pct(0, 99);
            const int r = pct(game.Rng());
            result = r < 10 ? Purple : r < 18 ? Red : r < 35 ? Yellow : Plain;
        }
        wideLayout = std::uniform_int_distribution<int>(0, 1)(game.Rng()) == 1;
        ++delegated;
        if (--freeLeft <= 0) {
            freeLeft = kBatch;
            cooldownUntil = state.nowUnix + kCooldownSeconds;
        }
        return true;
    }
    if (result != None && Hits(x, y, tour::kKeepButton.x, tour::kKeepButton.y)) {
        for (auto& slot : bag)
            if (slot == None) {
                slot = result;
                break;
            }
        game.Emit(std::string("delegation: kept a ") + ResultName(result) + " result");
        result = None;
        return true;
    }
    if (result != None && Hits(x, y, tour::kDiscardButton.x, tour::kDiscardButton.y)) {
        result = None;
        discardConfirm = std::uniform_int_distribution<int>(1, 2)(game.Rng());
        return true;
    }
    return false;
}

// The delegation screen is a tab of the equipment window, which the city's
// equipment button opens (see the enhancement screens).
void RegisterDelegationScreens(SimGame& game) {
    game.AddScreen(std::make_unique<DelegationScreen>());
}

}  // namespace zrv::sim
