/*
 * Runs the training table on a Windows list view whose cells hold the current values: Load fills
 * them from the settings, clicks change them, and Save reads their text back. Attach comes first,
 * since the rest works on the list view it sets up. OnNotify turns a mouse click into Click, which
 * either flips a switch or opens a combo box over the cell. That box is a child of the list view,
 * so its messages reach SubclassProc, which copies the choice into the cell and closes the box.
 */
#include "ui/training_grid.h"

#include <algorithm>
#include <array>
#include <vector>

#include "settings/settings_schema.h"
#include "ui/tab_page_common.h"

namespace zrv::ui {

namespace {

// Posted by SubclassProc to its own list view, to close the drop-down after the current message
// has finished.
constexpr UINT kCloseEditor = WM_APP + 0x31;
constexpr UINT_PTR kSubclassId = 0x7A52;
constexpr int kEditorId = 0x7A52;

struct ColumnSpec {
    const wchar_t* header;
    int width;
};
// The order follows the Column enum, as the index serves as the column number. The widths apply
// only until FitColumns replaces them near the end of Attach.
constexpr std::array<ColumnSpec, 5> kColumns = {{
    {L"武将", 50},
    {L"训练时间", 50},
    {L"训练强度", 50},
    {L"转生", 80},
    {L"是否训练", 80},
}};

// Room around a cell's text, and a picture's place (16 pixels and a gap).
constexpr int kLabelMargins = 12;
constexpr int kPictureWidth = 18;

constexpr COLORREF kOddRow = 0xFFFFFF;
constexpr COLORREF kEvenRow = 0xF3EDE8;

// A 16 x 16 check-box picture, empty or ticked.
HBITMAP CheckBoxPicture(bool ticked) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and a bitmap
    // compatible with it would have no colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 16, 16};
    HBRUSH white = CreateSolidBrush(0xFFFFFF);
    FillRect(dc, &all, white);
    DeleteObject(white);
    RECT box{2, 2, 15, 15};
    DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (ticked ? DFCS_CHECKED : 0));
    // The bitmap must be out of the DC before the caller can put it in the image list. The caller
    // owns it and deletes it.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

std::span<const ini::Name> ChoicesOf(int column) {
    if (column == TrainingGrid::kTime) return ini::kTrainingTimes;
    return ini::kTrainingIntensities;
}

}  // namespace

TrainingGrid::~TrainingGrid() {
    if (list_) RemoveWindowSubclass(list_, &TrainingGrid::SubclassProc, kSubclassId);
    if (images_) ImageList_Destroy(images_);
}

void TrainingGrid::Attach(HWND list) {
    list_ = list;
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES);
    images_ = ImageList_Create(16, 16, ILC_COLOR32, 2, 0);
    // The order fixes the picture numbers: 0 is empty and 1 is ticked, the values that Load and
    // Click pass to SetCell.
    for (bool ticked : {false, true}) {
        HBITMAP picture = CheckBoxPicture(ticked);
        ImageList_Add(images_, picture, nullptr);
        DeleteObject(picture);
    }
    ListView_SetImageList(list_, images_, LVSIL_SMALL);
    for (int c = 0; c < static_cast<int>(kColumns.size()); ++c) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        column.fmt = LVCFMT_CENTER;
        column.cx = kColumns[c].width;
        column.pszText = const_cast<wchar_t*>(kColumns[c].header);
        column.iSubItem = c;
        ListView_InsertColumn(list_, c, &column);
    }
    for (int r = 0; r < kRows; ++r) {
        std::wstring label = L"武将" + std::to_wstring(r + 1);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = r;
        item.iImage = I_IMAGENONE;
        item.pszText = label.data();
        ListView_InsertItem(list_, &item);
    }
    // Comes after the rows, so that a vertical scroll bar they cause is already taken off the
    // client width.
    FitColumns();
    SetWindowSubclass(list_, &TrainingGrid::SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

int TrainingGrid::NeededWidth(int column) const {
    // Every text the column can show, and its header.
    std::vector<std::wstring> texts = {kColumns[column].header};
    switch (column) {
        case kGeneral:
            texts.push_back(L"武将" + std::to_wstring(kRows));
            break;
        case kTime:
        case kIntensity:
            for (ini::Name choice : ChoicesOf(column)) texts.push_back(Wide(choice));
            break;
        default:
            for (ini::Name text : {ini::training::kRebirthText, ini::training::kNoRebirthText,
                                   ini::training::kTrainText, ini::training::kNoTrainText})
                texts.push_back(Wide(text));
            break;
    }
    int widest = 0;
    for (const std::wstring& text : texts) widest = std::max(widest, ListView_GetStringWidth(list_, text.c_str()));
    // The label's margins; the first column and the switches also hold a
    // picture's place before the text.
    const bool picture = column == kGeneral || column == kRebirth || column == kTrain;
    return widest + kLabelMargins + (picture ? kPictureWidth : 0);
}

void TrainingGrid::FitColumns() {
    // Each column as wide as its widest text needs (never cut to "武…"); the
    // room left in the grid is shared out, so the five columns fill it.
    const int count = static_cast<int>(kColumns.size());
    std::array<int, kColumns.size()> widths{};
    int total = 0;
    for (int c = 0; c < count; ++c) total += widths[c] = NeededWidth(c);
    RECT client{};
    GetClientRect(list_, &client);
    // With a client width of 403 and 300 needed, 103 pixels are spare: each column gets 20 more
    // and the last one also the remaining 3. If the columns need more than there is, spare is 0
    // and they keep their needed widths.
    const int spare = std::max(0, static_cast<int>(client.right) - total);
    for (int c = 0; c < count; ++c)
        ListView_SetColumnWidth(list_, c, widths[c] + spare / count + (c == count - 1 ? spare % count : 0));
}

// A negative image leaves LVIF_IMAGE out of the mask, so only the text of the cell changes.
void TrainingGrid::SetCell(int row, int column, std::string_view text, int image) {
    std::wstring w = Wide(text);
    LVITEMW item{};
    item.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0);
    item.iItem = row;
    item.iSubItem = column;
    item.pszText = w.data();
    item.iImage = image;
    ListView_SetItem(list_, &item);
}

