// The tasks' marks: done-today marks, counters and remembered values, zero
// at program start. The process keeps one record for its whole life (in the
// task context), so starting and stopping automation never clears them; the
// daily reset does, through the clearing function each family gives in its
// row of the task table, or where a family says so.
#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <utility>

#include "recognition/colour_search.h"

namespace zrv {

// A done-today mark or a counter of a task.
using TaskMark = std::atomic<int>;

inline constexpr int kCityBuildingCount = 19;

// The runtime fields of a city building row that the tasks own. (The two
// columns the settings loader fills, upgradeOn and tourSkip, are in
// BotSettings.)
struct CityBuildingState {
    // The last level read by BuildingLevelScan; -1 when unreadable.
    TaskMark level{0};
    // 0 = the city building tour still has to visit the row, -1 = done today.
    TaskMark tourDone{0};
};

// The grain market's memory of its price notice.
struct CityTourMarks {
    std::atomic<float> lastNoticedPrice{0.0f};
    std::atomic<bool> priceNoticeShown{false};
};

// Equipment enhancement (never cleared by the daily reset).
struct EnhanceMarks {
    TaskMark lastNotifiedRate{0};
    TaskMark currentRate{0};  // the last rate read
    // Index 0 ... 15 of the last item the unlocked-only mode enhanced; 0
    // also means none.
    TaskMark rememberedSlot{0};
};

// Levy and salary.
struct LevyMarks {
    TaskMark salaryDone{0};  // 1 = collected (or tried) today
};

// Hunting, jar smashing, sign-in: 1 = done today.
struct DailyMarks {
    TaskMark huntDone{0};
    TaskMark jarsDone{0};
    TaskMark signInDone{0};
};

// The campaign's battle checks.
struct CampaignMarks {
    // The first attack of this run was accepted. Cleared by the start command
    // and by each served dungeon window, never by the daily reset.
    std::atomic<bool> firstAttackSeen{false};
};

// The dungeon tables' rows: 0 = still to visit, -1 = nothing left (done).
// Cleared at every automation start, by the daily reset (caves, NPC elites)
// and by each served dungeon window (all three).
struct DungeonMarks {
    std::array<TaskMark, 28> eliteDone{};
    std::array<TaskMark, 17> caveDone{};
    std::array<TaskMark, 43> corpsDone{};

    // Automation starts with every row to visit again.
    void ClearAll() {
        for (TaskMark& m : eliteDone) m.store(0);
        for (TaskMark& m : caveDone) m.store(0);
        for (TaskMark& m : corpsDone) m.store(0);
    }
};

// Mines and fields.
struct MinesMarks {
    // The renewal slot (1 or 2) the next grabbed mine or field is recorded
    // in; never cleared.
    TaskMark nextMineSlot{1};
    TaskMark nextFieldSlot{1};
    // 1 = no plunder left today.
    TaskMark plunderDone{0};
};

// Development investment: the map's plots as the last ranking ordered them
// (the order decides between equal gold counts); filled at the first run.
// Only the automation thread touches them.
struct InvestmentMarks {
    GoldZoneTable plots{};
    bool plotsFilled = false;
};

// Ancient city exploration: 1 = no explorations left today.
struct AncientCityMarks {
    TaskMark exploreDone{0};
};

// The merchant caravan and the kingship war: 1 = done today; the national
// war: 1 = reported in this program run (the daily reset leaves it).
struct CaravanWarMarks {
    TaskMark caravanDoneToday{0};
    TaskMark kingshipDoneToday{0};
    TaskMark nationalWarDone{0};
};

// Goods selling and the reward claim: 1 = done today.
struct GoodsMarks {
    TaskMark goodsSold{0};
    TaskMark rewardClaimed{0};
};

// Attacks on purple-named players: the day's count as last read from or
// written to the profile, which keeps it.
struct PurpleNameMarks {
    TaskMark attacksToday{0};
};

// Pirate fight: 1 = the fight was entered today (the scheduler looks at it).
struct PirateFightMarks {
    TaskMark doneToday{0};
};

// Soul star chart: the date (year * 10000 + month * 100 + day) of the last
// reload for low or unreadable soul points; 0 none yet.
struct SoulStarMarks {
    TaskMark reloadDay{0};
};

// A remembered text, written by the automation thread, readable anywhere.
class MarkText {
public:
    explicit MarkText(std::string initial) : text_(std::move(initial)) {}
    std::string Load() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return text_;
    }
    void Store(std::string text) {
        std::lock_guard<std::mutex> lock(mutex_);
        text_ = std::move(text);
    }

private:
    mutable std::mutex mutex_;
    std::string text_;
};

// What an own corps name holds until it has been read.
inline constexpr const char* kNameNotCaptured = "NULL";

// The checks at every automation start: elite joining and the player's own
// corps names.
struct StartCheckMarks {
    // The elite join was tried since program start or the last daily reset.
    std::atomic<bool> eliteChecked{false};
    // The trimmed signatures of the corps panel's two name lines (the
    // player's country and corps); "NULL" until read, never cleared.
    MarkText ownNameFirst{kNameNotCaptured};
    MarkText ownNameSecond{kNameNotCaptured};
};

// Corps technology and resource donations: 1 = done today.
struct CorpsMarks {
    TaskMark techDonated{0};
    TaskMark resourceDonated{0};
};

// Talent search.
struct TalentSearchMarks {
    // The first call since program start runs whatever the schedule says.
    TaskMark searchFirstCall{1};
    // 1 = no free searches left today.
    TaskMark searchDone{0};
};

// The harbour: the levels of its six buildings as NavalLevelScan last read
// them (-1 when unreadable), and the done-today marks of trade, speed-up and
// guest pirates (1 = none left today).
struct HarbourMarks {
    std::array<TaskMark, 6> buildingLevels{};
    TaskMark tradeDoneToday{0};
    TaskMark speedUpDoneToday{0};
    TaskMark guestPirateDoneToday{0};
};

struct TaskMarks {
    // The city building table, indexed like kCityBuildingTable.
    std::array<CityBuildingState, kCityBuildingCount> cityBuildings{};
    // Which of the four colours the badge beside the portrait showed at the
    // last thread start (0 ... 3); kept when none matched.
    TaskMark badgeColourIndex{0};
    CityTourMarks cityTour;
    EnhanceMarks enhance;
    LevyMarks levy;
    DailyMarks daily;
    CampaignMarks campaign;
    DungeonMarks dungeon;
    StartCheckMarks startChecks;
    MinesMarks mines;
    InvestmentMarks investment;
    AncientCityMarks ancientCity;
    CaravanWarMarks caravanWars;
    GoodsMarks goods;
    PurpleNameMarks purpleNames;
    CorpsMarks corps;
    TalentSearchMarks talentSearch;
    PirateFightMarks pirateFight;
    SoulStarMarks soulStar;
    HarbourMarks harbour;
};

}  // namespace zrv
