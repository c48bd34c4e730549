#include "tasks/corps.h"

namespace zrv {

using namespace corps;

namespace {

constexpr int kTechnologyOptions = static_cast<int>(TechnologyPoints.size());
constexpr int kResourceOptions = static_cast<int>(ResourcePoints.size());

// The technology value shown; a value below 1 is read again a few times (the
// panel fills its numbers a moment after the technology is chosen).
int ReadTechnologyValue(GameSurface& s) {
    int v = ReadNumberAt(s, TechnologyValue);
    for (int i = 0; i < kTechnologyReadings && v < 1 && s.Running(); ++i) {
        PacedWait(s, 1000);
        v = ReadNumberAt(s, TechnologyValue);
    }
    return v;
}

void Donate(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    ClickAndPause(s, DonateSteps[0], 1000);
    ClickAndPause(s, DonateSteps[1], 1000);
    ConfirmPopup(ctx);
    PacedWait(s, 1000);
    ClickAndPause(s, DonateSteps[2], 1000);
}

ScreenPoint TechnologyPoint(int option) {
    return TechnologyPoints[static_cast<std::size_t>(option - 1)];
}

}  // namespace

void CorpsTechDonation(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    TaskMark& done = ctx.marks.corps.techDonated;
    const int chosen = ctx.settings->corpsTech;
    if (done.load() != 0 || chosen < 1 || chosen > kTechnologyOptions) return;

    ClickAndPause(s, CorpsMenuPoint, 1000);
    for (int i = 0; i < kCorpsPanelAttempts; ++i) {
        if (ReadNumberAt(s, CorpsPanelNumber) > 0) break;
        PacedWait(s, 1000);
    }

    ClickAndPause(s, TechnologyTab, 3000);
    ClickAndPause(s, TechnologyPoint(chosen), 1000);
    const int v = ReadTechnologyValue(s);
    if (v == -1) {
        // Nothing to judge by: the panel is closed, so the tasks after this
        // one find the city, and the donation is tried again next pass.
        ClickAndPause(s, kClosePoint, 1000);
        return;
    }
    if (v >= kTechnologyComplete) {
        for (int k = 1; k <= kTechnologyOptions; ++k) {
            if (k == chosen) continue;
            ClickAndPause(s, TechnologyPoint(k), 1000);
            const int w = ReadTechnologyValue(s);
            if (w >= 0 && w < kTechnologyComplete) Donate(ctx);
        }
    } else {
        Donate(ctx);
    }
    ClickAndPause(s, kClosePoint, 1000);
    done.store(1);
}

void CorpsResourceDonation(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    TaskMark& done = ctx.marks.corps.resourceDonated;
    const int chosen = ctx.settings->corpsResource;
    if (done.load() != 0 || chosen < 1 || chosen > kResourceOptions) return;

    ClickAndPause(s, MapMenuPoint, 1000);
    WaitForProbe(s, MapWindowMark);
    ClickAndPause(s, ResourcePoints[static_cast<std::size_t>(chosen - 1)], 1000);

    NumberPair counter = ReadNumberPairAt(s, ResourceCounter);
    for (int i = 0; i < kResourceCounterReadings && counter.second < 1 && s.Running(); ++i) {
        PacedWait(s, 1000);
        counter = ReadNumberPairAt(s, ResourceCounter);
    }
    // An unreadable counter donates nothing; the day's donation still counts
    // as done.
    for (int i = 0; i < counter.first && s.Running(); ++i) ClickAndPause(s, ResourceDonateButton, 1000);

    ClickAndPause(s, ResourceClosePoint, 1000);
    ClickAndPause(s, kCityButton, 1000);
    done.store(1);
}

void ClearTechDonated(TaskMarks& marks) {
    marks.corps.techDonated.store(0);
}

void ClearResourceDonated(TaskMarks& marks) {
    marks.corps.resourceDonated.store(0);
}

}  // namespace zrv
