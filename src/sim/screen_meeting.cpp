// 校场: meetings. The bottom menu's button opens the meeting window while
// the side panel shows its default tab; the meeting tab shows how many
// meetings are left today, and each press of the meeting button holds one.
#include <memory>
#include <string>

#include "sim/screen_tour.h"

namespace zrv::sim {

namespace {

// ---- the game's layout ----
constexpr ScreenPoint kMenuPoint{803, 555};
constexpr ScreenPoint kTab{526, 159};
constexpr ReadingRect kCount{525, 414, 70, 20, 0xFFFFFF, 500};
constexpr ScreenPoint kMeetingButton{571, 463};

constexpr long long kMeetingSilver = 2000;
// A meeting takes a few seconds; the button answers again once it is over.
constexpr AppearDelay kMeetingTakes{2000, 2800};

}  // namespace

std::unique_ptr<MeetingFamily> MakeMeetingFamily() {
    using P = Page<MeetingState>;
    using T = Target<MeetingState>;
    using M = Mark<MeetingState>;
    const Area tab{kTab.x - 20, kTab.y - 8, kTab.x + 20, kTab.y + 8};
    const Area button{kMeetingButton.x - 25, kMeetingButton.y - 8, kMeetingButton.x + 25, kMeetingButton.y + 8};
    std::vector<P> pages{
        P{std::string(kCityPage),
          false,
          {},
          {},
          // On the side panel's work tab the same button opens the generals.
          {T{.at = kMenuPoint,
             .next = "meeting",
             .shown = [](const MeetingState&, const GameState& g) { return !g.workTab; }}}},
        P{"meeting",
          true,
          {M{tab, 0x304050}},
          {},
          {T{.at = kTab,
             .effect =
                 [](MeetingState& s, Act& act) {
                     s.countShown = s.countLoadMs == 0;
                     if (!s.countShown)
                         act.After<MeetingState>(s.countLoadMs, [](MeetingState& m) { m.countShown = true; });
                 },
             .next = "meeting-tab"}}},
        P{"meeting-tab",
          true,
          {M{tab, 0x406080}, M{button, 0x2060A0}},
          {NumberField<MeetingState>(kCount.x + 4, kCount.y + 6, 0xFFFFFF,
                                     [](const MeetingState& s) { return s.countShown ? s.left : -1; })},
          {T{.at = kTab},
           T{.at = kMeetingButton,
             .allowed = [](const MeetingState& s, const GameState&) { return s.countShown && s.left > 0; },
             .effect =
                 [](MeetingState& s, Act& act) {
                     --s.left;
                     ++s.held;
                     act.game.silver += kMeetingSilver;
                     act.Emit("meeting: held, " + std::to_string(s.left) + " left");
                 },
             .delay = kMeetingTakes,
             .waits = true}}},
    };
    auto family = std::make_unique<MeetingFamily>("meeting", std::move(pages));
    family->SetCloseDelay({});
    family->OnNewDay([](MeetingState& s, Act&) {
        s.left = MeetingState::kPerDay;
        return true;
    });
    return family;
}

void RegisterMeetingScreens(SimGame& game) {
    game.AddScreen(MakeMeetingFamily());
}

}  // namespace zrv::sim
