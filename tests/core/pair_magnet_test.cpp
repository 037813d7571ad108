/*
 * Plays rounds in which a one-use item turns a hidden cell into a copy of a revealed digit, and
 * also checks two queries about hidden cells: random peeking and the search for a rerollable poker
 * card. A test deals a known ticket, then drives the game through button presses and cell presses.
 * The item's state is a mode string that goes from empty to "hidden" to "revealed" and back to
 * empty, with the target index holding the first choice in between. Log lines and button captions
 * are compared word for word, so changing that text breaks these tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "core/platform/global_random.h"
#include "game_fixture.h"

namespace cindermoth {
namespace {

using testing::TempDir;
using Captions = std::vector<std::string>;

class PairMagnet : public testing::ToolTable {
  protected:
    // A round in play on the given table, with one pair magnet and no other item.
    void deal(const std::vector<int64_t>& values, int64_t revealed, const std::string& mode = "scratch") {
        // The first `revealed` cells of the ticket start face up, so with 3 the cells 0 to 2 are
        // known and the rest are hidden.
        fresh_ticket(values, revealed, mode);
        game.item_inventory.clear();
        game.item_inventory.set("pair_magnet", 1);
        // The bag was changed directly rather than through play, so the offer is recomputed before
        // a test looks at the table.
        game._update_offer();
    }

    void use_magnet() { game.press(Action::with_id("_use_item", "pair_magnet")); }
};

TEST_F(PairMagnet, CopiesARevealedDigitIntoTheChosenHiddenCell) {
    deal({1, 1, 3, 5, 4, 6}, 3);
    game.peeked_cells[4] = true;  // a peeked cell is still a hidden one
    // With no run save on disk at the start, its absence at the end shows that neither the two
    // steps nor the copy wrote one.
    std::filesystem::remove(game.RUN_SAVE_PATH());

    use_magnet();
    EXPECT_EQ(game.pair_magnet_mode, "hidden");
    EXPECT_EQ(log(), "对子磁石：先选择一个未揭开的暗格");
    EXPECT_EQ(game.item_inventory.get("pair_magnet"), 1) << "not spent before the digit moves";
    EXPECT_EQ(captions(), (Captions{"取消磁石"}));

    // Cell 0 is already revealed, so the first step refuses it and stays in its mode instead of
    // cancelling.
    game._on_cell_pressed(0);
    EXPECT_EQ(log(), "第一步要选择一个还没揭开的暗格");
    EXPECT_EQ(game.pair_magnet_mode, "hidden");

    game._on_cell_pressed(4);
    EXPECT_EQ(game.pair_magnet_mode, "revealed");
    EXPECT_EQ(game.pair_magnet_target_index, 4);
    EXPECT_EQ(log(), "对子磁石：再选择一个已揭开的数字，暗格会变成它");
    EXPECT_FALSE(game._cell_revealed(4));

    // Cell 5 is still hidden. A wrong second press keeps the target picked before, so the player
    // need not start over.
    game._on_cell_pressed(5);
    EXPECT_EQ(log(), "第二步要选择一个已经揭开的数字");
    EXPECT_EQ(game.pair_magnet_mode, "revealed");

    // Switched on by hand so that the check after the copy can see it being switched off.
    game.merchant_offer_visible = true;
    // Cell 2 holds 3, so cell 4 changes from 4 to 3. It also counts as opened, which takes
    // scratched_count from 3 to 4.
    game._on_cell_pressed(2);
    EXPECT_EQ(log(), "对子磁石：暗格被翻开，并变成3");
    EXPECT_EQ(game.cell_values, (std::vector<int64_t>{1, 1, 3, 5, 3, 6}));
    EXPECT_TRUE(game._cell_revealed(4));
    EXPECT_FALSE(game._cell_peeked(4));
    EXPECT_EQ(game.scratched_count, 4);
    EXPECT_EQ(game.item_inventory.get("pair_magnet"), 0);
    EXPECT_TRUE(game.pair_magnet_mode.empty());
    EXPECT_EQ(game.pair_magnet_target_index, -1);
    EXPECT_FALSE(game.merchant_offer_visible);
    EXPECT_FALSE(std::filesystem::exists(game.RUN_SAVE_PATH())) << "the magnet's reveal is not a scratch";

    // Priced exactly as a ticket on which that 3 had been scratched.
    TempDir other_dir;
    // The second game gets its own folder, so the two share no save files. Its count of 4 has to
    // match the four true flags, because the fields are filled in by hand.
    ScratchGame reference{other_dir.path()};
    reference.cell_values = {1, 1, 3, 5, 3, 6};
    reference.revealed_cells = {true, true, true, false, true, false};
    reference.scratched_count = 4;
    reference._pad_cell_lists();
    reference._update_offer();
    EXPECT_EQ(game.current_offer, reference.current_offer);
    EXPECT_EQ(game.current_true_prize, reference.current_true_prize);
}

TEST_F(PairMagnet, SecondStepTakesAnyRevealedDigitButNotAVoidCell) {
    deal({0, 2, 4, 5, 1, 6}, 3);
    // Cell 0 is revealed but void. Being face up is therefore not enough to serve as the source of
    // a digit.
    game.card_variants[0] = "void";
    game.hidden_from_merchant[1] = true;
    use_magnet();
    game._on_cell_pressed(5);
    game._on_cell_pressed(0);
    EXPECT_EQ(log(), "第二步要选择一个已经揭开的数字");
    EXPECT_FALSE(game._cell_revealed(5));
    EXPECT_EQ(game.pair_magnet_mode, "revealed");

    // A cell hidden from the merchant still lends its true digit.
    game._on_cell_pressed(1);
    EXPECT_EQ(game.cell_values[5], 2);
    EXPECT_TRUE(game._cell_revealed(5));
    EXPECT_EQ(game.item_inventory.get("pair_magnet"), 0);
}

TEST_F(PairMagnet, RefusedWithoutBothARevealedAndAHiddenCell) {
    struct Case {
        const char* what;
        int64_t revealed;
        std::function<void(ScratchGame&)> setup;
    };
    // The second case has two revealed cells, yet neither counts, because both are hidden from the
    // merchant. Starting needs one revealed cell the merchant can see, although the second step
    // will then accept a hidden-from-merchant cell as its source.
    const Case cases[] = {
        {"nothing revealed", 0, [](ScratchGame&) {}},
        {"every revealed cell hidden from the merchant", 2,
         [](ScratchGame& g) { g.hidden_from_merchant[0] = g.hidden_from_merchant[1] = true; }},
        {"no hidden cell left", 6, [](ScratchGame&) {}},
    };
    for (const auto& c : cases) {
        deal({3, 1, 2, 5, 4, 6}, c.revealed);
        c.setup(game);
        game._start_pair_magnet();
        EXPECT_EQ(log(), "对子磁石需要至少一格明牌和一格暗格") << c.what;
        EXPECT_TRUE(game.pair_magnet_mode.empty()) << c.what;
        EXPECT_EQ(game.item_inventory.get("pair_magnet"), 1) << c.what;
    }
}

TEST_F(PairMagnet, CancelOrALostMagnetKeepsTheTicket) {
    struct Case {
        const char* what;
        bool picked_target;
        bool discard_meanwhile;
        int64_t item_left;
    };
    const Case cases[] = {
        {"cancel in the first step", false, false, 1},
        {"cancel in the second step", true, false, 1},
        {"magnet gone from the bag before the copy", true, true, 0},
    };
    for (const auto& c : cases) {
        deal({3, 1, 2, 5, 4, 6}, 2);
        use_magnet();
        // Cell 4 holds 4 and cell 0 holds 3, so a copy that went through by mistake would show up
        // as a 3 at index 4.
        if (c.picked_target) game._on_cell_pressed(4);
        if (c.discard_meanwhile) {
            // Cell 0 would be a valid source. The press must still end in a cancel, because the
            // item is looked for again when the digit is about to move.
            game.item_inventory.erase("pair_magnet");
            game._on_cell_pressed(0);
        } else {
            game.press(Action::of("_cancel_pair_magnet"));
        }
        EXPECT_EQ(log(), "已取消对子磁石") << c.what;
        EXPECT_TRUE(game.pair_magnet_mode.empty()) << c.what;
        EXPECT_EQ(game.pair_magnet_target_index, -1) << c.what;
        EXPECT_EQ(game.cell_values, (std::vector<int64_t>{3, 1, 2, 5, 4, 6})) << c.what;
        EXPECT_FALSE(game._cell_revealed(4)) << c.what;
        EXPECT_EQ(game.scratched_count, 2) << c.what;
        EXPECT_EQ(game.item_inventory.get("pair_magnet"), c.item_left) << c.what;
        // With the item still in the bag its use button returns in place of the cancel button;
        // with an empty bag no button is left.
        const Captions expected = c.item_left > 0 ? Captions{"对子磁石 x1"} : Captions{};
        EXPECT_EQ(captions(), expected) << c.what;
    }
}

TEST_F(PairMagnet, PeekMarksOnlyUnpeekedHiddenCellsAndLeavesTheRunDrawsAlone) {
    struct Case {
        const char* what;
        int64_t amount;
        std::vector<int64_t> already_peeked;
        int64_t expected;
    };
    // Cells 0 and 1 are revealed; 2 to 5 are hidden.
    const Case cases[] = {
        {"one unpeeked hidden cell", 2, {2, 3, 4}, 1},
        {"two of four", 2, {}, 2},
        {"none left to peek", 2, {2, 3, 4, 5}, 0},
        {"no amount", 0, {}, 0},
    };
    seed_global_random(7);
    for (const auto& c : cases) {
        deal({3, 1, 2, 5, 4, 6}, 2);
        for (const int64_t i : c.already_peeked) game.peeked_cells[static_cast<std::size_t>(i)] = true;
        const auto before = game.peeked_cells;
        // The run's own generator must not advance: a peek that drew from it would change the
        // later results of the same run.
        const uint64_t rng_state = game.rng.state();
        EXPECT_EQ(game._peek_random_hidden_cells(c.amount), c.expected) << c.what;
        EXPECT_EQ(game.rng.state(), rng_state) << c.what;
        // Changed flags are counted separately, so the returned number is checked against what
        // really happened to the cells.
        int64_t newly = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (game.peeked_cells[i] == before[i]) continue;
            EXPECT_GE(i, 2u) << c.what << ": a revealed cell was peeked";
            ++newly;
        }
        EXPECT_EQ(newly, c.expected) << c.what;
    }
}

TEST_F(PairMagnet, SingleCardRerollNeedsAnUnsealedHiddenCard) {
    struct Case {
        const char* what;
        std::string mode;
        int64_t revealed;
        std::vector<std::string> variants;
        bool expected;
    };
    // With 6 of 8 cards shown, only cards 6 and 7 are hidden. One sealed and one plain gives true;
    // both sealed gives false.
    const Case cases[] = {
        {"a plain hidden card", "poker", 6, {"", "", "", "", "", "", "sealed", ""}, true},
        {"only sealed cards hidden", "poker", 6, {"", "", "", "", "", "", "sealed", "sealed"}, false},
        {"every card shown", "poker", 8, {"", "", "", "", "", "", "", ""}, false},
        {"not the rune table", "scratch", 2, {"", "", "", "", "", ""}, false},
    };
    for (const auto& c : cases) {
        // The variant list sets the ticket size, and the equal values leave only mode, sealing and
        // hiddenness to decide the result.
        const std::vector<int64_t> values(c.variants.size(), 5);
        deal(values, c.revealed, c.mode);
        game.card_variants = c.variants;
        EXPECT_EQ(game._has_rerollable_hidden_poker_card(), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace cindermoth
