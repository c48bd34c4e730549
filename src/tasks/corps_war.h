// Corps war (军团战), main-loop step 20, which the loop runs in the hours 19
// and 20.
//
// Looks for the corps-war icon at the place the player configured among the
// top-right event icons, enters the war, and fights: presses the attack
// button while either gate's counter shows a number above 0, inspires from
// a budget, and leaves when the battle timer reads 3 or less; then skips the
// playback until the city view is back. The inspire budget lives in the
// runtime settings record and is spent there, shared by every war until the
// settings are loaded again.
#pragma once

#include <array>

#include "tasks/party.h"
#include "tasks/toolkit.h"

namespace zrv {

namespace corps_war {

// The icon's place for [军团战] 军团号 1 ... 5: present when at least
// kIconPixels of its colour lie in its area.
struct CorpsWarIcon {
    Area area;
    ScreenPoint clickPoint;
};
inline constexpr std::array<CorpsWarIcon, 5> CorpsWarIcons{{
    {{902, 84, 949, 119}, {923, 102}},
    {{952, 84, 999, 119}, {973, 102}},
    {{852, 122, 899, 157}, {873, 139}},
    {{902, 122, 949, 157}, {923, 134}},
    {{952, 122, 999, 157}, {973, 136}},
}};
inline constexpr Colorref IconColour = 0xB0FFFF;
inline constexpr int kIconPixels = 60;

// The war's screen: the red of its map over the event icons' corner.
inline constexpr Area RedArea{852, 86, 999, 180};
inline constexpr Colorref RedColour = 0x0000FF;
inline constexpr int kRedPixels = 100;
inline constexpr ReadingRect BattleTimer{500, 82, 40, 16, 0xCFE7E9, 0};
// Pairs; the first number of each counts.
inline constexpr ReadingRect LeftCounter{260, 110, 86, 16, 0x99FFFF, 0};
inline constexpr ReadingRect RightCounter{660, 110, 86, 16, 0x99FFFF, 0};
inline constexpr ScreenPoint AttackButton{938, 82};
inline constexpr ScreenPoint InspireButton{44, 190};
// The playback is skipped at the party battle's points.
inline constexpr const std::array<ScreenPoint, 2>& PlaybackSkipPoints = party_points::kBattleSkipPoints;
inline constexpr ReadingRect CityBar{126, 13, 106, 16, 0xDAF3F3, 0};

inline constexpr int kRedChecks = 30;
inline constexpr int kBattlePasses = 1200;
// After an inspire, this many passes go by before the next.
inline constexpr int kInspireCountdown = 26;
// The battle ends for the task at this timer reading or below.
inline constexpr int kTimerEndsAt = 3;
inline constexpr int kSkipRounds = 200;

}  // namespace corps_war

// Main-loop step 20.
void CorpsWar(TaskContext& ctx);
// The war itself, once its screen shows (CorpsWar calls it).
void CorpsWarBattle(TaskContext& ctx);

}  // namespace zrv
