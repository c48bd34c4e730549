// Pirate fight (抗击海盗, section 惊涛骇浪), special step 103.
//
// The game holds a timed pirate event at 16:00 and at 21:30; the scheduler
// starts this task inside the window of the time the player chose while its
// done-today mark is clear. The task opens the event, inspires the troops,
// waits for the fight to start and then, until the fight is over or its
// time is up, attacks the first wanted ship that shows (the flagship first,
// then ship 8 down to ship 1), paying gold to clear the attack cooldown when
// the player allows it. Afterwards it collects the reward.
#pragma once

#include <array>
#include <cstdint>

#include "tasks/campaign.h"
#include "tasks/toolkit.h"

namespace zrv {

namespace pirate_fight {

// The event's icon, searched over the whole screen.
inline constexpr TriplePattern PirateEventIcon{{0xBC7F68, 0xF0A67D, 0x7E5038}, {0, 0, 900, 600}};
// The event screen is shown.
inline constexpr ColourProbe PirateBattleMark{209, 53, 211, 56, 0xFFFFFF, 0};
inline constexpr ScreenPoint InspireButton{50, 310};
// 20 or more pixels while the fight has not started.
inline constexpr ColourProbe CountdownProbe{65, 225, 78, 239, 0x00FFFF, 0};
// The fight is over once it reads 0 ... 8.
inline constexpr ReadingRect FightNumber{65, 226, 39, 18, 0xFFFFFF};
// The attack cooldowns: the first can be cleared with gold; while neither
// reads, the ships can be attacked.
inline constexpr ReadingRect CooldownNumbers[2] = {{68, 207, 38, 15, 0xFFFFFF}, {68, 185, 38, 15, 0xFFFFFF}};
inline constexpr ScreenPoint CooldownClearButton{117, 214};
// Confirms the gold payment (the battle checks' own point).
inline constexpr ScreenPoint CooldownClearConfirm = battle::CooldownClearConfirm;
inline constexpr Area ShipSearchArea{500, 180, 980, 540};
inline constexpr ScreenPoint EventExit{947, 575};
// 60 or more pixels: the reward shows.
inline constexpr ColourProbe RewardProbe{475, 393, 541, 408, 0xB0FFFF, 0};
inline constexpr ScreenPoint RewardButton{507, 400};

// Ships 1 ... 8 (keys 船1 ... 船8), then the flagship (攻打旗舰).
inline constexpr int kShipCount = 8;
inline constexpr int kFlagship = 8;
inline constexpr std::array<ColourTriple, kShipCount + 1> ShipTriples{{
    {0x2A4B2A, 0x213221, 0x625D4B},
    {0xEA9D72, 0x945A29, 0xEA9D72},
    {0x5C4032, 0x845C4A, 0x79624A},
    {0x7089BA, 0xCA5A1D, 0x536493},
    {0x947633, 0x574720, 0x29130A},
    {0xB5C9E8, 0x665C68, 0xDEDEF6},
    {0x353118, 0x88703E, 0x98823F},
    {0xE14138, 0x974223, 0xBE2E2B},
    {0x681E18, 0x845443, 0x846530},
}};

inline constexpr int kIconSearches = 10;
inline constexpr int kCountdownPixels = 20;
inline constexpr int kStartChecks = 60;
inline constexpr int kFightOverAtMost = 8;
inline constexpr int kRewardPixels = 60;
inline constexpr int kRewardChecks = 60;
// The fight ends at 16:08 and at 21:38.
inline constexpr int kEndHours[2] = {16, 21};
inline constexpr int kEndMinutes[2] = {8, 38};
// However the clock reads, the fight loop never runs longer than the
// event's longest fight and some.
inline constexpr std::uint32_t kFightLoopLimitMs = 10 * 60 * 1000;

}  // namespace pirate_fight

// Special step 103.
void PirateFight(TaskContext& ctx);
// The done-today mark, as the scheduler looks at it, and its daily clearer.
bool PirateFightDoneToday(const TaskMarks& marks);
void ClearPirateFightDone(TaskMarks& marks);

}  // namespace zrv
