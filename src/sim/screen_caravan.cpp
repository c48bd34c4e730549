// The merchant caravan, the kingship war and the national war.
//
// 商社's popup has a caravan entry that opens the caravan window: the
// caravans left today (a cyan pair) show a moment after the window, and each
// press of the send button sends one out. The count refills at midnight.
//
// The kingship war's icon shows in the top bar on Sunday evenings; it opens
// the war's entry page, whose title comes up a couple of seconds later and
// its buttons a moment after it; the first entry button takes the player to
// the war's field, the second sends him in. The city button leaves the page.
//
// The national war's entry sits in the top-right corner on Saturday
// evenings. It opens the war map, whose numbers (reported, fronts) show
// after a while and its report button a couple of seconds after them; the
// report button asks the server, whose dialog asks to confirm, and a note
// tells the report was taken, whose button sends the player back to the
// city. When the war will not take the player yet, the entry brings up the
// game's standard popup.
#include "sim/screen_caravan.h"

#include <memory>
#include <random>
#include <string>
#include <utility>

namespace zrv::sim {

namespace {

// ---- the game's layout ----
constexpr int kTradeHouseRow = 18;  // 商社
constexpr ScreenPoint kCaravanTab{521, 323};
constexpr ScreenPoint kCaravanCountAt{414, 264};
constexpr Colorref kCaravanCountColour = 0xFFFF00;
constexpr ScreenPoint kSend{606, 279};
constexpr AppearDelay kPopupShows{300, 600};
constexpr AppearDelay kWindowCloses{400, 700};

constexpr ScreenPoint kKingshipIconAt{596, 100};
constexpr ColourTriple kKingshipIcon{0xEAB51D, 0xE5D72D, 0xA2241C};
constexpr Area kKingshipTitle{120, 96, 171, 114};
constexpr Colorref kTitleColour = 0xCFE7E9;
constexpr ScreenPoint kKingshipEnter{398, 552};
constexpr ScreenPoint kKingshipGo{915, 552};
constexpr int kKingshipWeekday = 0;  // Sunday
constexpr int kKingshipHour = 20;
constexpr AppearDelay kKingshipButtons{600, 900};

constexpr ScreenPoint kWarEntry{873, 103};
constexpr Colorref kWarEntryColour = 0x3060C0;
constexpr ScreenPoint kWarPairAt{120, 82};
constexpr Colorref kWarPairColour = 0xCFE7E9;
constexpr ScreenPoint kReport{955, 583};
constexpr ScreenPoint kReportConfirm{450, 330};
constexpr ScreenPoint kNoteOk{450, 355};
constexpr Area kDialog{380, 300, 520, 380};
constexpr int kWarWeekday = 6;  // Saturday
constexpr Colorref kGround = 0x202828;
constexpr AppearDelay kReportButton{2000, 2500};
constexpr AppearDelay kServerAnswers{2000, 2500};
constexpr AppearDelay kNoteShows{800, 1200};
constexpr Area kPopupText{488, 348, 516, 358};
constexpr Colorref kPopupTextColour = 0xB0FFFF;
constexpr ScreenPoint kPopupConfirm{502, 361};

std::uint32_t Draw(const AppearDelay& d, std::mt19937& rng) {
    return d.minMs + rng() % (d.maxMs - d.minMs + 1);
}

bool KingshipTime(const LocalTime& t) {
    return t.valid && t.weekday == kKingshipWeekday && t.hour == kKingshipHour;
}
bool NationalWarTime(const LocalTime& t) {
    return t.valid && t.weekday == kWarWeekday && ((t.hour == 19 && t.minute >= 30) || (t.hour == 20 && t.minute < 30));
}

}  // namespace

std::unique_ptr<CaravanFamily> MakeCaravanFamily() {
    using S = CaravanState;
    using T = Target<S>;
    using P = Page<S>;
    P popup{"caravan-building",
            false,
            {},
            {},
            {T{.at = kCaravanTab,
               .effect =
                   [](S& s, Act& act) {
                       s.countShown = false;
                       act.After<S>(s.countLoadMs, [](S& a) { a.countShown = true; });
                   },
               .next = "caravan"}}};
    popup.building = kTradeHouseRow;
    P window{"caravan",
             true,
             {},
             {PaintField<S>([](const S& s, const GameState&, ScreenImage& img) {
                 FillRect(img, kSend.x - 20, kSend.y - 8, kSend.x + 21, kSend.y + 9, 0x2060A0);
                 if (s.countShown && !s.countHidden)
                     PaintText(img, kCaravanCountAt.x, kCaravanCountAt.y,
                               std::to_string(s.left) + "-" + std::to_string(s.perDay), kCaravanCountColour);
             })},
             {T{.at = kSend,
                .allowed = [](const S& s, const GameState&) { return s.countShown && s.left > 0; },
                .effect =
                    [](S& s, Act& act) {
                        --s.left;
                        ++s.sent;
                        act.Emit("caravan: sent out, " + std::to_string(s.left) + " left");
                    },
                .waits = true}}};
    std::vector<P> pages{std::move(popup), std::move(window)};
    auto family = std::make_unique<CaravanFamily>("caravan", std::move(pages));
    family->SetPopupDelay(kPopupShows);
    family->SetCloseDelay(kWindowCloses);
    family->OnNewDay([](S& s, Act&) {
        s.left = s.perDay;
        return true;
    });
    return family;
}

std::unique_ptr<KingshipFamily> MakeKingshipFamily() {
    using S = KingshipState;
    using T = Target<S>;
    using P = Page<S>;
    std::vector<P> pages{
        P{std::string(kCityPage),
          false,
          {},
          {TripleField<S>(kKingshipIconAt, kKingshipIcon, [](const S& s) { return s.iconShown; })},
          {T{.at = kKingshipIconAt,
             .effect =
                 [](S& s, Act& act) {
                     s.pageShown = false;
                     s.buttonsShown = false;
                     s.step = 0;
                     act.After<S>(s.pageLoadMs, [](S& a) { a.pageShown = true; });
                     act.After<S>(s.pageLoadMs + Draw(kKingshipButtons, act.rng), [](S& a) { a.buttonsShown = true; });
                 },
             .next = "kingship",
             .shown = [](const S& s, const GameState&) { return s.iconShown; }}}},
        P{"kingship",
          false,
          {},
          {PaintField<S>([](const S& s, const GameState&, ScreenImage& img) {
              FillRect(img, 0, 0, img.width, img.height, kGround);
              if (s.pageShown)
                  PaintPixelCount(img, kKingshipTitle.left, kKingshipTitle.top, kKingshipTitle.right,
                                  kKingshipTitle.bottom, s.titlePixels, kTitleColour);
          })},
          {T{.at = kKingshipEnter,
             .allowed = [](const S& s, const GameState&) { return s.buttonsShown && s.step == 0; },
             .effect = [](S& s, Act&) { s.step = 1; }},
           T{.at = kKingshipGo,
             .allowed = [](const S& s, const GameState&) { return s.step == 1; },
             .effect =
                 [](S& s, Act& act) {
                     s.step = 2;
                     ++s.joined;
                     act.Emit("kingship: joined the war");
                 },
             .waits = true}}},
    };
    auto family = std::make_unique<KingshipFamily>("kingship", std::move(pages));
    family->OnTick([](S& s, Act& act) {
        if (!s.followClock) return false;
        const bool shown = KingshipTime(act.game.now);
        if (shown == s.iconShown) return false;
        s.iconShown = shown;
        return true;
    });
    return family;
}

std::unique_ptr<NationalWarFamily> MakeNationalWarFamily() {
    using S = NationalWarState;
    using T = Target<S>;
    using P = Page<S>;
    std::vector<P> pages{
        P{std::string(kCityPage),
          false,
          {{{kWarEntry.x - 8, kWarEntry.y - 8, kWarEntry.x + 9, kWarEntry.y + 9},
            kWarEntryColour,
            [](const S& s) { return s.open; }}},
          {},
          {T{.at = kWarEntry,
             .effect =
                 [](S& s, Act& act) {
                     if (s.entryPopup) {
                         act.Emit("national war: entry answered with a popup");
                         act.next = "national-war-popup";
                         return;
                     }
                     s.mapShown = false;
                     s.reportShown = false;
                     s.step = 0;
                     act.After<S>(s.mapLoadMs, [](S& a) { a.mapShown = true; });
                     act.After<S>(s.mapLoadMs + Draw(kReportButton, act.rng), [](S& a) { a.reportShown = true; });
                 },
             .next = "national-war",
             .shown = [](const S& s, const GameState&) { return s.open; }}}},
        P{"national-war",
          false,
          {},
          {PaintField<S>([](const S& s, const GameState&, ScreenImage& img) {
              FillRect(img, 0, 0, img.width, img.height, kGround);
              if (!s.mapShown) return;
              if (!s.pairHidden)
                  PaintText(img, kWarPairAt.x, kWarPairAt.y,
                            std::to_string(s.reported) + "-" + std::to_string(s.fronts), kWarPairColour);
              if (s.step > 0) FillRect(img, kDialog.left, kDialog.top, kDialog.right, kDialog.bottom, 0x303848);
          })},
          {T{.at = kReport,
             .allowed = [](const S& s, const GameState&) { return s.reportShown && s.step == 0; },
             .effect = [](S& s, Act&) { s.step = 1; },
             .delay = kServerAnswers},
           T{.at = kReportConfirm,
             .allowed = [](const S& s, const GameState&) { return s.step == 1; },
             .effect =
                 [](S& s, Act& act) {
                     s.step = 2;
                     ++s.reports;
                     ++s.reported;
                     act.Emit("national war: reported for the war");
                 },
             .delay = kNoteShows,
             .waits = true},
           T{.at = kNoteOk,
             .allowed = [](const S& s, const GameState&) { return s.step == 2; },
             .effect = [](S& s, Act&) { s.step = 0; },
             .next = std::string(kCityPage),
             .waits = true}}},
        StandardPopupPage<S>("national-war-popup", kPopupText, kPopupTextColour, kPopupConfirm),
    };
    auto family = std::make_unique<NationalWarFamily>("national-war", std::move(pages));
    family->OnTick([](S& s, Act& act) {
        if (!s.followClock) return false;
        const bool open = NationalWarTime(act.game.now);
        if (open == s.open) return false;
        s.open = open;
        return true;
    });
    return family;
}

void RegisterCaravanScreens(SimGame& game) {
    game.AddScreen(MakeCaravanFamily());
    game.AddScreen(MakeKingshipFamily());
    game.AddScreen(MakeNationalWarFamily());
}

}  // namespace zrv::sim
