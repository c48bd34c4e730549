/*
 * Reads and writes INI files by section and key, with the parsed files of one store kept in a
 * cache. A read resolves the path, takes the cached document, or parses the file again when its
 * time or size changed, and looks the key up in an immutable snapshot. A write gathers changes in
 * a batch, applies them to a copy of the document, writes that as UTF-16 to a temporary file and
 * renames it over the target. The cache mutex is held through the whole write, so helpers marked
 * as called under it must not lock it again.
 */
#include "settings/ini_store.h"

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <system_error>
#include <thread>

#include "settings/text_codec.h"

namespace zrv {

namespace fs = std::filesystem;

namespace {

// The profile functions' buffer: 128 characters with the terminator.
constexpr std::size_t kValueUnits = 127;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Returns a view into the caller's text, so the result must not outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Folds only ASCII letters. The bytes of multi-byte UTF-8 characters are all above 0x7F and pass
// through unchanged, so Chinese names compare byte for byte.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The control character between the parts keeps pairs apart that would otherwise join to the same
// text, such as "ab" + "c" and "a" + "bc".
std::string KeyId(std::string_view section, std::string_view key) {
    std::string id = Lower(section);
    id.push_back('\x1f');
    id += Lower(key);
    return id;
}

enum class LineKind { kOther, kSection, kKey };

// Classifies one line; for a section gives its name, for a key its name and
// raw value (trimmed, quotes still on).
LineKind Classify(std::string_view line, std::string_view* name, std::string_view* value) {
    // Name and value are views into `line`; they become invalid once that line's text is changed.
    const std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';') return LineKind::kOther;
    if (t.front() == '[') {
        // The last bracket closes the header, so "[a]b] x" names the section "a]b" and the text
        // after it is ignored.
        const std::size_t close = t.rfind(']');
        if (close == std::string_view::npos || close == 0) return LineKind::kOther;
        *name = Trim(t.substr(1, close - 1));
        return LineKind::kSection;
    }
    // Only the first "=" splits the line: "a=b=c" is key "a" with value "b=c".
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return LineKind::kOther;
    *name = Trim(t.substr(0, eq));
    if (name->empty()) return LineKind::kOther;
    *value = Trim(t.substr(eq + 1));
    return LineKind::kKey;
}

// A value in matching single or double quotes loses them.
std::string_view Unquote(std::string_view v) {
    // The size test keeps a lone quote character as it is. One pair is taken off, so a value
    // quoted twice keeps its inner quotes.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// A value is kept on its own line: line breaks would add lines (and keys) to
// the file.
std::string OneLine(std::string_view v) {
    std::string out(v);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // Stops before an odd last byte, which is dropped since it has no partner to form a unit.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
    }
    return Utf16ToUtf8(units);
}

// Low byte first whatever the machine's own byte order, to agree with the FF FE mark at the start
// of the file.
void AppendUtf16(std::string& out, std::string_view utf8) {
    for (char16_t u : Utf8ToUtf16(utf8)) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
}

}  // namespace

// A store's parsed files, and the lock that serialises its writes.
struct IniFileCache {
    // What was parsed, with the stamp the file had then. The document is const and shared, so a
    // snapshot goes on using it after the entry is replaced or erased. A missing file also gets an
    // entry, with an empty document and `exists` false.
    struct Entry {
        std::shared_ptr<const IniDocument> doc;
        bool exists = false;
        fs::file_time_type time{};
        std::uintmax_t size = 0;
        std::uint64_t checkedMs = 0;  // when the stamp was last compared
    };
    // Guards all the fields below, including the random generator that names temporary files.
    std::mutex mutex;
    std::map<fs::path, Entry> files;
    std::uint32_t stampIntervalMs = 0;
    std::function<std::uint64_t()> nowMs;
    // Files whose crash leftovers were looked for already.
    std::set<fs::path> swept;
    // Names the temporary files.
    std::mt19937_64 tempNames{std::random_device{}()};
};

