// The goods, reward and purple-name screen records against the game's
// published layout, value by value, as literals.
#include <gtest/gtest.h>

#include "support/record_values.h"
#include "tasks/goods.h"
#include "tasks/purple_names.h"

namespace zrv {
namespace {

using namespace zrv::testing;

// PageNumber and NextPageButton exist in both goods and purple_names, so the using directive stays
// inside the test body. With both namespaces opened at file scope those names would be ambiguous.
TEST(GoodsRecords, TradeMapTraderAndReward) {
    using namespace goods;
    // The helpers flatten a record into a list of numbers, compared with the literals in order.
    // Rect gives position, size, colour and a last value. AreaOf gives two corners, the second one
    // past the end: x 180 ... 887 is written as 180 and 888. Offer rows lie 30 px apart and each
    // sell button sits 10 px below the top of its row, 275 for 265, so rows and buttons have to
    // move together.
    Check({
        {"trade menu point", P(TradeMenuPoint), {911, 503}},
        {"page number", Rect(PageNumber), {472, 539, 43, 19, 0xFEE9E9, 0}},
        {"filter field", P(FilterField), {505, 550}},
        {"search point", P(SearchPoint), {550, 550}},
        {"purple marker", {PurpleMarker}, {0xFF5998}},
        {"marker search (x 180 ... 887, y 110 ... 499)", AreaOf(MarkerSearch), {180, 110, 888, 500}},
        {"marker neighbourhood", {kMarkerSpanX, kMarkerSpanY}, {100, 80}},
        {"trader click offset", P(MarkerClickOffset), {30, -30}},
        {"trader window number", Rect(TraderWindowNumber), {400, 171, 180, 23, 0xB0FFFF, 0}},
        {"no-offer test", AreaOf(NoOfferTest), {576, 321, 625, 335}},
        {"sell tab", P(SellTab), {602, 262}},
        {"offer of goods 0", Rect(OfferRows[0]), {438, 265, 110, 16, 0xFFFFFF, 0}},
        {"offer of goods 1", Rect(OfferRows[1]), {438, 295, 110, 16, 0xFFFFFF, 0}},
        {"offer of goods 2", Rect(OfferRows[2]), {438, 325, 110, 16, 0xFFFFFF, 0}},
        {"offer of goods 3", Rect(OfferRows[3]), {438, 355, 110, 16, 0xFFFFFF, 0}},
        {"sell button of goods 0", P(SellButtons[0]), {606, 275}},
        {"sell button of goods 1", P(SellButtons[1]), {606, 305}},
        {"sell button of goods 2", P(SellButtons[2]), {606, 335}},
        {"sell button of goods 3", P(SellButtons[3]), {606, 365}},
        {"trader close point", P(TraderClosePoint), {638, 183}},
        {"next page button", P(NextPageButton), {557, 576}},
        {"reward icon", Pattern(RewardIcon), {0xD32508, 0x864919, 0xFF5B1A, 387, 26, 830, 180}},
        {"no-offer colour", {kConfirmText}, {0xB0FFFF}},
        {"sale rules", {kSellPrice, kSalesPerTrader}, {200, 3}},
        {"Backspace", {kBackspaceKey.virtualKey, kBackspaceKey.scanCode}, {8, 0x0E}},
    });
}

// Some values equal those of the goods records, such as the page number and the next page button,
// but they are separate constants. A change to one set leaves the other as it was, and its own
// test still holds it to the old numbers.
TEST(GoodsRecords, PurpleNames) {
    using namespace purple_names;
    // City points are checked by index, so reordering the array fails under the city's name even
    // if no coordinate changed. The green order area spans 32 by 13 px, 416 in all, which bounds
    // any usable pixel count; the record holds 50.
    Check({
        {"free-order mark", Probe(FreeOrderMark), {236, 89, 246, 99, 0xFFFFFF}},
        {"map menu point", P(MapMenuPoint), {943, 482}},
        {"map window mark", Probe(MapWindowMark), {474, 295, 520, 305, 0xDAF3F3}},
        {"许昌", P(CityPoints[0]), {587, 307}},
        {"永安", P(CityPoints[1]), {464, 440}},
        {"江夏", P(CityPoints[2]), {727, 500}},
        {"下邳", P(CityPoints[3]), {718, 300}},
        {"汝南", P(CityPoints[4]), {657, 352}},
        {"宛城", P(CityPoints[5]), {577, 370}},
        {"寿春", P(CityPoints[6]), {750, 360}},
        {"襄阳", P(CityPoints[7]), {644, 444}},
        {"江陵", P(CityPoints[8]), {562, 452}},
        {"city view point", P(CityViewPoint), {662, 207}},
        {"target level", Rect(TargetLevel), {400, 171, 180, 23, 0xB0FFFF, 0}},
        {"protection", Rect(Protection), {436, 289, 100, 12, 0xFFFF33, 0}},
        {"green order mark", AreaOf(GreenOrderMark), {50, 116, 82, 129}},
        {"green order colour and count", {GreenOrderColour, kGreenOrderPixels}, {0x4CEF20, 50}},
        {"attack button", P(AttackButton), {601, 231}},
        {"target close point", P(TargetClosePoint), {638, 183}},
        {"next page button", P(NextPageButton), {557, 576}},
        {"page number", Rect(PageNumber), {472, 539, 43, 19, 0xFEE9E9, 0}},
        {"bounds", {kTargetLevelReadings, kOrderMarkChecks}, {10, 120}},
    });
}

}  // namespace
}  // namespace zrv
