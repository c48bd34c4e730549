#include "tasks/party.h"

#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

#include "recognition/numbers.h"
#include "support/task_fixture.h"

namespace zrv {
namespace {

using testing::TaskTest;

// A small hand-painted party list: four rows of open parties over a target's
// dialog, the party window of a joined or created party, and the party's
// battle. Windows open 300 ms after their click; clicks on nothing are kept.
class PartyGame {
public:
    struct Row {
        bool present = true;
        std::vector<int> name{2, 6, 0, 5};
        int members = 2;
        int capacity = 5;
        bool battleStarts = true;  // the leader starts soon after a join
    };
    struct State {
        std::array<Row, 4> rows{};
        bool readyShown = true;
        int cooldownReadyAfterMs = 0;  // < 0: never over (unless cleared with gold)
        int gold = 0;
        bool clearMarkShown = false;  // which of the two clear buttons is up
        bool createRefused = false;
        int ownCapacity = 5;
        int ownMembersAtStart = 1;
        int memberEveryMs = 0;  // 0: nobody joins the created party
        bool pairShown = true;
        int pairHiddenAfterMs = -1;  // the created party's pair goes missing
        bool startAllowed = true;
        int battleMs = 8000;
        // Outcome.
        int joinedRow = -1;
        bool created = false;
        int recruits = 0;
        bool started = false;
        int battles = 0;
        bool left = false;
        bool cancelled = false;
        int goldPaid = 0;
    };

    PartyGame(sim::SimSurface& surface, ManualClock& clock) : clock_(clock) {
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
    // Back on the city view with every window closed.
    bool AllClosed() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return page_ == Page::City;
    }

private:
    enum class Page { City, Target, List, Popup, Joined, Own, Battle, Result, ResultPage2, ClearConfirm };
    static constexpr std::int64_t kOpenMs = 300;
    static constexpr std::int64_t kLeaderStartsMs = 3000;
    static constexpr int kJoinX = 580;
    static constexpr std::array<int, 4> kJoinY{210, 273, 338, 404};
    static constexpr std::array<int, 4> kNameY{226, 291, 356, 421};

    static bool On(const sim::Click& c, int x, int y) { return c.x >= x && c.x <= x + 1 && c.y >= y && c.y <= y + 1; }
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
    std::int64_t Now() const { return static_cast<std::int64_t>(clock_.ElapsedMs()); }
    bool Shown() const { return Now() >= openedAt_ + kOpenMs; }
    void Open(Page p) {
        page_ = p;
        openedAt_ = Now();
    }
    // The created party's members now.
    int OwnMembers() const {
        int n = state_.ownMembersAtStart;
        if (state_.memberEveryMs > 0) n += static_cast<int>((Now() - createdAt_) / state_.memberEveryMs);
        return std::min(n, state_.ownCapacity);
    }
    // Time moves the game on: a joined party's leader starts the battle,
    // a battle ends.
    void Advance() {
        if (page_ == Page::Joined && joined_ >= 0 && state_.rows[joined_].battleStarts &&
            Now() >= openedAt_ + kLeaderStartsMs) {
            StartBattle();
        }
        if (page_ == Page::Battle && Now() >= openedAt_ + state_.battleMs) Open(Page::Result);
    }
    bool CooldownOver() const {
        return cooldownCleared_ || (state_.cooldownReadyAfterMs >= 0 && Now() >= state_.cooldownReadyAfterMs);
    }
    void StartBattle() {
        state_.started = true;
        page_ = Page::Battle;
        openedAt_ = Now() - kOpenMs;
    }

