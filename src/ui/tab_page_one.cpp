/*
 * Binds a large page to its settings mostly through tables and adds the rules that tables cannot
 * express. These are a training grid with its own Load, Save and notifications, two rapid-training
 * boxes that exclude each other, and a box that disables several controls while it is ticked. The
 * rules for the boxes are applied twice, in Load from the stored values and in OnCommand from the
 * live boxes, so a change to one place usually needs the same change in the other. OnInit attaches
 * the grid to its control.
 */
#include "ui/tab_page_one.h"

#include "settings/profiles.h"
#include "ui/settings_dialog.h"
#include "ui/settings_resource.h"

namespace zrv::ui {

namespace {

namespace k = ini;

constexpr int kSlotOther = 1068, kSlotChosen = 1066, kSlotToChosen = 1069, kSlotToOther = 1070;
// These ids have names because the methods below use them as well as the tables.
constexpr int kUnlockedOnly = 1449, kWashReduction = 1408;
constexpr int kRapidGeneral = 1252, kRapidNavy = 1424, kRapidGeneralId = 1253;
constexpr int kVersionLabel = 1355;
constexpr int kGrid = 1422;

// Controls that "解锁有效" disables.
constexpr std::array<int, 5> kUnlockedOnlyDisables = {kSlotOther, kSlotChosen, kSlotToOther, kSlotToChosen,
                                                      kWashReduction};

}  // namespace

TabPageOne::TabPageOne(SettingsHost& host) : TabPage(host, IDD_TAB_PAGE_ONE), grid_(&ini::TrainingSection) {
    const k::Name o = k::other::kSection;
    // The rows for kUnlockedOnly, kWashReduction, kRapidGeneral and kRapidNavy serve loading and
    // saving only; clicks on them are taken by this page's OnCommand before the base class sees
    // them.
    checks_ = {
        {1014, o, "功能1"},
        {1015, o, "功能2"},
        {1016, o, "功能3"},
        {1017, o, "功能4"},
        {1018, o, "功能5"},
        {1037, o, "功能7"},
        {1055, o, "功能8"},
        {1041, o, k::other::kDelegate},
        {1042, o, k::other::kWarTools},
        {1061, o, k::other::kKeepYellowGear},
        {1039, o, k::other::kProduce},
        {1040, o, k::other::kDropRate},
        {1047, o, k::other::kEnhanceNotice},
        {1056, o, k::other::kBuyGrain},
        {1058, o, k::other::kSellGrain},
        {1332, o, k::other::kGrainPriceNotice},
        {1123, o, k::other::kBuyBlackGrain},
        {1046, o, k::other::kMineFreeToken},
        {1143, o, k::other::kFieldFreeToken},
        {1060, o, k::other::kDiligence},
        {1063, o, k::other::kGrabMine},
        {1064, o, k::other::kGrabField},
        {1351, o, k::other::kVipPatrol},
        {1229, o, k::other::kAutoRenewMine},
        {1231, o, k::other::kAutoRenewField},
        {1080, o, k::other::kRenewMine1},
        {1081, o, k::other::kRenewMine2},
        {1082, o, k::other::kRenewField1},
        {1083, o, k::other::kRenewField2},
        {1088, o, k::other::kRenewMineDiligence1},
        {1089, o, k::other::kRenewMineDiligence2},
        {1090, o, k::other::kRenewFieldDiligence1},
        {1092, o, k::other::kRenewFieldDiligence2},
        {1067, k::enhance::kSection, k::enhance::kOn},
        {kUnlockedOnly, k::enhance::kSection, k::enhance::kUnlockedOnly},
        {kWashReduction, k::enhance::kSection, k::enhance::kWashDamageReduction},
        {1120, k::invest::kSection, k::invest::kOn},
        {1139, k::plunder::kSection, k::kEnabled},
        {1334, k::plunder::kSection, k::plunder::kCustom},
        {1262, k::plunder::kSection, k::plunder::kField},
        {1145, k::tower::kSection, k::kEnabled},
        {1341, k::tower::kSection, k::tower::kCheerOnFail},
        {1357, k::kRefreshAtFourSection, k::kEnabled},
        {kRapidGeneral, k::rapid::kSection, k::kEnabled},
        {kRapidNavy, k::rapid::kSection, k::rapid::kNavy},
        {1400, k::rapid::kSection, k::rapid::kIgnoreMerit},
        {1208, k::plunderwar::kSection, k::kEnabled},
        {1440, k::plunderwar::kSection, k::plunderwar::kJoinElite},
        {1206, k::corpswar::kSection, k::kEnabled},
        {1369, k::kNationalWarSection, k::kEnabled},
        {1368, k::kKingshipWarSection, k::kEnabled},
        {1392, k::kCaravanSection, k::kEnabled},
        {1394, k::kMultiCharacterSection, k::kEnabled},
        {1431, k::other2::kSection, k::other2::kClaimRewards},
        {1429, k::other2::kSection, k::other2::kSellGoods},
        {1434, k::other2::kSection, k::other2::kAttackPurple},
    };
    // An edit that a dependency has disabled is still saved, since the base Save reads its text
    // without asking whether it is enabled. A value therefore survives while its check box is off.
    edits_ = {
        {1048, o, k::other::kEnhanceRange},
        {1057, o, k::other::kBuyPrice},
        {1059, o, k::other::kSellPrice},
        {1124, o, k::other::kBlackGrainPrice},
        {1125, o, k::other::kKeepSilver},
        {1075, o, k::other::kMineArea1},
        {1084, o, k::other::kMineNumber1},
        {1076, o, k::other::kMineArea2},
        {1085, o, k::other::kMineNumber2},
        {1077, o, k::other::kFieldArea1},
        {1086, o, k::other::kFieldNumber1},
        {1078, o, k::other::kFieldArea2},
        {1087, o, k::other::kFieldNumber2},
        {1344, o, k::other::kRenewLeadTime},
        {1359, k::patrol::kSection, k::patrol::kKeepSilver},
        {1409, k::enhance::kSection, k::enhance::kDamageReductionMax},
        {1065, k::enhance::kSection, k::enhance::kSuccessRate},
        {1144, k::plunder::kSection, k::plunder::kMaxLevel},
        {1335, k::plunder::kSection, k::plunder::kArea},
        {1328, k::plunder::kSection, k::plunder::kNumber},
        {1146, k::tower::kSection, k::tower::kFloors},
        {1147, k::tower::kSection, k::tower::kKeepTokens},
        {1150, k::reconnect::kSection, k::reconnect::kMinutes},
        {kRapidGeneralId, k::rapid::kSection, k::rapid::kGeneral},
        {1325, k::scan::kSection, k::scan::kCount},
        {1207, k::corpswar::kSection, k::corpswar::kCheers},
        {1324, k::corpswar::kSection, k::corpswar::kNumber},
        {1435, k::other2::kSection, k::other2::kTargetLevel},
    };
    // 1050 and 1430 offer the same goods, but each stores its choice under its own section.
    options_ = {
        {1050, o, k::kGoods},
        {1358, k::patrol::kSection, k::kPatrolOptions},
        {1121, k::invest::kSection, k::kInvestKinds},
        {1122, k::invest::kSection, k::kInvestAmounts},
        {1117, k::arena::kSection, k::kArenaOptions},
        {1141, k::plunder::kSection, k::kCountries},
        {1209, k::plunderwar::kSection, k::kPlunderWarRoutes},
        {1404, k::kCorpsTechSection, k::kCorpsTech},
        {1426, k::kCorpsResourceSection, k::kCorpsResources},
        {1430, k::other2::kSection, k::kGoods},
        {1432, k::other2::kSection, k::kTokenOptions},
        {1433, k::other2::kSection, k::kPurpleCities},
    };
    // The last field sets how stored values are read: a stored "2" puts a building into the chosen
    // list but leaves an equipment slot in the other one.
    memberships_ = {
        {1033, 1034, 1035, 1036, k::build::kSection, k::kBuildings, true},
        {kSlotOther, kSlotChosen, kSlotToChosen, kSlotToOther, k::enhance::kSection, k::kEnhanceSlots, false},
    };
    // A row enables controls while one box is ticked. The rapid-training number depends on two
    // boxes, and kUnlockedOnly disables instead of enabling, so both are coded in Load and
    // OnCommand rather than listed here.
    dependencies_ = {
        {1039, {1050}, true},        {1047, {1048}, false},       {1056, {1057}, false},
        {1058, {1059}, false},       {1067, {1065}, false},       {1080, {1075, 1084}, false},
        {1081, {1076, 1085}, false}, {1082, {1077, 1086}, false}, {1083, {1078, 1087}, false},
        {1120, {1121, 1122}, true},  {1139, {1144, 1141}, false}, {1334, {1335, 1328}, false},
        {1145, {1147, 1146}, false}, {1429, {1430}, false},       {1434, {1432, 1433, 1435}, false},
    };
}

void TabPageOne::OnInit() {
    std::string version = "Quillon辅助 V" + host_.ProfileState().VersionText();
    SetText(kVersionLabel, version);
    // The grid control comes from the dialog template, so it can be attached only once the window
    // exists, not in the constructor.
    grid_.Attach(Item(kGrid));
    AddToolTip(kUnlockedOnly, L"勾选此项只强化（或洗减伤）解锁装备");
}

void TabPageOne::Load(const IniSnapshot& f) {
    // The base class has to go first: it ticks kWashReduction from its stored key, and the rule
    // below may clear it again. In the reverse order the tick would come back.
    TabPage::Load(f);
    grid_.Load(f);
    bool unlockedOnly = f.ReadString(k::enhance::kSection, k::enhance::kUnlockedOnly) == "1";
    // Sets the controls in both directions, so loading a file with the flag off also enables what
    // an earlier load had disabled.
    for (int id : kUnlockedOnlyDisables) Enable(id, !unlockedOnly);
    // Changes only the box; the file keeps its old value until the next Save writes the cleared
    // state.
    if (unlockedOnly) SetChecked(kWashReduction, false);
    // The general number serves both rapid trainings.
    bool rapid = f.ReadString(k::rapid::kSection, k::kEnabled) == "1" ||
                 f.ReadString(k::rapid::kSection, k::rapid::kNavy) == "1";
    // Either training is enough: with the first flag "0" and kNavy "1" the number can be edited,
    // with both at "0" it cannot.
    Enable(kRapidGeneralId, rapid);
}

void TabPageOne::Save(IniBatch& b) {
    TabPage::Save(b);
    grid_.Save(b);
    // No control on the page stands for this key; each save sets it to "1", whatever the file held
    // before.
    b.Write(k::other::kSection, k::other::kVacantResources, "1");
}

bool TabPageOne::OnCommand(int id, int code) {
    if (code == BN_CLICKED) {
        switch (id) {
            case kRapidGeneral:
            case kRapidNavy: {
                bool on = Checked(id);
                // Ticking one box clears the other, and the number box stays usable for the new
                // choice. SetChecked raises no click, so this handler is not entered a second time
                // for the cleared box.
                if (on) SetChecked(id == kRapidGeneral ? kRapidNavy : kRapidGeneral, false);
                Enable(kRapidGeneralId, on);
                return true;
            }
            case kUnlockedOnly: {
                bool on = Checked(kUnlockedOnly);
                // The same rule as in Load, taken from the live box. Unticking enables the
                // controls again but does not bring back a kWashReduction tick that was cleared.
                for (int other : kUnlockedOnlyDisables) Enable(other, !on);
                if (on) SetChecked(kWashReduction, false);
                return true;
            }
            case kWashReduction:
                // Takes the tick back while kUnlockedOnly is on. The box is disabled then as well,
                // so this only matters if a click still arrives.
                if (Checked(kUnlockedOnly)) SetChecked(kWashReduction, false);
                return true;
            default:
                break;
        }
    }
    // The move buttons of both list pairs and the check boxes in dependencies_ have no case above;
    // the base class finds them in its tables.
    return TabPage::OnCommand(id, code);
}

bool TabPageOne::OnNotify(NMHDR* header, LRESULT* result) {
    // Passes notifications on without looking at the sender. When the grid returns true, OnMessage
    // uses *result as the reply; when it returns false, the value is dropped.
    return grid_.OnNotify(header, result);
}

}  // namespace zrv::ui