namespace {

struct FileStamp {
    bool exists = false;
    fs::file_time_type time{};
    std::uintmax_t size = 0;
};

// `exists` is set last: a directory, or a file whose time or size cannot be obtained, is reported
// as not existing.
FileStamp Stamp(const fs::path& path) {
    FileStamp s;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return s;
    s.time = fs::last_write_time(path, ec);
    if (ec) return s;
    s.size = fs::file_size(path, ec);
    if (ec) return s;
    s.exists = true;
    return s;
}

// `*bytes` is assigned only after the whole file was read, so a failed read leaves the caller's
// string alone.
bool ReadAll(const fs::path& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    *bytes = std::move(data);
    return true;
}

// Caller holds the cache mutex. `unreadable` (when given) tells a file that
// exists but could not be read: writing over it would lose its content.
std::shared_ptr<const IniDocument> LoadLocked(IniFileCache& cache, const fs::path& path, const AnsiCodec& ansi,
                                              bool* unreadable = nullptr) {
    // Throttling needs both an interval and a clock; without them the file's stamp is compared on
    // every load. With an interval of 1000 and a check at 5000, a load at 5400 returns the cached
    // document without touching the disk. The test `now >= checkedMs` covers a clock that went
    // back, where the unsigned subtraction would wrap to a huge number.
    const bool throttled = cache.stampIntervalMs != 0 && cache.nowMs;
    const std::uint64_t now = throttled ? cache.nowMs() : 0;
    auto it = cache.files.find(path);
    // A stamp looked at a moment ago is trusted for a while.
    if (throttled && it != cache.files.end() && now >= it->second.checkedMs &&
        now - it->second.checkedMs < cache.stampIntervalMs)
        return it->second.doc;
    const FileStamp stamp = Stamp(path);
    // An equal stamp renews only the check time. Two "missing" stamps are equal as well, so an
    // absent file is not looked into again until it appears.
    if (it != cache.files.end() && it->second.exists == stamp.exists && it->second.time == stamp.time &&
        it->second.size == stamp.size) {
        it->second.checkedMs = now;
        return it->second.doc;
    }
    std::string bytes;
    std::shared_ptr<const IniDocument> doc;
    if (stamp.exists && ReadAll(path, &bytes)) {
        doc = std::make_shared<const IniDocument>(IniDocument::Parse(bytes, ansi));
    } else {
        if (stamp.exists) {
            if (unreadable) *unreadable = true;
            return std::make_shared<const IniDocument>();  // not cached: try again next time
        }
        doc = std::make_shared<const IniDocument>();
    }
    // A file that changed while being read gets a fresh look next time.
    const FileStamp after = Stamp(path);
    // The text is cached under the stamp taken before reading, and only if the stamp afterwards is
    // the same. Otherwise old content could be filed under a new stamp and would then look
    // current. The caller still gets the document just parsed.
    if (after.exists == stamp.exists && after.time == stamp.time && after.size == stamp.size)
        cache.files[path] = IniFileCache::Entry{doc, stamp.exists, stamp.time, stamp.size, now};
    else
        cache.files.erase(path);
    return doc;
}

constexpr std::string_view kTempMark = ".~";
constexpr std::string_view kTempEnd = ".tmp";

// Caller holds the cache mutex.
fs::path TempPathFor(IniFileCache& cache, const fs::path& target) {
    // The low 40 bits give at most 8 digits in base 36, well inside the 32-character buffer.
    // std::to_chars writes no terminator, so the text ends at `res.ptr`.
    const std::uint64_t r = cache.tempNames();
    fs::path temp = target;
    char suffix[32];
    auto res = std::to_chars(suffix, suffix + sizeof suffix, r & 0xFFFFFFFFFFull, 36);
    // Appends to the file name without a separator: "a.ini" becomes something like
    // "a.ini.~k3x9.tmp". The file stays in the target's folder, so the later rename does not have
    // to cross volumes.
    temp += std::string(kTempMark) + std::string(suffix, res.ptr) + std::string(kTempEnd);
    return temp;
}

// Temporary files of `target` that a crashed write left behind, removed once
// per file and store. Young ones may belong to a write under way in another
// copy of the program and are left alone. Caller holds the cache mutex.
void RemoveStaleTempFiles(IniFileCache& cache, const fs::path& target) {
    // The insertion fails when this target was handled before, which limits the directory scan to
    // the first write of each file.
    if (!cache.swept.insert(target).second) return;
    std::error_code ec;
    const auto text = [](const fs::path& p) {
        const std::u8string u8 = p.filename().u8string();
        return std::string(u8.begin(), u8.end());
    };
    const std::string prefix = text(target) + std::string(kTempMark);
    const auto cutoff = fs::file_time_type::clock::now() - std::chrono::seconds(kIniStaleTempSeconds);
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = text(it->path());
        // The name must be longer than prefix and ending together, so at least one character
        // stands between them. The prefix holds the full target name, which leaves the temporary
        // files of other targets in the folder alone.
        if (name.size() <= prefix.size() + kTempEnd.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - kTempEnd.size(), kTempEnd.size(), kTempEnd) != 0)
            continue;
        std::error_code fileEc;
        const auto written = fs::last_write_time(it->path(), fileEc);
        if (!fileEc && written < cutoff) fs::remove(it->path(), fileEc);
    }
}

