/*
 * Checks what a run owes at its debt rounds, how those debts are collected, and which difficulty a
 * win opens. The tests write run state straight into one game object, call a method and compare
 * the result with worked values. The debt per round feeds the totals for unpaid rounds, and the
 * stage settlement charges such a total together with the loan. That payment is all or nothing:
 * gold and loan either both drop or both stay.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "test_support.h"

namespace cindermoth {
namespace {

class DebtsTest : public ::testing::Test {
  protected:
    testing::TempDir dir;
    // Members are built in declaration order and destroyed in reverse, so dir has to come first:
    // its path must exist before the game takes it.
    ScratchGame game{dir.path()};
};

// Scratch and poker hold the round 20 debt for rounds 25 and 30, while mahjong multiplies it.
// Nightmare owes 2100 at round 20, then 2100 x 1.75 = 3675 and 2100 x 2.5 = 5250.
TEST_F(DebtsTest, DebtOfEveryDebtRoundPerDifficultyAndTable) {
    struct Case {
        const char* difficulty;
        const char* mode;
        std::vector<int64_t> owed;  // rounds 5, 10, 15, 20, 25, 30
    };
    const std::vector<Case> cases = {
        {"easy", "scratch", {100, 260, 560, 900, 900, 900}},
        {"normal", "scratch", {80, 230, 480, 850, 850, 850}},
        {"normal", "poker", {80, 230, 480, 850, 850, 850}},
        // 850 x 1.75 = 1487.5 rounds up; 850 x 2.5 = 2125.
        {"normal", "mahjong", {80, 230, 480, 850, 1488, 2125}},
        {"hard", "scratch", {120, 360, 760, 1380, 1380, 1380}},
        {"nightmare", "mahjong", {160, 500, 1100, 2100, 3675, 5250}},
        {"", "scratch", {80, 230, 480, 850, 850, 850}},  // an unknown id plays as normal
    };
    for (const Case& c : cases) {
        game.selected_difficulty = c.difficulty;
        game.game_mode = c.mode;
        // The index walks DEBT_ROUNDS and owed in step, so an owed list needs six entries in round
        // order; a shorter one would be read past its end.
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(game._debt_for_round(ScratchGame::DEBT_ROUNDS[i]), c.owed[i])
                << c.difficulty << " " << c.mode << " round " << ScratchGame::DEBT_ROUNDS[i];
        }
    }
}

// Relief scales the table debt and halves round up: 850 x 0.75 = 637.5 gives 638, and 850 x 0.35 =
// 297.5 gives 298. A reduction comes off as a plain amount, 230 - 30 = 200.
TEST_F(DebtsTest, ReliefExtraAndReduction) {
    game.selected_difficulty = "normal";
    struct Case {
        int64_t relief_meta;
        int64_t buffer_stage;
        int64_t extra;
        int64_t reduction;
        int64_t round;
        int64_t owed;
    };
    const std::vector<Case> cases = {
        {2, 1, 0, 0, 5, 60},                                                   // relief 0.75
        {2, 1, 0, 0, 10, 173},                                                 // 172.5 rounds up
        {2, 1, 0, 0, 15, 360},  {2, 1, 0, 0, 20, 638}, {4, 4, 0, 0, 20, 298},  // relief stops at 0.35
        {0, 0, 40, 0, 5, 120},                        // debt_extra is added after the relief
        {0, 0, -100, 0, 5, 0},                        // never negative
        {0, 0, 25, 0, 7, 25},                         // not a debt round: debt_extra alone
        {0, 0, -25, 0, 7, 0},   {0, 0, 0, 90, 5, 0},  // 90 off a debt of 80
        {0, 0, 0, 30, 10, 200},
    };
    for (const Case& c : cases) {
        // Each row writes all four inputs, zeros included, because the rows share one game and a
        // leftover value would shift the next result.
        game.meta_upgrades.set("debt_relief", c.relief_meta);
        game.stage_talent_upgrades.set("debt_buffer", c.buffer_stage);
        game.debt_extra = c.extra;
        game.next_debt_reduction = c.reduction;
        EXPECT_EQ(game._debt_for_round(c.round), c.owed)
            << "relief " << c.relief_meta << " buffer " << c.buffer_stage << " extra " << c.extra
            << " reduction " << c.reduction << " round " << c.round;
    }
}

// At round 16 the debt rounds 5, 10 and 15 have passed. With 5 paid, 10 and 15 are overdue, and
// the next round reported is 20, not an overdue one.
TEST_F(DebtsTest, UnpaidRoundsAndNextDebtRound) {
    game.selected_difficulty = "normal";
    game.round_index = 16;
    game.paid_debt_rounds.set(5, true);
    EXPECT_EQ(game._unpaid_casino_debt_rounds_for_stage(), (std::vector<int64_t>{10, 15}));
    EXPECT_EQ(game._next_unpaid_debt_round(), 20);
    // The reduction lightens only the first listed round.
    game.next_debt_reduction = 50;
    // 230 - 50 = 180 for round 10, and round 15 keeps its full 480. Taking 50 off both would give
    // 610.
    EXPECT_EQ(game._casino_debt_total_for_rounds({10, 15}), 180 + 480);

    // A 22-round stage after round 20 is paid still names round 25.
    game.round_index = 21;
    game.run_round_limit = 22;
    for (int64_t r : {10, 15, 20}) game.paid_debt_rounds.set(r, true);
    EXPECT_EQ(game._next_unpaid_debt_round(), 25);
    // The line quotes the net sum: 850 for round 25 less the 50 still held in next_debt_reduction
    // is 800.
    EXPECT_NE(game._shop_guidance_line().find("第 25 回合需交付 800 灵印"), std::string::npos)
        << game._shop_guidance_line();
    for (int64_t r : {25, 30}) game.paid_debt_rounds.set(r, true);
    EXPECT_EQ(game._next_unpaid_debt_round(), 0);
    EXPECT_EQ(game._shop_guidance_line(),
              "休整不是奖励页，而是构筑页：买天赋、打听事件、整理道具，下一份契才会更像你的命阵");
}

// A debt round counts as due when the stage ends on it: 850 - 50 = 800, plus the loan of 120,
// takes 920 from 1000 gold and leaves 80.
TEST_F(DebtsTest, StageSettlementChargesUnpaidDebtsAndTheWholeLoan) {
    game.selected_difficulty = "normal";
    game.round_index = 20;
    for (int64_t r : {5, 10, 15}) game.paid_debt_rounds.set(r, true);
    game.loan_balance = 120;
    game.next_debt_reduction = 50;
    game.gold = 1000;
    const Json r = game._settle_stage_debts_before_reward("数字拓印板");
    EXPECT_TRUE(jbool(r, "ok"));
    EXPECT_EQ(jint(r, "casino"), 800);
    EXPECT_EQ(jint(r, "loan"), 120);
    EXPECT_EQ(game.gold, 80);
    EXPECT_EQ(game.loan_balance, 0);
    EXPECT_EQ(game.next_debt_reduction, 0);
    EXPECT_TRUE(game.paid_debt_rounds.get(20));
    EXPECT_FALSE(game.run_awarded);

    // Nothing due: nothing charged, and the reduction stays for later.
    game.next_debt_reduction = 40;
    // The first call marked round 20 paid and cleared the loan, so this one finds a total of zero.
    const Json none = game._settle_stage_debts_before_reward("数字拓印板");
    EXPECT_TRUE(jbool(none, "ok"));
    EXPECT_EQ(jint(none, "casino"), 0);
    EXPECT_EQ(game.gold, 80);
    EXPECT_EQ(game.next_debt_reduction, 40);
}

// All four debts are paid, so only the loan is due: 300 against 250 gold. The Json still reports
// the 300 asked for, although nothing was taken.
TEST_F(DebtsTest, StageSettlementShortOfGoldEndsTheRunAndChargesNothing) {
    game.selected_difficulty = "normal";
    game.round_index = 20;
    for (int64_t r : {5, 10, 15, 20}) game.paid_debt_rounds.set(r, true);
    game.loan_balance = 300;
    game.gold = 250;
    game.shop_active = true;
    const Json r = game._settle_stage_debts_before_reward("符纹揭牌");
    EXPECT_FALSE(jbool(r, "ok"));
    EXPECT_EQ(jint(r, "loan"), 300);
    EXPECT_EQ(game.gold, 250);
    EXPECT_EQ(game.loan_balance, 300);
    EXPECT_TRUE(game.run_awarded);
    EXPECT_TRUE(game.round_resolved);
    EXPECT_FALSE(game.shop_active);
    EXPECT_EQ(
        game.ui.result_label.text,
        "失败\n符纹揭牌阶段结算失败：命契工坊契约需0灵印，黑伞高息契需300灵印，共需300灵印，你只有250灵印\n"
        "获得较少命运碎片8");
}

// debt_extra and carried_debt_uncharged describe the same 70, so the charge is 70 and not 140, and
// 100 - 70 leaves 30.
TEST_F(DebtsTest, ACarriedShortfallThatNoLaterDebtRoundChargedIsDueAtTheStageEnd) {
    // An event shortened the stage to 18 rounds after round 15 fell short by 70.
    game.selected_difficulty = "normal";
    game.round_index = 18;
    game.run_round_limit = 18;
    for (int64_t r : {5, 10, 15}) game.paid_debt_rounds.set(r, true);
    game.debt_extra = 70;
    game.carried_debt_uncharged = 70;
    game.gold = 100;
    const Json r = game._settle_stage_debts_before_reward("数字拓印板");
    EXPECT_TRUE(jbool(r, "ok"));
    EXPECT_EQ(jint(r, "casino"), 70);
    EXPECT_EQ(game.gold, 30);
    EXPECT_EQ(game.carried_debt_uncharged, 0);
}

// A rank is the position in the difficulty order, 0 for easy up to 3 for nightmare. A difficulty
// is open when its rank is at most highest_unlocked_difficulty_rank, and the normal and nightmare
// hints name the step below.
TEST_F(DebtsTest, DifficultyOrderRanksAndHints) {
    EXPECT_EQ(game._difficulty_order(), (std::vector<std::string>{"easy", "normal", "hard", "nightmare"}));
    EXPECT_EQ(game._max_difficulty_rank(), 3);
    EXPECT_EQ(game._difficulty_unlock_hint("easy"), "默认解锁");
    EXPECT_EQ(game._difficulty_unlock_hint("normal"), "完整通关轻松难度后解锁");
    EXPECT_EQ(game._difficulty_unlock_hint("nightmare"), "完整通关困难难度后解锁");
    game.highest_unlocked_difficulty_rank = 0;
    EXPECT_TRUE(game._is_difficulty_unlocked("easy"));
    EXPECT_FALSE(game._is_difficulty_unlocked("normal"));
    EXPECT_EQ(game._highest_unlocked_difficulty_name(), "轻松");
    game.highest_unlocked_difficulty_rank = 2;
    EXPECT_TRUE(game._is_difficulty_unlocked("hard"));
    EXPECT_FALSE(game._is_difficulty_unlocked("nightmare"));
    EXPECT_EQ(game._highest_unlocked_difficulty_name(), "困难");
}

// A win opens the played rank plus one if that is above the highest so far. Hard is 2, so it
// raises 2 to 3; easy would open 1, which must not lower a stored 2. Nightmare has no next rank
// and returns an empty name.
TEST_F(DebtsTest, UnlockAfterAWin) {
    struct Case {
        const char* played;
        int64_t highest_before;
        bool unlocked;
        const char* name;
        int64_t highest_after;
    };
    const std::vector<Case> cases = {
        {"easy", 0, true, "普通", 1},
        {"hard", 2, true, "噩梦", 3},
        {"nightmare", 3, false, "", 3},
        {"easy", 2, false, "", 2},  // an easier clear opens nothing
    };
    for (const Case& c : cases) {
        game.selected_difficulty = c.played;
        game.highest_unlocked_difficulty_rank = c.highest_before;
        const Json r = game._unlock_next_difficulty_after_win();
        EXPECT_EQ(jbool(r, "unlocked"), c.unlocked) << c.played;
        EXPECT_EQ(jtext(r, "name"), c.name) << c.played;
        EXPECT_EQ(game.highest_unlocked_difficulty_rank, c.highest_after) << c.played;
    }
}

}  // namespace
}  // namespace cindermoth
