// The ancient city's exploration (古城探秘): an icon in the top bar opens the
// exploration window with its entry points, the explorations left today and
// ten places. Entering a place (three clicks, six entry points and one
// exploration) starts six legs: each is started, counts its steps, offers a
// path, then shows its prompts one after another, each answered at its own
// point, and ends with a mark of its own; an event may end the exploration
// early, and a dialog nobody expects may cover the panel. After the
// sixth leg the reward is taken, doubled or not. The panel at the bottom
// right has an option box, ticked through a confirmation.
#include <memory>
#include <string>
#include <utility>

#include "sim/screen_city.h"

namespace zrv::sim {

namespace {

// ---- the game's layout ----
using Phase = AncientState::Phase;
constexpr ScreenPoint kIconAt{512, 64};
// The icon's point serves both for painting its colours and as the click target that opens the
// window.
constexpr ColourTriple kEntryIcon{0xF7EF93, 0xF6A758, 0xF6A758};
constexpr ScreenPoint kWindowReadyAt{432, 58};
constexpr ColourTriple kWindowReady{0x121614, 0x263F34, 0x3F6457};
constexpr ScreenPoint kStartReadyAt{488, 194};
constexpr ColourTriple kStartReady{0x000800, 0x081810, 0xFFFFFF};
constexpr ScreenPoint kPathMarkAt{440, 182};
constexpr ColourTriple kPathMark{0x102219, 0x30433A, 0x3B524A};
constexpr ScreenPoint kLegEndAt{688, 204};
constexpr ColourTriple kLegEnd{0xFFFF00, 0xFFEE00, 0xFFFF00};
constexpr ScreenPoint kEventExitAt{806, 469};
constexpr ColourTriple kEventExit{0xF1DEE2, 0xE7D1D2, 0x5A5750};
constexpr ScreenPoint kPromptAAt{94, 508};
constexpr ColourTriple kPromptA{0x2B0D05, 0x50371A, 0x502419};
constexpr ScreenPoint kPromptBAt{404, 190};
constexpr ColourTriple kPromptB{0x0A7546, 0x1D3024, 0x20312F};
// The exploration panel's text, bright, from (568, 433) (a dialog over it
// changes it); the panel's option box.
constexpr ScreenPoint kPurchaseTextAt{570, 433};
// The option box, the purchase text and the event's exit mark all lie inside this area, so they
// have to be painted after the panel is filled.
constexpr Area kPanel{560, 425, 1000, 600};
constexpr Colorref kPanelColour = 0x101418;  // below the option box's reading
constexpr std::string_view kPurchaseText = "1313006947437260000000007000000000000000000010001730000000014";
constexpr ScreenPoint kOptionBoxAt{750, 506};
constexpr std::string_view kOptionTicked = "9799966878";
constexpr Colorref kTick = 0x505050;
constexpr ScreenPoint kEntryCounterAt{250, 120};
constexpr Colorref kEntryColour = 0xDAF3F3;
constexpr ScreenPoint kLeftAt{613, 315};
constexpr ScreenPoint kLegCounterAt{330, 19};
constexpr Colorref kNumberColour = 0xB0FFFF;
constexpr ScreenPoint kClose{910, 82};
// Clicked in this order, one on each of the pages that follow the choice of a place. Only the
// third click spends anything.
constexpr ScreenPoint kEnterPoints[3] = {{571, 283}, {453, 354}, {453, 330}};
constexpr ScreenPoint kStartLeg{448, 430};
constexpr ScreenPoint kAdvance{820, 577};
constexpr ScreenPoint kTakePath{539, 408};
// Two different points: the first opens the leg's tally, the second closes it and moves on to the
// next leg.
constexpr ScreenPoint kLegEndPoints[2] = {{700, 314}, {697, 289}};
constexpr ScreenPoint kEventExitPoint{838, 482};
constexpr ScreenPoint kPromptAAnswer{780, 510};
constexpr ScreenPoint kPromptBAnswer{680, 380};
constexpr ScreenPoint kDialogCancel{600, 434};
constexpr ScreenPoint kOptionBox{769, 507};
// The same points as the last two of kEnterPoints. The two uses don't clash, because targets
// belong to a page and these are on the exploration page.
constexpr ScreenPoint kOptionPoints[2] = {{453, 354}, {453, 330}};
// The first point of each pair makes the choice and the second confirms it; the same holds for
// kSingle.
constexpr ScreenPoint kDoubled[2] = {{456, 330}, {456, 353}};
constexpr ScreenPoint kSingle[2] = {{550, 330}, {550, 353}};
// The places form a column 25 pixels apart, counted from zero: k = 0 is at y 216 and k = 9 at y
// 441.
constexpr ScreenPoint PlacePoint(int k) {
    return {180, 216 + 25 * k};
}

constexpr int kEntryCost = 6;
constexpr int kEntryMaximum = 20;
constexpr std::uint32_t kCounterMs = 1500;
constexpr AppearDelay kLegTally{800, 1500};
constexpr long long kDoubleGold = 10;
// A prompt (or an event) shows this long after the answer that brings it,
// or after the path is taken (the piece walks it first), then slides in and
// takes its answer only kPromptSlideMs after it shows.
constexpr AppearDelay kPromptShows{300, 300};
constexpr AppearDelay kPathWalked{1400, 1400};
constexpr std::uint32_t kPromptSlideMs = 800;
// The reward plays before the window takes a click again.
constexpr AppearDelay kRewardPlays{1600, 2300};

using T = Target<AncientState>;
using Pred = std::function<bool(const AncientState&, const GameState&)>;

// Gives the prompt now waiting for an answer, or 0 when there is none; 0 matches no prompt letter,
// so the targets that compare against it stay closed. The phase is tested before the leg is looked
// up because the leg index has already moved past the last leg when the reward phase begins.
char Event(const AncientState& s) {
    if (s.phase != Phase::Events) return 0;
    const std::string& leg = s.legs[static_cast<std::size_t>(s.leg)];
    return s.event < leg.size() ? leg[s.event] : 0;
}

// The next prompt of the leg, or the leg's end.
void NextEvent(AncientState& s) {
    // The step counter is shared by the leg's end and the reward, so it is cleared here for the
    // leg's end to start from 0.
    s.step = 0;
    const std::string& leg = s.legs[static_cast<std::size_t>(s.leg)];
    // A leg's string holds one letter per prompt. With "AB", the first answer leaves event at 1
    // and B is next; the second makes it 2, the string's length, and the leg ends. An empty string
    // ends the leg as soon as the path is taken.
    if (s.event >= leg.size()) s.phase = Phase::LegEnd;
}

// The click that brings the next prompt: it shows after `shows`, then
// slides in.
void PromptComes(AncientState& s, Act& act, AppearDelay shows) {
    s.promptReady = false;
    act.delay = shows;
    act.After<AncientState>(shows.minMs + kPromptSlideMs, [](AncientState& a) { a.promptReady = true; });
}

T Answer(ScreenPoint at, char prompt) {
    return {
        .at = at,
        .allowed = [prompt](const AncientState& s, const GameState&) { return Event(s) == prompt && s.promptReady; },
        .effect =
            [prompt](AncientState& s, Act& act) {
                s.answered.push_back(prompt);
                ++s.event;
                NextEvent(s);
                PromptComes(s, act, kPromptShows);
            }};
}

T Step(ScreenPoint at, Pred allowed, std::function<void(AncientState&, Act&)> effect) {
    return {.at = at, .allowed = std::move(allowed), .effect = std::move(effect)};
}

// Draws the exploration page from the state alone, in layers: the phase's mark, the panel over it,
// the panel's contents, then the waiting prompt. Later layers overwrite earlier ones, so the order
// matters.
void PaintExplore(const AncientState& s, const GameState&, ScreenImage& img) {
    auto triple = [&img](ScreenPoint at, const ColourTriple& c) { PaintTriple(img, at.x, at.y, c.c0, c.c1, c.c2); };
    switch (s.phase) {
        case Phase::Ready:
            triple(kStartReadyAt, kStartReady);
            break;
        case Phase::Rolling:
        case Phase::Path:
            // The count stays on screen while the path is offered, and nothing is drawn for 0,
            // which is its value until the delayed count arrives.
            if (s.counter > 0) PaintNumber(img, kLegCounterAt.x + 2, kLegCounterAt.y + 2, s.counter, kNumberColour);
            if (s.phase == Phase::Path) triple(kPathMarkAt, kPathMark);
            break;
        case Phase::LegEnd:
            triple(kLegEndAt, kLegEnd);
            break;
        default:
            break;
    }
    // The panel hides what lies behind it.
    FillRect(img, kPanel.left, kPanel.top, kPanel.right, kPanel.bottom, kPanelColour);
    // Left out under the unexpected dialog, whose own text is painted at the same point below; a
    // reader of that spot then finds a different text instead of a mixture of both.
    if (Event(s) != 'U') PaintSignature(img, kPurchaseTextAt.x, kPurchaseTextAt.y, kPurchaseText, 0xFFFFFF);
    // The tick is dim: it never reads as the panel's text.
    if (s.optionTicked || s.optionStep > 0) PaintSignature(img, kOptionBoxAt.x, kOptionBoxAt.y, kOptionTicked, kTick);
    switch (Event(s)) {
        case 'A':
            triple(kPromptAAt, kPromptA);
            break;
        case 'B':
            triple(kPromptBAt, kPromptB);
            break;
        case 'X':
            triple(kEventExitAt, kEventExit);
            break;
        case 'U':  // a dialog over the panel: other text
            PaintSignature(img, kPurchaseTextAt.x, kPurchaseTextAt.y, "2424242424", 0xFFFFFF);
            break;
        default:
            break;
    }
}

}  // namespace

std::unique_ptr<AncientFamily> MakeAncientFamily() {
    using P = Page<AncientState>;
    auto is = [](Phase p) { return [p](const AncientState& s, const GameState&) { return s.phase == p; }; };
    std::vector<T> windowTargets{T{.at = kClose, .next = std::string(kCityPage)}};
    for (int k = 0; k < 10; ++k)
        windowTargets.push_back(
            {.at = PlacePoint(k),
             .allowed = [](const AncientState& s,
                           const GameState&) { return s.windowReady && s.entries >= kEntryCost && s.left > 0; },
             .effect = [k](AncientState& s, Act&) { s.place = k; },
             .next = "ancient-place"});
    std::vector<P> pages{
        P{std::string(kCityPage),
          false,
          {},
          {TripleField<AncientState>(kIconAt, kEntryIcon, [](const AncientState& s) { return s.iconShown; })},
          {T{.at = kIconAt,
             .effect =
                 [](AncientState& s, Act& act) {
                     s.windowReady = false;
                     s.leftShown = false;
                     s.phase = Phase::None;
                     act.After<AncientState>(s.windowLoadMs, [](AncientState& a) { a.windowReady = true; });
                     act.After<AncientState>(s.windowLoadMs + s.leftLoadMs,
                                             [](AncientState& a) { a.leftShown = true; });
                 },
             .next = "ancient",
             .shown = [](const AncientState& s, const GameState&) { return s.iconShown; }}}},
        P{"ancient",
          false,
          {},
          {TripleField<AncientState>(kWindowReadyAt, kWindowReady, [](const AncientState& s) { return s.windowReady; }),
           TextField<AncientState>(kEntryCounterAt.x + 2, kEntryCounterAt.y + 2, kEntryColour,
                                   [](const AncientState& s) {
                                       return s.windowReady
                                                  ? std::to_string(s.entries) + "-" + std::to_string(kEntryMaximum)
                                                  : std::string();
                                   }),
           NumberField<AncientState>(kLeftAt.x + 2, kLeftAt.y + 2, kNumberColour,
                                     [](const AncientState& s) { return s.leftShown ? s.left : -1; })},
          std::move(windowTargets)},
        P{"ancient-place", false, {}, {}, {T{.at = kEnterPoints[0], .next = "ancient-enter"}}},
        P{"ancient-enter", false, {}, {}, {T{.at = kEnterPoints[1], .next = "ancient-enter-confirm"}}},
        P{"ancient-enter-confirm",
          false,
          {},
          {},
          {T{.at = kEnterPoints[2],
             .effect =
                 [](AncientState& s, Act& act) {
                     s.entries -= kEntryCost;
                     --s.left;
                     s.places.push_back(s.place);
                     s.leg = 0;
                     s.phase = Phase::Ready;
                     act.Emit("ancient: place " + std::to_string(s.place + 1) + " entered");
                 },
             .next = "ancient-explore"}}},
        P{"ancient-explore",
          false,
          {},
          {PaintField<AncientState>(PaintExplore)},
          {T{.at = kClose, .next = std::string(kCityPage)},
           Step(kStartLeg, is(Phase::Ready),
                [](AncientState& s, Act& act) {
                    s.phase = Phase::Rolling;
                    s.counter = 0;
                    const int steps = s.legSteps;
                    act.After<AncientState>(kCounterMs, [steps](AncientState& a) { a.counter = steps; });
                }),
           Step(
               kAdvance,
               [](const AncientState& s, const GameState&) { return s.phase == Phase::Rolling && s.counter >= 1; },
               [](AncientState& s, Act&) { s.phase = Phase::Path; }),
           Step(kTakePath, is(Phase::Path),
                [](AncientState& s, Act& act) {
                    s.phase = Phase::Events;
                    s.event = 0;
                    s.counter = 0;
                    NextEvent(s);
                    PromptComes(s, act, kPathWalked);
                }),
           Answer(kPromptAAnswer, 'A'), Answer(kPromptBAnswer, 'B'),
           // The panel's option box, with its confirmation.
           Step(
               kOptionBox, [](const AncientState& s, const GameState&) { return !s.optionTicked && s.optionStep == 0; },
               [](AncientState& s, Act& act) {
                   s.optionStep = 1;
                   act.redraw = true;  // its confirmation opens
               }),
           Step(
               kOptionPoints[0], [](const AncientState& s, const GameState&) { return s.optionStep == 1; },
               [](AncientState& s, Act& act) {
                   s.optionStep = 2;
                   act.redraw = true;  // and asks again
               }),
           Step(
               kOptionPoints[1], [](const AncientState& s, const GameState&) { return s.optionStep == 2; },
               [](AncientState& s, Act& act) {
                   s.optionStep = 0;
                   s.optionTicked = true;
                   act.Emit("ancient: option ticked");
               }),
           Step(
               kDialogCancel, [](const AncientState& s, const GameState&) { return Event(s) == 'U'; },
               [](AncientState& s, Act& act) {
                   s.cancelled = true;
                   s.phase = Phase::Over;
                   act.redraw = true;  // the dialog closes
               }),
           Step(
               kEventExitPoint,
               [](const AncientState& s, const GameState&) { return Event(s) == 'X' && s.promptReady; },
               [](AncientState& s, Act& act) {
                   s.endedByEvent = true;
                   s.phase = Phase::Over;
                   act.redraw = true;  // the board clears
                   act.Emit("ancient: ended by an event");
               }),
           // The leg's end gives way to its tally, which plays for a while
           // before it takes the second click.
           Step(kLegEndPoints[0], is(Phase::LegEnd),
                [](AncientState& s, Act& act) {
                    s.step = 1;
                    act.redraw = true;
                    act.delay = kLegTally;
                }),
           Step(
               kLegEndPoints[1],
               [](const AncientState& s, const GameState&) { return s.phase == Phase::LegEnd && s.step == 1; },
               [](AncientState& s, Act& act) {
                   s.step = 0;
                   ++s.legsDone;
                   // The tally closes and the board redraws for the next leg
                   // (or the reward).
                   act.redraw = true;
                   act.Emit("ancient: leg " + std::to_string(s.leg + 1) + " done");
                   s.phase = ++s.leg < AncientState::kLegs ? Phase::Ready : Phase::Reward;
               }),
           Step(
               kDoubled[0],
               [](const AncientState& s, const GameState&) { return s.phase == Phase::Reward && s.step == 0; },
               [](AncientState& s, Act&) { s.step = 2; }),
           Step(
               kSingle[0],
               [](const AncientState& s, const GameState&) { return s.phase == Phase::Reward && s.step == 0; },
               [](AncientState& s, Act&) { s.step = 1; }),
           Step(
               kDoubled[1],
               [](const AncientState& s, const GameState& g) {
                   return s.phase == Phase::Reward && s.step == 2 && g.gold >= kDoubleGold;
               },
               [](AncientState& s, Act& act) {
                   act.game.gold -= kDoubleGold;
                   ++s.rewards;
                   ++s.doubledRewards;
                   s.phase = Phase::Over;
                   act.redraw = true;
                   act.delay = kRewardPlays;
                   act.Emit("ancient: reward doubled");
               }),
           Step(
               kSingle[1],
               [](const AncientState& s, const GameState&) { return s.phase == Phase::Reward && s.step == 1; },
               [](AncientState& s, Act& act) {
                   ++s.rewards;
                   s.phase = Phase::Over;
                   act.redraw = true;
                   act.delay = kRewardPlays;
                   act.Emit("ancient: reward taken");
               })}},
    };
    auto family = std::make_unique<AncientFamily>("ancient", std::move(pages));
    family->OnNewDay([](AncientState& s, Act&) {
        s.left = 3;
        s.entries = kEntryMaximum;
        return true;
    });
    return family;
}

void RegisterAncientScreens(SimGame& game) {
    game.AddScreen(MakeAncientFamily());
}

}  // namespace zrv::sim
