// A dungeon task test: the simulated game's dungeons standing alone (the
// campaign's stage map with its targets, the festival event), game time
// running with every wait, stage titles recorded off the game's own screen,
// and the profile keys in memory.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "settings/ini_store.h"
#include "sim/screen_campaign.h"
#include "sim/screen_dungeon.h"
#include "support/game_time_clock.h"
#include "support/profile_keys.h"
#include "support/task_fixture.h"
#include "support/temp_folder.h"
#include "tasks/campaign_recorder.h"

namespace zrv::testing {

// Every title of the simulated game, read off its screen as the recorder
// reads them (once per test program).
inline const RecordedTables& DungeonStageTitles() {
    static const RecordedTables tables = [] {
        TempFolder temp{"dungeon-recordings"};
        RecordedTables t;
        ManualClock clock;
        RandomSource random{3};
        std::atomic<bool> running{true};
        sim::CampaignBench bench(clock);
        GameSurface surface;
        surface.backend = &bench.Surface();
        surface.clock = &clock;
        surface.random = &random;
        surface.running = &running;
        surface.SetRenderWindow(bench.Surface().Render());
        const IniStore store(temp.Path());
        RecordStageTitles(surface, store, t, sim::kCampaignTitleVariants,
                          [&bench](int stage, int variant) { bench.ShowStage(stage, variant); });
        return t;
    }();
    return tables;
}

// The recorded titles without one stage's: the stage list runs to its end
// looking for it.
inline RecordedTables DungeonStageTitlesWithout(int missing) {
    RecordedTables out;
    for (int stage = 0; stage < sim::kCampaignStages; ++stage)
        for (int v = 1; v <= sim::kCampaignTitleVariants && stage != missing; ++v)
            out.Set(RecordedTable::StageTitleSignatures, stage, v,
                    DungeonStageTitles().Entry(RecordedTable::StageTitleSignatures, stage, v));
    return out;
}

class DungeonTest : public TaskTest {
public:
    // The player left the side panel open.
    void OpenSidePanel() { dungeon.AloneGame().sidePanelOpen = true; }

protected:
    DungeonTest() {
        dungeon.Attach(sim, clock);
        dungeon.SetCityReturn({200, 500});  // the city view reloads
        ctx.surface.clock = &gameTime;
        ctx.services = &keys;
        ctx.recordedTables.Set(std::make_shared<const RecordedTables>(DungeonStageTitles()));
        settings.keepTokens = 0;
        // The game plays battles back only when the player asks for it.
        settings.playBattles = 0;
        Edit([](sim::DungeonState& s) { s.playBattles = false; });
    }

    void TearDown() override {
        TaskTest::TearDown();
        ExpectNoStrayClicks(dungeon.StrayClicks(), blind);
    }
    void Edit(const std::function<void(sim::DungeonState&)>& edit) { dungeon.Edit(edit); }
    sim::DungeonState Game() const { return dungeon.Get(); }
    // A target on a stage's map.
    static sim::DungeonTarget At(int stage, ScreenPoint p, int attempts) {
        sim::DungeonTarget t;
        t.stage = stage;
        t.at = p;
        t.attempts = t.maxAttempts = attempts;
        return t;
    }

    std::unique_ptr<sim::DungeonFamily> family = sim::MakeDungeonFamily();
    sim::DungeonFamily& dungeon = *family;
    GameTimeClock<sim::DungeonFamily> gameTime{budget, dungeon};
    ProfileKeys keys;

public:
    // Points the task clicks on purpose whether or not anything is there.
    std::vector<ScreenPoint> blind;
};

}  // namespace zrv::testing