    void Paint(ScreenImage& f) {
        std::lock_guard<std::mutex> lock(mutex_);
        Advance();
        std::fill(f.pixels.begin(), f.pixels.end(), std::uint8_t{0});
        if (page_ == Page::Battle || page_ == Page::Result || page_ == Page::ResultPage2) return;
        Columns(f, 128, 13, GlyphColumns("100/200"), 0xDAF3F3);
        Columns(f, 266, 13, NumberColumns(state_.gold), 0x00FFFF);
        if (CooldownOver()) Fill(f, 50, 116, 82, 129, 0x4CEF20);
        if (state_.clearMarkShown) Fill(f, 5, 118, 15, 128, 0xC0E9E4);
        if (page_ == Page::City || !Shown()) return;
        if (page_ == Page::Popup) {
            Fill(f, 486, 345, 517, 360, 0xB0FFFF, 40);
            return;
        }
        if (page_ == Page::List) {
            if (state_.readyShown) Columns(f, 282, 258, NumberColumns(4), 0xCFE7E9);
            for (int k = 0; k < 4; ++k)
                if (state_.rows[k].present) Columns(f, 546, kNameY[k], state_.rows[k].name, 0xFFFFFF);
        }
        int current = -1, capacity = -1;
        if (page_ == Page::Joined) {
            current = state_.rows[joined_].members;
            capacity = state_.rows[joined_].capacity;
        }
        if (page_ == Page::Own && state_.pairShown &&
            (state_.pairHiddenAfterMs < 0 || Now() < createdAt_ + state_.pairHiddenAfterMs)) {
            current = OwnMembers();
            capacity = state_.ownCapacity;
        }
        if (current >= 0)
            Columns(f, 734, 182, GlyphColumns(std::to_string(current) + "/" + std::to_string(capacity)), 0x4CEF20);
    }

    void OnClick(const sim::Click& c) {
        std::lock_guard<std::mutex> lock(mutex_);
        Advance();
        if (!Take(c)) strays_.push_back(c);
    }
    bool Take(const sim::Click& c) {
        if (page_ == Page::Battle) return Skip(c);
        if (page_ == Page::Result && Shown()) {
            if (On(c, 818, 577)) Open(Page::ResultPage2);
            return Skip(c);
        }
        if (page_ == Page::ResultPage2 && Shown() && On(c, 977, 577)) {
            ++state_.battles;
            page_ = Page::City;
            return true;
        }
        if (page_ != Page::City && !Shown()) return false;
        // The cooldown's clear buttons beside the portrait, under any window.
        const ScreenPoint clear = state_.clearMarkShown ? ScreenPoint{145, 125} : ScreenPoint{125, 125};
        if (page_ == Page::List && !CooldownOver() && state_.gold >= 2 && On(c, clear.x, clear.y)) {
            popupReturn_ = Page::ClearConfirm;
            Open(Page::Popup);
            return true;
        }
        if (page_ == Page::ClearConfirm && On(c, 454, 355)) {
            state_.gold -= 2;
            state_.goldPaid += 2;
            cooldownCleared_ = true;
            Open(Page::List);
            return true;
        }
        switch (page_) {
            case Page::Target:
                if (!On(c, 639, 186)) return false;
                page_ = Page::City;
                return true;
            case Page::Popup:
                if (!On(c, 502, 361)) return false;
                Open(popupReturn_);
                openedAt_ -= kOpenMs;
                return true;
            case Page::List:
                for (int k = 0; k < 4; ++k) {
                    if (!On(c, kJoinX, kJoinY[k])) continue;
                    Row& row = state_.rows[k];
                    if (!row.present) return false;
                    if (!CooldownOver()) return false;
                    if (row.members >= row.capacity) return Refuse(Page::List);
                    ++row.members;
                    joined_ = k;
                    state_.joinedRow = k;
                    Open(Page::Joined);
                    return true;
                }
                if (On(c, 800, 120)) return Close();
                if (On(c, 727, 477)) {
                    if (state_.createRefused) return Refuse(Page::List);
                    state_.created = true;
                    createdAt_ = Now();
                    Open(Page::Own);
                    return true;
                }
                return false;
            case Page::Joined:
                if (On(c, 777, 477)) return Leave();
                return false;
            case Page::Own:
                if (On(c, 320, 479)) {
                    // The call for members greys out for 5 s.
                    if (state_.recruits > 0 && Now() < lastRecruit_ + 5000) return false;
                    ++state_.recruits;
                    lastRecruit_ = Now();
                    return true;
                }
                if (On(c, 417, 477)) {
                    state_.cancelled = true;
                    Open(Page::List);
                    openedAt_ -= kOpenMs;
                    return true;
                }
                if (On(c, 777, 477)) {
                    if (startPressed_) return Leave();
                    startPressed_ = true;
                    if (state_.startAllowed) StartBattle();
                    return true;
                }
                if (On(c, 800, 120)) {
                    state_.left = true;
                    return Close();
                }
                return false;
            case Page::City:
            case Page::Battle:
            case Page::Result:
            case Page::ResultPage2:
            case Page::ClearConfirm:
                return false;
        }
        return false;
    }
    // The skip points answer all through a battle's playback and its first
    // result page.
    bool Skip(const sim::Click& c) const { return On(c, 818, 577) || On(c, 977, 577); }
    bool Refuse(Page back) {
        popupReturn_ = back;
        Open(Page::Popup);
        return true;
    }
    bool Leave() {
        state_.left = true;
        Open(Page::List);
        openedAt_ -= kOpenMs;
        return true;
    }
    bool Close() {
        Open(Page::Target);
        openedAt_ -= kOpenMs;
        return true;
    }

