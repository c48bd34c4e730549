// The common machinery of the four settings pages: a borderless child dialog
// on the tab control, with tables that bind controls to settings keys (check
// boxes, edits, option-group drop-downs, position drop-downs, membership list
// pairs) and the check boxes that enable other controls.
#pragma once

#include <windows.h>

#include <array>
#include <commctrl.h>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/ini_store.h"
#include "settings/settings_schema.h"
#include "ui/modal_dialog.h"

namespace zrv::ui {

class SettingsHost;

// UTF-8 <-> UTF-16 at the window boundary.
std::wstring Wide(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);
std::string WindowTextOf(HWND hwnd);

// A check box: ticked unless the stored text is "0"; written "1"/"0".
struct CheckBinding {
    int id;
    ini::Name section;
    ini::Name key;
};
// An edit: the stored text (or the replacement text of a number below its
// floor); written as typed.
struct EditBinding {
    int id;
    ini::Name section;
    ini::Name key;
};
// An option group in a drop-down: one key per option, "1" for the chosen one.
struct OptionBinding {
    int id;
    ini::Name section;
    std::span<const ini::Name> options;
};
// A drop-down whose position is stored as a number.
struct PositionBinding {
    int id;
    ini::Name section;
    ini::Name key;
    std::span<const ini::Name> options;
};
// Two list boxes: items in `chosenId` are "1", the others "0". ">>" moves the
// selected item from the other list to the chosen one, "<<" back.
struct MembershipBinding {
    int otherId;
    int chosenId;
    int toChosenId;
    int toOtherId;
    ini::Name section;
    std::span<const ini::Name> items;
    bool chosenWhenNonZero;  // chosen for any stored value but "0" (else only "1")
};
// A check box that enables other controls while it is ticked.
struct Dependency {
    int checkId;
    std::array<int, 3> ids;  // 0 ends the list
    bool onWhenNonZero;      // at opening: the stored flag counts when not "0" (else only "1")
};

class TabPage : public DialogObject {
public:
    TabPage(SettingsHost& host, int templateId);
    ~TabPage() override;

    HWND Create(HWND parent);
    HWND Item(int id) const { return GetDlgItem(hwnd_, id); }

    // Fills every control from the file and sets the enabled states.
    virtual void Load(const IniSnapshot& file);
    // Writes every control's keys.
    virtual void Save(IniBatch& batch);

    // Control helpers (also used by tests).
    bool Checked(int id) const;
    void SetChecked(int id, bool on);
    bool Enabled(int id) const;
    std::string Text(int id) const;
    void SetText(int id, std::string_view utf8);
    // A button press as the dialog receives it.
    void Press(int id);

protected:
    bool OnCommand(int id, int code) override;
    virtual bool OnNotify(NMHDR* header, LRESULT* result);
    virtual bool IsRedLabel(int /*id*/) const { return false; }
    void AddToolTip(int id, const wchar_t* text);

    void Enable(int id, bool on);
    void ApplyDependency(const Dependency& d, bool on);

    SettingsHost& host_;
    std::vector<CheckBinding> checks_;
    std::vector<EditBinding> edits_;
    std::vector<OptionBinding> options_;
    std::vector<PositionBinding> positions_;
    std::vector<MembershipBinding> memberships_;
    std::vector<Dependency> dependencies_;

private:
    INT_PTR OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void MoveSelected(int fromId, int toId);

    int templateId_;
    HWND toolTip_ = nullptr;
    HBRUSH background_ = nullptr;
};

// Background of the pages.
inline constexpr COLORREF kPageBackground = 0xFAFAFA;
// Red text (0x00BBGGRR).
inline constexpr COLORREF kRedText = 0x0000FF;

}  // namespace zrv::ui
