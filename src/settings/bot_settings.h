// BotSettings: the runtime settings record the task routines test while
// automation runs. SettingsLoader fills it from the current profile's
// settings file each time automation starts.
//
// Every field names its source as [section] key, spelled as stored in the
// file, so a search for the key finds the field. Field kinds:
//   flag           1 = on, 0 = off
//   negative flag  0 = on, -1 = off (table rows that tasks scan, and a few
//                  plain settings)
//   number         leading decimal digits of the text, otherwise 0
//   decimal        float
//   position       0-based position of the first option whose value is "1";
//                  unchanged when none is "1" (so 0 on the first load)
//
// The program keeps one record for its whole life (the task context points
// at it); it starts zeroed. Only the loader writes it, on the user-interface thread while no
// automation thread runs; afterwards the automation thread reads it without
// locks and writes only the task-owned columns (run counters, done marks).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zrv {

inline constexpr int kTrainingRows = 30;
inline constexpr int kCityBuildingRows = 19;
inline constexpr int kCaveDungeonRows = 17;
inline constexpr int kLegionDungeonRows = 43;
inline constexpr int kLegionSlots = 8;
inline constexpr int kEliteRows = 28;

// One row of the general or navy training grid: [训练%d] / [海军训练%d].
struct TrainingSlot {
    std::int32_t on;               // negative flag, [训练%d] 训练
    std::int32_t timeChoice;       // position in 8小时, 24小时, 72小时, 无效, 无效
    std::int32_t intensityChoice;  // position in 一般, 严格, 恶梦, 地狱, 无双
    std::int32_t rebirth;          // negative flag, [训练%d] 转生 (general grid only)
};

// The settings columns of the CityBuildingTable (rows in the order of the
// [build] keys). The city tasks keep their own columns (points, level,
// tourDone) in their table, indexed by the same row.
struct CityBuildingSettings {
    std::int32_t upgradeOn;  // negative flag, [build] <building>
    std::int32_t tourSkip;   // 0 = the row takes part in the city tour, -1 = not
};

// [副本] <dungeon>, in the order of kCaveDungeonKeys.
struct CaveDungeonRow {
    std::int32_t enabled;  // flag
    std::int32_t runs;     // run counter, reset to 0 by the loader
};

// Rows in the order of kLegionOptionKeys (row 0 is 禁用).
struct LegionDungeonRow {
    std::int32_t chosen;        // negative flag: some slot [军团1..8] chose this row
    std::int32_t runs;          // run counter, reset to 0 by the loader
    std::int32_t goldCooldown;  // negative flag: [军团副本] 金币秒CD%d of a slot that chose it
};

// [NPC精英] 精英1 ... 精英28.
struct EliteRow {
    std::int32_t counter;  // reset to 0 by the loader
    std::int32_t enabled;  // negative flag
};

// [节日活动] npc1 ... npc10: "x|y|count".
struct FestivalTarget {
    std::int32_t x;
    std::int32_t y;
    std::int32_t count;
};

// One row of a task option table: negative flag, 0 = this option chosen.
struct OptionRow {
    std::int32_t on;
};

struct BotSettings {
    // --- 1-3: training grids ------------------------------------------------
    std::array<TrainingSlot, kTrainingRows> generalTraining;  // [训练1] ... [训练30]
    std::array<TrainingSlot, kTrainingRows> navyTraining;     // [海军训练1] ... [海军训练30]
    std::int32_t anyTraining;                                 // flag: some general row has on == 0
    std::int32_t anyRebirth;                                  // flag: some general row has rebirth == 0
    std::int32_t anyNavyTraining;                             // flag: some navy row has on == 0

    // --- 4: [巡查] patrol -----------------------------------------------------
    std::array<std::int32_t, 5>
        patrolOptions;  // flags: 禁用, 公主(金币), 一个没有(铁锤), 任意一个(铁锤), 任意两个(铁锤)
    std::int32_t patrolKeepSilver;  // [巡查] 保留银币

