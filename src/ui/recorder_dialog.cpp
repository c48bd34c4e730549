/*
 * Stores one signature read from the game surface in one slot of a recorded table. OnInit fills
 * the table list, then the index and variant lists, then takes a reading; choosing another table
 * repeats the last two steps. OK stores the reading kept in value_, not the text in the value box.
 * The shared tables are replaced only after the store reports the entry as both accepted and
 * written.
 */
#include "ui/recorder_dialog.h"

#include "recognition/numbers.h"
#include "recognition/tables.h"
#include "settings/ini_store.h"
#include "tasks/campaign_recorder.h"
#include "ui/resource.h"
#include "ui/tab_page_common.h"

namespace zrv::ui {

namespace {

// With no selection this falls back to position 0, so callers can use the result as an index
// directly.
int Selected(HWND dialog, int id) {
    const LRESULT i = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
    return i == CB_ERR ? 0 : static_cast<int>(i);
}

void AddItem(HWND dialog, int id, const std::string& text) {
    SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
}

// What a table holds, in the player's words, then its section in the data
// file.
std::string TableLabel(const RecordedTableShape& shape) {
    const std::string section = "（" + std::string(shape.name) + "）";
    switch (shape.id) {
        case RecordedTable::StageTitleSignatures:
            return "关卡标题" + section;
        case RecordedTable::StageMapModeSignatures:
            return "地图模式按钮" + section;
    }
    return std::string(shape.name);
}

// Why OK stored nothing, in the player's words.
std::wstring Refusal(const RecordingOutcome& out) {
    switch (out.status) {
        // Only an accepted entry whose write failed gets here, because OnConfirm closes the dialog
        // when `written` is true.
        case RecordStatus::Stored:
            return L"无法写入 signatures.ini：没有保存。";
        case RecordStatus::Blank:
            return L"没有读到内容：请先打开副本地图。";
        case RecordStatus::Duplicate:
            return L"序号 " + std::to_wstring(out.holder) + L" 已经记录了这个值：没有保存。";
        case RecordStatus::OutOfRange:
            return L"这个序号的这个变体不记录：没有保存。";
        case RecordStatus::NotDigits:
            return L"读取值不是签名：没有保存。";
    }
    return L"没有保存。";
}

}  // namespace

INT_PTR RecorderDialog::DoModal(HWND owner) {
    return RunModal(owner, IDD_RECORDER);
}

RecordedTable RecorderDialog::Table() const {
    // The list position doubles as the array index, so the list has to keep the order in which
    // OnInit added the shapes.
    return RecordedTableShapes()[static_cast<std::size_t>(Selected(hwnd_, IDC_RECORDER_TABLE))].id;
}

void RecorderDialog::OnInit() {
    for (const RecordedTableShape& shape : RecordedTableShapes()) AddItem(hwnd_, IDC_RECORDER_TABLE, TableLabel(shape));
    SendDlgItemMessageW(hwnd_, IDC_RECORDER_TABLE, CB_SETCURSEL, 0, 0);
    FillIndexes();
    ReadValue();
}

void RecorderDialog::FillIndexes() {
    const RecordedTableShape& shape = ShapeOf(Table());
    SendDlgItemMessageW(hwnd_, IDC_RECORDER_INDEX, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessageW(hwnd_, IDC_RECORDER_VARIANT, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < shape.entries; ++i) {
        std::string text = std::to_string(i);
        // Reads kStageNames[i] for every entry of this table, so the name array must have at least
        // shape.entries elements.
        if (shape.id == RecordedTable::StageTitleSignatures) text += " " + std::string(kStageNames[i]);
        AddItem(hwnd_, IDC_RECORDER_INDEX, text);
    }
    for (int v = 1; v <= shape.variants; ++v) AddItem(hwnd_, IDC_RECORDER_VARIANT, std::to_string(v));
    SendDlgItemMessageW(hwnd_, IDC_RECORDER_INDEX, CB_SETCURSEL, 0, 0);
    SendDlgItemMessageW(hwnd_, IDC_RECORDER_VARIANT, CB_SETCURSEL, 0, 0);
}

void RecorderDialog::ReadValue() {
    value_ = ReadForRecording(surface_, Table());
    const bool blank = IsBlankSignature(value_);
    // The temporary string from Wide lives until the whole call ends, so its pointer stays valid
    // while the text is set.
    SetDlgItemTextW(hwnd_, IDC_RECORDER_VALUE, blank ? L"" : Wide(value_).c_str());
    SetStatus(blank ? L"没有读到内容：请先打开副本地图。" : L"已读取。按“确定”保存。");
}

void RecorderDialog::SetStatus(const std::wstring& text) {
    SetDlgItemTextW(hwnd_, IDC_RECORDER_STATUS, text.c_str());
}

void RecorderDialog::OnConfirm() {
    const RecordedTable table = Table();
    const int index = Selected(hwnd_, IDC_RECORDER_INDEX);
    // Variants are listed from 1 while positions start at 0: the third item, position 2, is
    // variant 3.
    const int variant = Selected(hwnd_, IDC_RECORDER_VARIANT) + 1;
    // Work on a copy, so a refused or unwritten entry leaves the tables the rest of the program
    // uses unchanged.
    RecordedTables updated = *tables_.Get();
    const RecordingOutcome out = StoreRecording(store_, updated, table, index, variant, value_);
    if (out.status == RecordStatus::Stored && out.written) {
        tables_.Set(std::make_shared<const RecordedTables>(std::move(updated)));
        EndDialog(hwnd_, IDOK);
        return;
    }
    // Refused or not written: the dialog stays open with what it read.
    SetStatus(Refusal(out));
}

bool RecorderDialog::OnCommand(int id, int code) {
    switch (id) {
        case IDOK:
            OnConfirm();
            return true;
        case IDC_RECORDER_READ:
            ReadValue();
            return true;
        case IDC_RECORDER_TABLE:
            // Other notifications of the list, such as its opening or closing, count as handled
            // but must not reset the index and variant already chosen.
            if (code == CBN_SELCHANGE) {
                FillIndexes();
                ReadValue();
            }
            return true;
        default:
            return ModalDialog::OnCommand(id, code);
    }
}

}  // namespace zrv::ui
