/*
 * Runs one turn of the game's talent search: it opens the search window, recruits wanted
 * candidates or refreshes the four shown, and closes the window again. TalentSearch first passes
 * two gates, a time kept in the profile and the searchDone mark, then reads the free searches and
 * the two timers to decide whether to search. CandidateScan does the recruiting and reports back
 * what it saw, which steers the refresh clicks. The profile time decides when the next turn is
 * due, so the branches differ mainly in what they write there.
 */
#include "tasks/talent_search.h"

#include <cctype>
#include <string>

#include "recognition/game_signatures.h"
#include "settings/settings_schema.h"

namespace zrv {

using namespace talent_search;

namespace {

// A profile value as the program reads numbers: its leading decimal digits.
std::int64_t LeadingNumber(const std::string& text) {
    std::int64_t n = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        n = n * 10 + (c - '0');
        // Stopping past 100000000000 keeps a long run of digits from overflowing; the digits read
        // so far are returned. Text without a leading digit gives 0.
        if (n > 100000000000LL) break;
    }
    return n;
}

std::int64_t Now(const TaskContext& ctx) {
    return ctx.surface.clock != nullptr ? ctx.surface.clock->UnixSeconds() : 0;
}

std::int64_t LastRun(TaskContext& ctx) {
    if (ctx.services == nullptr) return 0;
    return LeadingNumber(ctx.services->ReadProfileKey(ini::talent::kSection, ini::talent::kRunTime));
}

void WriteRunTime(TaskContext& ctx, std::int64_t t) {
    if (ctx.services != nullptr)
        ctx.services->WriteProfileKey(ini::talent::kSection, ini::talent::kRunTime, std::to_string(t));
}

void CloseSearch(GameSurface& s) {
    ClickAndPause(s, ClosePoints[0], 1000);
    ClickAndPause(s, ClosePoints[1], 1000);
}

bool IsMerchant(const std::string& name) {
    for (std::string_view m : kMerchantSignatures)
        if (name == m) return true;
    return false;
}

bool IsPurpleTarget(const std::string& name, int option) {
    // Options count from 1, so this check also keeps option - 1 from becoming a huge index when
    // the option is 0.
    if (option < 1 || option > kPurpleTargetOptions) return false;
    for (std::string_view v : kPurpleTargetSignatures[static_cast<std::size_t>(option - 1)])
        if (name == v) return true;
    return false;
}

ReadingRect NameRect(const ReadingRect& name, bool byBrightness) {
    ReadingRect r = name;
    if (byBrightness) {
        r.colour = 0;
        r.threshold = kNameBrightness;
    }
    return r;
}

}  // namespace

// The digits are split in pairs from the right: 12345 stands for 1:23:45 and gives 3600 + 1380 +
// 45 = 5025.
std::int64_t TimerSeconds(int reading) {
    const std::int64_t t = reading;
    return (t / 10000) * 3600 + ((t % 10000) / 100) * 60 + t % 100;
}

CandidateScanResult CandidateScan(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const BotSettings& settings = *ctx.settings;
    const bool merchants = settings.talentMerchant != 0;
    const bool purple = settings.talentPurple != 0;
    CandidateScanResult result;
    for (std::size_t i = 0; i < CandidateNames.size(); ++i) {
        const std::string name = TrimSignature(ReadSignatureAt(s, NameRect(CandidateNames[i], merchants)));
        const bool shown = !IsBlankSignature(name);
        // After a recruit this covers just the candidates up to the recruited one; TalentSearch
        // looks at it only when nothing was found.
        result.anyShown = result.anyShown || shown;
        if (!shown) continue;
        if (merchants && IsMerchant(name)) {
            ClickAndPause(s, RecruitButtons[i], 3000);
            result.found = true;
            return result;
        }
        if (!purple) continue;
        // The leftmost matching candidate wins, whatever the order of the chosen options.
        for (int option : settings.purpleTargets) {
            if (!IsPurpleTarget(name, option)) continue;
            ClickAndPause(s, RecruitButtons[i], 1500);
            ClickAndPause(s, PurpleFollowUp[0], 1500);
            ClickAndPause(s, PurpleFollowUp[1], 1500);
            result.found = true;
            return result;
        }
    }
    return result;
}

void TalentSearch(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    TalentSearchMarks& marks = ctx.marks.talentSearch;
    // The exchange spends the first-call mark even if the next line returns. The stored time may
    // lie in the past: a refill timer of 5025 s stores now - 2775, which makes the search due 5025
    // s later.
    if (marks.searchFirstCall.exchange(0) == 0 && Now(ctx) - LastRun(ctx) < kTalentSearchInterval) return;
    if (ctx.settings->talentSearchOn == 0 || marks.searchDone.load() != 0) return;

    ClickAndPause(s, EntryPoint, 3000);
    ClickAndPause(s, SearchMenuPoint, 1000);
    if (!WaitForProbe(s, SearchWindowMark)) {
        RestartAfterFailure(ctx);
        return;
    }
    if (ProbeColour(s, kSidePanelMark, 100)) ClickAndPause(s, kSidePanelToggle, 0);
    ClickAndPause(s, SearchTab, 1000);

    NumberPair free = ReadNumberPairAt(s, FreeSearches);
    // A negative count or a maximum of 0 means the pair was not read yet; a count of 0 with a real
    // maximum ends the waiting at once.
    for (int i = 0; i < kFreeSearchReadings && (free.first < 0 || free.second <= 0) && s.Running(); ++i) {
        PacedWait(s, 1000);
        free = ReadNumberPairAt(s, FreeSearches);
    }
    int left = free.first;
    if (left <= 0) {
        CloseSearch(s);
        marks.searchDone.store(1);
        return;
    }

    // Both timers sit in the same rectangle and differ only in colour, so it is read twice.
    const int green = ReadNumberAt(s, RefillTimer);
    PacedWait(s, 300);
    const int yellow = ReadNumberAt(s, YellowTimer);

    if (green < 0 && yellow < 0) {
        for (int attempt = 0; attempt < kSearchAttempts && s.Running(); ++attempt) {
            const CandidateScanResult scan = CandidateScan(ctx);
            if (scan.found) {
                // With 2 left, the first recruit lowers it to 1 and the second ends the turn. No
                // run time is written here, so the stored schedule stays as it was.
                if (left-- <= 1) {
                    CloseSearch(s);
                    return;
                }
            } else {
                ClickAndPause(s, RefreshButton, scan.anyShown ? 1500 : 2000);
                if (scan.anyShown) ClickAndPause(s, RefreshConfirm, 1000);
            }
            // The yellow timer shows once the refreshes are spent.
            if (ReadNumberAt(s, YellowTimer) >= 0) break;
        }
        // However the attempts ended (the timer, or all of them made), the
        // search is closed and the next one is due an interval from now;
        // a search cut short by a stop is not.
        if (s.Running()) WriteRunTime(ctx, Now(ctx));
        CloseSearch(s);
    } else if (yellow >= 1) {
        WriteRunTime(ctx, Now(ctx));
        // A full interval has to pass from now.
        CloseSearch(s);
    } else if (green < 1) {
        // Nothing is written, so the schedule does not move.
        CloseSearch(s);
    } else {
        // The refill timer runs: the next search is due when it ends.
        WriteRunTime(ctx, Now(ctx) + TimerSeconds(green) - kTalentSearchInterval);
        CloseSearch(s);
    }
}

void ClearSearchDone(TaskMarks& marks) {
    // The profile time is left alone, so the interval still applies after the reset.
    marks.talentSearch.searchDone.store(0);
}

}  // namespace zrv