    // --- 5-7: [build], [其它] city features -----------------------------------
    std::array<CityBuildingSettings, kCityBuildingRows> cityBuildings;  // [build] 铸币厂 ... 商社
    std::array<OptionRow, 4> productionGoods;                           // [其它] 茶叶, 陶器, 食盐, 丝绸
    // [其它] 委派 -> cityBuildings[9].tourSkip, [其它] 生产 -> cityBuildings[12].tourSkip
    std::int32_t warTools;        // negative flag, [其它] 战具
    std::int32_t keepYellowGear;  // [其它] 保留黄色装
    std::int32_t dropRate;        // [其它] 爆率
    // [其它] 功能1 ... 功能8: on when the value is not "0".
    std::int32_t levy;     // [其它] 功能1
    std::int32_t harvest;  // [其它] 功能2
    std::int32_t salary;   // negative flag, [其它] 功能3
    // [其它] 功能4 -> cityBuildings[6].tourSkip, 功能5 -> [7], 功能8 -> [8]; 功能6 unused
    std::int32_t hunting;  // [其它] 功能7
    // The two five-row tables of the general-training task, marked not done
    // (-1) at every load.
    std::array<std::array<std::int32_t, 5>, 2> trainingDoneMarks;

    // --- 8: enhancement ------------------------------------------------------
    std::int32_t enhanceNotice;              // [其它] 强化提示
    std::int32_t enhanceRange;               // [其它] 强化范围
    std::int32_t enhanceOn;                  // [强化装备] 开启强化
    std::int32_t enhanceUnlockedOnly;        // [强化装备] 仅解锁有效
    std::int32_t washDamageReduction;        // [强化装备] 洗减伤
    std::int32_t damageReductionMax;         // [强化装备] 减伤最大值
    std::int32_t enhanceSuccessRate;         // [强化装备] 成功率
    std::array<OptionRow, 16> enhanceSlots;  // [强化装备] 第1格 ... 第16格

    // --- 9: grain trade ------------------------------------------------------
    std::int32_t buyGrain;          // [其它] 买粮
    float buyPrice;                 // [其它] 买价
    std::int32_t grainPriceNotice;  // [其它] 粮价提示
    std::int32_t sellGrain;         // [其它] 卖粮
    float sellPrice;                // [其它] 卖价
    std::int32_t buyBlackGrain;     // [其它] 购买黑粮
    float blackGrainPrice;          // [其它] 黑粮价
    std::int32_t keepSilver;        // [其它] 保留银币
    std::int32_t grainTradeOn;      // negative flag: 买粮 or 卖粮 or 购买黑粮

    // --- 10: mines and fields ------------------------------------------------
    std::int32_t mineFreeToken;         // [其它] 矿免费令
    std::int32_t autoRenewMine;         // [其它] 自动续矿
    std::int32_t autoRenewField;        // [其它] 自动续田
    std::int32_t fieldFreeToken;        // [其它] 田免费令
    std::int32_t diligence;             // [其它] 天道酬勤
    std::int32_t grabMine;              // [其它] 抢矿
    std::int32_t grabField;             // [其它] 抢田
    std::int32_t occupyOn;              // negative flag: 抢矿 or 抢田
    std::int32_t vipPatrol;             // [其它] 巡逻
    std::int32_t renewMine1;            // [其它] 续矿1
    std::int32_t renewMine2;            // [其它] 续矿2
    std::int32_t renewField1;           // [其它] 续田1
    std::int32_t renewField2;           // [其它] 续田2
    std::int32_t mineArea1;             // [其它] 矿区1
    std::int32_t mineArea2;             // [其它] 矿区2
    std::int32_t mineNumber1;           // [其它] 矿号1
    std::int32_t mineNumber2;           // [其它] 矿号2
    std::int32_t fieldArea1;            // [其它] 田区1
    std::int32_t fieldArea2;            // [其它] 田区2
    std::int32_t fieldNumber1;          // [其它] 田号1
    std::int32_t fieldNumber2;          // [其它] 田号2
    std::int32_t renewLeadTime;         // [其它] 退续时间
    std::int32_t renewMineDiligence1;   // [其它] 续矿天道1
    std::int32_t renewMineDiligence2;   // [其它] 续矿天道2
    std::int32_t renewFieldDiligence1;  // [其它] 续田天道1
    std::int32_t renewFieldDiligence2;  // [其它] 续田天道2
    std::int32_t campOn;                // [其它] 蹲开启
    std::int32_t campField;             // [其它] 蹲田
    std::int32_t campArea;              // [其它] 蹲区域
    std::int32_t campNumber;            // [其它] 蹲编号

