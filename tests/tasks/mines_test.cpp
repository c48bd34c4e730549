/*
 * Runs the tasks for mines and fields (grabbing, renewal, plunder and camping) against a simulated
 * world map and checks what the game recorded. Most cases share one pattern: copy the game's
 * state, let the case edit that copy and the settings, put it back, run one task, and compare the
 * new state with the case's expected values. The fixture connects the simulated game, a clock tied
 * to game time and the profile keys, and afterwards checks for stray clicks and for the return to
 * the city. Places are indexed from 0 in the simulated state, while settings, profile keys and
 * recorded names such as "mine 1-6" number them from 1.
 */
#include "tasks/mines.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sim/screen_mines.h"
#include "support/game_time_clock.h"
#include "support/profile_keys.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

using sim::MinesState;
using sim::PlaceOwner;
using testing::TaskTest;

// The profile's keys as the tasks write them, and the restarts they ask for.
class ProfileKeys : public testing::ProfileKeys {
public:
    // The holding slots and the camping switch are kept in this one section, so tests name just
    // the key.
    std::string Key(const std::string& key) { return ReadProfileKey("其它", key); }
};

// A holding of the player on the home map.
void Held(MinesState& s, int zone, bool field, int index, int remainingSeconds) {
    // The reference points into the caller's state, so the changes take effect there. The index is
    // one less than the number in the settings: number 6 is index 5.
    sim::MinePlace& p = sim::HomePlace(s, zone, field, index);
    p.owner = PlaceOwner::Player;
    p.remainingSeconds = remainingSeconds;
    p.diligenceLeft = 2;
}

// Another player's place.
void Other(sim::MinePlace& p, int level = 80, int protection = 0) {
    // With the defaults the place is a valid plunder target: level 80 is under the fixture's limit
    // of 100 and there is no protection. A case that wants it passed over has to say why.
    p.owner = PlaceOwner::Other;
    p.holderLevel = level;
    p.protectionMinutes = protection;
}

class MinesTest : public TaskTest {
protected:
    // The player's level is set twice, once as the tasks know it and once as the game shows it,
    // and the two have to agree. The lead time of 16 is in hours. Among the countries only index 1
    // is switched on; in these tables 0 means on and -1 off.
    MinesTest() {
        game.Attach(sim, clock);
        ctx.surface.clock = &gameTime;
        ctx.services = &keys;
        ctx.state.playerLevel.store(62);
        game.AloneGame().level = 62;
        game.AloneGame().buildingLevels[2] = 50;
        settings.renewLeadTime = 16;
        settings.plunderMaxLevel = 100;
        for (auto& table : settings.plunderCountries)
            for (std::size_t c = 0; c < table.size(); ++c) table[c].on = c == 1 ? 0 : -1;  // 魏国
    }
    void TearDown() override {
        TaskTest::TearDown();
        ExpectNoStrayClicks(game.StrayClicks(), blind);
        // A test that ends with the running flag cleared is not held to the city view.
        if (ctx.state.running.load()) {
            EXPECT_EQ(game.Shown(), "city") << "the task leaves the game on the city view";
        }
    }
    void Edit(const std::function<void(MinesState&)>& edit) { game.Edit(edit); }
    // Returns a copy, so a test has to call it again after a task to see what changed.
    MinesState State() const { return game.Get(); }

    std::unique_ptr<sim::MinesFamily> family = sim::MakeMinesFamily();
    // The order of these members matters: the reference needs family, and the clock below is built
    // on the reference.
    sim::MinesFamily& game = *family;
    testing::GameTimeClock<sim::MinesFamily> gameTime{budget, game};
    ProfileKeys keys;
    std::vector<ScreenPoint> blind;
};

// ---- grabbing ----

struct GrabCase {
    const char* name;
    // Receives a copy of the game's state and the fixture's own settings. The test puts the state
    // back into the game afterwards; changes to the settings take effect directly.
    std::function<void(MinesState&, BotSettings&)> setUp;
    std::vector<std::string> occupied;
    // Counts the popups saying that no more can be held. The task learns of the limit only by
    // trying, so each kind that reaches its limit adds one refusal.
    int refusals;
    // A walk through all five zones gives 5. A walk that is finished in zone 1 still gives 1, and
    // with nothing switched on there is none.
    int zonesVisited;  // next-zone clicks
};

class GrabTest : public MinesTest, public ::testing::WithParamInterface<GrabCase> {};

// Because occupied keeps the order of the takings, the comparison checks which places were tried
// first as well as which were taken.
TEST_P(GrabTest, WalksTheZonesAndTakesFreePlacesInOrder) {
    const GrabCase& c = GetParam();
    MinesState s = game.Get();
    c.setUp(s, settings);
    game.Set(s);
    MineFieldGrab(ctx);
    const MinesState after = State();
    EXPECT_EQ(after.occupied, c.occupied);
    EXPECT_EQ(after.refusals, c.refusals);
    EXPECT_EQ(CountHits(557, 576), c.zonesVisited);
    EXPECT_EQ(CountHits(477, 305), 0) << "field 3 is never clicked";
}

