#include "tasks/start_checks.h"

#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "recognition/numbers.h"
#include "support/task_fixture.h"
#include "tasks/task_table.h"

namespace zrv {
namespace {

using testing::TaskTest;

// The profile file's keys, as the task reads and writes them.
class ProfileKeys : public TaskServices {
public:
    void ShowTrayNotice(const std::string&) override {}
    void RequestRestart() override {}
    std::string ReadProfileKey(std::string_view section, std::string_view key) override {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = keys_.find(std::string(section) + "/" + std::string(key));
        return it == keys_.end() ? "0" : it->second;
    }
    void WriteProfileKey(std::string_view section, std::string_view key, const std::string& value) override {
        std::lock_guard<std::mutex> lock(mutex_);
        keys_[std::string(section) + "/" + std::string(key)] = value;
        ++writes_;
    }
    int Writes() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return writes_;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> keys_;
    int writes_ = 0;
};

// A small hand-painted game: the elite window (menu, tab, join button) and
// the corps panel with its two name lines. Windows open 300 ms after their
// click; clicks on nothing are kept.
class StartGame {
public:
    struct State {
        bool eliteRefused = false;  // the menu click shows a popup instead
        bool eliteOpens = true;
        int joinPixels = 100;  // the join button's caption, in the confirm colour
        bool joined = false;
        int eliteCloses = 0;
        std::vector<int> firstName{3, 5, 0, 7, 2};
        std::vector<int> secondName{4, 0, 6, 6};
        int firstNameDelayMs = 0;  // after the panel opened; < 0: never shown
        int secondNameDelayMs = 0;
        int panelCloses = 0;
    };

    StartGame(sim::SimSurface& surface, ManualClock& clock) : clock_(clock) {
        surface.SetPainter([this](ScreenImage& f) { Paint(f); });
        surface.SetClickHandler([this](const sim::Click& c) { OnClick(c); });
    }
    State Get() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return state_;
    }
    void Set(const State& s) {
        std::lock_guard<std::mutex> lock(mutex_);
        state_ = s;
    }
    std::vector<sim::Click> Strays() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return strays_;
    }
    bool WindowOpen() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return page_ != Page::City;
    }

private:
    enum class Page { City, Popup, Elite, EliteTab, Corps };
    static constexpr std::uint64_t kOpenMs = 300;

    static bool On(const sim::Click& c, int x, int y) { return c.x >= x && c.x <= x + 1 && c.y >= y && c.y <= y + 1; }
    // The whole area, or its first `count` pixels row by row.
    static void Fill(ScreenImage& f, int l, int t, int r, int b, Colorref c, int count = -1) {
        const bool all = count < 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                if (all || count-- > 0) f.SetPixel(x, y, c);
    }
    static void Columns(ScreenImage& f, int x, int y, const std::vector<int>& counts, Colorref c) {
        for (std::size_t i = 0; i < counts.size(); ++i)
            for (int k = 0; k < counts[i]; ++k) f.SetPixel(x + static_cast<int>(i), y + k, c);
    }
    bool Shown() const { return clock_.ElapsedMs() >= openedAt_ + kOpenMs; }
    bool Since(int delayMs) const {
        return delayMs >= 0 && clock_.ElapsedMs() >= openedAt_ + kOpenMs + static_cast<std::uint64_t>(delayMs);
    }
    void Open(Page p) {
        page_ = p;
        openedAt_ = clock_.ElapsedMs();
    }

    void Paint(ScreenImage& f) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::fill(f.pixels.begin(), f.pixels.end(), std::uint8_t{0});
        if (page_ == Page::City || !Shown()) return;
        switch (page_) {
            case Page::Popup:
                Fill(f, 486, 345, 517, 360, 0xB0FFFF, 40);
                break;
            case Page::Elite:
                Fill(f, 495, 174, 503, 178, 0x0855F7);
                break;
            case Page::EliteTab:
                Fill(f, 495, 174, 503, 178, 0x0855F7);
                Fill(f, 450, 106, 453, 108, 0x3C4318);
                Fill(f, 325, 468, 387, 486, 0xB0FFFF, state_.joined ? 0 : state_.joinPixels);
                break;
            case Page::Corps:
                Fill(f, 450, 106, 453, 108, 0x3C4318);
                Columns(f, 733, 209, NumberColumns(1), 0xCFE7E9);
                if (Since(state_.firstNameDelayMs)) Columns(f, 372, 186, state_.firstName, 0xCFE7E9);
                if (Since(state_.secondNameDelayMs)) Columns(f, 380, 209, state_.secondName, 0xCFE7E9);
                break;
            case Page::City:
                break;
        }
    }

    void OnClick(const sim::Click& c) {
        std::lock_guard<std::mutex> lock(mutex_);
        const bool shown = page_ != Page::City && Shown();
        if (page_ == Page::City && On(c, 623, 547)) {
            if (state_.eliteRefused)
                Open(Page::Popup);
            else if (state_.eliteOpens)
                Open(Page::Elite);
            return;
        }
        if (page_ == Page::City && On(c, 669, 551)) return Open(Page::Corps);
        if (shown && page_ == Page::Popup && On(c, 502, 361)) {
            page_ = Page::City;
            return;
        }
        if (shown && page_ == Page::Elite && On(c, 97, 92)) return Open(Page::EliteTab);
        if (shown && page_ == Page::EliteTab && On(c, 355, 478) && state_.joinPixels > 60 && !state_.joined) {
            state_.joined = true;
            Open(Page::EliteTab);  // redrawn without the button
            return;
        }
        if (shown && (page_ == Page::Elite || page_ == Page::EliteTab) && On(c, 515, 581)) {
            ++state_.eliteCloses;
            page_ = Page::City;
            return;
        }
        if (shown && page_ == Page::Corps && On(c, 802, 120)) {
            ++state_.panelCloses;
            page_ = Page::City;
            return;
        }
        strays_.push_back(c);
    }

    ManualClock& clock_;
    mutable std::mutex mutex_;
    State state_;
    Page page_ = Page::City;
    std::uint64_t openedAt_ = 0;
    std::vector<sim::Click> strays_;
};

