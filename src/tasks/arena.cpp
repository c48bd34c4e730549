#include "tasks/arena.h"

namespace zrv {

using namespace arena;

namespace {

// Finds the icon (searching again a second apart), clicks it and answers a
// popup at the entry. False when the arena did not open: the icon never
// showed, or the game answered with a popup.
bool OpenArena(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    TriplePoint icon = FindPattern(s, ArenaIcon);
    for (int search = 0; icon.x < 0 && search < kIconSearches && s.Running(); ++search) {
        icon = FindPattern(s, ArenaIcon);
        if (icon.x < 0) PacedWait(s, 1000);
    }
    if (icon.x < 0) return false;
    ClickXYAndPause(s, icon.x, icon.y, 1000);
    return ConfirmPopup(ctx) == 0;
}

// A place of the grid, column and row drawn independently.
ScreenPoint RandomPlace(GameSurface& s) {
    const int c = s.random != nullptr ? s.random->Next() % kPlaceColumns : 0;
    const int r = s.random != nullptr ? s.random->Next() % kPlaceRows : 0;
    return PlacePoint(c, r);
}

}  // namespace

void ArenaSignUp(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    if (ctx.settings == nullptr || ctx.settings->arenaSignUp == 0) return;
    ClickAndPause(s, kCityButton, 1000);
    if (!OpenArena(ctx)) return;
    // The page may take a while; the sign-up goes on without it.
    for (int check = 0; s.Running() && check < kSignUpPageChecks && CountPixels(s, SignUpPageProbe) == 0; ++check)
        PacedWait(s, 1000);
    PacedWait(s, 3000);
    ClickAndPause(s, SignUpButton, 1000);
    for (int pass = 0; pass < kSignUpPasses && s.Running(); ++pass) {
        if (ReadNumberAt(s, PlaceNumber) == -1) {
            ClickAndPause(s, RandomPlace(s), 1000);
            ClickAndPause(s, SignUpButton, 1000);
        }
        ClickAndPause(s, RefreshButton, 1000);
        PacedWait(s, 1000);
    }
    ClickAndPause(s, ArenaClose, 1000);
}

int PickCheerTarget(TaskContext& ctx) {
    int best = -1;
    int bestIndex = -1;
    for (int i = 0; i < kCandidates; ++i) {
        const int n = ReadNumberAt(ctx.surface, CandidateNumber(i));
        if (n > best) {
            best = n;
            bestIndex = i;
        }
    }
    // Nothing read says nothing about the contestants: nobody is picked.
    return best < 0 ? -1 : bestIndex;
}

void ArenaCheer(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    if (ctx.settings == nullptr || ctx.settings->arenaCheer == 0) return;
    if (!OpenArena(ctx)) return;
    PacedWait(s, 3000);
    if (const int i = PickCheerTarget(ctx); i >= 0) {
        ClickAndPause(s, CheerCandidates[static_cast<std::size_t>(i)], 1500);
        for (const ScreenPoint& step : CheerConfirmSteps) ClickAndPause(s, step, 1500);
    }
    ClickAndPause(s, ArenaClose, 1000);
}

}  // namespace zrv