bool PortableWriteNew(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushed before the result is taken, so an error that shows only when the buffer reaches the
    // file, such as a full disk, is still reported.
    out.flush();
    return static_cast<bool>(out);
}

IniReplaceResult PortableReplace(const fs::path& temp, const fs::path& target) {
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (!ec) return IniReplaceResult::kDone;
    // These two errors can pass once another program closes the file, so WriteAndReplace tries
    // again on kBusy; other errors end the write at once.
    if (ec == std::errc::permission_denied || ec == std::errc::device_or_resource_busy) return IniReplaceResult::kBusy;
    return IniReplaceResult::kFailed;
}

void PortablePause(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Fills only the operations left empty, so a caller can replace one of them, and the rest of the
// store can call all three without testing them.
IniFileOps Completed(IniFileOps ops) {
    if (!ops.writeNew) ops.writeNew = PortableWriteNew;
    if (!ops.replace) ops.replace = PortableReplace;
    if (!ops.pause) ops.pause = PortablePause;
    return ops;
}

}  // namespace

// --- numbers ----------------------------------------------------------------

std::int32_t ParseIniNumber(std::string_view text) {
    // Takes the leading number and ignores what follows: "12abc" gives 12, and text without
    // leading digits gives 0.
    std::size_t i = 0;
    while (i < text.size() &&
           (IsBlank(text[i]) || text[i] == '\r' || text[i] == '\n' || text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Holding the value at 2147483648 keeps the 64-bit sum from overflowing however many
        // digits follow. The limit is one above INT_MAX so that "-2147483648" still comes out
        // exactly; without the sign it is cut to 2147483647 below.
        if (v > static_cast<std::int64_t>(INT_MAX) + 1) v = static_cast<std::int64_t>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<std::int32_t>(v);
}

float ParseIniDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    // std::from_chars does not accept a leading "+", so the sign is taken off first and applied at
    // the end.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    float v = 0;
    const char* first = text.data() + i;
    // Independent of the locale: the decimal point is always ".". Parsing stops at the first
    // character that does not fit, so "1.25x" gives 1.25.
    const auto res = std::from_chars(first, text.data() + text.size(), v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) return 0;
    // Text without a number, and the words for infinity and NaN that from_chars accepts, all read
    // as 0.
    if (res.ec != std::errc() || !std::isfinite(v)) return 0;
    return negative ? -v : v;
}

// --- document ---------------------------------------------------------------

IniDocument IniDocument::Parse(std::string_view bytes, const AnsiCodec& ansi) {
    std::string text;
    IniEncoding enc;
    // Byte order marks are tested first, since they settle the encoding. Without one, valid UTF-8
    // is taken as such, which includes plain ASCII, and only bytes that are not valid UTF-8 go
    // through the ANSI codec.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        text = DecodeUtf16(bytes.substr(2), false);
        enc = IniEncoding::kUtf16Le;
    } else if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
               static_cast<unsigned char>(bytes[1]) == 0xFF) {
        text = DecodeUtf16(bytes.substr(2), true);
        enc = IniEncoding::kUtf16Le;  // rewritten little-endian
    } else if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        text = std::string(bytes.substr(3));
        enc = IniEncoding::kUtf8Bom;
    } else if (IsValidUtf8(bytes)) {
        text = std::string(bytes);
        enc = IniEncoding::kUtf8;
    } else {
        text = ansi.ToUtf8(bytes);
        enc = IniEncoding::kAnsi;
    }
    IniDocument doc = ParseText(text);
    doc.encoding_ = enc;
    return doc;
}