INSTANTIATE_TEST_SUITE_P(
    Grab, GrabTest,
    ::testing::Values(
        // Two mines can be held: 5 and 6 of zone 1, then the popup ends the
        // mines; without fields every zone is still visited.
        GrabCase{"minesUntilThePopup", [](auto&, auto& cfg) { cfg.grabMine = 1; }, {"mine 1-6", "mine 1-7"}, 1, 5},
        // Held and taken places are passed over; a second popup in a later
        // zone never comes, the mines being done.
        GrabCase{"occupiedMinesArePassedOver",
                 [](auto& s, auto& cfg) {
                     cfg.grabMine = 1;
                     // With a limit of one the first taking succeeds and the second try brings the
                     // popup. Numbers 6 and 7 are held, so the next in order is number 4.
                     s.mineLimit = 1;
                     Other(sim::HomePlace(s, 1, false, 5));
                     Other(sim::HomePlace(s, 1, false, 6));
                 },
                 {"mine 1-4"},
                 1,
                 5},
        // Fields in their order, field 3 skipped even when free.
        GrabCase{"fieldsSkipTheFourth",
                 [](auto& s, auto& cfg) {
                     cfg.grabField = 1;
                     // With numbers 8 and 9 held, the walk takes 10, 5 and 6. The fourth try is
                     // refused, and number 4 does not appear even though it is free.
                     s.fieldLimit = 3;
                     Other(sim::HomePlace(s, 1, true, 7));
                     Other(sim::HomePlace(s, 1, true, 8));
                 },
                 {"field 1-10", "field 1-5", "field 1-6"},
                 1,
                 5},
        // Both taken in zone 1: the walk ends there.
        GrabCase{"bothDoneEndTheWalk",
                 [](auto& s, auto& cfg) {
                     cfg.grabMine = cfg.grabField = 1;
                     // One taking and one refusal for each kind make the two refusals. With mines
                     // and fields both finished, the remaining zones are not visited.
                     s.mineLimit = s.fieldLimit = 1;
                 },
                 {"mine 1-6", "field 1-8"},
                 2,
                 1},
        // With the free-order option, nothing is taken while no free order
        // shows; with the mark, as usual.
        GrabCase{"freeOrderMissing",
                 [](auto&, auto& cfg) {
                     cfg.grabMine = 1;
                     // The option is checked before a place is clicked, so there is not even a
                     // refusal, though all five zones are still walked in search of a free order.
                     cfg.mineFreeToken = 1;
                 },
                 {},
                 0,
                 5},
        GrabCase{"freeOrderShown",
                 [](auto& s, auto& cfg) {
                     cfg.grabMine = 1;
                     cfg.mineFreeToken = 1;
                     s.mineFreeOrders = true;
                     s.mineLimit = 1;
                 },
                 {"mine 1-6"},
                 1,
                 5},
        // Every place of the five zones held: nothing is clicked but the
        // zones.
        GrabCase{"everythingHeld",
                 [](auto& s, auto& cfg) {
                     cfg.grabMine = cfg.grabField = 1;
                     // Zones count from 1 and places from 0, which gives 5 zones with 10 mines and
                     // 10 fields each.
                     for (int z = 1; z <= 5; ++z)
                         for (int i = 0; i < 10; ++i) {
                             Other(sim::HomePlace(s, z, false, i));
                             Other(sim::HomePlace(s, z, true, i));
                         }
                 },
                 {},
                 0,
                 5},
        GrabCase{"nothingSwitchedOn", [](auto&, auto&) {}, {}, 0, 0}),
    [](const ::testing::TestParamInfo<GrabCase>& info) { return std::string(info.param.name); });

// The slots are filled 1, 2, 1: number 6 goes to slot 1, 7 to slot 2, and 4 replaces 6 in slot 1.
// After three holdings the next one would go to slot 2.
TEST_F(MinesTest, GrabbedHoldingsGoToTheSlotsInTurnAndAThirdOverwritesSlotOne) {
    settings.grabMine = 1;
    settings.autoRenewMine = 1;
    Edit([](MinesState& s) { s.mineLimit = 3; });
    // If the old value were left in place, the new holding would take over a diligence choice made
    // for another one. The setting is off here, so the key has to come back as "0".
    keys.WriteProfileKey("其它", "续矿天道1", "1");  // left from an earlier holding
    MineFieldGrab(ctx);
    EXPECT_EQ(State().occupied, (std::vector<std::string>{"mine 1-6", "mine 1-7", "mine 1-4"}));
    EXPECT_EQ(keys.Key("矿区1"), "1");
    EXPECT_EQ(keys.Key("矿号1"), "4") << "the third overwrites slot 1";
    EXPECT_EQ(keys.Key("矿号2"), "7");
    EXPECT_EQ(keys.Key("续矿1"), "1");
    EXPECT_EQ(keys.Key("续矿2"), "1");
    EXPECT_EQ(keys.Key("续矿天道1"), "0") << "the slot's diligence choice is the current one";
    // The settings in memory have to change along with the profile, or the renewal in the same
    // session would still work with the old places.
    EXPECT_EQ(settings.mineNumber1, 4);
    EXPECT_EQ(settings.mineNumber2, 7);
    EXPECT_EQ(settings.renewMine2, 1);
    EXPECT_EQ(ctx.marks.mines.nextMineSlot.load(), 2);
}

