// The sections and keys of the settings files, spelled exactly as stored,
// their option lists in their fixed orders, and one reader and one writer per
// value form. A setting is named [section] key; each section has a namespace
// here with kSection and its keys.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "recognition/tables.h"
#include "settings/ini_store.h"

namespace zrv::ini {

using Name = std::string_view;

// --- value forms ------------------------------------------------------------
// flag: "1" = on. Text comparison; a number comparison agrees on every file
// the dialog writes.
bool ReadFlag(const IniSnapshot& f, Name section, Name key);
// flag with "on" meaning the value is not "0" ([其它] 功能1 ... 功能8).
bool ReadNonZero(const IniSnapshot& f, Name section, Name key);
// negative flag: 0 when the value is "1", else -1.
std::int32_t ReadNegativeFlag(const IniSnapshot& f, Name section, Name key);
// flag from the number: on when the value converts to 1.
bool ReadNumberFlag(const IniSnapshot& f, Name section, Name key);
std::int32_t ReadNumber(const IniSnapshot& f, Name section, Name key);
float ReadDecimal(const IniSnapshot& f, Name section, Name key);
// option group as a position: the first option (in list order) whose value
// is "1"; `position` is left unchanged when none is. Returns whether one was.
bool ReadOptionPosition(const IniSnapshot& f, Name section, std::span<const Name> options, std::int32_t& position);
// option group as a position, reading each option's value as a number == 1.
bool ReadOptionPositionByNumber(const IniSnapshot& f, Name section, std::span<const Name> options,
                                std::int32_t& position);
// triple "x|y|count": nullopt unless it splits into exactly three parts.
struct Triple {
    std::int32_t x = 0, y = 0, count = 0;
};
std::optional<Triple> ParseTriple(std::string_view text);
std::string FormatTriple(const Triple& t);

void WriteFlag(IniBatch& b, Name section, Name key, bool on);
void WriteNumber(IniBatch& b, Name section, Name key, std::int64_t value);
// option group: "1" for the option at `selection`, "0" for every other one
// (selection -1 writes "0" everywhere). Duplicate option texts are written
// each time, in list order.
void WriteOptionGroup(IniBatch& b, Name section, std::span<const Name> options, int selection);
// membership: every item of the other list "0", then every chosen item "1".
void WriteMembership(IniBatch& b, Name section, std::span<const std::string> chosen,
                     std::span<const std::string> other);

// --- option lists -----------------------------------------------------------
inline constexpr std::array<Name, 5> kTrainingTimes = {"8小时", "24小时", "72小时", "无效", "无效"};
inline constexpr std::array<Name, 5> kTrainingIntensities = {"一般", "严格", "恶梦", "地狱", "无双"};
inline constexpr std::array<Name, 19> kBuildings = {"铸币厂", "账房",  "主城",  "银库",   "粮仓", "策略府", "校场",
                                                    "兵营",   "民居",  "商铺",  "试炼塔", "钱庄", "作坊",   "农田",
                                                    "民居1",  "民居2", "民居3", "市场",   "商社"};
inline constexpr std::array<Name, 5> kPatrolOptions = {"禁用", "公主(金币)", "一个没有(铁锤)", "任意一个(铁锤)",
                                                       "任意两个(铁锤)"};
inline constexpr std::array<Name, 4> kGoods = {"茶叶", "陶器", "食盐", "丝绸"};
inline constexpr std::array<Name, 16> kEnhanceSlots = {"第1格",  "第2格",  "第3格",  "第4格",  "第5格",  "第6格",
                                                       "第7格",  "第8格",  "第9格",  "第10格", "第11格", "第12格",
                                                       "第13格", "第14格", "第15格", "第16格"};
inline constexpr std::array<Name, 5> kInvestKinds = {"商业", "贸易", "矿产", "农业", "军事"};
inline constexpr std::array<Name, 3> kInvestAmounts = {"500", "1000", "2000"};
inline constexpr std::array<Name, 4> kArenaOptions = {"禁用", "报名", "助威", "报名和助威"};
inline constexpr std::array<Name, 17> kCaveDungeons = {"黑山",     "榕树", "南北斗", "董卓", "于吉", "张宝",
                                                       "四夷骑兵", "孟获", "孟优",   "吕布", "张辽", "淳于琼",
                                                       "吕威璜",   "马超", "马腾",   "刘璋", "张松"};
inline constexpr std::array<Name, 43> kLegionOptions = {
    "禁用",     "张鲁",     "刘表",     "张任",     "刘璋",     "韩遂",     "马腾",     "淳于琼",   "袁绍",
    "吕布",     "孟获",     "韩玄",     "(吴)赤壁", "(吴)夷陵", "(蜀)赤壁", "(蜀)樊城", "(魏)赤壁", "(魏)定军山",
    "司马懿",   "迷当",     "四族联合", "左兹",     "地公张宝", "天公张角", "董卓",     "南北斗",   "冢虎",
    "邓艾",     "何进",     "丁原",     "乾坤石阵", "木兽之阵", "白门飞将", "猛将无双", "成王败寇", "街亭之战",
    "剑阁之战", "辽东之战", "襄平之战", "狄道之战", "东兴之战", "丹阳之战", "昶城之战"};
// The choices of the custom dungeon are the stage titles from stage 11 on.
inline constexpr std::span<const Name> kCustomStages = CustomDungeonChoices.Entries();
// The runtime stage number is this plus the position.
inline constexpr int kCustomStageBase = kCustomDungeonFirstStage;
inline constexpr std::array<Name, 6> kDungeonOrders = {"山洞-军团-NPC精英", "山洞-NPC精英-军团", "军团-山洞-NPC精英",
                                                       "军团-NPC精英-山洞", "NPC精英-山洞-军团", "NPC精英-军团-山洞"};
inline constexpr std::array<Name, 3> kCountries = {"蜀国", "魏国", "吴国"};
inline constexpr std::array<Name, 5> kPlunderWarRoutes = {"1", "2", "3", "4", "5"};
inline constexpr std::array<Name, 7> kCorpsTech = {"关闭", "等级", "征税", "战功", "资源", "威望", "贸易"};
inline constexpr std::array<Name, 8> kCorpsResources = {"关闭",     "马腾银矿", "刘表银矿", "公孙瓒银矿",
                                                        "马腾农场", "刘璋农场", "袁术农场", "董卓农场"};
// [其它2]: position 0 is 免费令, position n is "n军令" (n = 1 ... 30).
inline constexpr std::array<Name, 31> kTokenOptions = {
    "免费令", "1军令",  "2军令",  "3军令",  "4军令",  "5军令",  "6军令",  "7军令",  "8军令",  "9军令",  "10军令",
    "11军令", "12军令", "13军令", "14军令", "15军令", "16军令", "17军令", "18军令", "19军令", "20军令", "21军令",
    "22军令", "23军令", "24军令", "25军令", "26军令", "27军令", "28军令", "29军令", "30军令"};
inline constexpr std::array<Name, 9> kPurpleCities = {"许昌", "永安", "江夏", "下邳", "汝南",
                                                      "宛城", "寿春", "襄阳", "江陵"};
inline constexpr std::array<Name, 6> kNavalBuildings = {"水师堂", "未开放", "仓库", "水军校场", "商货码头", "船坞"};
inline constexpr std::array<Name, 8> kPirateShips = {"船1", "船2", "船3", "船4", "船5", "船6", "船7", "船8"};
inline constexpr std::array<Name, 2> kPirateTimes = {"下午16:00", "晚上21:30"};
inline constexpr std::array<Name, 5> kSeaCities = {"冀州", "幽州", "青州", "徐州", "扬州"};
inline constexpr std::array<Name, 2> kSailingModes = {"普通出航", "祈风出航"};
inline constexpr std::array<Name, 3> kCityBattleLevels = {"初级", "中级", "高级"};  // stored as a position
inline constexpr std::array<Name, 7> kCityBattleBuy = {"升阶", "武器", "防具", "坐骑", "兵书", "披风", "盾牌"};
inline constexpr std::array<Name, 3> kCityBattleRoutes = {"左", "中", "右"};
inline constexpr std::array<Name, 3> kCityBattleRewards = {"直接领取", "20金币", "100金币"};
// "%d点" with 12 ... 23; the hour is kCityBattleFirstHour + position.
inline constexpr std::array<Name, 12> kCityBattleHours = {"12点", "13点", "14点", "15点", "16点", "17点",
                                                          "18点", "19点", "20点", "21点", "22点", "23点"};
inline constexpr int kCityBattleFirstHour = 12;
inline constexpr std::array<Name, 6> kStarLevels = {"1级星象", "2级星象", "3级星象", "4级星象", "5级星象", "6级星象"};
inline constexpr std::array<Name, 18> kPurpleTargets = {"关闭", "卞氏", "蔡氏",   "曹华", "曹节",   "曹羡",
                                                        "樊氏", "甘氏", "郭氏",   "糜氏", "孙鲁班", "孙鲁育",
                                                        "孙氏", "王异", "吴国太", "吴氏", "徐氏",   "张春华"};
inline constexpr std::array<Name, 3> kPurpleTargetSections = {"紫色对象", "紫色对象2", "紫色对象3"};
// [古城探秘] 进入ID: position in "第%d个", 1 ... 10.
inline constexpr std::array<Name, 10> kAncientCityPlaces = {"第1个", "第2个", "第3个", "第4个", "第5个",
                                                            "第6个", "第7个", "第8个", "第9个", "第10个"};

// Section name for a numbered grid row or slot: "训练%d", "海军训练%d", "军团%d".
std::string TrainingSection(int row);      // 1 ... 30
std::string NavyTrainingSection(int row);  // 1 ... 30
std::string LegionSlotSection(int slot);   // 1 ... 8
std::string LegionGoldKey(int slot);       // "金币秒CD%d", 1 ... 8
std::string EliteKey(int n);               // "精英%d", 1 ... 28
std::string FestivalKey(int n);            // "npc%d", 1 ... 10
std::string FeatureKey(int n);             // "功能%d", 1 ... 8
inline constexpr int kFestivalSlots = 10;

// --- sections and keys ------------------------------------------------------
namespace training {  // [训练%d] and [海军训练%d]
inline constexpr Name kRebirth = "转生";
inline constexpr Name kTrain = "训练";
inline constexpr Name kRebirthText = "转生", kNoRebirthText = "不转生";  // grid cell texts
inline constexpr Name kTrainText = "训练", kNoTrainText = "不训练";
}  // namespace training

namespace build {
inline constexpr Name kSection = "build";
}

namespace patrol {
inline constexpr Name kSection = "巡查";
inline constexpr Name kKeepSilver = "保留银币";
}  // namespace patrol

namespace other {
inline constexpr Name kSection = "其它";
inline constexpr Name kDelegate = "委派", kWarTools = "战具", kKeepYellowGear = "保留黄色装", kProduce = "生产",
                      kDropRate = "爆率";
inline constexpr Name kEnhanceNotice = "强化提示", kEnhanceRange = "强化范围";
inline constexpr Name kBuyGrain = "买粮", kSellGrain = "卖粮", kGrainPriceNotice = "粮价提示",
                      kBuyBlackGrain = "购买黑粮";
inline constexpr Name kBuyPrice = "买价", kSellPrice = "卖价", kBlackGrainPrice = "黑粮价";
inline constexpr Name kKeepSilver = "保留银币";
inline constexpr Name kMineFreeToken = "矿免费令", kFieldFreeToken = "田免费令", kDiligence = "天道酬勤";
inline constexpr Name kGrabMine = "抢矿", kGrabField = "抢田", kVipPatrol = "巡逻";
inline constexpr Name kAutoRenewMine = "自动续矿", kAutoRenewField = "自动续田";
inline constexpr Name kRenewMine1 = "续矿1", kRenewMine2 = "续矿2", kRenewField1 = "续田1", kRenewField2 = "续田2";
inline constexpr Name kMineArea1 = "矿区1", kMineNumber1 = "矿号1", kMineArea2 = "矿区2", kMineNumber2 = "矿号2";
inline constexpr Name kFieldArea1 = "田区1", kFieldNumber1 = "田号1", kFieldArea2 = "田区2", kFieldNumber2 = "田号2";
inline constexpr Name kRenewMineDiligence1 = "续矿天道1", kRenewMineDiligence2 = "续矿天道2",
                      kRenewFieldDiligence1 = "续田天道1", kRenewFieldDiligence2 = "续田天道2";
inline constexpr Name kRenewLeadTime = "退续时间";
inline constexpr Name kCampOn = "蹲开启", kCampField = "蹲田", kCampArea = "蹲区域", kCampNumber = "蹲编号";
inline constexpr Name kVacantResources = "空缺资源";  // always written "1"; not read
inline constexpr Name kResetTime = "重置时间";        // task state: the daily reset
}  // namespace other

namespace enhance {
inline constexpr Name kSection = "强化装备";
inline constexpr Name kOn = "开启强化", kUnlockedOnly = "仅解锁有效", kWashDamageReduction = "洗减伤";
inline constexpr Name kDamageReductionMax = "减伤最大值", kSuccessRate = "成功率";
}  // namespace enhance

namespace invest {
inline constexpr Name kSection = "开发投资";
inline constexpr Name kOn = "开发";
}  // namespace invest

namespace arena {
inline constexpr Name kSection = "擂台";
inline constexpr Name kFirstSection = "擂台优先";  // key kEnabled
}  // namespace arena

// Many sections hold a single switch under this key.
inline constexpr Name kEnabled = "启用";

namespace cave {
inline constexpr Name kSection = "副本";
inline constexpr Name kGoldCooldown = "金币秒CD", kTimeoutOn = "超时启用", kTimeoutMinutes = "超时时间",
                      kKeepTokens = "保留军令", kPlayBattles = "播放战斗";
}  // namespace cave

namespace legion {
inline constexpr Name kSection = "军团副本";
inline constexpr Name kScanCount = "扫描次数", kWaitSeconds = "等待时间";
inline constexpr Name kCreateSection = "创建军团";  // 启用, 加入人数, 山洞加入人数
inline constexpr Name kJoinCount = "加入人数", kCaveJoinCount = "山洞加入人数";
inline constexpr Name kJoinedSection = "已加入军团", kForcedScanSection = "强制扫描";
inline constexpr Name kFreeTokensNpcSection = "免费军令NPC", kFreeTokensLegionSection = "免费军令军团",
                      kAutoOpenFullSection = "军团满人自动开";
}  // namespace legion

namespace elite {
inline constexpr Name kSection = "NPC精英";
inline constexpr Name kCooldown = "秒CD";
inline constexpr Name kStateSection = "精英";  // task state
inline constexpr Name kJoined = "已经加入";    // task state: reset by the daily reset
}  // namespace elite

namespace custom {
inline constexpr Name kSection = "自定义副本";
inline constexpr Name kAllAtOnce = "一次刷完", kX = "x坐标", kY = "y坐标", kRuns = "次数";
inline constexpr Name kOrderSection = "副本顺序";
}  // namespace custom

namespace plunder {
inline constexpr Name kSection = "掠夺";
inline constexpr Name kCustom = "自定义", kField = "田", kMaxLevel = "玩家等级", kArea = "区域", kNumber = "编号";
}  // namespace plunder

namespace tower {
inline constexpr Name kSection = "试炼塔";
inline constexpr Name kCheerOnFail = "失败鼓舞", kFloors = "层数", kKeepTokens = "保留令";
}  // namespace tower

namespace reconnect {
inline constexpr Name kSection = "断线重连";
inline constexpr Name kMinutes = "时间";
}  // namespace reconnect

inline constexpr Name kRefreshAtFourSection = "4点刷新";

namespace rapid {
inline constexpr Name kSection = "突飞";
inline constexpr Name kNavy = "水军", kIgnoreMerit = "战功忽略", kGeneral = "武将ID";
}  // namespace rapid

namespace scan {
inline constexpr Name kSection = "扫描间隔";
inline constexpr Name kCount = "次数";
}  // namespace scan

namespace plunderwar {
inline constexpr Name kSection = "掠夺战";
inline constexpr Name kJoinElite = "自动加入精英";
}  // namespace plunderwar

namespace corpswar {
inline constexpr Name kSection = "军团战";
inline constexpr Name kCheers = "鼓舞次数", kNumber = "军团号";
}  // namespace corpswar

inline constexpr Name kCorpsTechSection = "军团科技";
inline constexpr Name kCorpsResourceSection = "军团资源";
inline constexpr Name kNationalWarSection = "国战", kKingshipWarSection = "王位战", kCaravanSection = "商旅",
                      kMultiCharacterSection = "多角色";

namespace other2 {
inline constexpr Name kSection = "其它2";
inline constexpr Name kClaimRewards = "领取封赏", kSellGoods = "出售商品", kAttackPurple = "攻打紫名";
inline constexpr Name kTargetLevel = "攻打目标等级", kTravel = "游历";
inline constexpr Name kPurpleRuns = "紫名执行次数";  // task state: reset by the daily reset
}  // namespace other2

namespace navy {
inline constexpr Name kSection = "惊涛骇浪";
inline constexpr Name kFightPirates = "抗击海盗", kPirateCooldown = "海盗CD", kAttackFlagship = "攻打旗舰",
                      kCheers = "鼓舞次数";
inline constexpr Name kTradeSection = "惊涛骇浪贸易";
inline constexpr Name kPage = "页码", kGoodsId = "商品ID", kSellCount = "出售数量", kKeepCount = "保留次数";
inline constexpr Name kGuestPirateSection = "客串海盗";
inline constexpr Name kTargetLevel = "目标等级";  // read by the guest pirate task itself
inline constexpr Name kSpeedUpSection = "自动加速";
}  // namespace navy

namespace chapter {
inline constexpr Name kSection = "新篇章";
inline constexpr Name kSignIn = "签到", kSmashJars = "砸罐";
}  // namespace chapter

namespace citybattle {
inline constexpr Name kSection = "城池争夺战";
inline constexpr Name kIdle = "自动挂机", kCallOut = "自动喊人", kLevel = "城池战级别", kWaitMinutes = "等待时间";
inline constexpr Name kRunTime = "执行时间", kRunsToday = "当天次数";  // task state
}  // namespace citybattle

namespace soul {
inline constexpr Name kSection = "将魂";
inline constexpr Name kKeep = "保留";
}  // namespace soul

inline constexpr Name kTaskBarSection = "显示任务栏";  // key kEnabled: "1" show, "0" hide

namespace talent {
inline constexpr Name kSection = "寻访";
inline constexpr Name kPurple = "紫色", kMerchant = "商贾";
inline constexpr Name kRunTime = "执行时间";  // task state
}  // namespace talent

namespace festival {
inline constexpr Name kSection = "节日活动";
inline constexpr Name kCooldown = "CD启用";
}  // namespace festival

namespace timed {
inline constexpr Name kSection = "定时功能";
inline constexpr Name kExit = "定时退出", kShutdown = "定时关机", kHour = "小时", kMinute = "分钟";
inline constexpr Name kShutdownSection = "定时关机";  // 启用, 小时, 分钟; hand-edited files only
}  // namespace timed

namespace ancient {
inline constexpr Name kSection = "古城探秘";
inline constexpr Name kDouble = "翻倍", kPlace = "进入ID";
}  // namespace ancient

namespace hotkey {
inline constexpr Name kSection = "快捷键";
inline constexpr Name kId = "ID", kId2 = "ID2", kCtrl = "启用Ctrl";
}  // namespace hotkey

namespace account {
inline constexpr Name kSection = "账号信息";
inline constexpr Name kUserName = "用户名", kPassword = "密码", kZone = "区号", kAutoLogin = "自动登录";
inline constexpr Name kTimedSection = "定时挂机";
inline constexpr Name kHour = "小时", kMinute = "分", kArmed = "启用";
inline constexpr Name kOperatorSection = "yys";
inline constexpr Name kOperatorId = "id";
}  // namespace account

namespace config {
inline constexpr Name kSection = "设置";
inline constexpr Name kCurrentProfile = "启用ID";
inline constexpr Name kOperatorAddressSection = "sp";
inline constexpr Name kOperatorNameSection = "spn";
inline constexpr Name kVersionSection = "版本";
inline constexpr Name kVersion = "号";
inline constexpr Name kNoAccount = "无账号";
std::string ProfileLabelKey(int n);     // "配置%d"
std::string OperatorAddressKey(int n);  // "sp%d"
std::string OperatorNameKey(int n);     // "spn%d"
}  // namespace config

namespace messages {  // sp.ini
inline constexpr Name kMsgSection = "Msg";
inline constexpr Name kCaption = "qq", kNotice = "msg1";
inline constexpr Name kShopSection = "shop";
inline constexpr Name kShopAddress = "web";
}  // namespace messages

// --- dialog data ------------------------------------------------------------
// Numbers the settings dialog replaces when it fills an edit box: a stored
// number below `floor` shows (and is next written as) `shown`.
struct NumberFloor {
    Name section;
    Name key;
    std::int32_t floor;
    Name shown;
};
inline constexpr std::array<NumberFloor, 12> kNumberFloors = {{
    {"巡查", "保留银币", 1, "100000"},
    {"军团战", "军团号", 1, "1"},
    {"军团副本", "扫描次数", 1, "10"},
    {"军团副本", "等待时间", 1, "30"},
    {"其它", "退续时间", 1, "16"},
    {"扫描间隔", "次数", 1, "1"},
    {"客串海盗", "目标等级", 1, "130"},
    {"创建军团", "加入人数", 1, "8"},
    {"创建军团", "山洞加入人数", 1, "3"},
    {"其它2", "攻打目标等级", 1, "100"},
    {"试炼塔", "保留令", 3, "3"},
    {"将魂", "保留", 1000, "1000"},
}};
// The text the dialog shows for a stored value of a number key: the stored
// text, or the replacement when the number is below its floor.
std::string DialogNumberText(const IniSnapshot& f, Name section, Name key);

// Keys that task routines write back (no dialog control).
struct TaskStateKey {
    Name section;
    Name key;
};
inline constexpr std::array<TaskStateKey, 23> kTaskStateKeys = {{
    {"寻访", "执行时间"},       {"其它", "矿区1"},         {"其它", "矿号1"},    {"其它", "续矿1"},
    {"其它", "续矿天道1"},      {"其它", "矿区2"},         {"其它", "矿号2"},    {"其它", "续矿2"},
    {"其它", "续矿天道2"},      {"其它", "田区1"},         {"其它", "田号1"},    {"其它", "续田1"},
    {"其它", "续田天道1"},      {"其它", "田区2"},         {"其它", "田号2"},    {"其它", "续田2"},
    {"其它", "续田天道2"},      {"其它2", "紫名执行次数"}, {"精英", "已经加入"}, {"城池争夺战", "执行时间"},
    {"城池争夺战", "当天次数"}, {"自定义副本", "启用"},    {"其它", "重置时间"},
}};

}  // namespace zrv::ini
