/*
 * Checks the digit signatures that can be recorded over the compiled-in tables: RecordedTables
 * holds and validates them, LoadSignatureFile fills it from signatures.ini, and
 * WriteSignatureEntry saves one entry back. An entry is addressed by an index counted from 0 and a
 * variant counted from 1, written in the file as index.variant. Refused entries leave the tables
 * as they were, and the loader collects a message for each problem instead of stopping.
 */
#include "settings/signature_file.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "recognition/tables.h"
#include "settings/ini_store.h"
#include "support/temp_folder.h"

namespace zrv {
namespace {

// Without the zeros at both ends these read 234565432 and 3445443, which is the form compared when
// looking for a match or a duplicate.
constexpr std::string_view kTitle5 = "00023456543200";
constexpr std::string_view kTitle6 = "0003445443";

TEST(RecordedTables, CompiledInValuesAreTheDefaults) {
    const RecordedTables t;
    EXPECT_EQ(t.Entry(RecordedTable::StageTitleSignatures, 0, 1), kStageTitleSignatures[0][0]);
    EXPECT_EQ(t.Entry(RecordedTable::StageTitleSignatures, 5, 1), "");
    EXPECT_EQ(t.Entry(RecordedTable::StageMapModeSignatures, 1, 1), "0000237293554560011226446221100000");
    ASSERT_EQ(t.Variants(RecordedTable::StageTitleSignatures).size(), 4u);
    for (const SignatureTable& v : t.Variants(RecordedTable::StageTitleSignatures)) EXPECT_EQ(v.size(), 55u);
    EXPECT_EQ(t.Variants(RecordedTable::StageMapModeSignatures).size(), 1u);
}

TEST(RecordedTables, SetRefusesWhatCannotBeAnEntry) {
    struct Case {
        const char* name;
        RecordedTable table;
        int index, variant;
        std::string value;
        RecordStatus expected;
    };
    const std::string stage0(kStageTitleSignatures[0][0]);
    // Duplicates are judged by trimmed digits against other indexes, even across variants: stage
    // 0's title with extra zeros is refused at index 7 of variant 2, yet accepted at index 0 of
    // variant 2 because the stage is the same. The range depends on the variant too: index 54 is
    // valid in variant 2, while 49 is already too high in variant 3.
    const std::vector<Case> cases = {
        {"a new title", RecordedTable::StageTitleSignatures, 5, 1, std::string(kTitle5), RecordStatus::Stored},
        {"the same index in another variant", RecordedTable::StageTitleSignatures, 0, 2, stage0, RecordStatus::Stored},
        {"another index holds it (trimmed)", RecordedTable::StageTitleSignatures, 7, 2, "00" + stage0 + "0",
         RecordStatus::Duplicate},
        {"blank", RecordedTable::StageTitleSignatures, 5, 1, "0000", RecordStatus::Blank},
        {"empty", RecordedTable::StageTitleSignatures, 5, 1, "", RecordStatus::Blank},
        {"not digits", RecordedTable::StageTitleSignatures, 5, 1, "12a4", RecordStatus::NotDigits},
        {"variant 3 has no side stages", RecordedTable::StageTitleSignatures, 49, 3, "123", RecordStatus::OutOfRange},
        {"variant 2 has them", RecordedTable::StageTitleSignatures, 54, 2, "123", RecordStatus::Stored},
        {"stage 55", RecordedTable::StageTitleSignatures, 55, 1, "123", RecordStatus::OutOfRange},
        {"variant 0", RecordedTable::StageTitleSignatures, 1, 0, "123", RecordStatus::OutOfRange},
        {"variant 5", RecordedTable::StageTitleSignatures, 1, 5, "123", RecordStatus::OutOfRange},
        {"mode table has one variant", RecordedTable::StageMapModeSignatures, 0, 2, "123", RecordStatus::OutOfRange},
        {"mode 0 repeats mode 1", RecordedTable::StageMapModeSignatures, 0, 1, "2372935545600112264462211",
         RecordStatus::Duplicate},
    };
    for (const Case& c : cases) {
        // Fresh tables for each case, so an entry stored by one cannot turn another into a
        // duplicate.
        RecordedTables t;
        // Starts at a value Set is not expected to report, so the -1 checked after a store must
        // have been written by Set.
        int holder = -2;
        EXPECT_EQ(t.Set(c.table, c.index, c.variant, c.value, &holder), c.expected) << c.name;
        if (c.expected == RecordStatus::Stored) {
            // Entries are kept as given, outer zeros included; trimming serves comparison only.
            EXPECT_EQ(t.Entry(c.table, c.index, c.variant), c.value) << c.name;
            EXPECT_EQ(holder, -1) << c.name;
        } else {
            EXPECT_EQ(t.Entry(c.table, c.index, c.variant), RecordedTables().Entry(c.table, c.index, c.variant))
                << c.name << ": nothing changes";
        }
        if (c.expected == RecordStatus::Duplicate) {
            // On a duplicate the holder is the index that already has the signature, so it cannot
            // be negative.
            EXPECT_GE(holder, 0) << c.name;
        }
    }
}

TEST(RecordedTables, CopiesAreIndependentAndLookupsSeeTheirOwnValues) {
    RecordedTables a;
    ASSERT_EQ(a.Set(RecordedTable::StageTitleSignatures, 5, 1, kTitle5), RecordStatus::Stored);
    // The copy takes title 5 along, and what is set on it afterwards must not show up in the
    // source.
    RecordedTables b = a;
    ASSERT_EQ(b.Set(RecordedTable::StageTitleSignatures, 6, 2, kTitle6), RecordStatus::Stored);
    EXPECT_EQ(FindSignatureInVariants(a.Variants(RecordedTable::StageTitleSignatures), "0" + std::string(kTitle6),
                                      SignatureRule::TrimmedExact),
              -1);
    int variant = -1;
    EXPECT_EQ(FindSignatureInVariants(b.Variants(RecordedTable::StageTitleSignatures), kTitle6,
                                      SignatureRule::TrimmedExact, &variant),
              6);
    // The reported variant is a position counted from 0, so the entry set in variant 2 comes back
    // as 1.
    EXPECT_EQ(variant, 1);
    EXPECT_EQ(
        FindSignatureInVariants(b.Variants(RecordedTable::StageTitleSignatures), kTitle5, SignatureRule::TrimmedExact),
        5);
    // An empty entry never matches, not even a failed (empty) reading.
    EXPECT_EQ(FindSignatureInVariants(b.Variants(RecordedTable::StageTitleSignatures), "", SignatureRule::TrimmedExact),
              -1);
}

class SignatureFileTest : public ::testing::Test {
protected:
    SignatureFileLoad Load(const std::string& text) {
        dir.WriteBytes("signatures.ini", text);
        // Makes the store read the bytes just written rather than a remembered copy.
        store.ClearCache();
        return LoadSignatureFile(store);
    }
    zrv::testing::TempFolder dir{"signatures"};
    IniStore store{dir.Path()};
};

TEST_F(SignatureFileTest, MissingFileGivesTheCompiledInValuesAndNoProblem) {
    const SignatureFileLoad load = LoadSignatureFile(store);
    EXPECT_FALSE(load.found);
    EXPECT_TRUE(load.problems.empty());
    EXPECT_EQ(load.tables.Entry(RecordedTable::StageTitleSignatures, 0, 1), kStageTitleSignatures[0][0]);
}

TEST_F(SignatureFileTest, EntriesOverrideAndFillTheDefaults) {
    // Spaces around key and value and the quotes around a value are dropped, but the outer zeros
    // of a signature stay.
    const SignatureFileLoad load = Load(
        "; recorded titles\r\n"
        "[StageTitleSignatures]\r\n"
        "0.1=00012321000\r\n"
        " 5.1 = 00023456543200 \r\n"
        "54.2=\"0003445443\"\r\n"
        "[StageMapModeSignatures]\r\n"
        "1.1=111\r\n");
    EXPECT_TRUE(load.found);
    // front() is evaluated only when the check fails, so an empty list is never asked for its
    // first element.
    EXPECT_TRUE(load.problems.empty()) << load.problems.front();
    const RecordedTables& t = load.tables;
    EXPECT_EQ(t.Entry(RecordedTable::StageTitleSignatures, 0, 1), "00012321000");
    EXPECT_EQ(t.Entry(RecordedTable::StageTitleSignatures, 5, 1), kTitle5);
    EXPECT_EQ(t.Entry(RecordedTable::StageTitleSignatures, 54, 2), kTitle6);
    EXPECT_EQ(t.Entry(RecordedTable::StageMapModeSignatures, 1, 1), "111");
    EXPECT_EQ(t.Entry(RecordedTable::StageMapModeSignatures, 0, 1), kStageMapModeSignatures[0]);
}

TEST_F(SignatureFileTest, EachMalformedEntryIsReportedOnceAndIgnored) {
    const SignatureFileLoad load = Load(
        "[StageTitleSignatures]\n"
        "5.1=00023456543200\n"
        "6.1=12x4\n"         // not digits
        "7.1=000\n"          // blank
        "8.1=\n"             // empty
        "9=123\n"            // no variant
        "49.3=123\n"         // variant 3 has no side stages
        "55.1=123\n"         // no stage 55
        "10.1=0234565432\n"  // stage 5's title, trimmed
        "5.1=999\n"          // given before
        "a line without a value\n"
        "[LevyEvents]\n"  // not a table of this file
        "0.1=123\n"
        "1.1=456\n"
        "[StageMapModeSignatures]\n"
        "0.1=777\n");
    // The LevyEvents section counts as one problem although it has two entries.
    ASSERT_EQ(load.problems.size(), 10u);
    const std::vector<std::string> mentions = {"6.1",  "7.1",  "8.1", "9",      "49.3",
                                               "55.1", "10.1", "5.1", "a line", "LevyEvents"};
    // Message i must name entry i, so this also fixes the order of the reports to that of the
    // file.
    for (std::size_t i = 0; i < mentions.size(); ++i)
        EXPECT_NE(load.problems[i].find(mentions[i]), std::string::npos) << load.problems[i];
    // Entry 10.1 trims to 234565432, the title already loaded for stage 5, and the message has to
    // name that holder.
    EXPECT_NE(load.problems[6].find("index 5"), std::string::npos) << load.problems[6];
    const RecordedTables& t = load.tables;
    EXPECT_EQ(t.Entry(RecordedTable::StageTitleSignatures, 5, 1), kTitle5) << "the first occurrence counts";
    for (int stage : {6, 7, 8, 9, 10}) EXPECT_EQ(t.Entry(RecordedTable::StageTitleSignatures, stage, 1), "");
    EXPECT_EQ(t.Entry(RecordedTable::StageMapModeSignatures, 0, 1), "777") << "later sections still load";
}

TEST_F(SignatureFileTest, WrittenEntriesLoadBackAndKeepTheRestOfTheFile) {
    dir.WriteBytes("signatures.ini", "; mine\r\n[StageTitleSignatures]\r\n3.1=333\r\n");
    store.ClearCache();
    // Entry 18.2 joins a section that is already there, while the next write needs one the file
    // does not have yet.
    ASSERT_TRUE(WriteSignatureEntry(store, RecordedTable::StageTitleSignatures, 18, 2, "1818"));
    ASSERT_TRUE(WriteSignatureEntry(store, RecordedTable::StageMapModeSignatures, 0, 1, "4444"));
    // The cache is not cleared between writing and loading, so the store has to show its own
    // writes.
    const SignatureFileLoad load = LoadSignatureFile(store);
    EXPECT_TRUE(load.problems.empty());
    EXPECT_EQ(load.tables.Entry(RecordedTable::StageTitleSignatures, 3, 1), "333");
    EXPECT_EQ(load.tables.Entry(RecordedTable::StageTitleSignatures, 18, 2), "1818");
    EXPECT_EQ(load.tables.Entry(RecordedTable::StageMapModeSignatures, 0, 1), "4444");
    EXPECT_EQ(SignatureKey(18, 2), "18.2");
}

}  // namespace
}  // namespace zrv
