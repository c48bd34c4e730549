// The signature data file beside the program ("signatures.ini"): one section
// per recorded table (StageTitleSignatures, StageMapModeSignatures), one key
// per index and variant, written "<index>.<variant>" (variants count from
// 1), the value a column signature:
//
//     [StageTitleSignatures]
//     18.1=2387585783200711111122700359...
//
// Its entries override and fill the compiled-in values. An entry that is not
// understood (an unknown section or key, an index or variant the table does
// not have, a value that is not a signature, is blank, or repeats another
// index's value, a key given twice) is ignored and named in the problems the
// load returns, for the caller to report once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "recognition/recorded_tables.h"

namespace zrv {

class IniDocument;
class IniStore;

inline constexpr std::string_view kSignatureFile = ".\\signatures.ini";

struct SignatureFileLoad {
    RecordedTables tables;
    std::vector<std::string> problems;  // one line per ignored entry
    bool found = false;                 // the file exists
};

// "18.2" for stage 18, variant 2.
std::string SignatureKey(int index, int variant);

// Merges the entries of a parsed file into `tables`, in file order; the
// first occurrence of a key counts.
void MergeSignatureDocument(const IniDocument& doc, RecordedTables& tables, std::vector<std::string>& problems);

// The compiled-in values with the file's entries merged. A missing file is no
// problem; an unreadable one is.
SignatureFileLoad LoadSignatureFile(const IniStore& store, std::string_view file = kSignatureFile);

// Writes one entry (the rest of the file is kept). False when the file could
// not be written.
bool WriteSignatureEntry(const IniStore& store, RecordedTable table, int index, int variant, std::string_view value,
                         std::string_view file = kSignatureFile);

}  // namespace zrv
