#include "sim/recording_services.h"

namespace zrv::sim {

void RecordingButtons::EnableStart(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    enabled_.start = on;
}
void RecordingButtons::EnableStop(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    enabled_.stop = on;
}
void RecordingButtons::EnableSettings(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    enabled_.settings = on;
}

void RecordingButtons::SetAddressText(const std::string& text) {
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        address_ = text;
        addressHistory_.push_back(text);
        observer = addressObserver_;
    }
    if (observer) observer(text);
}

std::string RecordingButtons::AddressText() {
    std::lock_guard<std::mutex> lock(mutex_);
    return address_;
}

void RecordingButtons::TypeAddress(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    address_ = text;
}

void RecordingButtons::ShowStatusLine(const std::string& text) {
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!statusLines_.empty() && statusLines_.back() == text) return;
        statusLines_.push_back(text);
        observer = statusObserver_;
    }
    if (observer) observer(text);
}

RecordingButtons::Enabled RecordingButtons::Buttons() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return enabled_;
}
std::vector<std::string> RecordingButtons::AddressHistory() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return addressHistory_;
}
std::vector<std::string> RecordingButtons::StatusLines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return statusLines_;
}
std::string RecordingButtons::LastStatusLine() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return statusLines_.empty() ? std::string() : statusLines_.back();
}
void RecordingButtons::SetAddressObserver(std::function<void(const std::string&)> observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    addressObserver_ = std::move(observer);
}
void RecordingButtons::SetStatusObserver(std::function<void(const std::string&)> observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    statusObserver_ = std::move(observer);
}

int RecordingDesktop::MessageBox(const std::string& text) {
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        messageBoxes_.push_back(text);
        observer = messageObserver_;
    }
    if (observer) observer(text);
    return 1;
}

void RecordingDesktop::ShowTrayNotice(const std::string& text) {
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        notices_.push_back(text);
        observer = messageObserver_;
    }
    if (observer) observer(text);
}

bool RecordingDesktop::SetClipboardText(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    clipboard_ = text;
    return true;
}

void RecordingDesktop::RemoveTrayIcon() {
    std::lock_guard<std::mutex> lock(mutex_);
    trayRemoved_ = true;
}

void RecordingDesktop::RequestShutdown(int delaySeconds, const std::string& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    shutdowns_.push_back({delaySeconds, message});
}

void RecordingDesktop::CloseMainWindow() {
    std::function<void()> handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++closeRequests_;
        handler = closeHandler_;
    }
    if (handler) handler();
}

std::vector<std::string> RecordingDesktop::MessageBoxes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messageBoxes_;
}
std::vector<std::string> RecordingDesktop::TrayNotices() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return notices_;
}
std::string RecordingDesktop::Clipboard() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return clipboard_;
}
bool RecordingDesktop::TrayIconRemoved() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return trayRemoved_;
}
std::vector<RecordingDesktop::ShutdownRequest> RecordingDesktop::ShutdownRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return shutdowns_;
}
int RecordingDesktop::CloseRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return closeRequests_;
}
void RecordingDesktop::SetCloseHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    closeHandler_ = std::move(handler);
}
void RecordingDesktop::SetMessageObserver(std::function<void(const std::string&)> observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    messageObserver_ = std::move(observer);
}

}  // namespace zrv::sim
