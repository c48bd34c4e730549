// The campaign of the simulated game: the stage map with its ready number,
// its mode button, its current title and its scrolling list of stage titles
// (the side stages inside it); the grain and troop pairs of the city and the
// barracks' troop refill; the military orders, the free-order marks, the
// cooldown bar, the first-attack number and a battle that plays for some
// seconds.
//
// The game draws its stage titles in its own font, in two variants: the
// plain title, and the title of a stage already cleared. The recordings the
// program compares them with are made by reading them off this screen.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "sim/pages.h"
#include "surface/screen_image.h"

namespace zrv::sim {

inline constexpr int kCampaignStages = 55;
inline constexpr int kCampaignTitleVariants = 2;
inline constexpr int kStageListRows = 7;

// The column counts of a stage title as the game draws it (variant 1 or 2),
// without blank columns before or after.
std::vector<int> StageTitleColumns(int stage, int variant);
// Paints a title centred in (x, y, w x h), in `colour`, from two rows below
// the top.
void PaintStageTitle(ScreenImage& frame, int x, int y, int w, int stage, int variant, Colorref colour);
// The stages in the order of the scrolling list.
const std::array<int, kCampaignStages>& StageListOrder();
// The list position of a stage.
int StageListPosition(int stage);

struct CampaignState {
    // Grain (current, maximum) and troops (current, capacity).
    int grain = 5000, grainMax = 20000;
    int troops = 600, troopCapacity = 900;
    int orders = 40, ordersMax = 50;
    bool freeNpcOrders = false, freePartyOrders = false;
    // Seconds of attack cooldown left; the bar is green at 0.
    int cooldownSeconds = 0;
    // Goes up by one with every accepted attack.
    int attacks = 12;

    // ---- the stage map ----
    int stage = 0;  // the stage showing
    // The map opened in another mode: its mode button shows recorded state 1
    // or 2 (0: the plain mode; the title shows only then).
    int mode = 0;
    // Where the other modes have got to: switching back to the plain mode,
    // the map pans from this stage to `stage`, its title bar naming the
    // stage in view.
    int otherStage = 4;
    // The map's lower bar (mode button, title, the button under it) is
    // drawn a while after the map itself; 0: the game's usual 1.3 to 1.7 s.
    int barDelayMs = 0;
    bool barShown = true;
    bool panning = false;
    std::array<bool, kCampaignStages> cleared{};  // titles in variant 2
    int listTop = 0;                              // list position of the top row
    int selections = 0;                           // rows picked

    // ---- a battle played back ----
    bool playBattles = true;
    int battleSecondsLeft = 0;

    // Outcome.
    int topUps = 0;
};

using CampaignFamily = PageFamily<CampaignState>;
std::unique_ptr<CampaignFamily> MakeCampaignFamily();
// What the campaign's view shows around its pages, as on the city: the top
// bar (silver, grain, gold) and the left column (grain, troops, orders, the
// free-order marks, the cooldown bar, the first-attack number). A window of
// the campaign paints them itself: the whole game dims the city behind it.
std::vector<Field<CampaignState>> CampaignViewFields();
// The campaign's pages, for a family built on the stage map; without
// `stageAttack` the map ("stage-map") has no attack button of its own.
std::vector<Page<CampaignState>> CampaignPages(bool stageAttack);
// A second of game time: the cooldown runs down, a battle plays on. True
// when anything changed.
bool CampaignSecond(CampaignState& s);

// The campaign standing alone on its own surface, for reading its titles off
// the screen: a player brings up the stage map showing each stage in turn.
class CampaignBench {
public:
    explicit CampaignBench(Clock& clock);
    SimSurface& Surface() { return surface_; }
    CampaignFamily& Family() { return *family_; }
    // The stage map open in its plain mode, showing `stage` in `variant`
    // (1 plain, 2 cleared): the player clicks the map's entry on the city
    // when it is not open yet, and waits for it.
    void ShowStage(int stage, int variant);

private:
    Clock& clock_;
    SimSurface surface_;
    std::unique_ptr<CampaignFamily> family_;
};

}  // namespace zrv::sim
