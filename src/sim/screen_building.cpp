// Building upgrades: every city building's popup has an upgrade button. An
// upgrade takes a row of the build queue and silver, and runs for some game
// minutes; the game refuses it with a yellow notice in the popup when the
// queue is full, silver is short or the building would reach the main city's
// level (the main city itself stops at the player's level, with its own
// notice). Each queue row shows a green free mark while it is free.
#include <memory>
#include <string>
#include <utility>

#include "sim/screen_city.h"

namespace zrv::sim {

namespace {

// ---- the game's layout ----
constexpr ScreenPoint kUpgradeButton{369, 324};
// The popup's close mark, where the popup closes.
constexpr Area kPopupMark{683, 198, 693, 205};
constexpr ScreenPoint kPopupClose{683, 198};
constexpr Colorref kPopupMarkColour = 0x79C8DC;
// The notices' yellow text.
constexpr Area kNoticeText{340, 292, 470, 299};
constexpr Area kMainCityNoticeText{480, 293, 560, 303};
constexpr Colorref kYellow = 0x00FFFF;
// The build queue's rows on the city's left, each with its free mark.
constexpr int kQueueRowsY[BuildState::kQueueRows] = {221, 242, 263, 284, 305, 326, 347};
constexpr Area QueueFreeMark(int i) {
    return {57, kQueueRowsY[i], 67, kQueueRowsY[i] + 10};
}
constexpr Colorref kQueueFreeColour = 0x4CEF20;
// The top-right toolbar's point (the toolbar opens there).
constexpr ScreenPoint kToolbarPoint{830, 66};

constexpr int kMainCityRow = 2;
constexpr int kBuildingCount = 19;
constexpr long long kSilverPerLevel = 1000;
constexpr std::int64_t kUpgradeSeconds = 20 * 60;

int Queued(const BuildState& s, int row) {
    int n = 0;
    for (const BuildState::Upgrade& u : s.queue) n += u.row == row ? 1 : 0;
    return n;
}

long long Cost(int level) {
    return kSilverPerLevel * (level + 1);
}

// The upgrade button of row `row`'s popup.
Target<BuildState> UpgradeButton(int row) {
    return {.at = kUpgradeButton, .effect = [row](BuildState& s, Act& act) {
                ++s.presses;
                if (row == s.stuckRow) {  // the game silently does nothing
                    act.next = std::string(kCityPage);
                    return;
                }
                const int level = act.game.buildingLevels[static_cast<std::size_t>(row)] + Queued(s, row);
                const int mainLevel = act.game.buildingLevels[kMainCityRow] + Queued(s, kMainCityRow);
                int notice = 0;
                if (row == kMainCityRow && level + 1 > act.game.level)
                    notice = 2;
                else if (static_cast<int>(s.queue.size()) >= s.slots || act.game.silver < Cost(level) ||
                         (row != kMainCityRow && level + 1 > mainLevel))
                    notice = 1;
                if (notice != 0) {
                    s.noticeKind = notice;
                    ++s.refusals;
                    act.next = "notice";
                    act.Emit("build: row " + std::to_string(row) + " refused");
                    return;
                }
                act.game.silver -= Cost(level);
                s.queue.push_back({row, act.game.nowUnix + kUpgradeSeconds * (1 + static_cast<int>(s.queue.size()))});
                s.started.push_back(row);
                act.next = std::string(kCityPage);
                act.Emit("build: row " + std::to_string(row) + " upgrade to " + std::to_string(level + 1) + " started");
            }};
}

void PaintNotice(const BuildState& s, const GameState&, ScreenImage& img) {
    if (s.noticeKind == 2)
        PaintPixelCount(img, kMainCityNoticeText.left, kMainCityNoticeText.top, kMainCityNoticeText.right,
                        kMainCityNoticeText.bottom, 120, kYellow);
    else
        PaintPixelCount(img, kNoticeText.left, kNoticeText.top, kNoticeText.right, kNoticeText.bottom, 200, kYellow);
}

}  // namespace

std::unique_ptr<BuildFamily> MakeBuildFamily() {
    using P = Page<BuildState>;
    using T = Target<BuildState>;
    std::vector<Mark<BuildState>> queueMarks;
    for (int i = 0; i < BuildState::kQueueRows; ++i)
        queueMarks.push_back({QueueFreeMark(i), kQueueFreeColour, [i](const BuildState& s) {
                                  return i < s.slots && i >= static_cast<int>(s.queue.size());
                              }});
    std::vector<P> pages{
        P{std::string(kCityPage),
          false,
          std::move(queueMarks),
          {},
          // The toolbar opens when its icon is not showing.
          {T{.at = kToolbarPoint, .shown = [](const BuildState&, const GameState& g) { return !g.toolbarNotice; }},
           // Where the popup's close button sits, the city shows open sky: a
           // close click after the popup is gone does nothing.
           T{.at = kPopupClose}}},
        P{"notice",
          false,
          {{kPopupMark, kPopupMarkColour}},
          {PaintField<BuildState>(PaintNotice)},
          {T{.at = kPopupClose,
             .effect = [](BuildState& s, Act&) { s.noticeKind = 0; },
             .next = std::string(kCityPage)}}},
    };
    for (int row = 0; row < kBuildingCount; ++row) {
        P popup{"building-" + std::to_string(row), false, {}, {}, {UpgradeButton(row)}};
        popup.building = row;
        pages.push_back(std::move(popup));
    }
    auto family = std::make_unique<BuildFamily>("build", std::move(pages));
    // A building's popup opens a moment after the building is clicked.
    family->SetPopupDelay({});
    // Upgrades finish in game time: the building goes up a level and its
    // queue row is free again.
    family->OnTick([](BuildState& s, Act& act) {
        bool changed = false;
        while (!s.queue.empty() && s.queue.front().doneUnix <= act.game.nowUnix) {
            const int row = s.queue.front().row;
            s.queue.erase(s.queue.begin());
            const int level = ++act.game.buildingLevels[static_cast<std::size_t>(row)];
            act.Emit("build: row " + std::to_string(row) + " reached level " + std::to_string(level));
            changed = true;
        }
        return changed;
    });
    return family;
}

void RegisterBuildingScreens(SimGame& game) {
    game.AddScreen(MakeBuildFamily());
}

}  // namespace zrv::sim
