/*
 * Gets the player into a party, either by trying the listed rows in turn or by opening a new one,
 * and then follows the battle. JoinParty expects the party list to be open and hands over to
 * CreateParty only at the last row, if creation is enabled. Both use WaitPartyBattle, and on its 0
 * they press the action point again to leave before closing the windows. Whether a battle is on is
 * inferred from the resource bar, which reads as two positive numbers on the normal screen.
 */
#include "tasks/party.h"

#include "tasks/campaign.h"

namespace zrv {

using namespace party_rows;
using namespace party_points;
using namespace party_battle;

namespace {

// A positive threshold selects the brightness reading, as in the rows' name areas with 500;
// otherwise the rectangle's colour is matched.
std::string ReadSignature(GameSurface& s, const ReadingRect& r) {
    if (r.threshold > 0) return ReadBrightnessSignature(s, r.x, r.y, r.w, r.h, r.threshold);
    return ReadColourSignature(s, r.x, r.y, r.w, r.h, r.colour);
}

NumberPair ReadMembers(GameSurface& s) {
    return ReadNumberPair(ReadSignature(s, kMembersPair));
}

bool OnNormalScreen(TaskContext& ctx) {
    const NumberPair bar = ReadResourceBar(ctx);
    return bar.first > 0 && bar.second > 0;
}

// Whether the row's party carries the player's country or corps name.
bool RowIsOwn(TaskContext& ctx, const PartyRow& row) {
    // The match is exact against either remembered name, so a reading that differs in any way
    // counts as a foreign party.
    const std::string name = TrimSignature(ReadSignature(ctx.surface, row.nameArea));
    return name == ctx.marks.startChecks.ownNameFirst.Load() || name == ctx.marks.startChecks.ownNameSecond.Load();
}

// Closes the party list and the target dialog under it.
void CloseWindows(GameSurface& s) {
    ClickAndPause(s, kListClosePoint, 1000);
    ClickAndPause(s, kTargetDialogClosePoint, 1000);
}

// Gives up the open party, then closes the windows.
void GiveUpParty(GameSurface& s) {
    ClickAndPause(s, kCancelPoint, 1000);
    CloseWindows(s);
}

}  // namespace

int JoinParty(TaskContext& ctx, bool payGold, bool cave) {
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;
    const bool ownOnly = cfg.alreadyInLegion != 0;
    const bool createOn = cfg.createLegion != 0;

    for (int i = 0; i < kListReadyReads; ++i) {
        if (ReadNumberAt(ctx, kListReadyNumber) > 0) break;
        PacedWait(s, 100);
    }
    WaitCooldown(ctx, payGold);
    if (!CooldownReady(ctx)) return 1;

    for (int k = 0; k < kRowCount; ++k) {
        const PartyRow& row = kRows[static_cast<std::size_t>(k)];
        const bool lastRow = k == kRowCount - 1;

        // Foreign rows are skipped without a click. The last row still has to settle the outcome,
        // by creating a party or closing the windows.
        if (ownOnly && !RowIsOwn(ctx, row)) {
            if (!lastRow) continue;
            if (createOn) return CreateParty(ctx, cave);
            CloseWindows(s);
            break;
        }

        ClickAndPause(s, row.joinPoint, 1000);
        const NumberPair members = ReadMembers(s);
        // Two positive numbers show that the join worked; otherwise the popup is answered below
        // and the next row is tried.
        if (members.first > 0 && members.second > 0) {
            if (WaitPartyBattle(ctx) == 0) {
                ClickAndPause(s, kActionPoint, 1000);  // leaves the party
                CloseWindows(s);
            }
            return 1;
        }

        ConfirmPopup(ctx);
        if (lastRow) {
            if (createOn) return CreateParty(ctx, cave);
            CloseWindows(s);
        }
    }
    return 1;
}

int CreateParty(TaskContext& ctx, bool cave) {
    GameSurface& s = ctx.surface;
    const BotSettings& cfg = *ctx.settings;

    ClickAndPause(s, kCreatePoint, 1000);
    if (ConfirmPopup(ctx) != 0) {  // the game refused the party
        CloseWindows(s);
        return 0;
    }

    NumberPair members = ReadMembers(s);
    // Here a current count of 0 is accepted as long as the capacity is positive, unlike the join
    // test, which needs both above 0.
    for (int i = 0; i < kMembersReads && !(members.first >= 0 && members.second > 0); ++i) {
        PacedWait(s, 100);
        members = ReadMembers(s);
    }
    if (!(members.first >= 0 && members.second > 0)) {
        CloseWindows(s);
        return 0;
    }

    const int needed = cave ? cfg.caveJoinCount : cfg.legionJoinCount;
    const int wait = cfg.legionWaitSeconds;
    // Counting starts at 1, so a setting of 60 gives at most 59 rounds, and 1 or less goes
    // straight to giving up. A round that asks for members pauses 5 s after the click and 1 s
    // before the next reading.
    for (int i = 1; i < wait; ++i) {
        // Lets a small party start: with 5 needed but a capacity of 3, a reading of 3 of 3 starts
        // the battle if legionAutoOpenFull is on.
        const bool full = members.first == members.second && members.second > 0;
        if (members.first >= needed || (cfg.legionAutoOpenFull != 0 && full)) {
            ClickAndPause(s, kActionPoint, 1000);
            if (WaitPartyBattle(ctx) == 1) return 1;
            ClickAndPause(s, kActionPoint, 1000);  // leaves the party
            CloseWindows(s);
            return 1;
        } else if (members.first < 0) {
            // Only a pair unread on both sides ends the wait; if just the first number is
            // negative, the next round reads again.
            if (members.first == -1 && members.second == -1) {
                CloseWindows(s);
                return 1;
            }
        } else if (members.second > 0) {
            ClickAndPause(s, kRecruitPoint, 5000);
        } else if (i == wait - 1) {
            GiveUpParty(s);
            return 1;
        }
        PacedWait(s, 1000);
        members = ReadMembers(s);
    }

    // The wait ran out with too few members: the party is not left open.
    GiveUpParty(s);
    return 1;
}

int WaitPartyBattle(TaskContext& ctx) {
    GameSurface& s = ctx.surface;
    const int checks = ctx.settings->legionWaitSeconds;

    bool started = false;
    for (int i = 0; i < checks; ++i) {
        if (!OnNormalScreen(ctx)) {
            started = true;
            break;
        }
        PacedWait(s, 1000);
    }
    if (!started) return 0;

    PacedWait(s, 1000);
    // Each round pauses at least 3 s, two clicks and one wait, so 200 rounds allow about ten
    // minutes before 0 is returned.
    for (int i = 0; i < kPartyBattleSkipRounds; ++i) {
        for (const ScreenPoint& p : kBattleSkipPoints) ClickAndPause(s, p, 1000);
        if (OnNormalScreen(ctx)) return 1;
        PacedWait(s, 1000);
    }
    return 0;
}

}  // namespace zrv
