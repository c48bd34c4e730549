// Fixed tables of recorded signatures and names, and how a reading is looked
// up in them. Tables are constant arrays of string views (constant-initialised
// before anything runs, read from any thread without locks); a SignatureTable
// is a cheap view over one of them. Task-specific tables live with their task
// in the same shape:
//
//     inline constexpr std::string_view kMyLabels[] = {"0023727...", "", ...};
//     int i = FindSignature(SignatureTable(kMyLabels), reading, SignatureRule::TrimmedExact);
//
// An empty entry never matches anything, not even a failed (empty) reading.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

namespace zrv {

// How a reading is compared with a table entry.
enum class SignatureRule {
    Substring,     // the entry occurs anywhere inside the reading (glyph tables)
    Exact,         // the reading equals the entry character for character
    TrimmedExact,  // TrimSignature(reading) == TrimSignature(entry)
};

class SignatureTable {
public:
    constexpr SignatureTable() = default;
    constexpr SignatureTable(std::span<const std::string_view> entries) : entries_(entries) {}
    template <std::size_t N>
    constexpr SignatureTable(const std::string_view (&entries)[N]) : entries_(entries) {}

    constexpr std::size_t size() const { return entries_.size(); }
    constexpr std::span<const std::string_view> Entries() const { return entries_; }
    constexpr bool empty() const { return entries_.empty(); }
    // Entry i; callers keep i within the table.
    constexpr std::string_view operator[](std::size_t i) const { return entries_[i]; }
    constexpr auto begin() const { return entries_.begin(); }
    constexpr auto end() const { return entries_.end(); }
    // The first n entries (e.g. the ten digits of the glyph table).
    constexpr SignatureTable First(std::size_t n) const { return SignatureTable(entries_.first(n)); }
    // Entries offset ... offset + n - 1 (a table that repeats part of another).
    constexpr SignatureTable Sub(std::size_t offset, std::size_t n) const {
        return SignatureTable(entries_.subspan(offset, n));
    }

private:
    std::span<const std::string_view> entries_;
};

// Whether `reading` matches `entry` under `rule`. False for an empty entry.
bool SignatureMatches(std::string_view entry, std::string_view reading, SignatureRule rule);

// The first index whose entry matches, or -1.
int FindSignature(SignatureTable table, std::string_view reading, SignatureRule rule);

// Parallel variants of one table (the same labels in other colours or
// fonts), tried in order. Returns the index of the first match, or -1; the
// variant that matched is stored in *variant when given (-1 when none).
int FindSignatureInVariants(std::span<const SignatureTable> variants, std::string_view reading, SignatureRule rule,
                            int* variant = nullptr);

}  // namespace zrv
