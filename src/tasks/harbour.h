// The harbour's daily tasks on the 惊涛骇浪 sea: trade (贸易, main-loop step
// 19), guest pirates (客串海盗, step 21) and the speed-up (自动加速, step 22).
//
// All three go the same way in: the harbour screen, the cargo wharf, the sea
// map and the sea region chosen in the task's own section. Trade loads the
// chosen goods on the trade ship and sends it out while more voyages are
// left than the player keeps in reserve; the speed-up speeds up the ships of
// one country one after the other; guest pirates look at the ships of one
// country and raid those whose level does not exceed the target level. Each
// keeps a done-today mark, set when the game shows that none of its kind is
// left and cleared by the daily reset.
#pragma once

#include <array>

#include "tasks/naval.h"

namespace zrv {

namespace harbour {

// The cargo wharf's popup is open: its sea map button's text.
inline constexpr ColourProbe kWharfOpenProbe{500, 315, 545, 327, 0xCFE7E9, 0};
inline constexpr int kWharfOpenPixels = 100;
inline constexpr ScreenPoint kSeaMapButton{522, 323};
// The sea regions, in the order of the keys 冀州, 幽州, 青州, 徐州, 扬州.
inline constexpr ScreenPoint kRegionPoints[5] = {{251, 362}, {263, 195}, {382, 262}, {555, 274}, {658, 193}};
// The sea map's counters.
inline constexpr ReadingRect kTradeVoyagesLeft{117, 147, 12, 14, 0x00FFFF};
inline constexpr ReadingRect kVoyageBusy{80, 100, 36, 12, 0x00FFFF};
inline constexpr ReadingRect kSpeedUpsLeft{399, 568, 11, 12, 0x01F131};
inline constexpr ReadingRect kRaidsLeft{650, 568, 11, 12, 0x01F131};
inline constexpr ScreenPoint kTradeWindowButton{17, 368};
// 0 next page (clicked unjittered); 1 ... 4 the goods positions of a page;
// 5 the harbour exit; 6 the plunder war's entry.
inline constexpr ScreenPoint kTradePoints[7] = {{492, 464}, {222, 370}, {387, 364}, {221, 427},
                                                {384, 424}, {948, 575}, {872, 150}};
inline constexpr int kFirstGoods = 1, kLastGoods = 4;
inline constexpr ScreenPoint kSailOrdinary{767, 277};  // 普通出航
inline constexpr ScreenPoint kSailPrayer{767, 239};    // 祈风出航
inline constexpr ScreenPoint kPrayerConfirm{456, 350};
inline constexpr ScreenPoint kSpeedUpButton{460, 575};
inline constexpr ScreenPoint kRaidButton{707, 575};
inline constexpr ScreenPoint kHarbourExit = kTradePoints[5];

// A country's ship on the sea map (0x00RRGGBB), indexed 蜀国, 魏国, 吴国.
inline constexpr ColourTriple kCountryTriples[3] = {
    {0x003200, 0x053D07, 0x2C5D30},
    {0x141254, 0x201E5B, 0x2F296C},
    {0x451400, 0x542300, 0x683A1E},
};
// The mark of the ship information panel, searched over the whole screen;
// the ship's level is the white number offset from it.
inline constexpr ColourTriple kLevelTag{0x0A1215, 0x23403C, 0x0A1215};
inline constexpr Area kLevelTagSearch{0, 0, 1000, 600};
inline constexpr ReadingRect kShipLevel{138, -36, 50, 16, 0xFFFFFF};

// Further level scans while the wharf's level has not shown.
inline constexpr int kLevelScans = 20;
// Further looks at the wharf's popup.
inline constexpr int kWharfWaits = 20;
// Further readings of the voyages left.
inline constexpr int kVoyageRetries = 20;
// A ship whose panel shows no level tag this many times is left alone.
inline constexpr int kTagLooks = 3;

}  // namespace harbour

// Main-loop steps 19, 21 and 22.
void NavalTrade(TaskContext& ctx);
void GuestPirate(TaskContext& ctx);
void AutoSpeedUp(TaskContext& ctx);

// The daily reset's clearers of the three done-today marks.
void ClearTradeDone(TaskMarks& marks);
void ClearGuestPirateDone(TaskMarks& marks);
void ClearSpeedUpDone(TaskMarks& marks);

}  // namespace zrv
