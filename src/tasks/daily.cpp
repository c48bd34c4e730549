#include "tasks/daily.h"

#include <cstdlib>

#include "settings/bot_settings.h"

namespace zrv {

DailyMarks& DailyState() {
    static DailyMarks marks;
    return marks;
}

void ClearHuntMark() {
    DailyState().huntDone.store(0);
}
void ClearJarsMark() {
    DailyState().jarsDone.store(0);
}
void ClearSignInMark() {
    DailyState().signInDone.store(0);
}

namespace {

TriplePoint Search(GameSurface& s, const ColourTriple& t, const SearchArea& a) {
    return FindColourTriple(s, t, a.left, a.top, a.right, a.bottom);
}

bool Found(const TriplePoint& p) {
    return p.x >= 0;
}

}  // namespace

void AutoHunt(EngineContext& ctx) {
    if (ctx.settings->hunting == 0 || DailyState().huntDone.load()) return;
    GameSurface& s = ctx.surface;

    ClickAndPause(s, kHuntEntry);
    for (int i = 0; i < kHuntEntryWaits && s.Running(); ++i) {
        if (ProbeColour(s, kCornerMark.probe, 100)) break;
        PacedWait(s, 300);
    }
    if (ProbeColour(s, kSidePanelMark, 100)) ClickAndPause(s, kSidePanelToggle);

    int lastX = 0;
    int lastY = 0;
    for (int turn = 1;; ++turn) {
        for (const HuntButton& b : kHuntButtons) {
            if (ProbeColour(s, b.probe, 100)) {
                ClickAndPause(s, b.click);
                break;
            }
        }
        for (const AnimalPattern& a : kAnimals) {
            const TriplePoint p = Search(s, ColourTriple{a.colour, a.colour, a.colour}, kHuntingArea);
            if (!Found(p)) continue;
            if (std::abs(p.x - lastX) <= kSameAnimalDistance && std::abs(p.y - lastY) <= kSameAnimalDistance) continue;
            ClickXYAndPause(s, p.x + a.dx, p.y + a.dy, 100);
            lastX = p.x;
            lastY = p.y;
        }
        PacedWait(s, 100);
        const int over = CountColourPixels(s, kHuntOverMark.left, kHuntOverMark.top, kHuntOverMark.right,
                                           kHuntOverMark.bottom, kHuntOverColour);
        if (over >= 1) break;
        if (!s.Running() || turn >= kHuntTurns) return;  // tried again on the next pass
    }
    DailyState().huntDone.store(1);
    ClickAndPause(s, kCornerMark.point);
}

void JarSmash(EngineContext& ctx) {
    if (ctx.settings->smashJars == 0 || DailyState().jarsDone.load()) return;
    GameSurface& s = ctx.surface;

    ClickAndPause(s, kCityButton);
    TriplePoint icon = Search(s, kJarIcon, kTopBarArea);
    // The icon may sit in the folded part of the top bar: unfold it.
    for (int i = 0; i < kJarIconRetries && !Found(icon); ++i) {
        icon = Search(s, kJarIcon, kTopBarArea);
        if (Found(icon)) break;
        const TriplePoint toolbar = Search(s, kToolbarPattern, kToolbarArea);
        if (Found(toolbar)) ClickXYAndPause(s, toolbar.x, toolbar.y, 3000);
        PacedWait(s, 1000);
    }
    if (!Found(icon)) return;

    ClickXYAndPause(s, icon.x, icon.y, 1000);
    WaitForProbe(s, kJarWindowMark);
    const int status = ReadColourNumber(s, kJarStatus, kJarStatusColour);
    if (status == -1) {
        // No count shown: smashes are on offer.
        ClickXYAndPause(s, kJarSmashStart.x, kJarSmashStart.y, 1500);
        while (s.Running()) {
            if (!ProbeColour(s, kJarSmashOffered, 100)) break;
            ClickAndPause(s, JarPoint(s.random->Next() % kJarCount));
        }
    }
    ClickAndPause(s, kJarClosePoint);
    DailyState().jarsDone.store(1);
}

void DailySignIn(EngineContext& ctx) {
    if (ctx.settings->signIn == 0 || DailyState().signInDone.load()) return;
    GameSurface& s = ctx.surface;

    const TriplePoint icon = Search(s, kSignInIcon, kTopBarArea);
    if (!Found(icon)) return;
    ClickXYAndPause(s, icon.x, icon.y, 100);
    WaitForProbe(s, kWindowMark);
    ClickAndPause(s, kSignInButton);
    for (const ScreenPoint& p : kSignInRewards) ClickAndPause(s, p);
    ClickAndPause(s, kClosePoint);
    DailyState().signInDone.store(1);
}

}  // namespace zrv
