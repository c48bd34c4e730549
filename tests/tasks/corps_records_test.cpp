// The corps donations' and the talent search's screen records against the
// game's published layout, value by value, as literals.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/record_values.h"
#include "tasks/corps.h"

namespace zrv {
namespace {

using namespace zrv::testing;

template <class Points, std::size_t N>
void AddPoints(std::vector<Record>& t, const std::string& name, const Points& actual, const int (&expected)[N][2]) {
    ASSERT_EQ(actual.size(), N) << name;
    for (std::size_t i = 0; i < N; ++i)
        t.push_back({name + " " + std::to_string(i + 1), P(actual[i]), {expected[i][0], expected[i][1]}});
}

TEST(CorpsRecords, TechnologyAndResources) {
    using namespace corps;
    std::vector<Record> t = {
        {"corps menu point", P(CorpsMenuPoint), {669, 551}},
        {"corps panel number", Rect(CorpsPanelNumber), {733, 209, 58, 18, 0xCFE7E9, 0}},
        {"technology tab", P(TechnologyTab), {375, 160}},
        {"technology value", Rect(TechnologyValue), {732, 342, 50, 16, 0x4CEF20, 0}},
        {"map menu point", P(MapMenuPoint), {943, 482}},
        {"map window mark", Probe(MapWindowMark), {474, 295, 520, 305, 0xDAF3F3}},
        {"resource counter", Rect(ResourceCounter), {466, 295, 60, 18, 0xCFE7E9, 0}},
        {"resource donate button", P(ResourceDonateButton), {607, 229}},
        {"resource close point", P(ResourceClosePoint), {638, 183}},
        {"complete", {kTechnologyComplete}, {100}},
        {"value readings", {kTechnologyReadings}, {10}},
        {"counter readings", {kResourceCounterReadings}, {10}},
    };
    AddPoints(t, "technology point", TechnologyPoints,
              {{238, 252}, {312, 252}, {382, 252}, {462, 252}, {526, 252}, {602, 252}});
    AddPoints(t, "donate step", DonateSteps, {{606, 474}, {585, 286}, {436, 363}});
    AddPoints(t, "resource point", ResourcePoints,
              {{379, 127}, {721, 399}, {601, 122}, {376, 222}, {500, 388}, {797, 329}, {500, 283}});
    Check(t);
}

}  // namespace
}  // namespace zrv
