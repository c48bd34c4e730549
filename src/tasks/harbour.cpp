/*
 * Runs three tasks on the harbour's sea map: trade voyages, speeding ships up and raiding ships.
 * Each checks its switch and done mark, opens the map through OpenSeaMap, reads how many goes are
 * left and leaves through CloseHarbour. The marks are shared: the trade reads all three counters
 * and can mark the other two tasks done as well. A counter of 0 sets a mark, while an unreadable
 * -1 leaves it clear for a later run.
 */
#include "tasks/harbour.h"

#include <cstddef>
#include <vector>

#include "settings/bot_settings.h"
#include "settings/ini_store.h"
#include "settings/settings_schema.h"

namespace zrv {

using namespace harbour;

namespace {

// Tells OpenSeaMap which wharf level to wait for and how long to pause on the way.
enum class HarbourTask { Trade, SpeedUp, Pirate };

// Loads the stored level without touching the screen; OpenSeaMap calls NavalLevelScan before each
// check of it.
int WharfLevel(const TaskContext& ctx) {
    return ctx.marks.harbour.buildingLevels[naval::kCargoWharfRow].load();
}

// In these rows 0 marks the chosen option, whereas the task switches such as navalTradeOn use 1.
// The first chosen row wins; -1 means none, and OpenSeaMap then clicks no region.
template <std::size_t N>
int FirstOn(const std::array<OptionRow, N>& rows) {
    for (std::size_t i = 0; i < N; ++i)
        if (rows[i].on == 0) return static_cast<int>(i);
    return -1;
}

// Keeps the index into the country patterns within 0 to 2; any other setting falls back to the
// first country.
int Country(int position) {
    return position >= 0 && position < 3 ? position : 0;
}

// The harbour screen, the cargo wharf, the sea map and the region.
void OpenSeaMap(TaskContext& ctx, HarbourTask task, int region) {
    GameSurface& s = ctx.surface;
    if (ProbeColour(s, kSidePanelMark, 100)) ClickAndPause(s, kSidePanelToggle, 1000);
    ClickAndPause(s, naval::kNavalEntryPoint, 1000);
    // The trade and the speed-up wait for a wharf that is built; guest
    // pirates only for a readable level.
    auto waiting = [&] {
        const int level = WharfLevel(ctx);
        return task == HarbourTask::Pirate ? level == -1 : level < 1;
    };
    NavalLevelScan(ctx);
    // When the scans run out the wharf is clicked all the same, so a level that never reads delays
    // the run but does not end it.
    for (int scan = 0; scan < kLevelScans && s.Running() && waiting(); ++scan) {
        PacedWait(s, 1000);
        NavalLevelScan(ctx);
    }
    PacedWait(s, 1500);
    const ScreenPoint wharf = naval::kNavalBuildingTable[naval::kCargoWharfRow].clickPoint;
    if (task == HarbourTask::Trade) {
        ClickAndPause(s, wharf, 3000);
    } else {
        ClickAndPause(s, wharf, 1000);
        // The trade relies on a fixed pause instead; here the wharf's pixels are counted until
        // enough show or the waits are used up.
        for (int wait = 0; wait < kWharfWaits && s.Running() && CountPixels(s, kWharfOpenProbe) < kWharfOpenPixels;
             ++wait)
            PacedWait(s, 1000);
        if (task == HarbourTask::SpeedUp) PacedWait(s, 1500);
    }
    ClickAndPause(s, kSeaMapButton, 1000);
    WaitForProbe(s, kWindowMark);
    if (region >= 0) ClickAndPause(s, kRegionPoints[region], 1000);
    PacedWait(s, task == HarbourTask::Trade ? 1500 : 3000);
}

void CloseHarbour(GameSurface& s) {
    ClickAndPause(s, kHarbourExit, 1000);
    ClickAndPause(s, kCityButton, 1000);
}

// A pseudo-random index of a list of `n` entries (n > 0).
std::size_t Pick(GameSurface& s, std::size_t n) {
    // The cast to an unsigned type comes before the remainder, so a negative random number cannot
    // give a negative index. Callers check that the list is not empty, since n = 0 would divide by
    // zero.
    return static_cast<std::size_t>(s.random->Next()) % n;
}

}  // namespace

void NavalTrade(TaskContext& ctx) {
    const BotSettings& cfg = *ctx.settings;
    HarbourMarks& marks = ctx.marks.harbour;
    if (cfg.navalTradeOn != 1 || marks.tradeDoneToday.load() != 0) return;
    // Goods outside the page's four positions are refused when the settings
    // are loaded (the other trade points are other buttons).
    if (cfg.navalTradeGoodsId < kFirstGoods || cfg.navalTradeGoodsId > kLastGoods) return;
    GameSurface& s = ctx.surface;
    OpenSeaMap(ctx, HarbourTask::Trade, FirstOn(cfg.navalTradeCities));

    int voyages = ReadNumberAt(s, kTradeVoyagesLeft);
    // All three counters show on this map, so a 0 here spares the other tasks a trip of their own.
    if (ReadNumberAt(s, kRaidsLeft) == 0) marks.guestPirateDoneToday.store(1);
    if (ReadNumberAt(s, kSpeedUpsLeft) == 0) marks.speedUpDoneToday.store(1);
    for (int retry = 0; s.Running() && voyages == -1 && retry < kVoyageRetries; ++retry) {
        voyages = ReadNumberAt(s, kTradeVoyagesLeft);
        PacedWait(s, 1000);
    }
    // A ship still out shows its countdown.
    const bool busy = ReadNumberAt(s, kVoyageBusy) != -1;
    // A ship still out leaves the mark clear even with 0 voyages, so a later run comes back.
    if (!busy && voyages == 0) marks.tradeDoneToday.store(1);
    // The keep count holds voyages back: with 2 to keep, 2 left closes the harbour and 3 left
    // sails. Stopping for that reason sets no mark.
    if (busy || voyages <= 0 || voyages <= cfg.navalTradeKeepCount) {
        CloseHarbour(s);
        return;
    }

    ClickAndPause(s, kTradeWindowButton, 1000);
    WaitForProbe(s, kWindowMark);
    // The window is taken to open on page 1, so page 3 needs two clicks. Point 0 turns the page;
    // the goods use the later points.
    for (int page = 1; page < cfg.navalTradePage; ++page) UnjitteredClickAndPause(s, kTradePoints[0], 1000);
    for (int n = 0; n < cfg.navalTradeSellCount && s.Running(); ++n)
        ClickAndPause(s, kTradePoints[cfg.navalTradeGoodsId], 100);
    ConfirmPopup(ctx);
    if (cfg.sailingModes[0].on == 0) ClickAndPause(s, kSailOrdinary, 1000);
    if (cfg.sailingModes[1].on == 0) {
        ClickAndPause(s, kSailPrayer, 1000);
        ClickAndPause(s, kPrayerConfirm, 1000);
    }
    ConfirmPopup(ctx);
    CloseHarbour(s);
}

void AutoSpeedUp(TaskContext& ctx) {
    const BotSettings& cfg = *ctx.settings;
    HarbourMarks& marks = ctx.marks.harbour;
    if (cfg.speedUpOn != 1 || marks.speedUpDoneToday.load() != 0) return;
    GameSurface& s = ctx.surface;
    OpenSeaMap(ctx, HarbourTask::SpeedUp, FirstOn(cfg.speedUpCities));

    const int left = ReadNumberAt(s, kSpeedUpsLeft);
    if (left <= 0) {
        if (left == 0) marks.speedUpDoneToday.store(1);
        CloseHarbour(s);
        return;
    }
    // The ships are located once, and every later click uses these positions.
    std::vector<TriplePoint> points = FindAllColourTriples(s, kCountryTriples[Country(cfg.speedUpCountry)]);
    while (s.Running() && !points.empty()) {
        const std::size_t i = Pick(s, points.size());
        ClickXYAndPause(s, points[i].x, points[i].y, 1000);
        ClickAndPause(s, kSpeedUpButton, 1000);
        // One popup answered with 0 ends the run, so a call speeds up one ship at most.
        if (ConfirmPopup(ctx) == 0) break;
        // Dropping the ship just tried makes the list shrink each round, so the loop ends.
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
    }
    CloseHarbour(s);
}

void GuestPirate(TaskContext& ctx) {
    const BotSettings& cfg = *ctx.settings;
    HarbourMarks& marks = ctx.marks.harbour;
    if (cfg.guestPirateOn != 1 || marks.guestPirateDoneToday.load() != 0) return;
    GameSurface& s = ctx.surface;
    // The target level is read from the file at every run.
    const int target =
        ctx.services == nullptr
            ? 0
            : ParseIniNumber(ctx.services->ReadProfileKey(ini::navy::kGuestPirateSection, ini::navy::kTargetLevel));
    OpenSeaMap(ctx, HarbourTask::Pirate, FirstOn(cfg.guestPirateCities));

    const int left = ReadNumberAt(s, kRaidsLeft);
    if (left <= 0) {
        if (left == 0) marks.guestPirateDoneToday.store(1);
        CloseHarbour(s);
        return;
    }
    std::vector<TriplePoint> points = FindAllColourTriples(s, kCountryTriples[Country(cfg.guestPirateCountry)]);
    // Looks at each ship whose panel showed no level tag: after a few the
    // ship is left alone, so the loop ends.
    std::vector<int> misses(points.size(), 0);
    while (s.Running() && !points.empty()) {
        const std::size_t i = Pick(s, points.size());
        ClickXYAndPause(s, points[i].x, points[i].y, 1000);
        // The tag serves as the anchor of the ship's panel: the level is read at a place relative
        // to it.
        const TriplePoint tag = FindColourTriple(s, kLevelTag, kLevelTagSearch.left, kLevelTagSearch.top,
                                                 kLevelTagSearch.right, kLevelTagSearch.bottom);
        bool done = true;
        if (tag.x < 0) {
            // Misses are counted per ship; below the limit the ship stays in the list and may be
            // picked again.
            done = ++misses[i] >= kTagLooks;
        } else {
            // A copy of the record is shifted by the tag's position: a tag at (600, 300) moves the
            // rectangle 600 right and 300 down.
            ReadingRect at = kShipLevel;
            at.x += tag.x;
            at.y += tag.y;
            const int level = ReadNumberAt(s, at);
            // A level that cannot be read is not raided.
            if (level != -1 && level <= target) {
                // Reached for levels up to and including the target: with target 5, a level 5 ship
                // is raided and a level 6 ship is dropped.
                ClickAndPause(s, kRaidButton, 1000);
                if (ConfirmPopup(ctx) == 0) {
                    PacedWait(s, 1000);
                    break;
                }
            }
        }
        if (done) {
            // Both lists must lose the same index, or the miss counts would slip to other ships.
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
            misses.erase(misses.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    CloseHarbour(s);
}

// Each mark has its own clearer, and clearing this one leaves in place the marks NavalTrade may
// have set for the other two tasks.
void ClearTradeDone(TaskMarks& marks) {
    marks.harbour.tradeDoneToday.store(0);
}
void ClearGuestPirateDone(TaskMarks& marks) {
    marks.harbour.guestPirateDoneToday.store(0);
}
void ClearSpeedUpDone(TaskMarks& marks) {
    marks.harbour.speedUpDoneToday.store(0);
}

}  // namespace zrv