IniDocument IniDocument::ParseText(std::string_view utf8) {
    IniDocument doc;
    std::size_t start = 0;
    while (start < utf8.size()) {
        std::size_t end = utf8.find_first_of("\r\n", start);
        // The last line may lack a line break; its empty ending records that, and Set supplies one
        // before adding a line after it.
        if (end == std::string_view::npos) {
            doc.lines_.push_back({std::string(utf8.substr(start)), ""});
            break;
        }
        std::size_t next = end + 1;
        // CR LF counts as one break, while a lone CR or LF also ends a line.
        if (utf8[end] == '\r' && next < utf8.size() && utf8[next] == '\n') ++next;
        doc.lines_.push_back({std::string(utf8.substr(start, end - start)), std::string(utf8.substr(end, next - end))});
        start = next;
    }
    doc.Index();
    return doc;
}

// Maps names to positions in `lines_`, so it must run again whenever lines move.
void IniDocument::Index() {
    sections_.clear();
    keys_.clear();
    std::string current;
    bool inFirst = false;  // inside the first occurrence of a section name
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string_view name, value;
        switch (Classify(lines_[i].text, &name, &value)) {
            case LineKind::kSection:
                current = Lower(name);
                // Only the first section of a name counts. In "[a] x=1 [A] x=2", one item per
                // line, the second header is a repeat, so its keys are skipped and x reads 1.
                inFirst = sections_.emplace(current, i).second;
                break;
            case LineKind::kKey:
                // emplace keeps an existing entry, so the first of several equal keys wins. Keys
                // above the first header are not indexed, as `inFirst` is still false there.
                if (inFirst) keys_.emplace(KeyId(current, name), i);
                break;
            case LineKind::kOther:
                break;
        }
    }
}

bool IniDocument::LocateSection(std::string_view section, std::size_t* header) const {
    auto it = sections_.find(Lower(section));
    if (it == sections_.end()) return false;
    *header = it->second;
    return true;
}

// Returns the position after the section's last non-blank line, so that a new key goes above the
// blank lines that separate it from the next header. With the header at 0, a key at 1, a blank at
// 2 and the next header at 3, the result is 2.
std::size_t IniDocument::SectionEnd(std::size_t header) const {
    std::size_t end = header + 1;
    std::size_t afterLast = header + 1;
    for (; end < lines_.size(); ++end) {
        std::string_view name, value;
        const LineKind kind = Classify(lines_[end].text, &name, &value);
        if (kind == LineKind::kSection) break;
        if (!Trim(lines_[end].text).empty()) afterLast = end + 1;
    }
    return afterLast;
}

bool IniDocument::Find(std::string_view section, std::string_view key, std::string* value) const {
    auto it = keys_.find(KeyId(Trim(section), Trim(key)));
    if (it == keys_.end()) return false;
    std::string_view name, raw;
    // The index holds only the line's position, so the value is split off again from the current
    // text. On a missing key `*value` stays untouched.
    Classify(lines_[it->second].text, &name, &raw);
    *value = std::string(Unquote(raw));
    return true;
}