std::string TrainingGrid::CellText(int row, int column) const {
    // Room for 63 characters and the terminating null; a longer text would come back cut and no
    // longer equal its option in Save.
    wchar_t buffer[64] = {};
    ListView_GetItemText(list_, row, column, buffer, 64);
    return Narrow(buffer);
}

int TrainingGrid::CellImage(int row, int column) const {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iSubItem = column;
    if (!ListView_GetItem(list_, &item)) return -1;
    return item.iImage;
}

void TrainingGrid::Load(const IniSnapshot& f) {
    // A drop-down left open could later write its old choice over the loaded value. Closing it
    // commits that choice first, and the loop below then overwrites the cell.
    CloseEditor();
    for (int r = 0; r < kRows; ++r) {
        std::string section = section_(r + 1);
        SetCell(r, kGeneral, "武将" + std::to_string(r + 1));
        // The first option that reads "1"; none: the column's default.
        auto firstChosen = [&](std::span<const ini::Name> options, ini::Name fallback) {
            for (ini::Name option : options) {
                if (f.ReadString(section, option) == "1") return option;
            }
            return fallback;
        };
        SetCell(r, kTime, firstChosen(ini::kTrainingTimes, ini::kTrainingTimes[2]));
        SetCell(r, kIntensity, firstChosen(ini::kTrainingIntensities, ini::kTrainingIntensities[0]));
        bool rebirth = f.ReadString(section, ini::training::kRebirth) == "1";
        SetCell(r, kRebirth, rebirth ? ini::training::kRebirthText : ini::training::kNoRebirthText, rebirth ? 1 : 0);
        bool train = f.ReadString(section, ini::training::kTrain) == "1";
        SetCell(r, kTrain, train ? ini::training::kTrainText : ini::training::kNoTrainText, train ? 1 : 0);
    }
}

// Takes the values from the cells. An open drop-down need not be closed, because each selection
// change has already been copied into its cell.
void TrainingGrid::Save(IniBatch& b) const {
    for (int r = 0; r < kRows; ++r) {
        std::string section = section_(r + 1);
        std::string time = CellText(r, kTime), intensity = CellText(r, kIntensity);
        // Every option is written, "1" when the cell shows its text: the two
        // "无效" options both write the key "无效".
        for (ini::Name option : ini::kTrainingTimes) b.Write(section, option, time == option ? "1" : "0");
        // The "0" for options not shown clears an earlier choice; Load takes the first "1" it
        // meets and could otherwise pick the old one.
        for (ini::Name option : ini::kTrainingIntensities) b.Write(section, option, intensity == option ? "1" : "0");
        ini::WriteFlag(b, section, ini::training::kRebirth, CellText(r, kRebirth) == ini::training::kRebirthText);
        ini::WriteFlag(b, section, ini::training::kTrain, CellText(r, kTrain) == ini::training::kTrainText);
    }
}

void TrainingGrid::Click(int row, int column) {
    if (row < 0 || row >= kRows) return;
    CloseEditor();
    if (column == kRebirth) {
        // The cell's text is the state: the switch goes on unless it already shows the "on" text.
        // Text and picture are set together to stay in step.
        bool on = CellText(row, column) != ini::training::kRebirthText;
        SetCell(row, column, on ? ini::training::kRebirthText : ini::training::kNoRebirthText, on ? 1 : 0);
    } else if (column == kTrain) {
        bool on = CellText(row, column) != ini::training::kTrainText;
        SetCell(row, column, on ? ini::training::kTrainText : ini::training::kNoTrainText, on ? 1 : 0);
    } else if (column == kTime || column == kIntensity) {
        OpenEditor(row, column);
    }
}