TEST_F(MinesTest, AGrabAnotherPlayerWonIsNotRecorded) {
    settings.grabMine = 1;
    settings.autoRenewMine = 1;
    Edit([](MinesState& s) {
        s.mineLimit = 1;
        // Number 6 looks free but goes to someone else when it is clicked. It must neither use up
        // a slot nor count towards the limit of one, so number 7 is still taken and becomes the
        // first slot.
        sim::HomePlace(s, 1, false, 5).contested = true;
    });
    MineFieldGrab(ctx);
    EXPECT_EQ(State().lostToOthers, 1);
    EXPECT_EQ(State().occupied, (std::vector<std::string>{"mine 1-7"}));
    EXPECT_EQ(keys.Key("矿号1"), "7");
    EXPECT_EQ(keys.Key("矿号2"), "0");
}

// Each application comes with its own patrol step, so both counts are 2 and together they cost
// 40000 silver.
TEST_F(MinesTest, DiligenceIsAppliedTwiceWithThePatrolStep) {
    settings.grabField = 1;
    settings.diligence = 1;
    settings.vipPatrol = 1;
    Edit([](MinesState& s) { s.fieldLimit = 1; });
    // Has to be read before the task runs, since the check at the end compares against the
    // starting amount.
    const long long silver = game.AloneGame().silver;
    MineFieldGrab(ctx);
    EXPECT_EQ(State().diligences, 2);
    EXPECT_EQ(State().patrols, 2);
    EXPECT_EQ(game.AloneGame().silver, silver - 40000);
}

TEST_F(MinesTest, DiligenceWithoutSilverClicksNothingButTheClose) {
    settings.grabMine = 1;
    settings.diligence = 1;
    // At 20000 silver the bonus is not applied even once, and its button is not clicked.
    game.AloneGame().silver = 20000;
    Edit([](MinesState& s) { s.mineLimit = 1; });
    MineFieldGrab(ctx);
    EXPECT_EQ(State().diligences, 0);
    EXPECT_EQ(CountHits(592, 330), 0);
    // The close click of the bonus comes whether or not a panel was opened;
    // without one it lands on empty map ground.
    EXPECT_GE(CountHits(638, 185), 1);
}

// ---- renewal ----

struct RenewCase {
    const char* name;
    std::function<void(MinesState&, BotSettings&)> setUp;
    // Counts renewed holdings only. A holding that was lost and taken again appears in occupied
    // but not here, as in the case lostIsRetaken.
    int renewals;
    std::vector<std::string> occupied;
    // The map opens at zone 1, so zone 3 takes two clicks. A count lower than the target needs
    // shows that the task stopped before reaching that zone.
    int zoneSteps;  // next-zone clicks
    // The default lets the many cases without a refusal leave it out.
    int refusals = 0;
};

class RenewTest : public MinesTest, public ::testing::WithParamInterface<RenewCase> {};

// Sets up the first mine slot with zone and number counted from 1. The matching call to Held uses
// the number less one.
void MineSlot1(BotSettings& cfg, int zone, int number) {
    cfg.renewMine1 = 1;
    cfg.mineArea1 = zone;
    cfg.mineNumber1 = number;
}

// The number of zone steps is compared along with the result, since a holding can be reached by a
// needless detour and still be renewed.
TEST_P(RenewTest, RenewsTheSlotsByTheirTimers) {
    const RenewCase& c = GetParam();
    MinesState s = game.Get();
    c.setUp(s, settings);
    game.Set(s);
    MineFieldRenewal(ctx);
    const MinesState after = State();
    EXPECT_EQ(after.renewals, c.renewals);
    EXPECT_EQ(after.occupied, c.occupied);
    EXPECT_EQ(after.refusals, c.refusals);
    EXPECT_EQ(CountHits(557, 576), c.zoneSteps);
}

