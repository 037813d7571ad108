/*
 * Exercises the state a ScratchGame holds in memory: its starting values, the run resets, reads
 * and padding of the cell lists, and the queue of deferred steps. Every test builds its own game
 * on its own temporary directory, so no state passes from one test to the next. The directory is
 * declared before the game, and so outlives it.
 */
#include <gtest/gtest.h>

#include "core/game/scratch_game.h"
#include "test_support.h"

namespace cindermoth {
namespace {

TEST(ScratchGameState, NewGameHasTheDefaults) {
    testing::TempDir dir;
    ScratchGame g(dir.path());
    EXPECT_EQ(g.SAVE_PATH(), dir.path() / "cindermoth_save.cfg");
    EXPECT_EQ(g.RUN_SAVE_PATH(), dir.path() / "cindermoth_run_save.cfg");
    EXPECT_EQ(ScratchGame::MAX_CELL_COUNT, 21);
    EXPECT_EQ(g.selected_difficulty, "easy");
    EXPECT_EQ(g.game_mode, "scratch");
    EXPECT_EQ(g.round_index, 1);
    EXPECT_EQ(g.run_round_limit, ScratchGame::MAX_ROUNDS);
    EXPECT_EQ(g.gold, 30);
    EXPECT_EQ(g.regret_contract_last_round, -999);
    EXPECT_EQ(g.stranger_loan_name, "阿七");
    EXPECT_EQ(g.mask_digit_target_index, -1);
    EXPECT_EQ(g.pair_magnet_target_index, -1);
    EXPECT_EQ(g.poker_tool_target_index, -1);
    EXPECT_TRUE(g.settings_music_enabled);
    EXPECT_TRUE(g.settings_sfx_enabled);
    EXPECT_TRUE(g.settings_haptics_enabled);
    EXPECT_FALSE(g.settings_high_contrast);
    EXPECT_TRUE(g.upgrade_levels.empty());
    EXPECT_EQ(g.ui.cells.size(), 21u);
}

TEST(ScratchGameState, RunResetsClearTheirFieldsOnly) {
    testing::TempDir dir;
    ScratchGame g(dir.path());
    g.pair_growth_bonus = 3;
    g.same_growth_bonus = 2;
    g.poker_card_bonus_copies.set("黑桃_1", 2);
    g.poker_rank_bonus_copies.set(5, 1);
    g.poker_mark_rank = 7;
    g.item_inventory.set("peek_lamp", 2);
    g.loan_balance = 120;
    g.loan_unlocked = true;
    g.next_round_peek_bonus = 1;
    // Gold is the control value: 77 differs from the starting 30, so a reset that touched it would
    // show whether it zeroed it or restored the default.
    g.gold = 77;
    g._reset_scratch_growth();
    g._reset_poker_run_state();
    g._reset_item_state();
    EXPECT_EQ(g.pair_growth_bonus, 0);
    EXPECT_EQ(g.same_growth_bonus, 0);
    EXPECT_TRUE(g.poker_card_bonus_copies.empty());
    EXPECT_TRUE(g.poker_rank_bonus_copies.empty());
    EXPECT_EQ(g.poker_mark_rank, 0);
    EXPECT_TRUE(g.item_inventory.empty());
    EXPECT_EQ(g.loan_balance, 0);
    EXPECT_FALSE(g.loan_unlocked);
    EXPECT_EQ(g.next_round_peek_bonus, 0);
    EXPECT_EQ(g.gold, 77);
}

TEST(ScratchGameState, ShortCellListsReadSafelyAndPad) {
    testing::TempDir dir;
    ScratchGame g(dir.path());
    g.cell_values = {3, 4};
    EXPECT_EQ(g._cell_value(5), 0);
    EXPECT_EQ(g._cell_value(-1), 0);
    EXPECT_FALSE(g._cell_revealed(3));
    // With an upgrade of 40 the padded lists must still stop at MAX_CELL_COUNT, 21, and the two
    // values already present must keep their places.
    g.stage_talent_upgrades.set("stage_speculator_trick", 40);  // far beyond the board
    g._pad_cell_lists();
    EXPECT_EQ(g.cell_values.size(), 21u);
    EXPECT_EQ(g.revealed_cells.size(), 21u);
    EXPECT_EQ(g.cell_values[0], 3);
}

TEST(ScratchGameState, DeferredStepsRunInOrderIncludingRescheduled) {
    testing::TempDir dir;
    ScratchGame g(dir.path());
    std::vector<int> order;
    // Step 2 is already waiting when step 1 queues step 3, so 3 lands behind it. One run_deferred
    // call must also drain what was added while it ran.
    g.defer([&] {
        order.push_back(1);
        g.defer([&] { order.push_back(3); });
    });
    g.defer([&] { order.push_back(2); });
    g.run_deferred();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(g.has_deferred());
}

}  // namespace
}  // namespace cindermoth
