// The world map's mines and fields in the simulated game: ten zones of ten
// mines and ten fields, each free, the player's (with a holding timer that
// runs down in game time) or another player's (who may leave after a
// while); the panel of a place with its occupy, withdraw-and-renew,
// diligence and plunder buttons; the popup that refuses an occupation; the
// battle an occupation starts up to level 160; and the country map that
// leads to another country's resource map, where plunders are counted.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "sim/pages.h"

namespace zrv::sim {

enum class PlaceOwner { None, Player, Other };

struct MinePlace {
    PlaceOwner owner = PlaceOwner::None;
    int holderLevel = 90;       // another player's level
    int protectionMinutes = 0;  // above 0: another player's place is protected
    int remainingSeconds = 0;   // the player's holding
    int leaveInSeconds = -1;    // another player leaves after this long (-1: stays)
    bool contested = false;     // another player gets there first at the next occupation
    int diligenceLeft = 0;      // diligence bonuses the player's holding still takes
    bool withdrawn = false;     // the player withdrew it to renew it
    bool holderLeft = false;    // another player left it
};

inline constexpr int kMapZones = 10;
inline constexpr int kMapPlaces = 10;

struct MapZone {
    std::array<MinePlace, kMapPlaces> mines{};
    std::array<MinePlace, kMapPlaces> fields{};
};

struct MinesState {
    std::array<MapZone, kMapZones> home{};
    std::array<MapZone, kMapZones> foreign{};  // the chosen country's resource map
    bool onForeign = false;
    // The world map never loads (the server does not answer): the map shows
    // its ground and the top bar, without zone, places or marks.
    bool mapUnavailable = false;
    int zone = 1;
    // The tip the map shows when opened from the city: it takes every click
    // until a click beside the map closes it.
    bool tipShown = false;
    // The open panel.
    bool panelOpen = false;
    bool panelField = false;
    int panelIndex = 0;
    bool levelShown = false;  // the holder's level has loaded into the panel
    bool diligencePicked = false;
    bool patrolOffered = false;
    int battleSkipsLeft = 0;
    // The player's side.
    int orders = 5;
    int ordersMax = 10;
    int orderRefillSeconds = 600;  // one order comes back after this long
    int orderClock = 0;
    std::int64_t lastTickUnix = 0;  // game time of the last tick (0: none yet)
    bool cooldownReady = true;
    bool mineFreeOrders = false;
    bool fieldFreeOrders = false;
    int mineLimit = 2;
    int fieldLimit = 2;
    int holdSeconds = 8 * 3600;
    bool renewOffered = true;
    bool firstRenewOption = true;
    int diligencePerHolding = 2;
    int plundersLeft = 5;
    int plundersMax = 5;
    int country = -1;        // chosen on the country map (0 ... 2)
    int contestPercent = 0;  // the chance that another player gets to a free place first
    // Outcome.
    std::vector<std::string> occupied;  // "mine 1-6", "field 2-8", in order
    int lostToOthers = 0;
    int refusals = 0;  // refusal popups confirmed
    int renewals = 0;
    int diligences = 0;
    int patrols = 0;
    int camped = 0;  // places taken after their holder left
    std::vector<std::string> plundered;
};

MinePlace& HomePlace(MinesState& s, int zone, bool field, int index);
MinePlace& ForeignPlace(MinesState& s, int zone, bool field, int index);
// Places of the kind the player holds on the home map.
int PlayerHoldings(const MinesState& s, bool field);

using MinesFamily = PageFamily<MinesState>;
std::unique_ptr<MinesFamily> MakeMinesFamily();

}  // namespace zrv::sim