INSTANTIATE_TEST_SUITE_P(
    Renew, RenewTest,
    ::testing::Values(RenewCase{"dueIsRenewed",
                                [](auto& s, auto& cfg) {
                                    MineSlot1(cfg, 2, 6);
                                    // One hour is left, well under the limit of 16, so the holding
                                    // is due.
                                    Held(s, 2, false, 5, 3600);
                                },
                                1,
                                {"mine 2-6"},
                                1},
                      RenewCase{"secondOption",
                                [](auto& s, auto& cfg) {
                                    MineSlot1(cfg, 1, 1);
                                    // The panel's first way of renewing is missing, and the task
                                    // has to fall back on the second instead of giving up.
                                    s.firstRenewOption = false;
                                    Held(s, 1, false, 0, 3600);
                                },
                                1,
                                {"mine 1-1"},
                                0},
                      // 16:40 left, the limit 16 hours: not yet.
                      RenewCase{"notDue",
                                [](auto& s, auto& cfg) {
                                    MineSlot1(cfg, 2, 6);
                                    // This is 60000 seconds. A comparison that dropped the minutes
                                    // would see 16 against 16 and could take the holding as due.
                                    Held(s, 2, false, 5, 16 * 3600 + 40 * 60);
                                },
                                0,
                                {},
                                1},
                      RenewCase{"limitZeroNeverRenews",
                                [](auto& s, auto& cfg) {
                                    MineSlot1(cfg, 1, 2);
                                    // Even with a minute left nothing is renewed, so 0 switches
                                    // renewal off and does not mean "at the last moment".
                                    cfg.renewLeadTime = 0;
                                    Held(s, 1, false, 1, 60);
                                },
                                0,
                                {},
                                0},
                      RenewCase{"renewNotOffered",
                                [](auto& s, auto& cfg) {
                                    MineSlot1(cfg, 1, 2);
                                    // The holding is due but the game offers no renewal. The task
                                    // must leave it as it is: no renewal and no new taking.
                                    s.renewOffered = false;
                                    Held(s, 1, false, 1, 600);
                                },
                                0,
                                {},
                                0},
                      // Closed before the second slot's zone is shown.
                      RenewCase{"renewNotOfferedForEither",
                                [](auto& s, auto& cfg) {
                                    MineSlot1(cfg, 1, 2);
                                    cfg.renewMine2 = 1;
                                    cfg.mineArea2 = 2;
                                    cfg.mineNumber2 = 3;
                                    // Both holdings are due and neither can be renewed. The one
                                    // zone step shows that the task still went on from the first
                                    // slot to the second.
                                    s.renewOffered = false;
                                    Held(s, 1, false, 1, 600);
                                    Held(s, 2, false, 2, 600);
                                },
                                0,
                                {},
                                1},
                      RenewCase{"lostIsRetaken", [](auto&, auto& cfg) { MineSlot1(cfg, 3, 10); }, 0, {"mine 3-10"}, 2},
                      RenewCase{"takenByAnotherIsRefused",
                                [](auto& s, auto& cfg) {
                                    MineSlot1(cfg, 1, 3);
                                    Other(sim::HomePlace(s, 1, false, 2));
                                },
                                0,
                                {},
                                0,
                                1},
                      // Both in zone 3: slot 2 first, with two steps, then slot 1 with none.
                      RenewCase{"sameZoneSlotTwoFirst",
                                [](auto& s, auto& cfg) {
                                    // The two steps lead to zone 3 for slot 2, and slot 1 is then
                                    // handled where the map already stands. The total of 2 would
                                    // be 4 if the walk began again for each slot.
                                    MineSlot1(cfg, 3, 1);
                                    cfg.renewMine2 = 1;
                                    cfg.mineArea2 = 3;
                                    cfg.mineNumber2 = 2;
                                    Held(s, 3, false, 0, 600);
                                    Held(s, 3, false, 1, 600);
                                },
                                2,
                                {"mine 3-2", "mine 3-1"},
                                2},
                      RenewCase{"lowerZoneFirst",
                                [](auto& s, auto& cfg) {
                                    // Slot 1 lies in zone 4 and slot 2 in zone 2. Going by zone
                                    // and not by slot number takes one step and then two more, 3
                                    // in all, and the map never has to turn back.
                                    MineSlot1(cfg, 4, 1);
                                    cfg.renewMine2 = 1;
                                    cfg.mineArea2 = 2;
                                    cfg.mineNumber2 = 9;
                                    Held(s, 4, false, 0, 600);
                                    Held(s, 2, false, 8, 600);
                                },
                                2,
                                {"mine 2-9", "mine 4-1"},
                                3},
                      // Without orders, only a free order and the grey bar let it go on.
                      RenewCase{"noOrdersNoFreeOrder",
                                [](auto& s, auto& cfg) {
                                    MineSlot1(cfg, 2, 2);
                                    // The missing orders are noticed before the map is moved, so
                                    // not even the step to zone 2 is made.
                                    s.orders = 0;
                                    Held(s, 2, false, 1, 600);
                                },
                                0,
                                {},
                                0},
                      // ... the holding is looked at, but renewing needs the green bar.
                      RenewCase{"noOrdersWithAFreeOrder",
                                [](auto& s, auto& cfg) {
                                    MineSlot1(cfg, 2, 2);
                                    s.orders = 0;
                                    // The free order lets the task step to zone 2 and open the
                                    // holding, hence the one step, but no renewal follows.
                                    s.mineFreeOrders = true;
                                    Held(s, 2, false, 1, 600);
                                },
                                0,
                                {},
                                1},
                      RenewCase{"cooldownRunning",
                                [](auto& s, auto& cfg) {
                                    MineSlot1(cfg, 2, 2);
                                    // Orders are there, but the running cooldown ends the task
                                    // just as early, with no step towards zone 2.
                                    s.cooldownReady = false;
                                    Held(s, 2, false, 1, 600);
                                },
                                0,
                                {},
                                0},
                      RenewCase{"onlySecondFieldSlot",
                                [](auto& s, auto& cfg) {
                                    // The second slot has to work without the first one being in
                                    // use.
                                    cfg.renewField2 = 1;
                                    cfg.fieldArea2 = 2;
                                    cfg.fieldNumber2 = 5;
                                    Held(s, 2, true, 4, 600);
                                },
                                1,
                                {"field 2-5"},
                                1},
                      RenewCase{"bothFieldSlots",
                                [](auto& s, auto& cfg) {
                                    cfg.renewField1 = cfg.renewField2 = 1;
                                    cfg.fieldArea1 = 1;
                                    cfg.fieldNumber1 = 1;
                                    cfg.fieldArea2 = 2;
                                    cfg.fieldNumber2 = 2;
                                    // Field 1 is in the zone the map opens with and needs no step;
                                    // field 2 adds the single step.
                                    Held(s, 1, true, 0, 600);
                                    Held(s, 2, true, 1, 600);
                                },
                                2,
                                {"field 1-1", "field 2-2"},
                                1},
                      // ... and so is the panel after a refusal.
                      RenewCase{"refusedThenDue",
                                [](auto& s, auto& cfg) {
                                    MineSlot1(cfg, 1, 3);
                                    cfg.renewMine2 = 1;
                                    cfg.mineArea2 = 2;
                                    cfg.mineNumber2 = 1;
                                    // The refusal belongs to slot 1 in zone 1. The panel it leaves
                                    // open has to be closed, or the step to zone 2 and the renewal
                                    // there would be clicked into it.
                                    Other(sim::HomePlace(s, 1, false, 2));
                                    Held(s, 2, false, 0, 600);
                                },
                                1,
                                {"mine 2-1"},
                                1,
                                1},
                      // A holding that is not due is closed before the next one.
                      RenewCase{"firstNotDueThenDue",
                                [](auto& s, auto& cfg) {
                                    MineSlot1(cfg, 2, 3);
                                    cfg.renewMine2 = 1;
                                    cfg.mineArea2 = 1;
                                    cfg.mineNumber2 = 8;
                                    Held(s, 2, false, 2, 600);
                                    // Slot 2 is visited first because its zone is lower. Its 20
                                    // hours are above the limit of 16, so it is closed unrenewed
                                    // and the task steps on to slot 1.
                                    Held(s, 1, false, 7, 20 * 3600);
                                },
                                1,
                                {"mine 2-3"},
                                1},
                      // The fields start again from the first zone, whatever zone the
                      // mines left the map in.
                      RenewCase{"minesThenFields",
                                [](auto& s, auto& cfg) {
                                    MineSlot1(cfg, 3, 4);
                                    cfg.renewField1 = 1;
                                    cfg.fieldArea1 = 2;
                                    cfg.fieldNumber1 = 7;
                                    // The mine in zone 3 takes two steps. The fields then start
                                    // from zone 1 and take one more, which makes 3.
                                    Held(s, 3, false, 3, 600);
                                    Held(s, 2, true, 6, 600);
                                },
                                2,
                                {"mine 3-4", "field 2-7"},
                                3},
                      // ... and so do both field slots.
                      RenewCase{"minesThenBothFields",
                                [](auto& s, auto& cfg) {
                                    MineSlot1(cfg, 3, 4);
                                    cfg.renewField1 = cfg.renewField2 = 1;
                                    cfg.fieldArea1 = 1;
                                    cfg.fieldNumber1 = 2;
                                    cfg.fieldArea2 = 2;
                                    cfg.fieldNumber2 = 5;
                                    // Two steps to the mine, none to the field in zone 1 and one
                                    // to the field in zone 2 make the 3.
                                    Held(s, 3, false, 3, 600);
                                    Held(s, 1, true, 1, 600);
                                    Held(s, 2, true, 4, 600);
                                },
                                3,
                                {"mine 3-4", "field 1-2", "field 2-5"},
                                3},
                      // A stored "0" names no place: the slot is not used.
                      RenewCase{"slotNumberZeroIsRefused", [](auto&, auto& cfg) { MineSlot1(cfg, 1, 0); }, 0, {}, 0},
                      RenewCase{"slotZoneOutsideTheMap", [](auto&, auto& cfg) { MineSlot1(cfg, 6, 1); }, 0, {}, 0}),
    [](const ::testing::TestParamInfo<RenewCase>& info) { return std::string(info.param.name); });

