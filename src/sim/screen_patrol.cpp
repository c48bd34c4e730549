// 民居: the patrol. The building's popup opens the patrol window: today's
// patrols left of ten, and three visitors side by side, each named under
// its picture with a button below; a slot button sends the visitor away for
// another (for silver), the finishing button ends the visit.
#include <memory>
#include <random>
#include <string>

#include "recognition/game_signatures.h"
#include "sim/screen_tour.h"

namespace zrv::sim {

namespace {

// ---- the game's layout ----
constexpr int kResidenceRow = 8;
constexpr ScreenPoint kEntry{536, 320};
constexpr ReadingRect kCount{465, 447, 30, 17, 0x4CEF20, 0};
// Slots run left to right, and one index from 0 to 2 picks the same slot here, in kSlotButton, in
// kOrdinary and in the state's arrays; sentAway counts them from 1.
constexpr ReadingRect kVisitorName[3] = {
    {450, 347, 38, 19, 0xCFE7E9, 0}, {582, 347, 38, 19, 0xCFE7E9, 0}, {715, 347, 38, 19, 0xCFE7E9, 0}};
constexpr ScreenPoint kSlotButton[3] = {{470, 403}, {600, 403}, {737, 403}};
constexpr ScreenPoint kFinishButton{754, 455};

constexpr long long kFinishSilver = 3000;
// The bonus over a plain finish is 17000, as much as 34 send-aways at 500 each.
constexpr long long kFullSetSilver = 20000;

// Names of ordinary visitors, one list per slot: none is a recorded class.
constexpr std::string_view kOrdinary[3][3] = {
    {"2442044202", "35530553", "1661016610"},
    {"4224022440", "3344033443", "25520552"},
    {"5225052250", "1331013310", "4664046640"},
};

// A class name depends on the slot as well as the set, while a princess has the same name in any
// slot. The remainders keep a large set inside the lists: an ordinary visitor with set 4 gets
// entry 1 of his slot's list.
std::string_view NameOf(const Visitor& v, std::size_t slot) {
    const auto set = static_cast<std::size_t>(v.set);
    switch (v.kind) {
        case VisitorKind::ClassA:
            return kPatrolClassA[set % 4][slot];
        case VisitorKind::ClassB:
            return kPatrolClassB[set % 4][slot];
        case VisitorKind::Princess:
            return kPatrolPrincess[set % 2];
        case VisitorKind::Ordinary:
            break;
    }
    return kOrdinary[slot][set % 3];
}

Visitor Chance(std::mt19937& rng, std::size_t slot) {
    std::uniform_int_distribution<int> pct(0, 99), set(0, 3), two(0, 1);
    // One roll from 0 to 99 meets rising limits, so the order of the tests matters. In the third
    // slot 0 to 7 gives a princess and 8 to 37 class A, 30 in 100; the other slots give class A 38
    // in 100. Class B gets 32 and ordinary 30 in each slot.
    const int r = pct(rng);
    if (slot == 2 && r < 8) return {VisitorKind::Princess, two(rng)};
    if (r < 38) return {VisitorKind::ClassA, set(rng)};
    if (r < 70) return {VisitorKind::ClassB, set(rng)};
    // The draw is 0 to 3 and the remainder folds 3 onto 0, so set 0 comes up twice as often as 1
    // or 2.
    return {VisitorKind::Ordinary, set(rng) % 3};
}

void WalkIn(PatrolState& s, std::mt19937& rng, std::size_t slot) {
    auto& queue = s.arriving[slot];
    if (!queue.empty()) {
        s.visitors[slot] = queue.front();
        queue.erase(queue.begin());
    } else {
        s.visitors[slot] = Chance(rng, slot);
    }
    // A name override goes with the visitor who left; if kept, it would hide the newcomer's own
    // name.
    s.names[slot].clear();
}

// Sending away does not use up a patrol, yet it needs one left. The silver condition matches the
// price, so the deduction cannot take the silver below zero.
Target<PatrolState> SlotButton(std::size_t slot) {
    return {.at = kSlotButton[slot],
            .allowed = [](const PatrolState& s,
                          const GameState& g) { return s.left > 0 && g.silver >= PatrolState::kSendAwayCost; },
            .effect =
                [slot](PatrolState& s, Act& act) {
                    act.game.silver -= PatrolState::kSendAwayCost;
                    s.sentAway.push_back(static_cast<int>(slot) + 1);
                    WalkIn(s, act.rng, slot);
                }};
}

}  // namespace

std::unique_ptr<PatrolFamily> MakePatrolFamily() {
    using P = Page<PatrolState>;
    using T = Target<PatrolState>;
    P popup{"residence",
            false,
            {},
            {},
            {T{.at = kEntry,
               .effect =
                   [](PatrolState& s, Act& act) {
                       // Each entry through the popup decides this anew: with a delay set, a count
                       // that was visible before is hidden again until the delay is over.
                       s.countShown = s.countLoadMs == 0;
                       if (!s.countShown)
                           act.After<PatrolState>(s.countLoadMs, [](PatrolState& p) { p.countShown = true; });
                   },
               .next = "patrol"}}};
    popup.building = kResidenceRow;
    P window{"patrol", true, {}, {}, {}};
    window.fields.push_back(PaintField<PatrolState>([](const PatrolState& s, const GameState&, ScreenImage& img) {
        if (s.countShown)
            PaintText(img, kCount.x + 1, kCount.y + 4,
                      std::to_string(s.left) + "-" + std::to_string(PatrolState::kPerDay), kCount.colour);
        for (std::size_t i = 0; i < 3; ++i) {
            const ReadingRect& r = kVisitorName[i];
            const std::string_view name = s.names[i].empty() ? NameOf(s.visitors[i], i) : s.names[i];
            PaintSignature(img, r.x + 3, r.y + 2, name, r.colour);
            FillRect(img, kSlotButton[i].x - 15, kSlotButton[i].y - 7, kSlotButton[i].x + 15, kSlotButton[i].y + 7,
                     0x2060A0);
        }
        FillRect(img, kFinishButton.x - 20, kFinishButton.y - 8, kFinishButton.x + 20, kFinishButton.y + 8, 0x20A060);
    }));
    for (std::size_t i = 0; i < 3; ++i) window.targets.push_back(SlotButton(i));
    window.targets.push_back(T{.at = kFinishButton,
                               .allowed = [](const PatrolState& s, const GameState&) { return s.left > 0; },
                               .effect =
                                   [](PatrolState& s, Act& act) {
                                       --s.left;
                                       ++s.finished;
                                       const VisitorKind k = s.visitors[0].kind;
                                       // Judged before the walk-ins below replace the visitors.
                                       // Kinds are compared, not sets: A1, A3 and A2 together pay
                                       // 20000, three ordinary visitors 3000.
                                       const bool fullSet = k != VisitorKind::Ordinary && s.visitors[1].kind == k &&
                                                            s.visitors[2].kind == k;
                                       s.fullSets += fullSet ? 1 : 0;
                                       act.game.silver += fullSet ? kFullSetSilver : kFinishSilver;
                                       act.Emit(fullSet ? "patrol: finished with a full set" : "patrol: finished");
                                       for (std::size_t i = 0; i < 3; ++i) WalkIn(s, act.rng, i);
                                   }});
    std::vector<P> pages{std::move(popup), std::move(window)};
    auto family = std::make_unique<PatrolFamily>("patrol", std::move(pages));
    family->SetPopupDelay({});
    family->SetCloseDelay({});
    // Tests open the window straight through the game's stack.
    family->OpensAt("patrol", [](PatrolState& s, Act&) {
        // This way in skips the effect of the popup's entry, so the count is switched on here,
        // whatever countLoadMs says.
        s.countShown = true;
        return true;
    });
    family->OnNewDay([](PatrolState& s, Act&) {
        // Patrols left over from the day before are not added; the visitors in the slots stay.
        s.left = PatrolState::kPerDay;
        return true;
    });
    return family;
}

void RegisterPatrolScreens(SimGame& game) {
    auto patrol = MakePatrolFamily();
    // A new state holds three default ordinary visitors. They are replaced by chance draws from
    // the game's own generator, before the move below gives the family away.
    patrol->Edit([&game](PatrolState& s) {
        for (std::size_t i = 0; i < 3; ++i) WalkIn(s, game.Rng(), i);
    });
    game.AddScreen(std::move(patrol));
}

}  // namespace zrv::sim
