// Page "用户拓展": hot keys, screenshots, camping, the festival list, city
// battle, talent search and the other extensions.
#pragma once

#include "ui/tab_page_common.h"

namespace zrv::ui {

// Said when a festival target's position or count is not a number.
inline constexpr const wchar_t* kFestivalNotANumber = L"目标的 x、y 坐标和攻击次数都必须是数字，这个目标没有添加。";

class TabPageFour : public TabPage {
public:
    explicit TabPageFour(SettingsHost& host);
    void Load(const IniSnapshot& file) override;
    void Save(IniBatch& batch) override;

protected:
    void OnInit() override;
    bool OnCommand(int id, int code) override;
    bool IsRedLabel(int id) const override;

private:
    void EnableHotKeyControls(bool registered);
    void EnableScreenshotControls(bool registered);
    void OnEnableHotKeys();
    void OnDisableHotKeys();
    void OnAddFestivalTarget();
    void OnDeleteFestivalTarget();
};

}  // namespace zrv::ui
