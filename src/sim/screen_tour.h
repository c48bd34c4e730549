// The screens of the city tour: meetings, volunteers, patrol, delegation,
// production and the grain market. Their state is public so that tests can
// set a scene up (under SimGame::Edit, or before the game runs).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "sim/sim_game.h"

namespace zrv::sim {

// 校场: the meeting window, opened from the bottom menu.
class MeetingScreen : public SimScreen {
public:
    static constexpr int kPerDay = 5;
    int left = kPerDay;
    bool tabSelected = false;
    // -1: the count is not shown at all (an unreadable screen).
    bool hideCount = false;

    std::string_view Name() const override { return "meeting"; }
    void Paint(const SimGame&, const GameState&, ScreenImage& img) const override;
    bool Click(SimGame& game, GameState& state, int x, int y) override;
    void Opened(SimGame&, GameState&) override { tabSelected = false; }
    void NewDay(SimGame&, GameState&) override { left = kPerDay; }
};

// 兵营: recruiting volunteers from the building's popup.
struct VolunteerState {
    std::int64_t nextUnix = 0;
    int recruited = 0;
};

// 民居: the patrol of the residences.
class PatrolScreen : public SimScreen {
public:
    enum Kind { Ordinary, ClassA, ClassB, Princess };
    struct Visitor {
        Kind kind = Ordinary;
        int set = 0;  // which recorded set (A1 ... A4, B1 ... B4, princess 1/2)
    };
    static constexpr int kPerDay = 10;
    static constexpr int kRerollCost = 500;
    int left = kPerDay;
    std::array<Visitor, 3> visitors{};
    bool fixedVisitors = false;  // tests: rerolls keep the visitors
    // Tests: a signature painted as a slot's name instead of its visitor's.
    std::array<std::string, 3> customNames{};
    int finished = 0;
    int rerolls = 0;

    std::string_view Name() const override { return "patrol"; }
    void Paint(const SimGame&, const GameState&, ScreenImage& img) const override;
    bool Click(SimGame& game, GameState& state, int x, int y) override;
    void Opened(SimGame& game, GameState&) override;
    void NewDay(SimGame&, GameState&) override { left = kPerDay; }
    void Roll(SimGame& game, int slot);
};

// 商铺: delegation, opened from the bottom menu.
class DelegationScreen : public SimScreen {
public:
    enum Result { None, Plain, Purple, Red, Yellow };
    static constexpr int kBatch = 5;
    static constexpr int kCooldownSeconds = 30 * 60;
    bool tabSelected = false;
    bool warGear = false;
    int freeLeft = kBatch;
    std::int64_t cooldownUntil = 0;
    Result result = None;
    bool wideLayout = false;
    int discardConfirm = 0;  // 0 none, 1 lower, 2 upper
    bool refused = false;
    std::array<Result, 8> bag{};
    // Tests: the next results, in order (then random ones).
    std::vector<Result> scripted;
    int delegated = 0;

    std::string_view Name() const override { return "delegation"; }
    void Paint(const SimGame&, const GameState& state, ScreenImage& img) const override;
    bool Click(SimGame& game, GameState& state, int x, int y) override;
    void Opened(SimGame&, GameState& state) override;
    bool Tick(SimGame&, GameState& state) override;
    bool BagFull() const;
};

// 作坊: production of goods.
class ProductionScreen : public SimScreen {
public:
    static constexpr int kPerDay = 3;
    static constexpr int kMinutes = 45;
    int freeLeft = kPerDay;
    bool dropRate = false;
    std::int64_t producingUntil = 0;
    int good = -1;
    std::array<int, 4> stock{};

    std::string_view Name() const override { return "production"; }
    void Paint(const SimGame&, const GameState& state, ScreenImage& img) const override;
    bool Click(SimGame& game, GameState& state, int x, int y) override;
    bool Tick(SimGame& game, GameState& state) override;
    void NewDay(SimGame&, GameState&) override { freeLeft = kPerDay; }
};

// 市场: the grain market with prices that drift over the day.
class MarketScreen : public SimScreen {
public:
    enum Pending { NoOrder, Buy, Sell, BuyBlack };
    static constexpr int kLot = 1000;  // grain per order
    // Fixed prices for tests; a negative price is not shown at all.
    std::optional<double> grainOverride;
    std::optional<double> blackOverride;
    double phase = 0.0;  // from the seed
    Pending pending = NoOrder;
    int bought = 0, sold = 0, boughtBlack = 0;

    std::string_view Name() const override { return "market"; }
    void Paint(const SimGame&, const GameState& state, ScreenImage& img) const override;
    bool Click(SimGame& game, GameState& state, int x, int y) override;
    void Opened(SimGame&, GameState&) override { pending = NoOrder; }
    bool Tick(SimGame&, GameState& state) override;
    // Prices at a time, in hundredths (what the screen shows).
    double GrainPrice(std::int64_t unix) const;
    double BlackPrice(std::int64_t unix) const;

private:
    std::int64_t shownBucket_ = -1;
};

// "0.48", the way the market shows a price.
std::string PriceText(double price);

void RegisterMeetingScreens(SimGame& game);
void RegisterVolunteerScreens(SimGame& game);
void RegisterPatrolScreens(SimGame& game);
void RegisterDelegationScreens(SimGame& game);
void RegisterProductionScreens(SimGame& game);
void RegisterMarketScreens(SimGame& game);

}  // namespace zrv::sim