// One slot has number 0 and the other zone 0. Both are rejected from the settings alone, before
// the map is opened.
TEST_F(MinesTest, SlotsThatNameNoPlaceLeaveTheGameAlone) {
    MineSlot1(settings, 2, 0);
    settings.renewField1 = 1;
    settings.fieldArea1 = 0;
    settings.fieldNumber1 = 3;
    MineFieldRenewal(ctx);
    EXPECT_TRUE(Clicks().empty());
}

// Twenty hours are above the limit of 16, so the holding is not renewed, yet its diligence choice
// is carried out. Once is expected here, although Held leaves two.
TEST_F(MinesTest, AnUntouchedHoldingGetsItsDiligence) {
    MineSlot1(settings, 1, 2);
    settings.renewMineDiligence1 = 1;
    Edit([](MinesState& s) { Held(s, 1, false, 1, 20 * 3600); });
    MineFieldRenewal(ctx);
    EXPECT_EQ(State().renewals, 0);
    EXPECT_EQ(State().diligences, 1);
}

// A world map that never loads: each task goes back to the city and ends.
TEST_F(MinesTest, AMapThatNeverLoadsSendsEachTaskBackToTheCity) {
    // All four tasks are switched on with valid targets, so the map is the one thing that can stop
    // them.
    Edit([](MinesState& s) { s.mapUnavailable = true; });
    settings.grabMine = 1;
    MineSlot1(settings, 1, 2);
    settings.plunderOn = 1;
    settings.campOn = 1;
    settings.campArea = 1;
    settings.campNumber = 3;
    // The limit is set once, before the loop, so the four tasks together have to give up within
    // eight minutes.
    budget.Limit(8 * 60 * 1000);
    const std::vector<std::pair<const char*, void (*)(TaskContext&)>> tasks{
        {"grab", MineFieldGrab}, {"renewal", MineFieldRenewal}, {"plunder", MinePlunder}, {"camping", ResourceCamping}};
    for (const auto& [name, task] : tasks) {
        SCOPED_TRACE(name);
        task(ctx);
        // Checked after each task and not just in TearDown, which would see the last one only and
        // could not name the task at fault.
        EXPECT_EQ(game.Shown(), "city");
    }
    EXPECT_TRUE(State().occupied.empty());
    EXPECT_TRUE(State().plundered.empty());
    EXPECT_EQ(settings.campOn, 1) << "the camping request stays on";
    // A map that fails to load must not make a task ask for a restart.
    EXPECT_EQ(keys.restarts, 0);
}

