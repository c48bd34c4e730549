#include "settings/settings_loader.h"

#include <string>

#include "settings/profiles.h"
#include "settings/settings_schema.h"

namespace zrv {

namespace {

using namespace ini;

constexpr std::int32_t kFirstTradeGoods = 1, kLastTradeGoods = 4;

// Gives the 1/0 form. The text must be exactly "1", so "2" or "true" is off; the result can be
// tested directly as a condition, which a 0/-1 field cannot.
std::int32_t Flag(const IniSnapshot& f, Name section, Name key) {
    return ReadFlag(f, section, key) ? 1 : 0;
}
// Also 1/0, but compares the parsed number with 1, not the text.
std::int32_t NumFlag(const IniSnapshot& f, Name section, Name key) {
    return ReadNumberFlag(f, section, key) ? 1 : 0;
}

// Sets rows[i].on to 0 for a chosen option and -1 for the others; several may be on at once. Both
// arrays share N, so name and row tables of different lengths do not compile.
template <std::size_t N>
void OptionTable(const IniSnapshot& f, Name section, const std::array<Name, N>& options,
                 std::array<OptionRow, N>& rows) {
    for (std::size_t i = 0; i < N; ++i) rows[i].on = ReadNegativeFlag(f, section, options[i]);
}

// Same result form as OptionTable, decided by the parsed number. ReadNumberFlag gives a bool, so
// it is turned into 0 or -1 here.
template <std::size_t N>
void OptionTableByNumber(const IniSnapshot& f, Name section, const std::array<Name, N>& options,
                         std::array<OptionRow, N>& rows) {
    for (std::size_t i = 0; i < N; ++i) rows[i].on = ReadNumberFlag(f, section, options[i]) ? 0 : -1;
}

// Loads one row of either training grid; with general false, row.rebirth is not touched. The
// choices are positions in their option lists: if only the third time option is "1", timeChoice
// becomes 2; if none is, it keeps its earlier value.
void LoadTrainingRow(const IniSnapshot& f, const std::string& section, TrainingSlot& row, bool general) {
    row.on = ReadNegativeFlag(f, section, training::kTrain);
    if (general) row.rebirth = ReadNegativeFlag(f, section, training::kRebirth);
    ReadOptionPosition(f, section, kTrainingTimes, row.timeChoice);
    ReadOptionPosition(f, section, kTrainingIntensities, row.intensityChoice);
}

}  // namespace

// profileFile is the bare name, since ProfilePath puts ".\" in front of it.
void SettingsLoader::Load(std::string_view profileFile) {
    Fill(store_.Snapshot(ProfilePath(profileFile)), target_);
}

void SettingsLoader::Fill(const IniSnapshot& f, BotSettings& s) {
    s.refusedSettings.clear();

    // 1. The any-row flags of the training grids.
    s.anyTraining = 0;
    s.anyRebirth = 0;
    s.anyNavyTraining = 0;

    // 2. General training, [训练1] ... [训练30].
    for (int r = 0; r < kTrainingRows; ++r) {
        TrainingSlot& row = s.generalTraining[r];
        LoadTrainingRow(f, TrainingSection(r + 1), row, true);
        if (row.on == 0) s.anyTraining = 1;
        if (row.rebirth == 0) s.anyRebirth = 1;
    }
    // 3. Navy training, [海军训练1] ... [海军训练30] (转生 is not used).
    for (int r = 0; r < kTrainingRows; ++r) {
        TrainingSlot& row = s.navyTraining[r];
        LoadTrainingRow(f, NavyTrainingSection(r + 1), row, false);
        if (row.on == 0) s.anyNavyTraining = 1;
    }

    // 4. [巡查].
    for (std::size_t i = 0; i < kPatrolOptions.size(); ++i)
        s.patrolOptions[i] = Flag(f, patrol::kSection, kPatrolOptions[i]);
    s.patrolKeepSilver = ReadNumber(f, patrol::kSection, patrol::kKeepSilver);

    // 5. [build].
    for (int i = 0; i < kCityBuildingRows; ++i) {
        s.cityBuildings[i].upgradeOn = ReadNegativeFlag(f, build::kSection, kBuildings[i]);
        s.cityBuildings[i].tourSkip = -1;
    }

    // 6. [其它] production and tour switches.
    OptionTable(f, other::kSection, kGoods, s.productionGoods);
    s.cityBuildings[9].tourSkip = ReadNegativeFlag(f, other::kSection, other::kDelegate);
    s.warTools = ReadNegativeFlag(f, other::kSection, other::kWarTools);
    s.keepYellowGear = Flag(f, other::kSection, other::kKeepYellowGear);
    s.cityBuildings[12].tourSkip = ReadNegativeFlag(f, other::kSection, other::kProduce);
    s.dropRate = Flag(f, other::kSection, other::kDropRate);

    // 7. [其它] 功能1 ... 功能8: on when the value is not "0".
    auto feature = [&](int n) { return ReadNonZero(f, other::kSection, FeatureKey(n)); };
    s.levy = feature(1) ? 1 : 0;
    s.harvest = feature(2) ? 1 : 0;
    s.salary = feature(3) ? 0 : -1;
    s.cityBuildings[6].tourSkip = feature(4) ? 0 : -1;
    s.cityBuildings[7].tourSkip = feature(5) ? 0 : -1;
    s.hunting = feature(7) ? 1 : 0;
    s.cityBuildings[8].tourSkip = feature(8) ? 0 : -1;
    for (auto& table : s.trainingDoneMarks) table.fill(-1);

    // 8. Enhancement.
    s.enhanceNotice = Flag(f, other::kSection, other::kEnhanceNotice);
    s.enhanceRange = ReadNumber(f, other::kSection, other::kEnhanceRange);
    s.enhanceOn = Flag(f, enhance::kSection, enhance::kOn);
    s.enhanceUnlockedOnly = Flag(f, enhance::kSection, enhance::kUnlockedOnly);
    s.washDamageReduction = Flag(f, enhance::kSection, enhance::kWashDamageReduction);
    s.damageReductionMax = ReadNumber(f, enhance::kSection, enhance::kDamageReductionMax);
    s.enhanceSuccessRate = ReadNumber(f, enhance::kSection, enhance::kSuccessRate);
    OptionTable(f, enhance::kSection, kEnhanceSlots, s.enhanceSlots);

    // 9. Grain trade.
    s.buyGrain = Flag(f, other::kSection, other::kBuyGrain);
    s.buyPrice = ReadDecimal(f, other::kSection, other::kBuyPrice);
    s.grainPriceNotice = Flag(f, other::kSection, other::kGrainPriceNotice);
    s.sellGrain = Flag(f, other::kSection, other::kSellGrain);
    s.sellPrice = ReadDecimal(f, other::kSection, other::kSellPrice);
    s.buyBlackGrain = Flag(f, other::kSection, other::kBuyBlackGrain);
    s.blackGrainPrice = ReadDecimal(f, other::kSection, other::kBlackGrainPrice);
    s.keepSilver = ReadNumber(f, other::kSection, other::kKeepSilver);
    s.grainTradeOn = (s.buyGrain || s.sellGrain || s.buyBlackGrain) ? 0 : -1;

    // 10. Mines and fields.
    s.mineFreeToken = Flag(f, other::kSection, other::kMineFreeToken);
    s.autoRenewMine = Flag(f, other::kSection, other::kAutoRenewMine);
    s.autoRenewField = Flag(f, other::kSection, other::kAutoRenewField);
    s.fieldFreeToken = Flag(f, other::kSection, other::kFieldFreeToken);
    s.diligence = Flag(f, other::kSection, other::kDiligence);
    s.grabMine = Flag(f, other::kSection, other::kGrabMine);
    s.grabField = Flag(f, other::kSection, other::kGrabField);
    s.occupyOn = (s.grabMine || s.grabField) ? 0 : -1;
    s.vipPatrol = Flag(f, other::kSection, other::kVipPatrol);
    s.renewMine1 = Flag(f, other::kSection, other::kRenewMine1);
    s.renewMine2 = Flag(f, other::kSection, other::kRenewMine2);
    s.renewField1 = Flag(f, other::kSection, other::kRenewField1);
    s.renewField2 = Flag(f, other::kSection, other::kRenewField2);
    s.mineArea1 = ReadNumber(f, other::kSection, other::kMineArea1);
    s.mineArea2 = ReadNumber(f, other::kSection, other::kMineArea2);
    s.mineNumber1 = ReadNumber(f, other::kSection, other::kMineNumber1);
    s.mineNumber2 = ReadNumber(f, other::kSection, other::kMineNumber2);
    s.fieldArea1 = ReadNumber(f, other::kSection, other::kFieldArea1);
    s.fieldArea2 = ReadNumber(f, other::kSection, other::kFieldArea2);
    s.fieldNumber1 = ReadNumber(f, other::kSection, other::kFieldNumber1);
    s.fieldNumber2 = ReadNumber(f, other::kSection, other::kFieldNumber2);
    s.renewLeadTime = ReadNumber(f, other::kSection, other::kRenewLeadTime);
    s.renewMineDiligence1 = Flag(f, other::kSection, other::kRenewMineDiligence1);
    s.renewMineDiligence2 = Flag(f, other::kSection, other::kRenewMineDiligence2);
    s.renewFieldDiligence1 = Flag(f, other::kSection, other::kRenewFieldDiligence1);
    s.renewFieldDiligence2 = Flag(f, other::kSection, other::kRenewFieldDiligence2);
    s.campOn = Flag(f, other::kSection, other::kCampOn);
    s.campField = Flag(f, other::kSection, other::kCampField);
    s.campArea = ReadNumber(f, other::kSection, other::kCampArea);
    s.campNumber = ReadNumber(f, other::kSection, other::kCampNumber);

    // 11. [擂台]: 禁用 is not read; 报名和助威 sets both of the others.
    s.arenaSignUp = NumFlag(f, arena::kSection, kArenaOptions[1]);
    s.arenaCheer = NumFlag(f, arena::kSection, kArenaOptions[2]);
    s.arenaSignUpAndCheer = NumFlag(f, arena::kSection, kArenaOptions[3]);
    if (s.arenaSignUpAndCheer) s.arenaSignUp = s.arenaCheer = 1;
    s.arenaFirst = Flag(f, arena::kFirstSection, kEnabled);

    // 12. [副本] cave dungeons.
    for (int i = 0; i < kCaveDungeonRows; ++i) {
        s.caveDungeons[i].enabled = Flag(f, cave::kSection, kCaveDungeons[i]);
        s.caveDungeons[i].runs = 0;
    }
    s.caveGoldCooldown = Flag(f, cave::kSection, cave::kGoldCooldown);
    s.caveTimeoutOn = Flag(f, cave::kSection, cave::kTimeoutOn);
    s.caveTimeoutMinutes = ReadNumber(f, cave::kSection, cave::kTimeoutMinutes);
    s.keepTokens = ReadNumber(f, cave::kSection, cave::kKeepTokens);
    s.playBattles = Flag(f, cave::kSection, cave::kPlayBattles);

    // 13. Legion dungeon scanning.
    s.legionScanCount = ReadNumber(f, legion::kSection, legion::kScanCount);
    s.legionWaitSeconds = ReadNumber(f, legion::kSection, legion::kWaitSeconds);
    s.createLegion = Flag(f, legion::kCreateSection, kEnabled);
    s.legionJoinCount = ReadNumber(f, legion::kCreateSection, legion::kJoinCount);
    s.caveJoinCount = ReadNumber(f, legion::kCreateSection, legion::kCaveJoinCount);
    s.alreadyInLegion = Flag(f, legion::kJoinedSection, kEnabled);
    s.forcedScan = Flag(f, legion::kForcedScanSection, kEnabled);

    // 14. Legion dungeons: a slot ends with the last chosen row.
    for (auto& row : s.legionDungeons) row = LegionDungeonRow{-1, 0, -1};
    for (int slot = 1; slot <= kLegionSlots; ++slot) {
        s.legionSlots[slot - 1] = -1;
        const std::string section = LegionSlotSection(slot);
        const bool gold = ReadNumberFlag(f, legion::kSection, LegionGoldKey(slot));
        for (int d = 0; d < kLegionDungeonRows; ++d) {
            if (!ReadNumberFlag(f, section, kLegionOptions[d])) continue;
            s.legionDungeons[d].chosen = 0;
            if (d != 0) s.legionSlots[slot - 1] = d;
            if (gold) s.legionDungeons[d].goldCooldown = 0;
        }
    }

    // 15. [开发投资].
    s.investOn = Flag(f, invest::kSection, invest::kOn);
    OptionTable(f, invest::kSection, kInvestKinds, s.investKinds);
    OptionTable(f, invest::kSection, kInvestAmounts, s.investAmounts);

    // 16. [掠夺].
    s.plunderMaxLevel = ReadNumber(f, plunder::kSection, plunder::kMaxLevel);
    s.plunderOn = Flag(f, plunder::kSection, kEnabled);
    s.plunderField = Flag(f, plunder::kSection, plunder::kField);
    for (auto& table : s.plunderCountries) OptionTable(f, plunder::kSection, kCountries, table);
    s.plunderCustom = Flag(f, plunder::kSection, plunder::kCustom);
    s.plunderArea = ReadNumber(f, plunder::kSection, plunder::kArea);
    s.plunderNumber = ReadNumber(f, plunder::kSection, plunder::kNumber);

    // 17. [试炼塔].
    s.towerOn = Flag(f, tower::kSection, kEnabled);
    s.towerFloors = ReadNumber(f, tower::kSection, tower::kFloors);
    s.towerKeepTokens = ReadNumber(f, tower::kSection, tower::kKeepTokens);
    s.towerCheerOnFail = Flag(f, tower::kSection, tower::kCheerOnFail);

    // 18. [断线重连] 时间: minutes in the file, seconds in the record.
    const std::int64_t delay = static_cast<std::int64_t>(ReadNumber(f, reconnect::kSection, reconnect::kMinutes)) * 60;
    s.reconnectDelaySeconds = static_cast<std::int32_t>(delay > INT32_MAX   ? INT32_MAX
                                                        : delay < INT32_MIN ? INT32_MIN
                                                                            : delay);

    // 19. Refresh, rapid advance, scan interval.
    s.refreshAtFour = Flag(f, kRefreshAtFourSection, kEnabled);
    s.rapidAdvanceOn = Flag(f, rapid::kSection, kEnabled);
    s.rapidAdvanceGeneral = ReadNumber(f, rapid::kSection, rapid::kGeneral);
    s.scanInterval = ReadNumber(f, scan::kSection, scan::kCount);
    s.trainingCountdown = s.scanInterval;
    s.navalTrainingCountdown = s.scanInterval;
    s.ignoreMerit = Flag(f, rapid::kSection, rapid::kIgnoreMerit);

    // 20. [新篇章].
    s.signIn = Flag(f, chapter::kSection, chapter::kSignIn);
    s.smashJars = Flag(f, chapter::kSection, chapter::kSmashJars);

    // 21. [城池争夺战].
    s.cityBattleOn = Flag(f, citybattle::kSection, kEnabled);
    s.cityBattleLevel = ReadNumber(f, citybattle::kSection, citybattle::kLevel);
    s.cityBattleIdle = Flag(f, citybattle::kSection, citybattle::kIdle);
    s.cityBattleWaitMinutes = ReadNumber(f, citybattle::kSection, citybattle::kWaitMinutes);
    s.cityBattleCallOut = ReadNumber(f, citybattle::kSection, citybattle::kCallOut);
    ReadOptionPosition(f, citybattle::kSection, kCityBattleBuy, s.cityBattleBuy);
    ReadOptionPosition(f, citybattle::kSection, kCityBattleRoutes, s.cityBattleRoute);
    ReadOptionPosition(f, citybattle::kSection, kCityBattleRewards, s.cityBattleReward);
    std::int32_t hour = -1;
    if (ReadOptionPosition(f, citybattle::kSection, kCityBattleHours, hour))
        s.cityBattleHour = kCityBattleFirstHour + hour;

    // 22. [NPC精英] and the free-token switches.
    for (int i = 0; i < kEliteRows; ++i) {
        s.eliteRows[i].enabled = ReadNumberFlag(f, elite::kSection, EliteKey(i + 1)) ? 0 : -1;
        s.eliteRows[i].counter = 0;
    }
    s.eliteCooldown = Flag(f, elite::kSection, elite::kCooldown);
    s.freeTokensNpc = Flag(f, legion::kFreeTokensNpcSection, kEnabled);
    s.freeTokensLegion = Flag(f, legion::kFreeTokensLegionSection, kEnabled);
    s.legionAutoOpenFull = Flag(f, legion::kAutoOpenFullSection, kEnabled);

    // 23. [惊涛骇浪] navy.
    OptionTableByNumber(f, navy::kSection, kNavalBuildings, s.navalBuildings);
    s.navalRapidAdvance = Flag(f, rapid::kSection, rapid::kNavy);
    s.navalRapidAdvanceGeneral = ReadNumber(f, rapid::kSection, rapid::kGeneral);
    s.fightPirates = Flag(f, navy::kSection, navy::kFightPirates);
    s.pirateCooldown = Flag(f, navy::kSection, navy::kPirateCooldown);
    s.pirateCheers = ReadNumber(f, navy::kSection, navy::kCheers);
    for (std::size_t i = 0; i < kPirateShips.size(); ++i) s.pirateShips[i] = Flag(f, navy::kSection, kPirateShips[i]);
    s.attackFlagship = Flag(f, navy::kSection, navy::kAttackFlagship);
    ReadOptionPosition(f, navy::kSection, kPirateTimes, s.pirateTime);

    // 24. [惊涛骇浪贸易].
    s.navalTradeOn = Flag(f, navy::kTradeSection, kEnabled);
    OptionTable(f, navy::kTradeSection, kSeaCities, s.navalTradeCities);
    OptionTable(f, navy::kTradeSection, kSailingModes, s.sailingModes);
    s.navalTradePage = ReadNumber(f, navy::kTradeSection, navy::kPage);
    s.navalTradeGoodsId = ReadNumber(f, navy::kTradeSection, navy::kGoodsId);
    // Only the four goods of a page can be loaded; the trade's other points
    // are other buttons.
    if (s.navalTradeGoodsId < kFirstTradeGoods || s.navalTradeGoodsId > kLastTradeGoods) {
        if (s.navalTradeOn == 1)
            s.refusedSettings.push_back("[惊涛骇浪贸易] 商品ID=" + std::to_string(s.navalTradeGoodsId) +
                                        " 不在1到4之间，不进行贸易，请在设置中选择商品");
        s.navalTradeGoodsId = 0;
    }
    s.navalTradeSellCount = ReadNumber(f, navy::kTradeSection, navy::kSellCount);
    s.navalTradeKeepCount = ReadNumber(f, navy::kTradeSection, navy::kKeepCount);

    // 25. [掠夺战], [军团战].
    s.plunderWarOn = Flag(f, plunderwar::kSection, kEnabled);
    s.plunderWarJoinElite = Flag(f, plunderwar::kSection, plunderwar::kJoinElite);
    for (auto& table : s.plunderWarRoutes) OptionTable(f, plunderwar::kSection, kPlunderWarRoutes, table);
    s.corpsWarOn = Flag(f, corpswar::kSection, kEnabled);
    s.corpsWarCheers = ReadNumber(f, corpswar::kSection, corpswar::kCheers);
    s.corpsWarNumber = ReadNumber(f, corpswar::kSection, corpswar::kNumber);

    // 26. [客串海盗], [自动加速].
    s.guestPirateOn = Flag(f, navy::kGuestPirateSection, kEnabled);
    OptionTable(f, navy::kGuestPirateSection, kSeaCities, s.guestPirateCities);
    ReadOptionPosition(f, navy::kGuestPirateSection, kCountries, s.guestPirateCountry);
    s.speedUpOn = Flag(f, navy::kSpeedUpSection, kEnabled);
    OptionTable(f, navy::kSpeedUpSection, kSeaCities, s.speedUpCities);
    ReadOptionPosition(f, navy::kSpeedUpSection, kCountries, s.speedUpCountry);

    // 27. [自定义副本], [副本顺序].
    s.customDungeonOn = Flag(f, custom::kSection, kEnabled);
    s.customDungeonAllAtOnce = ReadNumber(f, custom::kSection, custom::kAllAtOnce);
    std::int32_t stage = -1;
    if (ReadOptionPositionByNumber(f, custom::kSection, kCustomStages, stage))
        s.customDungeonStage = kCustomStageBase + stage;
    s.customDungeonX = ReadNumber(f, custom::kSection, custom::kX);
    s.customDungeonY = ReadNumber(f, custom::kSection, custom::kY);
    s.customDungeonRuns = ReadNumber(f, custom::kSection, custom::kRuns);
    ReadOptionPosition(f, custom::kOrderSection, kDungeonOrders, s.dungeonOrder);

    // 28. [定时关机] (hand-edited files only).
    s.shutdownSectionOn = Flag(f, timed::kShutdownSection, kEnabled);
    s.shutdownSectionHour = ReadNumber(f, timed::kShutdownSection, timed::kHour);
    s.shutdownSectionMinute = ReadNumber(f, timed::kShutdownSection, timed::kMinute);

    // 29. [将魂].
    s.soulOn = Flag(f, soul::kSection, kEnabled);
    OptionTable(f, soul::kSection, kStarLevels, s.starLevels);
    s.soulKeep = ReadNumber(f, soul::kSection, soul::kKeep);

    // 30. [节日活动]: the target list is rebuilt; entries that do not split
    // into exactly three parts are skipped.
    s.festivalOn = Flag(f, festival::kSection, kEnabled);
    s.festivalCooldown = Flag(f, festival::kSection, festival::kCooldown);
    s.festivalTargets.clear();
    for (int n = 1; n <= kFestivalSlots; ++n) {
        const std::string value = f.ReadString(festival::kSection, FestivalKey(n));
        if (value == "0") continue;
        if (auto t = ParseTriple(value)) s.festivalTargets.push_back({t->x, t->y, t->count});
    }

    // 31. Wars, caravan, timed exit.
    s.nationalWar = Flag(f, kNationalWarSection, kEnabled);
    s.kingshipWar = Flag(f, kKingshipWarSection, kEnabled);
    s.caravan = Flag(f, kCaravanSection, kEnabled);
    s.timedExit = Flag(f, timed::kSection, timed::kExit);
    s.timedShutdown = Flag(f, timed::kSection, timed::kShutdown);
    s.timedHour = ReadNumber(f, timed::kSection, timed::kHour);
    s.timedMinute = ReadNumber(f, timed::kSection, timed::kMinute);

    // 32. Corps, talent search, purple targets.
    ReadOptionPosition(f, kCorpsTechSection, kCorpsTech, s.corpsTech);
    s.talentSearchOn = Flag(f, talent::kSection, kEnabled);
    s.talentPurple = Flag(f, talent::kSection, talent::kPurple);
    s.talentMerchant = Flag(f, talent::kSection, talent::kMerchant);
    for (std::size_t i = 0; i < kPurpleTargetSections.size(); ++i)
        ReadOptionPosition(f, kPurpleTargetSections[i], kPurpleTargets, s.purpleTargets[i]);
    ReadOptionPosition(f, kCorpsResourceSection, kCorpsResources, s.corpsResource);

    // 33. [其它2].
    s.claimRewards = ReadNumber(f, other2::kSection, other2::kClaimRewards);
    s.sellGoods = ReadNumber(f, other2::kSection, other2::kSellGoods);
    ReadOptionPosition(f, other2::kSection, kGoods, s.sellGood);
    s.attackPurple = Flag(f, other2::kSection, other2::kAttackPurple);
    ReadOptionPositionByNumber(f, other2::kSection, kTokenOptions, s.tokenChoice);
    ReadOptionPosition(f, other2::kSection, kPurpleCities, s.purpleCity);
    s.purpleTargetLevel = ReadNumber(f, other2::kSection, other2::kTargetLevel);
}

}  // namespace zrv