void IniDocument::Set(std::string_view sectionName, std::string_view keyName, std::string_view value) {
    // Line breaks become blanks first, so a name that began or ended with one
    // is trimmed as the parser will trim it when the file is read again.
    const std::string sectionOneLine = OneLine(sectionName);
    const std::string keyOneLine = OneLine(keyName);
    const std::string sectionText(Trim(sectionOneLine));
    const std::string keyText(Trim(keyOneLine));
    const std::string_view section = sectionText;
    const std::string_view key = keyText;
    const std::string v = OneLine(value);
    // There are three cases: an existing key is changed in place, a new key joins its section, and
    // a new section is added at the end with the key.
    auto it = keys_.find(KeyId(section, key));
    if (it != keys_.end()) {
        std::string_view name, raw;
        Classify(lines_[it->second].text, &name, &raw);
        // The key keeps its spelling in the file, but blanks around "=" and quotes around the old
        // value go: `Key = "a"` becomes `Key=b`. The right side is built in full before the
        // assignment, which matters because `name` points into the text being replaced.
        lines_[it->second].text = std::string(name) + "=" + v;
        return;
    }
    std::size_t header;
    if (LocateSection(section, &header)) {
        const std::size_t at = SectionEnd(header);
        if (at > 0 && lines_[at - 1].ending.empty()) lines_[at - 1].ending = "\r\n";
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::string(key) + "=" + v, "\r\n"});
        if (at + 1 == lines_.size())
            keys_.emplace(KeyId(section, key), at);  // appended at the end: nothing moved
        else
            Index();
        return;
    }
    // Both lines go to the end and move no others, so two new index entries are enough and no
    // rebuild is needed.
    if (!lines_.empty() && lines_.back().ending.empty()) lines_.back().ending = "\r\n";
    lines_.push_back(Line{"[" + std::string(section) + "]", "\r\n"});
    sections_.emplace(Lower(section), lines_.size() - 1);
    lines_.push_back(Line{std::string(key) + "=" + v, "\r\n"});
    keys_.emplace(KeyId(section, key), lines_.size() - 1);
}

// The stored line endings are not used here: every line gets CR LF, so a file with mixed endings
// becomes uniform on its first write. Comments and blank lines are written back with the rest.
std::string IniDocument::SerializeUtf16() const {
    std::string out = "\xFF\xFE";
    for (const Line& line : lines_) {
        AppendUtf16(out, line.text);
        AppendUtf16(out, "\r\n");
    }
    return out;
}

// --- snapshot ---------------------------------------------------------------

std::string IniSnapshot::ReadString(std::string_view section, std::string_view key) const {
    std::string value;
    // A missing file, section or key reads "0", while a key that is present with nothing after "="
    // reads as an empty string.
    if (!doc_ || !doc_->Find(section, key, &value)) return "0";
    // The limit counts UTF-16 units but the test counts bytes. That works as a quick check because
    // UTF-8 never needs fewer bytes than UTF-16 needs units: text of up to 127 bytes cannot be too
    // long.
    if (value.size() > kValueUnits) return Utf16Prefix(value, kValueUnits);
    return value;
}

std::string IniSnapshot::ReadWholeString(std::string_view section, std::string_view key) const {
    std::string value;
    if (!doc_ || !doc_->Find(section, key, &value)) return "0";
    return value;
}

std::int32_t IniSnapshot::ReadNumber(std::string_view section, std::string_view key) const {
    return ParseIniNumber(ReadString(section, key));
}

float IniSnapshot::ReadDecimal(std::string_view section, std::string_view key) const {
    return ParseIniDecimal(ReadString(section, key));
}

// Compares the text, not the number: "01" and "1x" are off, while a quoted or blank-padded 1 is on
// because Find has already stripped it.
bool IniSnapshot::ReadFlag(std::string_view section, std::string_view key) const {
    return ReadString(section, key) == "1";
}

// --- batch and store --------------------------------------------------------

void IniBatch::Write(std::string_view section, std::string_view key, std::string_view value) {
    writes_.push_back({std::string(section), std::string(key), std::string(value)});
}

