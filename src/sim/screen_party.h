// The party pages of the dungeons: after a dungeon's attack button the list
// of four open parties over the target's dialog; a party joined or created,
// with its members; the party's battle and its two result pages; the
// attack cooldown beside the portrait, which gold clears.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "sim/pages.h"

namespace zrv::sim {

struct PartyRowState {
    bool present = true;
    std::vector<int> name{2, 6, 0, 5};  // the party's name in glyph columns
    int members = 2;
    int capacity = 5;
    bool leaderStarts = true;  // the leader starts the battle a few seconds after a join
};

struct PartyState {
    std::array<PartyRowState, 4> rows{};
    bool listOffered = true;  // a target's dialog is up: its attack button opens the list
    bool readyShown = true;
    int cooldownSeconds = 0;  // until the attack cooldown is over; < 0: never
    int gold = 0;
    bool clearMarkShown = false;  // which of the two cooldown-clear buttons is up
    bool createRefused = false;
    int ownCapacity = 5;
    int ownMembersAtStart = 1;
    // While a call for members is fresh, a player joins a created party
    // every so many seconds (0: nobody joins); without a call nobody knows
    // the party is there.
    int memberEverySeconds = 0;
    int pairHiddenAfterSeconds = -1;
    bool startAllowed = true;
    int battleSeconds = 8;
    // The game's own bookkeeping.
    int joinedRow = -1;
    bool created = false;
    int ownMembers = 0;
    int secondsSinceCreated = 0;
    int leaderCountdown = 0;
    int recruitGreySeconds = 0;
    int callFreshSeconds = 0;
    bool playbackLoading = false;  // the battle's playback shows its skip buttons at the next second
    bool startPressed = false;
    bool battling = false;
    int battleLeft = 0;
    bool resultShown = false;
    bool cooldownCleared = false;
    // Outcome.
    int lastJoinedRow = -1;
    int partiesCreated = 0;
    bool started = false;
    int battles = 0;
    int recruits = 0;
    bool left = false;
    bool cancelled = false;
    int goldPaid = 0;
};

using PartyFamily = PageFamily<PartyState>;
std::unique_ptr<PartyFamily> MakePartyFamily();
// The party's pages, for a family that opens the list itself (a dungeon's
// attack button): its city page and the target dialog behind the list
// ("target-dialog") are the opener's to show.
std::vector<Page<PartyState>> PartyPages();
// A second of game time: the cooldown runs down, members join, the leader
// starts, a battle plays on. True when anything changed.
bool PartySecond(PartyState& s);
// The party's battle or its first result page is up (the top bar's numbers
// are hidden).
bool PartyInBattle(const PartyState& s);

}  // namespace zrv::sim
