// The city's own pages and mini-games: building upgrades with the build
// queue, the trial tower, development investment, the ancient city's
// exploration and the travel board. Tests set a scene up through a family's
// Edit (or the game's state) and read the outcome from its Get and events.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/pages.h"

namespace zrv::sim {

// ---- building upgrades and the build queue ----
struct BuildState {
    struct Upgrade {
        int row = 0;
        std::int64_t doneUnix = 0;
    };
    static constexpr int kQueueRows = 7;
    int slots = 2;               // queue rows the player has (the others are locked)
    std::vector<Upgrade> queue;  // running upgrades, oldest first
    int stuckRow = -1;           // a building whose upgrade button does nothing
    int noticeKind = 0;          // 0 none, 1 the yellow notice, 2 the main city's
    std::vector<int> started;    // rows whose upgrade began, in order
    int presses = 0;             // upgrade button presses
    int refusals = 0;
};
using BuildFamily = PageFamily<BuildState>;
std::unique_ptr<BuildFamily> MakeBuildFamily();

// ---- the trial tower ----
struct TowerState {
    int highest = 50;  // the highest floor open
    int openPage = 1;  // the page the window shows when it opens
    int tokens = 10;
    bool tokensHidden = false;
    bool tokensLoading = false;  // the window came back from a battle and reloads its counts
    bool pageHidden = false;     // the page number never shows
    std::uint32_t pageLoadMs = 1500;
    // Shown.
    int page = 0;
    bool pageShown = false;
    int selected = 0;  // the floor chosen
    bool autoPlay = false;
    bool patternB = false;  // the fight button in its other colours
    bool noFightButton = false;
    bool fightReady = false;
    bool fighting = false;
    char outcome = 0;  // 'W' won, 'L' lost, shown
    // The outcomes of the coming fights, in order ('W', 'L', or 'N' for one
    // that never ends); won once it is used up.
    std::string script;
    std::uint32_t fightMs = 6000;
    // Outcome.
    std::vector<int> won;  // floors
    int fights = 0;        // battles entered
    int losses = 0;
    int retries = 0;
    int inspirations = 0;
    int leaves = 0;
};
using TowerFamily = PageFamily<TowerState>;
std::unique_ptr<TowerFamily> MakeTowerFamily();

// ---- development investment ----
struct InvestState {
    static constexpr int kPlots = 24;
    bool open = true;                // an investment is open today
    std::array<int, kPlots> gold{};  // gold pixels shown on each plot
    std::uint32_t goldLoadMs = 0;    // the plots' gold shows this long after the map
    std::uint32_t mapLoadMs = 1500;
    bool priceHidden = false;  // the price cannot be read
    // Shown.
    bool mapShown = false;
    bool goldShown = false;
    int plot = -1;      // the plot whose dialog is open
    int category = -1;  // 0 ... 4
    int amount = 0;     // 500, 1000, 2000; 0 none chosen
    int resultStages = 0;
    // Outcome.
    struct Investment {
        int plot;
        int category;
        int amount;
    };
    std::vector<Investment> investments;
    std::vector<int> categoriesPressed;
    int refusals = 0;
    int cancels = 0;
};
using InvestFamily = PageFamily<InvestState>;
std::unique_ptr<InvestFamily> MakeInvestFamily();
// The price of an amount of investment, in silver.
long long InvestPrice(int amount);

// ---- the ancient city's exploration ----
struct AncientState {
    static constexpr int kLegs = 6;
    bool iconShown = true;
    std::uint32_t windowLoadMs = 1500;
    int entries = 10;  // entry points; entering a place takes 6
    int left = 3;      // explorations left today
    std::uint32_t leftLoadMs = 0;
    // The prompts of each leg, in order: 'A' and 'B' (the two prompts), 'U'
    // (a dialog nobody expects), 'X' (an event that ends the exploration).
    std::array<std::string, kLegs> legs{"AB", "BA", "A", "B", "B", "A"};
    int legSteps = 3;  // the leg counter once a leg is started
    bool optionTicked = false;
    // Shown.
    bool windowReady = false;
    bool leftShown = false;
    int place = -1;
    int enterStep = 0;
    enum class Phase { None, Ready, Rolling, Path, Events, LegEnd, Reward, Over };
    Phase phase = Phase::None;
    int leg = 0;
    std::size_t event = 0;
    int counter = 0;
    int step = 0;              // clicks into a two-click answer
    int optionStep = 0;        // clicks into ticking the option box
    bool promptReady = false;  // the prompt shown has finished sliding in
    // Outcome.
    std::vector<int> places;  // entered
    int legsDone = 0;
    std::vector<char> answered;
    int rewards = 0;
    int doubledRewards = 0;
    bool endedByEvent = false;
    bool cancelled = false;
};
using AncientFamily = PageFamily<AncientState>;
std::unique_ptr<AncientFamily> MakeAncientFamily();

// ---- the travel board ----
struct TravelState {
    bool iconShown = true;
    std::uint32_t boardLoadMs = 2500;
    // The moves and the grey mark show this long after the board.
    std::uint32_t countersLoadMs = 900;
    int troops = 600, troopCapacity = 900;
    bool disabled = false;  // the board takes no move today
    int moves = 5, movesMax = 10;
    // What the moves land on, in turn (over again once used up): '.'
    // nothing, 'R' a reward box, 'A' and 'B' the two event dialogs, 'T' the
    // trader, 'P' a fork.
    std::string squares = "RATBP";
    // The dice of the moves in turn ('1' ... '6'); past its end, drawn.
    std::string rolls;
    bool finalFight = false;   // the last move of the day ends in a fight
    bool refuseMoves = false;  // the game refuses every move
    // The moves pair cannot be read this long after a move.
    std::uint32_t pairHiddenMs = 0;
    std::uint32_t fightLoadMs = 2500;  // the fight's step counter shows this late
    // The die lands this late (0: the game's usual 3.5 to 4.5 s, its roll and
    // the walk).
    std::uint32_t rollMs = 0;
    // A fork lies this many steps ahead, each walked by one advance (0: one
    // to three, by the die).
    int forkSteps = 0;
    int price = 800000;        // the trader's offer, in silver
    bool priceHidden = false;  // his price cannot be read
    // Shown.
    bool boardReady = false;
    bool countersShown = false;
    bool rolling = false;
    bool walking = false;
    int roll = 0;     // the die shown; 0 none
    char event = 0;   // what the square shows, unanswered
    int counter = 0;  // the steps to a fork or through a fight
    bool stepping = false, pathShown = false;
    int fightMarker = 0;
    bool pairHidden = false;
    bool hovered = false;  // the pointer rests on the trader
    int hoverSeq = 0;
    bool tagShown = false;  // his price tag
    // Outcome.
    int made = 0;  // moves made
    int refused = 0;
    int rewards = 0;
    std::string answered;     // events answered, in order ('A', 'B')
    std::vector<int> bought;  // prices paid
    int paths = 0;
    int fightsWon = 0;
};
using TravelFamily = PageFamily<TravelState>;
std::unique_ptr<TravelFamily> MakeTravelFamily();

}  // namespace zrv::sim
