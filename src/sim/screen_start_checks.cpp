/*
 * Simulates two side trips from the city page: a window whose second tab may offer a join button,
 * and a panel that paints a number and two name lines. State flags decide where the menu click
 * leads and what each page paints, while counters record joins, closes and openings. Joining moves
 * to a page without the button and sets a flag that blocks a second join. Opening the panel also
 * arms a countdown that the tick handler runs until the country line may appear.
 */
#include "sim/screen_start_checks.h"

#include <memory>
#include <string>
#include <vector>

namespace zrv::sim {

namespace {

// ---- the game's layout ----
constexpr ScreenPoint kEliteMenuPoint{623, 547};
constexpr Area kEliteWindowMark{495, 174, 503, 178};
constexpr Colorref kEliteWindowColour = 0x0855F7;
constexpr ScreenPoint kEliteTab{97, 92};
// The painting loops treat right and bottom as exclusive, so the area is 62 pixels wide and 18
// high.
constexpr Area kJoinButtonArea{325, 468, 387, 486};
constexpr ScreenPoint kJoinButton{355, 478};
constexpr ScreenPoint kEliteClosePoint{515, 581};
constexpr ScreenPoint kCorpsMenuPoint{669, 551};
constexpr ScreenPoint kCorpsPanelNumberAt{735, 210};
constexpr ScreenPoint kCountryLineAt{372, 187};
constexpr ScreenPoint kCorpsLineAt{380, 210};
constexpr Colorref kPanelTextColour = 0xCFE7E9;
constexpr ScreenPoint kCorpsTechnologyTab{375, 160};
// The standard confirmation popup.
constexpr Area kConfirmButton{486, 345, 517, 360};
constexpr ScreenPoint kConfirmPoint{502, 361};
constexpr Colorref kConfirmText = 0xB0FFFF;
// The elite tab is filled from the server: it shows this long after its click.
constexpr AppearDelay kEliteTabLoads{1200, 1800};

// The join button's caption: its first `joinPixels` pixels, row by row.
Field<StartChecksState> JoinCaption() {
    // Paints by pixel count rather than by letter shape, which lets the state choose exactly how
    // much text colour the area holds. With 100 pixels the first row takes 62 and the second the
    // remaining 38; a count above 1116 simply fills the area.
    return PaintField<StartChecksState>([](const StartChecksState& s, const GameState&, ScreenImage& img) {
        // Once joined, the budget is zero and neither loop runs, whatever joinPixels says.
        int left = s.joined ? 0 : s.joinPixels;
        for (int y = kJoinButtonArea.top; y < kJoinButtonArea.bottom && left > 0; ++y)
            for (int x = kJoinButtonArea.left; x < kJoinButtonArea.right && left > 0; ++x, --left)
                img.SetPixel(x, y, kConfirmText);
    });
}

// Shared by the three elite pages, so eliteCloses counts a close from any of them and each returns
// to the city page.
Target<StartChecksState> EliteClose() {
    return {kEliteClosePoint, nullptr, [](StartChecksState& s, Act&) { ++s.eliteCloses; }, std::string(kCityPage)};
}

}  // namespace

std::unique_ptr<StartChecksFamily> MakeStartChecksFamily() {
    using S = StartChecksState;
    using P = Page<S>;
    // The same mark goes on the window before its tab is chosen, on the tab and on the joined
    // page, since all three are one window to an onlooker.
    const Mark<S> eliteMark{kEliteWindowMark, kEliteWindowColour};
    std::vector<P> pages{
        P{std::string(kCityPage),
          false,
          {},
          {},
          {{kEliteMenuPoint,
            nullptr,
            [](S& s, Act& act) {
                // A refusal wins over eliteOpens; with both flags false the click leaves the
                // player on the city page.
                act.next = s.eliteRefused ? "elite-refused" : s.eliteOpens ? "elite-window" : std::string(kCityPage);
            },
            {}},
           {kCorpsMenuPoint, nullptr,
            [](S& s, Act&) {
                ++s.panelOpens;
                // This arms the countdown in the tick handler. Nothing here clears it again, so
                // the blank seconds go on running after the panel is left, and a later opening
                // does not restart them.
                s.panelOpened = true;
            },
            "corps-panel"}}},
        P{"elite-refused",
          false,
          {{kConfirmButton, kConfirmText}},
          {},
          {{kConfirmPoint, nullptr, [](S&, Act& act) { act.instant = true; }, std::string(kCityPage)}}},
        // A game window of its own, with the window mark, before its tab is
        // chosen.
        P{"elite-window",
          true,
          {eliteMark},
          {},
          {{kEliteTab, nullptr, nullptr, "elite-tab", nullptr, kEliteTabLoads}, EliteClose()}},
        P{"elite-tab",
          true,
          {eliteMark},
          {JoinCaption()},
          {{kJoinButton,
            [](const S& s, const GameState&) { return s.joinPixels > 60 && s.joinPixels < 150 && !s.joined; },
            [](S& s, Act& act) {
                // The button's condition tests this flag, so a join can happen once per state
                // unless the flag is reset from outside.
                s.joined = true;
                ++s.joins;
                act.Emit("elite: joined");
            },
            "elite-joined"},
           EliteClose()}},
        // The tab drawn again without the button.
        P{"elite-joined", true, {eliteMark}, {}, {EliteClose()}},
        P{"corps-panel",
          true,
          {},
          {NumberField<S>(kCorpsPanelNumberAt.x, kCorpsPanelNumberAt.y, kPanelTextColour, [](const S&) { return 1; }),
           CountsField<S>(kCountryLineAt.x, kCountryLineAt.y, kPanelTextColour,
                          [](const S& s) { return s.countryBlankSeconds > 0 ? std::vector<int>{} : s.countryName; }),
           CountsField<S>(kCorpsLineAt.x, kCorpsLineAt.y, kPanelTextColour,
                          [](const S& s) { return s.corpsShown ? s.corpsName : std::vector<int>{}; })},
          // The technology tab is the corps family's.
          {{kCorpsTechnologyTab, nullptr, [](S&, Act& act) { act.handOff = "corps"; }}}},
    };
    auto family = std::make_unique<StartChecksFamily>("start_checks", std::move(pages));
    // The panel draws its name lines a while after it opened.
    family->OnTick([](S& s, Act&) {
        // Before the first opening, or with no blank seconds left, the tick reports no change.
        // With 3 set, three ticks after the opening bring it to 0 and the country name is painted
        // from then on.
        if (!s.panelOpened || s.countryBlankSeconds <= 0) return false;
        --s.countryBlankSeconds;
        return true;
    });
    return family;
}

void RegisterStartChecksScreens(SimGame& game) {
    game.AddScreen(MakeStartChecksFamily());
}

}  // namespace zrv::sim
