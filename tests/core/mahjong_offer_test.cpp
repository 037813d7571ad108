/*
 * Checks the price a ScratchGame puts on a mahjong ticket as its cells are revealed. The fixture
 * sets the mode, the gold and empty talent maps; a test then lays a board and calls the game's
 * offer, scoring or highlight methods on it. Results come back through the game's own fields and
 * its result label, so the board has to be laid before the call under test. One test skips the
 * board and hands tiles straight to the scorer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "game_fixture.h"

namespace cindermoth {
namespace {

using Faces = std::vector<std::string>;

// 一万 to 六万, three 七万, three 东风, two 白板 and six loose tiles: a standard win.
const std::vector<int64_t> kTwentyTiles = {0,  1,  2,  3,  4,  5,  6,  6,  6,  27,
                                           27, 27, 33, 33, 17, 19, 22, 25, 28, 32};

class MahjongOfferTest : public ::testing::Test {
  protected:
    // Declared before game because members are built in this order and game's initialiser reads
    // dir.path(). Destruction runs in reverse, so the directory outlives the game that uses it.
    testing::TempDir dir;
    ScratchGame game{dir.path()};

    void SetUp() override {
        game.game_mode = "mahjong";
        // Enough gold that the beggar bowl does not count the player as poor.
        game.gold = 500;
        game.upgrade_levels.clear();
        game.stage_talent_upgrades.clear();
        game.ui.cells.resize(static_cast<std::size_t>(ScratchGame::MAX_CELL_COUNT));
    }

    // A twenty-tile ticket; the listed cells are revealed, the rest hidden.
    void Board(const std::vector<int64_t>& tiles, const Faces& variants,
               const std::vector<int64_t>& revealed) {
        const auto n = static_cast<std::size_t>(game._active_cell_count());
        std::vector<int64_t> all_tiles = tiles;
        // Short lists are filled up with hidden 青发, so a seven-tile case still makes a twenty-cell
        // ticket. The filler stays out of the offer but would count in the full truth.
        all_tiles.resize(n, 32);
        Faces all_faces = variants;
        all_faces.resize(n);
        testing::lay_cells_showing(game, std::move(all_tiles), std::vector<std::string>(n, ""),
                                   std::move(all_faces), revealed);
    }

    static std::vector<int64_t> Cells(int64_t count) {
        std::vector<int64_t> out;
        for (int64_t i = 0; i < count; ++i) out.push_back(i);
        return out;
    }
};

TEST_F(MahjongOfferTest, TheOfferIsTheScoreOfTheShownTiles) {
    struct Case {
        const char* what;
        std::vector<int64_t> tiles;
        Faces variants;
        std::vector<int64_t> revealed;
        int64_t prize;
        const char* label;
    };
    // In the second case cells 0 to 2 hold the run, cells 3 and 5 the pair and cell 4 the one
    // honour. In the third, 454 x 8.0 gives 3632.
    const Case cases[] = {
        {"nothing revealed", kTwentyTiles, {}, {}, 0, "未揭开\n当前明牌价：0 灵印\n已揭 0/20 "},
        // The hidden transparent 五筒 shows on the board but does not pair the revealed one.
        {"a pair and a run",
         {1, 2, 3, 13, 31, 13, 13},
         {"", "", "", "", "", "", "transparent"},
         {0, 1, 2, 3, 4, 5},
         32,
         "未胡：对子1 顺子1 刻子0 杠子0 字牌1 幺九0\n当前明牌价：32 灵印\n已揭 6/20 "},
        {"a finished winning ticket",
         kTwentyTiles,
         {},
         Cells(20),
         3632,
         "普通胡大回响（基础454 x 8.0）\n最终价值：3632 灵印\n已揭 20/20 "},
    };
    for (const Case& c : cases) {
        Board(c.tiles, c.variants, c.revealed);
        game._update_offer();
        EXPECT_EQ(game.current_offer, c.prize) << c.what;
        EXPECT_EQ(game.current_true_prize, c.prize) << c.what;
        EXPECT_DOUBLE_EQ(game.current_expected_value, static_cast<double>(c.prize)) << c.what;
        EXPECT_EQ(game.ui.result_label.text, c.label) << c.what;
        // The first line of the label must be the combo name. The sizes are bytes, the same on
        // both sides, and the extra one takes in the line break, so a longer first line would
        // fail.
        EXPECT_EQ(game.current_combo_name + "\n",
                  game.ui.result_label.text.substr(0, game.current_combo_name.size() + 1))
            << c.what;
    }
}

TEST_F(MahjongOfferTest, AFinishedTicketCountsEveryTileAndTheTruthCountsHiddenOnes) {
    // A finished ticket (after the collect, say) scores every cell, revealed flag or not.
    Board(kTwentyTiles, {}, {});
    // Twenty scratched cells mark the ticket as finished, although Board left each revealed flag
    // off.
    game.scratched_count = 20;
    EXPECT_EQ(game._visible_mahjong_tiles_for_score(), kTwentyTiles);
    EXPECT_EQ(game._visible_mahjong_variants_for_score(), Faces(20, ""));

    // Laying the board again has to bring the count back below twenty, or the next check would get
    // twenty tiles instead of two.
    Board(kTwentyTiles, {}, {0, 1});
    EXPECT_EQ(game._visible_mahjong_tiles_for_score(), (std::vector<int64_t>{0, 1}));
    // The truth is the price of the full ticket, so it already stands at 3632 with two cells open.
    const Json truth = game._score_current_truth();
    EXPECT_EQ(jint(truth, "prize"), 3632);
    EXPECT_TRUE(jbool(truth, "win"));

    game.game_mode = "poker";
    EXPECT_TRUE(game._visible_mahjong_tiles_for_score().empty());
    EXPECT_TRUE(game._visible_mahjong_variants_for_score().empty());
}

TEST_F(MahjongOfferTest, ScoringReadsTheRunsGoldGrowthAndStageCounters) {
    const std::vector<int64_t> pair = {13, 13};  // 五筒 五筒: base 10, so 2 + one pair of 10
    struct Case {
        const char* what;
        int64_t gold;
        const char* run_relic;
        int64_t pair_growth;
        int64_t prize;
    };
    const Case cases[] = {
        {"plain", 500, "", 0, 12},
        {"beggar bowl when poor", 40, "mahjong_relic_beggar_bowl", 0, 34},  // round(12 x 1.35) + 18
        {"beggar bowl when not", 500, "mahjong_relic_beggar_bowl", 0, 12},
        {"pair growth", 500, "", 5, 17},
    };
    for (const Case& c : cases) {
        // Cleared for each case, or the bowl of one case would still act in the next.
        game.upgrade_levels.clear();
        if (*c.run_relic) game.upgrade_levels.set(c.run_relic, 1);
        game.gold = c.gold;
        game.pair_growth_bonus = c.pair_growth;
        EXPECT_EQ(jint(game._score_mahjong_tiles(pair), "prize"), c.prize) << c.what;
    }
    game.upgrade_levels.clear();
    game.pair_growth_bonus = 0;
    // A stage level of the red wild lets two centres fill the missing 白板 and their own place.
    const std::vector<int64_t> orphans = {0, 0, 8, 9, 17, 18, 26, 27, 28, 29, 30, 32, 31, 31};
    // Twelve of the thirteen orphan kinds are held and 一万 is doubled, so 白板 alone is missing.
    // Without the wild, the second red centre is just a duplicate.
    EXPECT_FALSE(jbool(game._score_mahjong_tiles(orphans), "win"));
    game.stage_talent_upgrades.set("mahjong_red_wild", 1);
    EXPECT_TRUE(jbool(game._score_mahjong_tiles(orphans), "win"));
}

TEST_F(MahjongOfferTest, TheRingsFollowTheOffersOwnScoreOfTheShownTiles) {
    // The offer hands its score to the highlight instead of scoring again; the
    // rings must be what the highlight finds by itself, win or no win.
    struct Case {
        const char* what;
        std::vector<int64_t> revealed;
        bool win;
    };
    // The first fourteen cells are exactly four melds and a pair: 一二三万, 四五六万, three 七万, three 东风
    // and two 白板. The last case shows one run and one pair.
    const Case cases[] = {
        {"every tile shown: a win rings every tile", Cells(20), true},
        {"fourteen shown: a win among them", Cells(14), true},
        {"a few shown: no win, below the threshold", {0, 1, 2, 6, 7}, false},
    };
    for (const Case& c : cases) {
        Board(kTwentyTiles, {}, c.revealed);
        game._update_mahjong_offer();
        EXPECT_EQ(jbool(game._score_mahjong_tiles(game._visible_mahjong_tiles_for_score(),
                                                  game._visible_mahjong_variants_for_score()),
                        "win"),
                  c.win)
            << c.what;
        EXPECT_EQ(game.combo_highlight_indices, game._high_combo_cell_indices()) << c.what;
        if (c.win) {
            // With twenty cells shown the six loose tiles are ringed too, not just the fourteen
            // that make the hand.
            EXPECT_EQ(game.combo_highlight_indices, c.revealed) << c.what;
        }
    }
}

}  // namespace
}  // namespace cindermoth