// ---- plunder ----

struct PlunderCase {
    const char* name;
    std::function<void(MinesState&, BotSettings&)> setUp;
    std::vector<std::string> plundered;
    // The daily mark after the run: 1 when no plunder is left for the day, either from the start
    // or because this run used the last one.
    int doneMark;
};

class PlunderTest : public MinesTest, public ::testing::WithParamInterface<PlunderCase> {};

// The country is checked in every case, including those that plunder nothing, so it has to be
// chosen before the target is looked for.
TEST_P(PlunderTest, PlundersOnePlaceAndKeepsTheDaysCount) {
    const PlunderCase& c = GetParam();
    settings.plunderOn = 1;
    MinesState s = game.Get();
    c.setUp(s, settings);
    game.Set(s);
    MinePlunder(ctx);
    EXPECT_EQ(State().plundered, c.plundered);
    EXPECT_EQ(ctx.marks.mines.plunderDone.load(), c.doneMark);
    EXPECT_EQ(State().country, 1) << "the chosen country at the player's level";
    EXPECT_EQ(CountHits(689, 231), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Plunder, PlunderTest,
    ::testing::Values(
        // The walk starts five zones on and goes back zone by zone.
        PlunderCase{
            "firstOfTheWalk", [](auto& s, auto&) { Other(sim::ForeignPlace(s, 6, false, 2)); }, {"mine 6-3"}, 0},
        PlunderCase{"protectedAndStrongerArePassed",
                    [](auto& s, auto&) {
                        // Each of the first two places fails one condition: 30 minutes of
                        // protection, then level 150 against the limit of 100. The third stands
                        // exactly at 100 and is taken, so the limit is inclusive.
                        Other(sim::ForeignPlace(s, 6, false, 2), 80, 30);
                        Other(sim::ForeignPlace(s, 6, false, 1), 150);
                        Other(sim::ForeignPlace(s, 5, false, 0), 100);
                    },
                    {"mine 5-1"},
                    0},
        // A level read as 1050 counts as 1050 in the walk.
        PlunderCase{"highLevelReadingInTheWalk",
                    [](auto& s, auto&) {
                        // The walk passes this place as too strong and goes on through zones 5, 4
                        // and 3 to zone 2, where a level of 90 qualifies.
                        Other(sim::ForeignPlace(s, 6, false, 2), 1050);
                        Other(sim::ForeignPlace(s, 2, false, 5), 90);
                    },
                    {"mine 2-6"},
                    0},
        PlunderCase{"fieldsWalk",
                    [](auto& s, auto& cfg) {
                        // This switch turns the walk from mines to fields. The target sits at
                        // index 9, the last place of its zone.
                        cfg.plunderField = 1;
                        Other(sim::ForeignPlace(s, 4, true, 9));
                    },
                    {"field 4-10"},
                    0},
        PlunderCase{"customTarget",
                    [](auto& s, auto& cfg) {
                        // Zone and number come from the settings and count from 1, so number 4 is
                        // the place at index 3.
                        cfg.plunderCustom = 1;
                        cfg.plunderArea = 3;
                        cfg.plunderNumber = 4;
                        Other(sim::ForeignPlace(s, 3, false, 3));
                    },
                    {"mine 3-4"},
                    0},
        // ... and as 50 for a custom target.
        PlunderCase{"customHighLevelReading",
                    [](auto& s, auto& cfg) {
                        cfg.plunderCustom = 1;
                        cfg.plunderArea = 1;
                        cfg.plunderNumber = 10;
                        cfg.plunderField = 1;
                        Other(sim::ForeignPlace(s, 1, true, 9), 1050);
                    },
                    {"field 1-10"},
                    0},
        PlunderCase{"customProtected",
                    [](auto& s, auto& cfg) {
                        cfg.plunderCustom = 1;
                        cfg.plunderArea = 2;
                        cfg.plunderNumber = 1;
                        // The place is found but still has 20 minutes of protection. It is left
                        // alone, and the mark stays 0 so that a later pass can try again.
                        Other(sim::ForeignPlace(s, 2, false, 0), 80, 20);
                    },
                    {},
                    0},
        PlunderCase{"customNumberZero",
                    [](auto& s, auto& cfg) {
                        cfg.plunderCustom = 1;
                        cfg.plunderArea = 1;
                        cfg.plunderNumber = 0;
                        // The first place is a valid target on purpose: if the number 0 were taken
                        // as the first place, this case would report a plunder.
                        Other(sim::ForeignPlace(s, 1, false, 0));
                    },
                    {},
                    0},
        PlunderCase{"noneLeft",
                    [](auto& s, auto&) {
                        // A target is ready, so it is the counter and nothing else that stops the
                        // plunder.
                        s.plundersLeft = 0;
                        Other(sim::ForeignPlace(s, 6, false, 2));
                    },
                    {},
                    1},
        PlunderCase{"theDaysLast",
                    [](auto& s, auto&) {
                        // The mark is set in the same run that uses up the last plunder, without
                        // another visit to read a zero.
                        s.plundersLeft = 1;
                        Other(sim::ForeignPlace(s, 6, false, 2));
                    },
                    {"mine 6-3"},
                    1},
        // The last plunder of the day is not lost when nothing qualifies.
        PlunderCase{"theDaysLastWithNothingToPlunder", [](auto& s, auto&) { s.plundersLeft = 1; }, {}, 0}),
    [](const ::testing::TestParamInfo<PlunderCase>& info) { return std::string(info.param.name); });

// Runs six levels with three countries, 18 combinations. The levels sit on the edges: 80 and 81
// fall into different bands, 41 is still inside the lowest one and 40 is outside them all.
TEST_F(MinesTest, TheCountryPointFollowsThePlayersLevel) {
    settings.plunderOn = 1;
    // With no plunders left, a run chooses the country, reads the counter and ends, so the place
    // walk does not come into it.
    Edit([](MinesState& s) { s.plundersLeft = 0; });
    struct Case {
        int level;
        int band;  // -1: outside the bands
    };
    for (const Case& c : {Case{200, 0}, Case{81, 0}, Case{80, 1}, Case{41, 2}, Case{60, 2}, Case{40, -1}}) {
        for (int country = 0; country < 3; ++country) {
            SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(country));
            // Exactly one country is on at a time, and in all the tables, so the result does not
            // depend on which table the level leads to.
            for (std::size_t k = 0; k < 3; ++k)
                for (auto& table : settings.plunderCountries)
                    table[k].on = k == static_cast<std::size_t>(country) ? 0 : -1;
            // What the tasks know and what the game shows have to change together, as in the
            // fixture.
            ctx.state.playerLevel.store(c.level);
            game.AloneGame().level = c.level;
            // The run before this one set the mark, and with it set MinePlunder would return
            // without choosing a country.
            ClearPlunderMark(ctx.marks);
            MinePlunder(ctx);
            // Outside the bands no country may be clicked, which the game shows as -1. The counter
            // is read all the same, so the mark is still set.
            EXPECT_EQ(State().country, c.band < 0 ? -1 : country);
            EXPECT_EQ(ctx.marks.mines.plunderDone.load(), 1) << "none left today";
        }
    }
}

