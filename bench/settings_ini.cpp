// Settings file speed: loading a file that holds every key the dialog
// writes, and writing ~700 keys as one batch against one write per key.
// Compare the batch with the per-key writes as a ratio of their times.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <span>
#include <string>

#include "settings/bot_settings.h"
#include "settings/ini_store.h"
#include "settings/settings_loader.h"
#include "settings/settings_schema.h"

namespace {

using namespace zrv;
namespace fs = std::filesystem;

// The directory is created only on the first call, inside the initialiser of the static. Later
// calls just copy the path, so the benchmarks can call this freely without touching the disk.
fs::path BenchDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / "zrv-bench-settings";
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void Group(IniBatch& b, std::string_view section, std::span<const ini::Name> options, int chosen) {
    ini::WriteOptionGroup(b, section, options, chosen);
}

// Every key of the settings dialog, with plausible values.
void WriteFullFile(IniBatch& b) {
    using namespace ini;
    // Choices come from the row number, so they vary between rows but are the same on each run.
    // The two groups get 1, 2, 3, 4, 0 for rows 1 to 5 and then start over.
    for (int r = 1; r <= kTrainingRows; ++r) {
        for (const std::string& s : {TrainingSection(r), NavyTrainingSection(r)}) {
            Group(b, s, kTrainingTimes, r % 5);
            Group(b, s, kTrainingIntensities, r % 5);
            // The rebirth value is nonzero on odd rows. The train value is zero only on rows
            // divisible by three, so the two flags appear in different combinations.
            WriteFlag(b, s, training::kRebirth, r % 2);
            WriteFlag(b, s, training::kTrain, r % 3);
        }
    }
    Group(b, build::kSection, kBuildings, 2);
    Group(b, patrol::kSection, kPatrolOptions, 1);
    for (int n = 1; n <= 8; ++n) WriteFlag(b, other::kSection, FeatureKey(n), true);
    Group(b, other::kSection, kGoods, 3);
    for (auto k : {other::kBuyGrain, other::kSellGrain, other::kGrabMine, other::kRenewMine1, other::kCampOn})
        WriteFlag(b, other::kSection, k, true);
    b.Write(other::kSection, other::kBuyPrice, "1.25");
    b.Write(other::kSection, other::kSellPrice, "3.5");
    Group(b, enhance::kSection, kEnhanceSlots, 4);
    Group(b, invest::kSection, kInvestKinds, 1);
    Group(b, invest::kSection, kInvestAmounts, 1);
    Group(b, arena::kSection, kArenaOptions, 3);
    Group(b, cave::kSection, kCaveDungeons, 5);
    for (int s = 1; s <= kLegionSlots; ++s) {
        // The choice is three times the slot number, so slot 1 gets 3 and slot 2 gets 6.
        Group(b, LegionSlotSection(s), kLegionOptions, s * 3);
        WriteFlag(b, legion::kSection, LegionGoldKey(s), s % 2);
    }
    for (int n = 1; n <= kEliteRows; ++n) WriteFlag(b, elite::kSection, EliteKey(n), n % 2);
    Group(b, custom::kSection, kCustomStages, 20);
    Group(b, custom::kOrderSection, kDungeonOrders, 2);
    Group(b, plunder::kSection, kCountries, 1);
    Group(b, plunderwar::kSection, kPlunderWarRoutes, 2);
    Group(b, kCorpsTechSection, kCorpsTech, 3);
    Group(b, kCorpsResourceSection, kCorpsResources, 3);
    Group(b, other2::kSection, kGoods, 1);
    Group(b, other2::kSection, kTokenOptions, 5);
    Group(b, other2::kSection, kPurpleCities, 4);
    Group(b, navy::kSection, kNavalBuildings, 2);
    Group(b, navy::kSection, kPirateShips, 2);
    Group(b, navy::kSection, kPirateTimes, 1);
    Group(b, navy::kTradeSection, kSeaCities, 1);
    Group(b, navy::kTradeSection, kSailingModes, 1);
    Group(b, navy::kGuestPirateSection, kSeaCities, 2);
    Group(b, navy::kGuestPirateSection, kCountries, 2);
    Group(b, navy::kSpeedUpSection, kSeaCities, 3);
    Group(b, navy::kSpeedUpSection, kCountries, 0);
    Group(b, citybattle::kSection, kCityBattleBuy, 2);
    Group(b, citybattle::kSection, kCityBattleRoutes, 1);
    Group(b, citybattle::kSection, kCityBattleRewards, 1);
    Group(b, citybattle::kSection, kCityBattleHours, 3);
    Group(b, soul::kSection, kStarLevels, 5);
    for (const auto& s : kPurpleTargetSections) Group(b, s, kPurpleTargets, 7);
    // Slots 1 to 3 hold a value of three parts joined by bars and the others a plain 0, so the
    // file contains both forms.
    for (int n = 1; n <= kFestivalSlots; ++n) b.Write(festival::kSection, FestivalKey(n), n < 4 ? "100|200|3" : "0");
}

const std::string kFile = "setting1.ini";

// Removes what an earlier benchmark left behind, such as the extra "k" keys of the write
// benchmarks, so each one starts from the same file. Its store is local, so the benchmarks read
// through a store of their own.
void PrepareFullFile() {
    fs::remove(BenchDir() / kFile);
    IniStore store(BenchDir());
    IniBatch b = store.Batch(kFile);
    WriteFullFile(b);
    b.Commit();
}

// Preparing the file and building the store happen before the state loop and are not timed. One
// settings record is filled again and again.
void BM_LoadFullFile(benchmark::State& state) {
    PrepareFullFile();
    IniStore store(BenchDir());
    BotSettings s{};
    for (auto _ : state) {
        store.ClearCache();  // parse the file each time, as the first start does
        SettingsLoader(store, s).Load(kFile);
        benchmark::DoNotOptimize(s.tokenChoice);
    }
}
BENCHMARK(BM_LoadFullFile)->Unit(benchmark::kMillisecond);

// The same load without ClearCache, so a round can use what the store kept from the round before.
// The gap between this and BM_LoadFullFile is the price of starting without the cache.
void BM_LoadFullFileCached(benchmark::State& state) {
    PrepareFullFile();
    IniStore store(BenchDir());
    BotSettings s{};
    for (auto _ : state) {
        SettingsLoader(store, s).Load(kFile);
        benchmark::DoNotOptimize(s.tokenChoice);
    }
}
BENCHMARK(BM_LoadFullFileCached)->Unit(benchmark::kMillisecond);

// Shared by both write benchmarks, so that one round means the same number of writes in each and
// their times can be divided.
constexpr int kDialogKeys = 700;

void BM_Write700KeysBatch(benchmark::State& state) {
    PrepareFullFile();
    IniStore store(BenchDir());
    // Written as the value of the keys and raised after each round, so a round never repeats the
    // values of the one before. The key names stay the same, so the file stops growing after the
    // first round.
    int round = 0;
    for (auto _ : state) {
        IniBatch b = store.Batch(kFile);
        // Neighbouring writes go to different sections. For example, i = 25 writes key "k1",
        // because 25 % 24 is 1. Once i passes a common multiple of kTrainingRows and 24, a pair of
        // section and key comes round again with the same value.
        for (int i = 0; i < kDialogKeys; ++i)
            b.Write(ini::TrainingSection(i % kTrainingRows + 1), "k" + std::to_string(i % 24), std::to_string(round));
        // The commit belongs to the measured work, and its result is passed on so that the
        // compiler cannot treat it as unused.
        benchmark::DoNotOptimize(b.Commit());
        ++round;
    }
    state.SetItemsProcessed(state.iterations() * kDialogKeys);
}
BENCHMARK(BM_Write700KeysBatch)->Unit(benchmark::kMillisecond);

// Must use the same sections, keys and values as the batch version, or the ratio of the two times
// loses its meaning.
void BM_Write700KeysOneByOne(benchmark::State& state) {
    PrepareFullFile();
    IniStore store(BenchDir());
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < kDialogKeys; ++i)
            store.WriteString(kFile, ini::TrainingSection(i % kTrainingRows + 1), "k" + std::to_string(i % 24),
                              std::to_string(round));
        ++round;
    }
    // Counts keys and not rounds: three rounds give 2100 items. The rate stays comparable with the
    // batch although the iteration counts differ.
    state.SetItemsProcessed(state.iterations() * kDialogKeys);
}
// The count is fixed at three rounds, which is already 2100 separate writes, instead of letting
// the library choose how many to run.
BENCHMARK(BM_Write700KeysOneByOne)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
