// The pirate fight's and the soul star chart's screen records against the
// game's published layout, value by value, as literals.
#include <gtest/gtest.h>
#include <vector>

#include "support/record_values.h"
#include "tasks/pirate_fight.h"
#include "tasks/soul_star.h"

namespace zrv {
namespace {

using namespace zrv::testing;

// Each row gives a label, the record flattened to plain numbers by a helper, and the numbers
// expected. A deliberate change to a record has to be repeated here, in the order its helper lists
// the fields.
TEST(PirateSoulRecords, PirateFight) {
    using namespace pirate_fight;
    // The row for the fight's end interleaves hour and minute for the two pirateTime choices: {16,
    // 8, 21, 38} is 16:08 for choice 0 and 21:38 for choice 1.
    Check({
        {"PirateEventIcon", Pattern(PirateEventIcon), {0xBC7F68, 0xF0A67D, 0x7E5038, 0, 0, 900, 600}},
        {"PirateBattleMark", Probe(PirateBattleMark), {209, 53, 211, 56, 0xFFFFFF}},
        {"inspire button", P(InspireButton), {50, 310}},
        {"countdown probe", Probe(CountdownProbe), {65, 225, 78, 239, 0x00FFFF}},
        {"countdown pixels", {kCountdownPixels}, {20}},
        {"fight number", Rect(FightNumber), {65, 226, 39, 18, 0xFFFFFF, 0}},
        {"fight over at most", {kFightOverAtMost}, {8}},
        {"cooldown number, first read", Rect(CooldownNumbers[0]), {68, 207, 38, 15, 0xFFFFFF, 0}},
        {"cooldown number, second read", Rect(CooldownNumbers[1]), {68, 185, 38, 15, 0xFFFFFF, 0}},
        {"cooldown clear button", P(CooldownClearButton), {117, 214}},
        {"CooldownClearConfirm", P(CooldownClearConfirm), {454, 355}},
        {"ship search area", AreaOf(ShipSearchArea), {500, 180, 980, 540}},
        {"event exit", P(EventExit), {947, 575}},
        {"reward probe", Probe(RewardProbe), {475, 393, 541, 408, 0xB0FFFF}},
        {"reward pixels", {kRewardPixels}, {60}},
        {"reward button", P(RewardButton), {507, 400}},
        {"searches, start checks, reward checks", {kIconSearches, kStartChecks, kRewardChecks}, {10, 60, 60}},
        {"the fight's end", {kEndHours[0], kEndMinutes[0], kEndHours[1], kEndMinutes[1]}, {16, 8, 21, 38}},
    });
    // The position is the ship's kind, the same index that pirateShips uses for kinds 0 to 7, so
    // swapping two rows would make the fight take one ship for another. The order of the colours
    // within a triple is compared too.
    const std::vector<Values> ships = {
        {0x2A4B2A, 0x213221, 0x625D4B}, {0xEA9D72, 0x945A29, 0xEA9D72}, {0x5C4032, 0x845C4A, 0x79624A},
        {0x7089BA, 0xCA5A1D, 0x536493}, {0x947633, 0x574720, 0x29130A}, {0xB5C9E8, 0x665C68, 0xDEDEF6},
        {0x353118, 0x88703E, 0x98823F}, {0xE14138, 0x974223, 0xBE2E2B}, {0x681E18, 0x845443, 0x846530},
    };
    // This has to stop the test: with fewer triples than expected, the loop below would read past
    // the end of ShipTriples.
    ASSERT_EQ(ShipTriples.size(), ships.size());
    for (std::size_t i = 0; i < ships.size(); ++i) EXPECT_EQ(Triple(ShipTriples[i]), ships[i]) << i;
    // The flagship is the last of the nine triples, so a ship added before it moves this index as
    // well.
    EXPECT_EQ(kFlagship, 8);
}

// Labels count the star signs from 1 while the array starts at 0, so "star sign 6" is
// StarSignPoints[5].
TEST(PirateSoulRecords, SoulStarChart) {
    using namespace soul_star;
    Check({
        {"star sign 1", P(StarSignPoints[0]), {360, 300}},
        {"star sign 2", P(StarSignPoints[1]), {208, 217}},
        {"star sign 3", P(StarSignPoints[2]), {350, 133}},
        {"star sign 4", P(StarSignPoints[3]), {510, 180}},
        {"star sign 5", P(StarSignPoints[4]), {680, 160}},
        {"star sign 6", P(StarSignPoints[5]), {830, 250}},
        {"soul window entry", P(SoulWindowEntry), {520, 320}},
        {"soul tab", P(SoulTab), {620, 370}},
        {"soul points", Rect(SoulPoints), {360, 566, 73, 16, 0xCFE7E9, 0}},
        {"soul window close", P(SoulWindowClose), {950, 570}},
        {"point readings, reload at most", {kPointReadings, kReloadAtMost}, {30, 1000}},
        {"star pause", {kStarPauseMs}, {50}},
    });
    // The rows above look at indexes 0 to 5 only; a seventh point would go unnoticed without this
    // check.
    EXPECT_EQ(StarSignPoints.size(), 6u);
}

}  // namespace
}  // namespace zrv
