// The travel board (游历): an icon in the top bar opens the board, which
// covers the screen and takes a moment to load. The board shows the troops
// and, a little later, the moves left (green pips on the left and a green
// pair at the bottom) and, under the move button, the die of the last move
// (white for a six), or a grey mark on a day the board takes no move.
//
// A move rolls the die; the character walks and lands on a square that may
// hold a reward box, one of two event dialogs, a trader or a fork. Boxes,
// dialogs and forks must be answered before the next move; the trader may
// be left standing. A fork shows the step counter, the steps to it: each
// advance walks one, the path mark shows at the fork, the path choice takes
// it and the character walks on. The last
// move of a day may end in a fight: its marker shows at once, its step
// counter a while later, and it plays out like a fork, leaving a reward box
// behind some seconds later. After the last move the board plays out the
// day before what the square holds shows. The trader's price tag shows while the pointer rests on him;
// clicking him opens his offer, bought from the dialog.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "sim/screen_city.h"

namespace zrv::sim {

namespace {

// ---- the game's layout ----
using S = TravelState;
using T = Target<S>;
constexpr ScreenPoint kIconAt{640, 72};
constexpr ColourTriple kIcon{0x0A0A0A, 0x5A656D, 0x364C56};
constexpr ScreenPoint kReadyAt{902, 34};
constexpr ColourTriple kReady{0x040904, 0x5A5659, 0x5D5C5C};
constexpr Colorref kBoard = 0x182018;
constexpr ScreenPoint kTroopsAt{128, 59};
constexpr Colorref kWhite = 0xFFFFFF;
constexpr Area kPips{10, 130, 90, 136};  // one pip per move, 8 pixels apart
constexpr ScreenPoint kMovesAt{542, 585};
constexpr Colorref kGreen = 0x00FF00;
constexpr ScreenPoint kDieAt{458, 542};
constexpr Colorref kDie = 0xB0FFFF;
constexpr Colorref kDisabled = 0xCCCCCC;
constexpr ScreenPoint kCounterAt{332, 21};
constexpr Colorref kCounter = 0xB0FFFF;
constexpr ScreenPoint kFightMarkerAt{581, 255};
constexpr Colorref kDialogText = 0xCFE7E9;
constexpr ScreenPoint kPathMarkAt{440, 182};
constexpr ColourTriple kPathMark{0x102219, 0x30433A, 0x3B524A};
constexpr ScreenPoint kRewardAt{610, 438};
constexpr ColourTriple kReward{0x102121, 0x1C382E, 0x1B3130};
constexpr ScreenPoint kEventAAt{250, 300};
constexpr ColourTriple kEventA{0x031A15, 0x2C443D, 0x273E39};
constexpr ScreenPoint kEventAAnswer{552, 360};
constexpr ScreenPoint kEventBAt{620, 330};
constexpr ColourTriple kEventB{0x166358, 0x071F1B, 0x091918};
constexpr ScreenPoint kEventBAnswer{795, 305};
// The trader's portrait: the pointer rests on it, a click there opens his
// offer.
constexpr ScreenPoint kTraderAt{700, 300};
constexpr ColourTriple kTrader{0x22411F, 0x1C3619, 0x1F3C1F};
constexpr Area kPortrait{700, 300, 717, 321};
constexpr ScreenPoint kTraderOffer{708, 310};
constexpr ScreenPoint kTagAt{600, 160};
constexpr ColourTriple kTag{0x0A1215, 0x23403C, 0x0A1215};
constexpr ScreenPoint kPriceAt{692, 272};
constexpr AppearDelay kTagShows{100, 250};
// The offer's dialog, with the trader again.
constexpr Area kDialog{380, 230, 620, 370};
constexpr ScreenPoint kDialogTraderAt{480, 250};
constexpr ScreenPoint kBuy{488, 260};
constexpr ScreenPoint kClose{930, 565};
constexpr ScreenPoint kMove{475, 519};
constexpr ScreenPoint kAdvance{820, 577};
constexpr ScreenPoint kPathChoice{539, 408};

constexpr AppearDelay kRollMs{3500, 4500};
constexpr AppearDelay kStepMs{1000, 2000};
constexpr AppearDelay kWalkMs{1500, 2500};
// An answered box or dialog fades out; the board takes no click meanwhile.
constexpr AppearDelay kFades{600, 900};
constexpr AppearDelay kBoardCloses{400, 700};
constexpr AppearDelay kLastSquareShows{4000, 6000};
constexpr std::uint32_t kRewardAfterFightMs = 8000;
constexpr int kFightForks = 2;
constexpr int kFightLoss = 100;

std::uint32_t Draw(const AppearDelay& d, std::mt19937& rng) {
    return d.minMs + rng() % (d.maxMs - d.minMs + 1);
}

bool In(const Area& a, ScreenPoint p) {
    return p.x >= a.left && p.x < a.right && p.y >= a.top && p.y < a.bottom;
}

// Something on the square waits for an answer before the next move (the
// trader may be left standing).
bool Busy(const S& s) {
    return s.rolling || s.walking || s.counter > 0 || s.stepping || s.pathShown ||
           (s.event != 0 && s.event != 'T' && s.event != '.');
}

void PaintBoard(const S& s, const GameState&, ScreenImage& img) {
    auto triple = [&img](ScreenPoint at, const ColourTriple& c) { PaintTriple(img, at.x, at.y, c.c0, c.c1, c.c2); };
    FillRect(img, 0, 0, img.width, img.height, kBoard);
    if (!s.boardReady) return;
    triple(kReadyAt, kReady);
    PaintText(img, kTroopsAt.x, kTroopsAt.y, std::to_string(s.troops) + "-" + std::to_string(s.troopCapacity), kWhite);
    if (!s.countersShown) return;
    for (int i = 0; i < s.moves && i < 10; ++i)
        FillRect(img, kPips.left + 8 * i, kPips.top, kPips.left + 8 * i + 6, kPips.bottom, kGreen);
    if (!s.pairHidden)
        PaintText(img, kMovesAt.x, kMovesAt.y, std::to_string(s.moves) + "-" + std::to_string(s.movesMax), kGreen);
    if (s.disabled) PaintSignature(img, kDieAt.x, kDieAt.y, "0555555", kDisabled);
    if (s.roll > 0) PaintNumber(img, kDieAt.x, kDieAt.y, s.roll, s.roll == 6 ? kWhite : kDie);
    if (s.counter > 0) PaintNumber(img, kCounterAt.x, kCounterAt.y, s.counter, kCounter);
    if (s.pathShown) triple(kPathMarkAt, kPathMark);
    if (s.fightMarker > 0) PaintNumber(img, kFightMarkerAt.x, kFightMarkerAt.y, s.fightMarker, kDialogText);
    switch (s.event) {
        case 'R':
            triple(kRewardAt, kReward);
            break;
        case 'A':
            triple(kEventAAt, kEventA);
            break;
        case 'B':
            triple(kEventBAt, kEventB);
            break;
        case 'T':
            triple(kTraderAt, kTrader);
            if (s.tagShown) {
                triple(kTagAt, kTag);
                if (s.priceHidden)
                    FillRect(img, kPriceAt.x, kPriceAt.y, kPriceAt.x + 20, kPriceAt.y + 14, kDialogText);
                else
                    PaintNumber(img, kPriceAt.x, kPriceAt.y, s.price, kDialogText);
            }
            break;
        default:
            break;
    }
}

void PaintOffer(const S& s, const GameState& game, ScreenImage& img) {
    PaintBoard(s, game, img);
    FillRect(img, kDialog.left, kDialog.top, kDialog.right, kDialog.bottom, 0x283040);
    PaintTriple(img, kDialogTraderAt.x, kDialogTraderAt.y, kTrader.c0, kTrader.c1, kTrader.c2);
}

// The move button: the die rolls, the character walks and lands.
void Move(S& s, Act& act) {
    if (s.refuseMoves) {
        ++s.refused;
        act.Emit("travel: move refused");
        return;
    }
    --s.moves;
    const int index = s.made++;
    s.roll = 0;
    s.rolling = true;
    s.event = 0;
    s.hovered = false;
    s.tagShown = false;
    const char square = s.squares.empty() ? '.' : s.squares[static_cast<std::size_t>(index) % s.squares.size()];
    const int roll = static_cast<std::size_t>(index) < s.rolls.size() ? s.rolls[static_cast<std::size_t>(index)] - '0'
                                                                      : 1 + static_cast<int>(act.rng() % 6);
    const bool fight = s.moves == 0 && s.finalFight;
    act.Emit("travel: moved " + std::to_string(roll));
    if (s.pairHiddenMs > 0) {
        s.pairHidden = true;
        act.After<S>(s.pairHiddenMs, [](S& a) { a.pairHidden = false; });
    }
    const std::uint32_t lands = s.rollMs > 0 ? s.rollMs : Draw(kRollMs, act.rng);
    const int fork = s.forkSteps > 0 ? s.forkSteps : 1 + roll % 3;
    act.After<S>(lands, [roll, fight](S& a) {
        a.rolling = false;
        a.roll = roll;
        if (!fight) return;
        a.event = 'F';
        a.fightMarker = 3;
    });
    if (!fight)
        act.After<S>(s.moves == 0 ? lands + Draw(kLastSquareShows, act.rng) : lands, [square, fork](S& a) {
            a.event = square;
            if (square == 'P') a.counter = fork;
        });
    if (fight)
        act.After<S>(lands + s.fightLoadMs, [](S& a) {
            if (a.event == 'F') a.counter = kFightForks;
        });
}

// A box or dialog answered: it fades out.
T Answer(ScreenPoint at, char event, std::function<void(S&, Act&)> effect) {
    return {.at = at,
            .allowed = [event](const S& s, const GameState&) { return !s.rolling && s.event == event; },
            .effect =
                [effect = std::move(effect)](S& s, Act& act) {
                    s.event = 0;
                    effect(s, act);
                    act.redraw = true;
                    act.delay = kFades;
                }};
}

}  // namespace

std::unique_ptr<TravelFamily> MakeTravelFamily() {
    using P = Page<S>;
    const Field<S> board = PaintField<S>(PaintBoard);
    std::vector<P> pages{
        P{std::string(kCityPage),
          false,
          {},
          {TripleField<S>(kIconAt, kIcon, [](const S& s) { return s.iconShown; })},
          {T{.at = kIconAt,
             .effect =
                 [](S& s, Act& act) {
                     s.boardReady = false;
                     s.countersShown = false;
                     s.rolling = s.walking = s.stepping = s.pathShown = s.hovered = s.tagShown = false;
                     s.roll = s.counter = s.fightMarker = 0;
                     s.event = 0;
                     act.After<S>(s.boardLoadMs, [](S& a) { a.boardReady = true; });
                     act.After<S>(s.boardLoadMs + s.countersLoadMs, [](S& a) { a.countersShown = true; });
                 },
             .next = "travel",
             .shown = [](const S& s, const GameState&) { return s.iconShown; }},
           // On the city view the board's close point is empty ground.
           T{.at = kClose, .effect = [](S&, Act&) {}}}},
        P{"travel",
          false,
          {},
          {board},
          {T{.at = kClose, .next = std::string(kCityPage), .delay = kBoardCloses},
           T{.at = kMove,
             .allowed = [](const S& s,
                           const GameState&) { return s.countersShown && !s.disabled && s.moves > 0 && !Busy(s); },
             .effect = Move,
             .waits = true},
           Answer(kRewardAt, 'R',
                  [](S& s, Act& act) {
                      ++s.rewards;
                      act.Emit("travel: reward box opened");
                  }),
           Answer(kEventAAnswer, 'A',
                  [](S& s, Act& act) {
                      s.answered += 'A';
                      act.Emit("travel: event A answered");
                  }),
           Answer(kEventBAnswer, 'B',
                  [](S& s, Act& act) {
                      s.answered += 'B';
                      act.Emit("travel: event B answered");
                  }),
           T{.at = kTraderOffer,
             .allowed = [](const S& s, const GameState&) { return !s.rolling && s.event == 'T'; },
             .next = "travel-offer"},
           T{.at = kAdvance,
             .allowed = [](const S& s, const GameState&) { return s.counter > 0 && !s.stepping && !s.pathShown; },
             .effect =
                 [](S& s, Act& act) {
                     s.stepping = true;
                     act.After<S>(Draw(kStepMs, act.rng), [](S& a) {
                         if (!a.stepping) return;
                         a.stepping = false;
                         a.pathShown = --a.counter == 0;
                     });
                 }},
           T{.at = kPathChoice,
             .allowed = [](const S& s, const GameState&) { return s.pathShown; },
             .effect =
                 [](S& s, Act& act) {
                     s.pathShown = false;
                     if (s.event == 'F') {
                         s.event = 0;
                         s.fightMarker = 0;
                         s.troops = std::max(0, s.troops - kFightLoss);
                         ++s.fightsWon;
                         act.Emit("travel: fight won");
                         act.After<S>(kRewardAfterFightMs, [](S& a) { a.event = 'R'; });
                         return;
                     }
                     s.event = 0;
                     ++s.paths;
                     s.walking = true;
                     act.Emit("travel: path taken");
                     act.After<S>(Draw(kWalkMs, act.rng), [](S& a) { a.walking = false; });
                 }}}},
        P{"travel-offer",
          false,
          {},
          {PaintField<S>(PaintOffer)},
          {T{.at = kBuy,
             .effect =
                 [](S& s, Act& act) {
                     s.event = 0;
                     if (act.game.silver < s.price) {
                         act.Emit("travel: offer refused for want of silver");
                     } else {
                         act.game.silver -= s.price;
                         s.bought.push_back(s.price);
                         act.Emit("travel: bought from the trader");
                     }
                     act.redraw = true;
                 },
             .next = "travel"}}},
    };
    auto family = std::make_unique<TravelFamily>("travel", std::move(pages));
    // The trader's price tag shows a moment after the pointer comes to rest
    // on him, and goes as soon as it leaves.
    family->OnHover([](S& s, Act& act, ScreenPoint at) {
        const bool over = s.event == 'T' && !s.rolling && In(kPortrait, at);
        if (over == s.hovered) return false;
        s.hovered = over;
        s.tagShown = false;
        const int seq = ++s.hoverSeq;
        if (over)
            act.After<S>(Draw(kTagShows, act.rng), [seq](S& a) {
                if (a.hovered && a.hoverSeq == seq) a.tagShown = true;
            });
        return true;
    });
    family->OnNewDay([](S& s, Act&) {
        s.moves = s.movesMax;
        s.troops = s.troopCapacity;
        return true;
    });
    return family;
}

void RegisterTravelScreens(SimGame& game) {
    game.AddScreen(MakeTravelFamily());
}

}  // namespace zrv::sim
