// Error reports: when a run goes wrong (a restart chain, a task that runs
// out of its bound, a screen it cannot use), a folder
// errors/YYYYMMDD-HHMMSS-<cause>/ beside the program keeps what led there:
// the last captured frames as PNG files, the last lines of the run log and
// the current profile's settings with the account and password masked. The
// newest 20 folders are kept.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "surface/clock.h"
#include "surface/screen_image.h"

namespace zrv {

struct EngineContext;
class IniStore;

inline constexpr const char* kErrorFolderName = "errors";
inline constexpr std::size_t kErrorReportsKept = 20;
inline constexpr const char* kReportLogName = "zrvtool.log";

// Writes one frame as a picture file (PNG); false when it could not.
using FrameFileWriter = std::function<bool(const std::filesystem::path& file, const ScreenImage& frame)>;

class ErrorReports {
public:
    // `folder`: the errors folder (created on the first report).
    ErrorReports(Clock& clock, std::filesystem::path folder, FrameFileWriter writeFrame,
                 std::size_t kept = kErrorReportsKept);

    // Writes one report; returns its folder, empty when it could not be made.
    // `cause`: letters, digits and '-' (anything else becomes '-').
    std::filesystem::path Write(const std::string& cause, const std::vector<ScreenImage>& frames,
                                const std::vector<std::string>& logLines, const std::string& settingsFileName,
                                const std::string& settingsText);
    // The same with `count` frames that `frameAt(i, scratch)` gives one at a
    // time (filling `scratch`, or returning a frame of its own).
    using FrameAt = std::function<const ScreenImage&(std::size_t i, ScreenImage& scratch)>;
    std::filesystem::path Write(const std::string& cause, std::size_t count, const FrameAt& frameAt,
                                const std::vector<std::string>& logLines, const std::string& settingsFileName,
                                const std::string& settingsText);
    // The folders this object wrote, in order (older ones may be deleted).
    std::vector<std::filesystem::path> Written() const;
    const std::filesystem::path& Folder() const { return folder_; }

private:
    void Prune();

    Clock& clock_;
    std::filesystem::path folder_;
    FrameFileWriter writeFrame_;
    std::size_t kept_;
    mutable std::mutex mutex_;
    std::vector<std::filesystem::path> written_;
};

// The settings file's text (UTF-8) with [账号信息] 用户名 and 密码 masked;
// empty when the file cannot be read.
std::string MaskedSettingsText(const IniStore& store, std::string_view file);

// Why a restart timer was started; the timer's handler logs it and reports.
enum class RestartCause : int {
    kNone = 0,
    kDisconnection = 1,  // timer 1004 after the disconnection dialog
    kDailyRefresh = 2,   // timer 1004 after the four o'clock reset (planned: no report)
    kHealthCheck = 3,    // timer 1005 after a failed health check
    kUnusableScreen = 4  // timer 1005 from a task that met a screen it cannot use
};

// Logs `text` and writes an error report for `cause` from the context's
// frames, log and current profile. Any thread.
void ReportTrouble(EngineContext& ctx, const std::string& cause, const std::string& text);
// A task's bounded wait ran out: logs it and writes a report.
void ReportTaskBound(EngineContext& ctx, const std::string& task, const std::string& what);

}  // namespace zrv
