/*
 * Ties the controls of the navy page to setting sections and keys through tables that TabPage
 * holds and the constructor fills. Load and Save run the base class first, then hand the same
 * snapshot or batch to the training grid, which the tables do not cover. OnInit must attach the
 * grid to its list view before either is called.
 */
#include "ui/tab_page_three.h"

#include "ui/settings_resource.h"

namespace zrv::ui {

namespace {

namespace k = ini;

// Entry i belongs to k::kPirateShips[i], so the order matters: 1222 pairs with the first ship and
// 1401 with the eighth. The ids are not one run, hence the list.
constexpr std::array<int, 8> kShipIds = {1222, 1223, 1224, 1225, 1226, 1227, 1400, 1401};
constexpr int kGrid = 1427;

}  // namespace

// The grid receives a function that turns a row number into a section name, and that makes its
// rows land in the navy sections.
TabPageThree::TabPageThree(SettingsHost& host) : TabPage(host, IDD_TAB_PAGE_THREE), grid_(&ini::NavyTrainingSection) {
    const k::Name navy = k::navy::kSection;
    checks_ = {
        {1197, navy, k::navy::kFightPirates},
        {1221, navy, k::navy::kPirateCooldown},
        {1371, navy, k::navy::kAttackFlagship},
        {1187, k::navy::kTradeSection, k::kEnabled},
        {1071, k::navy::kGuestPirateSection, k::kEnabled},
        {1170, k::navy::kSpeedUpSection, k::kEnabled},
        {1406, k::chapter::kSection, k::chapter::kSignIn},
        {1377, k::chapter::kSection, k::chapter::kSmashJars},
    };
    for (size_t i = 0; i < kShipIds.size(); ++i) checks_.push_back({kShipIds[i], navy, k::kPirateShips[i]});
    edits_ = {
        {1263, navy, k::navy::kCheers},
        {1203, k::navy::kTradeSection, k::navy::kPage},
        {1204, k::navy::kTradeSection, k::navy::kGoodsId},
        {1200, k::navy::kTradeSection, k::navy::kSellCount},
        {1255, k::navy::kTradeSection, k::navy::kKeepCount},
        {1452, k::navy::kGuestPirateSection, k::navy::kTargetLevel},
    };
    options_ = {
        {1352, navy, k::kPirateTimes},
        {1188, k::navy::kTradeSection, k::kSeaCities},
        {1215, k::navy::kTradeSection, k::kSailingModes},
        {1172, k::navy::kGuestPirateSection, k::kSeaCities},
        {1265, k::navy::kGuestPirateSection, k::kCountries},
        {1266, k::navy::kSpeedUpSection, k::kSeaCities},
        {1267, k::navy::kSpeedUpSection, k::kCountries},
    };
    memberships_ = {
        {1173, 1177, 1174, 1175, navy, k::kNavalBuildings, true},
    };
}

void TabPageThree::OnInit() {
    grid_.Attach(Item(kGrid));
}

void TabPageThree::Load(const IniSnapshot& f) {
    TabPage::Load(f);
    grid_.Load(f);
}

void TabPageThree::Save(IniBatch& b) {
    TabPage::Save(b);
    grid_.Save(b);
}

bool TabPageThree::OnNotify(NMHDR* header, LRESULT* result) {
    return grid_.OnNotify(header, result);
}

bool TabPageThree::IsRedLabel(int id) const {
    return id == 1205 || id == 1216;
}

}  // namespace zrv::ui
