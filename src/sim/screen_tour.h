// The buildings of the city that the tour visits, each a family of pages:
// meetings (校场), volunteers (兵营), the patrol (民居), delegation (商铺, a
// tab of the equipment window), production (作坊) and the grain market
// (市场). Tests set a scene up through a family's Edit and read the outcome
// from its Get.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/pages.h"

namespace zrv::sim {

// ---- 校场: meetings, from the bottom menu on the side panel's default tab ----
struct MeetingState {
    static constexpr int kPerDay = 5;
    int left = kPerDay;
    // How long the count takes to load once the tab is chosen (a slow
    // server); it shows at once with 0.
    std::uint32_t countLoadMs = 0;
    bool countShown = false;
    int held = 0;
};
using MeetingFamily = PageFamily<MeetingState>;
std::unique_ptr<MeetingFamily> MakeMeetingFamily();

// ---- 兵营: volunteers, recruited from the building's popup every two hours ----
struct VolunteerState {
    std::int64_t nextUnix = 0;  // when the next recruitment is due
    int asked = 0;              // presses of the recruit button
    int recruited = 0;
};
using VolunteerFamily = PageFamily<VolunteerState>;
std::unique_ptr<VolunteerFamily> MakeVolunteerFamily();

// ---- 民居: the patrol ----
// Three visitors stand side by side; a slot button sends one away for
// another (for silver), the finishing button ends the visit and pays more
// when all three belong to one class.
enum class VisitorKind { Ordinary, ClassA, ClassB, Princess };
struct Visitor {
    VisitorKind kind = VisitorKind::Ordinary;
    int set = 0;  // which recorded set: A1 ... A4, B1 ... B4, princess 1 or 2, ordinary 0 ... 2
};
struct PatrolState {
    static constexpr int kPerDay = 10;
    static constexpr long long kSendAwayCost = 500;
    int left = kPerDay;
    std::array<Visitor, 3> visitors{};
    // Who walks into each slot next, in order; then chance decides.
    std::array<std::vector<Visitor>, 3> arriving{};
    // A signature shown as a slot's name instead of its visitor's.
    std::array<std::string, 3> names{};
    std::uint32_t countLoadMs = 0;  // as for the meetings
    bool countShown = false;
    // Outcome.
    int finished = 0;
    int fullSets = 0;
    std::vector<int> sentAway;  // slots sent away, 1 ... 3, in order
};
using PatrolFamily = PageFamily<PatrolState>;
std::unique_ptr<PatrolFamily> MakePatrolFamily();

// ---- 商铺: delegation, a tab of the equipment window ----
// A batch of free delegations, then a cooldown shown as a timer; every
// result is kept (into the bag) or discarded (with a confirmation).
enum class Loot { None, Plain, Purple, Red, Yellow };
struct Delegated {
    Loot loot = Loot::Plain;
    bool wide = false;  // the wide result layout
    int confirmAt = 1;  // where a discard's confirmation shows: 1 lower, 2 upper
};
struct DelegationState {
    static constexpr int kBatch = 5;
    static constexpr int kCooldownSeconds = 30 * 60;
    int gearTab = 0;  // 0 none chosen yet, 1 equipment, 2 war gear
    int freeLeft = kBatch;
    std::int64_t cooldownUntil = 0;
    std::optional<Delegated> result;
    int confirm = 0;  // the discard confirmation shown: 0 none, 1 lower, 2 upper
    bool refused = false;
    std::array<Loot, 8> bag{};
    std::vector<Delegated> script;  // the next results, in order; then chance
    // Outcome.
    int delegated = 0;
    std::vector<Loot> kept;
    std::vector<Loot> discarded;
    std::vector<int> gearTabs;  // the item list each delegation ran on
    int sold = 0;
};
using DelegationFamily = PageFamily<DelegationState>;
std::unique_ptr<DelegationFamily> MakeDelegationFamily();

// ---- 作坊: production; a few free productions a day, one good at a time ----
struct ProductionState {
    static constexpr int kPerDay = 3;
    static constexpr int kMinutes = 45;
    int freeLeft = kPerDay;
    bool dropRate = false;
    std::int64_t producingUntil = 0;
    int good = -1;  // in production: 0 茶叶, 1 陶器, 2 食盐, 3 丝绸
    std::uint32_t countLoadMs = 0;
    bool countShown = false;
    // Outcome: "食盐", "食盐 with the drop rate", ...
    std::vector<std::string> started;
    std::array<int, 4> stock{};
};
using ProductionFamily = PageFamily<ProductionState>;
std::unique_ptr<ProductionFamily> MakeProductionFamily();

// ---- 市场: the grain market ----
// The grain price swings between about 0.30 and 1.80 over two hours and the
// black-market price between 0.20 and 0.90, both changing every ten
// minutes; the black market's part of the window loads a second or so after
// the window. An order is placed by its button and its confirmation.
struct MarketState {
    static constexpr int kLot = 1000;  // grain per order
    // Fixed prices; a negative one is not shown at all.
    std::optional<double> grainPrice;
    std::optional<double> blackPrice;
    double phase = 0.0;
    int order = 0;  // the confirmation shown: 0 none, 1 buy, 2 sell, 3 black grain
    bool blackShown = false;
    int bought = 0;
    int sold = 0;
    int boughtBlack = 0;
};
using MarketFamily = PageFamily<MarketState>;
std::unique_ptr<MarketFamily> MakeMarketFamily();
// Prices at a time, in hundredths (what the window shows).
double GrainPrice(const MarketState& s, std::int64_t unix);
double BlackPrice(const MarketState& s, std::int64_t unix);
// "0.48", the way the market shows a price.
std::string PriceText(double price);

void RegisterMeetingScreens(SimGame& game);
void RegisterVolunteerScreens(SimGame& game);
void RegisterPatrolScreens(SimGame& game);
void RegisterDelegationScreens(SimGame& game);
void RegisterProductionScreens(SimGame& game);
void RegisterMarketScreens(SimGame& game);

}  // namespace zrv::sim