// An empty batch succeeds without touching the file. Otherwise all changes go out in one file
// write, in the order added, so the last of several writes to one key wins.
bool IniBatch::Commit() {
    if (!store_) return false;
    const bool ok = writes_.empty() || store_->Apply(file_, writes_);
    // Cleared after a failure too; a caller that wants to try again must add the writes again.
    writes_.clear();
    return ok;
}

bool DefaultIniReplace(const fs::path& temp, const fs::path& target) {
    std::error_code ec;
    fs::rename(temp, target, ec);
    return !ec;
}

IniStore::IniStore(fs::path baseDir) : IniStore(std::move(baseDir), IniFileOps{}) {}

// Passing a typed null pointer selects the overload that takes an IniReplaceFn and a codec.
IniStore::IniStore(fs::path baseDir, IniReplaceFn replace)
    : IniStore(std::move(baseDir), std::move(replace), std::shared_ptr<const AnsiCodec>()) {}

IniStore::IniStore(fs::path baseDir, IniReplaceFn replace, std::shared_ptr<const AnsiCodec> ansi)
    : IniStore(std::move(baseDir), IniFileOps{}, std::move(ansi)) {
    // A plain yes/no function cannot report kBusy, so its failure is final and is not retried. An
    // empty function leaves the portable replacement in place.
    if (replace) {
        ops_.replace = [replace = std::move(replace)](const fs::path& temp, const fs::path& target) {
            return replace(temp, target) ? IniReplaceResult::kDone : IniReplaceResult::kFailed;
        };
    }
}

IniStore::IniStore(fs::path baseDir, IniFileOps ops, std::shared_ptr<const AnsiCodec> ansi)
    : baseDir_(std::move(baseDir)),
      ops_(Completed(std::move(ops))),
      ansi_(std::move(ansi)),
      cache_(std::make_unique<IniFileCache>()) {}

// Defaulted here because destroying the cache needs the complete IniFileCache, which is defined in
// this source file.
IniStore::IniStore(IniStore&&) noexcept = default;
IniStore& IniStore::operator=(IniStore&&) noexcept = default;
IniStore::~IniStore() = default;

// Turns a name such as ".\conf\a.ini" into baseDir/conf/a.ini. The normalised path is also the
// cache key, so different spellings like "x/../a.ini" and "a.ini" share one entry.
fs::path IniStore::Resolve(std::string_view file) const {
    std::string rel(file);
    for (char& c : rel)
        if (c == '\\') c = '/';
    while (rel.size() >= 2 && rel[0] == '.' && rel[1] == '/') rel.erase(0, 2);
    // Going through char8_t tells std::filesystem that the name is UTF-8, so Chinese file names do
    // not depend on the system's code page.
    const std::u8string u8(reinterpret_cast<const char8_t*>(rel.data()), rel.size());
    fs::path p(u8);
    if (p.is_absolute()) return p.lexically_normal();
    return (baseDir_ / p).lexically_normal();
}

std::shared_ptr<const IniDocument> IniStore::Load(const fs::path& path) const {
    std::lock_guard<std::mutex> lock(cache_->mutex);
    return LoadLocked(*cache_, path, ansi_ ? *ansi_ : DefaultAnsiCodec());
}

// Readings from one snapshot all come from the same document, even if the file is rewritten in
// between. The Read functions below take a new snapshot per call, so two of those calls may see
// different contents.
IniSnapshot IniStore::Snapshot(std::string_view file) const {
    try {
        return IniSnapshot(Load(Resolve(file)));
    } catch (...) {
        // Out of memory or a path the system rejects: everything reads "0".
        return IniSnapshot();
    }
}

std::string IniStore::ReadString(std::string_view file, std::string_view section, std::string_view key) const {
    return Snapshot(file).ReadString(section, key);
}

std::string IniStore::ReadWholeString(std::string_view file, std::string_view section, std::string_view key) const {
    return Snapshot(file).ReadWholeString(section, key);
}

std::int32_t IniStore::ReadNumber(std::string_view file, std::string_view section, std::string_view key) const {
    return Snapshot(file).ReadNumber(section, key);
}

