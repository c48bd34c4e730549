/*
 * Stands in for a browser control by recording each command and answering from a document the
 * owner describes. One mutex guards the page state, the handlers and the log, so engine threads
 * and the owner may call in concurrently. Navigate and Reload update the records first, then run
 * the owner's handler on the calling thread.
 */
#include "sim/fake_browser.h"

namespace zrv::sim {

void FakeBrowser::Navigate(const std::string& address) {
    // A copy taken under the lock stays valid for the call even if another thread replaces the
    // handler meanwhile.
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        navigations_.push_back(address);
        address_ = address;
        handler = navigateHandler_;
    }
    if (handler) handler(address);
}

void FakeBrowser::Reload() {
    std::function<void()> handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++reloads_;
        handler = reloadHandler_;
    }
    // Runs with the mutex released: the rig's handler asks for CurrentAddress, which locks the
    // same non-recursive mutex and would deadlock.
    if (handler) handler();
}

std::string FakeBrowser::CurrentAddress() {
    std::lock_guard<std::mutex> lock(mutex_);
    return address_;
}

void FakeBrowser::RunScript(const std::string& code, const std::string& language) {
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_.push_back({code, language});
}

bool FakeBrowser::HasDocument() {
    std::lock_guard<std::mutex> lock(mutex_);
    return hasDocument_;
}

bool FakeBrowser::SetElementValue(const std::string& name, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Without a document or an input of that name nothing is recorded, so the values hold only
    // writes that succeeded.
    if (!hasDocument_ || inputs_.count(name) == 0) return false;
    values_[name] = value;
    return true;
}

bool FakeBrowser::SubmitForm(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!hasDocument_ || forms_.count(name) == 0) return false;
    submissions_.push_back(name);
    return true;
}

// Changes the address silently: no handler runs and no navigation is logged.
void FakeBrowser::SetCurrentAddress(const std::string& address) {
    std::lock_guard<std::mutex> lock(mutex_);
    address_ = address;
}

// Replaces the former inputs and forms entirely, while values and submissions already logged stay.
void FakeBrowser::SetDocument(std::set<std::string> inputs, std::set<std::string> forms) {
    std::lock_guard<std::mutex> lock(mutex_);
    hasDocument_ = true;
    inputs_ = std::move(inputs);
    forms_ = std::move(forms);
}

void FakeBrowser::ClearDocument() {
    std::lock_guard<std::mutex> lock(mutex_);
    hasDocument_ = false;
    inputs_.clear();
    forms_.clear();
}

void FakeBrowser::SetNavigateHandler(std::function<void(const std::string&)> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    navigateHandler_ = std::move(handler);
}

void FakeBrowser::SetReloadHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    reloadHandler_ = std::move(handler);
}

// Returns a copy, so the caller can walk it without the lock while other threads go on recording.
std::vector<std::string> FakeBrowser::Navigations() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return navigations_;
}
int FakeBrowser::Reloads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reloads_;
}
std::vector<FakeBrowser::Script> FakeBrowser::Scripts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return scripts_;
}
std::map<std::string, std::string> FakeBrowser::Values() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_;
}
std::vector<std::string> FakeBrowser::Submissions() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return submissions_;
}
// Forgets only what was recorded; the address, document and handlers stay in force.
void FakeBrowser::ClearLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    navigations_.clear();
    reloads_ = 0;
    scripts_.clear();
    values_.clear();
    submissions_.clear();
}

}  // namespace zrv::sim
