// The families of game screens. A family lives in screen_<family>.cpp and
// defines Register<Family>Screens(SimGame&); it joins the game by one entry
// in this list.
#include "sim/sim_game.h"

// RegisterGameScreens runs through this list from top to bottom. SimGame asks its screens in the
// order they were added and stops at the first that takes a click, so a family placed higher goes
// first where two answer the same point.
#define ZRV_SIM_SCREEN_FAMILIES(X) \
    X(Meeting)                     \
    X(Volunteer)                   \
    X(Patrol)                      \
    X(Delegation)                  \
    X(Production)                  \
    X(Market)                      \
    X(Levy)                        \
    X(Enhance)                     \
    X(Training)                    \
    X(Daily)                       \
    X(Dungeon)                     \
    X(StartChecks)                 \
    X(Party)                       \
    X(Mines)                       \
    X(Building)                    \
    X(Tower)                       \
    X(Invest)                      \
    X(Ancient)                     \
    X(Arena)                       \
    X(Caravan)                     \
    X(Travel)                      \
    X(Goods)                       \
    X(Corps)                       \
    X(Talent)                      \
    X(Pirates)                     \
    X(SoulStar)                    \
    X(Naval)                       \
    X(Battles)

namespace zrv::sim {

// Pastes the entry into a function name: X(Volunteer) declares RegisterVolunteerScreens(SimGame&
// game). An entry whose function is defined nowhere fails at link time.
#define ZRV_SIM_DECLARE(family) void Register##family##Screens(SimGame& game);
ZRV_SIM_SCREEN_FAMILIES(ZRV_SIM_DECLARE)
#undef ZRV_SIM_DECLARE

void RegisterGameScreens(SimGame& game) {
#define ZRV_SIM_REGISTER(family) Register##family##Screens(game);
    // The same list again, now as calls, so a family cannot be declared above and left uncalled.
    ZRV_SIM_SCREEN_FAMILIES(ZRV_SIM_REGISTER)
#undef ZRV_SIM_REGISTER
}

}  // namespace zrv::sim
