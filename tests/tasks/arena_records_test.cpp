// The arena's and the caravan's and wars' screen records against the game's
// published layout, value by value, as literals.
#include <gtest/gtest.h>
#include <vector>

#include "support/record_values.h"
#include "tasks/arena.h"

namespace zrv {
namespace {

using namespace zrv::testing;

TEST(ArenaRecords, SignUpAndCheering) {
    using namespace arena;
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
    const int candidates[8][2] = {{337, 368}, {495, 368}, {654, 368}, {813, 368},
                                  {337, 420}, {495, 420}, {654, 420}, {813, 420}};
    for (int i = 0; i < 8; ++i) {
        t.push_back({"candidate " + std::to_string(i),
                     P(CheerCandidates[static_cast<std::size_t>(i)]),
                     {candidates[i][0], candidates[i][1]}});
        t.push_back({"candidate number " + std::to_string(i),
                     Rect(CandidateNumber(i)),
                     {candidates[i][0], candidates[i][1], 28, 12, 0xCFE7E9, 0}});
    }
    Check(t);
}

}  // namespace
}  // namespace zrv
