/*
 * Simulates a chart window in which points are spent to light stars, as two linked pages over one
 * shared state. A click on the gate page hides the chart, copies the points to the shown figure
 * and schedules the chart to appear; the signs accept clicks only once it has. A paid click
 * changes the real points at once and the painted figure later, so the screen briefly lags behind
 * the state.
 */
#include "sim/screen_soul_star.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zrv::sim {

namespace {

// ---- the game's layout ----
using S = SoulStarState;
using T = Target<S>;
constexpr ScreenPoint kSoulEntry{620, 370};  // the tower gate's second entry
constexpr std::array<ScreenPoint, 6> kSigns{{
    {360, 300},
    {208, 217},
    {350, 133},
    {510, 180},
    {680, 160},
    {830, 250},
}};
constexpr ScreenPoint kPointsAt{360, 566};
constexpr Colorref kPointsColour = 0xCFE7E9;
constexpr ScreenPoint kClose{950, 570};
constexpr Colorref kChart = 0x301828;
constexpr AppearDelay kPointsFall{200, 500};

int Price(int sign) {
    return 10 * (sign + 1);
}

void PaintChart(const S& s, const GameState&, ScreenImage& img) {
    FillRect(img, 0, 0, img.width, img.height, kChart);
    // The close button is painted before the early return, so it is there even while the chart is
    // still loading.
    FillRect(img, kClose.x - 8, kClose.y - 6, kClose.x + 9, kClose.y + 7, 0x2020A0);
    if (!s.chartShown) return;
    for (std::size_t k = 0; k < kSigns.size(); ++k) {
        const ScreenPoint p = kSigns[k];
        FillRect(img, p.x - 6, p.y - 6, p.x + 7, p.y + 7, s.lit[k] > 0 ? 0x40C0F0 : 0x605060);
    }
    if (!s.pointsHidden) PaintNumber(img, kPointsAt.x, kPointsAt.y, s.shownPoints, kPointsColour);
}

// A star sign: its star lights at once, the points shown follow.
T Sign(int k) {
    return {.at = kSigns[static_cast<std::size_t>(k)],
            .allowed = [](const S& s, const GameState&) { return s.chartShown; },
            .effect =
                [k](S& s, Act& act) {
                    act.instant = true;
                    // The balance is checked before it is charged, so points never drop below zero
                    // here: with 25 points the third sign (price 30) only counts an unanswered
                    // click.
                    if (s.chartFull || s.points < Price(k)) {
                        ++s.clicksUnanswered;
                        return;
                    }
                    s.points -= Price(k);
                    ++s.lit[static_cast<std::size_t>(k)];
                    act.Emit("soul: star " + std::to_string(k + 1) + " lit");
                    // The + 1 makes both ends reachable: the remainder runs 0 to 300, giving a
                    // delay of 200 to 500 ms.
                    const std::uint32_t ms =
                        kPointsFall.minMs + act.rng() % (kPointsFall.maxMs - kPointsFall.minMs + 1);
                    // The callback reads the points when it fires, not when the click came, so
                    // after two quick clicks the first callback to run already shows both prices
                    // deducted.
                    act.After<S>(ms, [](S& a) { a.shownPoints = a.points; });
                }};
}

}  // namespace

std::unique_ptr<SoulStarFamily> MakeSoulStarFamily() {
    using P = Page<S>;
    std::vector<T> chart{
        Sign(0), Sign(1), Sign(2), Sign(3), Sign(4), Sign(5), T{.at = kClose, .next = std::string(kCityPage)}};
    std::vector<P> pages{
        // The gate hands the window over with the click on its entry.
        P{"soul-gate",
          false,
          {},
          {},
          {T{.at = kSoulEntry,
             .effect =
                 [](S& s, Act& act) {
                     s.chartShown = false;
                     s.shownPoints = s.points;
                     ++s.opened;
                     act.After<S>(s.chartLoadMs, [](S& a) { a.chartShown = true; });
                 },
             .next = "soul"}}},
        P{"soul", false, {}, {PaintField<S>(PaintChart)}, std::move(chart)},
    };
    auto family = std::make_unique<SoulStarFamily>("soul", std::move(pages));
    family->OpensAt("soul-gate");
    family->OnNewDay([](S& s, Act&) {
        // The shown figure is set in the same step, so a daily gain appears without the lag a
        // purchase has.
        s.points += s.dailyPoints;
        s.shownPoints = s.points;
        return true;
    });
    return family;
}

void RegisterSoulStarScreens(SimGame& game) {
    game.AddScreen(MakeSoulStarFamily());
}

}  // namespace zrv::sim