    // --- 11: arena -----------------------------------------------------------
    std::int32_t arenaSignUp;          // [擂台] 报名 (also set by 报名和助威)
    std::int32_t arenaCheer;           // [擂台] 助威 (also set by 报名和助威)
    std::int32_t arenaSignUpAndCheer;  // [擂台] 报名和助威
    std::int32_t arenaFirst;           // [擂台优先] 启用

    // --- 12: cave dungeons [副本] ---------------------------------------------
    std::array<CaveDungeonRow, kCaveDungeonRows> caveDungeons;  // [副本] 黑山 ... 张松
    std::int32_t caveGoldCooldown;                              // [副本] 金币秒CD
    std::int32_t caveTimeoutOn;                                 // [副本] 超时启用
    std::int32_t caveTimeoutMinutes;                            // [副本] 超时时间
    std::int32_t keepTokens;                                    // [副本] 保留军令
    std::int32_t playBattles;                                   // [副本] 播放战斗

    // --- 13: legion dungeon scanning ----------------------------------------
    std::int32_t legionScanCount;    // [军团副本] 扫描次数
    std::int32_t legionWaitSeconds;  // [军团副本] 等待时间
    std::int32_t createLegion;       // [创建军团] 启用
    std::int32_t legionJoinCount;    // [创建军团] 加入人数
    std::int32_t caveJoinCount;      // [创建军团] 山洞加入人数
    std::int32_t alreadyInLegion;    // [已加入军团] 启用
    std::int32_t forcedScan;         // [强制扫描] 启用

    // --- 14: legion dungeons [军团1] ... [军团8] ------------------------------
    std::array<LegionDungeonRow, kLegionDungeonRows> legionDungeons;
    std::array<std::int32_t, kLegionSlots> legionSlots;  // chosen row 1 ... 42, or -1

    // --- 15: [开发投资] --------------------------------------------------------
    std::int32_t investOn;                   // [开发投资] 开发
    std::array<OptionRow, 5> investKinds;    // [开发投资] 商业, 贸易, 矿产, 农业, 军事
    std::array<OptionRow, 3> investAmounts;  // [开发投资] 500, 1000, 2000

    // --- 16: [掠夺] plunder ----------------------------------------------------
    std::int32_t plunderMaxLevel;  // [掠夺] 玩家等级
    std::int32_t plunderOn;        // [掠夺] 启用
    std::int32_t plunderField;     // [掠夺] 田
    // [掠夺] 蜀国, 魏国, 吴国, set identically in three tables.
    std::array<std::array<OptionRow, 3>, 3> plunderCountries;
    std::int32_t plunderCustom;  // [掠夺] 自定义
    std::int32_t plunderArea;    // [掠夺] 区域
    std::int32_t plunderNumber;  // [掠夺] 编号

    // --- 17: [试炼塔] trial tower ---------------------------------------------
    std::int32_t towerOn;           // [试炼塔] 启用
    std::int32_t towerFloors;       // [试炼塔] 层数
    std::int32_t towerKeepTokens;   // [试炼塔] 保留令
    std::int32_t towerCheerOnFail;  // [试炼塔] 失败鼓舞

    // --- 18-20 ---------------------------------------------------------------
    std::int32_t reconnectDelaySeconds;   // [断线重连] 时间 (minutes in the file) x 60
    std::int32_t refreshAtFour;           // [4点刷新] 启用
    std::int32_t rapidAdvanceOn;          // [突飞] 启用
    std::int32_t rapidAdvanceGeneral;     // [突飞] 武将ID
    std::int32_t scanInterval;            // [扫描间隔] 次数
    std::int32_t trainingCountdown;       // set to [扫描间隔] 次数 at every load
    std::int32_t navalTrainingCountdown;  // set to [扫描间隔] 次数 at every load
    std::int32_t ignoreMerit;             // [突飞] 战功忽略
    std::int32_t signIn;                  // [新篇章] 签到
    std::int32_t smashJars;               // [新篇章] 砸罐

