// Page "惊涛骇浪": the navy, sea trade, pirates and the navy training grid.
#pragma once

#include "ui/tab_page_common.h"
#include "ui/training_grid.h"

namespace zrv::ui {

class TabPageThree : public TabPage {
public:
    explicit TabPageThree(SettingsHost& host);
    void Load(const IniSnapshot& file) override;
    void Save(IniBatch& batch) override;
    TrainingGrid& Grid() { return grid_; }

protected:
    void OnInit() override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;
    bool IsRedLabel(int id) const override;

private:
    TrainingGrid grid_;
};

}  // namespace zrv::ui
