/*
 * Saves what is known at a moment of trouble as a folder on disk: the last captured frames, recent
 * log lines and the profile's settings with the account's name and password masked. ReportTrouble
 * gathers these from the engine context, and ErrorReports::Write stores them under a dated name,
 * then prunes old folders. That leading time stamp is what Prune recognises and sorts reports by.
 * One mutex covers writing, pruning and the list of written folders, so concurrent reports take
 * turns.
 */
#include "engine/error_report.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "engine/engine_context.h"
#include "engine/run_log.h"
#include "settings/ini_store.h"
#include "settings/settings_schema.h"
#include "settings/text_codec.h"
#include "surface/frame_ring.h"

namespace zrv {

namespace fs = std::filesystem;

namespace {

// Replaces each byte outside ASCII letters, digits and '-' with '-', so a cause cannot bring a
// path separator into the folder name: "bound-a/b" becomes "bound-a-b".
std::string CleanCause(const std::string& cause) {
    std::string out;
    for (char c : cause) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        out += ok ? c : '-';
    }
    if (out.size() > 40) out.resize(40);
    return out.empty() ? "error" : out;
}

// A report folder's name: "YYYYMMDD-HHMMSS-" then the cause.
bool IsReportName(const std::string& name) {
    // 17 is 8 digits, '-', 6 digits, '-' and at least one character of cause; checking the size
    // first keeps the indexing below in range.
    if (name.size() < 17 || name[8] != '-' || name[15] != '-') return false;
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14}) {
        if (name[static_cast<std::size_t>(i)] < '0' || name[static_cast<std::size_t>(i)] > '9') return false;
    }
    return true;
}

std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

}  // namespace

// A kept of 0 is raised to 1, or Prune would delete the report just written.
ErrorReports::ErrorReports(Clock& clock, fs::path folder, FrameFileWriter writeFrame, std::size_t kept)
    : clock_(clock),
      folder_(std::move(folder)),
      writeFrame_(std::move(writeFrame)),
      kept_(std::max<std::size_t>(kept, 1)) {}

fs::path ErrorReports::Write(const std::string& cause, const std::vector<ScreenImage>& frames,
                             const std::vector<std::string>& logLines, const std::string& settingsFileName,
                             const std::string& settingsText) {
    // These frames are already unpacked, so scratch stays unused; the explicit reference return
    // type avoids copying each picture.
    return Write(
        cause, frames.size(), [&frames](std::size_t i, ScreenImage&) -> const ScreenImage& { return frames[i]; },
        logLines, settingsFileName, settingsText);
}

fs::path ErrorReports::Write(const std::string& cause, std::size_t count, const FrameAt& frameAt,
                             const std::vector<std::string>& logLines, const std::string& settingsFileName,
                             const std::string& settingsText) {
    std::lock_guard<std::mutex> lock(mutex_);
    const LocalTime t = clock_.Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d-", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    const std::string base = stamp + CleanCause(cause);
    std::error_code ec;
    fs::create_directories(folder_, ec);
    fs::path dir = folder_ / base;
    // A second report with the same cause in the same second gets "-2", and so on up to "-99"; if
    // that is taken too, create_directory returns false and the result is an empty path.
    for (int n = 2; fs::exists(dir, ec) && n < 100; ++n) dir = folder_ / (base + "-" + std::to_string(n));
    if (!fs::create_directory(dir, ec) || ec) return {};

    ScreenImage scratch;
    for (std::size_t i = 0; i < count && writeFrame_; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%02zu.png", i + 1);
        // The reference may point into scratch, which the next call overwrites, so each frame is
        // written before the next is fetched.
        const ScreenImage& frame = frameAt(i, scratch);
        // An empty frame is skipped but keeps its number: frame-01 may be followed by frame-03.
        if (frame.width > 0 && frame.height > 0) (void)writeFrame_(dir / name, frame);
    }
    {
        std::ofstream log(dir / kReportLogName, std::ios::binary);
        for (const std::string& line : logLines) log << line << '\n';
    }
    if (!settingsFileName.empty()) {
        // filename() drops any directories in the given name, so the copy lands inside the report
        // folder.
        std::ofstream settings(dir / fs::path(settingsFileName).filename(), std::ios::binary);
        settings << settingsText;
    }
    written_.push_back(dir);
    Prune();
    return dir;
}

// Expects the caller to hold mutex_. Entries that are not folders with a report name are left
// alone.
void ErrorReports::Prune() {
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(ec) && IsReportName(name)) names.push_back(name);
    }
    if (names.size() <= kept_) return;
    std::sort(names.begin(), names.end());
    // With 12 reports and kept_ at 10, indexes 0 and 1 go, the earliest stamps.
    for (std::size_t i = 0; i + kept_ < names.size(); ++i) fs::remove_all(folder_ / names[i], ec);
}

// Returns a copy in writing order; it can still list folders that Prune has since removed.
std::vector<fs::path> ErrorReports::Written() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return written_;
}

// Rebuilds the file line by line, tracking whether the current section is the account one; an
// unreadable file gives an empty text.
std::string MaskedSettingsText(const IniStore& store, std::string_view file) {
    std::ifstream in(store.Resolve(file), std::ios::binary);
    if (!in) return {};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const IniDocument doc = IniDocument::Parse(bytes, DefaultAnsiCodec());
    std::string out;
    bool inAccount = false;
    for (const IniDocument::Line& line : doc.Lines()) {
        const std::string trimmed = Trim(line.text);
        std::string text = line.text;
        if (!trimmed.empty() && trimmed.front() == '[') {
            const auto close = trimmed.find(']');
            inAccount = Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1)) ==
                        ini::account::kSection;
        } else if (inAccount) {
            const auto eq = line.text.find('=');
            if (eq != std::string::npos) {
                const std::string key = Trim(std::string_view(line.text).substr(0, eq));
                // Everything up to and including '=' stays, so the report still shows that the key
                // was present.
                if (key == ini::account::kUserName || key == ini::account::kPassword)
                    text = line.text.substr(0, eq + 1) + kSecretMask;
            }
        }
        out += text;
        out += '\n';
    }
    return out;
}

void ReportTrouble(EngineContext& ctx, const std::string& cause, const std::string& text) {
    LogEvent(ctx, text);
    if (!ctx.reports) return;
    // The frames stay packed until each is written.
    const FrameRing::Frames frames = ctx.surface.frames ? ctx.surface.frames->Kept() : FrameRing::Frames{};
    const std::vector<std::string> lines = ctx.log ? ctx.log->RecentLines() : std::vector<std::string>{};
    std::string settingsName;
    std::string settings;
    if (ctx.store && ctx.profiles) {
        settingsName = ctx.profiles->ProfileFile();
        settings = MaskedSettingsText(*ctx.store, ctx.profiles->ProfilePath());
    }
    const fs::path dir = ctx.reports->Write(
        cause, frames.size(),
        [&frames](std::size_t i, ScreenImage& scratch) -> const ScreenImage& {
            // Unpacks into the scratch image owned by Write, so one unpacked picture is reused for
            // the whole report.
            frames.Unpack(i, scratch);
            return scratch;
        },
        lines, settingsName, settings);
    if (dir.empty()) {
        LogEvent(ctx, "the error report could not be written");
    } else {
        LogEvent(ctx, "error report: " + (fs::path(kErrorFolderName) / dir.filename()).generic_string());
    }
}

void ReportTaskBound(EngineContext& ctx, const std::string& task, const std::string& what) {
    ReportTrouble(ctx, "bound-" + task, "task " + task + " gave up: " + what);
}

}  // namespace zrv
