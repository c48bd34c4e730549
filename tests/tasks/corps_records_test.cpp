// The corps donations' and the talent search's screen records against the
// game's published layout, value by value, as literals.
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "recognition/game_signatures.h"
#include "support/record_values.h"
#include "tasks/corps.h"
#include "tasks/talent_search.h"

namespace zrv {
namespace {

using namespace zrv::testing;

// Appends one record per point, named from 1, so "donate step 2" is the entry at index 1. N comes
// from the literal list, so the expected number of points is simply the number written in the
// call.
template <class Points, std::size_t N>
void AddPoints(std::vector<Record>& t, const std::string& name, const Points& actual, const int (&expected)[N][2]) {
    // The sizes must agree before the loop indexes both lists by N. A failed ASSERT returns from
    // this helper only; the calling test continues and checks the records gathered so far.
    ASSERT_EQ(actual.size(), N) << name;
    for (std::size_t i = 0; i < N; ++i)
        t.push_back({name + " " + std::to_string(i + 1), P(actual[i]), {expected[i][0], expected[i][1]}});
}

// Compares the constants of the corps donations with literals. The numbers are written out here
// instead of being taken from the constants, so any change to a constant has to be made a second
// time, on purpose.
TEST(CorpsRecords, TechnologyAndResources) {
    using namespace corps;
    // Each record holds a name, the actual values and the expected ones. P gives two numbers, Rect
    // six and Probe five; single constants are wrapped in braces so that they fit the same form.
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
    // The order of the points is checked as well as their values: two steps swapped in the table
    // would fail both of their records.
    AddPoints(t, "donate step", DonateSteps, {{606, 474}, {585, 286}, {436, 363}});
    AddPoints(t, "resource point", ResourcePoints,
              {{379, 127}, {721, 399}, {601, 122}, {376, 222}, {500, 388}, {797, 329}, {500, 283}});
    // All records are compared in one call at the end, after the point lists have been added; a
    // record appended later would not be checked.
    Check(t);
}

TEST(TalentSearchRecords, ScreenRecords) {
    using namespace talent_search;
    // The two timer records cover the same rectangle and differ only in the colour looked for,
    // 0x00FF00 against 0xFFFF33. If the timer moves, both have to move together.
    std::vector<Record> t = {
        {"entry point", P(EntryPoint), {578, 552}},
        {"search menu point", P(SearchMenuPoint), {522, 268}},
        {"search window mark", Probe(SearchWindowMark), {525, 248, 530, 252, 0x19D8FA}},
        {"search tab", P(SearchTab), {258, 398}},
        {"free searches", Rect(FreeSearches), {463, 466, 32, 15, 0x4CEF20, 0}},
        {"timer, refilling", Rect(RefillTimer), {770, 466, 55, 17, 0x00FF00, 0}},
        {"timer", Rect(YellowTimer), {770, 466, 55, 17, 0xFFFF33, 0}},
        {"refresh button", P(RefreshButton), {576, 478}},
        {"refresh confirm", P(RefreshConfirm), {455, 352}},
        {"name brightness", {kNameBrightness}, {400}},
        {"interval", {kTalentSearchInterval}, {7800}},
        {"free search readings", {kFreeSearchReadings}, {10}},
        {"attempts", {kSearchAttempts}, {20}},
    };
    // The four name fields differ only in their left edge. The top, 278, is the same for all, and
    // the size and colour are filled in by the loop below.
    const int names[4][2] = {{402, 278}, {538, 278}, {668, 278}, {798, 278}};
    for (std::size_t i = 0; i < 4; ++i)
        t.push_back({"candidate name " + std::to_string(i + 1),
                     Rect(CandidateNames[i]),
                     {names[i][0], names[i][1], 92, 17, 0xFF0099, 0}});
    AddPoints(t, "recruit button", RecruitButtons, {{460, 230}, {580, 230}, {720, 230}, {850, 230}});
    AddPoints(t, "purple follow-up", PurpleFollowUp, {{480, 480}, {810, 480}});
    AddPoints(t, "close point", ClosePoints, {{900, 530}, {939, 575}});
    Check(t);
}

// Compares the recognition signatures digit by digit. They are kept as text because they run to 23
// digits and more, beyond what a 64-bit integer can hold, and because they differ in length.
TEST(TalentSearchRecords, MerchantAndPurpleTargetSignatures) {
    const std::vector<std::string> merchants = {"19338548491025757657751", "19446564591057575657575",
                                                "19338548491015867576851", "19446564591049786668794"};
    // Checked with ASSERT because the loop indexes kMerchantSignatures by the length of the
    // expected list; a shorter table would be read past its end.
    ASSERT_EQ(kMerchantSignatures.size(), merchants.size());
    for (std::size_t i = 0; i < merchants.size(); ++i) EXPECT_EQ(kMerchantSignatures[i], merchants[i]) << i;

    // Options 1 ... 17 of 紫色对象, four variants each.
    const std::vector<std::array<std::string, 4>> purple = {
        {"1111210122210011332264335", "1111210222310010333633324", "1111210122210011332264335",
         "1111210222310010333633324"},  // 1 卞氏
        {"358466548520011332264335", "356566565420010333633324", "358466548520011332264335",
         "356566565420010333633324"},  // 2 蔡氏
        {"1686106106861022632673334", "15869696851022632673334", "1686106106861022632673334",
         "15869696851035775957753"},  // 3 曹华
        {"1686106106861022258225361", "15869696851012258236351", "1686106106861022258225361",
         "158696968510110578193381"},  // 4 曹节
        {"1686106106861045366756565", "15869696851037466756552", "1686106106861045366756565",
         "15869696851035555757552"},  // 5 曹羡
        {"449464649440011332264335", "449464649440010333633324", "449464649440011332264335",
         "449464649440010333633324"},  // 6 樊氏
        {"11123333312110011332264335", "11113333111110010333633324", "11123333312110011332264335",
         "11113333111110010333633324"},  // 7 甘氏
        {"2668650112460011332264335", "3558550102460010333633324", "2668650112460011332264335",
         "3558550102460010333633324"},  // 8 郭氏
        {"1105683938650011332264335", "285683947550010333633324", "1105683938650011332264335",
         "285683947550010333633324"},  // 9 糜氏
        {"23941411202302696686775103104529131133", "33933511102402210668767510384429131033",
         "23941411202302696686775103104529131133", "393315683540229677858110384429131033"},  // 10 孙鲁班
        {"2394141120230269668677510196556557101", "3393351110240221066876751012854656821",
         "2394141120230269668677510196556557101", "39331568354022967785811012854656821"},  // 11 孙鲁育
        {"2394141120230011332264335", "3393351110240010333633324", "2394141120230011332264335",
         "393315683540010333633324"},  // 12 孙氏
        {"133331133331017574444953", "133331033431022774449523", "133331133331017574444953",
         "133331033431023885758682"},  // 13 王异
        {"2375565573201235559566312022234643222", "2375555573200113559566311022223732232",
         "2375565573201235559566312022234643222", "2636565565200117674857511022223732232"},  // 14 吴国太
        {"237556557320011332264335", "237555557320010333633324", "237556557320011332264335",
         "263656556520010333633324"},  // 15 吴氏
        {"229135493440011332264335", "283354934420010333633324", "229135493440011332264335",
         "283354934420010333633324"},  // 16 徐氏
        {"544801123442023977766932022632673334", "645711135342034396758343022632673334",
         "544801123442023977766932022632673334", "544811156564034396758343035775957753"},  // 17 张春华
    };
    // The row number is the option number less one, so rows may not be reordered, and a new option
    // needs a row here. Repeated variants stay in place because each position is compared: in row
    // 1 the fourth equals the second, in row 3 it does not.
    ASSERT_EQ(kPurpleTargetSignatures.size(), purple.size());
    // A mismatch prints as option/variant, both counted from 1: e = 2 and v = 3 give 3/4, the
    // fourth variant of the third row.
    for (std::size_t e = 0; e < purple.size(); ++e)
        for (std::size_t v = 0; v < 4; ++v)
            EXPECT_EQ(kPurpleTargetSignatures[e][v], purple[e][v]) << e + 1 << "/" << v + 1;
}

}  // namespace
}  // namespace zrv
