// A log that keeps a count of everything recorded and only the most recent
// entries, so that a run of many days holds the same memory as a run of an
// hour. Not locked: its owner's lock guards it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace zrv::sim {

template <class T>
class BoundedLog {
public:
    // Entries kept by default: more than any test's run records.
    static constexpr std::size_t kDefaultLimit = 4096;

    void Push(T entry) {
        ++total_;
        entries_.push_back(std::move(entry));
        if (limit_ != 0 && entries_.size() > limit_) entries_.pop_front();
    }
    // 0 keeps every entry (the whole log).
    void SetLimit(std::size_t limit) {
        limit_ = limit;
        while (limit_ != 0 && entries_.size() > limit_) entries_.pop_front();
    }
    std::vector<T> Recent() const { return {entries_.begin(), entries_.end()}; }
    bool Empty() const { return entries_.empty(); }
    const T& Back() const { return entries_.back(); }
    std::uint64_t Total() const { return total_; }
    void Clear() {
        entries_.clear();
        total_ = 0;
    }

private:
    std::deque<T> entries_;
    std::size_t limit_ = kDefaultLimit;
    std::uint64_t total_ = 0;
};

}  // namespace zrv::sim
