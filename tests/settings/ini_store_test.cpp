/*
 * Exercises the INI store mostly against real files in a temporary folder: parsing, lookups,
 * batched writes, encodings, caching and failures. A write changes or adds the named keys in the
 * existing text, then puts the whole file down as UTF-16 with CR LF line ends, through a temporary
 * file that replaces the real one. Reads go through a cache that notices changes on disk, so a
 * test that must prove what the disk holds compares raw bytes, clears the cache or opens a second
 * store. Refused replaces are scripted through functions passed to the store's constructor.
 */
#include "settings/ini_store.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "settings/text_codec.h"
#include "support/temp_folder.h"

namespace zrv {
namespace {

using testing::TempFolder;
using testing::Utf16File;

// Parsing skips leading blanks, accepts a sign directly before the digits and stops at the first
// other character: "12abc" gives 12, "0x10" gives the 0 before the x, and "- 4" gives 0 because a
// blank follows the sign. Integers beyond 32 bits are held at the nearer limit and do not wrap.
TEST(IniNumbers, ParseLikeTheProgramsConversions) {
    struct Case {
        const char* text;
        std::int32_t number;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"  17", 17},
        {"-5", -5},
        {"+8", 8},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"3.9", 3},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
        {"0x10", 0},
        {"- 4", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseIniNumber(c.text), c.number) << c.text;

