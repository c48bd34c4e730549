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

#include <cstdint>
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
    int iconInSeconds = 0;  // standing alone: the icon shows this many seconds late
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
    int reinviteSeconds = 60;          // a dismissed start dialog comes again
    int counterLoadSeconds = 8;        // the battle screen's counters show after this
    int menuReadySeconds = 2;          // and its menu takes clicks this much later
    std::uint32_t panelLoadMs = 2500;  // the event page's numbers show this long after it opens
    int battleSeconds = 180;           // the player's fight lasts this long (-1: never ends)
    // Shown.
    bool registered = false;
    int level = -1;
    int messageStep = 0;  // 1, 2: the refusal's two prompts
    bool textShown = false;
    bool panelShown = false;
    int menuIn = 0;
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

// ---- the plunder war ----
struct PlunderWarState {
    // In the full game the war comes at 13:00 every day for an hour, its
    // icon at the first place from 12:55 with the minutes left under it.
    bool scheduled = false;
    // Where the icon shows: 0 the first place, 1 and 2 the places below it
    // on the right, -1 nowhere.
    int place = 0;
    // The number under the icon (minutes until the war); -1: none (the war
    // is on). Only the first place and the second place below show one.
    int minutesLeft = -1;
    bool entryRefused = false;       // a popup answers the entry (the war is full)
    int entryLoadSeconds = 18;       // the event's map and entry number show after this
    bool entryNumberHidden = false;  // the entry number never shows (the map works)
    int pace = 4;                    // the pace number shown (-1: none)
    int troops = 20;                 // a route's number after sending
    int warSeconds = 90;             // the result shows this long after the entry (-1: never)
    int cityLoadSeconds = 2;         // the city view is back this long after the result
    // Shown.
    int entryIn = 0;
    int mapIn = 0;      // the map takes clicks this many seconds after the entry number shows
    int selected = -1;  // the route whose first point was clicked
    int routeNumber = -1;
    int warLeft = 0;
    bool resultShown = false;
    int cityIn = 0;
    int doneDay = 0;  // the full game: the day the player's war ended (its icon goes)
    // Outcome.
    int entries = 0;
    std::vector<int> sends;  // routes the troops were sent along, in order
    int results = 0;
};
using PlunderWarFamily = PageFamily<PlunderWarState>;
std::unique_ptr<PlunderWarFamily> MakePlunderWarFamily();

// ---- the corps war ----
struct CorpsWarState {
    // In the full game the war has two rounds an evening, 19:00 to 19:15
    // and 20:30 to 20:45; its icon shows during them.
    bool scheduled = false;
    int iconPlace = 2;          // the icon's place among the event icons, 1 ... 5 (0: none)
    bool entryRefused = false;  // a popup answers the entry (not in a corps)
    int redLoadMs = 1500;       // the war's map shows this long after the entry (-1: never)
    int timerLoadMs = 2000;     // and its timer and counters this much later
    int timer = 120;            // the battle timer (seconds left; 0: not started, -1: unreadable)
    int left = 6, right = 4;    // the gates' counters (attacks that still count)
    int playbackRounds = 2;     // skip rounds until the city view is back
    // Shown.
    bool onWar = false;
    bool redShown = false;
    bool timerShown = false;
    bool playback = false;
    int skipStep = 0;  // 0: the first skip point next, 1: the second
    int roundsLeft = 0;
    int attacksAtEntry = 0;  // the attacks before this war
    // Outcome.
    int entries = 0;
    int attacks = 0;
    std::vector<int> inspiredAt;  // the timer at each inspire
    int skips = 0;
    bool backInCity = false;
};
using CorpsWarFamily = PageFamily<CorpsWarState>;
std::unique_ptr<CorpsWarFamily> MakeCorpsWarFamily();

}  // namespace zrv::sim
