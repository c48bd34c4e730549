/*
 * Ties the controls of the dungeon page to setting sections and keys. All the work is in the
 * constructor, which fills the tables inherited from TabPage; the class adds no Load or Save of
 * its own. Long runs of similar controls are added in loops, from id arrays or from a first id
 * plus an offset, and the rest as literal lists.
 */
#include "ui/tab_page_two.h"

#include "ui/settings_resource.h"

namespace zrv::ui {

namespace {

namespace k = ini;

// Position decides the binding: entry i goes with k::kCaveDungeons[i], so the ids must keep the
// order of that list although they do not ascend.
constexpr std::array<int, 17> kCaveIds = {1428, 1393, 1131, 1130, 1128, 1127, 1126, 1098, 1099,
                                          1100, 1092, 1102, 1103, 1104, 1105, 1106, 1107};
// Entry i is bound to elite key number i + 1, so 1361 takes key 1 and 1250 takes key 28.
constexpr std::array<int, 28> kEliteIds = {1361, 1360, 1359, 1358, 1357, 1356, 1153, 1204, 1205, 1206,
                                           1207, 1209, 1210, 1211, 1212, 1213, 1239, 1240, 1241, 1242,
                                           1243, 1244, 1245, 1246, 1247, 1248, 1249, 1250};
constexpr int kLegionSlots = 8;
// Slot s is reached by adding s, so each run must stay consecutive: 1108 to 1115 for the options
// and 1116 to 1123 for the gold check boxes.
constexpr int kFirstLegionBox = 1108, kFirstLegionGold = 1116;

// Section and key names built from numbers, kept for the bindings' lifetime.
struct NumberedNames {
    std::array<std::string, kLegionSlots> legionSections, legionGoldKeys;
    std::array<std::string, 28> eliteKeys;
    // The names count from 1 and the arrays from 0: legionSections[0] holds the name for slot 1
    // and eliteKeys[27] that for key 28.
    NumberedNames() {
        for (int s = 0; s < kLegionSlots; ++s) {
            legionSections[s] = ini::LegionSlotSection(s + 1);
            legionGoldKeys[s] = ini::LegionGoldKey(s + 1);
        }
        for (int e = 0; e < 28; ++e) eliteKeys[e] = ini::EliteKey(e + 1);
    }
};
// Built on the first call and kept until the program ends, so the strings do not go away with a
// page.
const NumberedNames& Names() {
    static const NumberedNames names;
    return names;
}

}  // namespace

TabPageTwo::TabPageTwo(SettingsHost& host) : TabPage(host, IDD_TAB_PAGE_TWO) {
    const NumberedNames& n = Names();
    for (size_t i = 0; i < kCaveIds.size(); ++i)
        checks_.push_back({kCaveIds[i], k::cave::kSection, k::kCaveDungeons[i]});
    for (size_t i = 0; i < kEliteIds.size(); ++i) checks_.push_back({kEliteIds[i], k::elite::kSection, n.eliteKeys[i]});
    for (int s = 0; s < kLegionSlots; ++s) {
        checks_.push_back({kFirstLegionGold + s, k::legion::kSection, n.legionGoldKeys[s]});
        options_.push_back({kFirstLegionBox + s, n.legionSections[s], k::kLegionOptions});
    }
    // Appended, because an assignment like the one for edits_ below would drop the cave, elite and
    // legion entries that the loops have put in checks_.
    checks_.insert(checks_.end(), {
                                      {1389, k::arena::kFirstSection, k::kEnabled},
                                      {1256, k::cave::kSection, k::cave::kGoldCooldown},
                                      {1262, k::cave::kSection, k::cave::kTimeoutOn},
                                      {1399, k::cave::kSection, k::cave::kPlayBattles},
                                      {1342, k::legion::kCreateSection, k::kEnabled},
                                      {1362, k::legion::kJoinedSection, k::kEnabled},
                                      {1363, k::legion::kForcedScanSection, k::kEnabled},
                                      {1401, k::legion::kFreeTokensNpcSection, k::kEnabled},
                                      {1402, k::legion::kFreeTokensLegionSection, k::kEnabled},
                                      {1403, k::legion::kAutoOpenFullSection, k::kEnabled},
                                      {1161, k::elite::kSection, k::elite::kCooldown},
                                      {1329, k::custom::kSection, k::kEnabled},
                                      {1372, k::custom::kSection, k::custom::kAllAtOnce},
                                  });
    edits_ = {
        {1264, k::cave::kSection, k::cave::kTimeoutMinutes},
        {1340, k::cave::kSection, k::cave::kKeepTokens},
        {1214, k::legion::kSection, k::legion::kScanCount},
        {1228, k::legion::kSection, k::legion::kWaitSeconds},
        {1343, k::legion::kCreateSection, k::legion::kJoinCount},
        {1439, k::legion::kCreateSection, k::legion::kCaveJoinCount},
        {1324, k::custom::kSection, k::custom::kX},
        {1325, k::custom::kSection, k::custom::kY},
        {1328, k::custom::kSection, k::custom::kRuns},
    };
    options_.push_back({1327, k::custom::kSection, k::kCustomStages});
    options_.push_back({1330, k::custom::kOrderSection, k::kDungeonOrders});
}

}  // namespace zrv::ui
