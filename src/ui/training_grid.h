// The training grid of generals (page one) and of the navy (page three): a
// report list view with 30 rows and five columns — the general's label, the
// training time and intensity chosen in an in-place drop-down, and the
// rebirth and training switches shown as check-box pictures that toggle on a
// click. Rows alternate in colour. Row r is stored in section "训练r" (or
// "海军训练r").
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <string>

#include "settings/ini_store.h"

namespace zrv::ui {

class TrainingGrid {
public:
    static constexpr int kRows = 30;
    enum Column { kGeneral = 0, kTime = 1, kIntensity = 2, kRebirth = 3, kTrain = 4 };
    using SectionName = std::string (*)(int row);

    explicit TrainingGrid(SectionName section) : section_(section) {}
    ~TrainingGrid();
    TrainingGrid(const TrainingGrid&) = delete;
    TrainingGrid& operator=(const TrainingGrid&) = delete;

    // Sets up the list view of the page: columns, image list, the 30 rows.
    void Attach(HWND list);
    HWND Handle() const { return list_; }

    void Load(const IniSnapshot& file);
    void Save(IniBatch& batch) const;

    // row 0 ... 29
    std::string CellText(int row, int column) const;
    int CellImage(int row, int column) const;  // -1 without a picture
    // What a click on a cell does: toggles a switch or opens the drop-down.
    void Click(int row, int column);
    // The open in-place drop-down, or nullptr.
    HWND Editor() const { return editor_; }

    // The page passes the list view's notifications here.
    bool OnNotify(NMHDR* header, LRESULT* result);

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data);
    void SetCell(int row, int column, std::string_view text, int image = -1);
    // The width column `column` needs for its widest text.
    int NeededWidth(int column) const;
    void FitColumns();
    void OpenEditor(int row, int column);
    void CommitEditor();
    void CloseEditor();

    SectionName section_;
    HWND list_ = nullptr;
    HIMAGELIST images_ = nullptr;
    HWND editor_ = nullptr;
    int editRow_ = -1, editColumn_ = -1;
};

}  // namespace zrv::ui
