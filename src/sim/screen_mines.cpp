/*
 * Simulates the world map's mines and fields as pages that share one MinesState: a click on a
 * place records its kind and index, and the panel's buttons and dialogs then act on that place
 * through Selected. The panel is not a page but a flag on the world-map page, so map targets and
 * panel targets sit in one list and take turns by panelOpen. Home and foreign maps have separate
 * tables, and onForeign decides which one is painted and changed. TickPlaces moves game time for
 * both tables, whichever page is up. MakeMinesFamily wires the pages to these rules, and
 * RegisterMinesScreens fills the places with other players for the full game.
 */
#include "sim/screen_mines.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zrv::sim {

namespace {

// ---- the game's layout ----
// The city view: the toolbar's button, the world map button, the map menu.
constexpr ScreenPoint kToolbarButton{830, 66};
constexpr ScreenPoint kToolbarIconAt{820, 60};
constexpr std::uint32_t kToolbarC0 = 0x9AF3EE, kToolbarC1 = 0x1DC4A6, kToolbarC2 = 0x1F9D7F;
constexpr ScreenPoint kWorldMapButton{979, 485};
constexpr ScreenPoint kMapMenu{943, 482};
// The top bar (silver and grain) and the main city's level label.
constexpr ScreenPoint kResourcesAt{128, 15};
constexpr Colorref kResourceText = 0xDAF3F3;
constexpr ScreenPoint kMainCityLabelAt{789, 158};
// Index into the game's building levels; the city view paints that entry as the main city's label.
constexpr int kMainCityRow = 2;

// The world map: mine i answers at its marker and at its building, field i
// at one point; an owner's marker shows in the 11 x 11 square from the
// marker point.
constexpr ScreenPoint kMineMarkers[kMapPlaces] = {
    {300, 256}, {318, 192}, {399, 216}, {467, 122}, {565, 91},
    {589, 157}, {750, 206}, {796, 146}, {849, 259}, {906, 214},
};
constexpr ScreenPoint kMineBuildings[kMapPlaces] = {
    {280, 260}, {295, 195}, {377, 217}, {446, 126}, {546, 106},
    {567, 171}, {726, 216}, {776, 156}, {829, 250}, {886, 220},
};
constexpr ScreenPoint kFields[kMapPlaces] = {
    {384, 369}, {491, 427}, {649, 487}, {477, 305}, {574, 352},
    {689, 409}, {794, 460}, {608, 270}, {705, 325}, {826, 384},
};
constexpr Colorref kOwnerMarker = 0xDAF3F3;
constexpr Area kMapLoaded{507, 293, 511, 296};
constexpr Colorref kMapLoadedColour = 0x7FCDBB;
constexpr ScreenPoint kZoneNumberAt{475, 539};
constexpr Colorref kZoneColour = 0xFEE9E9;
constexpr Area kMineFreeOrderMark{305, 89, 315, 99};
constexpr Area kFieldFreeOrderMark{282, 89, 292, 99};
constexpr ScreenPoint kNextZone{557, 576};
constexpr ScreenPoint kPreviousZone{480, 576};
// Places on the map that only close what is over it.
constexpr ScreenPoint kMapCorners[2] = {{10, 10}, {50, 50}};
constexpr Area kTip{250, 505, 700, 530};
// The left column: orders (current-maximum), the cooldown bar (green when
// ready, grey without orders).
constexpr ScreenPoint kOrdersAt{122, 90};
// The two bars overlap, the grey one starting further left, and PaintMap draws at most one of
// them.
constexpr Area kGreenBar{52, 118, 80, 128};
constexpr Area kGreyBar{33, 118, 80, 128};
constexpr Colorref kGreen = 0x4CEF20;
constexpr Colorref kGrey = 0xCCCCCC;
// Plunders left on a resource map of another country.
constexpr ScreenPoint kPlundersAt{62, 202};

// The panel of a place.
constexpr Area kPanel{420, 180, 650, 400};
constexpr Area kPanelMark{632, 189, 645, 202};
constexpr Colorref kPanelMarkColour = 0x79C8DC;
constexpr ScreenPoint kOccupy{606, 222};
constexpr ScreenPoint kPanelClose{638, 185};
constexpr ScreenPoint kRemainingAt{429, 239};
constexpr Colorref kRemainingColour = 0xFFFF33;
constexpr ScreenPoint kRenew{606, 256};
constexpr Area kRenewText{584, 249, 626, 259};
constexpr ScreenPoint kDiligence{592, 330};
constexpr Area kDiligenceText{585, 325, 631, 335};
constexpr ScreenPoint kPatrol{606, 361};
// The patrol button shows this long after the diligence is confirmed.
constexpr std::uint32_t kPatrolOfferMs = 1300;
constexpr ScreenPoint kHolderLevelAt{429, 290};
constexpr std::uint32_t kHolderLevelLoadMs = 1500;
constexpr Colorref kHolderLevelColour = 0xB0FFFF;
constexpr ScreenPoint kProtectionAt{429, 264};
constexpr Colorref kProtectionColour = 0xFFFF33;
constexpr ScreenPoint kPlunder{605, 288};
constexpr Area kPlunderText{579, 282, 635, 292};
constexpr Colorref kButtonText = 0xB0FFFF;
// The popup refusing an occupation.
constexpr Area kRefusedText{488, 348, 516, 358};
constexpr ScreenPoint kRefusedConfirm{502, 361};
// The withdraw-and-renew choice: two options, the first offered when its
// caption shows.
constexpr Area kRenewOptionText{433, 323, 480, 337};
constexpr ScreenPoint kRenewOptions[2] = {{450, 330}, {450, 350}};
// The diligence dialog: a choice, then its confirmation.
constexpr ScreenPoint kDiligenceChoice{457, 354};
constexpr ScreenPoint kDiligenceConfirm{469, 330};
// The dialog opens only from 25000 silver, while its confirmation takes 20000, so a player who
// just meets the bar keeps 5000.
constexpr long long kDiligenceCost = 20000;
constexpr long long kDiligenceSilver = 25000;
// The battle an occupation starts up to this level, and its two skip
// buttons, pressed in turn.
constexpr int kBattleLevel = 160;
constexpr ScreenPoint kSkipFirst{820, 578};
constexpr ScreenPoint kSkipSecond{537, 410};
// Must stay even: SkipTarget gives even counts to the first button, so the battle starts there and
// ends on the second.
constexpr int kBattleSkips = 4;
// The country map: a country's point by the player's level band (rows
// 81 ... 200, 61 ... 80, 41 ... 60; columns 蜀, 魏, 吴), the city and its
// resource map.
constexpr Area kCountryMapMark{474, 295, 520, 305};
constexpr Colorref kCountryMapColour = 0xDAF3F3;
constexpr ScreenPoint kCountryPoints[3][3] = {
    {{464, 444}, {587, 306}, {729, 489}},
    {{408, 343}, {689, 231}, {636, 500}},
    {{279, 285}, {611, 189}, {785, 438}},
};
// Rows line up with the rows of kCountryPoints, and both ends are inclusive. A level below 41 or
// above 200 fits no row, so no country point shows for it.
constexpr int kBands[3][2] = {{81, 200}, {61, 80}, {41, 60}};
constexpr ScreenPoint kCityView{662, 207};
constexpr ScreenPoint kCorpsResources[] = {{379, 127}, {721, 399}, {601, 122}, {376, 222},
                                           {500, 388}, {797, 329}, {500, 283}};
constexpr ScreenPoint kResourceMap{391, 581};
// Another country's resource map takes longer to load than a window.
constexpr AppearDelay kResourceMapLoad{1100, 1400};

constexpr Colorref kWhite = 0xFFFFFF;
constexpr Colorref kMapGround = 0x183018;

using S = MinesState;

// Joins two numbers as the game's bars show them, each held to 0 ... 9999999: (-5, 12000000)
// becomes "0-9999999".
std::string Pair(long long a, long long b) {
    return std::to_string(std::clamp(a, 0LL, 9999999LL)) + "-" + std::to_string(std::clamp(b, 0LL, 9999999LL));
}

// Zones already count from 1 while places count from 0, so mine 0 of zone 2 is "mine 2-1". The
// name does not tell a home place from a foreign one.
std::string PlaceName(const S& s, bool field, int index) {
    return std::string(field ? "field " : "mine ") + std::to_string(s.zone) + "-" + std::to_string(index + 1);
}

// The place the panel is about, as a reference into the state, so assigning to it replaces the
// place itself. It follows the current zone as well as the panel's fields: changing the zone under
// an open panel would silently point it at another place, which is why the zone arrows show only
// without a panel.
MinePlace& Selected(S& s) {
    return s.onForeign ? ForeignPlace(s, s.zone, s.panelField, s.panelIndex)
                       : HomePlace(s, s.zone, s.panelField, s.panelIndex);
}
// Borrows the lookup above for painters and rules. The cast is only there to reach it; the result
// is const again, so nothing is written through it.
const MinePlace& Selected(const S& s) {
    return Selected(const_cast<S&>(s));
}

// A field has one point for both clicks and marker; a mine's marker stands apart from its
// building.
ScreenPoint MarkerPoint(bool field, int i) {
    return field ? kFields[i] : kMineMarkers[i];
}

void Fill(ScreenImage& img, const Area& a, Colorref c) {
    FillRect(img, a.left, a.top, a.right, a.bottom, c);
}
void Count(ScreenImage& img, const Area& a, int n, Colorref c) {
    PaintPixelCount(img, a.left, a.top, a.right, a.bottom, n, c);
}

void PaintTopBar(const GameState& game, ScreenImage& img) {
    FillRect(img, 120, 10, 330, 30, 0x101010);
    PaintText(img, kResourcesAt.x, kResourcesAt.y, Pair(game.silver, game.grain), kResourceText);
}

// Paints from the ground up, since later fills cover earlier ones. The ground starts at row 36,
// leaving the strip above it to the top bar.
void PaintMap(const S& s, const GameState& game, ScreenImage& img) {
    FillRect(img, 0, 36, img.width, img.height, kMapGround);
    PaintTopBar(game, img);
    // An unavailable map stops here: ground and top bar only, without the loaded mark, the zone
    // number or the orders, so it reads as a map that has not finished loading.
    if (s.mapUnavailable) return;
    const auto& zone = (s.onForeign ? s.foreign : s.home)[static_cast<std::size_t>(s.zone - 1)];
    for (int i = 0; i < kMapPlaces; ++i) {
        for (bool field : {false, true}) {
            const MinePlace& p = (field ? zone.fields : zone.mines)[static_cast<std::size_t>(i)];
            const ScreenPoint b = field ? kFields[i] : kMineBuildings[i];
            FillRect(img, b.x - 6, b.y - 4, b.x + 7, b.y + 5, field ? 0x2E6A3A : 0x3A4E6A);
            const ScreenPoint m = MarkerPoint(field, i);
            // Painted after the building because a field's marker starts at the same point and
            // overlaps it. The player's own places and other players' get the same marker; only
            // the panel tells them apart.
            if (p.owner != PlaceOwner::None) FillRect(img, m.x + 2, m.y + 2, m.x + 9, m.y + 9, kOwnerMarker);
        }
    }
    Fill(img, kMapLoaded, kMapLoadedColour);
    if (s.tipShown) FillRect(img, kTip.left, kTip.top, kTip.right, kTip.bottom, 0x284058);
    PaintNumber(img, kZoneNumberAt.x, kZoneNumberAt.y, s.zone, kZoneColour);
    if (s.mineFreeOrders) Fill(img, kMineFreeOrderMark, kWhite);
    if (s.fieldFreeOrders) Fill(img, kFieldFreeOrderMark, kWhite);
    PaintText(img, kOrdersAt.x, kOrdersAt.y, Pair(s.orders, s.ordersMax), kWhite);
    // Having no orders wins over a ready cooldown. With orders left but the cooldown still running
    // neither bar is painted, so a reader has three cases to tell apart.
    if (s.orders <= 0) {
        Fill(img, kGreyBar, kGrey);
    } else if (s.cooldownReady) {
        Fill(img, kGreenBar, kGreen);
    }
    if (s.onForeign)
        PaintText(img, kPlundersAt.x, kPlundersAt.y, Pair(s.plundersLeft, s.plundersMax),
                  s.plundersLeft > 0 ? kGreen : kGrey);
}

// Turns seconds into hours and minutes written as one number, dropping the odd seconds: 9000
// seconds are 2 hours and 30 minutes, so 230; 300 seconds give 5, without leading zeros.
int Hhmm(int seconds) {
    return seconds / 3600 * 100 + seconds % 3600 / 60;
}

// Paints the map and, if open, the panel over it. The dialog pages use this painter too, so the
// place stays visible beneath them.
void PaintPanel(const S& s, const GameState& game, ScreenImage& img) {
    PaintMap(s, game, img);
    if (!s.panelOpen) return;
    Fill(img, kPanel, 0x283040);
    Fill(img, kPanelMark, kPanelMarkColour);
    FillRect(img, kOccupy.x - 10, kOccupy.y - 6, kOccupy.x + 20, kOccupy.y + 8, 0x406080);
    const MinePlace& p = Selected(s);
    // An unowned place gets the bare panel with its occupy button. A holding shows its time and
    // the offers open to the player; another player's place shows his level once loaded, then
    // either his protection or the plunder button, never both.
    if (p.owner == PlaceOwner::Player) {
        PaintNumber(img, kRemainingAt.x, kRemainingAt.y, Hhmm(p.remainingSeconds), kRemainingColour);
        if (s.renewOffered) Count(img, kRenewText, 90, kButtonText);
        if (p.diligenceLeft > 0) Count(img, kDiligenceText, 120, kButtonText);
    } else if (p.owner == PlaceOwner::Other) {
        if (s.levelShown) PaintNumber(img, kHolderLevelAt.x, kHolderLevelAt.y, p.holderLevel, kHolderLevelColour);
        if (p.protectionMinutes > 0)
            PaintNumber(img, kProtectionAt.x, kProtectionAt.y, p.protectionMinutes, kProtectionColour);
        else if (s.onForeign && s.plundersLeft > 0)
            Count(img, kPlunderText, 120, kButtonText);
    }
}

// ---- the rules ----

bool MapShown(const S& s, const GameState&) {
    // This and PanelShown are opposites, so a point that lies on both the map and the panel
    // answers for just one of them at a time.
    return !s.panelOpen;
}
bool TipClosed(const S& s, const GameState&) {
    return !s.tipShown;
}
bool PanelShown(const S& s, const GameState&) {
    return s.panelOpen;
}

// Opens the panel on one place. Everything the previous panel left behind (the picked diligence
// choice, the holder's level, the patrol offer) is reset here, so none of it carries over to the
// newly opened place.
Target<S> PlaceTarget(ScreenPoint at, bool field, int i) {
    return {at, TipClosed,
            [field, i](S& s, Act& act) {
                s.panelOpen = true;
                s.panelField = field;
                s.panelIndex = i;
                s.diligencePicked = false;
                // The holder's level loads a while after the panel.
                s.levelShown = false;
                act.After<S>(kHolderLevelLoadMs, [](S& st) { st.levelShown = true; });
                s.patrolOffered = false;
                act.redraw = true;
            },
            "", MapShown};
}

// The map moves to another zone (or back to the first): it redraws.
Target<S> ZoneTarget(ScreenPoint at, int step) {
    return {at, TipClosed,
            [step](S& s, Act& act) {
                // The ends do not wrap: going back from zone 1 stays on zone 1, though the map
                // still redraws.
                s.zone = std::clamp(s.zone + step, 1, kMapZones);
                act.redraw = true;
            },
            "", MapShown};
}

// Three outcomes, tried in order: refused, lost to another player, or taken. A refusal changes no
// place and leaves the panel open, so it is there again once the popup is confirmed. Only a taken
// place costs an order.
void Occupy(S& s, Act& act) {
    MinePlace& p = Selected(s);
    const std::string name = PlaceName(s, s.panelField, s.panelIndex);
    // Mines and fields have limits of their own, and holdings are counted over all home zones, not
    // just the one shown.
    if (p.owner == PlaceOwner::Other ||
        PlayerHoldings(s, s.panelField) >= (s.panelField ? s.fieldLimit : s.mineLimit)) {
        act.next = "occupy-refused";
        return;
    }
    s.panelOpen = false;
    s.patrolOffered = false;
    act.redraw = true;
    // A place marked contested is lost for certain, without drawing a random number. Otherwise the
    // percentage decides: at 10, draws of 0 ... 9 lose and 10 ... 99 win; at 0 nothing is drawn.
    const bool contested =
        p.contested || (s.contestPercent > 0 && static_cast<int>(act.rng() % 100) < s.contestPercent);
    if (contested) {
        p = MinePlace{};
        p.owner = PlaceOwner::Other;
        p.holderLevel = 60;
        // The quicker player holds it for a few hours, then leaves.
        p.leaveInSeconds = 2 * 3600 + 60 * (s.lostToOthers % 60);
        ++s.lostToOthers;
        act.Emit("mines: " + name + " taken by another player first");
        return;
    }
    if (s.orders > 0) --s.orders;
    // Both marks must be read before the next line replaces the place, which wipes them; they
    // decide whether this counts as a renewal or as camping.
    const bool renewed = p.withdrawn, camped = p.holderLeft;
    p = MinePlace{};
    p.owner = PlaceOwner::Player;
    p.remainingSeconds = s.holdSeconds;
    p.diligenceLeft = s.diligencePerHolding;
    s.occupied.push_back(name);
    if (renewed) {
        ++s.renewals;
        act.Emit("mines: " + name + " renewed");
    } else if (camped) {
        ++s.camped;
        act.Emit("mines: " + name + " taken after its holder left");
    } else {
        act.Emit("mines: " + name + " occupied");
    }
    // The place already belongs to the player at this point. The battle page only has to be
    // skipped through and cannot change the outcome.
    if (act.game.level <= kBattleLevel) {
        s.battleSkipsLeft = kBattleSkips;
        act.next = "battle";
    }
}

// The count's parity picks the button that answers. From 4 the presses go first, second, first,
// second; the last one brings the count to 0 and returns to the map.
Target<S> SkipTarget(ScreenPoint at, bool first) {
    return {at, [first](const S& s, const GameState&) { return (s.battleSkipsLeft % 2 == 0) == first; },
            [](S& s, Act& act) {
                if (--s.battleSkipsLeft <= 0) {
                    s.battleSkipsLeft = 0;
                    act.next = "world-map";
                }
            },
            ""};
}

// Lists map and panel targets together for the one world-map page. Each index gives three targets:
// a mine's marker, its building, and the field of the same number.
std::vector<Target<S>> MapTargets() {
    std::vector<Target<S>> t;
    for (int i = 0; i < kMapPlaces; ++i) {
        t.push_back(PlaceTarget(kMineMarkers[i], false, i));
        t.push_back(PlaceTarget(kMineBuildings[i], false, i));
        t.push_back(PlaceTarget(kFields[i], true, i));
    }
    t.push_back(ZoneTarget(kNextZone, 1));
    t.push_back(ZoneTarget(kPreviousZone, -1));
    // The corners do not wait for the tip to close, unlike the places and the zone arrows:
    // clicking one is what closes it.
    for (const ScreenPoint& p : kMapCorners)
        t.push_back({p, nullptr,
                     [](S& s, Act& act) {
                         // The tip fades out: the map takes no click until it is gone.
                         act.redraw = s.tipShown;
                         // Cleared only after the line above has read it; the other way round no
                         // redraw would be asked for.
                         s.tipShown = false;
                     },
                     "", MapShown});
    // The world map button shows the home map's first zone again.
    t.push_back({kWorldMapButton, nullptr,
                 [](S& s, Act& act) {
                     s.zone = 1;
                     s.onForeign = false;
                     s.panelOpen = false;
                     s.patrolOffered = false;
                     act.redraw = true;
                 },
                 ""});
    // The panel's buttons.
    t.push_back({kOccupy,
                 [](const S& s, const GameState&) { return !s.onForeign && Selected(s).owner != PlaceOwner::Player; },
                 Occupy, "", PanelShown});
    // Opens the choice only. The holding is given up when an option is clicked, not here.
    t.push_back({kRenew,
                 [](const S& s, const GameState&) {
                     return !s.onForeign && Selected(s).owner == PlaceOwner::Player && s.renewOffered;
                 },
                 nullptr, "renew-options", PanelShown});
    t.push_back({kDiligence,
                 [](const S& s, const GameState& game) {
                     return !s.onForeign && Selected(s).owner == PlaceOwner::Player && Selected(s).diligenceLeft > 0 &&
                            game.silver >= kDiligenceSilver;
                 },
                 [](S& s, Act&) { s.diligencePicked = false; }, "diligence", PanelShown});
    t.push_back({kPatrol, [](const S& s, const GameState&) { return s.patrolOffered; },
                 [](S& s, Act& act) {
                     s.patrolOffered = false;
                     ++s.patrols;
                     // The panel redraws without the button.
                     act.redraw = true;
                     act.Emit("mines: patrol sent");
                 },
                 "", PanelShown});
    // Repeats the conditions under which PaintPanel paints the plunder button, so the two must
    // change together or the button would show without answering.
    t.push_back({kPlunder,
                 [](const S& s, const GameState&) {
                     const MinePlace& p = Selected(s);
                     return s.onForeign && p.owner == PlaceOwner::Other && p.protectionMinutes == 0 &&
                            s.plundersLeft > 0;
                 },
                 [](S& s, Act& act) {
                     // Plundering leaves the place as it is: the holder stays, and the same place
                     // can be plundered again while plunders are left.
                     const MinePlace& p = Selected(s);
                     --s.plundersLeft;
                     const std::string name = PlaceName(s, s.panelField, s.panelIndex);
                     s.plundered.push_back(name);
                     s.panelOpen = false;
                     act.redraw = true;
                     act.game.silver += 10000;
                     act.Emit("mines: plundered " + name + " of a level " + std::to_string(p.holderLevel) + " player");
                 },
                 "", PanelShown});
    t.push_back({kPanelClose, nullptr,
                 [](S& s, Act& act) {
                     s.panelOpen = false;
                     s.patrolOffered = false;
                     act.redraw = true;
                 },
                 "", PanelShown});
    // Without a panel the close point is empty map ground: the occupation's
    // close click after a bonus skipped for want of silver lands there, and
    // the map takes no notice.
    t.push_back({kPanelClose, nullptr, [](S&, Act&) {}, "", MapShown});
    return t;
}

bool InBand(int level, int band) {
    return level >= kBands[band][0] && level <= kBands[band][1];
}

// Game time: orders come back, holdings run out, holders leave. The game may
// tick less than once a second (a quiet clock skips ahead), so each tick
// counts the seconds gone since the last one.
int TickSeconds(S& s, const GameState& game) {
    const std::int64_t now = game.nowUnix;
    const std::int64_t last = s.lastTickUnix;
    // Stored before the checks below, so a tick that falls back to one second still sets the mark
    // the next tick measures from.
    s.lastTickUnix = now;
    // The first tick, an unset clock and a clock that stands still or runs back all count as one
    // second.
    if (now <= 0 || last <= 0 || now <= last) return 1;
    // A jump counts for a day at most: three days gone give 86400 seconds, which also keeps the
    // cast within int.
    return static_cast<int>(std::min<std::int64_t>(now - last, 24 * 3600));
}

// Counts `left` down by `seconds`; true when it reaches zero now.
bool RunsOut(int& left, int seconds) {
    // Zero means no countdown at all, so a holder whose leaving time is 0 stays for good. It also
    // makes the end report just once: 30 left and 45 seconds gone return true, and the next tick
    // returns false.
    if (left <= 0) return false;
    left = std::max(0, left - seconds);
    return left == 0;
}

// Returns true when an order came back or a place changed hands. Time merely running down is not
// reported as a change.
bool TickPlaces(S& s, Act& act) {
    bool changed = false;
    const int seconds = TickSeconds(s, act.game);
    if (s.orders < s.ordersMax) {
        s.orderClock += seconds;
        // A loop, because one tick can cover several refills, and the remainder carries over: with
        // a refill of 600 seconds, 1500 gone give two orders and leave 300 on the clock.
        while (s.orders < s.ordersMax && s.orderClock >= s.orderRefillSeconds) {
            ++s.orders;
            s.orderClock -= s.orderRefillSeconds;
            changed = true;
        }
        // Time beyond the last refill is dropped, so the wait for the next order starts from zero
        // once one is spent.
        if (s.orders >= s.ordersMax) s.orderClock = 0;
    }
    for (bool foreign : {false, true}) {
        auto& zones = foreign ? s.foreign : s.home;
        for (std::size_t z = 0; z < zones.size(); ++z)
            for (bool field : {false, true})
                for (std::size_t i = 0; i < kMapPlaces; ++i) {
                    MinePlace& p = (field ? zones[z].fields : zones[z].mines)[i];
                    if (p.owner == PlaceOwner::Player && RunsOut(p.remainingSeconds, seconds)) {
                        p = MinePlace{};
                        act.Emit("mines: a holding ran out");
                        changed = true;
                    }
                    if (p.owner == PlaceOwner::Other && RunsOut(p.leaveInSeconds, seconds)) {
                        // Saved before the reset, since the emptied place keeps its former
                        // holder's level. The holderLeft mark set with it is what makes Occupy
                        // count the next taking as camping.
                        const int level = p.holderLevel;
                        p = MinePlace{};
                        p.holderLeft = true;
                        p.holderLevel = level;
                        // The panel of the place closes with its holder.
                        if (s.panelOpen && s.onForeign == foreign && s.zone == static_cast<int>(z) + 1 &&
                            s.panelField == field && s.panelIndex == static_cast<int>(i))
                            s.panelOpen = false;
                        changed = true;
                    }
                }
    }
    return changed;
}

}  // namespace

