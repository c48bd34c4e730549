/*
 * Reads recorded signatures from an ini file on top of a fresh RecordedTables and writes single
 * entries back. LoadSignatureFile resolves and reads the file, decodes it through the ANSI codec
 * and passes the parsed document to MergeSignatureDocument. That function walks the lines once,
 * remembering the current section, and hands well-formed entries to the table, which has the last
 * word on them. Rejected input becomes text in the problem list and does not stop the merge.
 */
#include "settings/signature_file.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "settings/ini_store.h"
#include "settings/text_codec.h"

namespace zrv {

namespace {

// Cuts spaces and tabs only. The result is a view into the caller's text and lives no longer than
// it.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// The whole text must be a number of at most four characters, so "12x" and "" fail. A minus sign
// passes; the range is left to RecordedTables::Set.
std::optional<int> ParseIndex(std::string_view text) {
    int value = 0;
    if (text.empty() || text.size() > 4) return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "index.variant"
bool ParseKey(std::string_view key, int& index, int& variant) {
    const auto dot = key.find('.');
    if (dot == std::string_view::npos) return false;
    const auto i = ParseIndex(key.substr(0, dot));
    const auto v = ParseIndex(key.substr(dot + 1));
    if (!i || !v) return false;
    index = *i;
    variant = *v;
    return true;
}

std::string Where(std::string_view section, std::string_view key, std::size_t line) {
    std::ostringstream out;
    out << "line " << line << " [" << section << "] " << key;
    return out.str();
}

}  // namespace

std::string SignatureKey(int index, int variant) {
    return std::to_string(index) + "." + std::to_string(variant);
}

void MergeSignatureDocument(const IniDocument& doc, RecordedTables& tables, std::vector<std::string>& problems) {
    std::string section;
    std::optional<RecordedTable> table;
    bool sectionReported = false;
    std::set<std::string> seen;
    std::size_t lineNo = 0;
    for (const IniDocument::Line& line : doc.Lines()) {
        ++lineNo;
        const std::string_view text = Trim(line.text);
        if (text.empty() || text.front() == ';') continue;
        if (text.front() == '[') {
            const auto close = text.find(']');
            // Without a closing bracket the rest of the line is the name. For "[A]" close is 2, so
            // one character is taken.
            section = std::string(Trim(text.substr(1, close == std::string_view::npos ? text.npos : close - 1)));
            table = RecordedTableNamed(section);
            sectionReported = false;
            continue;
        }
        // Without '=' the key is the whole line, which then appears in the problem text.
        const auto eq = text.find('=');
        const std::string_view key = Trim(text.substr(0, eq));
        if (!table) {
            // One line for a whole section that is not a table of ours.
            if (!sectionReported)
                problems.push_back(Where(section, key, lineNo) + ": no recorded table is called \"" + section + "\"");
            sectionReported = true;
            continue;
        }
        if (eq == std::string_view::npos) {
            problems.push_back(Where(section, key, lineNo) + ": not a key=value line");
            continue;
        }
        std::string_view value = Trim(text.substr(eq + 1));
        // Strips one pair of quotes. The size test keeps a lone quote from counting as both ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        int index = -1, variant = -1;
        if (!ParseKey(key, index, variant)) {
            problems.push_back(Where(section, key, lineNo) + ": the key is not <index>.<variant>");
            continue;
        }
        // Built from the parsed numbers, so "018.01" and "18.1" count as the same key.
        const std::string slot = section + "\x1f" + SignatureKey(index, variant);
        // The key is recorded before Set judges the value, so a rejected first entry still blocks
        // a later one with the same key.
        if (!seen.insert(slot).second) {
            problems.push_back(Where(section, key, lineNo) + ": the key was given before");
            continue;
        }
        int holder = -1;
        const RecordStatus status = tables.Set(*table, index, variant, value, &holder);
        if (status == RecordStatus::Stored) continue;
        std::string why(RecordStatusText(status));
        if (status == RecordStatus::Duplicate) why += " (index " + std::to_string(holder) + ")";
        problems.push_back(Where(section, key, lineNo) + ": " + why);
    }
}

SignatureFileLoad LoadSignatureFile(const IniStore& store, std::string_view file) {
    SignatureFileLoad out;
    const std::filesystem::path path = store.Resolve(file);
    std::error_code ec;
    // With the error code this does not throw; a failed check counts as a missing file.
    if (!std::filesystem::exists(path, ec)) return out;
    out.found = true;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // Streaming a buffer that yields no characters sets the fail bit, so an empty file lands here
    // too.
    if (!in.is_open() || !(bytes << in.rdbuf())) {
        // An empty file reads nothing too: that is no problem.
        if (!in.is_open() || std::filesystem::file_size(path, ec) != 0) {
            out.problems.push_back(path.filename().string() + ": the file cannot be read");
            return out;
        }
    }
    MergeSignatureDocument(IniDocument::Parse(bytes.str(), DefaultAnsiCodec()), out.tables, out.problems);
    return out;
}

// Index, variant and value are not checked here; MergeSignatureDocument judges them at the next
// load.
bool WriteSignatureEntry(const IniStore& store, RecordedTable table, int index, int variant, std::string_view value,
                         std::string_view file) {
    return store.WriteString(file, ShapeOf(table).name, SignatureKey(index, variant), value);
}

}  // namespace zrv