    // --- 21: [城池争夺战] city battle -------------------------------------------
    std::int32_t cityBattleOn;           // [城池争夺战] 启用
    std::int32_t cityBattleLevel;        // [城池争夺战] 城池战级别 (0 初级, 1 中级, 2 高级)
    std::int32_t cityBattleIdle;         // [城池争夺战] 自动挂机
    std::int32_t cityBattleWaitMinutes;  // [城池争夺战] 等待时间
    std::int32_t cityBattleCallOut;      // [城池争夺战] 自动喊人 (number)
    std::int32_t cityBattleBuy;          // position: 升阶, 武器, 防具, 坐骑, 兵书, 披风, 盾牌
    std::int32_t cityBattleRoute;        // position: 左, 中, 右
    std::int32_t cityBattleReward;       // position: 直接领取, 20金币, 100金币
    std::int32_t cityBattleHour;         // 12 + position of 12点 ... 23点

    // --- 22: [NPC精英] ----------------------------------------------------------
    std::array<EliteRow, kEliteRows> eliteRows;  // [NPC精英] 精英1 ... 精英28
    std::int32_t eliteCooldown;                  // [NPC精英] 秒CD
    std::int32_t freeTokensNpc;                  // [免费军令NPC] 启用
    std::int32_t freeTokensLegion;               // [免费军令军团] 启用
    std::int32_t legionAutoOpenFull;             // [军团满人自动开] 启用

    // --- 23: [惊涛骇浪] navy ------------------------------------------------------
    std::array<OptionRow, 6> navalBuildings;  // [惊涛骇浪] 水师堂, 未开放, 仓库, 水军校场, 商货码头, 船坞
    std::int32_t navalRapidAdvance;           // [突飞] 水军
    std::int32_t navalRapidAdvanceGeneral;    // [突飞] 武将ID (same key as rapidAdvanceGeneral)
    std::int32_t fightPirates;                // [惊涛骇浪] 抗击海盗
    std::int32_t pirateCooldown;              // [惊涛骇浪] 海盗CD
    std::int32_t pirateCheers;                // [惊涛骇浪] 鼓舞次数
    std::array<std::int32_t, 8> pirateShips;  // [惊涛骇浪] 船1 ... 船8
    std::int32_t attackFlagship;              // [惊涛骇浪] 攻打旗舰
    std::int32_t pirateTime;                  // position: 下午16:00, 晚上21:30

    // --- 24: [惊涛骇浪贸易] naval trade --------------------------------------------
    std::int32_t navalTradeOn;                  // [惊涛骇浪贸易] 启用
    std::array<OptionRow, 5> navalTradeCities;  // [惊涛骇浪贸易] 冀州, 幽州, 青州, 徐州, 扬州
    std::array<OptionRow, 2> sailingModes;      // [惊涛骇浪贸易] 普通出航, 祈风出航
    std::int32_t navalTradePage;                // [惊涛骇浪贸易] 页码
    std::int32_t navalTradeGoodsId;             // [惊涛骇浪贸易] 商品ID
    std::int32_t navalTradeSellCount;           // [惊涛骇浪贸易] 出售数量
    std::int32_t navalTradeKeepCount;           // [惊涛骇浪贸易] 保留次数

    // --- 25: [掠夺战], [军团战] ----------------------------------------------------
    std::int32_t plunderWarOn;         // [掠夺战] 启用
    std::int32_t plunderWarJoinElite;  // [掠夺战] 自动加入精英
    // [掠夺战] 1 ... 5 (route), set identically in two tables.
    std::array<std::array<OptionRow, 5>, 2> plunderWarRoutes;
    std::int32_t corpsWarOn;      // [军团战] 启用
    std::int32_t corpsWarCheers;  // [军团战] 鼓舞次数
    std::int32_t corpsWarNumber;  // [军团战] 军团号

