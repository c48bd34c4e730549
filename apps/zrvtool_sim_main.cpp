// zrvtool-sim: plays the simulated game with the real engine, headless.
//
//   zrvtool-sim [--profile DIR] [--start "YYYY-MM-DD HH:MM"] [--minutes N]
//               [--speed N|max] [--seed N] [--inject disconnect@MINUTE]
//               [--inject lose-window@MINUTE] [--snapshot FILE.bmp] [--quiet]
//               [--in-place] [--days N] [--inject every@MINUTES] [--check-endurance]
//   zrvtool-sim --record-stage-titles [--profile DIR]
//
// The run plays in a copy of the profile folder, deleted afterwards unless
// the run wrote an error report; with --in-place it plays in the folder
// itself, so its settings writes, zrvtool.log and errors/ stay there.
//
// Without --seed the session is seeded from the clock (the summary prints
// the seed, so that a run can be played again).
//
// --record-stage-titles rebuilds DIR/signatures.ini from scratch: it brings
// up the simulated game's stage map on every stage in both title variants,
// reads each title with the recorder and stores it (exit status 1 when an
// entry was refused).
//
// Exit status: 0 when the session ran its time, 3 when the engine closed the
// program (the message is printed), 2 for a bad command line, 1 when the
// session could not be set up.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "settings/ini_store.h"
#include "settings/signature_file.h"
#include "sim/bmp_file.h"
#include "sim/fault_injector.h"
#include "sim/screen_campaign.h"
#include "sim/sim_session.h"
#include "surface/clock.h"
#include "surface/random.h"
#include "tasks/campaign_recorder.h"

#ifndef ZRV_DEMO_PROFILE_DIR
// A relative default like this is looked up from the current directory, so the build can define
// the macro to make the program independent of where it is started.
#define ZRV_DEMO_PROFILE_DIR "profiles/demo"
#endif

namespace {

constexpr int kExitRan = 0;
constexpr int kExitSetup = 1;
constexpr int kExitUsage = 2;
constexpr int kExitClosedByEngine = 3;
// Comes back only with --check-endurance. That check runs before the test for a session closed by
// the engine, so this status wins when both apply.
constexpr int kExitEndurance = 4;

// The defaults describe a run without arguments: 120 virtual minutes at full speed in a copy of
// the profile. The start and the injected faults stay as text here, because a fault's time depends
// on the start, which may come later on the command line; main converts them once Parse has seen
// every argument.
struct Options {
    std::string profile = ZRV_DEMO_PROFILE_DIR;
    std::string start = "2026-12-14 09:00";
    int minutes = 120;
    bool maxSpeed = true;
    // Read only when maxSpeed is false; ParseSpeed sets the two together.
    double speed = 1.0;
    // Being optional keeps an explicit --seed 0 apart from no seed at all.
    std::optional<std::uint32_t> seed;  // from the clock when not given
    std::vector<std::string> injects;
    std::string snapshot;
    bool quiet = false;
    bool inPlace = false;
    int everyMinutes = 0;  // --inject every@MINUTES
    bool checkEndurance = false;
    bool recordStageTitles = false;
};

void Usage() {
    std::fputs(
        "usage: zrvtool-sim [--profile DIR] [--start \"YYYY-MM-DD HH:MM\"] [--minutes N]\n"
        "                   [--speed N|max] [--seed N] [--inject disconnect@MINUTE]\n"
        "                   [--inject lose-window@MINUTE] [--snapshot FILE.bmp] [--quiet]\n"
        "                   [--in-place] [--days N] [--inject every@MINUTES] [--check-endurance]\n"
        "       zrvtool-sim --record-stage-titles [--profile DIR]\n",
        stderr);
}

// Accepts the text only when from_chars consumes all of it: "12" passes, while "12x" stops before
// the end and fails. Empty text, leading blanks, a plus sign and values too large for T fail as
// well, and so does a minus sign when T is unsigned.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last && first != last;
}

