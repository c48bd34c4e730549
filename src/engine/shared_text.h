// A text shared between threads: written whole, read whole.
#pragma once

#include <mutex>
#include <string>
#include <utility>

namespace zrv {

class SharedText {
public:
    SharedText() = default;
    explicit SharedText(std::string initial) : text_(std::move(initial)) {}
    void Set(std::string text) {
        std::lock_guard<std::mutex> lock(mutex_);
        text_ = std::move(text);
    }
    std::string Get() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return text_;
    }

private:
    mutable std::mutex mutex_;
    std::string text_;
};

}  // namespace zrv