    // Decimals treat overflow differently from integers: "1e50" does not fit a float and gives 0,
    // not a limit. The words "inf" and "nan" also give 0, so no non-finite value comes out of
    // these texts.
    struct DecimalCase {
        const char* text;
        float value;
    } decimals[] = {{"1.25", 1.25f}, {" 0.5x", 0.5f}, {"-2.5", -2.5f}, {"+3", 3.0f},  {"abc", 0.0f},
                    {"", 0.0f},      {"inf", 0.0f},   {"nan", 0.0f},   {"1e50", 0.0f}};
    for (const auto& c : decimals) EXPECT_FLOAT_EQ(ParseIniDecimal(c.text), c.value) << c.text;
}

// Names are compared without case and without surrounding blanks, and the first of several equal
// keys or sections wins. A repeated section is not merged: "later" stays unfound although the
// first 其它 section lacks it. A line splits at its first equals sign, so "a=b=c" has the value
// "b=c". A matching pair of quotes is removed and the blanks inside it are kept, while a single
// opening quote stays part of the value.
TEST(IniDocument, ReadsLikeTheProfileFunctions) {
    const IniDocument doc = IniDocument::ParseText(
        "; leading comment\r\n"
        "orphan=before any section\r\n"
        "  [ 其它 ]  \r\n"
        "  买价 =  1.5  \r\n"
        ";买粮=1\r\n"
        "quoted=\"  spaced  \"\r\n"
        "single='x'\r\n"
        "half=\"open\r\n"
        "noequals\r\n"
        "Key=first\r\n"
        "KEY=second\r\n"
        "empty=\r\n"
        "[Other]\r\n"
        "a=b=c\r\n"
        "[其它]\r\n"
        "later=ignored in a repeated section\n");
    struct Case {
        const char* section;
        const char* key;
        bool found;
        const char* value;
    } cases[] = {
        {"其它", "买价", true, "1.5"},   {" 其它 ", " 买价 ", true, "1.5"},
        {"其它", "买粮", false, ""},     {"其它", "quoted", true, "  spaced  "},
        {"其它", "single", true, "x"},   {"其它", "half", true, "\"open"},
        {"其它", "noequals", false, ""}, {"其它", "key", true, "first"},
        {"其它", "empty", true, ""},     {"OTHER", "A", true, "b=c"},
        {"其它", "later", false, ""},    {"", "orphan", false, ""},
        {"missing", "a", false, ""},
    };
    for (const auto& c : cases) {
        std::string value;
        EXPECT_EQ(doc.Find(c.section, c.key, &value), c.found) << c.section << "/" << c.key;
        if (c.found) {
            EXPECT_EQ(value, c.value) << c.section << "/" << c.key;
        }
    }
}

// A miss reads as "0", so a caller cannot tell an absent key from a stored 0. The miss is not
// remembered either: once the file appears, the same store reads it.
TEST(IniStore, MissingFileSectionOrKeyReadsZero) {
    TempFolder dir;
    IniStore store(dir.Path());
    EXPECT_EQ(store.ReadString(".\\setting1.ini", "其它", "买粮"), "0");
    EXPECT_EQ(store.ReadNumber(".\\setting1.ini", "其它", "买粮"), 0);
    dir.WriteBytes("setting1.ini", Utf16File("[其它]\r\n买粮=1\r\n"));
    EXPECT_EQ(store.ReadString(".\\setting1.ini", "其它", "卖粮"), "0");
    EXPECT_EQ(store.ReadString(".\\setting1.ini", "巡查", "买粮"), "0");
    EXPECT_EQ(store.ReadString(".\\setting1.ini", "其它", "买粮"), "1");
}

// With a stamp interval, reads look at the disk at most once per interval
// of the injected time: another program's change shows after it, this
// process's own writes at once.
TEST(IniStore, StampIsCheckedOncePerIntervalAndOwnWritesShowAtOnce) {
    TempFolder dir;
    std::uint64_t now = 5000;
    IniStore store(dir.Path());
    // The clock refers to the local variable, so adding to it moves the store's time without
    // waiting. The variable is declared before the store and therefore outlives it.
    store.SetStampInterval(1000, [&now] { return now; });
    dir.WriteBytes("a.ini", "[s]\r\nk=1\r\n");
    EXPECT_EQ(store.ReadString(".\\a.ini", "s", "k"), "1");
    // The new value is one character longer, so the file's size changes even if both writes carry
    // the same file time.
    dir.WriteBytes("a.ini", "[s]\r\nk=22\r\n");
    // The disk was last checked at 5000. At 5999 that is 999 ms ago, under the interval of 1000,
    // so the cached value is returned; at 6000 the interval is complete and the disk is looked at
    // again.
    now += 999;
    EXPECT_EQ(store.ReadString(".\\a.ini", "s", "k"), "1");  // trusted for a second
    now += 1;
    EXPECT_EQ(store.ReadString(".\\a.ini", "s", "k"), "22");  // another program's change
    // The clock still stands at 6000, where the disk was just checked, so the next read can't owe
    // the new value to an expired interval.
    ASSERT_TRUE(store.WriteString(".\\a.ini", "s", "k", "333"));
    EXPECT_EQ(store.ReadString(".\\a.ini", "s", "k"), "333");
}

TEST(IniStore, LongValuesAreCutTo127Characters) {
    TempFolder dir;
    IniStore store(dir.Path());
    const std::string ascii(300, 'a');
    std::string chinese;
    for (int i = 0; i < 200; ++i) chinese += "汉";
    // A character outside the basic plane takes two of the 127 units and is
    // never split.
    std::string astral(126, 'b');
    // 126 units plus the 2 of this character make 128, one over the limit, so the whole character
    // is dropped and 126 remain.
    astral += "\xF0\x9F\x98\x80";
    IniBatch b = store.Batch("setting1.ini");
    b.Write("s", "ascii", ascii);
    b.Write("s", "chinese", chinese);
    b.Write("s", "astral", astral);
    b.Write("s", "exact", std::string(127, 'c'));
    ASSERT_TRUE(b.Commit());
    EXPECT_EQ(store.ReadString("setting1.ini", "s", "ascii"), std::string(127, 'a'));
    // The limit counts UTF-16 units, not bytes: 127 of these characters take 381 bytes in UTF-8.
    EXPECT_EQ(Utf16Length(store.ReadString("setting1.ini", "s", "chinese")), 127u);
    EXPECT_EQ(store.ReadString("setting1.ini", "s", "astral"), std::string(126, 'b'));
    EXPECT_EQ(store.ReadString("setting1.ini", "s", "exact"), std::string(127, 'c'));
}

TEST(IniStore, WritesKeepEveryOtherLineInPlace) {
    TempFolder dir;
    IniStore store(dir.Path());
    dir.WriteBytes("setting1.ini", Utf16File("; 设置\r\n"
                                             "[其它]\r\n"
                                             "买粮=0\r\n"
                                             "; 价格\r\n"
                                             "买价=1.5\r\n"
                                             "\r\n"
                                             "[巡查]\r\n"
                                             "禁用=1\r\n"
                                             "[其它]\r\n"
                                             "买粮=9\r\n"));
    IniBatch b = store.Batch(".\\setting1.ini");
    b.Write("其它", "买粮", "1");      // replaced in place, first occurrence
    b.Write("其它", "卖粮", "1");      // added at the end of the first 其它 section
    b.Write("巡查", "保留银币", "5");  // added to the last-but-one section
    b.Write("新", "键", "值");         // new section at the end
    ASSERT_TRUE(b.Commit());
    // The added 卖粮 line goes after the last key and before the blank line, so the blank line still
    // separates the sections. The second 其它 section keeps its own 买粮=9, because writes, like
    // reads, use the first section of that name.
    EXPECT_EQ(dir.ReadBytes("setting1.ini"), Utf16File("; 设置\r\n"
                                                       "[其它]\r\n"
                                                       "买粮=1\r\n"
                                                       "; 价格\r\n"
                                                       "买价=1.5\r\n"
                                                       "卖粮=1\r\n"
                                                       "\r\n"
                                                       "[巡查]\r\n"
                                                       "禁用=1\r\n"
                                                       "保留银币=5\r\n"
                                                       "[其它]\r\n"
                                                       "买粮=9\r\n"
                                                       "[新]\r\n"
                                                       "键=值\r\n"));
}

TEST(IniStore, CreatesTheFileAndKeepsAValueOnOneLine) {
    TempFolder dir;
    IniStore store(dir.Path());
    // Each CR and each LF in a value becomes one blank, which is why two blanks stand at each
    // break in the text read back. Written as they are, they would end the line and let the rest
    // of the value open a section of its own.
    ASSERT_TRUE(store.WriteString("config.ini", "sp", "sp1", "http://a\r\n[设置]\r\n启用ID=7"));
    EXPECT_EQ(store.ReadString("config.ini", "设置", "启用ID"), "0");
    EXPECT_EQ(store.ReadString("config.ini", "sp", "sp1"), "http://a  [设置]  启用ID=7");
    // A new file starts with the byte order mark of little-endian UTF-16.
    EXPECT_EQ(dir.ReadBytes("config.ini").substr(0, 2), "\xFF\xFE");
}

TEST(IniStore, Utf16FileKeepsEveryCharacterAndGetsCrLfLineEndsThroughout) {
    TempFolder dir;
    IniStore store(dir.Path());
    // Writes each code unit with its low byte first. The file is built from code units because a
    // lone surrogate has no valid UTF-8 form to start from.
    auto bytesOf = [](const std::u16string& text) {
        std::string bytes;
        for (char16_t u : text) {
            bytes.push_back(static_cast<char>(u & 0xFF));
            bytes.push_back(static_cast<char>(u >> 8));
        }
        return bytes;
    };
    // Mixed line ends, blanks, a comment, a lone surrogate and no final line end.
    std::u16string text = u"\uFEFF;注释\n[其它]\r\n  买价 = 1.5 \r\nodd=";
    text += static_cast<char16_t>(0xD800);
    // A CR alone ends a line too. Together with the LF and CR LF above, the text has all three
    // kinds, and each must come out as CR LF, with one more added after the last line.
    text += u"\r[巡查]\r\n禁用=1";
    dir.WriteBytes("setting1.ini", bytesOf(text));
    ASSERT_TRUE(store.WriteString("setting1.ini", "巡查", "禁用", "0"));
    std::u16string expected = u"\uFEFF;注释\r\n[其它]\r\n  买价 = 1.5 \r\nodd=";
    expected += static_cast<char16_t>(0xD800);
    expected += u"\r\n[巡查]\r\n禁用=0\r\n";
    EXPECT_EQ(dir.ReadBytes("setting1.ini"), bytesOf(expected));
}

TEST(IniStore, ConvertedUtf8FileWithLfLineEndsIsWrittenWithCrLfThroughout) {
    TempFolder dir;
    IniStore store(dir.Path());
    dir.WriteBytes("config.ini", "[设置]\n配置1=甲\n启用ID=1\n[sp]\nsp1=http://a");
    // One added key converts the whole file. The last line has no line end, so it must be closed
    // before the new section is added; otherwise [spn] would become part of the value of sp1.
    ASSERT_TRUE(store.WriteString("config.ini", "spn", "spn1", "甲服"));
    EXPECT_EQ(dir.ReadBytes("config.ini"),
              Utf16File("[设置]\r\n配置1=甲\r\n启用ID=1\r\n[sp]\r\nsp1=http://a\r\n[spn]\r\nspn1=甲服\r\n"));
}

TEST(IniStore, GbkFileLoadsAndIsConvertedOnItsFirstWrite) {
    TempFolder dir;
    const std::string text =
        "; 老版本的设置文件\r\n"
        "[其它]\r\n"
        "买粮=1\r\n"
        "买价=2.5\r\n"
        "[军团1]\r\n"
        "(吴)赤壁=1\r\n"
        "[自定义副本]\r\n"
        "乾坤石阵=1\r\n";
    // Starts as true so that the check below passes only if the conversion reports that nothing
    // was lost.
    bool lossy = true;
    const std::string gbk = GbkCodec().FromUtf8(text, &lossy);
    ASSERT_FALSE(lossy);
    // Bytes that also happened to be valid UTF-8 could be loaded that way, and the test would then
    // say nothing about GBK.
    ASSERT_FALSE(IsValidUtf8(gbk));
    dir.WriteBytes("setting2.ini", gbk);

    IniStore store(dir.Path());
    EXPECT_EQ(store.ReadString("setting2.ini", "其它", "买粮"), "1");
    EXPECT_FLOAT_EQ(store.ReadDecimal("setting2.ini", "其它", "买价"), 2.5f);
    EXPECT_EQ(store.ReadString("setting2.ini", "军团1", "(吴)赤壁"), "1");
    EXPECT_EQ(store.ReadString("setting2.ini", "自定义副本", "乾坤石阵"), "1");

    ASSERT_TRUE(store.WriteString("setting2.ini", "其它", "买粮", "0"));
    // The expected text differs from the original in one value, so the comment and every other
    // line must survive the change of encoding.
    std::string expected = text;
    expected.replace(expected.find("买粮=1"), std::string("买粮=1").size(), "买粮=0");
    EXPECT_EQ(dir.ReadBytes("setting2.ini"), Utf16File(expected));
}

TEST(IniStore, Utf8FilesWithAndWithoutBomLoad) {
    TempFolder dir;
    // The byte order mark must be dropped before the lines are read, or it would stand in front of
    // the first section's bracket.
    dir.WriteBytes("a.ini", "\xEF\xBB\xBF[设置]\n启用ID=3\n");
    dir.WriteBytes("b.ini", "[设置]\n启用ID=4\n");
    IniStore store(dir.Path());
    EXPECT_EQ(store.ReadNumber("a.ini", "设置", "启用ID"), 3);
    EXPECT_EQ(store.ReadNumber("b.ini", "设置", "启用ID"), 4);
}

TEST(IniStore, AFailedReplaceLeavesTheOldFileAndNoTemporaryFile) {
    TempFolder dir;
    dir.WriteBytes("setting1.ini", Utf16File("[其它]\r\n买粮=1\r\n"));
    const std::string before = dir.ReadBytes("setting1.ini");
    // This constructor takes a replace function alone, called with the temporary path and the
    // target; returning false stands for a replace that did not happen.
    IniStore killed(dir.Path(), [](const std::filesystem::path&, const std::filesystem::path&) { return false; });
    EXPECT_FALSE(killed.WriteString("setting1.ini", "其它", "买粮", "0"));
    EXPECT_EQ(dir.ReadBytes("setting1.ini"), before);
    // The same store is asked again: a write that failed must not leave its new value in the
    // cache, or memory and disk would disagree.
    EXPECT_EQ(killed.ReadString("setting1.ini", "其它", "买粮"), "1");
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, 1);

