// The pirate event (抗击海盗): held every day at 16:00 and at 21:30. Its icon
// shows on the city view from ten minutes before; clicking it before the
// hour brings a notice, from the hour on the event screen. The screen counts
// down to the fight (a yellow clock), then shows the pirate fleet left (a
// white number) and the pirate ships, each kind drawn as a colour triple on
// the sea. Attacking a ship starts the attack cooldown (a white number,
// which gold clears through a payment dialog); a ship sunk now and then
// costs a repair time (a second number, not clearable). The fight is over
// once fewer than nine ships are left, or at eight minutes past the start.
// The ships sail in during the fight's first second and take no attack
// until they are in place. The event's exit hands the fight's score in and
// leads to the harbour (the city button leaves the screen too, without
// handing anything in). A player who attacked and handed the score in finds
// the reward on the city view a few seconds after the fight is over and the
// screen is left; collected, it shows what it held until the city button is
// pressed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "sim/pages.h"

namespace zrv::sim {

// The event's two starts a day, 16:00 and 21:30.
std::vector<std::pair<int, int>> PirateSessions();

struct PirateState {
    // The event's starts in the day (hour, minute).
    std::vector<std::pair<int, int>> sessions = PirateSessions();
    bool iconHidden = false;
    int iconLateSeconds = 0;  // the icon shows this long into the hour (0: ten minutes before)
    std::uint32_t screenLoadMs = 1500;
    // The fight begins this long after the start and ends this long after
    // it at the latest.
    int countdownSeconds = 60;
    int fightMinutes = 8;
    int fleet = 30;      // pirate ships at the start of a fight
    int hitsToSink = 2;  // attacks that sink a ship
    // The kinds of ship on the sea during the fight: 0 ... 7 are ships 1 ...
    // 8, 8 the flagship.
    std::vector<int> kinds{0, 1, 2, 3, 4, 5, 6, 7, 8};
    int cooldownSeconds = 12;
    // Every this many attacks the player's ship is sunk and under repair
    // for repairSeconds (0: never).
    int sunkEvery = 0;
    int repairSeconds = 8;
    bool fleetHidden = false;      // the fleet number never reads
    bool standardPayment = false;  // the payment asks in the standard popup
    int rewardSeconds = 4;
    // Shown.
    long long session = -1;  // day * 10 + index of the event under way
    bool iconShown = false;
    bool early = false;  // the event is announced, not begun
    bool counting = false, fighting = false, over = false;
    bool inPlace = false;       // the ships have sailed in (a second into the fight)
    bool screenReady = false;   // the screen's mark shows
    bool buttonsReady = false;  // ... and its buttons answer
    int left = 0;               // the fleet
    std::array<int, 9> hits{};
    int cooldown = 0, repair = 0;
    bool inFlight = false;  // an attack on its way to the server
    bool won = false;       // the fleet was beaten a moment ago
    // The attack was answered a moment ago (game seconds still to go): a
    // click that was on its way meanwhile is taken and does nothing.
    int lateClick = 0;
    bool attackedThisSession = false;
    bool leftByExit = false;  // the fight's score handed in
    std::int64_t overUnix = 0;
    bool rewardDue = false, rewardShown = false, rewardReady = false;
    // Outcome.
    int entered = 0;
    int notices = 0;  // the not-yet-begun notice confirmed
    int inspirations = 0;
    std::vector<int> attacked;  // kinds, in order
    int repeats = 0;            // clicks on a ship while its attack was on its way
    int sunk = 0;
    int cleared = 0;  // cooldowns cleared with gold
    int paymentsRefused = 0;
    int fightsWon = 0, fightsTimedOut = 0;
    int rewards = 0;
};
using PirateFamily = PageFamily<PirateState>;
std::unique_ptr<PirateFamily> MakePirateFamily();
void RegisterPiratesScreens(SimGame& game);

}  // namespace zrv::sim
