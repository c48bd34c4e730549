// The profile file's keys in memory, as a task reads and writes them through
// its services; a key never written reads "0", as in an empty section.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "tasks/task_context.h"

namespace zrv::testing {

class ProfileKeys : public TaskServices {
public:
    void ShowTrayNotice(const std::string&) override {}
    void RequestRestart() override { ++restarts; }
    std::string ReadProfileKey(std::string_view section, std::string_view key) override {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = keys_.find(std::string(section) + "/" + std::string(key));
        return it == keys_.end() ? "0" : it->second;
    }
    void WriteProfileKey(std::string_view section, std::string_view key, const std::string& value) override {
        std::lock_guard<std::mutex> lock(mutex_);
        keys_[std::string(section) + "/" + std::string(key)] = value;
        ++writes_;
    }
    int Writes() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return writes_;
    }
    int restarts = 0;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> keys_;
    int writes_ = 0;
};

}  // namespace zrv::testing
