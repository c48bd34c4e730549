/*
 * Plays the levy and the salary as a set of pages whose click targets change one shared LevyState.
 * Time fills the state: the tick handler offers a levy with a drawn question, the new-day handler
 * offers a salary and picks how it is paid. Clicks use it up: a levy runs from the city through
 * window, confirmation, question and result to a page with salary buttons, while the salary mark
 * leads to a window or a popup. The salary routes end in PaySalary, and both pairs of salary
 * buttons share salaryStep, which must be 0 before a pair can start.
 */
#include "sim/screen_levy.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "recognition/game_signatures.h"

namespace zrv::sim {

namespace {

// ---- the game's layout ----
constexpr Area kLevyMark{30, 140, 120, 150};
constexpr Colorref kLevyMarkColour = 0x4CEF20;
constexpr ScreenPoint kLevyMenuPoint{120, 144};
constexpr ScreenPoint kLevyButton{432, 251};
constexpr ScreenPoint kQuestionAt{387, 353};
constexpr int kQuestionColumns = 55;
constexpr ScreenPoint kAnswer1{390, 440};
constexpr ScreenPoint kAnswer2{390, 458};
constexpr ScreenPoint kLevySalaryPoints[2] = {{283, 158}, {397, 257}};
// The levy's result plays for a few seconds before its salary buttons show.
constexpr AppearDelay kLevyResultDelay{1500, 3000};
// The confirmation popups: the levy's shows its button low, the salary's in
// the middle (the text of a popup button, and where it answers).
constexpr Area kLevyConfirmText{488, 348, 516, 358};
constexpr ScreenPoint kLevyConfirmPoint{502, 361};
constexpr Area kSalaryConfirmText{488, 325, 516, 335};
constexpr ScreenPoint kSalaryConfirmPoint{502, 330};
constexpr Colorref kConfirmText = 0xB0FFFF;
constexpr Area kSalaryMark{612, 569, 638, 583};
constexpr Colorref kSalaryMarkColour = 0xCFE7E9;
constexpr ScreenPoint kSalaryMenuPoint{623, 547};
constexpr Area kSalaryWindowMark{495, 174, 503, 178};
constexpr Colorref kSalaryWindowColour = 0x0855F7;
constexpr ScreenPoint kSalaryOpenPoint{97, 142};
constexpr ScreenPoint kSalaryClaimPoints[2] = {{750, 475}, {515, 581}};
constexpr Colorref kWhite = 0xFFFFFF;

constexpr long long kLevySilver = 5000;
constexpr long long kSalarySilver = 20000;

// A question nobody recorded.
const std::vector<int> kUnknownQuestion = [] {
    // Columns 0 to 4 and 50 to 54 stay empty; between them the counts cycle through 1 to 7, so
    // column 5 gets 6, column 6 gets 7 and column 7 gets 1.
    std::vector<int> counts(kQuestionColumns, 0);
    for (int i = 5; i < 50; ++i) counts[static_cast<std::size_t>(i)] = 1 + i % 7;
    return counts;
}();

std::vector<int> QuestionCounts(const LevyState& s) {
    // The range check also catches the -1 that the tick handler stores for an unrecorded question,
    // so the table is not indexed with it. A recorded row that cannot be split gives an empty
    // list, not the unknown pattern.
    if (s.question >= 0 && s.question < kLevyEventCount)
        return SplitSignature(std::string(LevyEventSignatures[s.question].question), kQuestionColumns);
    return kUnknownQuestion;
}

// Both answers pay the same silver; only the recorded number differs. Clearing levyOffered lets
// the tick handler offer the next levy, and salaryStep goes back to 0 so that the first salary
// button answers on the page after the result.
Target<LevyState> Answer(ScreenPoint at, int answer) {
    return {at, nullptr,
            [answer](LevyState& s, Act& act) {
                s.answers.push_back(answer);
                ++s.levies;
                s.levyOffered = false;
                s.salaryStep = 0;
                act.game.silver += kLevySilver;
                act.Emit("levy: collected, answered " + std::to_string(answer));
            },
            "levy-result"};
}

// The member pointer picks the counter, so one function serves the salary paid from the levy and
// the one paid from the city. Resetting salaryStep readies the first button of either pair for the
// next salary.
void PaySalary(LevyState& s, int LevyState::*paid, Act& act) {
    s.salaryStep = 0;
    ++(s.*paid);
    s.salaryOffered = false;
    act.game.silver += kSalarySilver;
    act.Emit("salary: collected");
}

// Two salary buttons, in order; the second pays, or asks for a confirmation
// first when `confirm` names its popup.
Target<LevyState> SalaryButton(ScreenPoint at, int step, int LevyState::*paid, std::string next = {},
                               bool confirm = false) {
    // A button answers only at its own step: pressing the first moves the step from 0 to 1, which
    // turns the first off and the second on.
    return {at, [step](const LevyState& s, const GameState&) { return s.salaryStep == step; },
            [step, paid, confirm](LevyState& s, Act& act) {
                // The step must be set before PaySalary, which puts it back to 0; the other way
                // round it would stay at 2 and neither button would answer. With a confirmation it
                // does wait at 2 until the popup pays.
                s.salaryStep = step + 1;
                if (step == 1 && !confirm) PaySalary(s, paid, act);
            },
            std::move(next)};
}

// A popup's confirm button: it closes at once, showing what is behind it.
Target<LevyState> Confirm(ScreenPoint at, std::function<void(LevyState&, Act&)> effect, std::string next) {
    return {at, nullptr,
            [effect = std::move(effect)](LevyState& s, Act& act) {
                // The levy's own popup passes no effect, and calling an empty std::function would
                // throw.
                if (effect) effect(s, act);
                act.instant = true;
            },
            std::move(next)};
}

}  // namespace

std::vector<int> SplitSignature(const std::string& signature, int columns) {
    // ok[i][k]: the text from i on splits into k counts.
    const int n = static_cast<int>(signature.size());
    // Zero or negative columns must leave here, before they are used as a table size.
    if (columns <= 0) return {};
    std::vector<std::vector<char>> ok(static_cast<std::size_t>(n + 1),
                                      std::vector<char>(static_cast<std::size_t>(columns + 1), 0));
    // The empty rest of the text splits into exactly zero counts; every other entry is built up
    // from this one.
    ok[static_cast<std::size_t>(n)][0] = 1;
    auto two = [&](int i) {
        // Two characters form one count only from 10 to 16, so a count never starts with 0 and 17
        // has to be read as 1 and 7.
        return i + 1 < n && signature[static_cast<std::size_t>(i)] == '1' &&
               signature[static_cast<std::size_t>(i) + 1] <= '6';
    };
    // Runs from the end of the text backwards because row i reads rows i + 1 and i + 2.
    for (int i = n - 1; i >= 0; --i)
        for (int k = 1; k <= columns; ++k)
            ok[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] =
                ok[static_cast<std::size_t>(i) + 1][static_cast<std::size_t>(k) - 1] ||
                (two(i) && ok[static_cast<std::size_t>(i) + 2][static_cast<std::size_t>(k) - 1]);
    if (!ok[0][static_cast<std::size_t>(columns)]) return {};
    std::vector<int> counts;
    int i = 0;
    // At the top of each round ok[i][k] holds, so some text is left and at least one of the two
    // readings works. As an example, "112" in two columns gives 1 and 12, not 11 and 2, because
    // the single digit is tried first.
    for (int k = columns; k > 0; --k) {
        // Prefer a single digit; take two when only that completes the split.
        if (ok[static_cast<std::size_t>(i) + 1][static_cast<std::size_t>(k) - 1]) {
            counts.push_back(signature[static_cast<std::size_t>(i)] - '0');
            i += 1;
        } else {
            // The single digit has failed here, so the table guarantees a valid pair and the
            // second character exists.
            counts.push_back(10 + signature[static_cast<std::size_t>(i) + 1] - '0');
            i += 2;
        }
    }
    return counts;
}

std::unique_ptr<LevyFamily> MakeLevyFamily() {
    using P = Page<LevyState>;
    auto levyOffered = [](const LevyState& s, const GameState&) { return s.levyOffered; };
    auto salaryOffered = [](const LevyState& s, const GameState&) { return s.salaryOffered; };
    std::vector<P> pages{
        P{std::string(kCityPage),
          false,
          {{kLevyMark, kLevyMarkColour, [](const LevyState& s) { return s.levyOffered; }},
           {kSalaryMark, kSalaryMarkColour, [](const LevyState& s) { return s.salaryOffered; }}},
          {},
          // The levy window opens whether or not a levy is due. The salary
          // opens its window, or, on the days the game pays it straight
          // away, a confirmation.
          {{kLevyMenuPoint, nullptr, nullptr, "levy-window"},
           {kSalaryMenuPoint, salaryOffered,
            [](LevyState& s, Act& act) {
                // Replaces the target's usual next page, "salary-window", for this click only.
                if (s.salaryByPopup) act.next = "salary-popup";
            },
            "salary-window"}}},
        P{"levy-window", true, {}, {}, {{kLevyButton, levyOffered, nullptr, "levy-confirm"}}},
        P{"levy-confirm",
          true,
          {{kLevyConfirmText, kConfirmText}},
          {},
          {Confirm(kLevyConfirmPoint, nullptr, "levy-event")}},
        P{"levy-event",
          true,
          {},
          {CountsField<LevyState>(kQuestionAt.x, kQuestionAt.y, kWhite, QuestionCounts)},
          {Answer(kAnswer1, 1), Answer(kAnswer2, 2)}},
        [] {
            // The result page has no targets of its own; it moves on to "levy-done" by itself once
            // the delay is over.
            P result{"levy-result", true, {}, {}, {}};
            result.then = "levy-done";
            result.thenDelay = kLevyResultDelay;
            return result;
        }(),
        P{"levy-done",
          true,
          {},
          {},
          {SalaryButton(kLevySalaryPoints[0], 0, &LevyState::salariesFromLevy),
           SalaryButton(kLevySalaryPoints[1], 1, &LevyState::salariesFromLevy, "levy-salary-confirm", true)}},
        P{"levy-salary-confirm",
          true,
          {{kSalaryConfirmText, kConfirmText}},
          {},
          {Confirm(
              kSalaryConfirmPoint, [](LevyState& s, Act& act) { PaySalary(s, &LevyState::salariesFromLevy, act); },
              "levy-done")}},
        P{"salary-popup",
          false,
          {{kSalaryConfirmText, kConfirmText}},
          {},
          {Confirm(
              kSalaryConfirmPoint, [](LevyState& s, Act& act) { PaySalary(s, &LevyState::salaries, act); },
              std::string(kCityPage))}},
        P{"salary-window",
          false,
          {{kSalaryWindowMark, kSalaryWindowColour}},
          {},
          {{kSalaryOpenPoint, nullptr, [](LevyState& s, Act&) { s.salaryStep = 0; }, "salary-page"}}},
        P{"salary-page",
          true,
          {},
          {},
          {SalaryButton(kSalaryClaimPoints[0], 0, &LevyState::salaries),
           SalaryButton(kSalaryClaimPoints[1], 1, &LevyState::salaries, std::string(kCityPage))}},
    };
    auto family = std::make_unique<LevyFamily>("levy", std::move(pages));
    family->SetCloseDelay({});
    // A levy every game hour, with a question drawn from the recorded ones
    // (one in eight unrecorded); the salary once a day.
    family->OnTick([lastHour = std::int64_t{-1}](LevyState& s, Act& act) mutable {
        const std::int64_t hour = act.game.nowUnix / 3600;
        // An uncollected levy blocks new ones, so they never pile up. A levy offered in hour 10
        // and collected in hour 12 is followed by another on the next tick, since lastHour is
        // still 10.
        if (s.levyOffered || hour == lastHour) return false;
        lastHour = hour;
        s.levyOffered = true;
        // The seven draws past the end of the table become -1, the unrecorded question.
        const int draw = static_cast<int>(act.rng() % (kLevyEventCount + 7));
        s.question = draw < kLevyEventCount ? draw : -1;
        return true;
    });
    family->OnNewDay([](LevyState& s, Act& act) {
        // A flag, not a count: a salary left uncollected yesterday is replaced by today's.
        s.salaryOffered = true;
        s.salaryByPopup = act.rng() % 2 == 0;
        return true;
    });
    return family;
}

void RegisterLevyScreens(SimGame& game) {
    auto levy = MakeLevyFamily();
    // The edit has to come before the move into the game, after which this pointer is empty.
    levy->Edit([](LevyState& s) { s.salaryOffered = true; });  // today's salary is due
    game.AddScreen(std::move(levy));
}

}  // namespace zrv::sim
