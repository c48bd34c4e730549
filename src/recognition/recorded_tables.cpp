/*
 * Keeps the recorded signatures as owned strings, with string views and per-variant
 * SignatureTables derived from them. The constructors, assignment and Set change the strings and
 * then call Rebuild, which remakes both derived layers because they point into this object's own
 * storage. Set stores a value after Check has accepted it against the table's shape and its other
 * entries. Entry and Variants read the derived layers, so a change to the strings must be followed
 * by Rebuild before the next lookup.
 */
#include "recognition/recorded_tables.h"

#include "recognition/numbers.h"
#include "recognition/tables.h"

namespace zrv {

namespace {

// The order must follow the RecordedTable enumerators, since ShapeOf uses the enumerator as an
// index. The last member limits each variant separately: with 55 stages, variants 3 and 4 accept
// indices 0 to 48.
constexpr std::array<RecordedTableShape, kRecordedTableCount> kShapes{{
    {RecordedTable::StageTitleSignatures,
     "StageTitleSignatures",
     kStageCount,
     kStageTitleVariants,
     {kStageCount, kStageCount, kStageCount - 6, kStageCount - 6}},
    {RecordedTable::StageMapModeSignatures, "StageMapModeSignatures", 2, 1, {2, 0, 0, 0}},
}};

// The variant is tested first because it then selects the element of filled.
bool InRange(const RecordedTableShape& shape, int index, int variant) {
    if (variant < 1 || variant > shape.variants) return false;
    return index >= 0 && index < shape.filled[static_cast<std::size_t>(variant - 1)];
}

// Variants lie one after another: with 55 entries, index 5 of variant 3 is slot 2 * 55 + 5 = 115.
// The caller checks the range beforehand.
std::size_t Slot(const RecordedTableShape& shape, int index, int variant) {
    return static_cast<std::size_t>((variant - 1) * shape.entries + index);
}

}  // namespace

const RecordedTableShape& ShapeOf(RecordedTable table) {
    return kShapes[static_cast<std::size_t>(table)];
}

std::span<const RecordedTableShape> RecordedTableShapes() {
    return kShapes;
}

std::optional<RecordedTable> RecordedTableNamed(std::string_view name) {
    for (const RecordedTableShape& s : kShapes)
        if (s.name == name) return s.id;
    return std::nullopt;
}

std::string_view RecordStatusText(RecordStatus status) {
    switch (status) {
        case RecordStatus::Stored:
            return "stored";
        case RecordStatus::OutOfRange:
            return "no such index or variant";
        case RecordStatus::NotDigits:
            return "not a signature (digits only)";
        case RecordStatus::Blank:
            return "blank (nothing but blank columns)";
        case RecordStatus::Duplicate:
            return "another index already holds this value";
    }
    return "";
}

// Every slot is first created as an empty string, so Slot's arithmetic holds for all variants, and
// the compiled-in values are then copied over them without passing through Check.
RecordedTables::RecordedTables() {
    for (const RecordedTableShape& s : kShapes)
        At(s.id).values.assign(static_cast<std::size_t>(s.entries * s.variants), std::string());
    Table& titles = At(RecordedTable::StageTitleSignatures);
    for (int v = 0; v < kStageTitleVariants; ++v)
        for (int i = 0; i < kStageCount; ++i)
            titles.values[static_cast<std::size_t>(v * kStageCount + i)] = std::string(kStageTitleSignatures[v][i]);
    Table& mode = At(RecordedTable::StageMapModeSignatures);
    for (std::size_t i = 0; i < mode.values.size(); ++i) mode.values[i] = std::string(kStageMapModeSignatures[i]);
    Rebuild();
}

// Only the strings are copied; copied views would still point into the other object's strings.
// Declaring the copy operations also leaves the class without implicit moves, so moving a set
// copies it.
RecordedTables::RecordedTables(const RecordedTables& other) : tables_() {
    for (std::size_t t = 0; t < tables_.size(); ++t) tables_[t].values = other.tables_[t].values;
    Rebuild();
}

RecordedTables& RecordedTables::operator=(const RecordedTables& other) {
    if (this != &other) {
        for (std::size_t t = 0; t < tables_.size(); ++t) tables_[t].values = other.tables_[t].values;
        Rebuild();
    }
    return *this;
}

// The views must be complete before the variants are cut from them, as each variant is a span over
// the views buffer. Views and spans handed out earlier must not be used after this has run.
void RecordedTables::Rebuild() {
    for (const RecordedTableShape& s : kShapes) {
        Table& t = At(s.id);
        t.views.assign(t.values.begin(), t.values.end());
        t.variants.clear();
        for (int v = 0; v < s.variants; ++v)
            t.variants.emplace_back(std::span<const std::string_view>(t.views).subspan(
                static_cast<std::size_t>(v * s.entries), static_cast<std::size_t>(s.entries)));
    }
}

std::string_view RecordedTables::Entry(RecordedTable table, int index, int variant) const {
    const RecordedTableShape& s = ShapeOf(table);
    if (variant < 1 || variant > s.variants || index < 0 || index >= s.entries) return {};
    return At(table).views[Slot(s, index, variant)];
}

std::span<const SignatureTable> RecordedTables::Variants(RecordedTable table) const {
    return At(table).variants;
}

// The holder is reset first, so each result but Duplicate leaves it at -1. An empty value passes
// the digit test and is caught as Blank.
RecordStatus RecordedTables::Check(RecordedTable table, int index, int variant, std::string_view value,
                                   int* holder) const {
    if (holder) *holder = -1;
    const RecordedTableShape& s = ShapeOf(table);
    if (!InRange(s, index, variant)) return RecordStatus::OutOfRange;
    if (value.find_first_not_of("0123456789") != std::string_view::npos) return RecordStatus::NotDigits;
    if (IsBlankSignature(value)) return RecordStatus::Blank;
    const std::string_view trimmed = TrimmedView(value);
    // The search covers every variant but skips the entry's own index, so one index may repeat a
    // value across variants. If index 7 holds "62226000", then "0062226" for index 3 is a
    // Duplicate with holder 7, since both trim to "62226".
    for (int v = 1; v <= s.variants; ++v) {
        for (int i = 0; i < s.entries; ++i) {
            if (i == index) continue;
            const std::string_view other = At(table).views[Slot(s, i, v)];
            if (!other.empty() && TrimmedView(other) == trimmed) {
                if (holder) *holder = i;
                return RecordStatus::Duplicate;
            }
        }
    }
    return RecordStatus::Stored;
}

// A refused value leaves the tables untouched. An accepted one is stored untrimmed, and Rebuild
// follows because the assignment may move the characters the old view pointed to.
RecordStatus RecordedTables::Set(RecordedTable table, int index, int variant, std::string_view value, int* holder) {
    const RecordStatus status = Check(table, index, variant, value, holder);
    if (status != RecordStatus::Stored) return status;
    const RecordedTableShape& s = ShapeOf(table);
    At(table).values[Slot(s, index, variant)] = std::string(value);
    Rebuild();
    return status;
}

}  // namespace zrv
