// Page "副本": cave, legion, elite and custom dungeons.
#pragma once

#include "ui/tab_page_common.h"

namespace zrv::ui {

class TabPageTwo : public TabPage {
public:
    explicit TabPageTwo(SettingsHost& host);
};

}  // namespace zrv::ui
