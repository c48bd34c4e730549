// 商铺: delegation, a tab of the equipment window. The window comes from the
// equipment family (the city's equipment button opens it on the
// enhancement tab); its delegation tab hands the window to this family
// through the game's stack. An item list is chosen (equipment or war gear),
// then each press of the delegate button runs one delegation; its result is
// kept (into the bag) or discarded (confirmed in a popup). A batch of free
// delegations is followed by a cooldown shown as a timer; a full bag
// refuses. The bag's items are sold from their slots, but only with the
// side panel closed: while it is open the bag shows in the panel.
#include <memory>
#include <random>
#include <string>

#include "sim/screen_tour.h"

namespace zrv::sim {

namespace {

// ---- the game's layout ----
constexpr ScreenPoint kDelegationTab{530, 158};
constexpr ScreenPoint kEquipmentTab{261, 217};
constexpr ScreenPoint kWarGearTab{261, 305};
constexpr ReadingRect kTimer{594, 227, 60, 20, 0xFFFF33, 0};
constexpr ScreenPoint kDelegateButton{580, 272};
constexpr Area kRefusedArea{616, 271, 688, 291};
constexpr Colorref kRefusedColour = 0x0000FF;
constexpr Area kWideTest{710, 180, 780, 200};
constexpr Area kWideResult{717, 317, 803, 330};
constexpr Area kNarrowResult{725, 293, 800, 303};
constexpr Colorref kPurple = 0xFF0099;
constexpr Colorref kRed = 0x3333FF;
constexpr Colorref kYellow = 0x00FFFF;
constexpr Colorref kPlain = 0x40C040;
constexpr ScreenPoint kKeepButton{608, 351};
constexpr ScreenPoint kDiscardButton{596, 306};
constexpr Area kConfirmLower{534, 346, 562, 360};
constexpr Area kConfirmUpper{530, 321, 565, 336};
constexpr ScreenPoint kConfirmLowerPoint{471, 352};
constexpr ScreenPoint kConfirmUpperPoint{480, 330};
constexpr Colorref kButtonText = 0xB0FFFF;
constexpr ScreenPoint kBagSlots[8] = {{253, 444}, {307, 444}, {361, 444}, {414, 447},
                                      {470, 442}, {521, 444}, {574, 444}, {626, 446}};

constexpr long long kPlainPrice = 800;
constexpr long long kRarePrice = 5000;
// A delegation runs for about a second before its result shows.
constexpr AppearDelay kDelegationRuns{800, 1200};

Colorref ColourOf(Loot l) {
    switch (l) {
        case Loot::Purple:
            return kPurple;
        case Loot::Red:
            return kRed;
        case Loot::Yellow:
            return kYellow;
        default:
            return kPlain;
    }
}
std::string NameOf(Loot l) {
    switch (l) {
        case Loot::Purple:
            return "purple";
        case Loot::Red:
            return "red";
        case Loot::Yellow:
            return "yellow";
        default:
            return "plain";
    }
}

bool BagFull(const DelegationState& s) {
    for (Loot l : s.bag)
        if (l == Loot::None) return false;
    return true;
}

// Nothing is asked of the player: no result, no confirmation showing.
bool Idle(const DelegationState& s) {
    return !s.result && s.confirm == 0;
}

Delegated Draw(DelegationState& s, std::mt19937& rng) {
    if (!s.script.empty()) {
        const Delegated d = s.script.front();
        s.script.erase(s.script.begin());
        return d;
    }
    std::uniform_int_distribution<int> pct(0, 99), two(0, 1);
    const int r = pct(rng);
    const Loot loot = r < 10 ? Loot::Purple : r < 18 ? Loot::Red : r < 35 ? Loot::Yellow : Loot::Plain;
    return {loot, two(rng) == 1, 1 + two(rng)};
}

using T = Target<DelegationState>;

T GearTab(ScreenPoint at, int tab) {
    return {.at = at,
            .allowed = [](const DelegationState& s, const GameState&) { return Idle(s); },
            // The item list reloads.
            .effect =
                [tab](DelegationState& s, Act& act) {
                    s.gearTab = tab;
                    act.redraw = true;
                }};
}

T ConfirmDiscard(ScreenPoint at, int where) {
    return {.at = at,
            .allowed = [where](const DelegationState& s, const GameState&) { return s.confirm == where; },
            .effect = [](DelegationState& s, Act&) { s.confirm = 0; }};
}

T BagSlot(std::size_t slot) {
    return {.at = kBagSlots[slot],
            .allowed = [](const DelegationState& s, const GameState& g) { return Idle(s) && !g.sidePanelOpen; },
            .effect =
                [slot](DelegationState& s, Act& act) {
                    const Loot l = s.bag[slot];
                    if (l == Loot::None) return;  // an empty slot: nothing to sell
                    act.game.silver += l == Loot::Plain ? kPlainPrice : kRarePrice;
                    ++s.sold;
                    s.bag[slot] = Loot::None;
                    s.refused = false;
                    act.Emit("delegation: sold a " + NameOf(l) + " item");
                },
            // The bag is greyed until the game has taken the last sale.
            .waits = true};
}

void PaintDelegation(const DelegationState& s, const GameState& game, ScreenImage& img) {
    auto box = [&img](ScreenPoint p, int w, int h, Colorref c) {
        FillRect(img, p.x - w, p.y - h, p.x + w, p.y + h, c);
    };
    box(kDelegationTab, 20, 8, 0x406080);
    box(kEquipmentTab, 15, 8, s.gearTab == 1 ? 0x406080 : 0x304050);
    box(kWarGearTab, 15, 8, s.gearTab == 2 ? 0x406080 : 0x304050);
    for (std::size_t i = 0; i < 8; ++i) {
        box(kBagSlots[i], 10, 10, s.bag[i] == Loot::None ? 0x303030 : 0x505050);
        if (s.bag[i] != Loot::None) box(kBagSlots[i], 4, 4, ColourOf(s.bag[i]));
    }
    if (game.nowUnix < s.cooldownUntil) {
        const auto minutes = static_cast<int>((s.cooldownUntil - game.nowUnix + 59) / 60);
        PaintText(img, kTimer.x + 2, kTimer.y + 6, std::to_string(minutes), kTimer.colour);
    }
    box(kDelegateButton, 20, 7, 0x2060A0);
    if (s.refused)
        FillRect(img, kRefusedArea.left + 14, kRefusedArea.top + 5, kRefusedArea.right - 18, kRefusedArea.bottom - 5,
                 kRefusedColour);
    if (s.result) {
        const Area& a = s.result->wide ? kWideResult : kNarrowResult;
        if (s.result->wide)
            PaintPixelCount(img, kWideTest.left + 5, kWideTest.top + 4, kWideTest.right - 5, kWideTest.bottom - 4, 60,
                            kButtonText);
        FillRect(img, a.left + 10, a.top + 2, a.right - 10, a.bottom - 2, ColourOf(s.result->loot));
        box(kKeepButton, 15, 6, 0x2080C0);
        box(kDiscardButton, 15, 6, 0x2040A0);
    }
    if (s.confirm == 1)
        PaintPixelCount(img, kConfirmLower.left + 2, kConfirmLower.top + 2, kConfirmLower.right - 2,
                        kConfirmLower.bottom - 2, 40, kButtonText);
    if (s.confirm == 2)
        PaintPixelCount(img, kConfirmUpper.left + 2, kConfirmUpper.top + 2, kConfirmUpper.right - 2,
                        kConfirmUpper.bottom - 2, 40, kButtonText);
}

}  // namespace

std::unique_ptr<DelegationFamily> MakeDelegationFamily() {
    using P = Page<DelegationState>;
    P window{"delegation", true, {}, {PaintField<DelegationState>(PaintDelegation)}, {}};
    window.targets = {
        T{.at = kDelegationTab, .allowed = [](const DelegationState& s, const GameState&) { return Idle(s); }},
        GearTab(kEquipmentTab, 1),
        GearTab(kWarGearTab, 2),
        T{.at = kDelegateButton,
          .allowed =
              [](const DelegationState& s, const GameState& g) {
                  return s.gearTab != 0 && Idle(s) && !s.refused && g.nowUnix >= s.cooldownUntil;
              },
          .effect =
              [](DelegationState& s, Act& act) {
                  if (BagFull(s)) {
                      s.refused = true;
                      return;
                  }
                  s.result = Draw(s, act.rng);
                  ++s.delegated;
                  s.gearTabs.push_back(s.gearTab);
                  if (--s.freeLeft <= 0) {
                      s.freeLeft = DelegationState::kBatch;
                      s.cooldownUntil = act.game.nowUnix + DelegationState::kCooldownSeconds;
                  }
              },
          .delay = kDelegationRuns,
          // Greyed until the game has taken the last result's keep or discard.
          .waits = true},
        T{.at = kKeepButton,
          .allowed = [](const DelegationState& s, const GameState&) { return s.result && s.confirm == 0; },
          .effect =
              [](DelegationState& s, Act& act) {
                  for (Loot& slot : s.bag)
                      if (slot == Loot::None) {
                          slot = s.result->loot;
                          break;
                      }
                  s.kept.push_back(s.result->loot);
                  act.Emit("delegation: kept a " + NameOf(s.result->loot) + " result");
                  s.result.reset();
              },
          .waits = true},
        T{.at = kDiscardButton,
          .allowed = [](const DelegationState& s, const GameState&) { return s.result && s.confirm == 0; },
          .effect =
              [](DelegationState& s, Act&) {
                  s.discarded.push_back(s.result->loot);
                  s.confirm = s.result->confirmAt;
                  s.result.reset();
              },
          .waits = true},
        ConfirmDiscard(kConfirmLowerPoint, 1),
        ConfirmDiscard(kConfirmUpperPoint, 2),
    };
    for (std::size_t i = 0; i < 8; ++i) window.targets.push_back(BagSlot(i));
    std::vector<P> pages{std::move(window)};
    auto family = std::make_unique<DelegationFamily>("delegation", std::move(pages));
    family->SetCloseDelay({});
    // The equipment window's delegation tab shows this page; the bag opens
    // in the side panel beside it.
    family->OpensAt(
        "delegation",
        [](DelegationState& s, Act& act) {
            // A fresh window: a result left unanswered when the window went
            // (a reload, a lost page) went into the bag if it had room, and
            // no confirmation is up.
            if (s.result) {
                for (Loot& l : s.bag)
                    if (l == Loot::None) {
                        l = s.result->loot;
                        break;
                    }
                s.result.reset();
            }
            s.confirm = 0;
            s.gearTab = 0;
            s.refused = false;
            act.game.sidePanelOpen = true;
            return true;
        },
        AppearDelay{});
    // The timer counts the minutes down.
    family->OnTick([shown = std::int64_t{-1}](DelegationState& s, Act& act) mutable {
        const std::int64_t left =
            act.game.nowUnix < s.cooldownUntil ? (s.cooldownUntil - act.game.nowUnix + 59) / 60 : 0;
        if (left == shown) return false;
        shown = left;
        return true;
    });
    return family;
}

void RegisterDelegationScreens(SimGame& game) {
    game.AddScreen(MakeDelegationFamily());
}

}  // namespace zrv::sim
