// The clock-driven battles of the top bar: the city battle (城池争夺战) with
// its registration, start dialogs, battle menu and reward; the plunder war
// (掠夺战) with its icon at one of three places, the event's troops and
// result; the corps war (军团战) with its icon among the event icons, the
// attack counters, the battle timer and the playback.
//
// Standing alone a family follows the state a test sets (counters count
// down with game time); in the full game each follows the clock: the
// events come at their hours every day (see screen_battles.cpp).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/pages.h"

namespace zrv::sim {

// ---- the city battle ----
struct CityBattleState {
    // In the full game the phases follow the clock: registration from noon,
    // the battle at 20:00, over at 20:30, the icon gone at 22:00.
    bool scheduled = false;
    bool iconShown = true;
    enum class Phase { Registration, Running, Over };
    Phase phase = Phase::Registration;
    // Standing alone: the battle starts this many game seconds from now
    // (-1: not by itself).
    int startInSeconds = -1;
    int registeredCount = 12;  // the players registered so far (shown)
    // The registration's answer: 0 accepted, else the pixel count of its
    // refusal text (the game's texts give 787 and 769).
    int refusalText = 0;
    int acceptText = 300;  // the pixel count of the accepted text
    // Which start dialog the battle shows: 771 or 763 pixels of its text.
    int dialogKind = 771;
    int reinviteSeconds = 60;    // a dismissed start dialog comes again
    int counterLoadSeconds = 3;  // the battle screen's counters show after this
    int battleSeconds = 180;     // the player's fight lasts this long (-1: never ends)
    // Shown.
    bool registered = false;
    int level = -1;
    int messageStep = 0;  // 1, 2: the refusal's two prompts
    bool textShown = false;
    bool dialogUp = false;
    int dialogIn = 0;
    bool inBattle = false;
    int counterIn = 0;
    bool menuOpen = false;
    bool fighting = false;
    int fightLeft = 0;
    bool over = false;
    // Outcome.
    std::vector<int> levels;  // levels registered at
    int refusals = 0;
    int rallies = 0;
    int declines = 0;
    int upgrade = -1;
    int route = -1;
    int entered = 0;
    int rewardChoice = 0;  // 0 free, 1 20 gold, 2 100 gold
    int rewards = 0;
    int exits = 0;
};
using CityBattleFamily = PageFamily<CityBattleState>;
std::unique_ptr<CityBattleFamily> MakeCityBattleFamily();

}  // namespace zrv::sim
