// The signature tables whose values are recordings of the game's artwork
// (the stage titles, the stage map's mode button): the values known when the
// program was built are compiled in; a signature data file beside the
// program overrides and fills them (settings/signature_file.h), and the
// recorder adds entries read from the game itself.
//
// A set of tables is a value: built once, then shared read-only through a
// RecordedTablesHolder, whose snapshot any thread may take.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recognition/signature_table.h"

namespace zrv {

enum class RecordedTable {
    StageTitleSignatures,    // stage 0 ... 54, variants 1 ... 4 (3 and 4 end at stage 48)
    StageMapModeSignatures,  // the two states of the mode button, one variant
};
inline constexpr int kRecordedTableCount = 2;
inline constexpr int kMaxRecordedVariants = 4;

struct RecordedTableShape {
    RecordedTable id;
    std::string_view name;  // the section of the data file
    int entries;
    int variants;
    // Entries 0 ... filled[v] - 1 of variant v + 1 may hold a value; the
    // others stay empty.
    std::array<int, kMaxRecordedVariants> filled;
};

const RecordedTableShape& ShapeOf(RecordedTable table);
std::span<const RecordedTableShape> RecordedTableShapes();
std::optional<RecordedTable> RecordedTableNamed(std::string_view name);

// Why an entry was not stored.
enum class RecordStatus {
    Stored,
    OutOfRange,  // no such index or variant, or one that stays empty
    NotDigits,   // a signature is decimal digits only
    Blank,       // nothing but blank columns (or nothing at all)
    Duplicate,   // another index of the table holds the same trimmed value
};
std::string_view RecordStatusText(RecordStatus status);

class RecordedTables {
public:
    // The compiled-in values.
    RecordedTables();
    RecordedTables(const RecordedTables& other);
    RecordedTables& operator=(const RecordedTables& other);

    // Entry `index` of variant `variant` (1-based); "" when empty or out of
    // range.
    std::string_view Entry(RecordedTable table, int index, int variant) const;
    // The variants of a table in lookup order (variant 1 first).
    std::span<const SignatureTable> Variants(RecordedTable table) const;

    // Whether `value` may be stored at (index, variant); *holder receives the
    // other index that already holds it (Duplicate), else -1.
    RecordStatus Check(RecordedTable table, int index, int variant, std::string_view value,
                       int* holder = nullptr) const;
    // Check, then store the value as given when it passes.
    RecordStatus Set(RecordedTable table, int index, int variant, std::string_view value, int* holder = nullptr);

private:
    struct Table {
        std::vector<std::string> values;  // variant-major: (variant - 1) * entries + index
        std::vector<std::string_view> views;
        std::vector<SignatureTable> variants;
    };
    Table& At(RecordedTable t) { return tables_[static_cast<std::size_t>(t)]; }
    const Table& At(RecordedTable t) const { return tables_[static_cast<std::size_t>(t)]; }
    void Rebuild();

    std::array<Table, kRecordedTableCount> tables_;
};

// The program's current set: any thread takes a snapshot; the owner replaces
// the set (at start-up, after a recording).
class RecordedTablesHolder {
public:
    RecordedTablesHolder() : current_(std::make_shared<const RecordedTables>()) {}
    std::shared_ptr<const RecordedTables> Get() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return current_;
    }
    void Set(std::shared_ptr<const RecordedTables> tables) {
        std::lock_guard<std::mutex> lock(mutex_);
        current_ = tables ? std::move(tables) : std::make_shared<const RecordedTables>();
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const RecordedTables> current_;
};

}  // namespace zrv
