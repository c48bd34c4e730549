// The settings dialog under Wine: the real dialog from its templates, driven
// with messages from inside its modal loop; the file is read back through
// the settings store.
#include "ui/settings_dialog.h"

#include <windows.h>

#include <algorithm>
#include <commctrl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>

#include "dialog_test_host.h"
#include "png_writer.h"
#include "settings/settings_schema.h"
#include "ui/tab_page_common.h"
#include "ui/tab_page_four.h"
#include "ui/tab_page_one.h"
#include "ui/tab_page_three.h"

namespace zrv::ui {
namespace {

using test::DialogTestHost;
using ::testing::ElementsAre;

// Callers compare the result with names such as L"Button". The buffer starts zeroed, so a window
// that cannot be queried gives an empty string, which matches none of them.
std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

// Walks the sibling chain from the first child, so only direct children of the page are listed; a
// window nested inside a control is not. The order is the window order of the page, which the
// editing test relies on to number the controls.
std::vector<HWND> Controls(HWND page) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

// LB_GETTEXT copies without being told the size of the buffer, so an item must stay below 256
// characters, the terminator included.
std::vector<std::string> ListBoxItems(HWND list) {
    std::vector<std::string> items;
    int n = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t text[256] = {};
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(Narrow(text));
    }
    return items;
}

// Everything a player sees in the editing controls of the four pages: check
// states, edit texts, drop-down selections, list contents, grid cells.
std::map<std::string, std::string> StateOf(WSettingDialog& dialog) {
    // Keys are "page:id" with the page counted from 1, for example "1:1359", and "grid:row:column"
    // for cells, for example "grid1:0:3". Two snapshots can therefore be compared as whole maps,
    // or entry by entry so that a failure names the control.
    std::map<std::string, std::string> state;
    for (int p = 0; p < 4; ++p) {
        TabPage& page = dialog.Page(p);
        for (HWND c : Controls(page.Handle())) {
            int id = GetDlgCtrlID(c);
            // Labels and frames without an id of their own share -1 or 0xFFFF. They would all fall
            // on one key, and they hold nothing a player edits.
            if (id <= 0 || id == 0xFFFF) continue;
            std::string name = std::to_string(p + 1) + ":" + std::to_string(id);
            std::wstring cls = ClassOf(c);
            if (cls == L"Button") {
                // Push buttons, group boxes and check boxes all have the class "Button". The type
                // is a number in the low style bits and not a set of flags, so it is masked and
                // compared whole.
                LONG type = GetWindowLongW(c, GWL_STYLE) & BS_TYPEMASK;
                if (type == BS_AUTOCHECKBOX) state[name] = page.Checked(id) ? "x" : "-";
            } else if (cls == L"Edit") {
                state[name] = page.Text(id);
            } else if (cls == L"ComboBox") {
                // Selection and option count together, for example "0/5", so a list that came up
                // with other options differs even when the same index is chosen. A drop-down
                // without a selection gives -1 before the slash.
                state[name] = std::to_string(SendMessageW(c, CB_GETCURSEL, 0, 0)) + "/" +
                              std::to_string(SendMessageW(c, CB_GETCOUNT, 0, 0));
            } else if (cls == L"ListBox") {
                std::string joined;
                for (const std::string& item : ListBoxItems(c)) joined += item + ";";
                state[name] = joined;
            }
        }
    }
    // Page() hands out the base class, so the casts rest on page 0 being a TabPageOne and page 2 a
    // TabPageThree. The array behind the braces lives as long as `grids`, which keeps it valid for
    // the loop below.
    auto grids = {std::pair<std::string, TrainingGrid*>{"grid1", &static_cast<TabPageOne&>(dialog.Page(0)).Grid()},
                  std::pair<std::string, TrainingGrid*>{"grid3", &static_cast<TabPageThree&>(dialog.Page(2)).Grid()}};
    for (auto [name, grid] : grids) {
        for (int r = 0; r < TrainingGrid::kRows; ++r) {
            for (int c = 0; c < 5; ++c) {
                // Columns 3 and 4 are the switches and also carry a picture, so its index is
                // appended: an untouched rebirth cell gives "不转生#0". A cell whose text and picture
                // disagree is caught this way.
                state[name + ":" + std::to_string(r) + ":" + std::to_string(c)] =
                    grid->CellText(r, c) +
                    (c >= 3 ? std::string("#").append(std::to_string(grid->CellImage(r, c))) : std::string());
            }
        }
    }
    return state;
}

// GoogleTest builds a new fixture for each test, so hooks and recorded messages start afresh.
// Within one test several calls of Run share the host, which is how a second dialog opens on what
// the first one saved.
class SettingsDialogTest : public ::testing::Test {
protected:
    // Opens the dialog, runs `drive` inside it and returns the dialog's result.
    INT_PTR Run(const std::function<void(WSettingDialog&)>& drive) {
        WSettingDialog dialog(host);
        // Must be set before DoModal, which does not return until the dialog has ended. The lambda
        // may hold `dialog` by reference because it runs while DoModal is still on the stack.
        host.DriveNextDialog([&] { drive(dialog); });
        return dialog.DoModal();
    }
    // BM_CLICK is sent and not posted, so the OK handler has finished when this returns, and the
    // caller can look at files and messages on the next line.
    static void PressOk(WSettingDialog& d) { SendMessageW(GetDlgItem(d.Handle(), IDOK), BM_CLICK, 0, 0); }
    // CB_SETCURSEL raises no CBN_SELCHANGE, so the page's own handling of a changed selection does
    // not run. That suits values that are only read when OK is pressed; ChooseInGrid has to send
    // the notice itself.
    static void SelectCombo(TabPage& page, int id, int index) { SendMessageW(page.Item(id), CB_SETCURSEL, index, 0); }
    static int ComboSelection(TabPage& page, int id) {
        return static_cast<int>(SendMessageW(page.Item(id), CB_GETCURSEL, 0, 0));
    }
    // With nothing selected the index is -1, CB_GETLBTEXT fails and the zeroed buffer gives an
    // empty string.
    static std::string ComboText(TabPage& page, int id) {
        int sel = ComboSelection(page, id);
        wchar_t text[128] = {};
        SendMessageW(page.Item(id), CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(text));
        return Narrow(text);
    }
    // Chooses option `index` of a grid's drop-down cell as a player does:
    // click the cell, pick in the drop-down.
    static void ChooseInGrid(TrainingGrid& grid, int row, int column, int index) {
        grid.Click(row, column);
        // A failed ASSERT leaves only this helper, not the test that called it. It is here to keep
        // the messages below from going to a null window.
        ASSERT_NE(grid.Editor(), nullptr);
        SendMessageW(grid.Editor(), CB_SETCURSEL, index, 0);
        // Stands in for the notice a real pick produces: control id in the low word, CBN_SELCHANGE
        // in the high word, sent to the grid and not to the page. Without it the drop-down would
        // show the pick while the cell kept its old text.
        SendMessageW(grid.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(grid.Editor()), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(grid.Editor()));
    }