    // A process killed after writing the temporary file but before the
    // rename: the real file is still the old one and loads whole.
    IniStore crashed(dir.Path(), [](const std::filesystem::path& temp, const std::filesystem::path&) {
        // The store removes its own temporary file after a refused replace, so a copy under
        // another name plays the file that a killed process leaves.
        std::filesystem::copy_file(temp, temp.string() + ".left");
        return false;
    });
    EXPECT_FALSE(crashed.WriteString("setting1.ini", "其它", "买粮", "0"));
    // A second store has nothing cached and must load the file from disk.
    IniStore fresh(dir.Path());
    EXPECT_EQ(fresh.ReadString("setting1.ini", "其它", "买粮"), "1");
}

// Another program holding the file (a scanner, an indexer, a second copy of
// this one) refuses the replace for a while: it is tried again.
struct ScriptedDisk {
    // The three outcomes are set by these two fields before the write; busyReplies counts down as
    // replaces are refused.
    int busyReplies = 0;             // replaces refused as busy before they go through
    bool failHard = false;           // a replace that fails for good
    std::vector<std::string> calls;  // "write", "replace", "pause" in order
    std::string written;             // the bytes of the last temporary file

    // The functions hold a pointer to this object, so it must stay in place and outlive the store
    // that uses them. They do real file work, which lets a test compare what is left in the
    // folder.
    IniFileOps Ops() {
        IniFileOps ops;
        ops.writeNew = [this](const std::filesystem::path& path, std::string_view bytes) {
            calls.push_back("write");
            written = std::string(bytes);
            // The stream is a temporary object, closed at the end of this statement, so the bytes
            // are flushed before the replace renames the file.
            std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            return true;
        };
        ops.replace = [this](const std::filesystem::path& temp, const std::filesystem::path& target) {
            calls.push_back("replace");
            // Tested before the busy count, so a hard failure is reported at the first try.
            if (failHard) return IniReplaceResult::kFailed;
            if (busyReplies > 0) {
                --busyReplies;
                return IniReplaceResult::kBusy;
            }
            std::filesystem::rename(temp, target);
            return IniReplaceResult::kDone;
        };
        ops.pause = [this](std::uint32_t ms) {
            // Nothing sleeps here: the requested time is checked and recorded, so even the case
            // that uses up every attempt runs at once.
            EXPECT_EQ(ms, kIniReplacePauseMs);
            calls.push_back("pause");
        };
        return ops;
    }
};

