/*
 * Checks the digit ticket from deal to last reveal: how digits are weighted and drawn, how many
 * cells are peeked, and what presses and rerolls change or refuse. Tests set upgrade levels and
 * talents on the game first, then start a round, then drive it through _on_cell_pressed and
 * _on_reroll_pressed. Results are read straight from the game's cell lists, counters and log
 * label. Table-driven tests reuse one game for all their rows, so each row has to set again
 * whatever an earlier row could have left behind. The last test runs the reroll on a mahjong
 * ticket, where tiles come from a wall instead of the weights.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "game_fixture.h"

namespace cindermoth {
namespace {

using testing::TempDir;
using Weights = ScratchGame::DigitWeights;

// gtest builds a new fixture object for each test, so levels and talents set in one test never
// reach the next.
class TicketTest : public ::testing::Test {
  protected:
    // Declared before the game so that it is built first and destroyed last; the game's directory
    // exists for the game's whole life.
    TempDir dir;
    ScratchGame game{dir.path()};

    void SetUp() override { testing::quiet_start(game, 0x0ddba11ULL); }

    // An open digit round with the given digits, nothing revealed or peeked.
    void deal(const std::vector<int64_t>& digits) {
        // The round has to start before the digits are laid, because starting it deals a ticket of
        // its own that would replace them. Upgrades that matter at round start must therefore be
        // set before calling deal.
        game._start_round();
        testing::lay_digits(game, digits, 0);
    }

    // Counts flags over the whole list, so a peek beyond the ticket's end would also show up in
    // the number.
    int64_t peeked() const { return std::count(game.peeked_cells.begin(), game.peeked_cells.end(), true); }
};

// A weight table is indexed by the digit itself, so slot 0 is a filler that stays at 0. Each level
// of one_weight adds 2 to the starting weight of 1: level 2 gives 1 + 2*2 = 5. Level -3 would give
// -5 and is held at 0. The trinity contract replaces the whole table, which is why level 3 changes
// nothing there; its weights sum to 100, so a 3 comes up 88 times in 100.
TEST_F(TicketTest, BaseWeightsFollowTheOneTalentAndTheTrinityContract) {
    struct Case {
        int64_t one_weight;
        bool trinity;
        Weights expected;
    };
    const Case cases[] = {
        {0, false, {0, 1, 1, 1, 1, 1, 1}},
        {2, false, {0, 5, 1, 1, 1, 1, 1}},
        {0, true, {0, 2, 3, 88, 3, 2, 2}},
        {3, true, {0, 2, 3, 88, 3, 2, 2}},
        {-3, false, {0, 0, 1, 1, 1, 1, 1}},  // a damaged level never weighs below nothing
    };
    for (const auto& c : cases) {
        game.upgrade_levels.set("one_weight", c.one_weight);
        // The last row has no contract but follows two rows that do; without the clear it would
        // still get the contract's table.
        game.stage_talent_upgrades.clear();
        if (c.trinity) game.stage_talent_upgrades.set("stage_trinity_apostle", 1);
        EXPECT_EQ(game._digit_weights(), c.expected) << c.one_weight << " " << c.trinity;
    }
}

// Talent and item levels add up, and the sum is added to both neighbours once per appearance of a
// shown digit. Talent 1 with item 2 and a shown 2 gives digits 1 and 3 a weight of 1 + 3 = 4. A
// digit shown twice counts twice, and 1 and 6 have one neighbour each, as the range does not wrap
// round.
TEST_F(TicketTest, PavingRaisesTheNeighboursOfEveryShownDigit) {
    struct Case {
        int64_t talent, item;
        std::vector<int64_t> context;
        Weights expected;
    };
    // In the last row a 0 counted as a digit would lift its neighbour 1 to weight 2, so the
    // unchanged table shows that it is skipped.
    const Case cases[] = {
        {1, 0, {3, 3}, {0, 1, 3, 1, 3, 1, 1}},  // the worked example: 2 or 4 with 3 in 10 each
        {0, 2, {1, 6}, {0, 1, 3, 1, 1, 3, 1}},  // the guide powder alone, at both edges
        {1, 2, {2}, {0, 4, 1, 4, 1, 1, 1}},
        {0, 0, {3, 3}, {0, 1, 1, 1, 1, 1, 1}},  // no paving: the context changes nothing
        {2, 0, {}, {0, 1, 1, 1, 1, 1, 1}},      // nothing shown yet
        {1, 0, {0, 9}, {0, 1, 1, 1, 1, 1, 1}},  // values that are not digits pull nothing
    };
    for (const auto& c : cases) {
        game.upgrade_levels.set("straight_paving", c.talent);
        game.item_straight_paving_bonus = c.item;
        EXPECT_EQ(game._digit_weights_for_context(c.context), c.expected) << c.talent << "+" << c.item;
    }
}

TEST_F(TicketTest, APickOnlyLandsOnDigitsWithWeight) {
    // With all the weight on one digit the result cannot depend on the random number, so every
    // draw must give 4.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(game._weighted_digit({0, 0, 0, 0, 7, 0, 0}), 4);
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 600; ++i)
        seen[static_cast<std::size_t>(game._weighted_digit({0, 1, 0, 1, 0, 0, 1}))]++;
    // Each of the three digits has a chance of one in three, so missing one in 600 draws is
    // practically impossible. The sum of 600 then proves that no draw landed on a digit of weight
    // 0.
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[3], 0);
    EXPECT_GT(seen[6], 0);
    EXPECT_EQ(seen[1] + seen[3] + seen[6], 600);
}

// The four sources are summed and capped at the six cells: 1+2+1+1 gives 5, while 2+3+2+4 would
// give 11 and stops at 6.
TEST_F(TicketTest, PeeksAddUpAndNeverExceedTheTicket) {
    struct Case {
        int64_t meta, fire_eye, intel, next_bonus, expected;
    };
    const Case cases[] = {{0, 0, 0, 0, 0}, {1, 2, 1, 1, 5}, {2, 3, 2, 4, 6}, {0, 2, 0, 0, 2}};
    for (const auto& c : cases) {
        game.meta_upgrades.set("start_peek", c.meta);
        game.upgrade_levels.set("fire_eye", c.fire_eye);
        game.stage_talent_upgrades.set("intel_network", c.intel);
        // Peeks are handed out while the round starts, so all four sources must be in place before
        // the next call.
        game.next_round_peek_bonus = c.next_bonus;
        game._start_round();
        EXPECT_EQ(peeked(), c.expected)
            << c.meta << " " << c.fire_eye << " " << c.intel << " " << c.next_bonus;
    }
}

TEST_F(TicketTest, ARevealShowsTheCellAndCountsIt) {
    deal({2, 5, 1, 4, 6, 3});
    game._on_cell_pressed(1);
    EXPECT_TRUE(game.revealed_cells[1]);
    EXPECT_EQ(game.scratched_count, 1);
    EXPECT_EQ(game.cell_values[1], 5);
    EXPECT_EQ(game.ui.log_label.text, "已拓开 1/6 格，当前只显示明纹估值；需要时可请陆铁算盘评估");
    // The reveal leaves work queued for later. Running it here makes a failure inside that work
    // count against this test.
    ASSERT_TRUE(game.has_deferred());
    game.run_deferred();
}

// Each row puts the round into one state in which a press must leave the cells and the count
// alone.
TEST_F(TicketTest, PressesThatDoNothing) {
    struct Case {
        const char* what;
        void (*setup)(ScratchGame&);
        int64_t index;
    };
    const Case cases[] = {
        {"already revealed",
         [](ScratchGame& g) {
             // The flag and the counter are set together, since the game keeps the number of
             // revealed cells separately from the flags.
             g.revealed_cells[2] = true;
             g.scratched_count = 1;
         },
         2},
        {"below the ticket", [](ScratchGame&) {}, -1},
        {"past the ticket", [](ScratchGame&) {}, 6},
        {"in the shop", [](ScratchGame& g) { g.shop_active = true; }, 0},
        {"round settled", [](ScratchGame& g) { g.round_resolved = true; }, 0},
        {"mask tool waits", [](ScratchGame& g) { g.mask_digit_mode = "card"; }, 0},
        {"magnet waits", [](ScratchGame& g) { g.pair_magnet_mode = "hidden"; }, 0},
        {"hide tool waits", [](ScratchGame& g) { g.choosing_hide_cell = true; }, 0},
        {"dream reroll waits", [](ScratchGame& g) { g.dream_reroll_mode = true; }, 0},
        {"poker tool waits", [](ScratchGame& g) { g.poker_tool_mode = "suit_ink"; }, 0},
    };
    for (const auto& c : cases) {
        deal({2, 5, 1, 4, 6, 3});
        c.setup(game);
        // Taken after the setup, so that the cell which the first row reveals by hand is not
        // mistaken for an effect of the press.
        const auto revealed = game.revealed_cells;
        const auto count = game.scratched_count;
        // A marker text makes silence testable: if it is still there after the press, nothing was
        // logged.
        game._set_log("before");
        game._on_cell_pressed(c.index);
        EXPECT_EQ(game.revealed_cells, revealed) << c.what;
        EXPECT_EQ(game.scratched_count, count) << c.what;
        // A waiting tool answers the press in its own words; the rest stay silent.
        if (std::string(c.what).find("waits") == std::string::npos) {
            EXPECT_EQ(game.ui.log_label.text, "before") << c.what;
        }
    }
}

// The three lists get different lengths, all too short for index 4. The press must lengthen them
// before it reads or writes that cell.
TEST_F(TicketTest, ShortCellListsReadSafely) {
    deal({2, 5, 1});
    game.revealed_cells.resize(1);
    game.peeked_cells.clear();
    game._on_cell_pressed(4);
    EXPECT_TRUE(game._cell_revealed(4));
    EXPECT_GE(game.revealed_cells.size(), 6u);
    ASSERT_GE(game.cell_values.size(), 6u);
    // The missing cells were filled with real digits, so a reroll finds them.
    for (const int64_t v : game.cell_values) {
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 6);
    }
    // One cell is revealed by now, which leaves the five hidden cells that the log message counts.
    game.rerolls_left = 1;
    game._on_reroll_pressed();
    EXPECT_EQ(game.rerolls_left, 0);
    EXPECT_EQ(game.ui.log_label.text, "未揭开的5格已重新排布，封印纹不会变化。");
}

TEST_F(TicketTest, TheLastRevealSaysTheTicketIsOpen) {
    deal({2, 5, 1, 4, 6, 3});
    for (int64_t i = 0; i < 6; ++i) game._on_cell_pressed(i);
    EXPECT_EQ(game.scratched_count, 6);
    EXPECT_EQ(game.ui.log_label.text, "已经全揭开，商人只能按真实规则结算。");
    // Without a last_cut level the final reveal pays no extra, whatever it shows.
    EXPECT_EQ(game.last_cut_bonus, 0);
}

// The bonus depends on the sixth reveal improving the result. Five open 2s pay nothing extra yet;
// the sixth 2 makes the result higher, and level 2 then pays 120.
TEST_F(TicketTest, LastCutPaysWhenTheFinalRevealRaisesThePrize) {
    game.upgrade_levels.set("last_cut", 2);
    deal({2, 2, 2, 2, 2, 2});
    for (int64_t i = 0; i < 5; ++i) game._on_cell_pressed(i);
    EXPECT_EQ(game.last_cut_bonus, 0);
    game._on_cell_pressed(5);
    EXPECT_EQ(game.last_cut_bonus, 120);
    EXPECT_EQ(game.ui.log_label.text, "最后一揭显出更高结果，额外奖励120灵印。");
}

TEST_F(TicketTest, PavingSettlesAnUnpeekedDigitAtItsRevealOnly) {
    // One level of paving, and a digit 1 that outweighs everything else.
    game.upgrade_levels.set("straight_paving", 1);
    // Digit 1 now weighs 1 + 2*1000000 against a handful for the rest, so a fresh roll is all but
    // certain to give 1 and is easy to tell from the dealt 6.
    game.upgrade_levels.set("one_weight", 1000000);
    deal({6, 6, 6, 6, 6, 6});
    game.peeked_cells[2] = true;
    game._on_cell_pressed(2);
    EXPECT_EQ(game.cell_values[2], 6) << "a peeked digit keeps what the player saw";
    game._on_cell_pressed(0);
    EXPECT_EQ(game.cell_values[0], 1) << "an unpeeked digit is rolled again";
    EXPECT_EQ(game.cell_values[1], 6) << "hidden cells stay as dealt";
}

// The cells are pressed in the order 5, 3, 2 to show that the two 1s follow the order of the
// reveals and not the position on the ticket.
TEST_F(TicketTest, TheOnboardingTicketShowsOneOnItsFirstTwoReveals) {
    // Both flags are set before the round starts, so the deal as well as the reveals run with the
    // tutorial still open.
    game.onboarding_tutorial_done = false;
    game.fast_story_mode = false;
    game._start_round();
    game._on_cell_pressed(5);
    game._on_cell_pressed(3);
    game._on_cell_pressed(2);
    EXPECT_EQ(game.cell_values[5], 1);
    EXPECT_EQ(game.cell_values[3], 1);
    EXPECT_EQ(game.cell_values[2], 3);
}

TEST_F(TicketTest, ARerollRedrawsEveryHiddenCellAndSpendsOne) {
    game.upgrade_levels.set("one_weight", 1000000);  // every redraw comes up 1
    deal({6, 5, 4, 3, 2, 6});
    game.rerolls_left = 2;
    // Set directly instead of by a press, so that cell 0 certainly keeps its 6.
    game.revealed_cells[0] = true;
    game.scratched_count = 1;
    // A peek does not protect a cell from a reroll: cell 3 goes from 3 to 1 and stays peeked, so
    // the player sees the new digit.
    game.peeked_cells[3] = true;
    game._on_reroll_pressed();
    EXPECT_EQ(game.cell_values, (std::vector<int64_t>{6, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(game.peeked_cells[3]);
    EXPECT_EQ(game.rerolls_left, 1);
    EXPECT_EQ(game.ui.log_label.text, "未揭开的5格已重新排布，封印纹不会变化。");
}

TEST_F(TicketTest, RefusedRerollsCostNothing) {
    struct Case {
        const char* what;
        void (*setup)(ScratchGame&);
        const char* log;
    };
    const Case cases[] = {
        {"arrogance", [](ScratchGame& g) { g.stage_talent_upgrades.set("stage_arrogance", 1); },
         "狂妄契约生效中：本大关不能重拓。"},
        {"no rerolls left", [](ScratchGame& g) { g.rerolls_left = 0; }, "before"},
        {"in the shop", [](ScratchGame& g) { g.shop_active = true; }, "before"},
        {"round settled", [](ScratchGame& g) { g.round_resolved = true; }, "before"},
        {"all revealed",
         [](ScratchGame& g) {
             g.revealed_cells.assign(6, true);
             g.scratched_count = 6;
         },
         "before"},
    };
    for (const auto& c : cases) {
        // The first row signs the arrogance contract, which would otherwise refuse the reroll in
        // all later rows with its own message.
        game.stage_talent_upgrades.clear();
        deal({6, 5, 4, 3, 2, 1});
        // Granted before the setup runs, so that the row without rerolls can take it away again.
        game.rerolls_left = 1;
        c.setup(game);
        const auto rerolls = game.rerolls_left;
        // A refused reroll must not use up a random number either, as that would shift every later
        // draw of the run.
        const auto state = game.rng.state();
        game._set_log("before");
        game._on_reroll_pressed();
        EXPECT_EQ(game.cell_values, (std::vector<int64_t>{6, 5, 4, 3, 2, 1})) << c.what;
        EXPECT_EQ(game.rerolls_left, rerolls) << c.what;
        EXPECT_EQ(game.rng.state(), state) << c.what;
        EXPECT_EQ(game.ui.log_label.text, c.log) << c.what;
    }
}

TEST_F(TicketTest, AMahjongRerollDrawsFromTheWallAndLeavesSealedTiles) {
    game.game_mode = "mahjong";
    game._start_round();
    game.rerolls_left = 1;
    // Every hidden tile is sealed, so the reroll finds nothing to replace and must refuse without
    // touching the wall.
    for (int64_t i = 0; i < 20; ++i) game.card_variants[static_cast<std::size_t>(i)] = "sealed";
    // A wall of a single tile makes the draw predictable: 27 is all that the one open cell can
    // receive.
    game.mahjong_wall = {{27, ""}};
    game._on_reroll_pressed();
    EXPECT_EQ(game.ui.log_label.text, "没有可重拓的暗格。封印纹不会被重拓。");
    EXPECT_EQ(game.rerolls_left, 1);
    EXPECT_EQ(game.mahjong_wall.size(), 1u);

    // Lifting one seal leaves exactly one cell to redraw, which now costs the reroll that the
    // refusal had kept.
    game.card_variants[7] = "";
    game._on_reroll_pressed();
    EXPECT_EQ(game.cell_values[7], 27);
    EXPECT_EQ(game.rerolls_left, 0);
    EXPECT_EQ(game.ui.log_label.text, "未揭开的1格已重新排布，封印纹不会变化。");
}

}  // namespace
}  // namespace cindermoth