float IniStore::ReadDecimal(std::string_view file, std::string_view section, std::string_view key) const {
    return Snapshot(file).ReadDecimal(section, key);
}

// Rewrites the whole file for one value; several changes are better gathered in one IniBatch.
bool IniStore::WriteString(std::string_view file, std::string_view section, std::string_view key,
                           std::string_view value) const {
    IniBatch b = Batch(file);
    b.Write(section, key, value);
    return b.Commit();
}

bool IniStore::Apply(std::string_view file, const std::vector<IniBatch::PendingWrite>& writes) const {
    try {
        const fs::path target = Resolve(file);
        IniFileCache& cache = *cache_;
        std::lock_guard<std::mutex> lock(cache.mutex);
        bool unreadable = false;
        // Works on a copy, since the cached document is shared with snapshots. Loading, changing
        // and writing happen under one lock, so two threads writing through this store cannot lose
        // each other's keys.
        IniDocument doc = *LoadLocked(cache, target, ansi_ ? *ansi_ : DefaultAnsiCodec(), &unreadable);
        // Stops before anything is written: the document is empty here, and saving it would
        // replace content that merely could not be read.
        if (unreadable) return false;
        for (const auto& w : writes) doc.Set(w.section, w.key, w.value);
        doc.encoding_ = IniEncoding::kUtf16Le;
        const std::string bytes = doc.SerializeUtf16();

        RemoveStaleTempFiles(cache, target);
        if (!WriteAndReplace(target, bytes)) return false;
        // Caches the new document under the new file's stamp, which saves parsing it again. If the
        // size on disk differs from what was written, something else changed the file, and the
        // entry is dropped so the next load reads it.
        const FileStamp stamp = Stamp(target);
        auto written = std::make_shared<const IniDocument>(std::move(doc));
        if (stamp.exists && stamp.size == bytes.size())
            cache.files[target] = IniFileCache::Entry{std::move(written), true, stamp.time, stamp.size,
                                                      cache.nowMs && cache.stampIntervalMs != 0 ? cache.nowMs() : 0};
        else
            cache.files.erase(target);
        return true;
    } catch (...) {
        return false;
    }
}

// The caller holds the cache mutex, also during the pauses between attempts. The target is touched
// only by the replace step, so a failed write of the temporary file leaves the old content in
// place.
bool IniStore::WriteAndReplace(const fs::path& target, const std::string& bytes) const {
    const fs::path temp = TempPathFor(*cache_, target);
    bool done = false;
    if (ops_.writeNew(temp, bytes)) {
        // Scanners, indexers and sync clients open a file that was just
        // written, and another copy of the program may be reading it: while
        // they hold it the replace is refused, so it is tried again a while.
        for (int attempt = 1; !done; ++attempt) {
            const IniReplaceResult result = ops_.replace(temp, target);
            done = result == IniReplaceResult::kDone;
            // Only kBusy gets past this test, and the attempt limit is checked before pausing, so
            // there is no wait after the last try.
            if (done || result == IniReplaceResult::kFailed || attempt >= kIniReplaceAttempts) break;
            ops_.pause(kIniReplacePauseMs);
        }
    }
    if (!done) {
        // Removes a partly written or unused temporary file; an error doing so is ignored, as the
        // write has failed already.
        std::error_code ec;
        fs::remove(temp, ec);
    }
    return done;
}

// Snapshots already handed out keep their documents. The record of swept files stays, so leftovers
// are not searched for again.
void IniStore::ClearCache() const {
    std::lock_guard<std::mutex> lock(cache_->mutex);
    cache_->files.clear();
}

// An interval of 0 or an empty clock turns throttling off. The clock is called with the mutex
// held, so it must not call back into this store.
void IniStore::SetStampInterval(std::uint32_t intervalMs, std::function<std::uint64_t()> nowMs) {
    std::lock_guard<std::mutex> lock(cache_->mutex);
    cache_->stampIntervalMs = intervalMs;
    cache_->nowMs = std::move(nowMs);
}

}  // namespace zrv