int FilesIn(const std::filesystem::path& dir) {
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++files;
    return files;
}

TEST(IniStore, BusyReplaceIsTriedAgainAndGivesUpLeavingTheOldFile) {
    struct Case {
        int busy;
        bool failHard;
        bool written;
        // The expected number of replace calls, the successful one included. With 3 busy replies
        // the fourth call goes through, which gives 4.
        int replaces;
    } cases[] = {
        {0, false, true, 1},
        {3, false, true, 4},                                          // held a moment: goes through
        {kIniReplaceAttempts - 1, false, true, kIniReplaceAttempts},  // the last try goes through
        {kIniReplaceAttempts, false, false, kIniReplaceAttempts},     // held throughout: given up
        {0, true, false, 1},                                          // read only and the like: no retry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "busy " << c.busy << " failHard " << c.failHard);
        TempFolder dir;
        dir.WriteBytes("setting1.ini", Utf16File("[其它]\r\n买粮=1\r\n"));
        const std::string before = dir.ReadBytes("setting1.ini");
        ScriptedDisk disk;
        disk.busyReplies = c.busy;
        disk.failHard = c.failHard;
        IniStore store(dir.Path(), disk.Ops());
        EXPECT_EQ(store.WriteString("setting1.ini", "其它", "买粮", "0"), c.written);
        // The temporary file is complete before the first replace, then
        // every further try follows a pause.
        ASSERT_FALSE(disk.calls.empty());
        EXPECT_EQ(disk.calls.front(), "write");
        EXPECT_EQ(std::count(disk.calls.begin(), disk.calls.end(), "replace"), c.replaces);
        // There is one pause between two tries and none after the last, whether that one succeeded
        // or the store gave up.
        EXPECT_EQ(std::count(disk.calls.begin(), disk.calls.end(), "pause"), c.replaces - 1);
        // The calls run write, replace, pause, replace and so on, so replaces sit at odd places
        // and each pause directly after one. With 4 replaces there are 8 calls; the loop ends
        // before the last, at place 7, which has no pause after it.
        for (std::size_t i = 1; i + 1 < disk.calls.size(); i += 2) EXPECT_EQ(disk.calls[i + 1], "pause");
        EXPECT_EQ(dir.ReadBytes("setting1.ini"), c.written ? disk.written : before);
        EXPECT_EQ(FilesIn(dir.Path()), 1) << "no temporary file is left";
        // Without this the read could be answered from memory; now it shows what the file holds.
        store.ClearCache();
        EXPECT_EQ(store.ReadString("setting1.ini", "其它", "买粮"), c.written ? "0" : "1");
    }
}