// Zones count from 1 and are clamped into range, but the index is used as it comes: callers must
// pass 0 ... kMapPlaces - 1.
MinePlace& HomePlace(MinesState& s, int zone, bool field, int index) {
    MapZone& z = s.home[static_cast<std::size_t>(std::clamp(zone, 1, kMapZones) - 1)];
    return (field ? z.fields : z.mines)[static_cast<std::size_t>(index)];
}

MinePlace& ForeignPlace(MinesState& s, int zone, bool field, int index) {
    MapZone& z = s.foreign[static_cast<std::size_t>(std::clamp(zone, 1, kMapZones) - 1)];
    return (field ? z.fields : z.mines)[static_cast<std::size_t>(index)];
}

// Looks at the home map alone; foreign places do not count towards the limits.
int PlayerHoldings(const MinesState& s, bool field) {
    int n = 0;
    for (const MapZone& z : s.home)
        for (const MinePlace& p : field ? z.fields : z.mines) n += p.owner == PlaceOwner::Player ? 1 : 0;
    return n;
}

std::unique_ptr<MinesFamily> MakeMinesFamily() {
    using P = Page<S>;
    const Field<S> city = PaintField<S>([](const S&, const GameState& game, ScreenImage& img) {
        PaintTopBar(game, img);
        PaintText(img, kMainCityLabelAt.x, kMainCityLabelAt.y,
                  std::to_string(game.buildingLevels[static_cast<std::size_t>(kMainCityRow)]), kWhite);
        if (game.toolbarNotice)
            PaintTriple(img, kToolbarIconAt.x, kToolbarIconAt.y, kToolbarC0, kToolbarC1, kToolbarC2);
    });
    const Field<S> map = PaintField<S>(PaintPanel);
    const Field<S> battle = PaintField<S>([](const S&, const GameState&, ScreenImage& img) {
        FillRect(img, 0, 0, img.width, img.height, 0x301810);
        FillRect(img, kSkipFirst.x - 10, kSkipFirst.y - 6, kSkipFirst.x + 11, kSkipFirst.y + 7, 0x506070);
        FillRect(img, kSkipSecond.x - 10, kSkipSecond.y - 6, kSkipSecond.x + 11, kSkipSecond.y + 7, 0x506070);
    });
    const Field<S> refused = PaintField<S>([](const S&, const GameState&, ScreenImage& img) {
        FillRect(img, 430, 300, 570, 390, 0x303848);
        Count(img, kRefusedText, 60, kButtonText);
    });
    const Field<S> renewOptions = PaintField<S>([](const S& s, const GameState&, ScreenImage& img) {
        FillRect(img, 425, 315, 560, 365, 0x303848);
        // The caption's pixel count tells whether the first option is on offer, matching the rule
        // in renewOption.
        Count(img, kRenewOptionText, s.firstRenewOption ? 120 : 40, kButtonText);
    });
    const Field<S> diligence = PaintField<S>(
        [](const S&, const GameState&, ScreenImage& img) { FillRect(img, 440, 320, 560, 370, 0x303848); });

    const Field<S> countryMark = PaintField<S>(
        [](const S&, const GameState&, ScreenImage& img) { Fill(img, kCountryMapMark, kCountryMapColour); });
    std::vector<Target<S>> countryTargets;
    // All nine points are listed, but each shows only for its row's levels, so a level 75 player
    // sees the three points of the middle row.
    for (int band = 0; band < 3; ++band)
        for (int c = 0; c < 3; ++c)
            countryTargets.push_back({kCountryPoints[band][c], nullptr,
                                      [c](S& s, Act& act) {
                                          s.country = c;
                                          act.redraw = true;
                                      },
                                      "",
                                      [band](const S&, const GameState& game) { return InBand(game.level, band); }});
    countryTargets.push_back({kCityView, nullptr, nullptr, "country-city"});
    // The corps resources are the corps family's.
    for (ScreenPoint p : kCorpsResources)
        countryTargets.push_back({p, nullptr, [](S&, Act& act) { act.handOff = "corps"; }});

    // Exactly one option answers at a time: the first when it is offered, otherwise the second.
    // Both do the same thing.
    auto renewOption = [](int option) {
        return Target<S>{kRenewOptions[option],
                         [option](const S& s, const GameState&) { return s.firstRenewOption == (option == 0); },
                         [](S& s, Act&) {
                             MinePlace& p = Selected(s);
                             p = MinePlace{};
                             // Renewing takes two steps. The place is now unowned, and the mark
                             // waits on it until the player opens it again and occupies it, which
                             // Occupy then counts as a renewal.
                             p.withdrawn = true;
                             s.panelOpen = false;
                         },
                         "world-map"};
    };

    std::vector<P> pages{
        P{std::string(kCityPage),
          false,
          {},
          {city},
          {{kToolbarButton, [](const S&, const GameState& game) { return !game.toolbarNotice; },
            [](S&, Act& act) { act.game.toolbarNotice = true; }, ""},
           {kWorldMapButton, nullptr,
            [](S& s, Act&) {
                s.zone = 1;
                s.onForeign = false;
                s.panelOpen = false;
                // Only entering from the city view raises the tip; places and zone arrows stay
                // blocked until a corner click closes it.
                s.tipShown = true;
            },
            "world-map"},
           {kMapMenu, nullptr, [](S& s, Act&) { s.country = -1; }, "country-map"}}},
        P{"world-map", false, {}, {map}, MapTargets()},
        P{"occupy-refused",
          false,
          {},
          {map, refused},
          {{kRefusedConfirm, nullptr,
            [](S& s, Act& act) {
                ++s.refusals;
                act.instant = true;
            },
            "world-map"}}},
        P{"renew-options", false, {}, {map, renewOptions}, {renewOption(0), renewOption(1)}},
        P{"diligence",
          false,
          {},
          {map, diligence},
          {{kDiligenceChoice, nullptr, [](S& s, Act&) { s.diligencePicked = true; }, ""},
           {kDiligenceConfirm, [](const S& s, const GameState&) { return s.diligencePicked; },
            [](S& s, Act& act) {
                MinePlace& p = Selected(s);
                // Used up at the confirmation, so opening the dialog and picking the choice cost
                // nothing yet.
                --p.diligenceLeft;
                ++s.diligences;
                // The patrol offer comes with the server's answer, a while
                // after the dialog has closed.
                s.patrolOffered = false;
                act.After<S>(kPatrolOfferMs, [](S& st) { st.patrolOffered = true; });
                act.game.silver -= kDiligenceCost;
                act.Emit("mines: diligence on " + PlaceName(s, s.panelField, s.panelIndex));
            },
            "world-map"}}},
        P{"battle", false, {}, {battle}, {SkipTarget(kSkipFirst, true), SkipTarget(kSkipSecond, false)}},
        P{"country-map", true, {}, {countryMark}, countryTargets},
        P{"country-city",
          true,
          {},
          {},
          {{kResourceMap, nullptr,
            [](S& s, Act&) {
                // From here painting and Selected use the foreign table. There is one such table,
                // whichever country was chosen.
                s.onForeign = true;
                s.zone = 1;
                s.panelOpen = false;
            },
            "world-map", nullptr, kResourceMapLoad},
           // The side bar's world map button: the home map.
           {kWorldMapButton, nullptr,
            [](S& s, Act&) {
                s.zone = 1;
                s.onForeign = false;
                s.panelOpen = false;
            },
            "world-map"}}},
    };
    auto family = std::make_unique<MinesFamily>("mines", std::move(pages));
    family->OnTick(TickPlaces);
    // Standing alone: the city view reloads after the city button.
    family->SetCityReturn({300, 700});
    // Only the plunders come back with the day; orders return through TickPlaces instead.
    family->OnNewDay([](S& s, Act&) {
        s.plundersLeft = s.plundersMax;
        return true;
    });
    return family;
}