void TrainingGrid::OpenEditor(int row, int column) {
    RECT cell{};
    if (!ListView_GetSubItemRect(list_, row, column, LVIR_BOUNDS, &cell)) return;
    // The height of 160 covers the dropped list too, not just the cell. The list view is the
    // parent, so the cell's coordinates fit and WM_COMMAND reaches SubclassProc.
    editor_ =
        CreateWindowExW(0, WC_COMBOBOXW, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, cell.left,
                        cell.top, cell.right - cell.left, 160, list_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditorId)), GetModuleHandleW(nullptr), nullptr);
    if (!editor_) return;
    SendMessageW(editor_, WM_SETFONT, SendMessageW(list_, WM_GETFONT, 0, 0), FALSE);
    editRow_ = row;
    editColumn_ = column;
    std::string current = CellText(row, column);
    std::span<const ini::Name> choices = ChoicesOf(column);
    // Stays -1 if the cell's text is none of the choices; CB_SETCURSEL then leaves the box without
    // a selection.
    int selected = -1;
    for (size_t i = 0; i < choices.size(); ++i) {
        std::wstring w = Wide(choices[i]);
        // The box has no CBS_SORT, so the strings keep this order and a list index is also an
        // index into choices, which CommitEditor relies on.
        SendMessageW(editor_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
        if (selected < 0 && current == choices[i]) selected = static_cast<int>(i);
    }
    SendMessageW(editor_, CB_SETCURSEL, selected, 0);
    SetFocus(editor_);
}

// Copies the selection into the cell without closing the box. CB_ERR is -1, so with nothing
// selected the cell keeps its text.
void TrainingGrid::CommitEditor() {
    if (!editor_) return;
    int sel = static_cast<int>(SendMessageW(editor_, CB_GETCURSEL, 0, 0));
    std::span<const ini::Name> choices = ChoicesOf(editColumn_);
    if (sel >= 0 && sel < static_cast<int>(choices.size())) SetCell(editRow_, editColumn_, choices[sel]);
}

void TrainingGrid::CloseEditor() {
    if (!editor_) return;
    CommitEditor();
    HWND editor = editor_;
    // Cleared before DestroyWindow, which can send notifications to the list view while it runs;
    // SubclassProc then finds no editor and does not act on them.
    editor_ = nullptr;
    DestroyWindow(editor);
}

bool TrainingGrid::OnNotify(NMHDR* header, LRESULT* result) {
    if (!list_ || header->hwndFrom != list_) return false;
    switch (header->code) {
        case NM_CLICK: {
            auto* activate = reinterpret_cast<NMITEMACTIVATE*>(header);
            LVHITTESTINFO hit{};
            hit.pt = activate->ptAction;
            ListView_SubItemHitTest(list_, &hit);
            Click(hit.iItem, hit.iSubItem);
            *result = 0;
            return true;
        }
        case NM_CUSTOMDRAW: {
            auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
            // The list view reports single items only if the answer to the first stage asks for
            // it. dwItemSpec is the row counted from 0, so row 0 is white and row 1 tinted.
            if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
                *result = CDRF_NOTIFYITEMDRAW;
            } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
                draw->clrTextBk = (draw->nmcd.dwItemSpec % 2) ? kEvenRow : kOddRow;
                *result = CDRF_DODEFAULT;
            } else {
                *result = CDRF_DODEFAULT;
            }
            return true;
        }
        case LVN_ENDLABELEDITW:
            // The general's label may be edited; it is not stored.
            *result = TRUE;
            return true;
        default:
            return false;
    }
}

LRESULT CALLBACK TrainingGrid::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<TrainingGrid*>(data);
    switch (msg) {
        case WM_COMMAND:
            if (self->editor_ && reinterpret_cast<HWND>(lp) == self->editor_) {
                switch (HIWORD(wp)) {
                    case CBN_SELCHANGE:
                    case CBN_SELENDOK:
                        self->CommitEditor();
                        break;
                    case CBN_KILLFOCUS:
                        // Not from inside the drop-down's own notification.
                        PostMessageW(hwnd, kCloseEditor, 0, 0);
                        break;
                    default:
                        break;
                }
                return 0;
            }
            break;
        case kCloseEditor:
            self->CloseEditor();
            return 0;
        // Scrolling would move the cell away from under the box. The message still goes on, so the
        // list view scrolls.
        case WM_VSCROLL:
        case WM_HSCROLL:
        case WM_MOUSEWHEEL:
            self->CloseEditor();
            break;
        case WM_DESTROY:
            // Windows destroys the child box together with the list view, so the handle is only
            // dropped.
            self->editor_ = nullptr;
            break;
        default:
            break;
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace zrv::ui
