// The clock-driven battles' screen records against the game's published
// layout, value by value, as literals.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/record_values.h"
#include "tasks/city_battle.h"
#include "tasks/corps_war.h"
#include "tasks/plunder_war.h"

namespace zrv {
namespace {

using namespace zrv::testing;

// Flattens the points to x, y, x, y in array order, so N points give 2N values and both their
// order and their count are compared. LevelPoints has three points and becomes 339, 350, 500, 350,
// 650, 350. A point added to a record lengthens the result, and its row no longer matches.
template <std::size_t N>
Values Points(const std::array<ScreenPoint, N>& points) {
    Values v;
    for (const ScreenPoint& p : points) {
        v.push_back(p.x);
        v.push_back(p.y);
    }
    return v;
}

// The expected literals do not refer to the header's constants, so a changed constant fails here
// until its row is changed too.
TEST(BattlesRecords, CityBattle) {
    using namespace city_battle;
    // In a Rect row the third and fourth numbers cannot be a far corner: 50, 12 in the registered
    // number are less than its start of 490, 277. An AreaOf row such as 390, 280, 612, 302 does
    // run from one corner to the other.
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

TEST(BattlesRecords, PlunderWar) {
    using namespace plunder_war;
    // Four numbers for each route, first point before second, so five routes make one list of 20.
    // Route 1 is 596, 38, 168, 321 and route 2 starts at the fifth number, 683.
    Values routes;
    for (const PlunderRoute& r : PlunderRoutes) {
        routes.push_back(r.first.x);
        routes.push_back(r.first.y);
        routes.push_back(r.second.x);
        routes.push_back(r.second.y);
    }
    // Constants that share a row are matched by position: kEnterAtMost is 2, kResendAtMost 5 and
    // kFastPaceAbove 3. Reordering one list without the other fails the row even when no constant
    // has changed.
    Check({
        {"routes 1 ... 5", routes, {596, 38,  168, 321, 683, 100, 256, 361, 772, 135,
                                    345, 417, 858, 180, 426, 458, 939, 229, 510, 510}},
        {"icon colour and pixels", {IconColour, kIconPixels}, {0xB0FFFF, 61}},
        {"icon, first place", AreaOf(IconFirstPlace), {850, 131, 897, 165}},
        {"icon, watch place 1", AreaOf(IconWatchPlace1), {949, 191, 990, 220}},
        {"icon, watch place 2", AreaOf(IconWatchPlace2), {949, 245, 990, 274}},
        {"icon number 1", Rect(IconNumber1), {850, 167, 48, 17, 0xFFFFFF, 0}},
        {"icon number 2", Rect(IconNumber2), {950, 282, 40, 14, 0xFFFFFF, 0}},
        {"event entry", P(EventEntry), {872, 150}},
        {"entry number", Rect(EntryNumber), {69, 228, 16, 12, 0x67DC6D, 0}},
        {"pace number", Rect(PaceNumber), {83, 140, 33, 12, 0x67DC6D, 0}},
        {"route number", Rect(RouteNumber), {70, 183, 39, 13, 0x67DC6D, 0}},
        {"result probe", AreaOf(ResultProbe), {475, 388, 541, 403}},
        {"result pixels", {kResultPixels}, {60}},
        {"result button", P(ResultButton), {507, 395}},
        {"city bar", Rect(CityBar), {126, 13, 106, 16, 0xDAF3F3, 0}},
        {"thresholds", {kEnterAtMost, kResendAtMost, kFastPaceAbove}, {2, 5, 3}},
        {"bounds", {kEntryReadings, kBattlePasses, kCityReadings}, {20, 720, 60}},
    });
}

TEST(BattlesRecords, CorpsWar) {
    using namespace corps_war;
    // Six numbers for each icon: the four of its area, then its click point. Icon 1 is 902, 84,
    // 949, 119 with the click at 923, 102, inside that area.
    Values icons;
    for (const CorpsWarIcon& i : CorpsWarIcons) {
        for (long long v : AreaOf(i.area)) icons.push_back(v);
        icons.push_back(i.clickPoint.x);
        icons.push_back(i.clickPoint.y);
    }
    // The icon pixel count is 60 here and 61 in the plunder war although the colour is the same,
    // so the two rows are not interchangeable. The city bar has the same six numbers in both
    // tests.
    Check({
        {"icons 1 ... 5", icons, {902, 84,  949, 119, 923, 102, 952, 84,  999, 119, 973, 102, 852, 122, 899,
                                  157, 873, 139, 902, 122, 949, 157, 923, 134, 952, 122, 999, 157, 973, 136}},
        {"icon colour and pixels", {IconColour, kIconPixels}, {0xB0FFFF, 60}},
        {"red area", AreaOf(RedArea), {852, 86, 999, 180}},
        {"red colour and pixels", {RedColour, kRedPixels}, {0x0000FF, 100}},
        {"battle timer", Rect(BattleTimer), {500, 82, 40, 16, 0xCFE7E9, 0}},
        {"left counter", Rect(LeftCounter), {260, 110, 86, 16, 0x99FFFF, 0}},
        {"right counter", Rect(RightCounter), {660, 110, 86, 16, 0x99FFFF, 0}},
        {"attack button", P(AttackButton), {938, 82}},
        {"inspire button", P(InspireButton), {44, 190}},
        {"playback skip points", Points(PlaybackSkipPoints), {818, 577, 977, 577}},
        {"city bar", Rect(CityBar), {126, 13, 106, 16, 0xDAF3F3, 0}},
        {"bounds", {kRedChecks, kBattlePasses, kInspireCountdown, kTimerEndsAt, kSkipRounds}, {30, 1200, 26, 3, 200}},
    });
}

}  // namespace
}  // namespace zrv
