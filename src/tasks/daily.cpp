#include "tasks/daily.h"

#include <cstdlib>

#include "settings/bot_settings.h"

namespace zrv {

void ClearHuntMark(TaskMarks& marks) {
    marks.daily.huntDone.store(0);
}
void ClearJarsMark(TaskMarks& marks) {
    marks.daily.jarsDone.store(0);
}
void ClearSignInMark(TaskMarks& marks) {
    marks.daily.signInDone.store(0);
}

namespace {

TriplePoint Search(GameSurface& s, const ColourTriple& t, const SearchArea& a) {
    return FindColourTriple(s, t, a.left, a.top, a.right, a.bottom);
}

bool Found(const TriplePoint& p) {
    return p.x >= 0;
}

}  // namespace

void AutoHunt(TaskContext& ctx) {
    if (ctx.settings->hunting == 0 || ctx.marks.daily.huntDone.load()) return;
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
    ctx.marks.daily.huntDone.store(1);
    ClickAndPause(s, kCornerMark.point);
}

void JarSmash(TaskContext& ctx) {
    if (ctx.settings->smashJars == 0 || ctx.marks.daily.jarsDone.load()) return;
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
        int smashes = 0;
        while (s.Running()) {
            if (!ProbeColour(s, kJarSmashOffered, 100)) break;
            if (smashes == kJarSmashLimit) {
                // Still offered after more smashes than the grid holds: the
                // window no longer answers. Reload the page and start again.
                RestartAfterFailure(ctx);
                return;
            }
            ClickAndPause(s, JarPoint(s.random->Next() % kJarCount));
            ++smashes;
        }
    }
    ClickAndPause(s, kJarClosePoint);
    ctx.marks.daily.jarsDone.store(1);
}

void DailySignIn(TaskContext& ctx) {
    if (ctx.settings->signIn == 0 || ctx.marks.daily.signInDone.load()) return;
    GameSurface& s = ctx.surface;

    const TriplePoint icon = Search(s, kSignInIcon, kTopBarArea);
    if (!Found(icon)) return;
    ClickXYAndPause(s, icon.x, icon.y, 100);
    WaitForProbe(s, kWindowMark);
    ClickAndPause(s, kSignInButton);
    for (const ScreenPoint& p : kSignInRewards) ClickAndPause(s, p);
    ClickAndPause(s, kClosePoint);
    ctx.marks.daily.signInDone.store(1);
}

}  // namespace zrv