    // --- 26: [客串海盗], [自动加速] -------------------------------------------------
    std::int32_t guestPirateOn;                  // [客串海盗] 启用
    std::array<OptionRow, 5> guestPirateCities;  // [客串海盗] 冀州 ... 扬州
    std::int32_t guestPirateCountry;             // position: [客串海盗] 蜀国, 魏国, 吴国
    std::int32_t speedUpOn;                      // [自动加速] 启用
    std::array<OptionRow, 5> speedUpCities;      // [自动加速] 冀州 ... 扬州
    std::int32_t speedUpCountry;                 // position: [自动加速] 蜀国, 魏国, 吴国

    // --- 27: [自定义副本], [副本顺序] -----------------------------------------------
    std::int32_t customDungeonOn;         // [自定义副本] 启用
    std::int32_t customDungeonAllAtOnce;  // [自定义副本] 一次刷完 (number)
    std::int32_t customDungeonStage;      // 11 + position of the 35 stage keys
    std::int32_t customDungeonX;          // [自定义副本] x坐标
    std::int32_t customDungeonY;          // [自定义副本] y坐标
    std::int32_t customDungeonRuns;       // [自定义副本] 次数
    std::int32_t dungeonOrder;  // position: [副本顺序] 山洞-军团-NPC精英 ... NPC精英-军团-山洞

    // --- 28: [定时关机] (hand-edited files only) ---------------------------------
    std::int32_t shutdownSectionOn;      // [定时关机] 启用
    std::int32_t shutdownSectionHour;    // [定时关机] 小时
    std::int32_t shutdownSectionMinute;  // [定时关机] 分钟

    // --- 29: [将魂] soul star chart ----------------------------------------------
    std::int32_t soulOn;                  // [将魂] 启用
    std::array<OptionRow, 6> starLevels;  // [将魂] 1级星象 ... 6级星象
    std::int32_t soulKeep;                // [将魂] 保留

    // --- 30: [节日活动] festival --------------------------------------------------
    std::int32_t festivalOn;                      // [节日活动] 启用
    std::int32_t festivalCooldown;                // [节日活动] CD启用
    std::vector<FestivalTarget> festivalTargets;  // [节日活动] npc1 ... npc10

    // --- 31: war, caravan, timed exit --------------------------------------------
    std::int32_t nationalWar;    // [国战] 启用
    std::int32_t kingshipWar;    // [王位战] 启用
    std::int32_t caravan;        // [商旅] 启用
    std::int32_t timedExit;      // [定时功能] 定时退出
    std::int32_t timedShutdown;  // [定时功能] 定时关机
    std::int32_t timedHour;      // [定时功能] 小时
    std::int32_t timedMinute;    // [定时功能] 分钟

    // --- 32 ------------------------------------------------------------------
    std::int32_t corpsTech;       // position: [军团科技] 关闭, 等级, 征税, 战功, 资源, 威望, 贸易
    std::int32_t talentSearchOn;  // [寻访] 启用
    std::int32_t talentPurple;    // [寻访] 紫色
    std::int32_t talentMerchant;  // [寻访] 商贾
    std::array<std::int32_t, 3> purpleTargets;  // positions: [紫色对象], [紫色对象2], [紫色对象3]
    std::int32_t corpsResource;                 // position: [军团资源] 关闭 ... 董卓农场

    // --- 33: [其它2] -----------------------------------------------------------
    std::int32_t claimRewards;       // [其它2] 领取封赏 (number)
    std::int32_t sellGoods;          // [其它2] 出售商品 (number)
    std::int32_t sellGood;           // position: [其它2] 茶叶, 陶器, 食盐, 丝绸
    std::int32_t attackPurple;       // [其它2] 攻打紫名
    std::int32_t tokenChoice;        // 0 = [其它2] 免费令, n = [其它2] n军令
    std::int32_t purpleCity;         // position: [其它2] 许昌 ... 江陵
    std::int32_t purpleTargetLevel;  // [其它2] 攻打目标等级

    // What the loader refused, one message each for the player (a value no
    // task can use; the task it belongs to does nothing instead).
    std::vector<std::string> refusedSettings;
};

}  // namespace zrv
