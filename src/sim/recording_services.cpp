/*
 * Records what is asked of the main window's controls and of the desktop, so that a caller can
 * read it back later. Each class guards its state with one mutex, and the getters hand out copies
 * taken under it. A call that reports to a callback first stores its data, copies the callback
 * under the lock, and runs that copy on the calling thread after the lock is released. The mutex
 * is not recursive, so a callback that reads the recorder back would deadlock if it ran inside the
 * lock.
 */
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

// Repeated texts are logged and reported too, unlike in ShowStatusLine.
void RecordingButtons::SetAddressText(const std::string& text) {
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        address_ = text;
        addressHistory_.Push(text);
        observer = addressObserver_;
    }
    if (observer) observer(text);
}

std::string RecordingButtons::AddressText() {
    std::lock_guard<std::mutex> lock(mutex_);
    return address_;
}

// Changes what AddressText returns but adds nothing to the history and calls no observer, so typed
// text stays distinct from text set through SetAddressText.
void RecordingButtons::TypeAddress(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    address_ = text;
}

void RecordingButtons::ShowStatusLine(const std::string& text) {
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A repeat leaves before the push and the observer call: showing A, A, B, A records A, B,
        // A and notifies three times. Empty is tested first because Back needs an entry, so a
        // first line is recorded even when its text is empty.
        if (!statusLines_.Empty() && statusLines_.Back() == text) return;
        statusLines_.Push(text);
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
    return addressHistory_.Recent();
}
std::vector<std::string> RecordingButtons::StatusLines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return statusLines_.Recent();
}
std::string RecordingButtons::LastStatusLine() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The result is empty both when no line was shown and when the last one was empty;
    // StatusLineCount tells the two apart.
    return statusLines_.Empty() ? std::string() : statusLines_.Back();
}
// An empty function turns the reports off. A call that has already copied the old observer still
// runs it once after this returns.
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
        messageBoxes_.Push(text);
        observer = messageObserver_;
    }
    if (observer) observer(text);
    // The answer is a constant and comes back as soon as the observer returns; nothing waits for a
    // user.
    return 1;
}

void RecordingDesktop::ShowTrayNotice(const std::string& text) {
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        notices_.Push(text);
        // Message boxes and notices share one observer, which gets only the text and so cannot
        // tell which kind it was.
        observer = messageObserver_;
    }
    if (observer) observer(text);
}

// Keeps only the latest text, with no history, and reports success every time.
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
    shutdowns_.Push({delaySeconds, message});
}

void RecordingDesktop::CloseMainWindow() {
    std::function<void()> handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted before the handler runs, so a handler that asks CloseRequests already sees this
        // request. It also counts when no handler is set.
        ++closeRequests_;
        handler = closeHandler_;
    }
    if (handler) handler();
}

std::vector<std::string> RecordingDesktop::MessageBoxes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messageBoxes_.Recent();
}
std::vector<std::string> RecordingDesktop::TrayNotices() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return notices_.Recent();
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
    return shutdowns_.Recent();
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

std::uint64_t RecordingButtons::StatusLineCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return statusLines_.Total();
}

void RecordingButtons::KeepWholeLogs() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A limit of 0 means no limit.
    addressHistory_.SetLimit(0);
    statusLines_.SetLimit(0);
}

std::uint64_t RecordingDesktop::MessageBoxCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messageBoxes_.Total();
}

std::uint64_t RecordingDesktop::TrayNoticeCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return notices_.Total();
}

void RecordingDesktop::KeepWholeLogs() {
    std::lock_guard<std::mutex> lock(mutex_);
    messageBoxes_.SetLimit(0);
    notices_.SetLimit(0);
    shutdowns_.SetLimit(0);
}

}  // namespace zrv::sim
