// The clock-driven battles' screen records against the game's published
// layout, value by value, as literals.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/record_values.h"
#include "tasks/city_battle.h"

namespace zrv {
namespace {

using namespace zrv::testing;

template <std::size_t N>
Values Points(const std::array<ScreenPoint, N>& points) {
    Values v;
    for (const ScreenPoint& p : points) {
        v.push_back(p.x);
        v.push_back(p.y);
    }
    return v;
}

TEST(BattlesRecords, CityBattle) {
    using namespace city_battle;
    Check({
        {"event icon", Pattern(EventIcon), {0xCF675B, 0xA0372C, 0xB03E32, 300, 30, 820, 139}},
        {"registered number", Rect(RegisteredNumber), {490, 277, 50, 12, 0x00FFFF, 0}},
        {"running number", Rect(RunningNumber), {200, 80, 80, 20, 0x99FF33, 0}},
        {"over number", Rect(OverNumber), {808, 573, 37, 13, 0xFFFF66, 0}},
        {"level points", Points(LevelPoints), {339, 350, 500, 350, 650, 350}},
        {"level text area", AreaOf(LevelTextArea), {390, 280, 612, 302}},
        {"level text colour", {LevelTextColour}, {0xCFE7E9}},
        {"refusal counts", {RefusalCounts[0], RefusalCounts[1]}, {787, 769}},
        {"refusal points", Points(RefusalPoints), {518, 353, 518, 323}},
        {"exit point", P(ExitPoint), {950, 570}},
        {"rally button", P(RallyButton), {326, 576}},
        {"start points", Points(StartPoints), {456, 328, 456, 352}},
        {"battle counter", Rect(BattleCounter), {120, 73, 80, 30, 0xCFE7E9, 0}},
        {"battle menu point", P(BattleMenuPoint), {680, 495}},
        {"upgrade points",
         Points(UpgradePoints),
         {355, 159, 455, 159, 555, 159, 355, 182, 455, 182, 555, 182, 355, 208}},
        {"route points", Points(RoutePoints), {355, 276, 455, 276, 555, 276}},
        {"enter point", P(EnterPoint), {489, 473}},
        {"battle over pixel", Probe(BattleOverPixel), {500, 350, 501, 351, 0x2817EB}},
        {"reward points", Points(RewardPoints), {540, 440, 500, 380, 600, 380}},
        {"icon searches, readings",
         {kIconSearches, kStatusReadings, kCounterReadings, kRallyEverySeconds},
         {10, 30, 60, 30}},
    });
}

}  // namespace
}  // namespace zrv