// The first call shows that the mark alone stops the task, since plundering is switched on. The
// second shows that clearing it is enough to start again.
TEST_F(MinesTest, PlunderDoneStaysUntilTheDailyReset) {
    settings.plunderOn = 1;
    ctx.marks.mines.plunderDone.store(1);
    MinePlunder(ctx);
    EXPECT_TRUE(Clicks().empty());
    ClearPlunderMark(ctx.marks);
    Edit([](MinesState& s) { Other(sim::ForeignPlace(s, 6, false, 2)); });
    MinePlunder(ctx);
    EXPECT_EQ(State().plundered.size(), 1u);
}

// ---- camping ----

struct CampCase {
    const char* name;
    std::function<void(MinesState&, BotSettings&)> setUp;
    // Counts places taken after waiting for the holder to leave. A place that was free from the
    // start ends the request but leaves this at 0.
    int camped;
    // The request ends only when the place is won; after a loss, a refusal or a timeout it stays
    // on for the next cycle.
    bool stillOn;
    int restarts;
    // Set for each case, because the length of the wait is part of what is tested: one second for
    // targets that must be refused at once, 32 minutes for the wait that gives up after half an
    // hour.
    std::uint64_t budgetMs;
};

class CampTest : public MinesTest, public ::testing::WithParamInterface<CampCase> {};

