// Page "内政": home affairs, resources, upgrades, training and extensions.
#pragma once

#include "ui/tab_page_common.h"
#include "ui/training_grid.h"

namespace zrv::ui {

class TabPageOne : public TabPage {
public:
    explicit TabPageOne(SettingsHost& host);
    void Load(const IniSnapshot& file) override;
    void Save(IniBatch& batch) override;
    TrainingGrid& Grid() { return grid_; }

protected:
    void OnInit() override;
    bool OnCommand(int id, int code) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;

private:
    TrainingGrid grid_;
};

}  // namespace zrv::ui
