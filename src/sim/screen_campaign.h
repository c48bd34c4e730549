// The campaign of the simulated game: the stage map with its current title,
// its mode button and its scrolling list of stage titles; the grain and
// troop pairs of the city; the military orders, the free-order marks, the
// cooldown bar and a battle that plays for some seconds.
//
// The game draws its stage titles in its own font (two variants: the plain
// title, and the title of a stage already cleared); the recordings the
// program compares them with are made by reading them off this screen.
#pragma once

#include <vector>

#include "surface/screen_image.h"

namespace zrv::sim {

inline constexpr int kCampaignStages = 55;
inline constexpr int kCampaignTitleVariants = 2;

// The column counts of a stage title as the game draws it (variant 1 or 2),
// without blank columns before or after.
std::vector<int> StageTitleColumns(int stage, int variant);

// Paints a title centred in (x, y, w x h), in `colour`, from two rows below
// the top.
void PaintStageTitle(ScreenImage& frame, int x, int y, int w, int stage, int variant, Colorref colour);

}  // namespace zrv::sim
