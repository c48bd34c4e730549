// Profile-string access to the INI settings files, implemented in the core so
// that Windows and the native build behave alike.
//
// Reading follows the Windows profile functions as the program calls them:
// default "0", a 128-character buffer (values come back cut to 127 UTF-16
// characters), case-insensitive ASCII section and key names, blanks around
// names and values trimmed, a value in matching quotes loses them, lines
// starting with ';' are comments.
//
// Files are read in UTF-16LE with BOM, UTF-8 (with or without BOM) or the
// players' ANSI code page (GBK). Every file this store writes is UTF-16LE
// with a BOM and CRLF line ends, the form the Windows profile functions read
// and write without loss on any system locale; an ANSI or UTF-8 file is
// converted on its first write. Writes replace the file atomically (a
// temporary file beside it, flushed to the disk, then a rename that is tried
// again for a while when another program holds the file), are serialised
// within the store, and leave the old file intact when they fail; temporary
// files left by a crash are removed. Each store caches the files it parsed
// and reloads one when its time stamp or size changes (another program
// wrote it). The program keeps one store for its whole life and hands it
// to whatever reads or writes the settings.
//
// Damaged input never throws out of the store: it reads as far as it makes
// sense and everything else reads "0".
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zrv {

class AnsiCodec;
struct IniFileCache;

// How a settings file is stored on disk.
enum class IniEncoding { kUtf16Le, kUtf8, kUtf8Bom, kAnsi };

// Number conversions of the settings values. The text is UTF-8.
// Leading blanks, an optional sign, then leading decimal digits; anything
// else gives 0. Saturates at the int32 range.
std::int32_t ParseIniNumber(std::string_view text);
// A floating-point number at the start of the text; 0 when there is none.
float ParseIniDecimal(std::string_view text);

// One parsed INI file: its lines as they stand (UTF-8), so that a write
// keeps every other line, comment and order.
class IniDocument {
public:
    struct Line {
        std::string text;    // without the line end
        std::string ending;  // "\r\n", "\n", "\r" or "" for a last line without one
    };

    IniDocument() = default;

    // Decodes raw file bytes (any of the supported encodings). Never throws
    // on content.
    static IniDocument Parse(std::string_view bytes, const AnsiCodec& ansi);
    // Parses UTF-8 text (no BOM handling); used by tests and the fuzzer.
    static IniDocument ParseText(std::string_view utf8);

    // The value as the profile reader returns it (trimmed, quotes removed);
    // false when the section or key is missing. Not cut to 127 characters.
    bool Find(std::string_view section, std::string_view key, std::string* value) const;
    // Replaces the first matching key in place, or adds the key at the end of
    // the first matching section, or adds the section at the end.
    void Set(std::string_view section, std::string_view key, std::string_view value);

    // UTF-16LE with a BOM; every line ends in "\r\n".
    std::string SerializeUtf16() const;

    IniEncoding SourceEncoding() const { return encoding_; }
    const std::vector<Line>& Lines() const { return lines_; }

private:
    friend class IniStore;
    void Index();
    bool LocateSection(std::string_view section, std::size_t* header) const;
    std::size_t SectionEnd(std::size_t header) const;  // line after the section's last non-blank line

    std::vector<Line> lines_;
    IniEncoding encoding_ = IniEncoding::kUtf16Le;
    // Lowercased section name -> header line of its first occurrence.
    std::unordered_map<std::string, std::size_t> sections_;
    // Lowercased "section\x1fkey" -> the key's line in that first section.
    std::unordered_map<std::string, std::size_t> keys_;
};

// A read-only view of one file as it was when taken.
class IniSnapshot {
public:
    IniSnapshot() = default;
    explicit IniSnapshot(std::shared_ptr<const IniDocument> doc) : doc_(std::move(doc)) {}

    // Default "0", cut to 127 characters, like the program's every read.
    std::string ReadString(std::string_view section, std::string_view key) const;
    // Default "0", never cut: for values the program itself writes longer
    // than a profile read returns (the protected password).
    std::string ReadWholeString(std::string_view section, std::string_view key) const;
    std::int32_t ReadNumber(std::string_view section, std::string_view key) const;
    float ReadDecimal(std::string_view section, std::string_view key) const;
    // "1" exactly.
    bool ReadFlag(std::string_view section, std::string_view key) const;

private:
    std::shared_ptr<const IniDocument> doc_;
};

// How a rewritten file reaches the disk. The Windows program supplies the
// system's calls (the file flushed to the disk, the replace told apart by
// its error); tests supply stand-ins. An empty member gets the portable
// default.
enum class IniReplaceResult {
    kDone,
    kBusy,    // another program holds the file (sharing or access error): worth another try
    kFailed,  // anything else (a read-only file, a missing folder)
};
struct IniFileOps {
    // Creates `path` (a new file) holding `bytes`, flushed to the disk.
    std::function<bool(const std::filesystem::path& path, std::string_view bytes)> writeNew;
    // Puts `temp` in the place of `target`.
    std::function<IniReplaceResult(const std::filesystem::path& temp, const std::filesystem::path& target)> replace;
    // Waits before the next try of a busy replace.
    std::function<void(std::uint32_t ms)> pause;
};
// A busy replace is tried this many times, kIniReplacePauseMs apart.
inline constexpr int kIniReplaceAttempts = 20;
inline constexpr std::uint32_t kIniReplacePauseMs = 100;
// Temporary files of this store ("<file>.~<id>.tmp") older than this were
// left by a crash; they are removed when the file is next written.
inline constexpr int kIniStaleTempSeconds = 60;

// Replacing the temporary file over the real one as a plain yes or no;
// injectable so tests can simulate a process killed before the rename.
using IniReplaceFn = std::function<bool(const std::filesystem::path& temp, const std::filesystem::path& target)>;
bool DefaultIniReplace(const std::filesystem::path& temp, const std::filesystem::path& target);

class IniStore;

// A group of writes to one file, applied with one rewrite of the file.
// Commit() writes; a batch destroyed without Commit() writes nothing.
class IniBatch {
public:
    IniBatch(IniBatch&&) = default;
    IniBatch& operator=(IniBatch&&) = default;
    ~IniBatch() = default;

    void Write(std::string_view section, std::string_view key, std::string_view value);
    // Applies all writes in order. False when the file could not be written;
    // the old file is then unchanged. Callers may ignore the result.
    bool Commit();
    std::size_t Size() const { return writes_.size(); }

private:
    friend class IniStore;
    IniBatch(const IniStore* store, std::string file) : store_(store), file_(std::move(file)) {}

    struct PendingWrite {
        std::string section, key, value;
    };
    const IniStore* store_ = nullptr;
    std::string file_;
    std::vector<PendingWrite> writes_;
};

// The store: files are named by their relative ".\name" paths (or plain
// names) and resolved against the base directory (the working directory of
// the program; a temporary folder in tests).
class IniStore {
public:
    explicit IniStore(std::filesystem::path baseDir);
    IniStore(std::filesystem::path baseDir, IniReplaceFn replace);
    IniStore(std::filesystem::path baseDir, IniReplaceFn replace, std::shared_ptr<const AnsiCodec> ansi);
    IniStore(std::filesystem::path baseDir, IniFileOps ops, std::shared_ptr<const AnsiCodec> ansi = nullptr);
    IniStore(IniStore&&) noexcept;
    IniStore& operator=(IniStore&&) noexcept;
    ~IniStore();

    const std::filesystem::path& BaseDir() const { return baseDir_; }
    // ".\config.ini" -> <baseDir>/config.ini
    std::filesystem::path Resolve(std::string_view file) const;

    // Single reads and writes, as the profile functions.
    std::string ReadString(std::string_view file, std::string_view section, std::string_view key) const;
    // As ReadString, not cut to 127 characters.
    std::string ReadWholeString(std::string_view file, std::string_view section, std::string_view key) const;
    std::int32_t ReadNumber(std::string_view file, std::string_view section, std::string_view key) const;
    float ReadDecimal(std::string_view file, std::string_view section, std::string_view key) const;
    bool WriteString(std::string_view file, std::string_view section, std::string_view key,
                     std::string_view value) const;

    // The whole file at once, for the loader (one look at the disk).
    IniSnapshot Snapshot(std::string_view file) const;
    // Many writes, one rewrite.
    IniBatch Batch(std::string_view file) const { return IniBatch(this, std::string(file)); }

    // Drops every cached file (tests that edit files behind the store's back
    // within one time-stamp tick).
    void ClearCache() const;
    // Reads trust a cached file's time stamp for `intervalMs` of the given
    // time (milliseconds from any origin) before they look at the disk
    // again; a write through this store refreshes the entry at once. 0, the
    // default, looks at every read.
    void SetStampInterval(std::uint32_t intervalMs, std::function<std::uint64_t()> nowMs);

private:
    friend class IniBatch;
    bool Apply(std::string_view file, const std::vector<IniBatch::PendingWrite>& writes) const;
    std::shared_ptr<const IniDocument> Load(const std::filesystem::path& path) const;

    // Writes `bytes` to a temporary file and puts it in the place of `target`.
    bool WriteAndReplace(const std::filesystem::path& target, const std::string& bytes) const;

    std::filesystem::path baseDir_;
    IniFileOps ops_;
    std::shared_ptr<const AnsiCodec> ansi_;
    std::unique_ptr<IniFileCache> cache_;
};

}  // namespace zrv
