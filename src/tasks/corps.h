// Two daily contributions to the player's corps (军团): the technology
// donation (main-loop step 33) gives to the technology chosen in [军团科技],
// or, once that one is complete, to every other one not yet complete; the
// resource donation (main-loop step 29) opens the corps resource chosen in
// [军团资源] on the country map and presses its donate button as many times
// as its counter allows. Each runs once a day.
//
// The corps panel is the one the start-up checks open (tasks/start_checks.h):
// its menu point and panel number are theirs.
#pragma once

#include <array>

#include "tasks/start_checks.h"
#include "tasks/toolkit.h"

namespace zrv {

// ---- screen records ----
namespace corps {
inline constexpr ScreenPoint CorpsMenuPoint = start_checks::kCorpsMenuPoint;
inline constexpr ReadingRect CorpsPanelNumber = start_checks::kCorpsPanelNumber;
inline constexpr ScreenPoint TechnologyTab{375, 160};
// Options 1 ... 6 of [军团科技]: 等级, 征税, 战功, 资源, 威望, 贸易.
inline constexpr std::array<ScreenPoint, 6> TechnologyPoints{
    {{238, 252}, {312, 252}, {382, 252}, {462, 252}, {526, 252}, {602, 252}}};
// The chosen technology's progress; 100 or more is complete.
inline constexpr ReadingRect TechnologyValue{732, 342, 50, 16, 0x4CEF20};
// The donate button, the donation in its dialog, then (after the popup's
// confirmation) the result's button.
inline constexpr std::array<ScreenPoint, 3> DonateSteps{{{606, 474}, {585, 286}, {436, 363}}};
inline constexpr ScreenPoint MapMenuPoint{943, 482};
inline constexpr ColourProbe MapWindowMark{474, 295, 520, 305, 0xDAF3F3, 0};
// Options 1 ... 7 of [军团资源]: 马腾银矿, 刘表银矿, 公孙瓒银矿, 马腾农场,
// 刘璋农场, 袁术农场, 董卓农场.
inline constexpr std::array<ScreenPoint, 7> ResourcePoints{
    {{379, 127}, {721, 399}, {601, 122}, {376, 222}, {500, 388}, {797, 329}, {500, 283}}};
// A pair: the donations left, then the day's maximum.
inline constexpr ReadingRect ResourceCounter{466, 295, 60, 18, 0xCFE7E9};
inline constexpr ScreenPoint ResourceDonateButton{607, 229};
inline constexpr ScreenPoint ResourceClosePoint{638, 183};
}  // namespace corps

inline constexpr int kTechnologyComplete = 100;
inline constexpr int kTechnologyReadings = 10;
inline constexpr int kResourceCounterReadings = 10;

// Main-loop step 33.
void CorpsTechDonation(TaskContext& ctx);
// Main-loop step 29.
void CorpsResourceDonation(TaskContext& ctx);

// The daily reset's parts.
void ClearTechDonated(TaskMarks& marks);
void ClearResourceDonated(TaskMarks& marks);

}  // namespace zrv