    ManualClock& clock_;
    mutable std::mutex mutex_;
    State state_;
    Page page_ = Page::List;
    Page popupReturn_ = Page::List;
    std::int64_t openedAt_ = -kOpenMs;  // the list is up when the test starts
    std::int64_t createdAt_ = 0;
    std::int64_t lastRecruit_ = 0;
    int joined_ = -1;
    bool startPressed_ = false;
    bool cooldownCleared_ = false;
    std::vector<sim::Click> strays_;
};

constexpr ScreenPoint kSkipA{818, 577}, kSkipB{977, 577};
const std::vector<ScreenPoint> kSkips{kSkipA, kSkipB};
const std::vector<int> kOwnCorps{4, 0, 6, 6};

struct PartyCase {
    const char* name;
    std::function<void(PartyGame::State&, BotSettings&)> setUp;
    bool create;  // call CreateParty rather than JoinParty
    // Outcome.
    int result;
    int joinedRow;
    bool created;
    bool started;
    int battles;
    bool left;
    bool cancelled;
    bool allClosed;
    std::vector<ScreenPoint> blind;
    std::uint64_t budgetMs;
};

class PartyGameTest : public TaskTest {
protected:
    PartyGameTest() {
        settings.legionWaitSeconds = 30;
        settings.createLegion = 0;
        settings.legionJoinCount = 8;
        settings.caveJoinCount = 3;
        settings.alreadyInLegion = 0;
        settings.legionAutoOpenFull = 0;
        ctx.marks.startChecks.ownNameFirst.Store("35072");
        ctx.marks.startChecks.ownNameSecond.Store("4066");
    }
    PartyGame game{sim, clock};
};

class PartyTest : public PartyGameTest, public ::testing::WithParamInterface<PartyCase> {};

void Full(PartyGame::State& s) {
    for (auto& r : s.rows) r.members = r.capacity;
}

TEST_P(PartyTest, EndsAsTheGameSays) {
    const PartyCase& c = GetParam();
    PartyGame::State s = game.Get();
    c.setUp(s, settings);
    game.Set(s);
    budget.Limit(c.budgetMs);

    const int result = c.create ? CreateParty(ctx, true) : JoinParty(ctx, false, true);
    EXPECT_EQ(result, c.result);
    const PartyGame::State after = game.Get();
    EXPECT_EQ(after.joinedRow, c.joinedRow);
    EXPECT_EQ(after.created, c.created);
    EXPECT_EQ(after.started, c.started);
    EXPECT_EQ(after.battles, c.battles);
    EXPECT_EQ(after.left, c.left);
    EXPECT_EQ(after.cancelled, c.cancelled);
    EXPECT_EQ(game.AllClosed(), c.allClosed);
    ExpectNoStrayClicks(game.Strays(), c.blind);
}

INSTANTIATE_TEST_SUITE_P(Party, PartyTest,
                         ::testing::Values(
                             // JoinParty.
                             PartyCase{"joinsFirstOpenRow", [](auto&, auto&) {}, false, 1, 0, false, true, 1, false,
                                       false, true, kSkips, 20000},
                             PartyCase{"listNumberNeverShows", [](auto& s, auto&) { s.readyShown = false; }, false, 1,
                                       0, false, true, 1, false, false, true, kSkips, 21000},
                             PartyCase{"fullRowsAreSkipped",
                                       [](auto& s, auto&) {
                                           s.rows[0].members = s.rows[0].capacity;
                                           s.rows[1].present = false;
                                       },
                                       false,
                                       1,
                                       2,
                                       false,
                                       true,
                                       1,
                                       false,
                                       false,
                                       true,
                                       {{580, 273}, kSkipA, kSkipB},
                                       25000},
                             PartyCase{"ownNameOnRow2",
                                       [](auto& s, auto& cfg) {
                                           cfg.alreadyInLegion = 1;
                                           s.rows[2].name = kOwnCorps;
                                       },
                                       false, 1, 2, false, true, 1, false, false, true, kSkips, 20000},
                             PartyCase{"ownCountryOnRow3",
                                       [](auto& s, auto& cfg) {
                                           cfg.alreadyInLegion = 1;
                                           s.rows[3].name = {0, 0, 3, 5, 0, 7, 2};  // trimmed before the comparison
                                       },
                                       false, 1, 3, false, true, 1, false, false, true, kSkips, 20000},
                             PartyCase{"noOwnNameCreationOff",
                                       [](auto&, auto& cfg) { cfg.alreadyInLegion = 1; },
                                       false,
                                       1,
                                       -1,
                                       false,
                                       false,
                                       0,
                                       false,
                                       false,
                                       true,
                                       {},
                                       2500},
                             PartyCase{"allFullCreationOff",
                                       [](auto& s, auto&) { Full(s); },
                                       false,
                                       1,
                                       -1,
                                       false,
                                       false,
                                       0,
                                       false,
                                       false,
                                       true,
                                       {},
                                       8000},
                             PartyCase{"joinedBattleNeverStarts",
                                       [](auto& s, auto& cfg) {
                                           s.rows[0].battleStarts = false;
                                           cfg.legionWaitSeconds = 10;
                                       },
                                       false,
                                       1,
                                       0,
                                       false,
                                       false,
                                       0,
                                       true,
                                       false,
                                       true,
                                       {},
                                       16000},
                             PartyCase{"cooldownNeverReady",
                                       [](auto& s, auto&) { s.cooldownReadyAfterMs = -1; },
                                       false,
                                       1,
                                       -1,
                                       false,
                                       false,
                                       0,
                                       false,
                                       false,
                                       false,
                                       {},
                                       185000},
                             PartyCase{"cooldownOverAfterFiveSeconds",
                                       [](auto& s, auto&) { s.cooldownReadyAfterMs = 5000; }, false, 1, 0, false, true,
                                       1, false, false, true, kSkips, 26000},
                             PartyCase{"noOwnNameCreates",
                                       [](auto& s, auto& cfg) {
                                           cfg.alreadyInLegion = 1;
                                           cfg.createLegion = 1;
                                           s.ownMembersAtStart = 3;
                                       },
                                       false, 1, -1, true, true, 1, false, false, true, kSkips, 20000},
                             PartyCase{"allFullCreates",
                                       [](auto& s, auto& cfg) {
                                           Full(s);
                                           cfg.createLegion = 1;
                                           s.memberEveryMs = 2500;
                                       },
                                       false, 1, -1, true, true, 1, false, false, true, kSkips, 40000},
                             // CreateParty.
                             PartyCase{"createRefused",
                                       [](auto& s, auto&) { s.createRefused = true; },
                                       true,
                                       0,
                                       -1,
                                       false,
                                       false,
                                       0,
                                       false,
                                       false,
                                       true,
                                       {},
                                       3500},
                             PartyCase{"membersNeverRead",
                                       [](auto& s, auto&) { s.pairShown = false; },
                                       true,
                                       0,
                                       -1,
                                       true,
                                       false,
                                       0,
                                       true,
                                       false,
                                       true,
                                       {},
                                       7000},
                             PartyCase{"enoughMembersAtOnce", [](auto& s, auto&) { s.ownMembersAtStart = 3; }, true, 1,
                                       -1, true, true, 1, false, false, true, kSkips, 15000},
                             PartyCase{"fullPartyStarts",
                                       [](auto& s, auto& cfg) {
                                           cfg.legionAutoOpenFull = 1;
                                           cfg.caveJoinCount = 10;
                                           s.ownMembersAtStart = 5;
                                       },
                                       true, 1, -1, true, true, 1, false, false, true, kSkips, 15000},
                             PartyCase{"pairGoesMissing",
                                       [](auto& s, auto&) { s.pairHiddenAfterMs = 1500; },
                                       true,
                                       1,
                                       -1,
                                       true,
                                       false,
                                       0,
                                       true,
                                       false,
                                       true,
                                       {},
                                       12000},
                             PartyCase{"nobodyComesInTime",
                                       [](auto&, auto& cfg) { cfg.legionWaitSeconds = 5; },
                                       true,
                                       1,
                                       -1,
                                       true,
                                       false,
                                       0,
                                       false,
                                       true,
                                       true,
                                       {},
                                       30000},
                             PartyCase{"waitOfOne",
                                       [](auto&, auto& cfg) { cfg.legionWaitSeconds = 1; },
                                       true,
                                       1,
                                       -1,
                                       true,
                                       false,
                                       0,
                                       false,
                                       true,
                                       true,
                                       {},
                                       5000},
                             PartyCase{"startFails",
                                       [](auto& s, auto& cfg) {
                                           s.ownMembersAtStart = 3;
                                           s.startAllowed = false;
                                           cfg.legionWaitSeconds = 5;
                                       },
                                       true,
                                       1,
                                       -1,
                                       true,
                                       false,
                                       0,
                                       true,
                                       false,
                                       true,
                                       {},
                                       12000}),
                         [](const ::testing::TestParamInfo<PartyCase>& info) { return std::string(info.param.name); });

TEST_F(PartyGameTest, GoldClearsTheCooldownThroughEitherButton) {
    for (bool markShown : {true, false}) {
        SCOPED_TRACE(markShown);
        PartyGame game2(sim, clock);
        PartyGame::State s = game2.Get();
        s.cooldownReadyAfterMs = -1;
        s.gold = 5;
        s.clearMarkShown = markShown;
        game2.Set(s);
        budget.Limit(20000);
        EXPECT_EQ(JoinParty(ctx, /*payGold=*/true, /*cave=*/false), 1);
        EXPECT_EQ(game2.Get().goldPaid, 2);
        EXPECT_EQ(game2.Get().joinedRow, 0);
        EXPECT_EQ(game2.Get().battles, 1);
        EXPECT_TRUE(game2.AllClosed());
        ExpectNoStrayClicks(game2.Strays(), kSkips);
        EXPECT_FALSE(budget.Exceeded());
    }
}

TEST_F(PartyGameTest, NoGoldNoClearClick) {
    PartyGame::State s = game.Get();
    s.cooldownReadyAfterMs = 4000;
    s.gold = 1;
    game.Set(s);
    budget.Limit(20000);
    EXPECT_EQ(JoinParty(ctx, /*payGold=*/true, /*cave=*/false), 1);
    EXPECT_EQ(game.Get().goldPaid, 0);
    EXPECT_EQ(game.Get().joinedRow, 0);
    ExpectNoStrayClicks(game.Strays(), kSkips);
}

}  // namespace
}  // namespace zrv
