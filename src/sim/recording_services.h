// Recording stand-ins for the main window's controls and the desktop
// services: the native build's user interface for the simulator and tests.
// Nothing here touches the machine: a shutdown request is only written down.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/seams.h"
#include "sim/bounded_log.h"

namespace zrv::sim {

class RecordingButtons final : public MainButtons {
public:
    struct Enabled {
        bool start = false;
        bool stop = false;
        bool settings = false;
    };

    void EnableStart(bool on) override;
    void EnableStop(bool on) override;
    void EnableSettings(bool on) override;
    void SetAddressText(const std::string& text) override;
    std::string AddressText() override;
    void ShowStatusLine(const std::string& text) override;

    Enabled Buttons() const;
    // The texts put into the address box, in order (the most recent ones
    // unless KeepWholeLogs was called).
    std::vector<std::string> AddressHistory() const;
    // The status lines, each kept once while it stays the same.
    std::vector<std::string> StatusLines() const;
    std::uint64_t StatusLineCount() const;
    void KeepWholeLogs();
    std::string LastStatusLine() const;
    // The player typing into the address box.
    void TypeAddress(const std::string& text);

    // Called (outside the lock, on the setting thread) with every address
    // text; tests use it to act at a given countdown.
    void SetAddressObserver(std::function<void(const std::string&)> observer);
    // Called with every status line that differs from the last one.
    void SetStatusObserver(std::function<void(const std::string&)> observer);

private:
    mutable std::mutex mutex_;
    Enabled enabled_;
    std::string address_;
    BoundedLog<std::string> addressHistory_;
    BoundedLog<std::string> statusLines_;
    std::function<void(const std::string&)> addressObserver_;
    std::function<void(const std::string&)> statusObserver_;
};

class RecordingDesktop final : public DesktopServices {
public:
    struct ShutdownRequest {
        int delaySeconds = 0;
        std::string message;
    };

    int MessageBox(const std::string& text) override;
    void ShowTrayNotice(const std::string& text) override;
    bool SetClipboardText(const std::string& text) override;
    void RemoveTrayIcon() override;
    // Only recorded: the native build never shuts anything down.
    void RequestShutdown(int delaySeconds, const std::string& message) override;
    void CloseMainWindow() override;

    std::vector<std::string> MessageBoxes() const;
    std::vector<std::string> TrayNotices() const;
    std::string Clipboard() const;
    bool TrayIconRemoved() const;
    std::vector<ShutdownRequest> ShutdownRequests() const;
    int CloseRequests() const;
    // Every message box and notice, counted (the lists keep the recent ones
    // unless KeepWholeLogs was called).
    std::uint64_t MessageBoxCount() const;
    std::uint64_t TrayNoticeCount() const;
    void KeepWholeLogs();

    // Called (outside the lock) when the engine asks the window to close.
    void SetCloseHandler(std::function<void()> handler);
    // Called (outside the lock) with every message box and notice.
    void SetMessageObserver(std::function<void(const std::string&)> observer);

private:
    mutable std::mutex mutex_;
    BoundedLog<std::string> messageBoxes_;
    BoundedLog<std::string> notices_;
    std::string clipboard_;
    bool trayRemoved_ = false;
    BoundedLog<ShutdownRequest> shutdowns_;
    int closeRequests_ = 0;
    std::function<void()> closeHandler_;
    std::function<void(const std::string&)> messageObserver_;
};

}  // namespace zrv::sim
