/*
 * Plays a ticket from its price to its payout and on into the rest phase, the next round or the
 * stage's end. _update_offer sets current_offer, the first _on_collect_pressed shows it and the
 * next one sells; a full reveal settles on one press. The payout joins gold first, and a debt
 * falling due is then taken from the sum. What stays unpaid is carried in debt_extra and
 * carried_debt_uncharged to later rounds or the stage's end. Methods that work out a single
 * number, such as the ticket price or the loan interest, are called directly against tables of
 * cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "game_fixture.h"

namespace cindermoth {
namespace {

class SettlementTest : public ::testing::Test {
  protected:
    testing::TempDir dir;
    ScratchGame game{dir.path()};

    // googletest calls this before each test, and some loops call it again between rows. It
    // restores these five fields and no others: upgrades, talents, growth bonuses and debt records
    // survive it, so a loop that changes them must set them afresh.
    void SetUp() override {
        game.selected_difficulty = "normal";
        game.game_mode = "scratch";
        game.round_index = 3;
        game.run_round_limit = 20;
        game.gold = 0;
    }

    // A digit ticket in play whose first `shown` cells are revealed, priced.
    void deal(const std::vector<int64_t>& digits, std::size_t shown) {
        testing::lay_digits(game, digits, static_cast<int64_t>(shown));
        game.shop_active = false;
        game.round_resolved = false;
        // Prices the ticket with the upgrades in force now. A test that adds an upgrade or bonus
        // afterwards has to call _update_offer again for it to count.
        game._update_offer();
    }

    // A sale at a chosen price of a ticket whose truth is `true_prize`.
    int64_t sell_at(int64_t payout) {
        game.merchant_offer_visible = true;
        game.current_offer = payout;
        const int64_t before = game.gold;
        game._on_collect_pressed();
        // The change in gold holds payout, bonuses and whatever debt was taken, so it equals the
        // proceeds only on a round that owes none, such as 3.
        return game.gold - before;
    }

    // Scores the cells as they really are, whatever has been revealed. Read it before the press,
    // since settling can raise the growth bonuses.
    int64_t true_prize() const { return jint(game._score_current_truth(), "prize"); }
};

TEST_F(SettlementTest, TicketPriceOfARound) {
    struct Case {
        int64_t round;
        int64_t winner_chip;
        int64_t speculator;
        int64_t operator_level;
        int64_t gold;
        int64_t discount;
        int64_t price;
    };
    // The base price is 0 up to round 1, then 6 + 2 x round, at most 30: round 3 costs 12, and
    // round 12 reaches the cap. stage_operator raises it to 15% of the gold held, rounded up, if
    // that is more: 101 gold gives 16, while 10 gold leaves the base of 10. Two discount levels
    // take 40% off the result, so 150 becomes 90.
    const std::vector<Case> cases = {
        {1, 0, 0, 0, 0, 0, 0},   {0, 1, 1, 0, 0, 0, 0},    {2, 0, 0, 0, 0, 0, 10},
        {3, 0, 0, 0, 0, 0, 12},  {11, 0, 0, 0, 0, 0, 28},  {12, 0, 0, 0, 0, 0, 30},
        {30, 0, 0, 0, 0, 0, 30}, {2, 1, 0, 0, 0, 0, 40},   {12, 1, 1, 0, 0, 0, 120},
        {12, 0, 0, 0, 0, 2, 18}, {12, 0, 0, 0, 0, 3, 11},  {7, 0, 0, 0, 0, 3, 7},
        {2, 0, 0, 0, 0, 3, 3},   {2, 0, 0, 0, 0, 5, 0},    {2, 0, 0, 1, 1000, 0, 150},
        {2, 0, 0, 1, 10, 0, 10}, {2, 0, 0, 1, 101, 0, 16}, {2, 0, 0, 1, 1000, 2, 90},
    };
    for (const Case& c : cases) {
        game.upgrade_levels.set("relic_winner_chip", c.winner_chip);
        game.stage_talent_upgrades.set("stage_speculator_trick", c.speculator);
        game.stage_talent_upgrades.set("stage_operator", c.operator_level);
        game.stage_talent_upgrades.set("ticket_discount", c.discount);
        game.gold = c.gold;
        EXPECT_EQ(game._ticket_price_for_round(c.round), c.price)
            << "round " << c.round << " chip " << c.winner_chip << " speculator " << c.speculator
            << " operator " << c.operator_level << " gold " << c.gold << " discount " << c.discount;
    }
}

TEST_F(SettlementTest, FirstPressQuotesTheNextOneSells) {
    deal({1, 2, 3, 4, 5, 6}, 3);
    // A price of 0 would make the press do nothing, and the checks after it would prove little.
    ASSERT_GT(game.current_offer, 0);
    game._on_collect_pressed();
    EXPECT_TRUE(game.merchant_offer_visible);
    EXPECT_FALSE(game.round_resolved);
    EXPECT_EQ(game.gold, 0);
    EXPECT_EQ(game.ui.log_label.text,
              "陆铁算盘拨了拨算盘，给出了这张未完成命契的预判价。你可以直接卖，也可以试着讲价");
    const int64_t offer = game.current_offer;
    game._on_collect_pressed();
    EXPECT_TRUE(game.round_resolved);
    EXPECT_TRUE(game.shop_active);  // the rest phase opened
    EXPECT_EQ(game.gold, offer);
    for (bool r : game.revealed_cells) EXPECT_TRUE(r);
    EXPECT_EQ(game.payout_breakdown_title, "提前卖出");
    EXPECT_EQ(game.payout_breakdown_total, offer);
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the phrase.
    EXPECT_EQ(game.ui.result_label.text.rfind("卖给陆铁算盘：", 0), 0u);
    // A settled round takes no more presses.
    game._on_collect_pressed();
    EXPECT_EQ(game.gold, offer);
}

TEST_F(SettlementTest, ALiveQuoteSellsOnTheFirstPress) {
    // Has to precede deal(): the price turns visible while _update_offer runs, which is what
    // spares the quoting press.
    game.upgrade_levels.set("merchant_apprentice", 1);
    deal({1, 2, 3, 4, 5, 6}, 2);
    ASSERT_TRUE(game.merchant_offer_visible);
    const int64_t offer = game.current_offer;
    ASSERT_GT(offer, 0);
    game._on_collect_pressed();
    EXPECT_TRUE(game.round_resolved);
    EXPECT_EQ(game.gold, offer);
}

TEST_F(SettlementTest, RefusalsBeforeASale) {
    deal({1, 2, 3, 4, 5, 6}, 3);
    game.stage_talent_upgrades.set("stage_all_in", 1);
    game._update_offer();
    game._on_collect_pressed();
    EXPECT_EQ(game.ui.log_label.text, "这份契约必须全揭开，不能提前卖");
    EXPECT_FALSE(game.merchant_offer_visible);

    game.stage_talent_upgrades.erase("stage_all_in");
    // A price of 0 on a half-open ticket makes the press a silent no-op: no quote, no log line,
    // and the round stays open.
    game.current_offer = 0;  // nothing to sell at
    game.ui.log_label.text.clear();
    game._on_collect_pressed();
    EXPECT_FALSE(game.merchant_offer_visible);
    EXPECT_TRUE(game.ui.log_label.text.empty());

    game.game_mode = "mahjong";
    game._on_collect_pressed();
    EXPECT_EQ(game.ui.log_label.text, "先揭20张方纹，再结算本回合");
    EXPECT_FALSE(game.round_resolved);
}

TEST_F(SettlementTest, AFullRevealSettlesEvenAtAPriceOfZero) {
    // A fully revealed ticket can be worth nothing (void cells, debt cards);
    // its settlement must still go through, or the round could never end.
    deal({1, 2, 3, 4, 5, 6}, 6);
    game.current_offer = 0;
    game._on_collect_pressed();
    EXPECT_TRUE(game.round_resolved);
    EXPECT_TRUE(game.shop_active);
    EXPECT_EQ(game.payout_breakdown_title, "完整结算");
}

TEST_F(SettlementTest, FullRevealPaysTheTruePrizeWithTheLastCut) {
    deal({1, 2, 3, 4, 5, 6}, 6);
    // Set after the deal, hence the second pricing. The bonus belongs to the offer and not to the
    // score, so the offer is the true prize plus 60.
    game.last_cut_bonus = 60;
    game._update_offer();
    const int64_t offer = game.current_offer;
    EXPECT_EQ(offer, true_prize() + 60);
    game._on_collect_pressed();
    EXPECT_EQ(game.gold, offer);
    EXPECT_EQ(game.ui.result_label.text.rfind("真实结果", 0), 0u);
    EXPECT_NE(game.ui.result_label.text.find(std::to_string(offer)), std::string::npos);
    ASSERT_GE(game.payout_breakdown_entries.size(), 4u);
    EXPECT_EQ(jtext(game.payout_breakdown_entries[3], "title"), "最后一刀 +60");
}

TEST_F(SettlementTest, SaleBonuses) {
    struct Case {
        const char* mode;
        int64_t floor;
        int64_t poker_insurance;
        int64_t stage_insurance;
        int64_t below_truth;  // payout = true prize - this
        int64_t bonus;
    };
    // A negative below_truth sells above the truth, where the floor adds 40 a level; a positive
    // one sells below it, where insurance pays back part of the gap. On a gap of 20 the rune
    // table's insurance gives 20% a level, so 8 at level 2, and the stage insurance 35%, so 7;
    // together 15. At a gap of 0 neither side pays.
    const std::vector<Case> cases = {
        {"scratch", 1, 0, 0, -10, 40},  // sold above the truth: floor compensation
        {"scratch", 2, 0, 0, -10, 80}, {"scratch", 1, 0, 0, 0, 0},  // equal: nothing
        {"scratch", 0, 0, 1, 20, 7},                                // round(20 x 0.35)
        {"scratch", 0, 0, 1, 0, 0},     // insurance needs the truth strictly above
        {"scratch", 0, 1, 0, 20, 0},    // the rune table's insurance only on the rune table
        {"poker", 0, 1, 0, 20, 4},      // round(20 x 0.2)
        {"poker", 0, 2, 1, 20, 8 + 7},  // both insurances on the same gap
        {"poker", 0, 1, 0, 0, 0},       // sold at the truth: nothing to insure
        {"poker", 1, 1, 0, -10, 40},    // sold above the truth: the floor, not the insurance
    };
    for (const Case& c : cases) {
        // Puts gold and the round back. Round 3 owes no debt, so the gold gained is payout plus
        // bonus and nothing else.
        SetUp();
        game.game_mode = c.mode;
        game.upgrade_levels.set("black_market_floor", c.floor);
        game.upgrade_levels.set("poker_insurance", c.poker_insurance);
        game.stage_talent_upgrades.set("stage_insurance", c.stage_insurance);
        if (game.game_mode == "poker") {
            deal({1, 5, 9, 13, 2, 6, 10, 3}, 3);
            // Cycling four suits over eight cards gives two of each, so no flush can form. The
            // offer was priced before this, but true_prize below reads the new suits and sell_at
            // sets its own price.
            for (std::size_t i = 0; i < game.card_suits.size(); ++i) {
                game.card_suits[i] = ScratchGame::POKER_SUITS[i % 4];
            }
        } else {
            deal({1, 1, 2, 3, 5, 6}, 3);
        }
        const int64_t payout = true_prize() - c.below_truth;
        EXPECT_EQ(sell_at(payout), payout + c.bonus)
            << c.mode << " floor " << c.floor << " insurance " << c.poker_insurance << " stage insurance "
            << c.stage_insurance << " below " << c.below_truth;
        EXPECT_EQ(game.payout_breakdown_total, payout + c.bonus);
    }
}

TEST_F(SettlementTest, WinnerChipFeedsOnlyAbove200AndPaysItsWholeValue) {
    game.upgrade_levels.set("relic_winner_chip", 1);
    struct Step {
        int64_t payout;
        int64_t paid;
        int64_t chip;
    };
    // The chip lives on between tickets, so the steps build on one another. 200 is not above the
    // limit and feeds nothing; 201 feeds 10 and is paid 201 + 10; 300 feeds 10 more and is paid
    // 300 + 20. The 150 neither feeds the chip nor collects from it, and the stored 20 stays.
    for (const Step& s : std::vector<Step>{{200, 200, 0}, {201, 211, 10}, {300, 320, 20}, {150, 150, 20}}) {
        deal({1, 1, 2, 3, 5, 6}, 2);
        EXPECT_EQ(sell_at(s.payout), s.paid) << s.payout;
        EXPECT_EQ(game.winner_chip_bonus, s.chip) << s.payout;
    }
}

TEST_F(SettlementTest, DebtRoundsAndTheirCarry) {
    // Round 5 of a normal run owes 80; after the payout there are 60.
    game.round_index = 5;
    deal({1, 2, 3, 4, 5, 6}, 3);
    // 20 + 40 makes 60 against 80. All of it is taken, and the missing 20 moves into debt_extra.
    game.gold = 20;
    sell_at(40);
    EXPECT_EQ(game.gold, 0);
    // The round is marked paid in spite of the shortfall; the rest is owed by later rounds and not
    // by this one again.
    EXPECT_TRUE(game.paid_debt_rounds.get(5));
    EXPECT_EQ(game.debt_extra, 20);
    EXPECT_NE(game.ui.log_label.text.find("第 5 回合契约印只付了60，还差20"), std::string::npos);
    // Each later figure has the 20 on top of its own 230, 480 or 850.
    EXPECT_EQ(game._debt_for_round(10), 250);
    EXPECT_EQ(game._debt_for_round(15), 500);
    EXPECT_EQ(game._debt_for_round(20), 870);
    EXPECT_FALSE(game.run_awarded);

    // Round 10 pays in full, carry included.
    game.round_index = 10;
    deal({1, 2, 3, 4, 5, 6}, 3);
    game.gold = 200;
    sell_at(50);
    EXPECT_EQ(game.gold, 0);
    EXPECT_TRUE(game.paid_debt_rounds.get(10));
    EXPECT_EQ(game.carried_debt_uncharged, 0);
    EXPECT_NE(game.ui.log_label.text.find("第 10 回合契约印已支付：250。"), std::string::npos);
}

TEST_F(SettlementTest, ShortOnTheStagesLastRoundEndsTheRun) {
    game.round_index = 20;
    for (int64_t r : {5, 10, 15}) game.paid_debt_rounds.set(r, true);
    deal({1, 2, 3, 4, 5, 6}, 3);
    // 700 + 100 leaves 800, which is 50 short. An earlier round would carry that on, but round 20
    // is the stage's last, so the run fails instead.
    game.gold = 700;
    sell_at(100);
    EXPECT_TRUE(game.run_awarded);
    EXPECT_FALSE(game.shop_active);
    EXPECT_EQ(game.ui.result_label.text,
              "失败\n阶段终局契约未清：第 20 回合需要 850 灵印，你只有 800 灵印。\n获得较少命运碎片8");
}

// A stage whose length is not a debt round (a meta extension makes it 22, an
// event cuts it to 18) can leave a shortfall with no later debt round to carry
// it; the stage end collects it then, and never twice.
TEST_F(SettlementTest, AShortfallCarriedPastTheLastDebtRoundIsDueAtTheStageEnd) {
    struct Case {
        int64_t limit;
        int64_t short_round;
        int64_t gold_after_short;  // after the payout, against the round's debt
        int64_t last_payout;       // the stage's last ticket, sold with an empty purse
        const char* result;
    };
    // Round 20 owes 850, so 800 leaves 50 to carry; the last ticket's 100 pays it and 50 remain.
    // Round 15 owes 480, so 400 leaves 80 to carry, and 100 - 80 is 20. In the last row a payout
    // of 30 cannot cover the 50, and the run fails at the stage's end.
    const std::vector<Case> cases = {
        {22, 20, 800, 100,
         "数字关完成！\n22回合后还剩50灵印\n已结清命契工坊契约：50灵印\n可见好就收，或继续进入符纹台。"},
        {18, 15, 400, 100,
         "数字关完成！\n18回合后还剩20灵印\n已结清命契工坊契约：80灵印\n可见好就收，或继续进入符纹台。"},
        // The 20-round stage charges the carry with round 20's debt (850 + 80) and not again.
        {20, 15, 400, 1000, "数字关完成！\n20回合后还剩70灵印\n可见好就收，或继续进入符纹台。"},
        {22, 20, 800, 30,
         "失败\n数字拓印板阶段结算失败：命契工坊契约需50灵印，黑伞高息契需0灵印，共需50灵印，你只有30灵印\n"
         "获得较少命运碎片8"},
    };
    for (const Case& c : cases) {
        SetUp();
        // Each case is a fresh stage of a fresh run.
        game.run_awarded = false;
        game.completed_stage_count = 0;
        game.debt_extra = 0;
        game.carried_debt_uncharged = 0;
        game.run_round_limit = c.limit;
        game.paid_debt_rounds.clear();
        for (int64_t r : ScratchGame::DEBT_ROUNDS) {
            if (r < c.short_round) game.paid_debt_rounds.set(r, true);
        }
        game.round_index = c.short_round;
        deal({1, 2, 3, 4, 5, 6}, 3);
        // 50 less than the row asks for, because the sale on the next line brings 50 in.
        game.gold = c.gold_after_short - 50;
        sell_at(50);
        ASSERT_EQ(game.gold, 0) << c.limit;
        ASSERT_TRUE(game.shop_active) << c.limit;

        game.round_index = c.limit;
        deal({1, 2, 3, 4, 5, 6}, 3);
        game.gold = 0;
        sell_at(c.last_payout);
        EXPECT_EQ(game.ui.result_label.text, c.result) << "limit " << c.limit;
    }
    // The carry left by the failed run does not follow the player into the next one.
    game.press(Action::with_id("_start_game", "easy"));
    EXPECT_EQ(game.carried_debt_uncharged, 0);
}

TEST_F(SettlementTest, SurchargesRaiseThisRoundsDebtAndReductionIsUsedUp) {
    game.round_index = 5;
    game.upgrade_levels.set("black_market", 1);
    game.upgrade_levels.set("greedy_contract", 1);
    game.next_debt_reduction = 90;
    deal({1, 2, 3, 4, 5, 6}, 3);
    game.gold = 500;
    sell_at(100);
    // 80 + 60 + 40 owed, 90 off.
    EXPECT_EQ(game.gold, 600 - 90);
    // The 60 and 40 stay in debt_extra and so weigh on later debts too, whereas the reduction is
    // spent by this one.
    EXPECT_EQ(game.debt_extra, 100);
    EXPECT_EQ(game.next_debt_reduction, 0);
    EXPECT_NE(game.ui.log_label.text.find(" 清债符已抵扣本次契约"), std::string::npos);
}

TEST_F(SettlementTest, TheLastRoundEndsTheStageInsteadOfResting) {
    game.round_index = 18;
    game.run_round_limit = 18;  // shortened by an event
    for (int64_t r : {5, 10, 15}) game.paid_debt_rounds.set(r, true);
    deal({1, 2, 3, 4, 5, 6}, 6);
    game._on_collect_pressed();
    EXPECT_EQ(game.completed_stage_count, 1);
    EXPECT_GT(game.stage_talent_points, 0);
    EXPECT_EQ(game.ui.story_popup.title, "第一笔清账");
}

TEST_F(SettlementTest, ALimitCutToTheSettledRoundEndsTheStageAtTheNextPress) {
    // Round 17 of 18 is settled and resting; an event at this rest takes one
    // round off the stage, so round 17 was its last.
    game.round_index = 17;
    for (int64_t r : {5, 10, 15}) game.paid_debt_rounds.set(r, true);
    deal({1, 2, 3, 4, 5, 6}, 6);
    // Still 18 at the press, so round 17 settles as an ordinary round and the rest phase opens.
    game.run_round_limit = 18;
    game.gold = 200;
    game._on_collect_pressed();
    ASSERT_TRUE(game.shop_active);
    ASSERT_EQ(game.completed_stage_count, 0);
    game._apply_between_round_event_effects(Json{{"effects", {{"round_limit", -1}}}});
    ASSERT_EQ(game.run_round_limit, 17);
    const int64_t gold = game.gold;
    // The limit is now 17, the round already settled. _next_round has to compare the two before it
    // buys a ticket, or round 18 would be dealt.
    game._next_round();
    EXPECT_EQ(game.round_index, 17);  // no round past the limit is dealt or paid for
    EXPECT_LE(game.gold, gold);
    EXPECT_EQ(game.completed_stage_count, 1);
    EXPECT_GT(game.stage_talent_points, 0);
    EXPECT_EQ(game.ui.story_popup.title, "第一笔清账");
}

TEST_F(SettlementTest, WaitingToolsAreDroppedWhenTheRoundIsSettled) {
    deal({1, 2, 3, 4, 5, 6}, 6);
    game.pair_magnet_mode = "revealed";
    game.pair_magnet_target_index = 4;
    game.mask_digit_mode = "digit";
    game.mask_digit_target_index = 1;
    game.choosing_hide_cell = true;
    game.dream_reroll_mode = true;
    game.poker_tool_mode = "rank_up";
    game.poker_tool_target_index = 2;
    game._on_collect_pressed();
    EXPECT_TRUE(game.pair_magnet_mode.empty());
    // -1 stands for no target. The targets are cell indexes of this ticket, and one that was kept
    // would point at a cell of the next.
    EXPECT_EQ(game.pair_magnet_target_index, -1);
    EXPECT_TRUE(game.mask_digit_mode.empty());
    EXPECT_FALSE(game.choosing_hide_cell);
    EXPECT_FALSE(game.dream_reroll_mode);
    EXPECT_TRUE(game.poker_tool_mode.empty());
    EXPECT_EQ(game.poker_tool_target_index, -1);
}

TEST_F(SettlementTest, GrowthRewardsFromTheTrueCells) {
    struct Case {
        std::vector<int64_t> digits;
        int64_t pair;
        int64_t straight;
        int64_t same;
    };
    // A reward is paid once for its kind, however often it occurs: the three pairs in 1, 3, 5, 1,
    // 3, 5 still give 10, and a run of six gives the same 15 as a run of three. Order on the
    // ticket does not matter: 1, 2, 4, 5, 6, 3 counts as a run.
    const std::vector<Case> cases = {
        {{1, 1, 2, 3, 5, 6}, 10, 15, 0},  // a pair and the run 1-2-3
        {{4, 4, 4, 1, 6, 6}, 10, 0, 20},  // three alike, no run of 3
        {{1, 3, 5, 1, 3, 5}, 10, 0, 0},  {{2, 4, 6, 2, 4, 1}, 10, 0, 0}, {{1, 2, 4, 5, 6, 3}, 0, 15, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        game.upgrade_levels.set("pair_growth", 1);
        game.upgrade_levels.set("straight_growth", 1);
        game.upgrade_levels.set("same_growth", 1);
        game._reset_scratch_growth();
        game._apply_scratch_growth_rewards(c.digits);
        EXPECT_EQ(game.pair_growth_bonus, c.pair) << c.digits[0] << c.digits[1] << c.digits[2];
        EXPECT_EQ(game.straight_growth_bonus, c.straight) << c.digits[0] << c.digits[1] << c.digits[2];
        EXPECT_EQ(game.same_growth_bonus, c.same) << c.digits[0] << c.digits[1] << c.digits[2];
    }
    // A settlement grows the bonuses after it was priced: they count from the next one.
    SetUp();
    game._reset_scratch_growth();
    deal({1, 1, 2, 3, 5, 6}, 6);
    // The upgrade levels set in the loop are still on, so this settlement does grow the pair
    // bonus; the price was fixed before that, and gold shows no trace of the 10.
    const int64_t before = game.current_offer;
    game._on_collect_pressed();
    EXPECT_EQ(game.gold, before);
    EXPECT_EQ(game.pair_growth_bonus, 10);
}

TEST_F(SettlementTest, GrowthRewardsOnTheRuneAndSquarePatternTables) {
    const std::string S = "黑桃", H = "红心", D = "方片", C = "梅花";
    struct Case {
        const char* mode;
        std::vector<int64_t> values;
        std::vector<std::string> suits_or_variants;
        int64_t pair;
        int64_t straight;
        int64_t same;
    };
    // Poker adds its own rewards to the shared ones: 20 for a run of five, 25 for three alike, 60
    // for a straight flush. Three 3s with no other pair still earn the pair's 10. Mahjong tiles
    // come in suits of nine, 0 to 8, 9 to 17 and 18 to 26; the honours from 27 form no sequence,
    // so 27, 28, 29, 30 earn nothing. The ghost in the last row has value 5 beside a 4 and a 6,
    // yet the straight is 0, because it is taken as 31 and loses its own value.
    const std::vector<Case> cases = {
        // 10 to the ace in one suit: a run of 5 and a straight flush, the ace high.
        {"poker", {10, 11, 12, 13, 1, 2, 2, 7}, {S, S, S, S, S, H, D, C}, 10, 15 + 20 + 60, 0},
        // The ace low in mixed suits: a run of 5, no flush.
        {"poker", {1, 2, 3, 4, 5, 9, 11, 13}, {S, H, S, H, S, D, D, C}, 0, 15 + 20, 0},
        {"poker", {3, 3, 3, 5, 6, 8, 9, 12}, {S, H, D, C, S, H, D, C}, 10, 0, 20 + 25},
        // A sequence 1-2-3 of one suit, a pair and a triple of winds.
        {"mahjong",
         {0, 1, 2, 9, 9, 27, 27, 27, 4, 6, 13, 15, 22, 24, 28, 29, 30, 32, 33, 18},
         {},
         10,
         15,
         20},
        // A sequence never runs across suits (7-8-9 then 1 of the next).
        {"mahjong", {7, 8, 9, 10, 16, 17, 18, 27, 28, 29, 30, 32, 33, 4, 13, 22, 2, 12, 20, 25}, {}, 0, 0, 0},
        // A ghost tile counts as the red centre: with two of them, a triple.
        {"mahjong",
         {31, 31, 5, 0, 2, 4, 6, 9, 11, 13, 15, 18, 20, 22, 24, 27, 28, 29, 30, 32},
         {"", "", "ghost"},
         10,
         0,
         20},
    };
    for (const Case& c : cases) {
        SetUp();
        game.game_mode = c.mode;
        // The poker upgrades are on for the mahjong rows as well, which shows that they do not
        // count there.
        for (const char* id : {"pair_growth", "straight_growth", "same_growth", "poker_straight_growth",
                               "poker_same_growth", "poker_straight_flush_growth"}) {
            game.upgrade_levels.set(id, 1);
        }
        game._reset_scratch_growth();
        const std::size_t n = c.values.size();
        game.cell_values = c.values;
        game.card_suits.assign(n, "");
        game.card_variants.assign(n, "");
        // The column holds suits on the rune table and variants on the mahjong one; a short list
        // leaves the remaining cells blank.
        for (std::size_t i = 0; i < c.suits_or_variants.size(); ++i) {
            (game.game_mode == "poker" ? game.card_suits : game.card_variants)[i] = c.suits_or_variants[i];
        }
        game._apply_scratch_growth_rewards(game.cell_values);
        EXPECT_EQ(game.pair_growth_bonus, c.pair) << c.mode << " " << c.values[0] << "," << c.values[1];
        EXPECT_EQ(game.straight_growth_bonus, c.straight)
            << c.mode << " " << c.values[0] << "," << c.values[1];
        EXPECT_EQ(game.same_growth_bonus, c.same) << c.mode << " " << c.values[0] << "," << c.values[1];
    }
}

TEST_F(SettlementTest, CopyBackAfterAFullRuneReveal) {
    game.game_mode = "poker";
    game.upgrade_levels.set("poker_copy_back", 1);
    // 13 and 7 occur twice and gain one copy each; 2, 9, 4 and 5 occur once and gain none.
    const std::vector<int64_t> ranks = {13, 7, 2, 7, 13, 9, 4, 5};
    const std::string text = game._apply_poker_copy_back_rewards(ranks);
    EXPECT_EQ(text, " 复写纹背加入命匣" + game._poker_rank_text(13) + "+1" + game._poker_rank_text(7) + "+1");
    EXPECT_EQ(game.poker_rank_bonus_copies.get(13), 1);
    EXPECT_EQ(game.poker_rank_bonus_copies.get(7), 1);
    EXPECT_FALSE(game.poker_rank_bonus_copies.contains(2));
    game.game_mode = "scratch";
    EXPECT_EQ(game._apply_poker_copy_back_rewards(ranks), "");
}

TEST_F(SettlementTest, NextRoundBuysTheTicketOrOpensTheLoanOffer) {
    deal({1, 2, 3, 4, 5, 6}, 6);
    game.gold = 30;
    game._on_collect_pressed();  // round 3 settled; the rest phase is open
    ASSERT_TRUE(game.shop_active);
    // The price is checked before the round moves on: 3 against 14 keeps round 3 and unlocks
    // loans, and the 11 missing is met by an offer of 50.
    game.gold = 3;  // round 4 costs 14
    game._next_round();
    EXPECT_EQ(game.round_index, 3);
    EXPECT_TRUE(game.loan_unlocked);
    EXPECT_TRUE(game.ui.story_popup.visible);
    EXPECT_EQ(game.ui.story_popup.title, "黑伞放印人");
    std::vector<std::string> offers;
    for (const Entry& e : game.ui.story_popup.actions.entries)
        offers.push_back(e.text.substr(0, e.text.find('\n')));
    ASSERT_EQ(offers.size(), 4u);
    EXPECT_EQ(offers[0], "50灵印");
    EXPECT_EQ(offers[1], "100灵印");
    EXPECT_EQ(offers[2], "200灵印");
    EXPECT_EQ(game.ui.story_popup.actions.entries[0].text, "50灵印\n当前欠印变为50，下回合60");

    game.press(game.ui.story_popup.actions.entries[0].action);
    EXPECT_EQ(game.gold, 53);
    EXPECT_EQ(game.loan_balance, 50);
    EXPECT_FALSE(game.ui.story_popup.visible);
    game._next_round();
    EXPECT_EQ(game.round_index, 4);
    // 53 - 14 is 39. The loan's 20% is added as the new round begins, so 50 turns into 60.
    EXPECT_EQ(game.gold, 39);
    EXPECT_EQ(game.loan_balance, 60);
    EXPECT_FALSE(game.shop_active);
    EXPECT_EQ(game.ui.log_label.text,
              "陆铁算盘敲了敲台面：新契已经摆好。买下它，你可以继续揭，也可以揭几格后拿来跟我谈价"
              "\n本轮命契花费14灵印\n黑伞账册滚息50 -> 60");
    // Mid-round the button does nothing.
    game._next_round();
    EXPECT_EQ(game.round_index, 4);
}

TEST_F(SettlementTest, LoanInterestStepsAndTheOfferedAmounts) {
    struct Step {
        bool umbrella;
        bool boost;
        int64_t talk;
        int64_t balance;
        int64_t next;
    };
    // Without the badge the rate is 20%, 15 points more with the boost and 2 fewer per talk level,
    // rounded up: 150 at 35% is 202.5 and becomes 203, and 1 becomes 2. With the badge, boost and
    // talk change nothing: 100 goes to 111 with them or without.
    const std::vector<Step> steps = {
        {true, false, 0, 100, 111},   {true, false, 0, 200, 221},  {true, false, 0, 350, 386},
        {true, false, 0, 1000, 1100}, {true, true, 2, 100, 111},   {false, false, 0, 100, 120},
        {false, false, 0, 50, 60},    {false, true, 0, 150, 203},  {false, false, 0, 1, 2},
        {false, false, 0, 0, 0},      {false, false, 2, 100, 116}, {false, true, 1, 100, 133},
    };
    for (const Step& s : steps) {
        game.upgrade_levels.set("relic_black_umbrella_badge", s.umbrella ? 1 : 0);
        game.stage_talent_upgrades.set("loan_boost", s.boost ? 1 : 0);
        game.meta_upgrades.set("interest_talk", s.talk);
        EXPECT_EQ(game._loan_next_balance(s.balance), s.next)
            << "umbrella " << s.umbrella << " boost " << s.boost << " talk " << s.talk << " balance "
            << s.balance;
    }
    game.upgrade_levels.erase("relic_black_umbrella_badge");
    game.stage_talent_upgrades.erase("loan_boost");
    game.meta_upgrades.erase("interest_talk");
    EXPECT_EQ(game._apply_loan_interest(), "");

    struct Offer {
        int64_t balance;
        int64_t limit_bonus;
        int64_t shortfall;
        std::vector<std::string> amounts;
    };
    // The first amount is the shortfall rounded up to a multiple of 50, so 120 gives 150. The
    // limit is 300 here: a balance of 220 leaves 80, and since 100 and 200 are both beyond that,
    // 80 is offered in their place, once. A bonus of -50 lowers the limit to 250, below the
    // balance of 400, and the difference must not turn into a negative offer.
    const std::vector<Offer> offers = {
        {0, 0, 30, {"50灵印", "100灵印", "200灵印"}},
        {0, 0, 120, {"150灵印", "100灵印", "200灵印"}},
        {220, 0, 30, {"50灵印", "80灵印"}},
        {300, 0, 30, {}},
        {400, -50, 30, {}},  // a lowered limit below the balance lends nothing
    };
    for (const Offer& o : offers) {
        game.loan_balance = o.balance;
        game.loan_limit_bonus = o.limit_bonus;
        game._open_loan_offer_popup(o.shortfall);
        std::vector<std::string> got;
        const auto& entries = game.ui.story_popup.actions.entries;
        for (const Entry& e : entries) {
            if (e.action.op == "_accept_loan_offer") got.push_back(e.text.substr(0, e.text.find('\n')));
        }
        EXPECT_EQ(got, o.amounts) << "balance " << o.balance << " shortfall " << o.shortfall;
        if (o.amounts.empty()) {
            ASSERT_EQ(entries.size(), 2u);
            EXPECT_EQ(entries[0].text.rfind("黑伞账册已经到达", 0), 0u);
            EXPECT_EQ(entries[1].action.op, "_close_story_popup");
        }
    }
}

TEST_F(SettlementTest, RegretContractTiming) {
    game.upgrade_levels.set("regret_contract", 1);
    game.round_index = 7;
    deal({1, 2, 3, 4, 5, 6}, 3);
    game.gold = 100;
    game.merchant_offer_visible = true;
    game.current_offer = 150;
    // A fifth of the offer, rounded to the nearest whole and at least 20: 150 gives 30.
    EXPECT_EQ(game._regret_contract_fee(), 30);
    game._on_collect_pressed();
    EXPECT_FALSE(game.round_resolved);  // the contract asks first
    EXPECT_EQ(game.ui.story_popup.title, "反悔契约");
    // Takes the fee and withdraws the quote instead of selling, so 100 becomes 70.
    game._use_regret_contract();
    EXPECT_EQ(game.gold, 70);
    EXPECT_EQ(game.regret_contract_last_round, 7);
    EXPECT_FALSE(game.merchant_offer_visible);
    // Used in round 7, the contract rests for rounds 8 and 9 and is back in 10, counted from
    // regret_contract_last_round.
    for (int64_t round : {8, 9}) {
        game.round_index = round;
        EXPECT_FALSE(game._regret_contract_available()) << round;
    }
    game.round_index = 10;
    EXPECT_TRUE(game._regret_contract_available());
    EXPECT_FALSE(game._should_open_regret_contract(true));  // never after a full reveal
    game.game_mode = "mahjong";
    EXPECT_FALSE(game._should_open_regret_contract(false));
    game.game_mode = "scratch";
    // Confirming the sale lets it through (round 11 owes no debt).
    game.round_index = 11;
    deal({1, 2, 3, 4, 5, 6}, 3);
    game.merchant_offer_visible = true;
    game._on_collect_pressed();
    ASSERT_EQ(game.ui.story_popup.title, "反悔契约");
    const int64_t offer = game.current_offer;
    const int64_t before = game.gold;
    game._confirm_regret_contract_sale();
    EXPECT_TRUE(game.round_resolved);
    EXPECT_EQ(game.gold, before + offer);
    // Must be down again after the sale, so that the next one asks anew.
    EXPECT_FALSE(game.regret_contract_confirming_sale);
    EXPECT_EQ(game._regret_contract_fee(), std::max<int64_t>(20, (offer * 2 + 5) / 10));
}

TEST_F(SettlementTest, DiscoveryGates) {
    EXPECT_EQ(game._max_discoveries_per_round(), 1);
    EXPECT_TRUE(game._can_discover_this_round());
    game.discovery_count_this_round = 1;
    EXPECT_FALSE(game._can_discover_this_round());
    EXPECT_EQ(game._discovery_block_reason(false), "本回合探索次数已经用完。");
    // The two upgrades add one each to the base of 1, so with one discovery used two remain.
    game.meta_upgrades.set("street_contacts", 1);
    game.upgrade_levels.set("extra_discovery", 1);
    EXPECT_EQ(game._max_discoveries_per_round(), 3);
    EXPECT_TRUE(game._can_discover_this_round());
    EXPECT_EQ(game._discovery_block_reason(false), "");
    EXPECT_EQ(game._discovery_block_reason(true), "先处理当前事件，处理完后才能继续探索。");
    game.stage_talent_upgrades.set("stage_uniformity", 1);
    EXPECT_FALSE(game._can_discover_this_round());
    EXPECT_EQ(game._discovery_block_reason(false), "千篇一律契约生效：本大关不能探索。");
    game.stage_talent_upgrades.set("stage_trinity_apostle", 1);
    EXPECT_EQ(game._discovery_block_reason(false), "圣三一使徒契约生效：本大关不能探索。");

    for (const char* mode : {"scratch", "poker", "mahjong"}) {
        game.game_mode = mode;
        // In round 3 only the digit table offers the deck discovery; in round 4 all three tables
        // do.
        game.round_index = 3;
        EXPECT_EQ(game._deck_discovery_available(), std::string(mode) == "scratch") << mode;
        game.round_index = 4;
        EXPECT_TRUE(game._deck_discovery_available()) << mode;
    }
    game.stage_talent_upgrades.set("ticket_discount", 2);
    // Two levels at 20% each make the 40% in the text, matching the price table, where 30 drops to
    // 18.
    EXPECT_NE(game._merchant_rule_line().find(" 当前商会小契生效：命契价格降40%"), std::string::npos);
}

}  // namespace
}  // namespace cindermoth
