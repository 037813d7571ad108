/*
 * Checks the table tricks that change what the merchant sees or what the ticket holds: masking,
 * rewriting, hiding, dream rerolls and bargaining. Apart from the bargain, a trick starts through
 * an Action and sets a waiting mode, and later cell presses or a digit choice complete it;
 * meanwhile the panel offers a cancel button. The tests follow this path through the log, the use
 * counters and the flags, and fix the random state where a roll decides. Completing a mask, hide
 * or reroll withdraws the shown quote, since it was made for a different view of the ticket.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "game_fixture.h"

namespace cindermoth {
namespace {

using testing::TempDir;
using Captions = std::vector<std::string>;

class DigitTools : public testing::ToolTable {
  protected:
    // The tests rely on revealed counting cells from index 0: with 2, cells 0 and 1 are open and
    // the rest closed. The offer is updated last, so that it is priced on the new ticket and
    // without old suit overrides.
    void deal(const std::vector<int64_t>& values, int64_t revealed, const std::string& mode = "scratch") {
        fresh_ticket(values, revealed, mode);
        game.merchant_suit_overrides.clear();
        game._update_offer();
    }
};

// An empty expected list stands for two things, no captions and a hidden panel. A count appears
// from two uses up; a single use shows the bare caption.
TEST_F(DigitTools, PanelOffersWhatCanBeUsedNow) {
    struct Case {
        const char* what;
        std::function<void(ScratchGame&)> setup;
        Captions expected;
    };
    const Case cases[] = {
        {"nothing to use", [](ScratchGame&) {}, {}},
        {"one mask use has no count", [](ScratchGame& g) { g.mask_uses_left = 1; }, {"假面数字：骗商人"}},
        {"tricks in their order",
         [](ScratchGame& g) {
             g.mask_uses_left = 2;
             g.hide_uses_left = 3;
             g.stage_talent_upgrades.set("stage_butterfly_dream", 1);
         },
         {"假面数字：骗商人 x2", "暗格藏匿 x3", "庄周梦蝶"}},
        {"no revealed cell: no trick",
         [](ScratchGame& g) {
             g.mask_uses_left = 2;
             g.hide_uses_left = 1;
             g.revealed_cells.assign(6, false);
             g.scratched_count = 0;
         },
         {}},
        {"the only revealed cells are hidden from the merchant",
         [](ScratchGame& g) {
             g.mask_uses_left = 2;
             g.hide_uses_left = 1;
             // Cells 0 and 1 are the only open ones. With both hidden the merchant sees no digit,
             // so mask and hide leave the panel although uses remain.
             g.hidden_from_merchant[0] = g.hidden_from_merchant[1] = true;
         },
         {}},
        {"a shown quote can be bargained", [](ScratchGame& g) { g.merchant_offer_visible = true; }, {"陆铁算盘讲价"}},
        {"one bargain per quote",
         [](ScratchGame& g) {
             g.merchant_offer_visible = true;
             g.negotiation_used = true;
         },
         {}},
        {"a must-reveal ticket never bargains",
         [](ScratchGame& g) {
             g.merchant_offer_visible = true;
             g.upgrade_levels.set("all_in", 1);
         },
         {}},
        {"a usable item follows the tricks",
         [](ScratchGame& g) {
             g.hide_uses_left = 1;
             g.item_inventory.set("pair_magnet", 2);
         },
         {"暗格藏匿", "对子磁石 x2"}},
        {"mask waits for a cell", [](ScratchGame& g) {
             g.mask_uses_left = 1;
             g.mask_digit_mode = "card";
         },
         {"取消假面"}},
        {"mask waits for a digit",
         [](ScratchGame& g) {
             g.mask_digit_mode = "digit";
             // Cell 0 holds 3, yet the panel still lists digit 3: picking the cell's own digit is
             // judged when it is applied, not when the buttons are built.
             g.mask_digit_target_index = 0;
         },
         {"伪装1", "伪装2", "伪装3", "伪装4", "伪装5", "伪装6", "取消假面"}},
        {"magnet waits",
         [](ScratchGame& g) {
             // The spare hide use shows that a waiting tool replaces the whole list with its
             // cancel button.
             g.hide_uses_left = 1;
             g.pair_magnet_mode = "revealed";
         },
         {"取消磁石"}},
        {"hide waits", [](ScratchGame& g) { g.choosing_hide_cell = true; }, {"取消藏匿"}},
        {"dream waits", [](ScratchGame& g) { g.dream_reroll_mode = true; }, {"取消梦蝶"}},
    };
    for (const auto& c : cases) {
        deal({3, 1, 2, 5, 4, 6}, 2);
        // The rows share one game, so uses, talents, upgrades and items go back to nothing first;
        // a caption then comes from the row's own setup.
        game.mask_uses_left = game.hide_uses_left = 0;
        game.stage_talent_upgrades.clear();
        game.upgrade_levels.clear();
        game.item_inventory.clear();
        c.setup(game);
        game._refresh_special_actions();
        EXPECT_EQ(captions(), c.expected) << c.what;
        EXPECT_EQ(game.ui.special_panel.visible, !c.expected.empty()) << c.what;
    }
}

TEST_F(DigitTools, PanelStaysHiddenOffTheTicketAndOnTheSquareTable) {
    struct Case {
        const char* what;
        std::function<void(ScratchGame&)> setup;
    };
    const Case cases[] = {
        {"between rounds", [](ScratchGame& g) { g.shop_active = true; }},
        {"after settlement", [](ScratchGame& g) { g.round_resolved = true; }},
        {"square-pattern table", [](ScratchGame& g) { g.game_mode = "mahjong"; }},
    };
    for (const auto& c : cases) {
        deal({3, 1, 2, 5, 4, 6}, 2);
        // Uses, an item and a visible quote are all present, so an empty panel can only come from
        // the state that the row sets.
        game.mask_uses_left = 2;
        game.hide_uses_left = 2;
        game.item_inventory.set("peek_lamp", 1);
        game.merchant_offer_visible = true;
        c.setup(game);
        // Starting from a visible panel makes the refresh responsible for closing it; one that was
        // already closed would pass without any work.
        game.ui.special_panel.visible = true;
        game._refresh_special_actions();
        EXPECT_FALSE(game.ui.special_panel.visible) << c.what;
        EXPECT_TRUE(captions().empty()) << c.what;
    }
}

// poker_rank_down is owned but already used, and the mask has a use left but belongs to the digit
// table, so neither is listed. Captions and entries share one order, which the two action checks
// rely on.
TEST_F(DigitTools, RuneTableShowsItsTalentTricksAndTheHideButNoMask) {
    deal({1, 2, 3, 4, 5, 6, 7, 8}, 2, "poker");
    game.mask_uses_left = 1;
    game.hide_uses_left = 1;
    game.upgrade_levels.set("poker_suit_ink", 1);
    game.upgrade_levels.set("poker_rank_down", 1);
    game.upgrade_levels.set("poker_fake_card", 1);
    game.poker_rank_down_used = true;
    game._refresh_special_actions();
    EXPECT_EQ(captions(), (Captions{"变花墨水", "假牌术：骗商人", "暗格藏匿"}));
    EXPECT_EQ(game.ui.special_options.entries[0].action, Action::of("_use_poker_suit_ink"));
    EXPECT_EQ(game.ui.special_options.entries[1].action, Action::of("_use_poker_fake_card"));
}

// Refusals come in two kinds. Missing uses, a missing contract, the wrong table or another waiting
// tool are passed over in silence; having no open cell to aim at gets a message.
TEST_F(DigitTools, StartingATrickWithoutATarget) {
    struct Case {
        const char* what;
        std::function<void(ScratchGame&)> setup;
        const char* op;
        std::string expected_log;
    };
    const std::string none = "before";
    const Case cases[] = {
        {"mask without uses", [](ScratchGame& g) { g.mask_uses_left = 0; }, "_use_mask_digit", none},
        {"mask with nothing revealed", [](ScratchGame& g) { g.revealed_cells.assign(6, false); }, "_use_mask_digit",
         "需要先揭开至少一格，才能使用假面数字"},
        {"mask off the digit table", [](ScratchGame& g) { g.game_mode = "poker"; }, "_use_mask_digit", none},
        {"hide without uses", [](ScratchGame& g) { g.hide_uses_left = 0; }, "_use_hide_revealed", none},
        {"hide with every revealed cell hidden",
         [](ScratchGame& g) { g.hidden_from_merchant[0] = g.hidden_from_merchant[1] = true; }, "_use_hide_revealed",
         "需要先揭开至少一格，才能使用暗格藏匿"},
        {"dream without the contract", [](ScratchGame& g) { g.stage_talent_upgrades.clear(); }, "_use_dream_reroll",
         none},
        {"dream with nothing revealed", [](ScratchGame& g) { g.revealed_cells.assign(6, false); },
         "_use_dream_reroll", "需要先揭开至少一格，才能让梦蝶改写命契。"},
        {"a second tool while one waits", [](ScratchGame& g) { g.choosing_hide_cell = true; }, "_use_mask_digit",
         none},
    };
    for (const auto& c : cases) {
        deal({3, 1, 2, 5, 4, 6}, 2);
        game.mask_uses_left = 2;
        game.hide_uses_left = 2;
        game.stage_talent_upgrades.set("stage_butterfly_dream", 1);
        c.setup(game);
        // The last row starts with hide already waiting, so the flag is compared with its value
        // before the press and not with false.
        const bool hide_before = game.choosing_hide_cell;
        // A known text in the log tells a silent refusal, which keeps it, from one that writes a
        // message.
        game._set_log("before");
        game.press(Action::of(c.op));
        EXPECT_EQ(log(), c.expected_log) << c.what;
        EXPECT_TRUE(game.mask_digit_mode.empty()) << c.what;
        EXPECT_EQ(game.choosing_hide_cell, hide_before) << c.what;
        EXPECT_FALSE(game.dream_reroll_mode) << c.what;
    }
}

// mask_digit_mode runs from empty to "card" for picking a cell, to "digit" for picking the false
// digit, and back to empty. A refused choice stays in its step, and the use is spent only when a
// digit is accepted. The override is stored beside the cell value, so the true 3 and the true
// prize remain.
TEST_F(DigitTools, MaskShowsTheMerchantAFalseDigitAndKeepsTheTruth) {
    deal({3, 1, 2, 5, 4, 6}, 2);
    game.mask_uses_left = 1;
    const int64_t true_prize = game.current_true_prize;

    game.press(Action::of("_use_mask_digit"));
    EXPECT_EQ(game.mask_digit_mode, "card");
    EXPECT_EQ(log(), "假面数字：先点击一格已经揭开的明纹，再选择要让商人看见的假数字。真实结算不会改变");
    EXPECT_EQ(game.ui.cells[0].text, "选择\n3");
    EXPECT_FALSE(game.ui.cells[0].disabled);

    game._on_cell_pressed(4);  // still hidden
    EXPECT_EQ(log(), "只能选择商人看得见的明牌");
    EXPECT_EQ(game.mask_digit_mode, "card");

    game._on_cell_pressed(0);
    EXPECT_EQ(game.mask_digit_mode, "digit");
    EXPECT_EQ(game.mask_digit_target_index, 0);
    EXPECT_EQ(log(), "请选择要让商人看见的假数字。真实数字不会改变，只影响商人的报价。");
    // Entry 5 carries digit 6: entries count from zero, while the action's index is the digit
    // itself.
    EXPECT_EQ(game.ui.special_options.entries[5].action, Action::with_index("_apply_mask_digit", 6));
    game._on_cell_pressed(1);  // the digit step ignores cells
    EXPECT_EQ(game.mask_digit_target_index, 0);

    game.press(Action::with_index("_apply_mask_digit", 3));
    EXPECT_EQ(log(), "假面数字不能伪装成原本的数字");
    EXPECT_EQ(game.mask_digit_mode, "digit");
    EXPECT_EQ(game.mask_uses_left, 1);

    // Set by hand so that the check after the accepted digit proves the mask withdrew the quote.
    game.merchant_offer_visible = true;
    game.press(Action::with_index("_apply_mask_digit", 6));
    EXPECT_EQ(log(), "假面数字：这格真实是3，但商人会看成6本轮次数已用完");
    EXPECT_EQ(game.merchant_overrides.get(0), 6);
    EXPECT_EQ(game.cell_values[0], 3);
    EXPECT_EQ(game.mask_uses_left, 0);
    EXPECT_TRUE(game.mask_digit_mode.empty());
    EXPECT_EQ(game.mask_digit_target_index, -1);
    EXPECT_FALSE(game.merchant_offer_visible);
    EXPECT_EQ(game.current_true_prize, true_prize);
    EXPECT_EQ(game.ui.cells[0].text, "3\n6");

    // The merchant prices it exactly as a ticket whose shown digit really is 6.
    TempDir other_dir;
    // This second game holds a real 6 in cell 0 and no override. Equal offers and expected values
    // show that the merchant prices the masked digit and gets no hint of the true 3.
    ScratchGame reference{other_dir.path()};
    reference.cell_values = {6, 1, 2, 5, 4, 6};
    reference.revealed_cells = {true, true, false, false, false, false};
    reference.scratched_count = 2;
    reference._pad_cell_lists();
    reference._update_offer();
    EXPECT_EQ(game.current_offer, reference.current_offer);
    EXPECT_DOUBLE_EQ(game.current_expected_value, reference.current_expected_value);
    EXPECT_TRUE(captions().empty());
}

// stage_operator turns the same two steps into a real rewrite: cell_values changes instead of
// merchant_overrides. Unlike the mask it accepts the digit already there, and rewriting 3 to 3
// still costs one of the two uses.
TEST_F(DigitTools, OperatorRewritesTheTrueDigitEvenToItself) {
    deal({3, 1, 2, 5, 4, 6}, 2);
    game.stage_talent_upgrades.set("stage_operator", 1);
    game.mask_uses_left = 2;
    // The cell already carries a mask of 5. The rewrite has to remove it, or the merchant would go
    // on seeing 5 in place of the true digit.
    game.merchant_overrides.set(0, 5);

    game.press(Action::of("_use_mask_digit"));
    EXPECT_EQ(log(), "改纹手：先点击一格已经揭开的明纹，再选择要改写成的真实数字。");
    game._on_cell_pressed(0);
    EXPECT_EQ(log(), "请选择要改写成的真实数字。操盘手会直接改变这格命契。");
    game.press(Action::with_index("_apply_mask_digit", 3));
    EXPECT_EQ(log(), "操盘手：这格从3改写为3。本轮还剩1次");
    EXPECT_FALSE(game.merchant_overrides.contains(0));
    EXPECT_EQ(game.mask_uses_left, 1);

    game.press(Action::of("_use_mask_digit"));
    game._on_cell_pressed(1);
    game.press(Action::with_index("_apply_mask_digit", 3));
    EXPECT_EQ(game.cell_values[1], 3);
    EXPECT_EQ(log(), "操盘手：这格从1改写为3。本轮次数已用完");
    // Two shown 3s now pay as a pair in the truth.
    EXPECT_GT(game.current_true_prize, 0);
}

// Uses are counted when a trick completes, not when it starts, so a cancel has nothing to refund.
TEST_F(DigitTools, CancellingAToolSpendsNothing) {
    struct Case {
        const char* start;
        const char* cancel;
        const char* message;
    };
    const Case cases[] = {
        {"_use_mask_digit", "_cancel_mask_digit", "已取消假面数字"},
        {"_use_hide_revealed", "_cancel_hide_selection", "已取消暗格藏匿"},
        {"_use_dream_reroll", "_cancel_dream_reroll", "已取消庄周梦蝶。"},
    };
    for (const auto& c : cases) {
        deal({3, 1, 2, 5, 4, 6}, 2);
        game.mask_uses_left = 1;
        game.hide_uses_left = 1;
        game.stage_talent_upgrades.set("stage_butterfly_dream", 1);
        game.merchant_offer_visible = true;
        game.press(Action::of(c.start));
        ASSERT_TRUE(game._has_waiting_table_tool()) << c.start;
        EXPECT_EQ(captions().size(), 1u) << c.start;
        game.press(Action::of(c.cancel));
        EXPECT_FALSE(game._has_waiting_table_tool()) << c.start;
        EXPECT_EQ(log(), c.message);
        EXPECT_EQ(game.mask_uses_left, 1) << c.start;
        EXPECT_EQ(game.hide_uses_left, 1) << c.start;
        EXPECT_EQ(game.dream_reroll_count, 0) << c.start;
        EXPECT_TRUE(game.merchant_offer_visible) << c.start << ": a cancel keeps the shown quote";
        // All four buttons return, the bargain among them, because the quote is still visible and
        // has not been haggled over.
        EXPECT_EQ(captions(), (Captions{"假面数字：骗商人", "暗格藏匿", "庄周梦蝶", "陆铁算盘讲价"})) << c.start;
    }
}

// A hidden cell stays revealed on the ticket but counts as unknown to the merchant, so his unknown
// count rises by one and a mask on that cell loses its purpose.
TEST_F(DigitTools, HideTakesACellOutOfTheMerchantsSightAndEndsItsMask) {
    deal({3, 1, 2, 5, 4, 6}, 2);
    game.hide_uses_left = 2;
    game.merchant_overrides.set(1, 6);
    const int64_t unseen = game._merchant_unknown_count();

    game.press(Action::of("_use_hide_revealed"));
    EXPECT_EQ(log(), "请选择一个已经揭开的格子，把它从商人眼前藏起来");
    game._on_cell_pressed(3);
    EXPECT_EQ(log(), "只能选择已经揭开的格子");
    EXPECT_TRUE(game.choosing_hide_cell);

    game.merchant_offer_visible = true;
    game._on_cell_pressed(1);
    EXPECT_EQ(log(), "暗格藏匿：你选择隐藏 1，商人现在把它当成未知格本轮还剩1次");
    EXPECT_TRUE(game.hidden_from_merchant[1]);
    EXPECT_FALSE(game.merchant_overrides.contains(1));
    EXPECT_FALSE(game.choosing_hide_cell);
    EXPECT_FALSE(game.merchant_offer_visible);
    EXPECT_EQ(game.hide_uses_left, 1);
    EXPECT_EQ(game._merchant_unknown_count(), unseen + 1);
    EXPECT_TRUE(game.ui.cells[1].disabled);

    game.press(Action::of("_use_hide_revealed"));
    // An already hidden cell is refused with its own message and the tool keeps waiting, which is
    // why the next press on cell 0 completes without a new start.
    game._on_cell_pressed(1);
    EXPECT_EQ(log(), "这个格子已经藏起来了");
    game._on_cell_pressed(0);
    EXPECT_EQ(log(), "暗格藏匿：你选择隐藏 3，商人现在把它当成未知格本轮次数已用完");
    EXPECT_EQ(game.hide_uses_left, 0);
    // Nothing left for the merchant to see: no trick is offered.
    EXPECT_FALSE(game._has_revealed_for_trick());
}

// The void chance in percent is min(95, 5 x (earlier uses + 1)), and a roll at or below it voids
// the cell. Two earlier uses give 15, so a 15 voids and a 16 does not. Forty would give 205, but
// the cap of 95 lets a 96 through.
TEST_F(DigitTools, DreamRerollRisksVoidMoreWithEachUse) {
    struct Case {
        int64_t earlier_uses;
        int64_t roll;
        bool becomes_void;
    };
    const Case cases[] = {
        {0, 5, true}, {0, 6, false}, {2, 15, true}, {2, 16, false}, {18, 95, true}, {18, 96, false}, {40, 96, false},
    };
    for (const auto& c : cases) {
        deal({3, 1, 2, 5, 4, 6}, 2);
        game.stage_talent_upgrades.set("stage_butterfly_dream", 1);
        game.dream_reroll_count = c.earlier_uses;
        game.merchant_overrides.set(0, 5);
        // The old save is deleted first, so finding one afterwards proves that this reroll wrote
        // it.
        std::filesystem::remove(game.RUN_SAVE_PATH());

        game.press(Action::of("_use_dream_reroll"));
        EXPECT_EQ(log(), "庄周梦蝶：选择一个已经揭开的数字重拓。每次使用，揭到虚无的概率都会提高5%。");
        game._on_cell_pressed(4);
        EXPECT_EQ(log(), "只能选择已经揭开的数字格。");
        EXPECT_TRUE(game.dream_reroll_mode);

        game.merchant_offer_visible = true;
        // The state is set right before the press that draws, so that the roll out of 100 yields
        // c.roll whatever the earlier steps did to the generator.
        game.rng.set_state(testing::state_rolling(100, c.roll));
        game._on_cell_pressed(0);
        EXPECT_FALSE(game.merchant_offer_visible) << "a changed ticket needs a new quote";
        const int64_t chance = std::min<int64_t>(95, 5 * (c.earlier_uses + 1));
        EXPECT_EQ(game.dream_reroll_count, c.earlier_uses + 1);
        EXPECT_FALSE(game.dream_reroll_mode);
        EXPECT_TRUE(std::filesystem::exists(game.RUN_SAVE_PATH())) << "the dream reroll saves at once";
        if (c.becomes_void) {
            EXPECT_EQ(game.cell_values[0], 0) << c.roll;
            EXPECT_EQ(game.card_variants[0], "void");
            EXPECT_EQ(log(), "庄周梦蝶吞掉了3：这一格变成虚无。本次虚无概率已涨到" + std::to_string(chance) + "%。");
            EXPECT_EQ(game.ui.cells[0].text, "虚无");
            // Cells 0 and 1 were visible before. The void drops out of the merchant's values and
            // does not show up as a 0.
            EXPECT_EQ(game._merchant_visible_values(), (std::vector<int64_t>{1}));
            EXPECT_FALSE(game.merchant_overrides.contains(0)) << "nothing is left for the mask to cover";
        } else {
            EXPECT_EQ(game.card_variants[0], "") << c.roll;
            // The forced roll settles void or not; the table does not fix the new digit, so the
            // check is its range of 1 to 6.
            EXPECT_GE(game.cell_values[0], 1);
            EXPECT_LE(game.cell_values[0], 6);
            EXPECT_EQ(log(), "庄周梦蝶把3改写成" + std::to_string(game.cell_values[0]) +
                                 "。下一次使用，虚无概率会继续提高。");
            EXPECT_EQ(game.merchant_overrides.get(0), 5) << "a mask outlives the new digit";
        }
    }
}

// The three open cells cover three situations: 0 is void, 1 is hidden from the merchant and 2 is
// free, so of these only 2 stays enabled. Presses on the other two are refused and do not raise
// the reroll count.
TEST_F(DigitTools, DreamRerollLeavesVoidAndHiddenCellsAlone) {
    deal({3, 1, 2, 5, 4, 6}, 3);
    game.stage_talent_upgrades.set("stage_butterfly_dream", 1);
    game.card_variants[0] = "void";
    game.cell_values[0] = 0;
    game.hidden_from_merchant[1] = true;
    game.press(Action::of("_use_dream_reroll"));
    EXPECT_TRUE(game.ui.cells[0].disabled);
    EXPECT_TRUE(game.ui.cells[1].disabled);
    EXPECT_FALSE(game.ui.cells[2].disabled);
    for (int64_t i : {0, 1}) {
        game._on_cell_pressed(i);
        EXPECT_EQ(log(), "只能选择已经揭开的数字格。");
    }
    EXPECT_EQ(game.dream_reroll_count, 0);
    EXPECT_EQ(game.card_variants[0], "void");
}

// Cell 1 is still visible, so the tools can start. The void in cell 0 is then refused as a target,
// costs no use and leaves the tool waiting for another cell.
TEST_F(DigitTools, MaskAndHidePassOverAVoidCell) {
    struct Case {
        const char* what;
        const char* start;
        bool operator_;
        const char* refusal;
    };
    const Case cases[] = {
        {"mask", "_use_mask_digit", false, "只能选择商人看得见的明牌"},
        {"operator's rewrite", "_use_mask_digit", true, "只能选择商人看得见的明牌"},
        {"hide", "_use_hide_revealed", false, "只能选择已经揭开的格子"},
    };
    for (const auto& c : cases) {
        deal({0, 1, 2, 5, 4, 6}, 2);
        game.card_variants[0] = "void";
        game.mask_uses_left = 1;
        game.hide_uses_left = 1;
        // Cleared for each row, because the operator contract set in the second row would
        // otherwise still be held in the third.
        game.stage_talent_upgrades.clear();
        if (c.operator_) game.stage_talent_upgrades.set("stage_operator", 1);
        game.press(Action::of(c.start));
        game._on_cell_pressed(0);
        EXPECT_EQ(log(), c.refusal) << c.what;
        EXPECT_TRUE(game._has_waiting_table_tool()) << c.what;
        EXPECT_EQ(game.mask_uses_left, 1) << c.what;
        EXPECT_EQ(game.hide_uses_left, 1) << c.what;
        EXPECT_EQ(game.card_variants[0], "void") << c.what;
        EXPECT_TRUE(game.merchant_overrides.empty()) << c.what;
        EXPECT_FALSE(game.hidden_from_merchant[0]) << c.what;
    }
}

// Uses are refilled from owned levels: mask_digit 1 and relic_fake_ticket_ink 1 add up to two
// masks, and hide_revealed 2 gives two hides. Overrides, hidden cells, the reroll count and a
// waiting tool belong to the old ticket and are dropped.
TEST_F(DigitTools, ANewRoundRestoresTheUsesAndForgetsTheTricks) {
    deal({3, 1, 2, 5, 4, 6}, 2);
    game.upgrade_levels.set("mask_digit", 1);
    game.upgrade_levels.set("relic_fake_ticket_ink", 1);
    game.upgrade_levels.set("hide_revealed", 2);
    game.stage_talent_upgrades.set("stage_butterfly_dream", 1);
    game.mask_uses_left = 0;
    game.hide_uses_left = 0;
    game.merchant_overrides.set(0, 6);
    game.hidden_from_merchant[1] = true;
    game.dream_reroll_count = 18;  // the next dream would be a near-certain void
    game.press(Action::of("_use_dream_reroll"));
    ASSERT_TRUE(game.dream_reroll_mode);

    game._start_round();
    EXPECT_EQ(game.mask_uses_left, 2);
    EXPECT_EQ(game.hide_uses_left, 2);
    EXPECT_EQ(game.dream_reroll_count, 0);
    EXPECT_FALSE(game._has_waiting_table_tool());
    EXPECT_TRUE(game.merchant_overrides.empty());
    for (const bool hidden : game.hidden_from_merchant) EXPECT_FALSE(hidden);
}

// One roll out of 100 picks the band: up to 55 adds 15%, 56 to 85 adds 28%, and from 86 the offer
// falls by 10%. With bargain_friend the first band reaches 75, and even a 100 still lands on 28%
// instead of a loss.
TEST_F(DigitTools, BargainBandsAndTheFriend) {
    struct Case {
        int64_t roll;
        bool friend_;
        double bonus;
        std::string message;
    };
    const Case cases[] = {
        {55, false, 0.15, "陆铁算盘慢慢把算盘推回来：行，这张契我多给15%"},
        {56, false, 0.28, "你抓住了他的算漏，报价提28%"},
        {85, false, 0.28, "你抓住了他的算漏，报价提28%"},
        {86, false, -0.10, "陆铁算盘看穿了你的犹豫，报价反压10%"},
        {75, true, 0.15, "陆铁算盘慢慢把算盘推回来：行，这张契我多给15%"},
        {76, true, 0.28, "你抓住了他的算漏，报价提28%"},
        {100, true, 0.28, "你抓住了他的算漏，报价提28%"},
    };
    for (const auto& c : cases) {
        deal({3, 3, 2, 5, 4, 6}, 2);
        game.stage_talent_upgrades.clear();
        if (c.friend_) game.stage_talent_upgrades.set("bargain_friend", 1);
        game.merchant_offer_visible = true;
        game._update_offer();
        const int64_t offer_before = game.current_offer;
        game.rng.set_state(testing::state_rolling(100, c.roll));
        game.press(Action::of("_negotiate_merchant_offer"));
        // The shown quote is priced again with the bargain in it.
        EXPECT_EQ(game.current_offer > offer_before, c.bonus > 0) << c.roll << ": " << offer_before;
        EXPECT_EQ(game.current_offer < offer_before, c.bonus < 0) << c.roll << ": " << offer_before;
        EXPECT_TRUE(game.negotiation_used) << c.roll;
        EXPECT_DOUBLE_EQ(game.merchant_bargain_bonus, c.bonus) << c.roll;
        EXPECT_EQ(log(), c.message) << c.roll;
        EXPECT_TRUE(captions().empty()) << "the bargain button goes once tried";

        // A second try on the same quote does nothing and draws nothing.
        const uint64_t state = game.rng.state();
        game.press(Action::of("_negotiate_merchant_offer"));
        EXPECT_EQ(game.rng.state(), state);
        EXPECT_DOUBLE_EQ(game.merchant_bargain_bonus, c.bonus);
    }
}

TEST_F(DigitTools, NoBargainWithoutAShownQuoteOrOnAnOpenTicket) {
    for (const int64_t revealed : {2, 6}) {
        deal({3, 3, 2, 5, 4, 6}, revealed);
        // Each pass breaks one condition: with 2 open cells no quote is shown, and with 6 the
        // quote is shown but the ticket has nothing left to reveal.
        game.merchant_offer_visible = revealed == 6;
        const uint64_t state = game.rng.state();
        game.press(Action::of("_negotiate_merchant_offer"));
        EXPECT_FALSE(game.negotiation_used) << revealed;
        EXPECT_EQ(game.rng.state(), state) << revealed;
    }
}

// The order is mask, magnet, hide, dream, rune-table tools and last the plain reveal. The first
// four rows set two modes at once by hand and check that the earlier one acts while the later one
// is left as it was.
TEST_F(DigitTools, CellPressGoesToTheFirstWaitingToolInOrder) {
    struct Case {
        const char* what;
        std::function<void(ScratchGame&)> waiting;
        int64_t index;
        std::function<bool(const ScratchGame&)> acted;
    };
    const Case cases[] = {
        {"mask before magnet",
         [](ScratchGame& g) {
             g.mask_digit_mode = "card";
             g.pair_magnet_mode = "hidden";
         },
         4,
         [](const ScratchGame& g) {
             // The mask refuses closed cell 4 with its own message, and a magnet target of -1
             // shows that the press was not passed on.
             return g.ui.log_label.text == "只能选择商人看得见的明牌" && g.pair_magnet_target_index == -1;
         }},
        {"magnet before hide",
         [](ScratchGame& g) {
             g.pair_magnet_mode = "hidden";
             g.choosing_hide_cell = true;
         },
         4, [](const ScratchGame& g) { return g.pair_magnet_target_index == 4 && g.choosing_hide_cell; }},
        {"hide before dream",
         [](ScratchGame& g) {
             g.choosing_hide_cell = true;
             g.dream_reroll_mode = true;
         },
         0, [](const ScratchGame& g) { return g.hidden_from_merchant[0] && g.dream_reroll_mode; }},
        {"dream before the rune-table tools",
         [](ScratchGame& g) {
             g.dream_reroll_mode = true;
             g.poker_tool_mode = "suit_ink";
         },
         0, [](const ScratchGame& g) { return g.dream_reroll_count == 1 && !g.poker_tool_mode.empty(); }},
        {"a waiting rune-table tool keeps the cell from being revealed",
         [](ScratchGame& g) { g.poker_tool_mode = "suit_ink"; }, 4,
         [](const ScratchGame& g) { return !g._cell_revealed(4) && g.scratched_count == 2; }},
    };
    for (const auto& c : cases) {
        deal({3, 1, 2, 5, 4, 6}, 2);
        game.hide_uses_left = 1;
        game.stage_talent_upgrades.set("stage_butterfly_dream", 1);
        game.item_inventory.set("pair_magnet", 1);
        c.waiting(game);
        game._on_cell_pressed(c.index);
        EXPECT_TRUE(c.acted(game)) << c.what;
        // The second mode is still waiting after its row and would catch a press meant for the
        // next one.
        game._clear_waiting_tool_modes();
    }
}

// Each trick is brought to the point where one step remains, the ticket is settled, and that step
// is then forced. It must change nothing, draw nothing and leave no tool waiting.
TEST_F(DigitTools, NothingCompletesOnceTheTicketIsSettled) {
    struct Case {
        const char* what;
        std::function<void(ScratchGame&)> wait;
        // Four of the five rows call a _choose_ method directly, which bypasses the routing in
        // _on_cell_pressed and puts the check on the step itself.
        std::function<void(ScratchGame&)> finish;
    };
    const Case cases[] = {
        {"mask digit",
         [](ScratchGame& g) {
             g.press(Action::of("_use_mask_digit"));
             g._on_cell_pressed(0);
         },
         [](ScratchGame& g) { g.press(Action::with_index("_apply_mask_digit", 6)); }},
        {"mask cell", [](ScratchGame& g) { g.press(Action::of("_use_mask_digit")); },
         [](ScratchGame& g) { g._choose_mask_digit_cell(0); }},
        {"hide", [](ScratchGame& g) { g.press(Action::of("_use_hide_revealed")); },
         [](ScratchGame& g) { g._choose_hide_cell(0); }},
        {"dream", [](ScratchGame& g) { g.press(Action::of("_use_dream_reroll")); },
         [](ScratchGame& g) { g._choose_dream_reroll_cell(0); }},
        {"magnet",
         [](ScratchGame& g) {
             g.press(Action::with_id("_use_item", "pair_magnet"));
             // The magnet takes closed cell 4 first, which leaves open cell 0 as the final step.
             // The item is not spent by this first choice, and the inventory count of 1 at the end
             // relies on that.
             g._on_cell_pressed(4);
         },
         [](ScratchGame& g) { g._choose_pair_magnet_cell(0); }},
    };
    for (const bool real_settlement : {false, true}) {
        for (const auto& c : cases) {
            deal({3, 1, 2, 5, 4, 6}, 2);
            game.mask_uses_left = 1;
            game.hide_uses_left = 1;
            game.stage_talent_upgrades.set("stage_butterfly_dream", 1);
            game.item_inventory.set("pair_magnet", 1);
            c.wait(game);
            ASSERT_TRUE(game._has_waiting_table_tool()) << c.what;
            if (real_settlement) {
                game._on_collect_pressed();  // the quote
                game._on_collect_pressed();  // the sale
                ASSERT_TRUE(game.round_resolved) << c.what;
            } else {
                // A settled ticket whose waiting tool was somehow left behind.
                game.round_resolved = true;
            }
            // The copies are taken after the settlement, so the comparison covers the effects of
            // finish alone.
            const auto values = game.cell_values;
            const auto variants = game.card_variants;
            const auto hidden = game.hidden_from_merchant;
            const auto rng_state = game.rng.state();
            c.finish(game);
            EXPECT_EQ(game.cell_values, values) << c.what;
            EXPECT_EQ(game.card_variants, variants) << c.what;
            EXPECT_EQ(game.hidden_from_merchant, hidden) << c.what;
            EXPECT_TRUE(game.merchant_overrides.empty()) << c.what;
            EXPECT_EQ(game.rng.state(), rng_state) << c.what;
            EXPECT_EQ(game.mask_uses_left, 1) << c.what;
            EXPECT_EQ(game.hide_uses_left, 1) << c.what;
            EXPECT_EQ(game.dream_reroll_count, 0) << c.what;
            EXPECT_EQ(game.item_inventory.get("pair_magnet"), 1) << c.what;
            // When round_resolved was set by hand the mode is still up before finish, so the
            // refused step has to drop it itself.
            EXPECT_FALSE(game._has_waiting_table_tool()) << c.what;
        }
    }
}

}  // namespace
}  // namespace cindermoth
