// The arena's and the caravan's and wars' screen records against the game's
// published layout, value by value, as literals.
#include <gtest/gtest.h>
#include <vector>

#include "support/record_values.h"
#include "tasks/arena.h"
#include "tasks/caravan_wars.h"

namespace zrv {
namespace {

using namespace zrv::testing;

// A row holds a name, a constant of the task code flattened to numbers by a helper, and the
// numbers expected of it. The expected side uses literals, so a changed constant cannot change
// both sides at once.
TEST(ArenaRecords, SignUpAndCheering) {
    using namespace arena;
    // The place grid is pinned by two opposite corners and its size: with even spacing, 16 columns
    // from 339 to 939 lie 40 apart and 4 rows from 151 to 457 lie 102 apart.
    std::vector<Record> t = {
        {"ArenaIcon", Pattern(ArenaIcon), {0xB82D22, 0x6C1D1A, 0x7D1F1C, 300, 30, 820, 139}},
        {"sign-up page probe", Probe(SignUpPageProbe), {42, 31, 88, 41, 0x00FFFF}},
        {"sign-up button", P(SignUpButton), {413, 562}},
        {"place number", Rect(PlaceNumber), {436, 505, 37, 12, 0xFFFFFF, 0}},
        {"place grid first", P(PlacePoint(0, 0)), {339, 151}},
        {"place grid last", P(PlacePoint(15, 3)), {939, 457}},
        {"place grid size", {kPlaceColumns, kPlaceRows}, {16, 4}},
        {"refresh button", P(RefreshButton), {936, 86}},
        {"arena close", P(ArenaClose), {912, 550}},
        {"cheer confirm 1", P(CheerConfirmSteps[0]), {515, 554}},
        {"cheer confirm 2", P(CheerConfirmSteps[1]), {436, 330}},
        {"cheer confirm 3", P(CheerConfirmSteps[2]), {436, 355}},
        {"icon searches", {kIconSearches}, {10}},
        {"sign-up page checks", {kSignUpPageChecks}, {120}},
        {"sign-up passes", {kSignUpPasses}, {15}},
    };
    // Row by row, four to a row. The columns are 158, 159 and 159 apart, so the points are written
    // out and not worked out from a step.
    const int candidates[8][2] = {{337, 368}, {495, 368}, {654, 368}, {813, 368},
                                  {337, 420}, {495, 420}, {654, 420}, {813, 420}};
    for (int i = 0; i < 8; ++i) {
        t.push_back({"candidate " + std::to_string(i),
                     P(CheerCandidates[static_cast<std::size_t>(i)]),
                     {candidates[i][0], candidates[i][1]}});
        // A contestant's number is read from a box whose corner is the very point clicked to pick
        // them: for 5 both start at (495, 420).
        t.push_back({"candidate number " + std::to_string(i),
                     Rect(CandidateNumber(i)),
                     {candidates[i][0], candidates[i][1], 28, 12, 0xCFE7E9, 0}});
    }
    Check(t);
}

TEST(ArenaRecords, CaravanAndWars) {
    using namespace caravan_wars;
    // Array entries are checked by index, so swapping two steps or the two kingship buttons fails
    // even though the same points are still there.
    Check({
        {"caravan entry", P(CaravanEntry), {675, 494}},
        {"caravan tab", P(CaravanTab), {521, 323}},
        {"caravans left", Rect(CaravansLeft), {412, 262, 36, 17, 0xFFFF00, 0}},
        {"send caravan button", P(SendCaravanButton), {606, 279}},
        {"KingshipIcon", Pattern(KingshipIcon), {0xEAB51D, 0xE5D72D, 0xA2241C, 300, 30, 820, 139}},
        {"kingship page probe", Probe(KingshipPageProbe), {120, 96, 171, 114, 0xCFE7E9}},
        {"kingship page pixels", {kKingshipPagePixels}, {205}},
        {"kingship entry 1", P(KingshipEntryButtons[0]), {398, 552}},
        {"kingship entry 2", P(KingshipEntryButtons[1]), {915, 552}},
        {"national war entry", P(NationalWarEntry), {873, 103}},
        {"national war number pair", Rect(NationalWarPair), {118, 80, 95, 15, 0xCFE7E9, 0}},
        {"national war step 1", P(NationalWarSteps[0]), {955, 583}},
        {"national war step 2", P(NationalWarSteps[1]), {450, 330}},
        {"national war step 3", P(NationalWarSteps[2]), {450, 355}},
        {"caravan readings", {kCaravanReadings}, {10}},
        {"kingship page checks", {kKingshipPageChecks}, {10}},
        {"national war readings", {kNationalWarReadings}, {30}},
    });
}

}  // namespace
}  // namespace zrv
