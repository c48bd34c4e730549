// The dungeons of the simulated game, on the campaign's stage map: the
// targets each stage shows at its points (elites, a custom target), their
// dialogs with the attempts left and the attack button, battles that take
// their time and can be lost, the orders and the free orders they spend;
// the cave areas some stages open at a point of their map, with their own
// targets; the party list that a party target's attack button opens (the
// party caves, the corps dungeons), whose battle counts as the target's; and
// the festival event, its icon in the top bar and its map with NPCs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sim/pages.h"
#include "sim/screen_campaign.h"
#include "sim/screen_party.h"

namespace zrv::sim {

// A target on a stage's map.
struct DungeonTarget {
    int stage = 0;
    ScreenPoint at;
    int attempts = 3;
    int maxAttempts = 3;
    // The dialog's attempts pair is not drawn (the attack button still is
    // while attempts are left).
    bool pairHidden = false;
    // A cave: the map's point that opens the cave area, where the target
    // shows at `at`; (-1, -1): the target is on the map itself.
    ScreenPoint area{-1, -1};
    // Fought by a party of players: the attack button opens the party list,
    // and a party battle fought to its end uses one attempt.
    bool party = false;
    // Outcome.
    int attacked = 0;
};

// An NPC of the festival's event map.
struct FestivalNpc {
    ScreenPoint at;
    int left = 3;  // attacks the NPC still takes
    int attacked = 0;
};

struct DungeonState : CampaignState {
    std::vector<DungeonTarget> targets;
    // Seconds until the NPCs of the stage shown are drawn: a stage's map
    // (opened or chosen in the list) brings its NPCs a few seconds after
    // its picture; the cave areas' entries are part of the picture.
    int npcsIn = 0;
    int openTarget = -1;           // the target whose dialog shows
    ScreenPoint openArea{-1, -1};  // the cave area shown
    // Free orders: spent before the orders while any are left; their mark
    // shows while they last.
    int freeOrders = 0;
    // The next this many battles are lost: the orders are spent, the
    // target's attempts are not.
    int battlesToLose = 0;
    // The next this many attacks are lost on the way to the server: the
    // button takes the click, no battle comes, the dialog stays.
    int attacksLost = 0;
    // Seconds until the game's first-attack number moves on by itself (the
    // event window opening); -1: never.
    int firstAttackMovesIn = -1;
    // The top-right toolbar is unfolded.
    bool toolbarOpen = true;
    // The toolbar is the whole game's (its news icon, the mines' button):
    // the family neither paints it nor takes its clicks.
    bool gameToolbar = false;

    // ---- the party list of a party target ----
    PartyState party;
    int partyTarget = -1;  // the target whose party list is up

    // ---- the festival event ----
    bool festivalOn = false;
    int festivalLook = 0;     // which of the icon's three looks
    int festivalShowsIn = 0;  // seconds until the icon shows (the top bar loads)
    ScreenPoint festivalIconAt{300, 40};
    // The event map takes this long to load after the icon's click.
    int eventLoadMs = 800;
    bool bonusOffered = false;
    std::vector<FestivalNpc> festivalNpcs;
    int openNpc = -1;

    // The whole game's clock: the minute the dungeon events last opened, the
    // time the next order comes back, the last second counted.
    int eventOpenedAt = -1;
    std::int64_t nextOrderAt = 0;

    // Outcome.
    int battles = 0, battlesLost = 0, freeOrdersSpent = 0, bonusesTaken = 0;
    int areasOpened = 0, areaExits = 0;
    int partyBattles = 0;
    std::vector<int> stagesAttacked;  // the stage of every attack, in order
    std::vector<int> dialogsOpened;   // the target of every dialog opened, in order
};

using DungeonFamily = PageFamily<DungeonState>;
std::unique_ptr<DungeonFamily> MakeDungeonFamily();
// A second of game time: the cooldown, a battle, the NPCs loading, the
// festival icon, the party. True when anything changed.
bool DungeonSecond(DungeonState& s);

}  // namespace zrv::sim
