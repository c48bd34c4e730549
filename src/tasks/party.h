// Parties (队伍) of the party caves and corps dungeons: after a dungeon's
// attack button the game lists four open parties. JoinParty joins one of
// them (optionally only one named after the player's country or corps);
// when none can be joined and creation is allowed, CreateParty opens a party
// and waits for members. WaitPartyBattle follows the party's battle until
// the normal screen is back.
#pragma once

#include <array>

#include "tasks/toolkit.h"

namespace zrv {

// ---- screen records ----

// The four rows of the party list.
namespace party_rows {
struct PartyRow {
    ScreenPoint joinPoint;
    ReadingRect nameArea;  // read with a brightness threshold
};
inline constexpr int kRowCount = 4;
inline constexpr std::array<PartyRow, kRowCount> kRows{{
    {{580, 210}, {543, 226, 59, 16, 0, 500}},
    {{580, 273}, {543, 291, 59, 16, 0, 500}},
    {{580, 338}, {543, 356, 59, 16, 0, 500}},
    {{580, 404}, {543, 421, 59, 16, 0, 500}},
}};
}  // namespace party_rows

// The party window's other points and areas.
namespace party_points {
// A number above 0 once the list is shown.
inline constexpr ReadingRect kListReadyNumber{280, 258, 33, 12, 0xCFE7E9};
// The party's members as a pair (current, capacity).
inline constexpr ReadingRect kMembersPair{732, 182, 30, 20, 0x4CEF20};
inline constexpr ScreenPoint kListClosePoint{800, 120};
inline constexpr ScreenPoint kCreatePoint{727, 477};
// Starts the party's battle; pressed again after a failed start to leave.
inline constexpr ScreenPoint kActionPoint{777, 477};
// Asks for members.
inline constexpr ScreenPoint kRecruitPoint{320, 479};
// Gives up the party.
inline constexpr ScreenPoint kCancelPoint{417, 477};
// Clicked in turn while the party's battle is played back.
inline constexpr std::array<ScreenPoint, 2> kBattleSkipPoints{{{818, 577}, {977, 577}}};
}  // namespace party_points

// The dungeon battles' places the party list shares (the attack cooldown
// is the campaign's battle check).
namespace party_battle {
// Closes a target's dialog (the attack dialog under the party list).
inline constexpr ScreenPoint kTargetDialogClosePoint{639, 186};
}  // namespace party_battle

inline constexpr int kListReadyReads = 10;
inline constexpr int kMembersReads = 30;
inline constexpr int kPartyBattleSkipRounds = 200;

// Joins a party of the open list (payGold: pay to clear the attack
// cooldown; cave: a party cave rather than a corps dungeon). 1 normally,
// also when nothing could be joined; CreateParty's result when it created
// one.
int JoinParty(TaskContext& ctx, bool payGold, bool cave);
// Opens a party and waits for members: 0 when the game refused it or its
// member count never read, else 1. The windows are closed whenever it
// gives up.
int CreateParty(TaskContext& ctx, bool cave);
// Follows a party's battle: 1 when it ran and the normal screen is back,
// 0 when it never started or never ended.
int WaitPartyBattle(TaskContext& ctx);

}  // namespace zrv
