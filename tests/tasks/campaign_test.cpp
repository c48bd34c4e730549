/*
 * Tests the campaign's building blocks one at a time on a screen painted by hand, without a
 * simulated campaign behind it. Numbers, marks and coloured pixels are painted where the code
 * reads them, the function is called, and its result is compared along with the logged clicks and
 * the simulated time slept. Where a click has to change the screen, a click handler paints the
 * game's answer; where time has to change it, a painter does. Handlers and painters refer to the
 * running test, so they are removed once the call returns.
 */
#include "tasks/campaign.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/task_fixture.h"

namespace zrv {
namespace {

using testing::TaskTest;

TEST(CampaignDirection, SideStagesSitWhereTheListHoldsThem) {
    // A side stage has its row between two numbered ones: 51 comes after 18 and before 19, 49 lies
    // between 19 and 20, and 50 between 21 and 22. From 18 to 51 is therefore forward, while 19 to
    // 51 goes back although the number is higher.
    struct Case {
        int current, target;
        bool forward;
    };
    const std::vector<Case> cases = {
        {18, 51, true}, {19, 51, false}, {0, 49, true},  {48, 53, false}, {20, 52, true}, {21, 54, false},
        {19, 50, true}, {50, 21, false}, {50, 22, true}, {49, 19, false}, {49, 20, true}, {53, 18, false},
        {49, 51, true}, {54, 49, false}, {3, 40, true},  {40, 3, false},  {52, 0, false}, {51, 48, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollsForward(c.current, c.target), c.forward) << c.current << " -> " << c.target;
}

TEST(CampaignTitles, LookupTriesVariantsInOrderAndEmptyEntriesMatchNothing) {
    RecordedTables t;
    ASSERT_EQ(t.Set(RecordedTable::StageTitleSignatures, 7, 2, "00345430"), RecordStatus::Stored);
    ASSERT_EQ(t.Set(RecordedTable::StageTitleSignatures, 51, 1, "0567650"), RecordStatus::Stored);
    // Zeros at both ends are ignored on both sides, so the entry and this reading meet as 34543.
    // Variant 1 of stage 7 is empty and has to be passed over to reach variant 2.
    EXPECT_EQ(FindStageTitle(t, "000345430000"), 7);
    EXPECT_EQ(FindStageTitle(t, "567650"), 51);
    // The closing 1 makes the zero before it part of the title: 5676501 stays whole and differs
    // from 56765.
    EXPECT_EQ(FindStageTitle(t, "5676501"), -1);
    EXPECT_EQ(FindStageTitle(t, ""), -1) << "a failed reading matches no empty entry";
    EXPECT_TRUE(IsStageTitle(t, 7, "345430"));
    EXPECT_FALSE(IsStageTitle(t, 7, "567650"));
    EXPECT_FALSE(IsStageTitle(t, 52, "")) << "stage 52 has no entry in any variant";
    // Stages run from 0 to 54, so -1 and 55 lie just outside and must be answered with false
    // rather than looked up.
    EXPECT_FALSE(IsStageTitle(t, -1, "345430"));
    EXPECT_FALSE(IsStageTitle(t, 55, "345430"));
}

class CampaignChecks : public TaskTest {
protected:
    CampaignChecks() { ClearScreen(); }
    void PaintPair(const ReadingRect& r, const std::string& text) {
        // Blacks out the old pair first; otherwise a shorter text would be read together with what
        // is left of a longer one.
        sim.Fill(r.x, r.y, r.x + r.w, r.y + r.h, 0);
        PaintText(r.x + 2, r.y + 1, text, 0xFFFFFF);
    }
};

// Troops are topped up to a third of the capacity, 200 of 600, at 25 troops for one grain. With
// 100 the gap of 100 costs 4 grain; with 180 the gap of 20 rounds down to 0, so the purchase goes
// ahead with no grain at all. The result is true whenever the caller may go on, including when
// nothing had to be bought.
TEST_F(CampaignChecks, TopUpBuysTroopsOnlyWhenGrainAllows) {
    struct Case {
        const char* name;
        std::string grain, troops;
        bool result;
        bool clicks;
    };
    const std::vector<Case> cases = {
        {"100/600 with grain 3: 4 needed, refused", "3/50", "100/600", false, false},
        {"100/600 with grain 4: topped up", "4/50", "100/600", true, true},
        {"a third already", "0/50", "200/600", true, false},
        {"above a third", "0/50", "450/600", true, false},
        {"short by less than 25 costs nothing", "0/50", "180/600", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.ClearLog();
        PaintPair(stage_map::GrainPair, c.grain);
        PaintPair(stage_map::TroopPair, c.troops);
        EXPECT_EQ(TopUpTroops(ctx), c.result);
        const auto clicks = Clicks();
        if (!c.clicks) {
            EXPECT_TRUE(clicks.empty());
            continue;
        }
        const std::vector<ScreenPoint> expected = {{912, 338}, {521, 323}, {562, 261}, {668, 293}, {802, 121}};
        // Fatal, because the loop below indexes the clicks by the expected count.
        ASSERT_EQ(clicks.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(Hit(clicks[i], expected[i].x, expected[i].y)) << i;
    }
}

TEST_F(CampaignChecks, RefusedTopUpLeavesTheStageMapClosed) {
    PaintPair(stage_map::GrainPair, "3/50");
    PaintPair(stage_map::TroopPair, "100/600");
    EXPECT_EQ(OpenStageMap(ctx), -1);
    EXPECT_TRUE(Clicks().empty());
}

// OpenStageMap answers -1 when it fails, and a caller may pass that straight on: navigation then
// returns -1 without a click.
TEST_F(CampaignChecks, NavigationNeedsAKnownCurrentStage) {
    EXPECT_EQ(NavigateToStage(ctx, -1, 5), -1);
    EXPECT_TRUE(Clicks().empty());
}

// Going on takes more orders than the reserve: with 5 to keep, 6 is enough and 5 is not. An
// unreadable number comes back as -1 and does not stop the run, unlike a 0 that was really read.
TEST_F(CampaignChecks, OrderGuard) {
    struct Case {
        std::string shown;
        int read;
        bool goOn;
    };
    // Orders to keep: 5.
    const std::vector<Case> cases = {{"5/50", 5, false}, {"6/50", 6, true}, {"0/50", 0, false}, {"", -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        sim.Fill(120, 88, 168, 104, 0);
        if (!c.shown.empty()) PaintText(121, 88, c.shown, 0xFFFFFF);
        // Taken for every case, since the clock keeps adding up; only the unreadable one has to
        // use up its retries, 30 * 200 = 6000 ms.
        const std::uint64_t before = clock.SleptMs();
        const int orders = ReadOrders(ctx);
        EXPECT_EQ(orders, c.read);
        EXPECT_EQ(EnoughOrders(orders, 5), c.goOn);
        if (c.read == -1) {
            EXPECT_GE(clock.SleptMs() - before, 30u * 200) << "30 readings 200 ms apart";
        }
    }
}

// The cases sit on both sides of the limits: 30 white pixels are too few and 31 enough, 50 green
// are too few and 51 enough. A free order for Npc also counts for Party, but not the other way
// round.
TEST_F(CampaignChecks, FreeOrdersAndCooldownAreCountsAboveTheirThresholds) {
    struct Case {
        const char* name;
        int npc, party, green;
        bool npcFree, partyFree, ready;
    };
    const std::vector<Case> cases = {
        {"nothing", 0, 0, 0, false, false, false},
        {"30 white is not enough", 30, 30, 50, false, false, false},
        {"31 for NPC counts for parties too", 31, 0, 51, true, true, true},
        {"party mark alone", 0, 31, 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScreen();
        PaintCount(210, 86, 228, 105, c.npc, 0xFFFFFF);
        PaintCount(325, 86, 343, 105, c.party, 0xFFFFFF);
        PaintCount(50, 116, 82, 129, c.green, 0x4CEF20);
        EXPECT_EQ(FreeOrdersAvailable(ctx, FreeOrderKind::Npc), c.npcFree);
        EXPECT_EQ(FreeOrdersAvailable(ctx, FreeOrderKind::Party), c.partyFree);
        EXPECT_EQ(CooldownReady(ctx), c.ready);
    }
}

TEST_F(CampaignChecks, CooldownWithoutEnoughGoldOnlyWaits) {
    PaintText(265, 13, "1", 0x00FFFF);
    // Lies above the 180 seconds the wait takes, so the wait ends by its own count of checks. No
    // green is ever painted, so the cooldown never reads as ready.
    budget.Limit(200u * 1000);
    WaitCooldown(ctx, /*payGold=*/true);
    EXPECT_TRUE(Clicks().empty());
    EXPECT_GE(clock.SleptMs(), 180u * 1000) << "180 checks a second apart";
    // Leaves the running flag true, whatever the wait and its time limit have made of it.
    ctx.state.running.store(true);
}

TEST_F(CampaignChecks, CooldownPaidWithGoldUsesTheButtonTheMarkShows) {
    for (bool mark : {true, false}) {
        SCOPED_TRACE(mark);
        // Removes the green pixels of the pass before, which would make the cooldown ready from
        // the start, and the mark, which the second pass must not show.
        ClearScreen();
        sim.ClearLog();
        PaintText(265, 13, "25", 0x00FFFF);
        if (mark) PaintCount(5, 118, 15, 128, 100, 0xC0E9E4);
        // Answers any click with 60 green pixels, above the limit of 50, so the first payment
        // click ends the wait. The mark moves the expected button from x 125 to x 145.
        sim.SetClickHandler([this](const sim::Click&) { PaintCount(50, 116, 82, 129, 60, 0x4CEF20); });
        WaitCooldown(ctx, true);
        sim.SetClickHandler(nullptr);
        ASSERT_EQ(Clicks().size(), 1u);
        EXPECT_TRUE(mark ? Hit(Clicks()[0], 145, 125) : Hit(Clicks()[0], 125, 125));
    }
}

TEST_F(CampaignChecks, GoldPaymentIsConfirmedWhenThePopupAsks) {
    PaintText(265, 13, "25", 0x00FFFF);
    // The clear button brings up the standard popup; its payment confirmation
    // ends the cooldown.
    sim.SetClickHandler([this](const sim::Click& c) {
        if (Near(c, 125, 125)) PaintCount(486, 345, 517, 360, 40, 0xB0FFFF);
        if (Near(c, 454, 355)) PaintCount(50, 116, 82, 129, 60, 0x4CEF20);
    });
    WaitCooldown(ctx, true);
    sim.SetClickHandler(nullptr);
    const auto clicks = Clicks();
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_TRUE(Hit(clicks[0], 125, 125));
    EXPECT_TRUE(Hit(clicks[1], 502, 361)) << "the popup's own button";
    EXPECT_TRUE(Hit(clicks[2], 454, 355));
    EXPECT_TRUE(CooldownReady(ctx));
}

TEST_F(CampaignChecks, BattleThatNeverShowsTimesOutAfterTwentySeconds) {
    // This text stands for the normal screen. As it never goes away, no battle is seen to begin,
    // and the wait must end with -1 instead of taking the screen for a battle already over.
    PaintText(128, 13, "500/900", 0xDAF3F3);
    EXPECT_EQ(WaitOutBattle(ctx), -1);
    EXPECT_TRUE(Clicks().empty());
    EXPECT_GE(clock.SleptMs(), 20u * 1000);
    EXPECT_LT(clock.SleptMs(), 22u * 1000);
}

// The screen starts without the normal text, which counts as a battle in progress. A round clicks
// 820, 578 and then 537, 410; the third click on the latter brings the text back, so three rounds
// make six clicks.
TEST_F(CampaignChecks, BattleIsSkippedUntilTheNormalScreenIsBack) {
    int skips = 0;
    sim.SetClickHandler([&](const sim::Click& c) {
        if (Near(c, 537, 410) && ++skips == 3) PaintText(128, 13, "500/900", 0xDAF3F3);
    });
    EXPECT_EQ(WaitOutBattle(ctx), 1);
    sim.SetClickHandler(nullptr);
    const auto clicks = Clicks();
    ASSERT_EQ(clicks.size(), 6u);
    for (std::size_t i = 0; i < clicks.size(); ++i)
        EXPECT_TRUE(i % 2 == 0 ? Hit(clicks[i], 820, 578) : Hit(clicks[i], 537, 410)) << i;
}

TEST_F(CampaignChecks, FirstAttackIsSeenOnlyWhenTheNumberReallyChanges) {
    struct Case {
        const char* name;
        std::string saved, shown;
        bool seen;
    };
    const std::vector<Case> cases = {
        {"same number", "12", "12", false},
        {"changed", "12", "13", true},
        {"unreadable now: no change", "12", "", false},
        {"unreadable both", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScreen();
        ctx.marks.campaign.firstAttackSeen.store(false);
        const ReadingRect& r = battle::FirstAttackArea;
        if (!c.saved.empty()) PaintText(r.x + 1, r.y, c.saved, r.colour);
        // The saved signature is read from the screen with the same rectangle and colour the check
        // uses, so the two can be compared.
        const ColumnSignature saved = ReadColourSignature(ctx.surface, r.x, r.y, r.w, r.h, r.colour);
        // Removes the saved number, so that an empty shown text means nothing can be read there
        // now. Such a reading must not pass for a changed number.
        ClearScreen();
        if (!c.shown.empty()) PaintText(r.x + 1, r.y, c.shown, r.colour);
        EXPECT_EQ(CheckFirstAttackSeen(ctx, saved), c.seen);
        EXPECT_EQ(ctx.marks.campaign.firstAttackSeen.load(), c.seen);
    }
    ctx.marks.campaign.firstAttackSeen.store(true);
    EXPECT_TRUE(CheckFirstAttackSeen(ctx, "")) << "once seen, it stays seen for the run";
}

TEST_F(CampaignChecks, FirstAttackWatchSkipsOnceSeenAndGivesUpWithTheCityButton) {
    ctx.marks.campaign.firstAttackSeen.store(true);
    EXPECT_TRUE(FirstAttackWatch(ctx, 250));
    EXPECT_EQ(clock.SleptMs(), 0u) << "a second dungeon step skips the watch";

    ctx.marks.campaign.firstAttackSeen.store(false);
    // The number stays at 7 for the whole watch, so the attack is never taken as seen and all 250
    // seconds run out.
    PaintText(127, 200, "7", 0x008CFF);
    EXPECT_FALSE(FirstAttackWatch(ctx, 250));
    ASSERT_EQ(Clicks().size(), 1u);
    // The same point with which the game tests close the campaign window.
    EXPECT_TRUE(Hit(Clicks()[0], 937, 537));
    EXPECT_GE(clock.SleptMs(), 1000u * 250);
}

TEST_F(CampaignChecks, FirstAttackWatchGoesOnOnceTheNumberChanges) {
    ctx.marks.campaign.firstAttackSeen.store(false);
    // The number goes from 7 to 8 five seconds into the watch.
    const std::uint64_t start = clock.SleptMs();
    // Decides by the simulated clock what an image shows, so the number changes in the middle of
    // the watch without any click. The area is blacked out first, or the columns of the 7 would
    // mix with those of the 8.
    sim.SetPainter([&](ScreenImage& image) {
        const std::vector<int> cols = GlyphColumns(clock.SleptMs() - start > 5000 ? "8" : "7");
        for (int x = 127; x < 160; ++x)
            for (int y = 200; y < 216; ++y) image.SetPixel(x, y, 0);
        for (std::size_t i = 0; i < cols.size(); ++i)
            for (int k = 0; k < cols[i]; ++k) image.SetPixel(127 + static_cast<int>(i), 200 + k, 0x008CFF);
    });
    EXPECT_TRUE(FirstAttackWatch(ctx, 250));
    sim.SetPainter(nullptr);
    EXPECT_TRUE(ctx.marks.campaign.firstAttackSeen.load());
    EXPECT_TRUE(Clicks().empty());
    // The change comes after 5000 ms, so staying under 6000 means it was noticed within a second.
    EXPECT_LT(clock.SleptMs() - start, 6000u);
}

}  // namespace
}  // namespace zrv
