#include "tasks/mines.h"

#include <string>

#include "settings/settings_schema.h"
#include "tasks/campaign.h"

namespace zrv {

namespace {

using mines::kPlaces;

bool Running(TaskContext& ctx) {
    return ctx.state.running.load();
}

// The diligence steps in an open panel of the player's holding.
void DiligenceSteps(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    for (const ScreenPoint& p : mines::kDiligencePoints) ClickAndPause(s, p, 1000);
    if (ctx.settings->vipPatrol != 0) {
        PacedWait(s, 1000);
        ClickAndPause(s, mines::kDiligencePatrolPoint, 1000);
    }
}

bool DiligenceShown(TaskContext& ctx) {
    return CountPixels(ctx.surface, mines::kDiligenceTextTest) > mines::kDiligenceTextPixels;
}

// Opens the panel of the place at `p` and waits for its remaining time:
// the time read, -1 when the place is not the player's. The panel stays
// open.
int OpenAndReadRemaining(TaskContext& ctx, ScreenPoint p) {
    using namespace renewal;
    GameSurface& s = ctx.surface;
    ClickAndPause(s, p, 1000);
    WaitForProbe(s, kHoldingPanelMark);
    const Area time{kRemainingTime.x, kRemainingTime.y, kRemainingTime.x + kRemainingTime.w,
                    kRemainingTime.y + kRemainingTime.h};
    for (int check = 0; check < kRemainingTimeChecks; ++check) {
        if (CountPixels(s, time, kRemainingTime.colour) > kRemainingTimePixels) break;
        PacedWait(s, 100);
    }
    return ReadNumberAt(s, kRemainingTime);
}

// Whether the place at `p` is now held by the player: an occupation that
// neither raised a popup nor went through (another player got there first)
// shows no remaining time. The panel is closed again.
bool HeldByPlayer(TaskContext& ctx, ScreenPoint p) {
    const int remaining = OpenAndReadRemaining(ctx, p);
    ClickAndPause(ctx.surface, mines::kPanelClosePoint, 1000);
    return remaining > 0;
}

enum class Kind { Mine, Field };

// A renewal slot of the settings record.
struct Slot {
    std::int32_t* active;
    std::int32_t* zone;
    std::int32_t* number;
    std::int32_t* diligence;
    const char* activeKey;
    const char* zoneKey;
    const char* numberKey;
    const char* diligenceKey;
};

Slot MineSlot(BotSettings& cfg, int n) {
    using namespace ini::other;
    if (n == 1)
        return {&cfg.renewMine1,    &cfg.mineArea1,    &cfg.mineNumber1,    &cfg.renewMineDiligence1,
                kRenewMine1.data(), kMineArea1.data(), kMineNumber1.data(), kRenewMineDiligence1.data()};
    return {&cfg.renewMine2,    &cfg.mineArea2,    &cfg.mineNumber2,    &cfg.renewMineDiligence2,
            kRenewMine2.data(), kMineArea2.data(), kMineNumber2.data(), kRenewMineDiligence2.data()};
}

Slot FieldSlot(BotSettings& cfg, int n) {
    using namespace ini::other;
    if (n == 1)
        return {&cfg.renewField1,    &cfg.fieldArea1,    &cfg.fieldNumber1,    &cfg.renewFieldDiligence1,
                kRenewField1.data(), kFieldArea1.data(), kFieldNumber1.data(), kRenewFieldDiligence1.data()};
    return {&cfg.renewField2,    &cfg.fieldArea2,    &cfg.fieldNumber2,    &cfg.renewFieldDiligence2,
            kRenewField2.data(), kFieldArea2.data(), kFieldNumber2.data(), kRenewFieldDiligence2.data()};
}

// Records a held place in the slot: the runtime settings and the profile.
// The diligence flag is written either way, so a slot never keeps the
// choice made for the holding it held before.
void Record(TaskContext& ctx, const Slot& slot, int zone, int index, bool diligence) {
    *slot.zone = zone;
    *slot.number = index + 1;
    *slot.active = 1;
    *slot.diligence = diligence ? 1 : 0;
    if (ctx.services == nullptr) return;
    const std::string_view section = ini::other::kSection;
    ctx.services->WriteProfileKey(section, slot.zoneKey, std::to_string(zone));
    ctx.services->WriteProfileKey(section, slot.numberKey, std::to_string(index + 1));
    ctx.services->WriteProfileKey(section, slot.activeKey, "1");
    ctx.services->WriteProfileKey(section, slot.diligenceKey, diligence ? "1" : "0");
}

// The mines (or fields) of the zone shown, in the order of preference: true
// when the game answered an occupation with its popup (no more can be held).
bool GrabPlaces(TaskContext& ctx, Kind kind, int zone) {
    using namespace mines;
    GameSurface& s = ctx.surface;
    BotSettings& cfg = *ctx.settings;
    const bool mine = kind == Kind::Mine;
    const bool freeToken = (mine ? cfg.mineFreeToken : cfg.fieldFreeToken) != 0;
    const bool autoRenew = (mine ? cfg.autoRenewMine : cfg.autoRenewField) != 0;
    const ColourProbe& freeMark = mine ? kMineFreeOrderMark : kFieldFreeOrderMark;
    TaskMark& nextSlot = mine ? ctx.marks.mines.nextMineSlot : ctx.marks.mines.nextFieldSlot;
    for (int i : mine ? kMineOrder : kFieldOrder) {
        if (!mine && i == kSkippedField) continue;
        const ScreenPoint status = mine ? kMineStatusPoints[i] : kFieldPoints[i];
        const ScreenPoint click = mine ? kMineClickPoints[i] : kFieldPoints[i];
        if (freeToken && !ProbeColour(s, freeMark, 100)) continue;
        if (IsUnoccupied(ctx, status) == 0) continue;
        ClickAndPause(s, click, 1000);
        ClickAndPause(s, kOccupyButton, 1000);
        if (ConfirmPopup(ctx) == 1) {
            ClickAndPause(s, kPanelClosePoint, 1000);
            return true;
        }
        if (!Running(ctx)) continue;
        DiligenceBonus(ctx, click, cfg.diligence != 0);
        // Only a holding the game shows as the player's goes into a slot: a
        // grab another player won would push a real holding out.
        if (autoRenew && HeldByPlayer(ctx, click)) {
            const int n = nextSlot.load() == 2 ? 2 : 1;
            Record(ctx, mine ? MineSlot(cfg, n) : FieldSlot(cfg, n), zone, i, cfg.diligence != 0);
            nextSlot.store(n == 1 ? 2 : 1);
        }
    }
    return false;
}

// ---- renewal ----

struct Holding {
    bool active;
    int zone;
    int index;  // 0 ... 9
    bool diligence;
};

// A slot the task may work on: switched on, with a zone and a number that
// have a place on the map (a stored "0" has none).
Holding ReadSlot(const Slot& slot) {
    const int zone = *slot.zone, number = *slot.number;
    const bool usable = *slot.active != 0 && zone >= 1 && zone <= renewal::kZones && number >= 1 && number <= kPlaces;
    return {usable, zone, number - 1, *slot.diligence != 0};
}

bool OrderCondition(TaskContext& ctx, const ColourProbe& freeMark) {
    using namespace renewal;
    GameSurface& s = ctx.surface;
    const int h = ReadNumberPairAt(s, kOrderCount).first;
    if (h < 1) return ProbeColour(s, freeMark, 100) && CountPixels(s, kGreyOrderMark) > kOrderMarkPixels;
    return CountPixels(s, kGreenOrderMark) > kOrderMarkPixels;
}

void RenewHolding(TaskContext& ctx, bool diligence, ScreenPoint p, int zoneSteps) {
    using namespace renewal;
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    for (int k = 0; k < zoneSteps && Running(ctx); ++k) ClickAndPause(s, mines::kNextZoneButton, 1000);
    const int r = OpenAndReadRemaining(ctx, p);
    if (r < 0) {
        // Not the player's any more: take it again.
        ClickAndPause(s, mines::kOccupyButton, 1000);
        if (ConfirmPopup(ctx) == 1) {
            ClickAndPause(s, mines::kPanelClosePoint, 1000);
        } else {
            DiligenceBonus(ctx, p, diligence);
        }
        return;
    }
    if (r > 0 && r <= cfg.renewLeadTime * 100 && CountPixels(s, kGreenOrderMark) > kOrderMarkPixels) {
        if (CountPixels(s, kRenewChoiceTest) < kRenewChoicePixels) {
            ClickAndPause(s, mines::kPanelClosePoint, 1000);
            return;
        }
        ClickAndPause(s, kRenewButton, 1000);
        const bool first = CountPixels(s, kRenewOptionTest) > kRenewOptionPixels;
        ClickAndPause(s, kRenewOptions[first ? 0 : 1], 1000);
        ClickAndPause(s, p, 1000);
        for (int check = 0; check < kPanelChecks; ++check) {
            if (ProbeColour(s, kHoldingPanelMark, 100)) break;
            PacedWait(s, 100);
        }
        ClickAndPause(s, mines::kOccupyButton, 1000);
        if (ConfirmPopup(ctx) == 1) {
            ClickAndPause(s, mines::kPanelClosePoint, 1000);
        } else {
            DiligenceBonus(ctx, p, diligence);
        }
        return;
    }
    if (diligence && DiligenceShown(ctx)) {
        if (ReadNumberPairAt(s, kSilverReading).first >= mines::kDiligenceSilver) DiligenceSteps(ctx);
    }
    ClickAndPause(s, mines::kPanelClosePoint, 1000);
}

// Both slots of a kind, the lower zone first (slot 2 on equal zones), or the
// one active slot.
void RenewSlots(TaskContext& ctx, const Holding& one, const Holding& two, const ScreenPoint (&points)[kPlaces]) {
    if (one.active && two.active) {
        const bool twoFirst = two.zone <= one.zone;
        const Holding& first = twoFirst ? two : one;
        const Holding& second = twoFirst ? one : two;
        RenewHolding(ctx, first.diligence, points[first.index], first.zone - 1);
        RenewHolding(ctx, second.diligence, points[second.index], second.zone - first.zone);
        return;
    }
    const Holding& only = one.active ? one : two;
    RenewHolding(ctx, only.diligence, points[only.index], only.zone - 1);
}

// ---- plunder ----

int ReadHolderLevel(TaskContext& ctx, const ReadingRect& rect) {
    GameSurface& s = ctx.surface;
    int h = ReadNumberAt(s, rect);
    for (int reading = 1; reading < plunder::kHolderLevelReadings && h == -1; ++reading) {
        PacedWait(s, 1000);
        h = ReadNumberAt(s, rect);
    }
    return h;
}

bool Plunderable(TaskContext& ctx, int holderLevel) {
    GameSurface& s = ctx.surface;
    const int protection = ReadNumberAt(s, plunder::kProtection);
    const int button = CountPixels(s, plunder::kPlunderButtonTest);
    return protection == -1 && button > plunder::kPlunderButtonPixels && holderLevel <= ctx.settings->plunderMaxLevel;
}

// Plunders from the open panel: false when the battle that followed never
// ended (the walk of the automatic mode then goes on).
bool Plunder(TaskContext& ctx, bool lastOfDay) {
    GameSurface& s = ctx.surface;
    ClickAndPause(s, plunder::kPlunderButton, 3000);
    // The day's last plunder is made: nothing is left to do today.
    if (lastOfDay) ctx.marks.mines.plunderDone.store(1);
    ClickAndPause(s, kCityButton, 1000);
    BuildingLevelScan(ctx);
    if (ctx.marks.cityBuildings[plunder::kMainCityRow].level.load() < 0 && WaitOutBattle(ctx) == -1) {
        ClickAndPause(s, kCityButton, 1000);
        return false;
    }
    return true;
}

void PlunderCustom(TaskContext& ctx, bool lastOfDay) {
    using namespace plunder;
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    for (int k = 0; k < cfg.plunderArea - 1; ++k) ClickAndPause(s, kNextZoneButton, 1000);
    const int number = cfg.plunderNumber;
    if (number < 1 || number > kPlaces) return;
    const int i = number - 1;
    ClickAndPause(s, cfg.plunderField != 0 ? mines::kFieldPoints[i] : mines::kMineClickPoints[i], 1000);
    int h = ReadHolderLevel(ctx, kHolderLevelCustom);
    if (h > 200) h %= 100;
    if (Plunderable(ctx, h)) {
        Plunder(ctx, lastOfDay);
    } else {
        ClickAndPause(s, kPanelClosePoint, 1000);
    }
}

void PlunderWalk(TaskContext& ctx, bool lastOfDay) {
    using namespace plunder;
    GameSurface& s = ctx.surface;
    const bool fields = ctx.settings->plunderField != 0;
    for (int k = 0; k < kZones; ++k) ClickAndPause(s, kNextZoneButton, 1000);
    for (int zone = 0; zone < kZones && Running(ctx); ++zone) {
        for (int i : fields ? kFieldWalkOrder : kMineWalkOrder) {
            ClickAndPause(s, fields ? mines::kFieldPoints[i] : mines::kMineClickPoints[i], 1000);
            int h = ReadHolderLevel(ctx, kHolderLevelAuto);
            if (h >= 201 && h <= 999) h %= 100;
            if (Plunderable(ctx, h)) {
                // The walk is over once a plunder is made; after a battle
                // that never ended it goes on with the next zone.
                if (Plunder(ctx, lastOfDay)) return;
                break;
            }
            ClickAndPause(s, kPanelClosePoint, 1000);
        }
        ClickAndPause(s, kPreviousZoneButton, 1000);
    }
}

int ChosenCountry(const BotSettings& cfg) {
    for (int c = 0; c < 3; ++c)
        if (cfg.plunderCountries[0][static_cast<std::size_t>(c)].on == 0) return c;
    return -1;
}

int LevelBand(int level) {
    for (int b = 0; b < 3; ++b)
        if (level >= plunder::kLevelBands[b][0] && level <= plunder::kLevelBands[b][1]) return b;
    return -1;
}

}  // namespace

int IsUnoccupied(TaskContext& ctx, ScreenPoint p) {
    const ColumnSignature sig = ReadColourSignature(ctx.surface, p.x, p.y, mines::kOwnerMarkerSize,
                                                    mines::kOwnerMarkerSize, mines::kOwnerMarkerColour);
    return IsBlankSignature(sig) ? 1 : 0;
}

void DiligenceBonus(TaskContext& ctx, ScreenPoint p, bool apply) {
    using namespace mines;
    GameSurface& s = ctx.surface;
    // Up to this level an occupation is fought out first.
    if (ctx.state.playerLevel.load() <= kBattleLevelLimit && WaitOutBattle(ctx) == -1) return;
    PacedWait(s, 1000);
    const int silver = ReadNumberPairAt(s, kSilverReading).first;
    if (!apply) return;
    if (silver >= kDiligenceSilver) {
        ClickAndPause(s, p, 3000);
        DiligenceSteps(ctx);
    }
    ClickAndPause(s, kPanelClosePoint, 1000);
    if (ReadNumberPairAt(s, kSilverReading).first < kDiligenceSilver) return;
    ClickAndPause(s, p, 3000);
    if (DiligenceShown(ctx)) DiligenceSteps(ctx);
    ClickAndPause(s, kPanelClosePoint, 1000);
}

void ClearPlunderMark(TaskMarks& marks) {
    marks.mines.plunderDone.store(0);
}

void MineFieldGrab(TaskContext& ctx) {
    using namespace mines;
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    const bool grabMine = cfg.grabMine != 0, grabField = cfg.grabField != 0;
    if (!grabMine && !grabField) return;
    EnsureToolbarOpen(ctx);
    ClickAndPause(s, kWorldMapButton, 1000);
    ClickAndPause(s, kMapCornerPoint, 1000);
    bool mineTaken = false, fieldTaken = false;
    int zone = 1;
    do {
        if (OpenWorldMap(ctx) == 0) break;
        WaitForProbe(s, kMapLoadedMark);
        if (grabMine && !mineTaken) mineTaken = GrabPlaces(ctx, Kind::Mine, zone);
        if (grabField && !fieldTaken) fieldTaken = GrabPlaces(ctx, Kind::Field, zone);
        ClickAndPause(s, kNextZoneButton, 2000);
        ++zone;
    } while (Running(ctx) && zone <= kZones && !(mineTaken && fieldTaken));
    ClickAndPause(s, kCityButton, 1000);
}

void MineFieldRenewal(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    BotSettings& cfg = *ctx.settings;
    const Holding mine1 = ReadSlot(MineSlot(cfg, 1)), mine2 = ReadSlot(MineSlot(cfg, 2));
    const Holding field1 = ReadSlot(FieldSlot(cfg, 1)), field2 = ReadSlot(FieldSlot(cfg, 2));
    if (!mine1.active && !mine2.active && !field1.active && !field2.active) return;
    EnsureToolbarOpen(ctx);
    ClickAndPause(s, kWorldMapButton, 1000);
    ClickAndPause(s, renewal::kMapCornerPoint, 1000);
    if (OpenWorldMap(ctx) == 1) {
        if ((mine1.active || mine2.active) && OrderCondition(ctx, mines::kMineFreeOrderMark))
            RenewSlots(ctx, mine1, mine2, mines::kMineClickPoints);
        if (field1.active && field2.active) {
            ClickAndPause(s, kWorldMapButton, 1000);
            if (OrderCondition(ctx, mines::kFieldFreeOrderMark)) RenewSlots(ctx, field1, field2, mines::kFieldPoints);
        } else if ((field1.active || field2.active) && OrderCondition(ctx, mines::kFieldFreeOrderMark)) {
            ClickAndPause(s, kWorldMapButton, 1000);
            RenewSlots(ctx, field1, field2, mines::kFieldPoints);
        }
    }
    ClickAndPause(s, kCityButton, 1000);
}

void MinePlunder(TaskContext& ctx) {
    using namespace plunder;
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    if (cfg.plunderOn == 0 || ctx.marks.mines.plunderDone.load() != 0) return;
    ClickAndPause(s, kMapMenuPoint, 3000);
    WaitForProbe(s, kMapWindowMark);
    const int country = ChosenCountry(cfg);
    const int band = LevelBand(ctx.state.playerLevel.load());
    if (country >= 0 && band >= 0) ClickAndPause(s, kCountryPoints[band][country], 1500);
    ClickAndPause(s, kCityViewPoint, 1500);
    ClickAndPause(s, kResourceMapPoint, 1500);
    if (OpenWorldMap(ctx) == 0) {
        ClickAndPause(s, kCityButton, 1000);
        return;
    }
    const NumberPair exhausted = ReadNumberPairAt(s, kPlundersExhausted);
    if (exhausted.first == 0 && exhausted.second > 0) {
        ctx.marks.mines.plunderDone.store(1);
        ClickAndPause(s, kCityButton, 1000);
        return;
    }
    const NumberPair left = ReadNumberPairAt(s, kPlundersLeft);
    if (left.first > 0 && left.second > 0) {
        // With one plunder left, the one this call makes is the day's last.
        const bool lastOfDay = left.first == 1;
        if (cfg.plunderCustom != 0) {
            PlunderCustom(ctx, lastOfDay);
        } else {
            PlunderWalk(ctx, lastOfDay);
        }
    }
    ClickAndPause(s, kCityButton, 1000);
}

void ResourceCamping(TaskContext& ctx) {
    using namespace camping;
    GameSurface& s = ctx.surface;
    BotSettings& cfg = *ctx.settings;
    if (cfg.campOn == 0) return;
    const int zone = cfg.campArea, number = cfg.campNumber;
    // A zone or number with no place on the map (a stored "0" included) is
    // not a target.
    if (zone < 1 || zone > kZones || number < 1 || number > kPlaces) return;
    ClickAndPause(s, kWorldMapButton, 1000);
    ClickAndPause(s, kMapCornerPoint, 1000);
    if (OpenWorldMap(ctx) == 0) {
        ClickAndPause(s, kCityButton, 1000);
        return;
    }
    for (int k = 0; k < zone - 1; ++k) ClickAndPause(s, mines::kNextZoneButton, 1000);
    const int i = number - 1;
    const ScreenPoint target = cfg.campField != 0 ? mines::kFieldPoints[i] : mines::kMineStatusPoints[i];
    // A place nobody holds has no holder to wait for: its panel would never
    // go, so the camp starts at once.
    const bool held = IsUnoccupied(ctx, target) == 0;
    if (held) ClickAndPause(s, target, 1000);

    // The panel stays while the holder keeps the place.
    const std::uint32_t start = s.clock->TickCount();
    while (held && Running(ctx)) {
        PacedWait(s, 100);
        if (CountPixels(s, kPanelMark) == 0) break;
        PacedWait(s, 50);
        if (TicksSince(start, s.clock->TickCount()) >= kHolderWaitMs) {
            // A holder who stays is part of the game, not a broken screen:
            // close the panel, back to the city, and the request stays on
            // for the next cycle.
            ClickAndPause(s, mines::kPanelClosePoint, 1000);
            ClickAndPause(s, kCityButton, 1000);
            return;
        }
    }

    for (int check = 0; check < kCampChecks && Running(ctx); ++check) {
        if (IsUnoccupied(ctx, target) == 0) {
            PacedWait(s, 50);
            continue;
        }
        ClickAndPause(s, target, 50);
        for (int poll = 0; poll < kPanelShowPolls && Running(ctx); ++poll) {
            PacedWait(s, 100);
            if (CountPixels(s, kPanelMark) > 0) break;
            PacedWait(s, 10);
        }
        ClickAndPause(s, mines::kOccupyButton, 1000);
        if (ConfirmPopup(ctx) == 1) {
            ClickAndPause(s, mines::kPanelClosePoint, 1000);
            break;
        }
        DiligenceBonus(ctx, target, true);
        // The request is done only when the place is the player's now.
        if (HeldByPlayer(ctx, target)) {
            cfg.campOn = 0;
            if (ctx.services != nullptr) ctx.services->WriteProfileKey(ini::other::kSection, ini::other::kCampOn, "0");
        }
        break;
    }
    ClickAndPause(s, kCityButton, 1000);
}

}  // namespace zrv
