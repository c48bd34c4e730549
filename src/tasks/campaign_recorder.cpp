/*
 * Turns what the stage map shows into recorded signatures: a reading is taken and trimmed, checked
 * against the tables in memory, written through the store, and entered in memory last.
 * RecordStageTitles repeats that path stage by stage, with the caller's callback bringing up each
 * picture first. The outcome keeps the verdict of the check apart from the fate of the write, and
 * the player's line of text is built from both.
 */
#include "tasks/campaign_recorder.h"

#include "recognition/numbers.h"
#include "settings/signature_file.h"
#include "tasks/campaign.h"

namespace zrv {

std::string ReadForRecording(GameSurface& s, RecordedTable table) {
    const ColumnSignature reading =
        table == RecordedTable::StageMapModeSignatures ? ReadModeButton(s) : ReadCurrentTitle(s);
    return TrimSignature(reading);
}

RecordingOutcome StoreRecording(const IniStore& store, RecordedTables& tables, RecordedTable table, int index,
                                int variant, const std::string& reading) {
    RecordingOutcome out;
    out.status = tables.Check(table, index, variant, reading, &out.holder);
    if (out.status != RecordStatus::Stored) return out;
    out.written = WriteSignatureEntry(store, table, index, variant, reading);
    // Memory changes only after the file write succeeded. A failed write returns Stored with
    // written false and leaves the entry in memory as it was.
    if (out.written) tables.Set(table, index, variant, reading);
    return out;
}

std::vector<std::string> RecordStageTitles(GameSurface& s, const IniStore& store, RecordedTables& tables, int variants,
                                           const std::function<void(int stage, int variant)>& show) {
    std::vector<std::string> refused;
    const RecordedTableShape& shape = ShapeOf(RecordedTable::StageTitleSignatures);
    for (int variant = 1; variant <= variants && variant <= shape.variants; ++variant) {
        // Variants count from 1 but filled is indexed from 0, so variant 2 takes its number of
        // stages from filled[1].
        for (int stage = 0; stage < shape.filled[static_cast<std::size_t>(variant - 1)]; ++stage) {
            show(stage, variant);
            const std::string reading = ReadForRecording(s, RecordedTable::StageTitleSignatures);
            const RecordingOutcome out =
                StoreRecording(store, tables, RecordedTable::StageTitleSignatures, stage, variant, reading);
            if (out.status != RecordStatus::Stored || !out.written)
                refused.push_back(DescribeRecording(RecordedTable::StageTitleSignatures, stage, variant, out));
        }
    }
    return refused;
}

std::string DescribeRecording(RecordedTable table, int index, int variant, const RecordingOutcome& outcome) {
    std::string line = std::string(ShapeOf(table).name) + " " + SignatureKey(index, variant) + ": ";
    if (outcome.status == RecordStatus::Stored)
        return line + (outcome.written ? "recorded" : "not recorded: the signature file cannot be written");
    line += "refused, " + std::string(RecordStatusText(outcome.status));
    if (outcome.status == RecordStatus::Duplicate) line += " (index " + std::to_string(outcome.holder) + ")";
    return line;
}

}  // namespace zrv
