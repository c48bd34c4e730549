// Talent search (寻访), main-loop step 27.
//
// The game's talent search shows four candidates at a time; one is
// recruited by the button above it, or the four are refreshed. The task
// spends the free searches looking for merchants (商贾) and for up to three
// chosen purple-named women ([紫色对象], [紫色对象2], [紫色对象3]), known by
// the column signatures of their names. It keeps its own schedule in the
// profile file: [寻访] 执行时间 holds a time, and the task runs only once
// 7800 s have passed since it, except on its first call after program start.
#pragma once

#include <array>
#include <cstdint>

#include "tasks/toolkit.h"

namespace zrv {

namespace talent_search {
inline constexpr ScreenPoint EntryPoint{578, 552};
inline constexpr ScreenPoint SearchMenuPoint{522, 268};
inline constexpr ColourProbe SearchWindowMark{525, 248, 530, 252, 0x19D8FA, 0};
inline constexpr ScreenPoint SearchTab{258, 398};
// A pair: the free searches left, then their maximum.
inline constexpr ReadingRect FreeSearches{463, 466, 32, 15, 0x4CEF20};
// The timer, H:MM:SS read as one number: in green while the free searches
// refill, in yellow otherwise.
inline constexpr ReadingRect RefillTimer{770, 466, 55, 17, 0x00FF00};
inline constexpr ReadingRect YellowTimer{770, 466, 55, 17, 0xFFFF33};
// The four candidates' names: in the purple of the purple names, or, when
// merchants are looked for, by brightness.
inline constexpr std::array<ReadingRect, 4> CandidateNames{{
    {402, 278, 92, 17, 0xFF0099},
    {538, 278, 92, 17, 0xFF0099},
    {668, 278, 92, 17, 0xFF0099},
    {798, 278, 92, 17, 0xFF0099},
}};
inline constexpr int kNameBrightness = 400;
inline constexpr std::array<ScreenPoint, 4> RecruitButtons{{{460, 230}, {580, 230}, {720, 230}, {850, 230}}};
// After a purple target's recruit button.
inline constexpr std::array<ScreenPoint, 2> PurpleFollowUp{{{480, 480}, {810, 480}}};
inline constexpr ScreenPoint RefreshButton{576, 478};
inline constexpr ScreenPoint RefreshConfirm{455, 352};
// Close the search, then the window.
inline constexpr std::array<ScreenPoint, 2> ClosePoints{{{900, 530}, {939, 575}}};
}  // namespace talent_search

// The schedule: seconds from the time kept in [寻访] 执行时间 to the next run.
inline constexpr std::int64_t kTalentSearchInterval = 7800;
inline constexpr int kFreeSearchReadings = 10;
inline constexpr int kSearchAttempts = 20;

// The candidates' scan: whether one was recruited, and whether any name
// showed at all.
struct CandidateScanResult {
    bool found = false;
    bool anyShown = false;
};

// Main-loop step 27.
void TalentSearch(TaskContext& ctx);
// Scans the four candidates once and recruits the first wanted one.
CandidateScanResult CandidateScan(TaskContext& ctx);
// A timer reading (the digits of H:MM:SS as one number) in seconds.
std::int64_t TimerSeconds(int reading);

// The daily reset's part: the free searches are looked at again.
void ClearSearchDone(TaskMarks& marks);

}  // namespace zrv
