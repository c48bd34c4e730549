// 兵营: volunteers. The building's popup has a recruit button; a press
// shows a small popup that says what came of it (volunteers join every two
// hours), closed by its close button.
#include <memory>
#include <string>

#include "sim/screen_tour.h"

namespace zrv::sim {

namespace {

// ---- the game's layout ----
constexpr int kBarracksRow = 7;
constexpr ScreenPoint kRecruitButton{638, 320};
constexpr ScreenPoint kPopupClose{683, 198};
constexpr Area kPopupCloseMark{683, 198, 693, 205};
constexpr Colorref kCloseMarkColour = 0x79C8DC;
constexpr Area kResultPanel{470, 185, 700, 340};

constexpr std::int64_t kEverySeconds = 2 * 3600;

}  // namespace

std::unique_ptr<VolunteerFamily> MakeVolunteerFamily() {
    using P = Page<VolunteerState>;
    using T = Target<VolunteerState>;
    using M = Mark<VolunteerState>;
    P popup{"barracks",
            false,
            {},
            {},
            {T{.at = kRecruitButton,
               .effect =
                   [](VolunteerState& s, Act& act) {
                       ++s.asked;
                       if (act.game.nowUnix < s.nextUnix) return;
                       s.nextUnix = act.game.nowUnix + kEverySeconds;
                       ++s.recruited;
                       act.Emit("volunteers: recruited");
                   },
               .next = "recruit-result"}}};
    popup.building = kBarracksRow;
    std::vector<P> pages{
        std::move(popup),
        P{"recruit-result",
          false,
          {M{kResultPanel, 0x283040}, M{kPopupCloseMark, kCloseMarkColour}},
          {},
          // The popup fades out after its close button; until it has gone
          // it takes the clicks.
          {T{.at = kPopupClose, .next = std::string(kCityPage)}}},
    };
    auto family = std::make_unique<VolunteerFamily>("volunteers", std::move(pages));
    family->SetPopupDelay({});
    return family;
}

void RegisterVolunteerScreens(SimGame& game) {
    game.AddScreen(MakeVolunteerFamily());
}

}  // namespace zrv::sim