bool ParseSpeed(const std::string& text, Options& o) {
    if (text == "max") {
        o.maxSpeed = true;
        return true;
    }
    // A factor: digits with an optional fraction.
    std::size_t used = 0;
    double v = 0;
    try {
        // stod throws when no number can be read or the value does not fit a double; the catch
        // turns both into an ordinary refusal.
        v = std::stod(text, &used);
    } catch (...) {
        return false;
    }
    // Writing the test as !(v > 0.0) also refuses NaN, for which every comparison is false, and
    // the upper limit refuses infinity. The length check catches trailing text: in "1.5x" only 3
    // of the 4 characters are used.
    if (used != text.size() || !(v > 0.0) || v > 1e6) return false;
    o.maxSpeed = false;
    o.speed = v;
    return true;
}

// Converts the start text to Unix seconds. The result is meaningful only when true comes back,
// since unix is already written before the last check.
bool ParseStart(const std::string& text, std::int64_t& unix) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    char tail = 0;
    // The sixth conversion is a trap for trailing text. Exactly five means that nothing follows
    // the minutes; "09:00x" or a trailing blank fills tail as well, gives six and is refused.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d%c", &y, &mo, &d, &h, &mi, &tail) != 5) return false;
    // A coarse range check that lets 31 through for every month; the round trip below settles the
    // real month lengths.
    if (y < 1970 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59)
        return false;
    unix = zrv::UnixFromCivil(y, mo, d, h, mi, 0);
    const zrv::LocalTime back = zrv::CivilFromUnix(unix);
    // Converting back and comparing finds days the month does not have: 2026-02-31 would have to
    // come back as 31 February, and no calendar date does.
    return back.day == d && back.month == mo;  // no 31 February
}

