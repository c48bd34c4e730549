// The levy and salary screens of the simulated game: the green levy mark of
// the city's left menu, the levy window with its event question (painted
// from the table of known questions, or an unknown one), and the salary mark
// and window.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "sim/screen_model.h"
#include "sim/sim_surface.h"
#include "surface/screen_image.h"

namespace zrv::sim {

// Splits a recorded question signature into `columns` column counts (each
// 0 ... 16, written as one or two digits) so that painting them reads back
// the same text. Empty when no split exists.
std::vector<int> SplitSignature(const std::string& signature, int columns);

class LevyScreen : public ScreenModel<LevyScreen> {
public:
    struct State {
        bool levyOffered = false;
        // Row of the known questions asked next; -1 asks a question the
        // table does not know.
        int question = 0;
        bool salaryOffered = false;
        // Outcome.
        int levies = 0;
        std::vector<int> answers;  // 1 or 2, per levy collected
        int salariesFromLevy = 0;
        int salaries = 0;
    };

    // Draws over the frame (the caller clears it).
    void Paint(ScreenImage& frame);
    // True when the click belonged to this screen.
    bool OnClick(const Click& click);

    // The page shown: nothing, the levy window, the event, the salary window.
    bool WindowOpen() const;
    // Closes whatever window is open (the game closed it from outside).
    void CloseWindows();

private:
    friend class ScreenModel<LevyScreen>;
    enum class Page { None, LevyWindow, Event, LevyDone, SalaryWindow, SalaryPage };
    mutable std::mutex mutex_;
    State state_;
    Page page_ = Page::None;
    int salaryStep_ = 0;
};

}  // namespace zrv::sim
