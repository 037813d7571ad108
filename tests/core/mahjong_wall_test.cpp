/*
 * Follows the mahjong wall from talent levels to tiles on the board. Levels set the number of
 * copies for a code, special faces replace plain copies, and a new wall is dealt from its end into
 * the cells. Tests that deal or compare shuffles seed the global random source first, because the
 * wall is shuffled from there and not from the run's own generator. The rest covers how tiles are
 * named, styled and highlighted, and a last test plays a round start and a reroll.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/game/scratch_game.h"
#include "core/platform/global_random.h"
#include "test_support.h"

namespace cindermoth {
namespace {

using Levels = std::vector<std::pair<std::string, int64_t>>;
using Faces = std::vector<std::string>;
// (tile, variant) -> copies in a wall.
using Composition = std::map<std::pair<int64_t, std::string>, int64_t>;

// Drops the order of the wall, so shuffled walls can be compared by content. A tile with no copies
// gets no entry at all, not an entry of zero.
Composition composition(const std::vector<ScratchGame::WallTile>& wall) {
    Composition out;
    for (const auto& entry : wall) ++out[{entry.tile, entry.variant}];
    return out;
}

class MahjongWallTest : public ::testing::Test {
  protected:
    // The game is built from this path, so the directory has to come first; it is also removed
    // last.
    testing::TempDir dir;
    ScratchGame game{dir.path()};

    void SetUp() override {
        game.game_mode = "mahjong";
        game.upgrade_levels.clear();
        game.stage_talent_upgrades.clear();
    }

    // Both maps are emptied first, so a case sees its own levels and nothing from the case before
    // it.
    void SetLevels(const Levels& run, const Levels& stage = {}) {
        game.upgrade_levels.clear();
        game.stage_talent_upgrades.clear();
        for (const auto& [id, level] : run) game.upgrade_levels.set(id, level);
        for (const auto& [id, level] : stage) game.stage_talent_upgrades.set(id, level);
    }

    // A board of the given tiles and faces, the listed cells revealed.
    void Board(const std::vector<int64_t>& tiles, const Faces& variants,
               const std::vector<int64_t>& revealed) {
        const auto n = static_cast<std::size_t>(game._active_cell_count());
        game.cell_values = tiles;
        // The padding is code 0, a real 一万, so a case must not reveal cells beyond its own list.
        game.cell_values.resize(n, 0);
        game.card_variants = variants;
        game.card_variants.resize(n);
        game.card_suits.assign(n, "");
        game.revealed_cells.assign(n, false);
        // Kept equal to the number of revealed flags. An index listed twice would be counted
        // twice, so the lists hold distinct cells.
        game.scratched_count = 0;
        for (const int64_t i : revealed) {
            game.revealed_cells[static_cast<std::size_t>(i)] = true;
            ++game.scratched_count;
        }
    }
};

TEST_F(MahjongWallTest, CopyCountsFollowTheTalentsAndNeverGoBelowZero) {
    struct Case {
        const char* what;
        Levels run;
        Levels stage;
        std::vector<std::pair<int64_t, int64_t>> code_counts;
    };
    // Packs add to a basic four copies and stack: 一万 is both a terminal and a character, so 4 + 2
    // + 3 = 9, while 一筒 is a terminal alone and gets 6. The red wild brings one extra centre, so
    // with two dragon levels 红中 has 4 + 1 + 2 = 7. Run and stage levels of the same extra tile add
    // up to 4 + 1 + 2 = 7. Six copies taken from four would be -2 and is held at zero.
    const Case cases[] = {
        {"no talents", {}, {}, {{0, 4}, {13, 4}, {31, 4}, {33, 4}}},
        {"terminal and character packs",
         {{"mahjong_terminal_pack", 2}, {"mahjong_wan_pack", 3}},
         {},
         {{0, 9}, {8, 9}, {1, 7}, {7, 7}, {9, 6}, {27, 4}}},
        {"red wild alone", {{"mahjong_red_wild", 1}}, {}, {{31, 5}, {32, 4}}},
        {"red wild on top of the dragon pack",
         {{"mahjong_red_wild", 1}, {"mahjong_dragon_pack", 2}},
         {},
         {{31, 7}, {32, 6}, {33, 6}, {30, 4}}},
        {"suit and wind packs",
         {{"mahjong_tong_pack", 1}, {"mahjong_tiao_pack", 2}, {"mahjong_wind_pack", 1}},
         {},
         {{9, 5}, {17, 5}, {18, 6}, {26, 6}, {27, 5}, {30, 5}, {31, 4}}},
        {"extra tiles from run and stage add up",
         {{"mahjong_extra_tile_9", 1}},
         {{"mahjong_extra_tile_9", 2}},
         {{9, 7}, {10, 4}}},
        {"a tile taken away entirely is held at zero", {{"mahjong_extra_tile_5", -6}}, {}, {{5, 0}, {6, 4}}},
    };
    for (const Case& c : cases) {
        SetLevels(c.run, c.stage);
        for (const auto& [code, count] : c.code_counts) {
            EXPECT_EQ(game._mahjong_deck_tile_count(code), count) << c.what << ", code " << code;
        }
    }
}

TEST_F(MahjongWallTest, SpecialFacesGoRoundRobinOnTheLowestCodes) {
    struct Case {
        const char* what;
        Levels run;
        Levels stage;
        std::map<int64_t, Faces> expected;
    };
    const Faces four = {"gold", "ghost", "sealed", "debt"};
    // Faces are handed out one kind at a time, in the order gold, ghost, sealed, debt, and a code
    // takes as many as it has copies. Three gold, two ghost, two sealed and two debt make nine:
    // two full rounds fill codes 0 and 1 with four faces apiece, and the third gold goes to code
    // 2. Run and stage levels count together, as the sealed faces show.
    const Case cases[] = {
        {"none", {}, {}, {}},
        {"one gold", {{"mahjong_gold_cards", 1}}, {}, {{0, {"gold"}}}},
        {"nine levels fill two codes and a copy of the third",
         {{"mahjong_gold_cards", 3}, {"mahjong_ghost_cards", 2}, {"mahjong_sealed_cards", 1}},
         {{"mahjong_sealed_cards", 1}, {"mahjong_debt_cards", 2}},
         {{0, four}, {1, four}, {2, {"gold"}}}},
        {"a code with no copies passes its faces on",
         {{"mahjong_extra_tile_0", -5}, {"mahjong_transparent_cards", 2}, {"mahjong_gold_cards", 1}},
         {},
         {{1, {"gold", "transparent", "transparent"}}}},
        {"a code with one extra copy takes five",
         {{"mahjong_extra_tile_0", 1}, {"mahjong_debt_cards", 6}},
         {},
         {{0, {"debt", "debt", "debt", "debt", "debt"}}, {1, {"debt"}}}},
    };
    for (const Case& c : cases) {
        SetLevels(c.run, c.stage);
        // Copied into a map, so the order in which codes come back does not matter, while the
        // order of faces within a code still does.
        std::map<int64_t, Faces> got;
        for (const auto& [code, faces] : game._mahjong_enchanted_cards_by_tile()) got[code] = faces;
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST_F(MahjongWallTest, ANewWallHoldsEveryCopyWithEnchantedOnesInPlaceOfPlainOnes) {
    std::vector<ScratchGame::WallTile> wall = game._mahjong_new_wall();
    Composition plain;
    // Codes 0 to 33 with four copies apiece make the 136 tiles checked below.
    for (int64_t code = 0; code <= 33; ++code) plain[{code, ""}] = 4;
    EXPECT_EQ(composition(wall), plain);
    EXPECT_EQ(wall.size(), 136u);

    SetLevels({{"mahjong_gold_cards", 1}, {"mahjong_extra_tile_2", -4}, {"mahjong_red_wild", 1}});
    // The gold face takes the place of one 一万, so three plain ones are left and the number of
    // copies stays at four.
    Composition expected = plain;
    expected[{0, ""}] = 3;
    expected[{0, "gold"}] = 1;
    // Erased rather than set to zero, because composition makes no entry for a missing tile and
    // the maps would then differ.
    expected.erase({2, ""});
    expected[{31, ""}] = 5;
    EXPECT_EQ(composition(game._mahjong_new_wall()), expected);
}

TEST_F(MahjongWallTest, DealingStartsFromAFullWallAndTheSameGlobalSeedDealsTheSameTicket) {
    game.mahjong_wall = {{5, ""}};  // the last ticket's leftovers
    game.upgrade_levels.set("mahjong_sealed_cards", 2);
    // Remembered before the deal, to show that dealing leaves this generator where it was.
    const uint64_t run_seed = game.rng.state();

    seed_global_random(2026);
    game._deal_mahjong_tiles();
    const std::vector<int64_t> first_tiles = game.cell_values;
    const Faces first_faces = game.card_variants;

    ASSERT_EQ(first_tiles.size(), 20u);
    EXPECT_EQ(game.card_suits, Faces(20, ""));
    // 136 tiles less the twenty dealt. The single leftover 六万 put in above is gone, or the count
    // would be off.
    EXPECT_EQ(game.mahjong_wall.size(), 116u);
    EXPECT_EQ(game.rng.state(), run_seed);  // the run's own generator is not used
    // The board and what is left make up one whole wall.
    std::vector<ScratchGame::WallTile> whole = game.mahjong_wall;
    for (std::size_t i = 0; i < first_tiles.size(); ++i) whole.push_back({first_tiles[i], first_faces[i]});
    EXPECT_EQ(composition(whole), composition(game._mahjong_new_wall()));

    // Emptied so that the checks below can pass just on newly dealt tiles. The wall is left as it
    // is, since a deal builds its own.
    game.cell_values.clear();
    game.card_variants.clear();
    game.card_suits.clear();
    seed_global_random(2026);
    game._deal_mahjong_tiles();
    EXPECT_EQ(game.cell_values, first_tiles);
    EXPECT_EQ(game.card_variants, first_faces);
}

TEST_F(MahjongWallTest, DrawingTakesTheLastEntryAndRebuildsAnEmptyWall) {
    // The 北风 at the back is drawn first; the wall works as a stack.
    game.mahjong_wall = {{3, ""}, {30, "debt"}};
    EXPECT_EQ(game._draw_mahjong_card(), (ScratchGame::WallTile{30, "debt"}));
    EXPECT_EQ(game.mahjong_wall.size(), 1u);

    game.mahjong_wall.clear();
    seed_global_random(77);
    std::vector<ScratchGame::WallTile> fresh = game._mahjong_new_wall();
    // Seeding again makes the draw below shuffle exactly as the wall just built, so its last tile
    // and the remainder can be predicted.
    seed_global_random(77);
    EXPECT_EQ(game._draw_mahjong_card(), fresh.back());
    fresh.pop_back();
    EXPECT_EQ(game.mahjong_wall, fresh);

    // Talents that take every copy away leave nothing to draw, and say so.
    for (int64_t code = 0; code <= 33; ++code) {
        // Four copies less four leaves none, for each code in turn.
        game.upgrade_levels.set("mahjong_extra_tile_" + std::to_string(code), -4);
    }
    // Without this the draw would still find the tiles left from the wall above and would not try
    // to build a new one.
    game.mahjong_wall.clear();
    EXPECT_FALSE(game._draw_mahjong_card().has_value());
}

TEST_F(MahjongWallTest, TilesReadWithTheirBadges) {
    struct Name {
        int64_t code;
        const char* text;
    };
    for (const Name& n :
         {Name{0, "一万"}, Name{8, "九万"}, Name{13, "五筒"}, Name{18, "一条"}, Name{26, "九条"},
          Name{27, "东风"}, Name{30, "北风"}, Name{31, "红中"}, Name{32, "青发"}, Name{33, "白板"}}) {
        EXPECT_EQ(game._mahjong_tile_text(n.code), n.text) << n.code;
    }
    // Ranks count from one, so 0 is below the range and 12 above it; both are moved to the nearest
    // end.
    EXPECT_EQ(game._mahjong_rank_text(0), "一");  // held inside the nine numerals
    EXPECT_EQ(game._mahjong_rank_text(12), "九");

    struct Face {
        int64_t code;
        const char* variant;
        const char* face;
        const char* inline_text;
    };
    const Face faces[] = {
        {0, "gold", "金\n一万", "金·一万"},         {31, "ghost", "鬼\n红中", "鬼·红中"},
        {14, "sealed", "封\n六筒", "封·六筒"},      {22, "debt", "契印\n五条", "契印·五条"},
        {33, "transparent", "透\n白板", "透·白板"}, {4, "", "五万", "五万"},
        {4, "high_score", "五万", "五万"},  // a face this table does not know reads plain
    };
    for (const Face& f : faces) {
        Board({f.code}, {f.variant}, {});
        // True puts the badge on a line of its own above the name; false joins the two with a dot.
        // A plain tile has no badge and reads the same both ways.
        EXPECT_EQ(game._mahjong_card_text(0, true), f.face) << f.variant;
        EXPECT_EQ(game._mahjong_card_text(0, false), f.inline_text) << f.variant;
    }
    // With three faces stored, cell 40 lies past the end of the list, and the answer is the empty
    // name of a plain tile.
    game.card_variants.resize(3);
    EXPECT_EQ(game._mahjong_card_variant(40), "");
    EXPECT_EQ(game._mahjong_variant_short_name("ghost"), "鬼");
    EXPECT_EQ(game._mahjong_variant_short_name("void"), "");

    game.rerolls_left = 3;
    EXPECT_EQ(game._mahjong_phase_text(), "重拓暗牌 x3");
}

TEST_F(MahjongWallTest, RevealedTilesAreStyledByTheirFace) {
    struct Style {
        const char* variant;
        const char* skin;
        const char* font;
        int64_t size;
        double r, g, b, a;
    };
    const Style styles[] = {
        {"gold", "revealed", "#2a1704", 15, 1.0, 0.88, 0.48, 1.0},
        {"ghost", "magic", "#fff4ff", 15, 0.72, 0.58, 1.0, 0.96},
        {"sealed", "select", "#effaff", 15, 0.68, 0.86, 1.0, 0.94},
        {"debt", "magic", "#fff1ec", 15, 1.0, 0.58, 0.48, 0.94},
        {"transparent", "peek", "#6f4f28", 14, 0.78, 0.68, 0.48, 0.78},
        {"", "revealed", "#2c170b", 16, 1.0, 1.0, 1.0, 1.0},
    };
    for (const Style& s : styles) {
        Board({3}, {s.variant}, {0});
        // A new view for each style, so a field the styling leaves unset cannot keep the value of
        // the previous face.
        CellView cell;
        game._apply_mahjong_cell_style(cell, 0);
        EXPECT_EQ(cell.skin, s.skin) << s.variant;
        EXPECT_EQ(cell.font_color, s.font) << s.variant;
        EXPECT_EQ(cell.font_size, s.size) << s.variant;
        EXPECT_DOUBLE_EQ(cell.tint[0], s.r) << s.variant;
        EXPECT_DOUBLE_EQ(cell.tint[1], s.g) << s.variant;
        EXPECT_DOUBLE_EQ(cell.tint[2], s.b) << s.variant;
        EXPECT_DOUBLE_EQ(cell.tint[3], s.a) << s.variant;
    }
}

TEST_F(MahjongWallTest, HighlightSetHoldsRevealedPairsAndRunsOfOneSuit) {
    struct Case {
        const char* what;
        std::vector<int64_t> tiles;
        Faces variants;
        std::vector<int64_t> revealed;
        std::vector<int64_t> expected;
    };
    // In the first case codes 1, 2, 3 form the run and the second 2 joins through its pair, while
    // 20 stands alone. Codes 7, 8, 9 are neighbours in number, but 9 is already 一筒. The ghost
    // pairs with the other 六万 by its printed face and not with the 红中 beside it, unlike in the
    // scoring counts, where a ghost is a red centre.
    const Case cases[] = {
        {"a run and a second middle tile", {1, 2, 3, 2, 20}, {}, {0, 1, 2, 3, 4}, {0, 1, 2, 3}},
        {"no run across the suit boundary", {7, 8, 9}, {}, {0, 1, 2}, {}},
        {"honours only group as pairs", {27, 28, 29, 33, 33}, {}, {0, 1, 2, 3, 4}, {3, 4}},
        {"hidden tiles complete neither a run nor a pair", {1, 2, 3, 3, 2}, {}, {0, 1}, {}},
        {"a ghost groups with its printed face", {5, 5, 31}, {"ghost", "", ""}, {0, 1, 2}, {0, 1}},
    };
    for (const Case& c : cases) {
        Board(c.tiles, c.variants, c.revealed);
        EXPECT_EQ(game._mahjong_highlighted_cell_indices(), c.expected) << c.what;
    }
    // The two 五万 would be ringed in mahjong mode, so the empty result comes from the change of
    // mode alone.
    Board({4, 4}, {}, {0, 1});
    game.game_mode = "poker";
    EXPECT_TRUE(game._mahjong_highlighted_cell_indices().empty());
}

}  // namespace
}  // namespace cindermoth

namespace cindermoth {
namespace {

TEST(MahjongRound, ARoundDealsFromAFreshWallAndARerollDrawsOnlyForHiddenUnsealedTiles) {
    testing::TempDir dir;
    ScratchGame game{dir.path()};
    game.onboarding_tutorial_done = true;
    game.fast_story_mode = true;
    game.game_mode = "mahjong";
    game.upgrade_levels.clear();
    game.stage_talent_upgrades.clear();
    // Puts sealed faces into the wall, so the deal may place some on the board.
    game.upgrade_levels.set("mahjong_sealed_cards", 4);
    seed_global_random(5);
    game._start_round();
    ASSERT_EQ(game.cell_values.size(), 20u);
    EXPECT_EQ(game.mahjong_wall.size(), 116u);
    for (const int64_t code : game.cell_values) EXPECT_TRUE(code >= 0 && code <= 33) << code;

    // Cell 0 revealed and cell 1 sealed keep their tiles; the other eighteen are redrawn.
    game.card_variants.assign(20, "");
    game.card_variants[1] = "sealed";
    game.cell_values[1] = 33;
    game.revealed_cells[0] = true;
    // Set together with the flag above, since the count and the revealed flags describe the same
    // state.
    game.scratched_count = 1;
    const int64_t first = game.cell_values[0];
    game.rerolls_left = 2;
    game._on_reroll_pressed();
    EXPECT_EQ(game.cell_values[0], first);
    EXPECT_EQ(game.cell_values[1], 33);
    EXPECT_EQ(game.card_variants[1], "sealed");
    // Twenty cells less the revealed and the sealed one are eighteen draws. They come from the
    // same wall, and the replaced tiles do not go back into it, which leaves 98.
    EXPECT_EQ(game.mahjong_wall.size(), 116u - 18u);
    EXPECT_EQ(game.rerolls_left, 1);
}

}  // namespace
}  // namespace cindermoth
