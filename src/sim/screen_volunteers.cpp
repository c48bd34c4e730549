// 兵营: volunteers, recruited from the building's popup every two hours.
#include <memory>

#include "recognition/game_signatures.h"
#include "sim/game_layout.h"
#include "sim/screen_tour.h"

namespace zrv::sim {

void RegisterVolunteerScreens(SimGame& game) {
    auto state = std::make_shared<VolunteerState>();
    Hotspot recruit;
    recruit.x = tour::kVolunteersButton.x;
    recruit.y = tour::kVolunteersButton.y;
    recruit.keepsPopup = true;
    recruit.action = [state](SimGame& g, GameState& s) {
        if (s.nowUnix < state->nextUnix) return;
        state->nextUnix = s.nowUnix + 2 * 3600;
        ++state->recruited;
        g.Emit("volunteers: recruited");
    };
    game.AddBuildingEntry(tour::kVolunteersRow, std::move(recruit));
}

}  // namespace zrv::sim
