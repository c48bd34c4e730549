// 校场: meetings, from the bottom menu.
#include "recognition/game_signatures.h"
#include "sim/game_layout.h"
#include "sim/screen_tour.h"

namespace zrv::sim {

void MeetingScreen::Paint(const SimGame&, const GameState&, ScreenImage& img) const {
    FillRect(img, tour::kMeetingTab.x - 20, tour::kMeetingTab.y - 8, tour::kMeetingTab.x + 20, tour::kMeetingTab.y + 8,
             tabSelected ? 0x406080 : 0x304050);
    if (!tabSelected) return;
    if (!hideCount)
        PaintText(img, tour::kMeetingCount.x + 4, tour::kMeetingCount.y + 6, std::to_string(left), 0xFFFFFF);
    FillRect(img, tour::kMeetingButton.x - 25, tour::kMeetingButton.y - 8, tour::kMeetingButton.x + 25,
             tour::kMeetingButton.y + 8, 0x2060A0);
}

bool MeetingScreen::Click(SimGame& game, GameState& state, int x, int y) {
    if (Hits(x, y, tour::kMeetingTab.x, tour::kMeetingTab.y)) {
        tabSelected = true;
        return true;
    }
    if (tabSelected && Hits(x, y, tour::kMeetingButton.x, tour::kMeetingButton.y)) {
        if (left <= 0) return false;
        --left;
        state.silver += 2000;
        game.Emit("meeting: held, " + std::to_string(left) + " left");
        return true;
    }
    return false;
}

void RegisterMeetingScreens(SimGame& game) {
    game.AddScreen(std::make_unique<MeetingScreen>());
    game.AddCityHotspot(
        {tour::kMeetingMenu.x, tour::kMeetingMenu.y, [](SimGame& g, GameState& s) { g.Open(s, "meeting"); }});
}

}  // namespace zrv::sim
