/*
 * Checks how a title or a button on the screen becomes a recorded signature. Column heights are
 * painted into a reading rectangle, ReadForRecording turns them into a string of digits, and
 * StoreRecording either puts that string into the tables and the signature file or refuses it. The
 * tests then look at the outcome, the tables in memory and the file read back, which have to
 * agree. Each test gets a temporary folder and empty tables of its own.
 */
#include "tasks/campaign_recorder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "settings/ini_store.h"
#include "settings/signature_file.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"
#include "tasks/campaign.h"

namespace zrv {
namespace {

class RecorderTest : public ::testing::Test, public testing::EngineFixture {
protected:
    RecorderTest() { ClearScreen(); }
    // A title of the current-title rectangle: its columns from x 450 on.
    void ShowTitle(const std::vector<int>& columns) {
        const ReadingRect& r = stage_map::CurrentTitle;
        // Wipes the whole rectangle first, so that a title shown earlier leaves no columns behind.
        sim.Fill(r.x, r.y, r.x + r.w, r.y + r.h, 0x101010);
        sim.PaintColumns(r.x + 10, r.y + 1, columns, r.colour);
    }
    // Tells only whether the file exists. The error_code overload reports a failed look-up as
    // absent instead of throwing.
    std::string FileText() const {
        std::error_code ec;
        return std::filesystem::exists(dir / "signatures.ini", ec) ? "exists" : "";
    }

    // The order of these members matters: dir takes its path from folder, and store is built on
    // dir.
    zrv::testing::TempFolder folder{"recorder"};
    const std::filesystem::path dir = folder.Path();
    IniStore store{dir};
    RecordedTables tables;
};

TEST_F(RecorderTest, StoresTheTrimmedTitleInTheFileAndTheTables) {
    ShowTitle({3, 5, 0, 7, 12, 2});
    const std::string reading = ReadForRecording(ctx.surface, RecordedTable::StageTitleSignatures);
    // Heights are written one after another, so the six columns 3, 5, 0, 7, 12, 2 give seven
    // digits, the 12 taking two. The blank columns around the title are trimmed, the empty one
    // inside it stays.
    EXPECT_EQ(reading, "3507122");
    const RecordingOutcome out = StoreRecording(store, tables, RecordedTable::StageTitleSignatures, 19, 2, reading);
    EXPECT_EQ(out.status, RecordStatus::Stored);
    EXPECT_TRUE(out.written);
    // Zeros at either end of a live reading do not count, so this matches the trimmed entry
    // 3507122.
    EXPECT_EQ(FindStageTitle(tables, "000350712200"), 19);
    const SignatureFileLoad load = LoadSignatureFile(store);
    EXPECT_TRUE(load.problems.empty());
    EXPECT_EQ(load.tables.Entry(RecordedTable::StageTitleSignatures, 19, 2), "3507122");
    EXPECT_EQ(DescribeRecording(RecordedTable::StageTitleSignatures, 19, 2, out),
              "StageTitleSignatures 19.2: recorded");
}

TEST_F(RecorderTest, RefusesABlankReadingAndAValueAnotherIndexHolds) {
    // Nothing in the title rectangle (the stage map is not open).
    const std::string blank = ReadForRecording(ctx.surface, RecordedTable::StageTitleSignatures);
    RecordingOutcome out = StoreRecording(store, tables, RecordedTable::StageTitleSignatures, 3, 1, blank);
    EXPECT_EQ(out.status, RecordStatus::Blank);
    EXPECT_FALSE(out.written);
    EXPECT_EQ(FileText(), "") << "nothing is written";

    ShowTitle({4, 4, 1, 9});
    const std::string title = ReadForRecording(ctx.surface, RecordedTable::StageTitleSignatures);
    ASSERT_EQ(StoreRecording(store, tables, RecordedTable::StageTitleSignatures, 3, 1, title).status,
              RecordStatus::Stored);
    out = StoreRecording(store, tables, RecordedTable::StageTitleSignatures, 4, 2, title);
    EXPECT_EQ(out.status, RecordStatus::Duplicate);
    EXPECT_EQ(out.holder, 3);
    EXPECT_FALSE(out.written);
    EXPECT_EQ(tables.Entry(RecordedTable::StageTitleSignatures, 4, 2), "");
    // The refusal must reach neither the tables nor the file, so both are checked.
    EXPECT_EQ(LoadSignatureFile(store).tables.Entry(RecordedTable::StageTitleSignatures, 4, 2), "");
    EXPECT_EQ(DescribeRecording(RecordedTable::StageTitleSignatures, 4, 2, out),
              "StageTitleSignatures 4.2: refused, another index already holds this value (index 3)");
    // The same index in another variant may hold it.
    EXPECT_EQ(StoreRecording(store, tables, RecordedTable::StageTitleSignatures, 3, 2, title).status,
              RecordStatus::Stored);
}

TEST_F(RecorderTest, TheModeButtonIsReadWhereTheStageMapReadsIt) {
    const ReadingRect& r = stage_map::ModeButtonReading;
    sim.PaintColumns(r.x + 3, r.y, {2, 6, 6, 2}, 0xFFFFFF);
    EXPECT_EQ(ReadForRecording(ctx.surface, RecordedTable::StageMapModeSignatures), "2662");
    // The mode button lies outside the title rectangle, which is empty here. An empty rectangle
    // reads as 0, not as an empty string.
    EXPECT_EQ(ReadForRecording(ctx.surface, RecordedTable::StageTitleSignatures), "0");
}

}  // namespace
}  // namespace zrv
