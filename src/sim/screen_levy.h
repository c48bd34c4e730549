// The levy and salary pages of the simulated game: the green levy mark of
// the city's left menu, the levy window with its confirmation popup, its
// event question (painted from the recorded questions, or one nobody
// recorded) and its result, where the salary is offered too, behind a
// confirmation of its own; and the salary mark with its window, or on some
// days a confirmation popup that pays it at once. The window fades out for a
// moment after its close point.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/pages.h"

namespace zrv::sim {

// Splits a recorded question signature into `columns` column counts (each
// 0 ... 16, written as one or two digits) so that painting them reads back
// the same text. Empty when no split exists.
std::vector<int> SplitSignature(const std::string& signature, int columns);

struct LevyState {
    bool levyOffered = false;
    // Row of the recorded questions asked next; -1 asks one nobody recorded.
    int question = 0;
    bool salaryOffered = false;
    // The game pays today's salary from a confirmation popup instead of the
    // salary window.
    bool salaryByPopup = false;
    int salaryStep = 0;  // salary buttons pressed so far
    // Outcome.
    int levies = 0;
    std::vector<int> answers;  // 1 or 2, per levy collected
    int salariesFromLevy = 0;
    int salaries = 0;
};

using LevyFamily = PageFamily<LevyState>;
std::unique_ptr<LevyFamily> MakeLevyFamily();

}  // namespace zrv::sim
