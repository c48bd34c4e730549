// The recorder of the game's unrecorded artwork: with the stage map open, it
// reads the current title (or the mode button) exactly as the stage map's
// routines read it, trims it, and stores it under a table, an index and a
// variant, in the signature data file and in the tables in memory.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "recognition/recorded_tables.h"
#include "surface/game_surface.h"

namespace zrv {

class IniStore;

// The reading an entry of `table` is recorded from, trimmed: the current
// stage title for StageTitleSignatures, the mode button for
// StageMapModeSignatures. Blank when nothing readable shows.
std::string ReadForRecording(GameSurface& s, RecordedTable table);

struct RecordingOutcome {
    RecordStatus status = RecordStatus::Blank;
    int holder = -1;       // the other index holding the value (Duplicate)
    bool written = false;  // the data file was written
};

// Stores a reading (as ReadForRecording gave it) in `tables` and in the
// data file of `store`. A blank reading, a value that another index of the
// table already holds, or an index or variant the table does not have is
// refused and nothing is written. A stored entry whose file write failed
// keeps `written` false.
RecordingOutcome StoreRecording(const IniStore& store, RecordedTables& tables, RecordedTable table, int index,
                                int variant, const std::string& reading);

// Records every stage title the game shows, variants 1 ... `variants`: for
// each stage and variant, `show` brings up the stage map showing it, then the
// title is read and stored as above. One line per entry not stored.
std::vector<std::string> RecordStageTitles(GameSurface& s, const IniStore& store, RecordedTables& tables, int variants,
                                           const std::function<void(int stage, int variant)>& show);

// One line for the player: what was stored, or why not.
std::string DescribeRecording(RecordedTable table, int index, int variant, const RecordingOutcome& outcome);

}  // namespace zrv
