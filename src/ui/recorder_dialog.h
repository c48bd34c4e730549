// "记录关卡标题": records a stage title (or the stage map's mode button) from
// the game with the stage map open. It shows the table, the index, the
// variant and the value read, and writes the entry to signatures.ini only on
// OK; a blank reading or a value another index already holds is refused.
#pragma once

#include <windows.h>

#include <string>

#include "recognition/recorded_tables.h"
#include "surface/game_surface.h"
#include "ui/modal_dialog.h"

namespace zrv {
class IniStore;
}

namespace zrv::ui {

class RecorderDialog : public ModalDialog {
public:
    RecorderDialog(GameSurface& surface, const IniStore& store, RecordedTablesHolder& tables)
        : surface_(surface), store_(store), tables_(tables) {}
    // Modal over `owner`; IDOK when an entry was recorded.
    INT_PTR DoModal(HWND owner);

private:
    void OnInit() override;
    bool OnCommand(int id, int code) override;
    RecordedTable Table() const;
    void FillIndexes();
    void ReadValue();
    void OnConfirm();
    void SetStatus(const std::wstring& text);

    GameSurface& surface_;
    const IniStore& store_;
    RecordedTablesHolder& tables_;
    std::string value_;
};

}  // namespace zrv::ui