    // Members are destroyed after the test body, so the host outlives the dialogs that Run
    // constructs from it.
    DialogTestHost host;
};

// No file is prepared, so the first dialog shows what the loader puts in place of missing values.
// OK must then write those same values out, and a second dialog must come up identical.
TEST_F(SettingsDialogTest, MissingFileShowsZeroFormsAndOkWritesEveryKeyThatReadsBackTheSame) {
    std::map<std::string, std::string> first;
    INT_PTR result = Run([&](WSettingDialog& d) {
        TabPage& one = d.Page(0);
        EXPECT_FALSE(one.Checked(1014));
        EXPECT_EQ(one.Text(1359), "100000");  // replacement texts
        EXPECT_EQ(one.Text(1344), "16");
        EXPECT_EQ(one.Text(1147), "3");
        EXPECT_EQ(one.Text(1048), "0");
        EXPECT_EQ(ComboSelection(one, 1358), 0);
        EXPECT_EQ(ListBoxItems(one.Item(1034)).size(), 0u);
        // The two list boxes split the buildings between them: 1034 holds the queued ones, 1033
        // the rest. Nothing is queued without a file, so all 19 are in the second.
        EXPECT_EQ(ListBoxItems(one.Item(1033)).size(), 19u);
        TrainingGrid& grid = static_cast<TabPageOne&>(one).Grid();
        EXPECT_EQ(grid.CellText(0, 0), "武将1");
        EXPECT_EQ(grid.CellText(29, 0), "武将30");
        // The fourth time option stands in when none of the time keys is set, so a missing file
        // shows "72小时" and not the first option, "8小时".
        EXPECT_EQ(grid.CellText(0, 1), "72小时");
        EXPECT_EQ(grid.CellText(0, 2), "一般");
        EXPECT_EQ(grid.CellText(0, 3), "不转生");
        EXPECT_EQ(grid.CellImage(0, 3), 0);
        EXPECT_EQ(grid.CellText(0, 4), "不训练");
        TabPage& four = d.Page(3);
        EXPECT_EQ(four.Text(1350), "1000");
        EXPECT_EQ(four.Text(1381), "3");
        EXPECT_TRUE(four.Checked(1354));  // no task-bar key: hidden
        EXPECT_EQ(ComboSelection(four, 1420), 0);
        EXPECT_EQ(d.Page(2).Text(1452), "130");
        EXPECT_EQ(ComboSelection(d.Page(1), 1108), 0);
        // Taken before OK, so it is the state OK is about to write, and the reopened dialog below
        // is measured against it.
        first = StateOf(d);
        PressOk(d);
    });
    EXPECT_EQ(result, IDOK);

    struct Key {
        const char* section;
        const char* key;
        const char* value;
    };
    // A sample from many sections. A choice among options is stored as one key per option: the
    // cell showing "72小时" is saved as 训练1/72小时=1, while the unchosen 训练30/无效 stays "0". Several
    // "1" entries come from keys whose name states the opposite of a tick, such as 禁用.
    const Key written[] = {
        {"其它", "功能1", "0"},          {"其它", "空缺资源", "1"},
        {"巡查", "保留银币", "100000"},  {"巡查", "禁用", "1"},
        {"巡查", "任意两个(铁锤)", "0"}, {"build", "铸币厂", "0"},
        {"build", "商社", "0"},          {"强化装备", "第16格", "0"},
        {"训练1", "72小时", "1"},        {"训练30", "无效", "0"},
        {"训练1", "一般", "1"},          {"训练1", "转生", "0"},
        {"海军训练30", "训练", "0"},     {"军团8", "禁用", "1"},
        {"军团8", "昶城之战", "0"},      {"军团副本", "金币秒CD8", "0"},
        {"NPC精英", "精英28", "0"},      {"自定义副本", "牛头山之战", "0"},
        {"惊涛骇浪", "船8", "0"},        {"惊涛骇浪", "船坞", "0"},
        {"节日活动", "npc1", "0"},       {"节日活动", "npc10", "0"},
        {"显示任务栏", "启用", "0"},     {"快捷键", "ID", "8"},
        {"快捷键", "ID2", "7"},          {"城池争夺战", "城池战级别", "0"},
        {"古城探秘", "进入ID", "0"},     {"将魂", "保留", "1000"},
        {"试炼塔", "保留令", "3"},       {"客串海盗", "目标等级", "130"},
        {"其它2", "30军令", "0"},        {"紫色对象3", "关闭", "1"},
    };
    for (const Key& k : written) {
        // A key that was never written reads the default "0" too; these
        // reads only pass on the file's own text where that is not "0".
        EXPECT_EQ(host.Read(k.section, k.key), k.value) << k.section << " " << k.key;
    }
    std::string file = host.ReadBytes("setting1.ini");
    // The text is UTF-16 and starts after two bytes of byte-order mark, so a file of 10 bytes
    // gives (10 - 2) / 2 = 4 units.
    std::u16string text(reinterpret_cast<const char16_t*>(file.data() + 2), (file.size() - 2) / 2);
    std::string utf8 = Utf16ToUtf8(text);
    // Searches the raw text, because only there does a written "0" differ from a key that is
    // absent. The section names also show that the last row of the first grid and the first row of
    // the second were reached.
    for (const char* present : {"[训练30]", "[海军训练1]", "[军团1]", "[NPC精英]", "功能8=0", "npc10=0", "洗减伤=0"}) {
        EXPECT_NE(utf8.find(present), std::string::npos) << present;
    }

    Run([&](WSettingDialog& d) {
        // Comparing whole maps also fails when a control appears or disappears, not just when a
        // value changes.
        EXPECT_EQ(StateOf(d), first);
        SendMessageW(GetDlgItem(d.Handle(), IDCANCEL), BM_CLICK, 0, 0);
    });
}

// Changes the check boxes, edits, drop-downs, lists and grids in one dialog, saves, and compares a
// fresh dialog with the snapshot. A control that is loaded but not saved, or saved under another's
// key, shows up by its name in the failure.
TEST_F(SettingsDialogTest, EveryEditedControlSurvivesOkAndReopening) {
    std::map<std::string, std::string> edited;
    Run([&](WSettingDialog& d) {
        // Counts controls over all four pages, not per page, so the values derived from it differ
        // between pages as well.
        int n = 0;
        for (int p = 0; p < 4; ++p) {
            TabPage& page = d.Page(p);
            for (HWND c : Controls(page.Handle())) {
                int id = GetDlgCtrlID(c);
                if (id <= 0 || id == 0xFFFF) continue;
                ++n;
                std::wstring cls = ClassOf(c);
                if (cls == L"Button" && (GetWindowLongW(c, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
                    // "解锁有效" would untick "减伤" at the next opening.
                    page.SetChecked(id, (n % 3 != 0) && !(p == 0 && id == 1449));
                } else if (cls == L"Edit" && !(p == 3 && id == 1381)) {
                    // A different number in each field, for example "1005" for the fifth control,
                    // so two fields that swap their keys are noticed. The festival count on page 4
                    // is left out, since it takes part in the entries added further down.
                    page.SetText(id, std::to_string(1000 + n));
                } else if (cls == L"ComboBox") {
                    int count = static_cast<int>(SendMessageW(c, CB_GETCOUNT, 0, 0));
                    // Spreads the choices over the options: control 5 with 9 options gets 35 % 9 =
                    // 8. Each drop-down needs at least one option by now, because the remainder by
                    // zero is undefined.
                    SelectCombo(page, id, (n * 7) % count);
                }
            }
        }
        // Membership: move every other item, in list order, so the chosen
        // list keeps the fixed order that the next opening shows.
        struct Move {
            // The page, the list box that items leave, and the button that moves its selected item
            // to the chosen list.
            int page, other, toChosen;
        };
        for (Move m : {Move{0, 1033, 1035}, Move{0, 1068, 1069}, Move{2, 1173, 1174}}) {
            TabPage& page = d.Page(m.page);
            int count = static_cast<int>(SendMessageW(page.Item(m.other), LB_GETCOUNT, 0, 0));
            for (int i = 0, moved = 0; i < count; i += 2, ++moved) {
                // Every move takes one item out, so the later ones slide up by one each time.
                // Original items 0, 2 and 4 are therefore found at 0, 1 and 2; of 19 items, ten
                // are moved.
                SendMessageW(page.Item(m.other), LB_SETCURSEL, i - moved, 0);
                page.Press(m.toChosen);
            }
        }
        TabPage& four = d.Page(3);
        // Each entry is cut at its first and last bar. For "10|20|3" the bars are at 2 and 5, so
        // the fields get "10", then two characters from position 3, "20", then "3". Button 1385
        // adds the three fields as one entry.
        for (const char* xyc : {"10|20|3", "7|8|9"}) {
            std::string s = xyc;
            four.SetText(1380, s.substr(0, s.find('|')));
            four.SetText(1379, s.substr(s.find('|') + 1, s.rfind('|') - s.find('|') - 1));
            four.SetText(1381, s.substr(s.rfind('|') + 1));
            four.Press(1385);
        }
        // The loop leaves "9" in the count field, which is not stored and opens as "3". Since this
        // field is not among those dropped from the comparison below, it has to be put back.
        four.SetText(1381, "3");
        for (TrainingGrid* grid :
             {&static_cast<TabPageOne&>(d.Page(0)).Grid(), &static_cast<TabPageThree&>(d.Page(2)).Grid()}) {
            for (int r = 0; r < TrainingGrid::kRows; ++r) {
                // Without a file the switches start off, so one click turns them on: rebirth in
                // rows 0, 3, 6 and training in rows 0, 2, 4. The different steps give rows with
                // both, one or neither, which exposes mixed-up columns.
                if (r % 3 == 0) grid->Click(r, TrainingGrid::kRebirth);
                if (r % 2 == 0) grid->Click(r, TrainingGrid::kTrain);
                ChooseInGrid(*grid, r, TrainingGrid::kTime, r % 4);  // not the fifth: it reads back as the fourth
                ChooseInGrid(*grid, r, TrainingGrid::kIntensity, r % 5);
            }
        }
        edited = StateOf(d);
        PressOk(d);
    });
    Run([&](WSettingDialog& d) {
        std::map<std::string, std::string> reopened = StateOf(d);
        // Not stored: the festival entry edits; the Ctrl box writes only when clicked.
        for (const char* unstored : {"4:1379", "4:1380", "4:1437"}) edited.erase(unstored);
        // Runs over the edited names only. A control missing from the reopened dialog reads as an
        // empty string here, so it fails against any value that is not empty.
        for (const auto& [name, value] : edited) EXPECT_EQ(reopened[name], value) << name;
        EXPECT_EQ(ListBoxItems(d.Page(3).Item(1387)), (std::vector<std::string>{"10|20|3", "7|8|9"}));
    });
}

// The file holds contradictory, partial and out-of-range values of the kind a hand-edited file may
// have. The test fixes both how each is shown and what OK then leaves in the file.
TEST_F(SettingsDialogTest, PreparedFileRestoresFirstMatchInGridsAndLastMatchInDropDowns) {
    host.WriteIni("setting1.ini",
                  "[训练2]\r\n8小时=1\r\n24小时=1\r\n恶梦=1\r\n转生=1\r\n训练=1\r\n"
                  "[巡查]\r\n公主(金币)=1\r\n任意一个(铁锤)=1\r\n保留银币=5\r\n"
                  "[build]\r\n主城=2\r\n市场=1\r\n"
                  "[强化装备]\r\n第3格=2\r\n第4格=1\r\n"
                  "[城池争夺战]\r\n城池战级别=7\r\n"
                  "[古城探秘]\r\n进入ID=9\r\n"
                  "[显示任务栏]\r\n启用=1\r\n"
                  "[节日活动]\r\nnpc1=1|2\r\nnpc2=3|4|5\r\nnpc3=a|b|c|d\r\nnpc7=10|20|30\r\n");
    Run([&](WSettingDialog& d) {
        TabPage& one = d.Page(0);
        TrainingGrid& grid = static_cast<TabPageOne&>(one).Grid();
        // 8小时 and 24小时 are both set for this row, and the grid stops at the first option that
        // matches.
        EXPECT_EQ(grid.CellText(1, 1), "8小时");
        EXPECT_EQ(grid.CellText(1, 2), "恶梦");
        EXPECT_EQ(grid.CellText(1, 3), "转生");
        EXPECT_EQ(grid.CellImage(1, 3), 1);
        EXPECT_EQ(grid.CellText(1, 4), "训练");
        EXPECT_EQ(grid.CellImage(1, 4), 1);
        // Two reward keys are set here as well, but the drop-down lets the later match win, so
        // 公主(金币) is passed over.
        EXPECT_EQ(ComboText(one, 1358), "任意一个(铁锤)");
        EXPECT_EQ(one.Text(1359), "5");
        // Buildings count as queued for any value but "0"; slots only for "1".
        EXPECT_THAT(ListBoxItems(one.Item(1034)), ElementsAre("主城", "市场"));
        EXPECT_THAT(ListBoxItems(one.Item(1066)), ElementsAre("第4格"));
        TabPage& four = d.Page(3);
        // Level 7 has no matching option, so the drop-down shows nothing selected. The value 9 for
        // the other one is in range and is used directly as the index.
        EXPECT_EQ(ComboSelection(four, 1420), -1);
        EXPECT_EQ(ComboSelection(four, 1454), 9);
        // The box means "hide the task bar" while the key means "show it", so a stored 1 leaves it
        // unticked.
        EXPECT_FALSE(four.Checked(1354));
        // Only entries of exactly three parts are kept: "1|2" has two and "a|b|c|d" has four. The
        // gap in the numbering, from npc3 to npc7, does not end the search.
        EXPECT_THAT(ListBoxItems(four.Item(1387)), ElementsAre("3|4|5", "10|20|30"));
        PressOk(d);
    });
    // The out-of-range level keeps its stored value; skipped festival
    // entries are gone, the kept ones close up from npc1.
    EXPECT_EQ(host.Read("城池争夺战", "城池战级别"), "7");
    // Two entries survived, so they take npc1 and npc2, and the old texts of npc3 and npc7 must
    // not remain.
    EXPECT_EQ(host.Read("节日活动", "npc1"), "3|4|5");
    EXPECT_EQ(host.Read("节日活动", "npc2"), "10|20|30");
    EXPECT_EQ(host.Read("节日活动", "npc3"), "0");
    EXPECT_EQ(host.Read("节日活动", "npc7"), "0");
    EXPECT_EQ(host.Read("显示任务栏", "启用"), "1");
}

// The fifth option has a key of its own, but reading looks only among the first four and falls
// back to the fourth. The choice therefore changes from "无效" to "72小时" over one save and
// reopening, and this test pins that.
TEST_F(SettingsDialogTest, FifthTimeOptionIsWrittenAsInvalidAndReadsBackAsFourth) {
    Run([&](WSettingDialog& d) {
        TrainingGrid& grid = static_cast<TabPageOne&>(d.Page(0)).Grid();
        // Rows count from 0 and sections from 1, so row 4 is saved under 训练5. The second grid uses
        // its own section names, hence 海军训练1 for its row 0.
        ChooseInGrid(grid, 4, TrainingGrid::kTime, 4);
        EXPECT_EQ(grid.CellText(4, 1), "无效");
        TrainingGrid& navy = static_cast<TabPageThree&>(d.Page(2)).Grid();
        ChooseInGrid(navy, 0, TrainingGrid::kTime, 0);
        PressOk(d);
    });
    EXPECT_EQ(host.Read("训练5", "无效"), "1");
    EXPECT_EQ(host.Read("训练5", "72小时"), "0");
    EXPECT_EQ(host.Read("海军训练1", "8小时"), "1");
    // Starts at a value that is no option, so the 3 below can only come from the call.
    int position = -1;
    ini::ReadOptionPosition(host.Store().Snapshot(".\\setting1.ini"), "训练5", ini::kTrainingTimes, position);
    EXPECT_EQ(position, 3);
    Run([&](WSettingDialog& d) {
        TrainingGrid& grid = static_cast<TabPageOne&>(d.Page(0)).Grid();
        // The click opens the cell's drop-down, whose selection shows the index the dialog holds,
        // not just the text of the cell.
        grid.Click(4, TrainingGrid::kTime);
        ASSERT_NE(grid.Editor(), nullptr);
        EXPECT_EQ(SendMessageW(grid.Editor(), CB_GETCURSEL, 0, 0), 3);
    });
}

// Clicks arrive by two routes here: as the notice a list view sends to its parent page, and
// through Click directly. Both must flip the same switch, text and picture together.
TEST_F(SettingsDialogTest, GridSwitchCellsToggleOnClickAndRowsAlternate) {
    Run([&](WSettingDialog& d) {
        TrainingGrid& grid = static_cast<TabPageOne&>(d.Page(0)).Grid();
        // The list view's click notice for the rebirth cell of row 3.
        RECT cell{};
        ListView_GetSubItemRect(grid.Handle(), 2, TrainingGrid::kRebirth, LVIR_BOUNDS, &cell);
        NMITEMACTIVATE click{};
        click.hdr = {grid.Handle(), 1422, static_cast<UINT>(NM_CLICK)};
        click.iItem = 2;
        // The notice names the row, but its column member is left at 0. The column has to be
        // worked out from this point, the middle of the rebirth cell in the list view's client
        // coordinates.
        click.ptAction = {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
        SendMessageW(d.Page(0).Handle(), WM_NOTIFY, 1422, reinterpret_cast<LPARAM>(&click));
        EXPECT_EQ(grid.CellText(2, TrainingGrid::kRebirth), "转生");
        EXPECT_EQ(grid.CellImage(2, TrainingGrid::kRebirth), 1);
        grid.Click(2, TrainingGrid::kRebirth);
        EXPECT_EQ(grid.CellText(2, TrainingGrid::kRebirth), "不转生");
        EXPECT_EQ(grid.CellImage(2, TrainingGrid::kRebirth), 0);
        grid.Click(2, TrainingGrid::kTrain);
        EXPECT_EQ(grid.CellText(2, TrainingGrid::kTrain), "训练");

        // Row colours as the list view asks for them.
        COLORREF colours[2] = {};
        // The page answers by filling in the structure it is handed. The background colour starts
        // at 0 for both rows, so if the notice went unanswered the two would be equal and the
        // check below would fail.
        for (int row = 0; row < 2; ++row) {
            NMLVCUSTOMDRAW draw{};
            draw.nmcd.hdr.hwndFrom = grid.Handle();
            draw.nmcd.hdr.idFrom = 1422;
            draw.nmcd.hdr.code = NM_CUSTOMDRAW;
            draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
            draw.nmcd.dwItemSpec = row;
            SendMessageW(d.Page(0).Handle(), WM_NOTIFY, 1422, reinterpret_cast<LPARAM>(&draw));
            colours[row] = draw.clrTextBk;
        }
        EXPECT_NE(colours[0], colours[1]);
        PressOk(d);
    });
    // Rebirth was clicked twice and training once, so only training is saved as on.
    EXPECT_EQ(host.Read("训练3", "转生"), "0");
    EXPECT_EQ(host.Read("训练3", "训练"), "1");
}

// Every cell's text fits its column beside the picture's place ("武将30",
// not "武…"), in both grids, and a picture of the general grid is kept.
TEST_F(SettingsDialogTest, GridTextsFitTheirColumnsAndTheGridIsPictured) {
    // Row 2 gets values other than the defaults, so the switches' "on" texts and pictures are
    // measured and drawn too.
    host.WriteIni("setting1.ini", "[训练2]\r\n24小时=1\r\n地狱=1\r\n转生=1\r\n训练=1\r\n");
    Run([&](WSettingDialog& d) {
        ShowWindow(d.Handle(), SW_SHOW);
        for (TrainingGrid* grid :
             {&static_cast<TabPageOne&>(d.Page(0)).Grid(), &static_cast<TabPageThree&>(d.Page(2)).Grid()}) {
            RECT client{};
            GetClientRect(grid->Handle(), &client);
            int total = 0;
            for (int c = 0; c < 5; ++c) {
                const int width = ListView_GetColumnWidth(grid->Handle(), c);
                total += width;
                // A picture's place in the first column and the switches.
                const int picture = (c == 0 || c >= 3) ? 16 : 0;
                for (int r = 0; r < TrainingGrid::kRows; ++r) {
                    const std::wstring text = Wide(grid->CellText(r, c));
                    // The 8 pixels are room for the cell's margins. A text 40 pixels wide in the
                    // first column needs 40 + 16 + 8 = 64, and in the time column, which has no
                    // picture, 48.
                    EXPECT_LE(ListView_GetStringWidth(grid->Handle(), text.c_str()) + picture + 8, width)
                        << "row " << r << " column " << c << " '" << grid->CellText(r, c) << "'";
                }
            }
            // The five columns fit side by side (no sideways scrolling).
            EXPECT_LE(total, client.right) << "columns " << total << " client " << client.right;
        }
        HWND grid = static_cast<TabPageOne&>(d.Page(0)).Grid().Handle();
        // RDW_UPDATENOW paints before the call returns. Without it the picture could be taken
        // while the repaint is still waiting in the message queue.
        RedrawWindow(d.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        EXPECT_TRUE(test::SaveWindowPng(grid, "training_grid.png"));
    });
}

// Moves buildings both ways with the two buttons, then queues the whole list and checks that every
// building key is saved as on.
TEST_F(SettingsDialogTest, ListMovingButtonsAndAllBuildingsQueued) {
    Run([&](WSettingDialog& d) {
        TabPage& one = d.Page(0);
        one.Press(1035);  // nothing selected: nothing moves
        EXPECT_EQ(ListBoxItems(one.Item(1033)).size(), 19u);
        EXPECT_EQ(ListBoxItems(one.Item(1034)).size(), 0u);
        SendMessageW(one.Item(1033), LB_SETCURSEL, 2, 0);
        one.Press(1035);
        SendMessageW(one.Item(1033), LB_SETCURSEL, 0, 0);
        one.Press(1035);
        // The target keeps its own order of insertion.
        EXPECT_THAT(ListBoxItems(one.Item(1034)), ElementsAre("主城", "铸币厂"));
        SendMessageW(one.Item(1034), LB_SETCURSEL, 0, 0);
        one.Press(1036);
        EXPECT_THAT(ListBoxItems(one.Item(1034)), ElementsAre("铸币厂"));
        // An item sent back goes to the end of the list and does not return to its former place.
        EXPECT_EQ(ListBoxItems(one.Item(1033)).back(), "主城");
        // The next item slides into place 0 after each move, so selecting 0 again is enough. The
        // loop ends only because every press takes one item out.
        while (SendMessageW(one.Item(1033), LB_GETCOUNT, 0, 0) > 0) {
            SendMessageW(one.Item(1033), LB_SETCURSEL, 0, 0);
            one.Press(1035);
        }
        PressOk(d);
    });
    for (ini::Name building : ini::kBuildings) EXPECT_EQ(host.Read("build", std::string(building)), "1") << building;
}

// Covers two rules between controls: 1449 switches off a group of five, and 1252 and 1424 exclude
// each other while sharing 1253.
TEST_F(SettingsDialogTest, ExclusiveChoicesOnPageOne) {
    Run([&](WSettingDialog& d) {
        TabPage& one = d.Page(0);
        one.SetChecked(1408, true);
        one.Press(1449);  // 解锁有效
        EXPECT_FALSE(one.Checked(1408));
        // Box 1408 is both unticked and disabled, so it cannot be ticked again while 1449 is on.
        // Releasing 1449 enables the five but does not bring the old tick back.
        for (int id : {1408, 1068, 1066, 1069, 1070}) EXPECT_FALSE(one.Enabled(id)) << id;
        one.Press(1449);
        for (int id : {1408, 1068, 1066, 1069, 1070}) EXPECT_TRUE(one.Enabled(id)) << id;
        EXPECT_FALSE(one.Checked(1408));  // not ticked again

        EXPECT_FALSE(one.Enabled(1253));
        one.Press(1252);  // 突飞武将
        EXPECT_TRUE(one.Enabled(1253));
        one.Press(1424);  // 突飞水军
        // The second box clears the first but 1253 stays usable, because it depends on either of
        // the two being on. It is disabled only once 1424 is released as well, when neither is
        // left.
        EXPECT_TRUE(one.Checked(1424));
        EXPECT_FALSE(one.Checked(1252));
        EXPECT_TRUE(one.Enabled(1253));
        one.Press(1424);
        EXPECT_FALSE(one.Enabled(1253));
    });
}

// The same rules applied while loading, with no click involved. The file holds both 仅解锁有效=1 and
// 洗减伤=1, and the first wins: 1408 opens unticked although its own key is on.
TEST_F(SettingsDialogTest, StoredUnlockedOnlyDisablesWashAndSlotsAtOpening) {
    host.WriteIni("setting1.ini", "[强化装备]\r\n仅解锁有效=1\r\n洗减伤=1\r\n[突飞]\r\n启用=1\r\n");
    Run([&](WSettingDialog& d) {
        TabPage& one = d.Page(0);
        EXPECT_FALSE(one.Checked(1408));
        for (int id : {1408, 1068, 1066, 1069, 1070}) EXPECT_FALSE(one.Enabled(id)) << id;
        EXPECT_TRUE(one.Enabled(1253));
    });
}

// Each check box of the dependency table, at opening (from the stored value)
// and when clicked.
TEST_F(SettingsDialogTest, CheckBoxesEnableTheirControls) {
    // One check box, the key it is loaded from, and the controls on the same page that are usable
    // only while it is ticked.
    struct Row {
        int page;
        int check;
        const char* section;
        const char* key;
        std::vector<int> controls;
        bool enabledByTwo;  // a stored "2" counts as on
    };
    const std::vector<Row> rows = {
        {0, 1039, "其它", "生产", {1050}, true},
        {0, 1047, "其它", "强化提示", {1048}, false},
        {0, 1056, "其它", "买粮", {1057}, false},
        {0, 1058, "其它", "卖粮", {1059}, false},
        {0, 1067, "强化装备", "开启强化", {1065}, false},
        {0, 1080, "其它", "续矿1", {1075, 1084}, false},
        {0, 1081, "其它", "续矿2", {1076, 1085}, false},
        {0, 1082, "其它", "续田1", {1077, 1086}, false},
        {0, 1083, "其它", "续田2", {1078, 1087}, false},
        {0, 1120, "开发投资", "开发", {1121, 1122}, true},
        {0, 1139, "掠夺", "启用", {1144, 1141}, false},
        {0, 1334, "掠夺", "自定义", {1335, 1328}, false},
        {0, 1145, "试炼塔", "启用", {1147, 1146}, false},
        {0, 1429, "其它2", "出售商品", {1430}, false},
        {0, 1434, "其它2", "攻打紫名", {1432, 1433, 1435}, false},
        {3, 1395, "定时功能", "定时退出", {1396}, false},
    };
    std::map<std::string, std::string> sections;
    // Keys are gathered by section first, so each heading is written once although 其它 alone has
    // eight rows. A repeated heading would leave it to the reader whether later keys are found.
    for (const Row& r : rows) sections[r.section] += std::string(r.key) + "=2\r\n";
    std::string file;
    for (const auto& [section, keys] : sections) file.append("[").append(section).append("]\r\n").append(keys);
    host.WriteIni("setting1.ini", file);
    Run([&](WSettingDialog& d) {
        for (const Row& r : rows) {
            TabPage& page = d.Page(r.page);
            EXPECT_TRUE(page.Checked(r.check)) << r.check;  // "2" ticks the box
            // The box and its controls read the stored value differently. "2" ticks the box in
            // each row, but enables the controls only where the row says so: 1039 and 1120.
            for (int id : r.controls) EXPECT_EQ(page.Enabled(id), r.enabledByTwo) << r.check << " -> " << id;
            // Puts the box in a known state without running the page's handler. The press that
            // follows then turns it on and the next one turns it off; starting from the ticked
            // state the two would be reversed.
            page.SetChecked(r.check, false);
            page.Press(r.check);
            for (int id : r.controls) EXPECT_TRUE(page.Enabled(id)) << r.check << " -> " << id;
            page.Press(r.check);
            for (int id : r.controls) EXPECT_FALSE(page.Enabled(id)) << r.check << " -> " << id;
        }
    });
}

// Both ways of leaving without OK must give IDCANCEL and leave the file byte for byte as it was.
// The comment line in the file would be a likely loss if it were written anew, even with equal
// values.
TEST_F(SettingsDialogTest, CancelAndCloseBoxLeaveTheFileAlone) {
    host.WriteIni("setting1.ini", "[其它]\r\n功能1=1\r\n; a note\r\n[巡查]\r\n禁用=0\r\n");
    // One copy serves both rounds, since the first round has to leave the file unchanged for the
    // second to start from the same text.
    const std::string before = host.ReadBytes("setting1.ini");
    for (bool closeBox : {false, true}) {
        INT_PTR result = Run([&](WSettingDialog& d) {
            d.Page(0).Press(1014);
            d.Page(0).SetText(1359, "42");
            if (closeBox) {
                // This is the command the close box in the title bar sends, so the test goes the
                // player's way and does not end the dialog directly.
                SendMessageW(d.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
            } else {
                SendMessageW(GetDlgItem(d.Handle(), IDCANCEL), BM_CLICK, 0, 0);
            }
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(host.ReadBytes("setting1.ini"), before) << "close box " << closeBox;
    }
}

// A second handle on the file without delete sharing, as a virus scanner,
// an indexer or a sync client holds it: the replace is refused meanwhile.
class HeldFile {
public:
    // Others may still read and write the file while this is open, which is why the tests can load
    // it. What is missing is FILE_SHARE_DELETE, and replacing a file by another needs that from
    // every open handle.
    explicit HeldFile(const std::filesystem::path& path)
        : handle_(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldFile() { Release(); }
    // Tests assert this first: if the file could not be opened, nothing would block the replace
    // and the test would pass without having tried it.
    bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }
    // May be called more than once. The handle is reset after closing, so the destructor does not
    // close it a second time.
    void Release() {
        if (Held()) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

// Counts every entry of the directory, so a temporary file left by a save is found whatever it is
// called.
int FilesIn(const std::filesystem::path& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

// A short hold by another program must not reach the player: the save tries again after a pause
// and reports nothing once it succeeds.
TEST_F(SettingsDialogTest, HeldFileIsReplacedOnceTheOtherProgramLetsGo) {
    host.WriteIni("setting1.ini", "[其它]\r\n功能1=1\r\n");
    HeldFile held(host.Dir() / "setting1.ini");
    ASSERT_TRUE(held.Held());
    host.onPause = [&] {
        // Tries one to three fail, each followed by a pause. The file is let go during the third,
        // so the fourth try succeeds and the count stays at 3.
        if (host.pauses == 3) held.Release();
    };
    INT_PTR result = Run([&](WSettingDialog& d) {
        d.Page(0).Press(1015);
        PressOk(d);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(host.pauses, 3);
    EXPECT_TRUE(host.messages.empty());
    // Makes the next read come from the disk, so it proves what was written and not what the store
    // remembers.
    host.Store().ClearCache();
    EXPECT_EQ(host.Read("其它", "功能2"), "1");
    EXPECT_EQ(FilesIn(host.Dir()), 1) << "no temporary file left";
}

// When a save fails, the dialog stays open with the typed values, one message is shown, and the
// old file is intact. The same dialog can then save as soon as the file is writable.
TEST_F(SettingsDialogTest, FileThatCannotBeWrittenKeepsTheDialogOpenWithWhatWasTyped) {
    struct Case {
        const char* name;
        bool readOnly;
        int pauses;  // tries of the replace, less one
    } cases[] = {
        {"held by another program", false, kIniReplaceAttempts - 1},
        {"read only", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one host, so its records are emptied before each. Otherwise the second
        // case would see the message and pauses of the first.
        host.messages.clear();
        host.pauses = 0;
        host.WriteIni("setting1.ini", "[其它]\r\n功能1=1\r\n");
        const std::string before = host.ReadBytes("setting1.ini");
        const std::filesystem::path path = host.Dir() / "setting1.ini";
        // Filled only in the first case. As it is local to the loop body, a handle still open is
        // closed at the end of the round, before the next one writes the file.
        std::optional<HeldFile> held;
        if (c.readOnly) {
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
        } else {
            held.emplace(path);
            ASSERT_TRUE(held->Held());
        }
        INT_PTR result = Run([&](WSettingDialog& d) {
            ShowWindow(d.Handle(), SW_SHOW);  // a dialog that ended is hidden
            d.Page(0).Press(1015);
            d.Page(0).SetText(1359, "4242");
            PressOk(d);
            EXPECT_TRUE(IsWindowVisible(d.Handle())) << "still open";
            // Checked inside the running dialog, right after OK returned, because after DoModal it
            // could no longer be told whether the dialog had stayed open. ElementsAre also fails
            // if a message were shown for every try.
            EXPECT_THAT(host.messages, ElementsAre(Narrow(NotSavedMessage(d.SettingsFile()))));
            EXPECT_EQ(host.pauses, c.pauses);
            EXPECT_EQ(host.ReadBytes("setting1.ini"), before);
            EXPECT_EQ(FilesIn(host.Dir()), 1) << "no temporary file left";
            // Still there, as typed; once the file can be written, OK saves it.
            EXPECT_TRUE(d.Page(0).Checked(1015));
            EXPECT_EQ(d.Page(0).Text(1359), "4242");
            // Both obstacles are lifted before the second OK, which is the one that ends the
            // dialog with IDOK. Setting normal attributes changes nothing that matters in the
            // first case.
            if (held) held->Release();
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            PressOk(d);
        });
        EXPECT_EQ(result, IDOK);
        host.Store().ClearCache();
        EXPECT_EQ(host.Read("其它", "功能2"), "1");
        EXPECT_EQ(host.Read("巡查", "保留银币"), "4242");
    }
    EXPECT_NE(Narrow(NotSavedMessage(".\\setting1.ini")).find("setting1.ini"), std::string::npos);
}

TEST_F(SettingsDialogTest, TabChangeShowsOnePageAndTheDialogKeepsItsSize) {
    Run([&](WSettingDialog& d) {
        // The pages have fixed sizes: the player cannot resize the dialog.
        EXPECT_EQ(GetWindowLongW(d.Handle(), GWL_STYLE) & WS_THICKFRAME, 0);
        RECT before{};
        GetWindowRect(d.Handle(), &before);
        // The right and bottom edges of a window rectangle lie just outside it, so the last pixel
        // inside is one less. WM_NCHITTEST takes it in screen coordinates, and a resizable window
        // would answer HTBOTTOMRIGHT there.
        POINT corner{before.right - 1, before.bottom - 1};
        const LRESULT hit = SendMessageW(d.Handle(), WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y));
        EXPECT_NE(hit, HTBOTTOMRIGHT);
        EXPECT_NE(hit, HTRIGHT);
        EXPECT_NE(hit, HTBOTTOM);
        HWND tab = GetDlgItem(d.Handle(), 1012);
        EXPECT_EQ(TabCtrl_GetItemCount(tab), 4);
        for (int p = 0; p < 4; ++p) {
            TabCtrl_SetCurSel(tab, p);
            // TabCtrl_SetCurSel moves the selection without telling the parent, so the notice that
            // a player's click would cause is sent by hand. Without it the dialog would go on
            // showing the former page.
            NMHDR header{tab, 1012, static_cast<UINT>(TCN_SELCHANGE)};
            SendMessageW(d.Handle(), WM_NOTIFY, 1012, reinterpret_cast<LPARAM>(&header));
            for (int q = 0; q < 4; ++q) {
                // Reads the page's own style bit. IsWindowVisible also asks the parents, so it
                // would give false for all pages whenever the dialog itself is not shown.
                bool shown = (GetWindowLongW(d.Page(q).Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
                EXPECT_EQ(shown, p == q) << p << q;
            }
        }
        // Measures a button by its distance from the right client edge and by its top. With a
        // client area 800 wide and the button at 700 the distance is 100; after widening by 120
        // the button has to be at 820 to keep it.
        auto fromRight = [&](int id) {
            RECT client{}, r{};
            GetClientRect(d.Handle(), &client);
            GetWindowRect(GetDlgItem(d.Handle(), id), &r);
            MapWindowPoints(nullptr, d.Handle(), reinterpret_cast<POINT*>(&r), 2);
            return std::pair<int, int>(client.right - r.left, r.top);
        };
        auto ok = fromRight(IDOK), cancel = fromRight(IDCANCEL);
        RECT w{};
        GetWindowRect(d.Handle(), &w);
        // A program can still change the size although the player cannot. The extra height is
        // there to show that the buttons keep their distance from the top.
        SetWindowPos(d.Handle(), nullptr, 0, 0, w.right - w.left + 120, w.bottom - w.top + 40,
                     SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_EQ(fromRight(IDOK), ok);
        EXPECT_EQ(fromRight(IDCANCEL), cancel);
    });
}

// Fills the list to its limit, tries one more, then deletes from the front. The saved entries must
// have moved up and left the last slot empty.
TEST_F(SettingsDialogTest, FestivalListAddsUpToTenAndDeletesTheSelection) {
    Run([&](WSettingDialog& d) {
        TabPage& four = d.Page(3);
        four.Press(1388);  // nothing selected
        for (int i = 0; i < 10; ++i) {
            // The count field is not touched and keeps the "3" it opens with, so the entries run
            // from "0|5|3" to "9|5|3".
            four.SetText(1380, std::to_string(i));
            four.SetText(1379, "5");
            four.Press(1385);
        }
        EXPECT_TRUE(host.messages.empty());
        four.Press(1385);
        EXPECT_THAT(host.messages, ElementsAre("任务已满"));
        EXPECT_EQ(ListBoxItems(four.Item(1387)).size(), 10u);
        SendMessageW(four.Item(1387), LB_SETCURSEL, 0, 0);
        four.Press(1388);
        EXPECT_EQ(ListBoxItems(four.Item(1387)).front(), "1|5|3");
        four.Press(1268);
        EXPECT_EQ(host.messages.back(),
                  "北京时间由系统同步：请在系统的“日期和时间”设置中打开“自动设置时间”，或点“立即同步”。");
        PressOk(d);
    });
    // Deleting "0|5|3" leaves nine entries from "1|5|3" on, so the last is saved as npc9 and npc10
    // goes back to "0".
    EXPECT_EQ(host.Read("节日活动", "npc9"), "9|5|3");
    EXPECT_EQ(host.Read("节日活动", "npc10"), "0");
}

// A position that is not a number would be stored as a real target at (0, 0).
TEST_F(SettingsDialogTest, FestivalTargetWhosePositionIsNotANumberIsNotAdded) {
    struct Case {
        const char *x, *y, *count;
        bool added;
    } cases[] = {
        {"ab", "cd", "3", false},  {"12", "", "3", false},  {"12", "34", "x", false},
        {"1 2", "34", "3", false}, {"12", "34", "3", true},
    };
    Run([&](WSettingDialog& d) {
        TabPage& four = d.Page(3);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.x) + "|" + c.y + "|" + c.count);
            host.messages.clear();
            // Text set by a program is not filtered as typed characters are, so letters and blanks
            // reach the button's own check here.
            four.SetText(1380, c.x);
            four.SetText(1379, c.y);
            four.SetText(1381, c.count);
            four.Press(1385);
            if (c.added) {
                EXPECT_TRUE(host.messages.empty());
            } else {
                EXPECT_THAT(host.messages, ElementsAre(Narrow(kFestivalNotANumber)));
            }
        }
        // Only the last case was added. The refused ones, among them the empty position and "1 2"
        // with a blank inside, left nothing in the list.
        EXPECT_THAT(ListBoxItems(four.Item(1387)), ElementsAre("12|34|3"));
        PressOk(d);
    });
    EXPECT_EQ(host.Read("节日活动", "npc1"), "12|34|3");
    EXPECT_EQ(host.Read("节日活动", "npc2"), "0");
}

// Fields the loader reads as numbers take digits only, as typed by a player;
// the three prices are decimals.
TEST_F(SettingsDialogTest, NumberFieldsTakeDigitsOnly) {
    Run([&](WSettingDialog& d) {
        int numbers = 0;
        for (int p = 0; p < 4; ++p) {
            for (HWND c : Controls(d.Page(p).Handle())) {
                if (ClassOf(c) != L"Edit") continue;
                const int id = GetDlgCtrlID(c);
                // These three ids belong to page one, so the page is checked as well.
                const bool decimal = p == 0 && (id == 1057 || id == 1059 || id == 1124);
                const bool digitsOnly = (GetWindowLongW(c, GWL_STYLE) & ES_NUMBER) != 0;
                EXPECT_EQ(digitsOnly, !decimal) << "page " << p + 1 << " edit " << id;
                numbers += digitsOnly;
            }
        }
        // Guards the loop itself: if no edit controls were found, the comparisons above would pass
        // without having looked at anything.
        EXPECT_GE(numbers, 50);
        // A letter typed into a number field does not arrive.
        HWND keep = d.Page(0).Item(1359);
        SetWindowTextW(keep, L"12");
        // Puts the caret behind "12" with nothing selected. The letter is dropped and the digit is
        // appended, giving "127"; with the text selected the digit would replace it.
        SendMessageW(keep, EM_SETSEL, 2, 2);
        SendMessageW(keep, WM_CHAR, L'a', 0);
        SendMessageW(keep, WM_CHAR, L'7', 0);
        EXPECT_EQ(d.Page(0).Text(1359), "127");
    });
}

// Follows the hot-key buttons through refusal, registering, releasing and a failed registration,
// then the screenshot buttons. The host records the calls in place of the system, so no real key
// is taken.
TEST_F(SettingsDialogTest, HotKeyAndScreenshotControls) {
    host.hotKeys.ctrl = false;
    Run([&](WSettingDialog& d) {
        TabPage& four = d.Page(3);
        EXPECT_EQ(four.Text(1193), "8");
        EXPECT_EQ(four.Text(1196), "7");
        EXPECT_TRUE(four.Enabled(1194));
        EXPECT_FALSE(four.Enabled(1195));
        EXPECT_TRUE(four.Enabled(1258));
        EXPECT_FALSE(four.Enabled(1259));

        // The fields hold the number of a function key. "12" is refused before anything is
        // registered, while "11" and "2" below become VK_F11 and VK_F2.
        four.SetText(1193, "12");
        four.Press(1194);
        EXPECT_THAT(host.messages, ElementsAre("快捷键输入有误！"));
        EXPECT_TRUE(host.registered.empty());

        four.Press(1437);  // Ctrl, written at once
        // The dialog is still open and OK has not been pressed, so this value can only have been
        // written by the click.
        EXPECT_EQ(host.Read("快捷键", "启用Ctrl"), "1");
        four.SetText(1193, "11");
        four.SetText(1196, "2");
        four.Press(1194);
        EXPECT_THAT(host.registered, ElementsAre(DialogTestHost::Registration{kShowHotKeyId, MOD_CONTROL, VK_F11},
                                                 DialogTestHost::Registration{kHideHotKeyId, MOD_CONTROL, VK_F2}));
        EXPECT_EQ(host.Read("快捷键", "ID"), "11");
        EXPECT_EQ(host.Read("快捷键", "ID2"), "2");
        // While the keys are registered their fields and the Ctrl box are locked, so what is shown
        // stays what is in force. Releasing the keys unlocks them.
        for (int id : {1437, 1194, 1193, 1196}) EXPECT_FALSE(four.Enabled(id)) << id;
        EXPECT_TRUE(four.Enabled(1195));
        four.Press(1195);
        EXPECT_THAT(host.unregistered, ElementsAre(kShowHotKeyId, kHideHotKeyId));
        EXPECT_FALSE(host.hotKeys.showRegistered);
        for (int id : {1437, 1194, 1193, 1196}) EXPECT_TRUE(four.Enabled(id)) << id;

        host.failShowKey = true;
        host.messages.clear();
        four.Press(1194);
        // The two keys are registered independently: the show key fails and is reported, the hide
        // key still goes through. The register button stays usable so that the player can try
        // again.
        EXPECT_THAT(host.messages, ElementsAre("呼出快捷键注册失败"));
        EXPECT_TRUE(four.Enabled(1194));
        EXPECT_TRUE(host.hotKeys.hideRegistered);

        four.Press(1258);
        EXPECT_TRUE(host.hotKeys.screenshotKey);
        EXPECT_FALSE(four.Enabled(1258));
        EXPECT_TRUE(four.Enabled(1259));
        four.Press(1259);
        EXPECT_FALSE(host.hotKeys.screenshotKey);

        host.messages.clear();
        host.screenshotResult = 0;
        four.Press(1254);
        // A result of 0 is passed over in silence, and only 1 brings the success message.
        EXPECT_TRUE(host.messages.empty());
        host.screenshotResult = 1;
        four.Press(1254);
        EXPECT_THAT(host.messages, ElementsAre("截图成功，去C盘下面查看吧！"));
        four.SetText(1193, "5");
        PressOk(d);
    });
    // OK has to update both the running hot-key state and the file. The "11" from the earlier
    // registration is replaced in both.
    EXPECT_EQ(host.hotKeys.showKey, "5");
    EXPECT_EQ(host.Read("快捷键", "ID"), "5");
}

// The version label is put together from fixed text and the stored number, so 号=3.2 ends as
// "V3.2"; the message is shown as it stands in its file. Both files are written before the dialog
// opens, because the labels are filled while it is being built.
TEST_F(SettingsDialogTest, LabelsFromTheConfigAndMessageFiles) {
    host.WriteIni("config.ini", "[版本]\r\n号=3.2\r\n");
    host.WriteIni("sp.ini", "[Msg]\r\nmsg1=有问题请留言\r\n");
    Run([&](WSettingDialog& d) {
        EXPECT_EQ(d.Page(0).Text(1355), "Quillon辅助 V3.2");
        EXPECT_EQ(d.Page(3).Text(1438), "有问题请留言");
        wchar_t caption[64] = {};
        GetWindowTextW(d.Handle(), caption, 64);
        EXPECT_EQ(Narrow(caption), "游戏设置");
    });
    // Without a message the box stays empty (not the "0" of a missing key).
    host.WriteIni("sp.ini", "[Msg]\r\nqq=1\r\n");
    Run([&](WSettingDialog& d) { EXPECT_EQ(d.Page(3).Text(1438), ""); });
}

// Every page: its group boxes, nothing overlapping, every caption fitting its
// control, and a picture of the page in the build tree.
TEST_F(SettingsDialogTest, PagesShowTheirGroupsWithoutOverlapAndArePictured) {
    const std::vector<std::vector<std::string>> groups = {
        {"内政设置", "拓展功能", "升级设置", "自动掠夺矿资源", "自动续资源", "自动刷塔", "武将训练", "武将突飞",
         "自动建筑", "自动出售商品", "攻打紫名"},
        {"山洞副本", "军团副本", "NPC精英", "自定义刷成就", "军团加入选项", "军团设置", "设置", "精英设置", "超时设置"},
        {"惊涛骇浪", "建筑升级", "出海贸易", "抗击海盗", "水军训练"},
        {"你提我改", "自定义快捷键", "游戏截图", "一键截图", "手动同步时间", "任务栏隐藏", "蹲资源(勿恶意蹲矿)",
         "节日活动", "武魂小助手", "定时功能", "府邸寻访", "城池战(部分功能鼠标悬停上面有使用说明)", "古城探秘",
         "其它"},
    };
    Run([&](WSettingDialog& d) {
        ShowWindow(d.Handle(), SW_SHOW);
        HWND tab = GetDlgItem(d.Handle(), 1012);
        for (int p = 0; p < 4; ++p) {
            SCOPED_TRACE(std::string("page ").append(std::to_string(p + 1)));
            TabCtrl_SetCurSel(tab, p);
            NMHDR header{tab, 1012, static_cast<UINT>(TCN_SELCHANGE)};
            SendMessageW(d.Handle(), WM_NOTIFY, 1012, reinterpret_cast<LPARAM>(&header));
            HWND page = d.Page(p).Handle();
            RECT pageRect{};
            GetClientRect(page, &pageRect);

            struct Box {
                HWND hwnd;
                RECT r;
                bool group;
                std::string text;
            };
            std::vector<Box> boxes;
            std::vector<std::string> captions;
            for (HWND c : Controls(page)) {
                Box b{c, {}, false, WindowTextOf(c)};
                GetWindowRect(c, &b.r);
                // Converts from screen to page coordinates, treating the rectangle as two points,
                // so it can be compared with the page's client area and with the other controls.
                MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&b.r), 2);
                LONG style = GetWindowLongW(c, GWL_STYLE);
                b.group = ClassOf(c) == L"Button" && (style & BS_TYPEMASK) == BS_GROUPBOX;
                if (b.group) captions.push_back(b.text);
                EXPECT_TRUE(b.r.left >= 0 && b.r.top >= 0 && b.r.right <= pageRect.right &&
                            b.r.bottom <= pageRect.bottom)
                    << b.text << " id " << GetDlgCtrlID(c) << " outside the page";
                boxes.push_back(b);
            }
            std::vector<std::string> expected = groups[p], found = captions;
            // Controls come in window order and the table in reading order, so both are sorted.
            // The comparison then covers the names and how often each occurs, but not their order.
            std::sort(expected.begin(), expected.end());
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, expected);
            for (size_t i = 0; i < boxes.size(); ++i) {
                for (size_t j = i + 1; j < boxes.size(); ++j) {
                    const Box &a = boxes[i], &b = boxes[j];
                    if (a.group != b.group) continue;  // controls sit inside group boxes
                    RECT overlap{};
                    // IntersectRect reports only a shared area, so controls that merely touch at
                    // an edge pass. Starting `j` behind `i` compares each pair once.
                    EXPECT_FALSE(IntersectRect(&overlap, &a.r, &b.r))
                        << "'" << a.text << "' id " << GetDlgCtrlID(a.hwnd) << " overlaps '" << b.text << "' id "
                        << GetDlgCtrlID(b.hwnd);
                }
            }
            // Captions fit: check boxes need their text plus the box.
            for (const Box& b : boxes) {
                std::wstring cls = ClassOf(b.hwnd);
                if (b.group || b.text.empty() || (cls != L"Button" && cls != L"Static")) continue;
                // The measuring call below treats the text as a single line, so a caption with its
                // own line breaks would come out far too wide.
                if (b.text.find('\n') != std::string::npos) continue;
                HDC dc = GetDC(b.hwnd);
                // A fresh device context has the system font, not the one the control draws with,
                // so the width would be wrong without this. The old font goes back in before the
                // context is released.
                HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(b.hwnd, WM_GETFONT, 0, 0)));
                SIZE size{};
                std::wstring w = Wide(b.text);
                GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &size);
                SelectObject(dc, old);
                ReleaseDC(b.hwnd, dc);
                LONG type = GetWindowLongW(b.hwnd, GWL_STYLE) & BS_TYPEMASK;
                int needed = size.cx + (cls == L"Button" && type == BS_AUTOCHECKBOX ? 16 : 0);
                // Static labels may wrap onto a second line when they have one.
                int lines = cls == L"Static" ? std::max(1L, (b.r.bottom - b.r.top) / std::max(1L, size.cy)) : 1;
                // A label 26 pixels high with text 12 high has room for 26 / 12 = 2 lines, so at
                // 100 wide it may hold text up to 200. A check box caption of 60 needs 60 + 16 =
                // 76 on its single line.
                EXPECT_LE(needed, (b.r.right - b.r.left) * lines) << "'" << b.text << "' id " << GetDlgCtrlID(b.hwnd);
            }

            RedrawWindow(d.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            std::string name = std::string("settings_page_").append(std::to_string(p + 1)).append(".png");
            EXPECT_TRUE(test::SaveWindowPng(d.Handle(), name)) << name;
        }
    });
}

}  // namespace
}  // namespace zrv::ui