TEST_P(CampTest, WaitsForTheHolderToLeave) {
    const CampCase& c = GetParam();
    settings.campOn = 1;
    // The switch exists in the profile and in the settings. Both start as on, so the checks below
    // can tell whether a finished request was switched off in both.
    keys.WriteProfileKey("其它", "蹲开启", "1");
    MinesState s = game.Get();
    c.setUp(s, settings);
    game.Set(s);
    budget.Limit(c.budgetMs);
    ResourceCamping(ctx);
    EXPECT_EQ(State().camped, c.camped);
    EXPECT_EQ(settings.campOn != 0, c.stillOn);
    EXPECT_EQ(keys.Key("蹲开启"), c.stillOn ? "1" : "0");
    EXPECT_EQ(keys.restarts, c.restarts);
}

// Fills in the settings and the place together so that they agree. The number counts from 1 and is
// reduced by one for the index. A leave time of -1 stands for a holder who stays.
void Camp(MinesState& s, BotSettings& cfg, int zone, int number, bool field, int leaveInSeconds) {
    cfg.campArea = zone;
    cfg.campNumber = number;
    cfg.campField = field ? 1 : 0;
    sim::MinePlace& p = sim::HomePlace(s, zone, field, number - 1);
    Other(p);
    p.leaveInSeconds = leaveInSeconds;
}

INSTANTIATE_TEST_SUITE_P(
    Camp, CampTest,
    ::testing::Values(CampCase{"mineTakenWhenItsHolderLeaves",
                               [](auto& s, auto& cfg) { Camp(s, cfg, 3, 1, false, 300); }, 1, false, 0, 10 * 60 * 1000},
                      CampCase{"fieldInTheFirstZone", [](auto& s, auto& cfg) { Camp(s, cfg, 1, 10, true, 20); }, 1,
                               false, 0, 3 * 60 * 1000},
                      // Nobody holds it: taken at once.
                      CampCase{"alreadyFree",
                               [](auto& s, auto& cfg) {
                                   Camp(s, cfg, 2, 7, false, 20);
                                   // A default place has no holder, which undoes what Camp has
                                   // just set up.
                                   sim::HomePlace(s, 2, false, 6) = sim::MinePlace{};
                               },
                               0, false, 0, 2 * 60 * 1000},
                      // Another player is quicker: the request stays on.
                      CampCase{"lostToAQuickerPlayer",
                               [](auto& s, auto& cfg) {
                                   Camp(s, cfg, 2, 5, false, 20);
                                   // At 100 percent another player wins the place every time it
                                   // falls free, so the task cannot succeed by luck.
                                   s.contestPercent = 100;
                               },
                               0, true, 0, 3 * 60 * 1000},
                      // No more mines can be held: refused, the request stays on.
                      CampCase{"refused",
                               [](auto& s, auto& cfg) {
                                   Camp(s, cfg, 2, 5, false, 20);
                                   // The holder does leave here, but the player may hold no mine
                                   // at all, so the attempt is refused.
                                   s.mineLimit = 0;
                               },
                               0, true, 0, 3 * 60 * 1000},
                      // The holder stays: given up after half an hour, back to the
                      // city with no reload; the next cycle camps again.
                      CampCase{"holderNeverLeaves", [](auto& s, auto& cfg) { Camp(s, cfg, 2, 5, false, -1); }, 0, true,
                               0, 32 * 60 * 1000},
                      CampCase{"numberZeroIsRefused",
                               [](auto& s, auto& cfg) {
                                   Camp(s, cfg, 2, 1, false, 20);
                                   // Changed only after the call: Camp works out the index as the
                                   // number less one, and 0 would point before the first place.
                                   cfg.campNumber = 0;
                               },
                               0, true, 0, 1000},
                      CampCase{"zoneZeroIsRefused",
                               [](auto& s, auto& cfg) {
                                   Camp(s, cfg, 1, 1, false, 20);
                                   cfg.campArea = 0;
                               },
                               0, true, 0, 1000}),
    [](const ::testing::TestParamInfo<CampCase>& info) { return std::string(info.param.name); });

TEST_F(MinesTest, CampingTargetsTheMinesMarkerPointAndStepsToItsZone) {
    settings.campOn = 1;
    Edit([this](MinesState& s) { Camp(s, settings, 3, 1, false, 30); });
    ResourceCamping(ctx);
    // The map opens at zone 1, so zone 3 is two steps away.
    EXPECT_EQ(CountHits(557, 576), 2);
    EXPECT_GE(CountHits(300, 256), 2) << "mine 0's marker point";
    // A nearby point that is not the marker; a click there would mean that the task aims at the
    // wrong place for this mine.
    EXPECT_EQ(CountHits(280, 260), 0);
    EXPECT_EQ(State().occupied, (std::vector<std::string>{"mine 3-1"}));
}

}  // namespace
}  // namespace zrv