// Reads the arguments from left to right and gives up at the first unknown option, missing value
// or number out of range. A repeated option overwrites the earlier one, except --inject, which
// collects. --minutes and --days set the same field, so the last of them counts.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Captures i by reference and advances it, so that the loop does not read the value again
        // as an option. The next argument is taken whatever it looks like, even when it starts
        // with two dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--in-place") {
            o.inPlace = true;
        } else if (a == "--profile") {
            if (!value(o.profile)) return false;
        } else if (a == "--start") {
            if (!value(o.start)) return false;
        } else if (a == "--minutes") {
            // The upper limit is 31 days, 44640 minutes, the same span --days allows.
            if (!value(v) || !ParseNumber(v, o.minutes) || o.minutes < 1 || o.minutes > 60 * 24 * 31) return false;
        } else if (a == "--speed") {
            if (!value(v) || !ParseSpeed(v, o)) return false;
        } else if (a == "--days") {
            int days = 0;
            if (!value(v) || !ParseNumber(v, days) || days < 1 || days > 31) return false;
            // Days are only a shorthand for minutes: --days 2 gives 2880.
            o.minutes = days * 60 * 24;
        } else if (a == "--record-stage-titles") {
            o.recordStageTitles = true;
        } else if (a == "--check-endurance") {
            o.checkEndurance = true;
        } else if (a == "--seed") {
            std::uint32_t seed = 0;
            if (!value(v) || !ParseNumber(v, seed)) return false;
            o.seed = seed;
        } else if (a == "--inject") {
            if (!value(v)) return false;
            o.injects.push_back(v);
        } else if (a == "--snapshot") {
            if (!value(o.snapshot)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// Reads every stage title of the simulated game off its stage map into a new
// signature file in the profile folder.
int RecordStageTitles(const Options& o) {
    std::error_code ec;
    if (!std::filesystem::is_directory(o.profile, ec)) {
        std::fprintf(stderr, "zrvtool-sim: cannot use the profile folder \"%s\"\n", o.profile.c_str());
        return kExitSetup;
    }
    const zrv::IniStore store(o.profile);
    // The old file has to go before the recording, so that entries from it cannot mix with the new
    // ones. A file that does not exist is no error for remove. The cache is cleared after the
    // removal, so that nothing read from the old file lives on in the store.
    std::filesystem::remove(store.Resolve(zrv::kSignatureFile), ec);
    store.ClearCache();

    // A hand-driven clock and a fixed seed keep the wall clock out of the recording.
    zrv::ManualClock clock;
    zrv::RandomSource random{1};
    std::atomic<bool> running{true};
    zrv::sim::CampaignBench bench(clock);
    zrv::GameSurface surface;
    // The surface keeps plain pointers to the locals above. They are declared before it and are
    // therefore destroyed after it; keep that order.
    surface.backend = &bench.Surface();
    surface.clock = &clock;
    surface.random = &random;
    surface.running = &running;
    surface.SetRenderWindow(bench.Surface().Render());
    zrv::RecordedTables tables;
    // For each title the recorder uses the callback to bring up a stage and variant on the bench,
    // then reads it through the surface, whose backend is that same bench.
    const std::vector<std::string> refused =
        zrv::RecordStageTitles(surface, store, tables, zrv::sim::kCampaignTitleVariants,
                               [&bench](int stage, int variant) { bench.ShowStage(stage, variant); });
    for (const std::string& line : refused) std::fprintf(stderr, "%s\n", line.c_str());
    // Counts one returned line as one refused title, so the recorded number is all stage and
    // variant pairs less the lines.
    const int recorded =
        zrv::sim::kCampaignStages * zrv::sim::kCampaignTitleVariants - static_cast<int>(refused.size());
    std::printf("recorded %d stage titles into %s\n", recorded, store.Resolve(zrv::kSignatureFile).string().c_str());
    // A single refused title is enough for the failure status, even when the others were recorded.
    return refused.empty() ? kExitRan : kExitSetup;
}

}  // namespace

// Option values, the start time and the faults are all checked before a work folder is prepared,
// so a usage error leaves no copy of the profile behind. After that come the clock, the session,
// the clean-up of the folder, the summary and the choice of exit status, in that order.
int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        Usage();
        return kExitUsage;
    }
    // Leaves before the start time and the faults are examined; of the other options only the
    // profile matters to this mode.
    if (o.recordStageTitles) return RecordStageTitles(o);
    std::int64_t startUnix = 0;
    if (!ParseStart(o.start, startUnix)) {
        std::fprintf(stderr, "zrvtool-sim: --start wants \"YYYY-MM-DD HH:MM\", not \"%s\"\n", o.start.c_str());
        return kExitUsage;
    }
    std::vector<zrv::sim::Fault> faults;
    for (const std::string& text : o.injects) {
        // rfind with position 0 is a prefix test, and substr(6) drops the prefix: "every@90"
        // yields 90. When it is given more than once, the last interval counts.
        if (text.rfind("every@", 0) == 0) {
            if (!ParseNumber(text.substr(6), o.everyMinutes) || o.everyMinutes < 1) {
                std::fprintf(stderr, "zrvtool-sim: --inject every@MINUTES wants a number of minutes, not \"%s\"\n",
                             text.c_str());
                return kExitUsage;
            }
            continue;
        }
        zrv::sim::Fault f;
        if (!zrv::sim::ParseFault(text, startUnix, f)) {
            std::fprintf(stderr, "zrvtool-sim: --inject wants disconnect@MINUTE or lose-window@MINUTE, not \"%s\"\n",
                         text.c_str());
            return kExitUsage;
        }
        faults.push_back(f);
    }
    zrv::RealClock wallClock;
    // This one seed picks the periodic faults, goes into preparing the work folder and drives the
    // session, so printing it is enough to repeat a run's random choices.
    const std::uint32_t seed = o.seed ? *o.seed : zrv::SeedFromClock(wallClock);
    if (o.everyMinutes > 0) {
        // A disconnection or a lost window, as the seed chooses, every so
        // many minutes.
        std::mt19937 pick(seed);
        // The first fault comes after one full interval and none falls on the end of the run: 120
        // minutes with every@30 gives faults at 30, 60 and 90.
        for (int m = o.everyMinutes; m < o.minutes; m += o.everyMinutes) {
            zrv::sim::Fault f;
            f.kind = pick() % 2 == 0 ? zrv::sim::Fault::Disconnect : zrv::sim::Fault::LoseWindow;
            // Faults carry absolute times, so minute 90 becomes the start plus 5400 seconds.
            f.atUnix = startUnix + static_cast<std::int64_t>(m) * 60;
            faults.push_back(f);
        }
        // Single faults were collected first, in argument order; sorting merges them with the
        // periodic ones by time.
        std::sort(faults.begin(), faults.end(), [](const auto& a, const auto& b) { return a.atUnix < b.atUnix; });
    }
    std::error_code ec;
    // An empty path is the common sign of failure: the in-place branch produces it when the
    // profile is not a directory, and the test below treats an empty result of PrepareWorkDir the
    // same way.
    const std::filesystem::path workDir =
        o.inPlace ? (std::filesystem::is_directory(o.profile, ec) ? std::filesystem::absolute(o.profile, ec)
                                                                  : std::filesystem::path())
                  : zrv::sim::PrepareWorkDir(o.profile, seed);
    if (workDir.empty()) {
        std::fprintf(stderr, "zrvtool-sim: cannot use the profile folder \"%s\"\n", o.profile.c_str());
        return kExitSetup;
    }

    // Declared outside the session's block because the session takes the clock by reference and
    // must not outlive it.
    std::unique_ptr<zrv::Clock> clock;
    if (o.maxSpeed)
        clock = std::make_unique<zrv::VirtualClock>(startUnix);
    else
        clock = std::make_unique<zrv::ScaledClock>(o.speed, startUnix);

    zrv::sim::SessionOptions so;
    so.workDir = workDir;
    so.startUnix = startUnix;
    so.minutes = o.minutes;
    so.seed = seed;
    so.faults = faults;
    const bool quiet = o.quiet;
    // --quiet silences only the session's log lines; the summary is printed regardless.
    so.log = [quiet](const std::string& line) {
        if (quiet) return;
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
    };

    zrv::sim::SessionSummary s;
    zrv::ScreenImage frame;
    {
        // The block ends the session before the folder is removed, so nothing it holds there is
        // still in use. The summary and the last frame are copied to outer variables because they
        // are needed afterwards, and the frame is fetched only once Run has returned.
        zrv::sim::SimSession session(*clock, so);
        s = session.Run();
        frame = session.LastFrame();
    }
    // A copy is kept when the run left an error report in it.
    const bool keepCopy = !o.inPlace && !s.reports.empty();
    // Deletes the whole tree, so the in-place test is essential: there workDir is the user's own
    // profile folder. An error while deleting does not change the outcome of the run.
    if (!o.inPlace && !keepCopy) std::filesystem::remove_all(workDir, ec);

    bool snapshotFailed = false;
    // A snapshot that cannot be written is mentioned in the summary but leaves the exit status
    // alone.
    if (!o.snapshot.empty()) snapshotFailed = !zrv::sim::WriteBmpFile(o.snapshot, frame);

    // Guards against dividing by zero when no wall time was measured.
    const double rate = s.wallSeconds > 0 ? static_cast<double>(s.virtualSeconds) / s.wallSeconds : 0.0;
    std::printf("\n---- summary ----\n");
    std::printf("seed:                  %u\n", static_cast<unsigned>(seed));
    // Splits the seconds into hours, minutes and seconds: 3725 prints as 1:02:05.
    std::printf("virtual time played:   %lld:%02lld:%02lld\n", static_cast<long long>(s.virtualSeconds / 3600),
                static_cast<long long>(s.virtualSeconds / 60 % 60), static_cast<long long>(s.virtualSeconds % 60));
    std::printf("player level:          %d\n", s.playerLevel);
    std::printf("cycles completed:      %d\n", s.cycles);
    std::printf("task steps run:        %d\n", s.steps);
    std::printf("clicks:                %llu\n", static_cast<unsigned long long>(s.clicks));
    std::printf("readings:              %llu (%llu copied a changed frame)\n",
                static_cast<unsigned long long>(s.readings), static_cast<unsigned long long>(s.frameCopies));
    // The first start is not a restart, hence the subtraction; without any start the count stays 0
    // instead of going to -1.
    std::printf("automation starts:     %d (restarts: %d)\n", s.automationStarts,
                s.automationStarts > 0 ? s.automationStarts - 1 : 0);
    std::printf("page reloads:          %llu\n", static_cast<unsigned long long>(s.reloads));
    std::printf("faults injected:       %d\n", s.faultsInjected);
    std::printf("game events:           %llu\n", static_cast<unsigned long long>(s.eventCount));
    for (const auto& [family, count] : s.eventsByFamily) std::printf("  %-20s %d\n", (family + ":").c_str(), count);
    std::printf("stray clicks:          %zu\n", s.strayClicks.size());
    {
        std::map<std::string, int> byPlace;
        // Groups equal descriptions, so a place clicked often takes one line with its count,
        // sorted by text.
        for (const std::string& c : s.strayClicks) ++byPlace[c];
        for (const auto& [place, count] : byPlace) std::printf("  %-28s %d\n", place.c_str(), count);
    }
    std::printf("tray notices:          %llu\n", static_cast<unsigned long long>(s.noticeCount));
    std::printf("message boxes:         %llu\n", static_cast<unsigned long long>(s.messageBoxCount));
    std::printf("faults recovered:      %d of %d\n", s.faultsRecovered, s.faultsInjected);
    std::printf("longest recovery:      %lld s\n", static_cast<long long>(s.longestRecoverySeconds));
    std::printf("peak resident set:     %llu kB at the start, %llu kB after day one, %llu kB at the end\n",
                static_cast<unsigned long long>(s.peakRssStartKb), static_cast<unsigned long long>(s.peakRssDayOneKb),
                static_cast<unsigned long long>(s.peakRssEndKb));
    std::printf("wall time:             %.2f s\n", s.wallSeconds);
    std::printf("virtual s per wall s:  %.0f\n", rate);
    std::printf("log file:              %s\n",
                o.inPlace || keepCopy ? s.logFile.string().c_str() : "(deleted with the temporary copy)");
    std::printf("error reports:         %zu\n", s.reports.size());
    for (const auto& dir : s.reports) std::printf("  %s\n", dir.string().c_str());
    if (keepCopy) std::printf("kept the run's folder:  %s\n", workDir.string().c_str());
    if (!o.snapshot.empty())
        std::printf("last frame:            %s%s\n", o.snapshot.c_str(),
                    snapshotFailed ? " (could not be written)" : "");
    if (o.checkEndurance) {
        // Every fault recovered, and memory as flat as after the first day.
        const bool recovered = s.faultsRecovered == s.faultsInjected;
        // Integer form of "at most 10 % above day one", which needs no division: after 50000 kB on
        // day one, 55000 kB at the end still passes and 55001 kB fails.
        const bool flat = s.peakRssEndKb * 10 <= s.peakRssDayOneKb * 11;
        if (!recovered || !flat) {
            std::printf("endurance check failed:%s%s\n", recovered ? "" : " faults not recovered;",
                        flat ? "" : " peak memory grew more than 10 % after day one");
            return kExitEndurance;
        }
        std::printf("endurance check passed\n");
    }
    // Reached with --check-endurance only if that check passed. The text printed is that of the
    // last message box, when there was one.
    if (s.closedByEngine) {
        std::printf("the engine closed the program%s%s\n", s.messageBoxes.empty() ? "" : ": ",
                    s.messageBoxes.empty() ? "" : s.messageBoxes.back().c_str());
        return kExitClosedByEngine;
    }
    return kExitRan;
}
