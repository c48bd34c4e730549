// The tasks' marks: done-today marks, counters and remembered values, zero
// at program start. The process keeps one record for its whole life (in the
// task context), so starting and stopping automation never clears them; the
// daily reset does, through the clearing function each family gives in its
// row of the task table, or where a family says so.
#pragma once

#include <array>
#include <atomic>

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
};

}  // namespace zrv
