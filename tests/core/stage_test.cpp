/*
 * Drives a ScratchGame through its stage boundaries and checks what each one pays out, clears or
 * carries over. The fixture puts the game on the last settled round of a stage, then _win_game
 * settles the loan and opens either the exit choice or the final clear. From the exit choice the
 * tests cash out, or go through gold conversion and the reward shop into the next stage, mostly by
 * pressing the entries that the popups offer. Modes run from scratch to poker to mahjong. One test
 * plays a whole seeded stage through the screens, and the last presses the exit actions when no
 * stage has ended.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "test_support.h"

namespace cindermoth {
namespace {

class StageTest : public ::testing::Test {
  protected:
    // Declared before game, because members are built in order: the directory must exist when game
    // takes its path, and it outlives game on teardown.
    testing::TempDir dir;
    ScratchGame game{dir.path()};

    // The last round of a stage has just been settled with every debt paid.
    void at_stage_end(const std::string& mode, int64_t gold) {
        // Sets the difficulty to easy on each call, so a test that wants another one must assign
        // it after this helper.
        game.selected_difficulty = "easy";
        game.game_mode = mode;
        game.run_round_limit = mode == "mahjong" ? 30 : 20;
        // Must come before the loop, which marks only the debt rounds up to round_index. With 20
        // as the limit, debt rounds above 20 stay unmarked.
        game.round_index = game.run_round_limit;
        for (int64_t r : ScratchGame::DEBT_ROUNDS) {
            if (r <= game.round_index) game.paid_debt_rounds.set(r, true);
        }
        game.gold = gold;
        game.round_resolved = true;
    }

    // Presses the entry of a column whose text starts with the given words.
    void press_entry(const Column& column, const std::string& starts_with) {
        for (const Entry& e : column.entries) {
            if (e.text.rfind(starts_with, 0) == 0) {
                ASSERT_TRUE(e.enabled) << e.text;
                const Action action = e.action;  // the press may rebuild the column
                game.press(action);
                return;
            }
        }
        FAIL() << "no entry starting with " << starts_with;
    }
};

// Each further point costs a band twice as wide as the last: 200, 400, 800, 1600 and so on, and a
// band that is only started counts in full. So 600 fills two bands and gives 2, while 601 opens
// the third and gives 3. Zero or negative gold gives 0.
TEST_F(StageTest, PointsFromLeftoverGold) {
    struct Case {
        int64_t gold;
        int64_t points;
    };
    const std::vector<Case> cases = {{0, 0},    {1, 1},    {200, 1},   {201, 2},  {600, 2},
                                     {601, 3},  {1400, 3}, {1401, 4},  {3000, 4}, {3001, 5},
                                     {6200, 5}, {6201, 6}, {12600, 6}, {650, 3},  {-40, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ScratchGame::_stage_talent_points_from_gold(c.gold), c.points) << c.gold;
    }
    // A purse near the integer limit still ends and gains a sane count.
    const int64_t most = ScratchGame::_stage_talent_points_from_gold(std::numeric_limits<int64_t>::max());
    // After n bands the total is 200 * (2^n - 1), so if the doubling holds all the way, the
    // largest int64 value lands in band 56. The loose bounds catch an overflow or a runaway loop
    // without fixing the exact count.
    EXPECT_GT(most, 50);
    EXPECT_LT(most, 70);
}

TEST_F(StageTest, DigitStageEndThenContinueIntoTheRuneStage) {
    at_stage_end("scratch", 700);
    game.pending_stage_talent_points = 1;
    game.meta_upgrades.set("stage_scholar", 1);
    game.meta_upgrades.set("start_gold", 2);
    game.stage_talent_upgrades.set("stage_all_in", 1);  // a contract of the finished stage
    game.loan_balance = 50;
    game._win_game();

    EXPECT_EQ(game.completed_stage_count, 1);
    EXPECT_EQ(game.stage_talent_points, 7);  // 5 + pending 1 + scholar 1
    EXPECT_EQ(game.pending_stage_talent_points, 0);
    // Rewards bought for the finished stage end here, before the shop opens, so stage_all_in can
    // be bought afresh further down.
    EXPECT_TRUE(game.stage_talent_upgrades.empty());
    EXPECT_EQ(game.gold, 650);  // the loan was collected
    EXPECT_EQ(game.loan_balance, 0);
    EXPECT_TRUE(game.shop_active);
    EXPECT_EQ(game.ui.result_label.text,
              "数字关完成！\n20回合后还剩650灵印\n已结清黑伞高息契50灵印\n可见好就收，或继续进入符纹台。");
    EXPECT_TRUE(game.ui.story_popup.visible);
    EXPECT_EQ(game.ui.story_popup.title, "第一笔清账");
    EXPECT_NE(game.ui.story_popup.body.find("黑伞账册已清50灵印"), std::string::npos);
    ASSERT_EQ(game.ui.story_popup.actions.entries.size(), 2u);
    EXPECT_EQ(game.ui.story_popup.actions.entries[0].text, "见好就收\n离开命契工坊，获28命运碎片");
    EXPECT_EQ(game.ui.story_popup.actions.entries[1].text, "继续深入\n先进入关卡天赋，再前往符纹");

    press_entry(game.ui.story_popup.actions, "继续深入");
    EXPECT_EQ(game.stage_talent_points, 7 + 3);  // 650 gold: 200 + 400, the leftover 50 one more
    EXPECT_EQ(game.stage_conversion_gold, 650);
    EXPECT_EQ(game.stage_conversion_points, 3);
    EXPECT_EQ(game.gold, 0);
    EXPECT_TRUE(game.stage_reward_shop_active);
    EXPECT_EQ(game.ui.story_popup.title, "命契工坊夹层");
    // The conversion is made once per stage end, however often the shop is entered.
    game._convert_stage_gold_to_talent_points();
    // 7 points at the stage end plus 3 from the gold make 10. A second conversion must leave that
    // total alone.
    EXPECT_EQ(game.stage_talent_points, 10);

    press_entry(game.ui.story_popup.actions, "进入关卡天赋");
    // A reference to the live popup, so later presses are looked up in its current content and not
    // in a copy taken on opening.
    const Popup& shop = game.ui.talent_popup;
    EXPECT_TRUE(shop.visible);
    EXPECT_EQ(shop.hint, "剩余临时天赋点：10 已将650灵印兑换为3点。这里的选择只服务后续关卡");
    ASSERT_EQ(shop.content.entries.size(), 12u);  // 11 rewards and the finish button
    press_entry(shop.content, "商会小契");
    press_entry(shop.content, "商会小契");
    // Two purchases at one point each take 10 down to 8, and the level rises to 2.
    EXPECT_EQ(game.stage_talent_points, 8);
    EXPECT_EQ(game.stage_talent_upgrades.get("ticket_discount"), 2);
    EXPECT_EQ(game.ui.log_label.text, "购买商会小契。剩余临时天赋点 8");
    game._buy_stage_reward(Json{{"id", "loan_boost"}, {"cost", 0}});  // the catalog's price counts
    // 8 points less a price of 4. Had the record's cost of 0 been used, 8 would remain.
    EXPECT_EQ(game.stage_talent_points, 4);
    game._buy_stage_reward(Json{{"id", "loan_boost"}});  // at its maximum
    EXPECT_EQ(game.stage_talent_points, 4);
    game._buy_stage_reward(Json{{"id", "stage_all_in"}});  // 4 points, but 4 are left: bought
    EXPECT_EQ(game.stage_talent_points, 0);
    game._buy_stage_reward(Json{{"id", "carry_item_limit"}});  // nothing left
    EXPECT_EQ(game.stage_talent_upgrades.get("carry_item_limit"), 0);

    press_entry(game.ui.talent_popup.content, "完成选择");
    EXPECT_EQ(game.game_mode, "poker");
    EXPECT_EQ(game.round_index, 1);
    EXPECT_EQ(game.gold, 95 + 30);  // easy start gold plus two meta levels
    EXPECT_EQ(game.stage_talent_points, 0);
    EXPECT_FALSE(game.stage_reward_shop_active);
    // The flag blocks a second conversion, so it has to be cleared here or the next stage end
    // would turn no gold into points.
    EXPECT_FALSE(game.stage_gold_converted);
    // Debts are recorded by round number, and numbering restarts at 1. Marks kept from the old
    // stage would make the same rounds of the new one count as paid.
    EXPECT_TRUE(game.paid_debt_rounds.empty());
    EXPECT_EQ(game.stage_talent_upgrades.get("ticket_discount"), 2);  // bought rewards act in this stage
    EXPECT_FALSE(game.shop_active);
    EXPECT_FALSE(game.round_resolved);
    EXPECT_EQ(game.ui.log_label.text.rfind("第二幅地图：符纹鉴牌铺。", 0), 0u);
}

// Paid levels are tracked beside the total levels, and a stage start subtracts them: reroll goes
// from 2 to 1, and pair_bonus from 1 to 0, which removes its key altogether. Debt extra, the
// purchase count and bonus card copies are reset too, while items, growth bonuses and the next
// debt reduction carry over.
TEST_F(StageTest, APaidTalentIsGoneAtTheNextStageStartWhileFreeEffectsStay) {
    game.selected_difficulty = "normal";
    game.upgrade_levels.set("reroll", 2);           // one from the major talent, one bought
    game.upgrade_levels.set("pair_bonus", 1);       // bought
    game.upgrade_levels.set("relic_sixty_six", 1);  // a free relic
    game.paid_talent_upgrades.set("reroll", 1);
    game.paid_talent_upgrades.set("pair_bonus", 1);
    game.stage_talent_upgrades.set("debt_buffer", 1);
    game.debt_extra = 90;
    game.talent_purchases = 3;
    game.poker_card_bonus_copies.set("红心_7", 1);
    game.item_inventory.set("peek_lamp", 1);
    game.pair_growth_bonus = 30;
    game.winner_chip_bonus = 20;
    game.next_debt_reduction = 90;
    game._start_poker_stage();
    EXPECT_EQ(game.upgrade_levels.get("reroll"), 1);
    EXPECT_FALSE(game.upgrade_levels.contains("pair_bonus"));
    EXPECT_EQ(game.upgrade_levels.get("relic_sixty_six"), 1);
    EXPECT_TRUE(game.paid_talent_upgrades.empty());
    EXPECT_EQ(game.stage_talent_upgrades.get("debt_buffer"), 1);
    EXPECT_EQ(game.debt_extra, 0);
    EXPECT_EQ(game.talent_purchases, 0);
    EXPECT_TRUE(game.poker_card_bonus_copies.empty());
    EXPECT_EQ(game.item_inventory.get("peek_lamp"), 1);
    EXPECT_EQ(game.pair_growth_bonus, 30);
    EXPECT_EQ(game.winner_chip_bonus, 20);
    EXPECT_EQ(game.next_debt_reduction, 90);
    EXPECT_EQ(game.gold, 55);
    EXPECT_EQ(game.rerolls_left, 2);  // the free reroll level still counts
}

TEST_F(StageTest, BlackUmbrellaBorrowsToTheLimitAtEveryLaterStageStart) {
    game.selected_difficulty = "easy";
    game.upgrade_levels.set("relic_black_umbrella_badge", 1);
    game.game_mode = "poker";
    game._start_mahjong_stage();
    EXPECT_EQ(game.game_mode, "mahjong");
    EXPECT_EQ(game.loan_balance, 1300);
    // The borrowed sum is added on top of the easy start gold of 95, and the same sum stands as
    // debt in loan_balance.
    EXPECT_EQ(game.gold, 95 + 1300);
    EXPECT_TRUE(game.loan_unlocked);
    EXPECT_EQ(game.ui.log_label.text,
              "第三幅地图：方纹谱台。揭开20张方纹，未成阵也有组合奖励，成阵是大回响。"
              "\n黑伞旧印自动借满，本阶段入场多出1300灵印，也多出同等欠印。");
    // That loan falls due in full when the stage ends.
    at_stage_end("mahjong", 1200);
    // The purse of 1200 is 100 short of the loan of 1300. Though every debt round is paid, the
    // stage end counts as a failure and closes the run.
    game.loan_balance = 1300;
    game._win_game();
    EXPECT_TRUE(game.run_awarded);
    EXPECT_EQ(game.ui.result_label.text.rfind("失败\n方纹揭牌阶段结算失败", 0), 0u);
}

TEST_F(StageTest, CashOutEndsTheRunWithThePreviewedPoints) {
    at_stage_end("poker", 210);
    game.completed_stage_count = 1;
    // Set after at_stage_end, which would put it back to easy. The payout below is the one for
    // hard.
    game.selected_difficulty = "hard";
    game._win_game();
    EXPECT_EQ(game.ui.story_popup.title, "红门外的逢场");
    // Read before the press, so the points granted afterwards can be held against the amount the
    // player was shown.
    EXPECT_EQ(game._stage_cashout_preview(), 138);
    press_entry(game.ui.story_popup.actions, "见好就收");
    EXPECT_TRUE(game.run_awarded);
    EXPECT_EQ(game.meta_points, 138);
    EXPECT_FALSE(game.shop_active);
    EXPECT_TRUE(game.round_resolved);
    EXPECT_FALSE(game.ui.story_popup.visible);
    EXPECT_EQ(game.ui.result_label.text, "见好就收\n你在符纹后离开了命契工坊\n带走灵印210\n获得命运碎片138");
    // Once the run has been awarded the preview falls to 0, so no second payout is on offer.
    EXPECT_EQ(game._stage_cashout_preview(), 0);
    // A stale press of either exit button does nothing more.
    game._cash_out_current_run();
    game._show_stage_reward_shop();
    EXPECT_EQ(game.meta_points, 138);
    EXPECT_FALSE(game.stage_reward_shop_active);
    // Cashing out does not spend the purse, and the late shop press did not convert it.
    EXPECT_EQ(game.gold, 210);
}

// The third clear offers no exit choice: the run is awarded at once. The loan of 100 comes off
// first, which is why the text shows 400 of the 500 gold. The 84 points do not hang on that
// remainder, as the tests below get the same with 10 and with 0.
TEST_F(StageTest, FullClearAwardsUnlocksAndNamesTheCharacter) {
    at_stage_end("mahjong", 500);
    game.completed_stage_count = 2;
    game.selected_character_id = "shen_wantang";
    game.loan_balance = 100;
    game._win_game();
    EXPECT_EQ(game.completed_stage_count, 3);
    EXPECT_EQ(game.meta_points, 84);
    EXPECT_EQ(game.character_points.get("shen_wantang"), 2);
    EXPECT_EQ(game.highest_unlocked_difficulty_rank, 1);
    EXPECT_FALSE(game.shop_active);
    EXPECT_TRUE(game.round_resolved);
    EXPECT_EQ(
        game.ui.result_label.text,
        "方纹关完成！\n30回合后还剩400灵印\n已结清黑伞高息契100灵印\n获得命运碎片：84\n新难度已解锁普通\n" +
            game._selected_character_name() + "专属天赋+2");
    EXPECT_EQ(game.ui.log_label.text, "三张地图已经打完。 黑伞账册已经清零。 新难度已经打开。");
    EXPECT_FALSE(game.ui.board_panel.visible);
    EXPECT_TRUE(game.ui.new_game_button.visible);
}

TEST_F(StageTest, FullClearWritesTheAwardAndTheUnlockTogether) {
    // Until the clear writes, neither half reaches the progress file.
    game.selected_difficulty = "easy";
    game.completed_stage_count = 3;
    // The last argument is false here and in the next call, so both change the state in memory
    // only. That is what the missing save file proves.
    game._award_meta_points(true, "", false);
    game._unlock_next_difficulty_after_win(false);
    EXPECT_FALSE(std::filesystem::exists(game.SAVE_PATH()));
    // Undoes the in-memory award and unlock, so the values loaded later can only come from
    // _win_game.
    game.run_awarded = false;
    game.meta_points = 0;
    game.highest_unlocked_difficulty_rank = 0;

    at_stage_end("mahjong", 10);
    game.selected_character_id = "gu_yan";
    game._win_game();
    // A second game on the same directory starts without the first one's memory, so what it
    // reports after loading was really written to disk.
    ScratchGame later(dir.path());
    later._load_progress();
    EXPECT_EQ(later.meta_points, 84);
    EXPECT_EQ(later.highest_unlocked_difficulty_rank, 1);
    EXPECT_EQ(later.character_points.get("gu_yan"), 2);
    EXPECT_FALSE(std::filesystem::exists(game.RUN_SAVE_PATH()));
}

// Winning on easy with rank 3 already reached must neither raise nor lower the rank, and the text
// then carries no unlock line. A purse of 0 still counts as a clear.
TEST_F(StageTest, FullClearBelowTheHighestDifficultyUnlocksNothing) {
    at_stage_end("mahjong", 0);
    game.highest_unlocked_difficulty_rank = 3;
    game._win_game();
    EXPECT_EQ(game.highest_unlocked_difficulty_rank, 3);
    EXPECT_EQ(game.ui.result_label.text, "方纹关完成！\n30回合后还剩0灵印\n获得命运碎片：84");
    EXPECT_EQ(game.ui.log_label.text, "三张地图已经打完。");
}

// A whole digit stage, played only through what the screens offer: the run
// start, every cell revealed by a press, collect, the rest screen's next
// ticket, up to the exit choice and on into the rune stage.
TEST_F(StageTest, AWholeDigitStagePlayedThroughTheScreens) {
    game.onboarding_tutorial_done = true;
    game.settings_fast_story_default = true;
    // A fixed generator state makes the tickets, offers and events repeat from run to run, so a
    // failure can be reproduced.
    game.rng.set_state(0x5eed1234ULL);
    game.press(Action::with_id("_start_game", "easy"));
    game.press(Action::with_record("_select_character", game._character_by_id("gu_yan")));
    ASSERT_FALSE(game.ui.story_popup.actions.entries.empty());
    game.press(game.ui.story_popup.actions.entries[0].action);
    ASSERT_TRUE(game.choosing_major_talent);
    const Entry* talent = nullptr;
    for (const Entry& e : game.ui.shop_options.entries) {
        if (e.action.op == "_select_major_talent") talent = &e;
    }
    ASSERT_NE(talent, nullptr);
    game.press(talent->action);
    game.run_deferred();
    ASSERT_EQ(game.round_index, 1);
    ASSERT_FALSE(game.shop_active);
    // A purse deep enough that the script cannot fall short of a debt.
    game.gold += 5000;
    const int64_t limit = game.run_round_limit;

    for (int64_t round = 1; round <= limit; ++round) {
        ASSERT_EQ(game.round_index, round);
        ASSERT_FALSE(game.round_resolved);
        // The cell count is asked for again on each pass, and deferred work runs after each press,
        // so the total checked below is read with nothing left queued.
        for (int64_t i = 0; i < game._active_cell_count(); ++i) {
            game.press(Action::with_index("_on_cell_pressed", i));
            game.run_deferred();
        }
        ASSERT_EQ(game.scratched_count, game._active_cell_count());
        // Gold and offer are read before collecting, since the press changes the purse and may
        // replace the offer.
        const int64_t gold_before = game.gold;
        const int64_t offer = game.current_offer;
        game.press(Action::of("_on_collect_pressed"));
        game.run_deferred();
        ASSERT_TRUE(game.round_resolved);
        const bool debt_round = round % 5 == 0;
        // Only on plain rounds does the purse grow by exactly the offer. On every fifth round a
        // debt is taken as well, and the last round also goes through the stage end, so those are
        // left out.
        if (!debt_round && round < limit) {
            ASSERT_EQ(game.gold, gold_before + offer) << "round " << round;
        }
        if (debt_round) {
            ASSERT_TRUE(game.paid_debt_rounds.get(round)) << round;
        }
        // The last round leads to the exit choice and not to a rest screen, so there is no next
        // ticket to buy.
        if (round == limit) break;
        ASSERT_TRUE(game.shop_active);
        // An event may wait at the rest: answer it, with a choice that changes
        // nothing (a chapter's skip, a stall's leave line) where there is one.
        for (int answered = 0; answered < 5 && game._has_active_between_round_event(); ++answered) {
            const Json choices = jarray(game.between_round_event, "choices");
            ASSERT_FALSE(choices.empty()) << "round " << round;
            // Falls back to the last choice. If several choices have empty effects, the last of
            // them is taken.
            Json pick = choices.back();
            for (const Json& c : choices) {
                if (jobject(c, "effects").empty()) pick = c;
            }
            game.press(Action::with_record("_choose_between_round_event", pick));
            game.run_deferred();
        }
        ASSERT_FALSE(game._has_active_between_round_event()) << "round " << round;
        const int64_t price = game._ticket_price_for_round(round + 1);
        // Read after the events, which may have changed the purse, so the difference below is the
        // ticket price alone.
        const int64_t gold_rest = game.gold;
        bool pressed = false;
        for (const Entry& e : game.ui.shop_options.entries) {
            if (e.action.op == "_next_round") {
                game.press(e.action);
                pressed = true;
                break;
            }
        }
        ASSERT_TRUE(pressed) << "no next-ticket button in round " << round;
        game.run_deferred();
        ASSERT_EQ(game.gold, gold_rest - price) << "round " << round;
    }

    EXPECT_FALSE(game.run_awarded);
    EXPECT_EQ(game.completed_stage_count, 1);
    EXPECT_EQ(game.ui.story_popup.title, "第一笔清账");
    // Five is the base for a stage end. Points gathered during play can raise it, so only the
    // lower bound is checked.
    EXPECT_GE(game.stage_talent_points, 5);
    for (int64_t r : {5, 10, 15, 20}) EXPECT_TRUE(game.paid_debt_rounds.get(r)) << r;
    const int64_t leftover = game.gold;

    press_entry(game.ui.story_popup.actions, "继续深入");
    EXPECT_EQ(game.stage_conversion_gold, leftover);
    press_entry(game.ui.story_popup.actions, "进入关卡天赋");
    press_entry(game.ui.talent_popup.content, "完成选择");
    EXPECT_EQ(game.game_mode, "poker");
    EXPECT_EQ(game.round_index, 1);
    // The deep purse does not carry over: it was converted, and the new stage opens with the plain
    // easy start gold, as no start_gold level is set.
    EXPECT_EQ(game.gold, 95);
    EXPECT_EQ(game.stage_talent_points, 0);  // points left unspent are forfeited
    EXPECT_FALSE(game.shop_active);
    EXPECT_EQ(game.cell_values.size(), 8u);
}

// The exit and reward-shop buttons act only at a stage's end. Pressed again
// later (a double tap, a button the screen has not yet taken down) they must
// neither end the run nor skip what is left of the stage in play.
TEST_F(StageTest, ExitButtonsPressedOutsideAStageEndDoNothing) {
    struct Case {
        const char* when;
        int64_t round;
        bool resolved;
        bool shop;
    };
    const std::vector<Case> cases = {
        {"rest phase", 7, true, true},
        {"ticket in play", 7, false, false},
        {"rest phase after an event cut the stage to this round", 20, true, true},
    };
    const std::vector<const char*> ops = {"_cash_out_current_run", "_show_stage_reward_shop",
                                          "_open_stage_reward_popup", "_finish_stage_reward_shop"};
    for (const Case& c : cases) {
        for (const char* op : ops) {
            // One game serves all twelve pairs of case and action, so the stage state is set anew
            // each time. run_awarded and meta_points are not reset, so a wrong payout also fails
            // the pairs that follow.
            game.selected_difficulty = "easy";
            game.game_mode = "poker";
            game.run_round_limit = 20;
            game.round_index = c.round;
            game.round_resolved = c.resolved;
            game.shop_active = c.shop;
            game.gold = 300;
            // With this set, a wrongly opened shop would leave the gold at 300, as a conversion is
            // made only once. The shop flag and popup are therefore checked as well.
            game.stage_gold_converted = true;  // left over from the last stage end
            game.stage_reward_shop_active = false;
            game.ui.talent_popup.visible = false;
            game.press(Action::of(op));
            EXPECT_FALSE(game.run_awarded) << c.when << " " << op;
            EXPECT_EQ(game.meta_points, 0) << c.when << " " << op;
            EXPECT_EQ(game.game_mode, "poker") << c.when << " " << op;
            EXPECT_EQ(game.round_index, c.round) << c.when << " " << op;
            EXPECT_EQ(game.gold, 300) << c.when << " " << op;
            EXPECT_FALSE(game.stage_reward_shop_active) << c.when << " " << op;
            EXPECT_FALSE(game.ui.talent_popup.visible) << c.when << " " << op;
        }
    }
}

}  // namespace
}  // namespace cindermoth
