#include "sim/screen_campaign.h"

#include <algorithm>
#include <string>

#include "recognition/numbers.h"
#include "recognition/tables.h"
#include "sim/screen_levy.h"

namespace zrv::sim {

namespace {

// ---- the game's layout ----
// The city's top bar and left column.
constexpr ScreenPoint kGrainAt{128, 37};
constexpr ScreenPoint kTroopsAt{128, 59};
constexpr ScreenPoint kOrdersAt{122, 89};
constexpr Area kFreeNpcMark{212, 88, 226, 104};
constexpr Area kFreePartyMark{327, 88, 341, 104};
constexpr Area kCooldownBar{52, 118, 80, 128};
constexpr ScreenPoint kFirstAttackAt{128, 200};
constexpr Colorref kFirstAttackColour = 0x008CFF;
constexpr ScreenPoint kResourcesAt{128, 15};
constexpr Colorref kResourceText = 0xDAF3F3;
constexpr ScreenPoint kGoldAt{266, 13};
constexpr Colorref kGoldText = 0x00FFFF;
// The barracks' popup entry and its recruit window.
constexpr int kBarracksRow = 7;
constexpr ScreenPoint kRecruitEntry{521, 323};
constexpr ScreenPoint kRecruitMax{562, 261};
constexpr ScreenPoint kRecruitButton{668, 293};
constexpr ScreenPoint kRecruitClose{802, 121};
constexpr int kTroopsPerGrain = 25;
// The stage map.
constexpr ScreenPoint kStageMapEntry{899, 540};
constexpr ScreenPoint kReadyAt{430, 292};
constexpr Colorref kReadyColour = 0x00CBFE;
constexpr ScreenPoint kModeButtonArtAt{488, 570};
constexpr int kModeButtonColumns = 28;
// One button below the map: it switches the map back to its plain mode, or
// in that mode opens the stage list.
constexpr ScreenPoint kMapButton{500, 579};
constexpr ScreenPoint kMapButtonLower{500, 580};
constexpr int kTitleX = 440, kTitleY = 569, kTitleW = 121;
constexpr Colorref kTitleColour = 0xCCFFFF;
// The stage list: seven rows of titles, 25 pixels apart.
constexpr int kRowX = 428, kRowY = 390, kRowW = 126, kRowPitch = 25;
constexpr int kRowPickDx = 10, kRowPickDy = 5;
constexpr ScreenPoint kScrollDown{575, 555};
constexpr ScreenPoint kScrollUp{575, 392};
// A stage's attack button, and the battle's two skip buttons.
constexpr ScreenPoint kAttackPoint{549, 295};
constexpr Area kAttackButton{549, 295, 618, 312};
constexpr Colorref kAttackText = 0xB0FFFF;
constexpr ScreenPoint kSkipFirst{820, 578};
constexpr ScreenPoint kSkipSecond{537, 410};
constexpr int kBattleSeconds = 8;
// The battle's playback shows its skip buttons once it has loaded.
constexpr AppearDelay kPlaybackLoads{850, 950};
// The map's lower bar is drawn, and a pan ends, this long after the click.
constexpr std::uint32_t kSettleMinMs = 1300, kSettleMaxMs = 1700;
constexpr int kCooldownAfterAttack = 30;

constexpr Colorref kWhite = 0xFFFFFF;
constexpr Colorref kGreen = 0x4CEF20;

int LastListTop() {
    return kCampaignStages - kStageListRows;
}

long long Clamp(long long v) {
    return std::clamp(v, 0LL, 9999999LL);
}

std::string Pair(long long a, long long b) {
    return std::to_string(a) + "-" + std::to_string(b);
}

// The two recorded states of the mode button, as column counts.
std::vector<int> ModeButtonArt(int mode) {
    const std::string trimmed = TrimSignature(kStageMapModeSignatures[static_cast<std::size_t>(mode - 1)]);
    for (int n = kModeButtonColumns; n > 0; --n) {
        std::vector<int> counts = SplitSignature(trimmed, n);
        if (!counts.empty()) return counts;
    }
    return {};
}

void PaintTitleRow(const CampaignState& s, ScreenImage& img, int row) {
    const int position = s.listTop + row;
    if (position < 0 || position >= kCampaignStages) return;
    const int stage = StageListOrder()[static_cast<std::size_t>(position)];
    PaintStageTitle(img, kRowX, kRowY + kRowPitch * row, kRowW, stage,
                    s.cleared[static_cast<std::size_t>(stage)] ? 2 : 1, kTitleColour);
}

// The map's lower part: ready number, mode button, current title.
void PaintMap(const CampaignState& s, const GameState&, ScreenImage& img) {
    FillRect(img, 420, 287, 586, 312, 0x102030);
    PaintNumber(img, kReadyAt.x, kReadyAt.y, s.stage + 1, kReadyColour);
    FillRect(img, 430, 562, 600, 598, 0x283040);
    if (!s.barShown) return;
    if (s.mode != 0) {
        PaintCounts(img, kModeButtonArtAt.x, kModeButtonArtAt.y, ModeButtonArt(s.mode), kWhite);
        return;  // the title shows in the plain mode only
    }
    const int inView = s.panning ? s.otherStage : s.stage;
    PaintStageTitle(img, kTitleX, kTitleY, kTitleW, inView, s.cleared[static_cast<std::size_t>(inView)] ? 2 : 1,
                    kTitleColour);
}

// How long the map takes to settle after a click that redraws it: the lower
// bar of a map just opened, the pan after a mode switch.
std::uint32_t SettleMs(Act& act) {
    return kSettleMinMs + act.rng() % (kSettleMaxMs - kSettleMinMs + 1);
}

// The button under the title: in another mode it switches the map back to
// the plain mode (the map then pans to the player's stage); in the plain
// mode it opens the stage list. It is part of the lower bar and takes no
// click before the bar is drawn and the map has settled.
Target<CampaignState> MapButton(ScreenPoint at) {
    return {at, [](const CampaignState& s, const GameState&) { return s.barShown && !s.panning; },
            [](CampaignState& s, Act& act) {
                if (s.mode != 0) {
                    s.mode = 0;
                    s.panning = s.otherStage != s.stage;
                    act.After<CampaignState>(SettleMs(act), [](CampaignState& st) { st.panning = false; });
                    act.next = "stage-map";
                    return;
                }
                s.listTop = std::clamp(StageListPosition(s.stage), 0, LastListTop());
            },
            "stage-list"};
}

Target<CampaignState> RowPick(int row) {
    return {{kRowX + kRowPickDx, kRowY + kRowPitch * row + kRowPickDy},
            [row](const CampaignState& s, const GameState&) { return s.listTop + row < kCampaignStages; },
            [row](CampaignState& s, Act& act) {
                s.stage = StageListOrder()[static_cast<std::size_t>(s.listTop + row)];
                ++s.selections;
                act.Emit("campaign: stage " + std::to_string(s.stage) + " chosen");
            },
            "stage-map"};
}

}  // namespace

const std::array<int, kCampaignStages>& StageListOrder() {
    // The main line, with 49, 51, 53 between 18 and 19 and 50, 52, 54
    // between 20 and 21.
    static const std::array<int, kCampaignStages> order = [] {
        std::array<int, kCampaignStages> o{};
        int k = 0;
        for (int stage = 0; stage <= 48; ++stage) {
            o[static_cast<std::size_t>(k++)] = stage;
            if (stage == 18)
                for (int side : {49, 51, 53}) o[static_cast<std::size_t>(k++)] = side;
            if (stage == 20)
                for (int side : {50, 52, 54}) o[static_cast<std::size_t>(k++)] = side;
        }
        return o;
    }();
    return order;
}

int StageListPosition(int stage) {
    const auto& order = StageListOrder();
    const auto it = std::find(order.begin(), order.end(), stage);
    return it == order.end() ? 0 : static_cast<int>(it - order.begin());
}

std::vector<Field<CampaignState>> CampaignViewFields() {
    using S = CampaignState;
    // The top bar (silver and grain, gold) shows on the city and on the
    // campaign's own view.
    const Field<S> topBar = PaintField<S>([](const S&, const GameState& game, ScreenImage& img) {
        FillRect(img, 120, 10, 330, 30, 0x101010);
        PaintText(img, kResourcesAt.x, kResourcesAt.y, Pair(Clamp(game.silver), Clamp(game.grain)), kResourceText);
        PaintNumber(img, kGoldAt.x, kGoldAt.y, static_cast<int>(Clamp(game.gold)), kGoldText);
    });
    const Field<S> leftColumn = PaintField<S>([](const S& s, const GameState&, ScreenImage& img) {
        PaintText(img, kGrainAt.x, kGrainAt.y, Pair(s.grain, s.grainMax), kWhite);
        PaintText(img, kTroopsAt.x, kTroopsAt.y, Pair(s.troops, s.troopCapacity), kWhite);
        PaintText(img, kOrdersAt.x, kOrdersAt.y, Pair(s.orders, s.ordersMax), kWhite);
        if (s.freeNpcOrders)
            FillRect(img, kFreeNpcMark.left, kFreeNpcMark.top, kFreeNpcMark.right, kFreeNpcMark.bottom, kWhite);
        if (s.freePartyOrders)
            FillRect(img, kFreePartyMark.left, kFreePartyMark.top, kFreePartyMark.right, kFreePartyMark.bottom, kWhite);
        FillRect(img, kCooldownBar.left, kCooldownBar.top, kCooldownBar.right, kCooldownBar.bottom,
                 s.cooldownSeconds == 0 ? kGreen : 0x204060);
        PaintNumber(img, kFirstAttackAt.x, kFirstAttackAt.y, s.attacks, kFirstAttackColour);
    });
    return {topBar, leftColumn};
}

std::vector<Page<CampaignState>> CampaignPages(bool stageAttack) {
    using S = CampaignState;
    using P = Page<S>;
    const std::vector<Field<S>> view = CampaignViewFields();
    const Field<S>& topBar = view[0];
    const Field<S>& leftColumn = view[1];
    const Field<S> map = PaintField<S>(PaintMap);
    const Field<S> list = PaintField<S>([](const S& s, const GameState&, ScreenImage& img) {
        FillRect(img, 420, 385, 600, 562, 0x202838);
        for (int row = 0; row < kStageListRows; ++row) PaintTitleRow(s, img, row);
        FillRect(img, kScrollUp.x - 5, kScrollUp.y - 5, kScrollUp.x + 6, kScrollUp.y + 6, 0x406080);
        FillRect(img, kScrollDown.x - 5, kScrollDown.y - 5, kScrollDown.x + 6, kScrollDown.y + 6, 0x406080);
    });
    const Field<S> attackButton = PaintField<S>([](const S&, const GameState&, ScreenImage& img) {
        FillRect(img, kAttackButton.left, kAttackButton.top, kAttackButton.right, kAttackButton.bottom, kAttackText);
    });
    // The battle covers everything while it plays; once over, the campaign's
    // view shows again behind it.
    const Field<S> battle =
        PaintField<S>([map, topBar, leftColumn](const S& s, const GameState& game, ScreenImage& img) {
            if (s.battleSecondsLeft <= 0) {
                topBar.paint(s, game, img);
                leftColumn.paint(s, game, img);
                map.paint(s, game, img);
                return;
            }
            FillRect(img, 0, 0, img.width, img.height, 0x301810);
            FillRect(img, kSkipFirst.x - 10, kSkipFirst.y - 6, kSkipFirst.x + 11, kSkipFirst.y + 7, 0x506070);
            FillRect(img, kSkipSecond.x - 10, kSkipSecond.y - 6, kSkipSecond.x + 11, kSkipSecond.y + 7, 0x506070);
        });

    std::vector<Target<S>> listTargets{
        {kScrollDown, nullptr, [](S& s, Act&) { s.listTop = std::min(s.listTop + 1, LastListTop()); }, ""},
        {kScrollUp, nullptr, [](S& s, Act&) { s.listTop = std::max(s.listTop - 1, 0); }, ""},
    };
    for (int row = 0; row < kStageListRows; ++row) listTargets.push_back(RowPick(row));

    auto battleOver = [](S& s, Act& act) {
        if (--s.battleSecondsLeft <= 0) {
            s.battleSecondsLeft = 0;
            act.next = "stage-map";
        }
    };
    std::vector<P> pages{
        P{std::string(kCityPage),
          false,
          {},
          {topBar, leftColumn},
          {{kStageMapEntry, nullptr,
            [](S& s, Act& act) {
                s.barShown = false;
                const std::uint32_t ms = s.barDelayMs > 0 ? static_cast<std::uint32_t>(s.barDelayMs) : SettleMs(act);
                act.After<S>(ms, [](S& st) { st.barShown = true; });
            },
            "stage-map"}}},
        // The barracks' popup offers the recruit window.
        P{"barracks", false, {}, {}, {{kRecruitEntry, nullptr, nullptr, "recruit"}}, kBarracksRow},
        P{"recruit",
          true,
          {},
          {},
          {{kRecruitMax, nullptr, nullptr, ""},
           {kRecruitButton, nullptr,
            [](S& s, Act& act) {
                const int third = s.troopCapacity / 3;
                const int bought = std::min(std::max(third - s.troops, 0), s.grain * kTroopsPerGrain);
                s.troops += bought;
                s.grain -= (bought + kTroopsPerGrain - 1) / kTroopsPerGrain;
                ++s.topUps;
                act.Emit("campaign: troops topped up to " + std::to_string(s.troops));
            },
            ""},
           {kRecruitClose, nullptr, nullptr, std::string(kCityPage)}}},
        P{"stage-map",
          true,
          {},
          {topBar, leftColumn, map, attackButton},
          {MapButton(kMapButton),
           MapButton(kMapButtonLower),
           {kAttackPoint, [](const S& s, const GameState&) { return s.orders > 0 && s.cooldownSeconds == 0; },
            [](S& s, Act& act) {
                --s.orders;
                ++s.attacks;
                s.cooldownSeconds = kCooldownAfterAttack;
                act.Emit("campaign: stage " + std::to_string(s.stage) + " attacked");
                if (s.playBattles) {
                    s.battleSecondsLeft = kBattleSeconds;
                    act.next = "battle-loading";
                }
            },
            ""}}},
        P{"stage-list", true, {}, {topBar, leftColumn, map, list}, listTargets},
        // The battle covers the screen at once; its playback takes a moment
        // to load before its skip buttons show.
        P{"battle-loading", false, {}, {battle}, {}, -1, nullptr, "battle", kPlaybackLoads},
        // A skip jumps the playback ahead; the buttons take no click until
        // the jump has shown.
        P{"battle",
          false,
          {},
          {battle},
          {{kSkipFirst, nullptr, battleOver, "", nullptr, std::nullopt, true},
           {kSkipSecond, nullptr, battleOver, "", nullptr, std::nullopt, true}}},
    };
    if (!stageAttack) {
        // The map's own attack button is not there: its targets bring theirs.
        for (P& page : pages) {
            if (page.name != "stage-map") continue;
            page.fields.pop_back();
            page.targets.pop_back();
        }
    }
    return pages;
}

bool CampaignSecond(CampaignState& s) {
    bool changed = false;
    if (s.cooldownSeconds > 0) {
        --s.cooldownSeconds;
        changed = true;
    }
    if (s.battleSecondsLeft > 0) {
        --s.battleSecondsLeft;
        changed = true;
    }
    return changed;
}

std::unique_ptr<CampaignFamily> MakeCampaignFamily() {
    auto family = std::make_unique<CampaignFamily>("campaign", CampaignPages(true));
    // The cooldown runs down and a battle plays on, second by second.
    family->OnTick([](CampaignState& s, Act&) { return CampaignSecond(s); });
    return family;
}

CampaignBench::CampaignBench(Clock& clock) : clock_(clock), family_(MakeCampaignFamily()) {
    family_->Attach(surface_, clock_);
}

void CampaignBench::ShowStage(int stage, int variant) {
    family_->Edit([&](CampaignState& s) {
        s.stage = stage;
        s.mode = 0;
        s.cleared[static_cast<std::size_t>(stage)] = variant == 2;
    });
    if (family_->Shown() == "stage-map") return;
    if (family_->Shown() != kCityPage) {
        // Back to the city first.
        for (MouseEvent e : {MouseEvent::LeftDown, MouseEvent::LeftUp})
            surface_.SendMouse(surface_.Render(), e, PackPoint(937, 537));
    }
    for (MouseEvent e : {MouseEvent::LeftDown, MouseEvent::LeftUp})
        surface_.SendMouse(surface_.Render(), e, PackPoint(kStageMapEntry.x, kStageMapEntry.y));
    // Until the map's lower bar, with its title, is drawn.
    clock_.Sleep(2000);
}

}  // namespace zrv::sim