class StartChecksTest : public TaskTest {
protected:
    StartChecksTest() {
        ctx.services = &keys;
        settings.plunderWarJoinElite = 1;
    }
    std::string Joined() { return keys.ReadProfileKey("精英", "已经加入"); }
    std::string First() const { return ctx.marks.startChecks.ownNameFirst.Load(); }
    std::string Second() const { return ctx.marks.startChecks.ownNameSecond.Load(); }

    ProfileKeys keys;
    StartGame game{sim, clock};
};

// ---- EliteJoin ----

struct EliteCase {
    const char* name;
    int settingOn;
    const char* joinedKey;
    bool refused;
    bool opens;
    int joinPixels;
    // Outcome.
    int result;
    bool joined;
    const char* keyAfter;
    int closes;
    std::vector<ScreenPoint> blind;  // clicked on purpose, window or not
    std::uint64_t budgetMs;
};

class EliteJoinTest : public StartChecksTest, public ::testing::WithParamInterface<EliteCase> {};

TEST_P(EliteJoinTest, EndsAsTheScreenSays) {
    const EliteCase& c = GetParam();
    settings.plunderWarJoinElite = c.settingOn;
    keys.WriteProfileKey("精英", "已经加入", c.joinedKey);
    StartGame::State s = game.Get();
    s.eliteRefused = c.refused;
    s.eliteOpens = c.opens;
    s.joinPixels = c.joinPixels;
    game.Set(s);
    budget.Limit(c.budgetMs + 1);

    EXPECT_EQ(EliteJoin(ctx), c.result);
    const StartGame::State after = game.Get();
    EXPECT_EQ(after.joined, c.joined);
    EXPECT_EQ(Joined(), c.keyAfter);
    EXPECT_EQ(after.eliteCloses, c.closes);
    EXPECT_FALSE(game.WindowOpen());
    EXPECT_EQ(ctx.marks.startChecks.eliteChecked.load(), c.settingOn != 0);
    ExpectNoStrayClicks(game.Strays(), c.blind);
    if (c.settingOn == 0 || std::string(c.joinedKey) == "1") {
        EXPECT_TRUE(Clicks().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    StartChecks, EliteJoinTest,
    ::testing::Values(
        EliteCase{"joins", 1, "0", false, true, 100, 1, true, "1", 1, {}, 6000},
        EliteCase{"button149", 1, "0", false, true, 149, 1, true, "1", 1, {}, 6000},
        // Another button of 60 pixels: nothing joined, the window still closed.
        EliteCase{"button60", 1, "0", false, true, 60, 1, false, "0", 1, {}, 6000},
        EliteCase{"settingOff", 0, "0", false, true, 100, 0, false, "0", 0, {}, 0},
        EliteCase{"joinedToday", 1, "1", false, true, 100, 0, false, "1", 0, {}, 0},
        EliteCase{"refusedWithPopup", 1, "0", true, true, 100, 0, false, "0", 0, {}, 1200},
        // The tab and the close point are clicked blind.
        EliteCase{"windowNeverOpens", 1, "0", false, false, 100, 1, false, "0", 0, {{97, 92}, {515, 581}}, 160000}),
    [](const ::testing::TestParamInfo<EliteCase>& info) { return std::string(info.param.name); });

TEST_F(StartChecksTest, EliteJoinIsTriedOncePerDayUntilTheDailyReset) {
    StartGame::State s = game.Get();
    s.joinPixels = 60;  // not offered: nothing joined, so the key stays "0"
    game.Set(s);
    EXPECT_EQ(EliteJoin(ctx), 1);
    const std::size_t clicks = Clicks().size();
    EXPECT_EQ(EliteJoin(ctx), 0) << "a second thread start the same day";
    EXPECT_EQ(Clicks().size(), clicks);

    DefaultTaskTable().Loop(LoopTask::EliteJoinCheck).clearDoneMarks(ctx.marks);
    s = game.Get();
    s.joinPixels = 100;
    game.Set(s);
    EXPECT_TRUE(DefaultTaskTable().RunLoop(LoopTask::EliteJoinCheck, ctx));
    EXPECT_TRUE(game.Get().joined);
    EXPECT_EQ(Joined(), "1");
    ExpectNoStrayClicks(game.Strays());
}

// ---- OwnCorpsNames ----

TEST_F(StartChecksTest, OwnCorpsNamesCapturesBothLinesTrimmed) {
    budget.Limit(5000);
    EXPECT_TRUE(DefaultTaskTable().RunLoop(LoopTask::DailyCorpsTask, ctx));
    EXPECT_EQ(First(), "35072");
    EXPECT_EQ(Second(), "4066");
    EXPECT_EQ(game.Get().panelCloses, 1);
    EXPECT_FALSE(game.WindowOpen());
    ExpectNoStrayClicks(game.Strays());
}

TEST_F(StartChecksTest, NameLineBlankTwiceIsCapturedOnTheThirdAttempt) {
    StartGame::State s = game.Get();
    // Read at about 1.7, 3.7 and 5.7 s after the panel showed.
    s.firstNameDelayMs = 5000;
    game.Set(s);
    budget.Limit(9000);
    OwnCorpsNames(ctx);
    EXPECT_EQ(First(), "35072");
    EXPECT_EQ(Second(), "4066");
    // Menu 1 s, three attempts of 2 s, close 1 s.
    EXPECT_GE(budget.Used(), 8000u) << "three attempts";
    ExpectNoStrayClicks(game.Strays());
}

TEST_F(StartChecksTest, BlankNameIsNotKeptAndIsReadAtTheNextRun) {
    StartGame::State s = game.Get();
    s.secondNameDelayMs = -1;  // the second line never shows
    game.Set(s);
    budget.Limit(64000);
    OwnCorpsNames(ctx);
    EXPECT_EQ(First(), "35072");
    EXPECT_EQ(Second(), "NULL") << "a blank reading is not a captured name";
    EXPECT_EQ(game.Get().panelCloses, 1);

    s = game.Get();
    s.secondNameDelayMs = 0;
    game.Set(s);
    budget.Limit(5000);
    OwnCorpsNames(ctx);
    EXPECT_EQ(Second(), "4066") << "read again at the next run";
    EXPECT_EQ(game.Get().panelCloses, 2);
    ExpectNoStrayClicks(game.Strays());
}

TEST_F(StartChecksTest, CapturedNamesAreKeptAndTheNextRunOnlyOpensAndCloses) {
    OwnCorpsNames(ctx);
    StartGame::State s = game.Get();
    s.firstName = {9, 9, 9};
    game.Set(s);
    budget.Limit(2500);
    OwnCorpsNames(ctx);
    EXPECT_EQ(First(), "35072");
    EXPECT_EQ(game.Get().panelCloses, 2);
    EXPECT_LT(budget.Used(), 2500u);
    ExpectNoStrayClicks(game.Strays());
}

}  // namespace
}  // namespace zrv