TEST(IniStore, TemporaryFilesLeftByACrashAreRemovedWhenTheFileIsWritten) {
    TempFolder dir;
    const auto now = std::filesystem::file_time_type::clock::now();
    // Ten minutes past the limit, so a coarse file time cannot bring the age back under it.
    const auto old = now - std::chrono::seconds(kIniStaleTempSeconds + 600);
    // A leftover is removed when three things hold: its name begins with the written file's name
    // and ".~", it ends in ".tmp", and it is older than the limit. The last entry fails on its
    // ending, although it is old and begins the right way.
    struct File {
        const char* name;
        bool old;
        bool kept;
    } files[] = {
        {"setting1.ini.~k3j9.tmp", true, false},  // left by a crash
        {"setting1.ini.~zz01.tmp", false, true},  // may be another copy's write under way
        {"setting2.ini.~k3j9.tmp", true, true},   // another file's: removed when that one is written
        {"setting1.ini.bak", true, true},         // not ours
        {"setting1.ini.~.tmp.keep", true, true},
    };
    for (const File& f : files) {
        dir.WriteBytes(f.name, "left");
        // Writing a file sets its time to now, so the old time has to be set after the write.
        if (f.old) std::filesystem::last_write_time(dir.Path() / f.name, old);
    }
    IniStore store(dir.Path());
    ASSERT_TRUE(store.WriteString(".\\setting1.ini", "其它", "买粮", "1"));
    for (const File& f : files) EXPECT_EQ(std::filesystem::exists(dir.Path() / f.name), f.kept) << f.name;
}

