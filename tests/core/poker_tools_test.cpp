/*
 * Plays the poker card tools the way a player would and checks what each press leaves behind.
 * Using an item or talent sets poker_tool_mode. A cell press then either finishes the tool or
 * moves it on to a panel choice, and the last choice writes the result and spends the item. Before
 * each test the fixture deals one ticket with three cards revealed, and the table tests deal it
 * again for each row because their rows share one game. The checks compare the final cards, the
 * log line, the bag count and the offered captions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "game_fixture.h"

namespace cindermoth {

namespace {

using Card = ScratchGame::PokerCard;
using Captions = std::vector<std::string>;

// 2♠ 2♥ 5♦ shown; 7♣ 9♠ J♥ Q♦ K♣ hidden.
const std::vector<Card> kTicket{{2, "黑桃", ""}, {2, "红心", ""},  {5, "方片", ""},  {7, "梅花", ""},
                                {9, "黑桃", ""}, {11, "红心", ""}, {12, "方片", ""}, {13, "梅花", ""}};

// The members are public because the check lambdas in the tests reach them through a PokerTools
// reference. C++ refuses protected access from a derived test class through a reference to its
// base, so making them protected would stop those lambdas compiling.
class PokerTools : public testing::PokerTable {
  public:
    void SetUp() override {
        PokerTable::SetUp();
        game.ui.game_root.visible = true;
        board(kTicket, 3);
    }

    // Hides the base function of the same name, so a plain board(...) in these tests also wipes
    // overrides and any waiting tool. The offer and cells are refreshed last, once the old state
    // is gone; otherwise the panel and the prize could still reflect the previous row. The bag,
    // the upgrade levels and the once-per-round flags are not reset here.
    void board(const std::vector<Card>& cards, int64_t revealed) {
        PokerTable::board(cards, revealed);
        // A fresh ticket: nothing set on its cards yet.
        game.poker_final_rank_overrides.clear();
        game.poker_final_suit_overrides.clear();
        game.merchant_overrides.clear();
        game._clear_waiting_tool_modes();
        game._update_offer();
        game._update_cells();
    }

    // The card as the round will settle it, with rank and suit overrides applied. This differs
    // from cell(i), which reads the card as dealt: after a wild corner, cell(2) is still the 5 of
    // 方片 while final_card(2) is the chosen card.
    Card final_card(int64_t i) const {
        return Card{game._poker_final_rank(i), game._poker_final_suit(i), game._poker_final_variant(i)};
    }

    Captions captions() const { return testing::panel_captions(game); }
    bool offers(const std::string& caption) const {
        const Captions c = captions();
        return std::find(c.begin(), c.end(), caption) != c.end();
    }
    // Presses the panel button with this caption; fails the test when it is not offered.
    void tap(const std::string& caption) {
        // The loop returns as soon as it has pressed, since a press can replace the very entries
        // being walked.
        for (const auto& e : game.ui.special_options.entries) {
            if (e.text == caption) return game.press(e.action);
        }
        ADD_FAILURE() << "no button " << caption;
    }
    // Sets the count to exactly 1 whatever earlier rows left, so afterwards 0 means the item was
    // spent and 1 means it was kept.
    void use(const std::string& item) {
        game.item_inventory.set(item, 1);
        game._use_item(item);
    }
    const std::string& log() const { return game.ui.log_label.text; }
};

// Each row runs one item from use to finish. The shared checks at the end of the loop require the
// item gone, the mode empty and the cancel button withdrawn.
TEST_F(PokerTools, EachItemToolDoesItsWorkAndIsSpent) {
    struct Case {
        const char* item;
        std::function<void(ScratchGame&)> before;
        std::vector<std::string> steps;  // a cell index as digits, else a panel caption
        std::function<void(const PokerTools&)> check;
        std::string log;
    };
    // Both the index and the wanted card are captured by value, because the returned lambda is
    // stored in the table and outlives this call.
    const auto cells_equal = [](int64_t i, Card want) {
        return [i, want](const PokerTools& t) { EXPECT_EQ(t.final_card(i), want); };
    };
    const Case cases[] = {
        {"poker_suit_ink_item",
         nullptr,
         {"0", "梅花"},
         cells_equal(0, {2, "梅花", ""}),
         "换花墨水：这道纹现在梅花2结算"},
        {"poker_rank_up_item", nullptr, {"0"}, cells_equal(0, {3, "黑桃", ""}), "升点刻笔：这道纹现在3结算"},
        {"poker_rank_down_item",
         nullptr,
         {"1"},
         cells_equal(1, {1, "红心", ""}),
         "降点刻笔：这道纹现在A结算"},
        {"poker_gold_stamp",
         nullptr,
         {"2"},
         cells_equal(2, {5, "方片", "gold"}),
         "金边印章金方片5已经被改造"},
        {"poker_score_glaze",
         nullptr,
         {"2"},
         cells_equal(2, {5, "方片", "high_score"}),
         "白芯釉高方片5已经被改造"},
        {"poker_wild_corner",
         nullptr,
         {"2", "K", "红心"},
         cells_equal(2, {13, "红心", "ghost_manual"}),
         "鬼纹已指定为 红心K，本轮真实结算和商人估价都会按这个纹面计算"},
        {"poker_copy_paper",
         [](ScratchGame& g) { g.poker_final_rank_overrides.set(0, 6); },
         {"0"},
         [](const PokerTools& t) {
             // The setup raises cell 0 from 2 to 6 first, so the key 6|黑桃 shows that the paper
             // copies the final card and not the dealt one. A plain copy must stay out of the
             // special table.
             EXPECT_EQ(t.game.poker_card_bonus_copies.get("6|黑桃"), 1);
             EXPECT_TRUE(t.game.poker_special_card_copies.empty());
         },
         "复写纸：命匣中加入了一张黑桃6"},
        {"poker_gold_copy_paper",
         [](ScratchGame& g) { g.card_variants[2] = "high_score"; },
         {"2"},
         [](const PokerTools& t) {
             // The source card carries the high_score face, yet the copy is filed as gold: the
             // paper keeps rank and suit and replaces the variant.
             EXPECT_EQ(t.game.poker_special_card_copies.get("5|方片|gold"), 1);
             EXPECT_TRUE(t.game.poker_card_bonus_copies.empty());
         },
         "镀金复写纸：命匣中加入了一张金方片5"},
        {"poker_peek_mirror",
         nullptr,
         {"5"},
         [](const PokerTools& t) {
             EXPECT_TRUE(t.game.peeked_cells[5]);
             EXPECT_FALSE(t.game.revealed_cells[5]);
             // Peeking must not count as showing the card to the merchant: 8 cards less the 3
             // revealed still leaves 5 unknown to him.
             EXPECT_EQ(t.game._merchant_unknown_count(), 5);
         },
         "透光镜照出了这道暗纹，但它还没有被揭开"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        board(kTicket, 3);
        game.poker_final_rank_overrides.clear();
        // Rows share one game, so copies made by an earlier row would break the checks that expect
        // the other table to be empty.
        game.poker_card_bonus_copies = LevelMap();
        game.poker_special_card_copies = LevelMap();
        if (c.before) c.before(game);
        use(c.item);
        EXPECT_TRUE(offers("取消"));
        for (const std::string& step : c.steps) {
            // A leading digit means a cell index: "2", "K", "红心" presses cell 2 and then taps two
            // captions. A numeric rank caption such as "9" would be taken for a cell, so rows may
            // only pick ranks shown as letters. The cast is needed because bytes of the Chinese
            // captions can be negative as char, which isdigit does not accept.
            if (std::isdigit(static_cast<unsigned char>(step[0]))) {
                game._on_cell_pressed(std::stoll(step));
            } else {
                tap(step);
            }
        }
        c.check(*this);
        EXPECT_EQ(log(), c.log);
        EXPECT_EQ(game.item_inventory.get(c.item), 0);
        EXPECT_TRUE(game.poker_tool_mode.empty());
        EXPECT_FALSE(offers("取消"));
        // Spent by the item, never by the talent of the same trick.
        EXPECT_FALSE(game.poker_suit_ink_used || game.poker_rank_up_used || game.poker_rank_down_used);
    }
}

TEST_F(PokerTools, SingleRerollRedrawsFromTheWholeDeck) {
    // Only the clubs king is left in the deck, and it is already on the board.
    keep_only({{13, "梅花", ""}});
    // A peek, a rank override and a merchant fake are planted on the card about to be replaced.
    // All three belong to the old card and must go with it, or the new king would settle or be
    // shown as a 4.
    game.peeked_cells[5] = true;
    game.poker_final_rank_overrides.set(5, 4);
    game.merchant_overrides.set(5, 4);
    use("poker_single_reroll");
    game._on_cell_pressed(5);
    EXPECT_EQ(cell(5), (Card{13, "梅花", ""}));
    EXPECT_FALSE(game.peeked_cells[5]);
    EXPECT_FALSE(game.poker_final_rank_overrides.contains(5));
    EXPECT_FALSE(game.merchant_overrides.contains(5));
    EXPECT_EQ(log(), "单牌退换券：这张暗牌被换成梅花K");
    EXPECT_EQ(game.item_inventory.get("poker_single_reroll"), 0);
}

// Each row presses a cell the tool cannot accept. The refusal must only write a log line: the tool
// goes on waiting, the item stays in the bag and the card is unchanged.
TEST_F(PokerTools, RefusedPressesKeepTheToolAndTheItem) {
    struct Case {
        const char* item;
        std::function<void(ScratchGame&)> before;
        int64_t cell;
        const char* log;
    };
    // A card hidden from the merchant is refused as if it were unrevealed, even though its cell is
    // open. The last two rows test both ends of the rank range: the upper one reaches 13 through
    // an override, so the limit applies to the final rank, and the lower one starts from a dealt
    // 1.
    const Case cases[] = {
        {"poker_gold_stamp", nullptr, 4, "只能选择已经揭开的明牌"},
        {"poker_gold_stamp", [](ScratchGame& g) { g.hidden_from_merchant[1] = true; }, 1,
         "只能选择已经揭开的明牌"},
        {"poker_peek_mirror", nullptr, 0, "只能选择符合条件的未揭暗牌"},
        {"poker_peek_mirror", [](ScratchGame& g) { g.peeked_cells[4] = true; }, 4,
         "只能选择符合条件的未揭暗牌"},
        {"poker_single_reroll", [](ScratchGame& g) { g.card_variants[6] = "sealed"; }, 6,
         "只能选择符合条件的未揭暗牌"},
        {"poker_trim_knife", nullptr, 0, "这个道具不能直接点纹里。"},
        {"poker_rank_up_item", [](ScratchGame& g) { g.poker_final_rank_overrides.set(2, 13); }, 2,
         "这道纹不能继续升点"},
        {"poker_rank_down_item", [](ScratchGame& g) { g.cell_values[0] = 1; }, 0, "这道纹不能继续降点"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item + std::string(" on ") + std::to_string(c.cell));
        board(kTicket, 3);
        game.poker_final_rank_overrides.clear();
        if (c.before) c.before(game);
        // The snapshots are taken after the row's own setup, so they hold the planted state and
        // any difference later comes from the press.
        const std::vector<int64_t> values = game.cell_values;
        const std::vector<std::string> variants = game.card_variants;
        const auto overrides = game.poker_final_rank_overrides;
        use(c.item);
        const std::string mode = game.poker_tool_mode;
        // Makes sure the tool really started. With an empty mode, the later comparison with the
        // same empty mode would prove nothing.
        ASSERT_FALSE(mode.empty());
        game._on_cell_pressed(c.cell);
        EXPECT_EQ(log(), c.log);
        EXPECT_EQ(game.poker_tool_mode, mode);
        EXPECT_EQ(game.item_inventory.get(c.item), 1);
        EXPECT_EQ(game.cell_values, values);
        EXPECT_EQ(game.card_variants, variants);
        EXPECT_EQ(game.poker_final_rank_overrides, overrides);
        // Only the first three cells were dealt open, so this catches a refused press that
        // scratches a hidden cell open as a side effect.
        EXPECT_EQ(game.revealed_cells[static_cast<std::size_t>(c.cell)], c.cell < 3);
    }
}

// Each row cancels at a different depth: right after use, after picking a card, or after picking a
// rank.
TEST_F(PokerTools, CancelLeavesTheTicketAndTheBagAsTheyWere) {
    struct Case {
        const char* item;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"poker_suit_ink_item", {}},
        {"poker_suit_ink_item", {"0"}},
        {"poker_peek_mirror", {}},
        {"poker_trim_knife", {}},
        // Half way through the wild corner the card is still as it was.
        {"poker_wild_corner", {"2"}},
        {"poker_wild_corner", {"2", "Q"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item + std::to_string(c.steps.size()));
        board(kTicket, 3);
        game.poker_final_rank_overrides.clear();
        // The shift sits on the same cell the wild corner rows pick. Cancelling after "Q" must
        // leave the 4 in place, neither overwritten with 12 nor erased.
        game.poker_final_rank_overrides.set(2, 4);  // a rank shift made earlier this round
        const auto values = game.cell_values;
        const auto variants = game.card_variants;
        const auto overrides = game.poker_final_rank_overrides;
        const auto deck = game._poker_deck_cards();
        use(c.item);
        for (const std::string& step : c.steps) {
            if (std::isdigit(static_cast<unsigned char>(step[0]))) {
                game._on_cell_pressed(std::stoll(step));
            } else {
                tap(step);
            }
        }
        tap("取消");
        EXPECT_EQ(log(), "已取消道具选择");
        EXPECT_TRUE(game.poker_tool_mode.empty());
        // -1 stands for no target; a leftover index would still point at the card picked before
        // the cancel.
        EXPECT_EQ(game.poker_tool_target_index, -1);
        EXPECT_EQ(game.item_inventory.get(c.item), 1);
        EXPECT_EQ(game.cell_values, values);
        EXPECT_EQ(game.card_variants, variants);
        EXPECT_EQ(game.poker_final_rank_overrides, overrides);
        EXPECT_TRUE(game.poker_final_suit_overrides.empty());
        EXPECT_EQ(game._poker_deck_cards(), deck);
        EXPECT_FALSE(offers("取消"));
    }
}

TEST_F(PokerTools, WildCornerDroppedHalfWayChangesNothing) {
    // Settling the ticket or resuming the run drops a waiting tool: the wild
    // corner must not leave a free ghost behind.
    use("poker_wild_corner");
    game._on_cell_pressed(2);
    tap("Q");
    // Drops the tool without going through the cancel button. The chosen Q must therefore be held
    // apart from the overrides until a suit is picked as well.
    game._clear_waiting_tool_modes();
    EXPECT_EQ(final_card(2), kTicket[2]);
    EXPECT_EQ(game.item_inventory.get("poker_wild_corner"), 1);
    // Both picks made: the card is a set ghost and the item is spent.
    use("poker_wild_corner");
    game._on_cell_pressed(2);
    tap("Q");
    tap("黑桃");
    // The dealt rank and suit stay on the cell and only its variant becomes ghost. The picks live
    // in the overrides, and a ghost with both rank and suit set reads as ghost_manual.
    EXPECT_EQ(cell(2), (Card{5, "方片", "ghost"}));
    EXPECT_EQ(final_card(2), (Card{12, "黑桃", "ghost_manual"}));
    EXPECT_EQ(game.item_inventory.get("poker_wild_corner"), 0);
}

TEST_F(PokerTools, TalentTricksAreOncePerRoundAndApartFromTheItems) {
    game.upgrade_levels.set("poker_rank_up", 1);
    // The panel is rebuilt here, so the newly granted talent has to be followed by this call
    // before its button can be found.
    game._update_cells();
    ASSERT_TRUE(offers("升点刻笔"));
    tap("升点刻笔");
    EXPECT_EQ(log(), "升点刻笔：请选择一张已经揭开的牌");
    EXPECT_EQ(captions(), Captions{"取消"});
    game._on_cell_pressed(2);
    EXPECT_EQ(game._poker_final_rank(2), 6);
    EXPECT_TRUE(game.poker_rank_up_used);
    EXPECT_FALSE(offers("升点刻笔"));
    // Calls the talent directly because its button is gone: the method itself must refuse a second
    // use in the round.
    game._use_poker_rank_up();
    EXPECT_TRUE(game.poker_tool_mode.empty());

    // The item still works after the talent's trick is spent.
    use("poker_rank_up_item");
    game._on_cell_pressed(2);
    // Shifts stack on the final rank: the dealt 5 became 6 by the talent and becomes 7 by the
    // item.
    EXPECT_EQ(game._poker_final_rank(2), 7);
    EXPECT_EQ(game.item_inventory.get("poker_rank_up_item"), 0);

    // Suit ink by the talent sets its own flag.
    game.upgrade_levels.set("poker_suit_ink", 1);
    game._update_cells();
    tap("变花墨水");
    game._on_cell_pressed(0);
    EXPECT_EQ(captions(), (Captions{"黑桃", "红心", "方片", "梅花", "取消"}));
    tap("方片");
    EXPECT_TRUE(game.poker_suit_ink_used);
    EXPECT_EQ(game._poker_final_suit(0), "方片");
}

TEST_F(PokerTools, GhostChoiceAndRankShiftsOnGhosts) {
    game.card_variants[1] = "ghost";
    game._update_cells();
    ASSERT_TRUE(offers("指定鬼纹"));
    tap("指定鬼纹");
    EXPECT_EQ(log(), "指定鬼纹：请选择一张已经揭开的鬼纹，再指定它要变成的点数和花色");
    // Cell 0 is revealed but is no ghost, so the press is refused and the tool keeps waiting for a
    // card.
    game._on_cell_pressed(0);
    EXPECT_EQ(log(), "请选择一张鬼纹");
    EXPECT_EQ(game.poker_tool_mode, "ghost_card");
    game._on_cell_pressed(1);
    EXPECT_EQ(game.poker_tool_mode, "ghost_rank_choice");
    Captions ranks{"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "取消"};
    EXPECT_EQ(captions(), ranks);
    EXPECT_EQ(game.ui.special_options.entries[0].look.bg, "#3c2f64");
    game._on_cell_pressed(1);  // waiting for a rank: a cell press does nothing
    EXPECT_EQ(game.poker_tool_mode, "ghost_rank_choice");
    tap("9");
    EXPECT_EQ(captions(), (Captions{"黑桃", "红心", "方片", "梅花", "取消"}));
    tap("黑桃");
    EXPECT_EQ(final_card(1), (Card{9, "黑桃", "ghost_manual"}));
    EXPECT_EQ(log(), "鬼纹已指定为 黑桃9，本轮真实结算和商人估价都会按这个纹面计算");
    // A set ghost can be set again.
    EXPECT_TRUE(offers("指定鬼纹"));

    // A rank shift alone leaves a ghost resolving itself; ink then sets it.
    board(kTicket, 3);
    game.poker_final_rank_overrides.clear();
    game.poker_final_suit_overrides.clear();
    game.card_variants[2] = "ghost";
    // The ghost was planted directly, so the offer must be recomputed before the prize is noted;
    // otherwise the later comparison would start from the ticket without a ghost.
    game._update_offer();
    const int64_t before = game.current_true_prize;
    use("poker_rank_up_item");
    game._on_cell_pressed(2);
    EXPECT_EQ(final_card(2), (Card{6, "方片", "ghost"}));
    // With only its rank overridden the ghost still picks its own best face, so the prize does not
    // move. Adding a suit next completes the pair of overrides and fixes the card.
    EXPECT_EQ(game.current_true_prize, before);
    use("poker_suit_ink_item");
    game._on_cell_pressed(2);
    tap("梅花");
    EXPECT_EQ(final_card(2), (Card{6, "梅花", "ghost_manual"}));

    // The gold stamp turns it gold and keeps the rank and suit set on it.
    use("poker_gold_stamp");
    game._on_cell_pressed(2);
    EXPECT_EQ(final_card(2), (Card{6, "梅花", "gold"}));
}

TEST_F(PokerTools, FakeCardPanelOffersTheRanks) {
    game.upgrade_levels.set("poker_fake_card", 1);
    game._update_cells();
    tap("假牌术：骗商人");
    EXPECT_EQ(log(), "假面术：先点击一道已经揭开的纹，再选择给商人看的假点数。真实纹面不会改变");
    game._on_cell_pressed(0);
    EXPECT_EQ(log(), "请选择给商人看的假点数。真实纹面不会改变，只影响商人的报价");
    // Thirteen ranks and the cancel button. The assert stops the test before entry 0 is read from
    // a panel that might be empty.
    ASSERT_EQ(game.ui.special_options.entries.size(), 14u);
    const Entry& ace = game.ui.special_options.entries[0];
    EXPECT_EQ(ace.look.bg, "#26394c");
    EXPECT_EQ(ace.look.border, "#6e94bf");
    EXPECT_EQ(ace.look.min_width, 58);
    tap("Q");
    // The caption is turned back into its rank number, Q into 12, and stored as the merchant's
    // view of cell 0.
    EXPECT_EQ(game.merchant_overrides.get(0), 12);
}

TEST_F(PokerTools, TrimAndFusionWorkOnTheSampledCards) {
    const std::vector<Card> five{
        {1, "黑桃", ""}, {2, "红心", ""}, {8, "方片", ""}, {10, "梅花", ""}, {12, "黑桃", ""}};
    keep_only(five);
    use("poker_fusion_ticket");
    EXPECT_EQ(log(), "合纹券：选择两道纹合成为高分纹。");
    ASSERT_EQ(game.poker_tool_deck_sample.size(), 5u);
    Captions pairs = captions();
    // Five sampled cards give 5 x 4 / 2 = 10 pairs, plus the cancel button.
    ASSERT_EQ(pairs.size(), 11u);
    EXPECT_EQ(pairs.back(), "取消");
    // The sample's order is not fixed, so the pair may be captioned either way round. The result
    // is the 2 of 红心 in both cases.
    const std::string ace_two = std::find(pairs.begin(), pairs.end(), "合成黑桃A + 红心2") != pairs.end()
                                    ? "合成黑桃A + 红心2"
                                    : "合成红心2 + 黑桃A";
    tap(ace_two);
    EXPECT_EQ(log(), "合牌券：两道纹被合成高红心2");
    EXPECT_EQ(game._poker_deck_card_count(1, "黑桃"), 0);
    EXPECT_EQ(game._poker_deck_card_count(2, "红心"), 0);
    EXPECT_EQ(game.poker_special_card_copies.get("2|红心|high_score"), 1);
    EXPECT_EQ(game.item_inventory.get("poker_fusion_ticket"), 0);
    EXPECT_FALSE(offers("取消"));

    use("poker_trim_knife");
    EXPECT_EQ(log(), "削纹刀：选择一道要删除的纹。");
    EXPECT_EQ(captions().size(), game.poker_tool_deck_sample.size() + 1);
    tap("删除高红心2");
    EXPECT_EQ(log(), "削纹刀：命匣中删除了一张高红心2");
    EXPECT_FALSE(game.poker_special_card_copies.contains("2|红心|high_score"));
    // Fusion took two of the five cards and added one, leaving 4; the trim then removes the fused
    // card.
    EXPECT_EQ(game._poker_deck_cards().size(), 3u);
    EXPECT_EQ(game.item_inventory.get("poker_trim_knife"), 0);
    // The knife trims once: its buttons are gone, and a stale press does nothing.
    game.press(Action::with_record("_apply_poker_trim_item_choice",
                                   Json{{"rank", 8}, {"suit", "方片"}, {"variant", ""}}));
    EXPECT_EQ(game._poker_deck_cards().size(), 3u);
}

TEST_F(PokerTools, ToolsStepAsideOutsideTheRound) {
    use("poker_gold_stamp");
    game.game_mode = "scratch";
    // A press outside poker mode cancels the waiting tool and keeps the item.
    game._on_cell_pressed(0);
    EXPECT_EQ(log(), "已取消道具选择");
    EXPECT_EQ(game.item_inventory.get("poker_gold_stamp"), 1);

    game.game_mode = "poker";
    use("poker_suit_ink_item");
    game._on_cell_pressed(0);
    game.round_resolved = true;  // settled while the choice was open
    // The action is sent directly, as a button pressed too late would send it. The choice must
    // check for a settled round itself, then drop the tool without setting the suit or spending
    // the item.
    game.press(Action::with_id("_apply_poker_suit_choice", "红心"));
    EXPECT_FALSE(game.poker_final_suit_overrides.contains(0));
    EXPECT_TRUE(game.poker_tool_mode.empty());
    EXPECT_EQ(game.item_inventory.get("poker_suit_ink_item"), 1);
}

}  // namespace
}  // namespace cindermoth
