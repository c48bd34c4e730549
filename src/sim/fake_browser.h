// A browser control for tests and the simulator: it keeps an address, a
// document with named inputs and forms, and a log of what the engine did.
// Navigation and reload call the handlers the owner sets (the simulator
// reloads its game there and reports the page events back).
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/seams.h"

namespace zrv::sim {

class FakeBrowser final : public Browser {
public:
    struct Script {
        std::string code;
        std::string language;
    };

    void Navigate(const std::string& address) override;
    void Reload() override;
    std::string CurrentAddress() override;
    void RunScript(const std::string& code, const std::string& language) override;
    bool HasDocument() override;
    bool SetElementValue(const std::string& name, const std::string& value) override;
    bool SubmitForm(const std::string& name) override;

    // ---- the page ----
    void SetCurrentAddress(const std::string& address);
    // A loaded document holding these named inputs and forms.
    void SetDocument(std::set<std::string> inputs, std::set<std::string> forms);
    void ClearDocument();
    void SetNavigateHandler(std::function<void(const std::string&)> handler);
    void SetReloadHandler(std::function<void()> handler);

    // ---- what happened ----
    std::vector<std::string> Navigations() const;
    int Reloads() const;
    std::vector<Script> Scripts() const;
    // Values set on existing inputs, the last per name.
    std::map<std::string, std::string> Values() const;
    std::vector<std::string> Submissions() const;
    void ClearLog();

private:
    mutable std::mutex mutex_;
    std::string address_;
    bool hasDocument_ = false;
    std::set<std::string> inputs_;
    std::set<std::string> forms_;
    std::function<void(const std::string&)> navigateHandler_;
    std::function<void()> reloadHandler_;
    std::vector<std::string> navigations_;
    int reloads_ = 0;
    std::vector<Script> scripts_;
    std::map<std::string, std::string> values_;
    std::vector<std::string> submissions_;
};

}  // namespace zrv::sim