TEST(IniStore, AChangeOnDiskIsSeenAndAFileIsReadOnce) {
    TempFolder dir;
    IniStore store(dir.Path());
    dir.WriteBytes("x.ini", "[a]\nk=1\n");
    EXPECT_EQ(store.ReadString("x.ini", "a", "k"), "1");
    dir.WriteBytes("x.ini", "[a]\nk=22\n");  // size differs
    EXPECT_EQ(store.ReadString("x.ini", "a", "k"), "22");
    // A removed file counts as a change: the cached 22 must not outlive it, and the read falls
    // back to "0".
    std::filesystem::remove(dir.Path() / "x.ini");
    EXPECT_EQ(store.ReadString("x.ini", "a", "k"), "0");
}

TEST(IniStore, ConcurrentWritersLoseNothing) {
    TempFolder dir;
    IniStore store(dir.Path());
    std::vector<std::thread> threads;
    // Four threads write 25 keys each, every thread to its own section of one file. Each write
    // puts the whole file down again, so two writes that started from the same old text would drop
    // one of the keys; the store has to run them one after the other.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&store, t] {
            for (int i = 0; i < 25; ++i)
                store.WriteString("c.ini", "s" + std::to_string(t), "k" + std::to_string(i), std::to_string(i));
        });
    }
    for (auto& th : threads) th.join();
    // The keys must be on disk, not just in the cache that the threads filled.
    store.ClearCache();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(store.ReadNumber("c.ini", "s" + std::to_string(t), "k" + std::to_string(i)), i);
}

TEST(IniStore, DamagedBytesNeverThrow) {
    TempFolder dir;
    IniStore store(dir.Path());
    // The lengths are given because a string built from a plain literal ends at its first NUL
    // byte.
    const std::string damaged[] = {
        std::string("\xFF\xFE[", 3),                    // odd UTF-16 byte count
        std::string("\xFF\xFE\x00\xD8[\x00", 6),        // lone surrogate
        std::string("[\x81\xFF]\n\xFE=\x80\xFF\n", 9),  // broken GBK
        std::string("\0\0\0[a]\0=\0\n", 11),            // NULs
        std::string("[[[]]]==\n=\n[\n]\n;\n"),
    };
    for (const auto& bytes : damaged) {
        dir.WriteBytes("d.ini", bytes);
        // Forgets the previous round's file, so each set of damaged bytes is really loaded.
        store.ClearCache();
        EXPECT_NO_THROW(store.ReadString("d.ini", "a", "b"));
        // Damage must not block later use: the key can still be added, and it reads back from the
        // file that results.
        EXPECT_TRUE(store.WriteString("d.ini", "a", "b", "1"));
        EXPECT_EQ(store.ReadString("d.ini", "a", "b"), "1");
    }
}

TEST(IniStore, ResolvesRelativeFormsAgainstTheBaseDirectory) {
    TempFolder dir;
    IniStore store(dir.Path());
    // Paths compare part by part, so "./config.ini" and "config.ini" are unequal until the dot is
    // removed. Resolve must therefore return the normal form, and one file then has one path
    // however it was spelled.
    EXPECT_EQ(store.Resolve(".\\config.ini"), (dir.Path() / "config.ini").lexically_normal());
    EXPECT_EQ(store.Resolve("./config.ini"), (dir.Path() / "config.ini").lexically_normal());
    EXPECT_EQ(store.Resolve("config.ini"), (dir.Path() / "config.ini").lexically_normal());
}

}  // namespace
}  // namespace zrv