void RegisterMinesScreens(SimGame& game) {
    auto mines = MakeMinesFamily();
    mines->Edit([](S& s) {
        // Other players hold a third of the places; on the home map one
        // leaves now and then, and one grab in ten is lost to a quicker
        // player.
        for (int z = 1; z <= kMapZones; ++z)
            for (int i = 0; i < kMapPlaces; ++i)
                for (bool field : {false, true}) {
                    // Spreads the settings without random numbers, so each start gives the same
                    // map. As 3 * i drops out of the remainder by 3, whole groups are held
                    // together: all mines of zone 3 (k = 21, 24, ...) and all fields of zone 2 (k
                    // = 15, 18, ...).
                    const int k = z * 7 + i * 3 + (field ? 1 : 0);
                    if (k % 3 != 0) continue;
                    for (bool foreign : {false, true}) {
                        MinePlace& p = foreign ? ForeignPlace(s, z, field, i) : HomePlace(s, z, field, i);
                        p.owner = PlaceOwner::Other;
                        // Levels run from 50 to 119. Mine 0 of zone 3 has k = 21: level 71, no
                        // protection, and on the home map its holder leaves after 1800 + 60 * 21 =
                        // 3060 seconds.
                        p.holderLevel = 50 + k % 70;
                        p.protectionMinutes = k % 4 == 0 ? 30 : 0;
                        if (!foreign && k % 4 == 1) p.leaveInSeconds = 1800 + 60 * (k % 30);
                    }
                }
        s.contestPercent = 10;
        s.mineFreeOrders = true;
        s.fieldFreeOrders = true;
        s.holdSeconds = 3 * 3600;
    });
    game.AddScreen(std::move(mines));
}

}  // namespace zrv::sim
