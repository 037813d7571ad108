/*
 * Pins the mahjong scoring functions with fixed hands and exact results, with no game object
 * involved. Tile lists become counts per code, the counts decide the win type, and score_tiles
 * turns tiles, faces, levels and gold into a label and a prize. The tests follow that path from
 * the counts through the win types to whole prices, then take the penalties, wealth relics and
 * notes on their own. Most tests are tables of cases, and a failing row prints its name or its
 * inputs.
 */
#include "core/data/mahjong_scoring.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace cindermoth::mahjong_scoring {
namespace {

using Tiles = std::vector<int64_t>;
using Levels = std::vector<std::pair<std::string, int64_t>>;

// The code handed to the scoring functions as the red centre, which ghosts count as and which the
// wild rule frees. It must stay equal to RED below.
constexpr int64_t kRed = 31;
// Named codes keep the hands below readable.
constexpr int64_t W1 = 0, W2 = 1, W3 = 2, W4 = 3, W5 = 4, W6 = 5, W7 = 6, W8 = 7, W9 = 8;
// The three suits take nine codes apiece from 0, 9 and 18, followed by the four winds and the
// three dragons. So 五筒 is 9 + 4 = 13.
constexpr int64_t T1 = 9, T2 = 10, T3 = 11, T5 = 13, T9 = 17;
constexpr int64_t S1 = 18, S2 = 19, S5 = 22, S8 = 25, S9 = 26;
constexpr int64_t EAST = 27, SOUTH = 28, WEST = 29, NORTH = 30, RED = 31, GREEN = 32, WHITE = 33;

// The red centre is left out so that a case can choose how many to add, which is what the wild
// rule turns on.
const Tiles kTwelveOtherOrphans = {W1, W9, T1, T9, S1, S9, EAST, SOUTH, WEST, NORTH, GREEN, WHITE};

// The first list is taken by value, so extending a shared constant such as kTwelveOtherOrphans
// leaves the constant as it was.
Tiles with(Tiles tiles, const Tiles& more) {
    tiles.insert(tiles.end(), more.begin(), more.end());
    return tiles;
}

OrderedMap<int64_t> levels(const Levels& list) {
    OrderedMap<int64_t> out;
    for (const auto& [id, level] : list) out.set(id, level);
    return out;
}

// An empty face list means plain tiles, so the centre's count here comes from real red centres and
// not from ghosts.
Counts counts_of(const Tiles& tiles) {
    return counts_with_variants(tiles, {}, kRed);
}

// The twenty-tile ticket: 一万 to 六万, three 七万, three 东风, two 白板 and six loose tiles.
const Tiles kTwentyTiles = {W1,   W2,   W3,    W4,    W5, W6, W7, W7, W7,    EAST,
                            EAST, EAST, WHITE, WHITE, T9, S2, S5, S8, SOUTH, GREEN};

TEST(MahjongCounts, GhostsCountAtTheRedCentreAndRunsStayInsideASuit) {
    // The face list is shorter than the tile list: the first 一万 is a ghost and moves to the red
    // centre, the second has no entry and stays plain.
    const Counts ghosted = counts_with_variants({W1, W1, 99, -1}, {"ghost"}, kRed);
    EXPECT_EQ(ghosted[W1], 1);
    EXPECT_EQ(ghosted[RED], 1);
    EXPECT_EQ(tile_total(ghosted), 2);  // codes off the table are left out

    struct Case {
        const char* what;
        Tiles tiles;
        int64_t runs;
    };
    // Windows are counted for overlap, not as melds that could be laid together: 一二三四万 holds 123
    // and 234, so two.
    const Case cases[] = {
        {"overlapping windows each count", {W1, W2, W3, W4}, 2},
        {"no run across the suit boundary", {W8, W9, T1, T2}, 0},
        {"the last window of a suit, never wrapping to its one", {S1, 24, S8, S9}, 1},
        {"honours never run", {EAST, SOUTH, WEST, NORTH}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(sequence_count(counts_of(c.tiles)), c.runs) << c.what;

    // A triplet counts as a pair as well, so 七万, 东风 and 白板 give three pairs and the first two give
    // the triplets. The seven honours are four winds (three 东风, one 南风) and three dragons (two 白板,
    // one 青发). The terminals are 一万 and 九筒, and the nine character tiles are the longest suit.
    const Counts twenty = counts_of(kTwentyTiles);
    EXPECT_EQ(pair_count_from_counts(twenty), 3);
    EXPECT_EQ(triplet_count_from_counts(twenty), 2);
    EXPECT_EQ(honor_count_from_counts(twenty), 7);
    EXPECT_EQ(wind_count_from_counts(twenty), 4);
    EXPECT_EQ(dragon_count_from_counts(twenty), 3);
    EXPECT_EQ(terminal_count_from_counts(twenty), 2);
    EXPECT_EQ(best_suit_count_from_counts(twenty), 9);
    // A suit tile is worth its rank and the dragon tested here is worth ten.
    EXPECT_EQ(tile_value(T5), 5);
    EXPECT_EQ(tile_value(GREEN), 10);
}

TEST(MahjongWinType, FindsEachHandAmongTheShownTiles) {
    struct Case {
        const char* what;
        Tiles tiles;
        bool wild;
        bool wind_sets;
        const char* expected;
    };
    // Orphans need fourteen tiles. With two wild centres one takes its own place and the other
    // makes the pair; with one centre there are thirteen tiles and no pair. In the run cases 八万 九万
    // and a centre fail because the centre would have to be 七万, below the lowest tile held, while
    // 七万 九万 and a centre work because 八万 lies above it.
    const Case cases[] = {
        {"thirteen orphan kinds alone", with(kTwelveOtherOrphans, {RED}), false, false, ""},
        {"thirteen orphan kinds alone, wild on", with(kTwelveOtherOrphans, {RED}), true, false, ""},
        {"a fourteenth orphan", with(kTwelveOtherOrphans, {RED, S9}), false, false, "十三幺"},
        {"two wild centres fill the set", with(kTwelveOtherOrphans, {RED, RED}), true, false, "十三幺"},
        {"one wild centre only takes its own place", with(kTwelveOtherOrphans, {RED}), true, false, ""},
        {"a pair but no centre, wild on", with(kTwelveOtherOrphans, {W1}), true, false, ""},
        {"four of a kind are two pairs",
         {W1, W1, W1, W1, T5, T5, S9, S9, EAST, EAST, SOUTH, SOUTH, GREEN, GREEN},
         false,
         false,
         "七对子"},
        {"a wild centre pairs a single",
         {W1, W1, T5, T5, S9, S9, EAST, EAST, SOUTH, SOUTH, GREEN, GREEN, W4, RED},
         true,
         false,
         "七对子"},
        {"four melds and a pair",
         {W1, W2, W3, W4, W5, W6, W7, W7, W7, EAST, EAST, EAST, WHITE, WHITE},
         false,
         false,
         "普通胡"},
        {"thirteen tiles never make a standard win",
         {W1, W2, W3, W4, W5, W6, W7, W7, W7, EAST, EAST, EAST, WHITE},
         false,
         false,
         ""},
        {"spare tiles stay out of the hand", kTwentyTiles, false, false, "普通胡"},
        {"a wild never stands below the lowest tile of a run",
         {T1, T1, T1, T2, T2, T2, T3, T3, T3, W8, W9, RED, S5, S5},
         true,
         false,
         ""},
        {"a wild fills the middle of a run",
         {T1, T1, T1, T2, T2, T2, T3, T3, T3, W7, W9, RED, S5, S5},
         true,
         false,
         "普通胡"},
        {"three different winds as a meld",
         {EAST, SOUTH, WEST, W1, W2, W3, W4, W5, W6, W7, W8, W9, WHITE, WHITE},
         false,
         true,
         "普通胡"},
        {"three different winds without wind sets",
         {EAST, SOUTH, WEST, W1, W2, W3, W4, W5, W6, W7, W8, W9, WHITE, WHITE},
         false,
         false,
         ""},
        {"a wind set finished by a wild",
         {EAST, SOUTH, RED, W1, W2, W3, W4, W5, W6, W7, W8, W9, WHITE, WHITE},
         true,
         true,
         "普通胡"},
    };
    for (const Case& c : cases) {
        // The wild and wind rules are separate switches. The last case needs both: 东风 and 南风 form
        // the set and the centre supplies the third wind.
        EXPECT_EQ(win_type(counts_of(c.tiles), kRed, c.wild, c.wind_sets), c.expected) << c.what;
    }
}

TEST(MahjongScore, PricesWinsAndPartialRewards) {
    struct Case {
        const char* what;
        Tiles tiles;
        std::vector<std::string> variants;
        Levels run_levels;
        Levels stage_levels;
        // Gold matters just for the wealth relics, so the other cases leave it at zero.
        int64_t gold;
        const char* name;
        int64_t prize;
        bool win;
    };
    // A win is the base times the multiplier in the label, kept as a whole number: 534 x 9.1 is
    // 4859.4 and pays 4859. For the special faces, tile values of 10 give 2, the faces add 15, 35
    // and 60, and the levy takes 25, which leaves 87. Five pair levels add 15 to the 12 of a plain
    // pair of 五筒. The toad at 650 gold raises that 12 by 30%, and 15.6 rounds to 16.
    const Case cases[] = {
        {"nothing shown", {}, {}, {}, {}, 0, "未揭开", 0, false},
        {"a pair and a run",
         {W2, W3, W4, T5, T5, RED},
         {},
         {},
         {},
         0,
         "未胡：对子1 顺子1 刻子0 杠子0 字牌1 幺九0",
         32,
         false},
        {"the twenty-tile standard win",
         kTwentyTiles,
         {},
         {},
         {},
         0,
         "普通胡大回响（基础454 x 8.0）",
         3632,
         true},
        {"run and triplet levels raise the terms and the multiplier",
         kTwentyTiles,
         {},
         {{"mahjong_sequence_bonus", 2}, {"same_bonus", 1}},
         {},
         0,
         "普通胡大回响（基础534 x 9.1）",
         4859,
         true},
        {"thirteen orphans",
         with(kTwelveOtherOrphans, {RED, W1}),
         {},
         {},
         {},
         0,
         "十三幺大回响（基础194 x 60.0）",
         11640,
         true},
        {"seven pairs",
         {W1, W1, W1, W1, T5, T5, S9, S9, EAST, EAST, SOUTH, SOUTH, RED, RED},
         {},
         {},
         {},
         0,
         "七对子大回响（基础336 x 18.0）",
         6048,
         true},
        // The ghost reads as a red centre (pair, dragons, wild) but adds its
        // printed face to the base value and counts as a one.
        {"a ghost one",
         {W1, RED},
         {"ghost"},
         {{"gold_one", 1}},
         {},
         0,
         "未胡：对子1 顺子0 刻子0 杠子0 字牌2 幺九0（鬼牌万能-10%）",
         31,
         false},
        {"a lone small tile with the jade abacus",
         {W1},
         {},
         {{"mahjong_relic_jade_abacus", 1}},
         {},
         0,
         "散牌（遗物：青玉算盘）",
         20,
         false},
        {"the three character tokens",
         {WHITE, WHITE, RED},
         {},
         {{"qin_jiu_leave_table_token", 1}, {"shen_wantang_blank_house", 1}, {"luo_banxian_three_lamps", 1}},
         {},
         0,
         "未胡：对子1 顺子0 刻子0 杠子0 字牌3 "
         "幺九0（不等下一张：红中离场收益）（白板立户：白板收益）（三灯听魂：三元收益）",
         387,
         false},
        {"wind sets show in the label",
         {EAST, SOUTH, WEST},
         {},
         {},
         {{"mahjong_wind_any_triplet", 1}},
         0,
         "未胡：对子0 顺子0 刻子0 杠子0 四风组1 字牌3 幺九0（四风会盟：任意三风成组）",
         95,
         false},
        {"a red centre made wild by a stage reward",
         with(kTwelveOtherOrphans, {RED, RED}),
         {},
         {},
         {{"mahjong_red_wild", 1}},
         0,
         "十三幺大回响（基础205 x 60.0）",
         12300,
         true},
        {"a pair level bought for the stage counts like a run level",
         {T5, T5},
         {},
         {},
         {{"mahjong_pair_bonus", 5}},
         0,
         "未胡：对子1 顺子0 刻子0 杠子0 字牌0 幺九0",
         27,
         false},
        {"special faces and their levy",
         {W2, W3, S5},
         {"gold", "sealed", "debt"},
         {},
         {},
         0,
         "未胡：对子0 顺子0 刻子0 杠子0 字牌0 幺九0（金牌+15，封印+35，债牌+60/催收25）",
         87,
         false},
        {"the gold toad at 650 gold",
         {T5, T5},
         {},
         {{"mahjong_relic_gold_toad", 1}},
         {},
         650,
         "未胡：对子1 顺子0 刻子0 杠子0 字牌0 幺九0（遗物：聚财金蟾）",
         16,
         false},
    };
    for (const Case& c : cases) {
        // The three zeros switch the growth bonuses off; gold comes after them, so they have to be
        // written out to reach it.
        const Json r = score_tiles(c.tiles, c.variants, kRed, levels(c.run_levels), levels(c.stage_levels), 0,
                                   0, 0, c.gold);
        EXPECT_EQ(jtext(r, "name"), c.name) << c.what;
        EXPECT_EQ(jint(r, "prize"), c.prize) << c.what;
        EXPECT_EQ(jbool(r, "win"), c.win) << c.what;
        // A partial reward goes into prize alone, and win_prize stays zero unless the hand wins.
        EXPECT_EQ(jint(r, "win_prize"), c.win ? c.prize : 0) << c.what;
    }
}

TEST(MahjongScore, WinTagsReadFrontToBackAndGrowthBonusesAddPerGroup) {
    // Three different winds, three 红中, two 白板 and two character runs. The hand wins just because
    // the wind rule makes the first three tiles a meld.
    const Tiles hand = {EAST, SOUTH, WEST, RED, RED, RED, WHITE, WHITE, W1, W2, W3, W4, W5, W6};
    const Levels tokens = {{"qin_jiu_leave_table_token", 1},
                           {"shen_wantang_blank_house", 1},
                           {"luo_banxian_three_lamps", 1},
                           {"mahjong_wind_any_triplet", 1}};
    const std::string name = jtext(score_tiles(hand, {}, kRed, levels(tokens), {}), "name");
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a prefix test that fixes the order of the tags.
    EXPECT_EQ(name.rfind("三灯听魂·白板立户·不等下一张·四风会盟·普通胡大回响（基础", 0), 0u) << name;
    EXPECT_NE(name.find(" x 14.1）"), std::string::npos) << name;

    // The ledger is added on top of the plain wind level, which stays on, and the label must still
    // carry the ledger's own tag and note.
    Levels ledger = tokens;
    ledger.emplace_back("gu_yan_old_ledger_winds", 1);
    const std::string ledger_name = jtext(score_tiles(hand, {}, kRed, levels(ledger), {}), "name");
    EXPECT_NE(ledger_name.find("·旧账开四门·普通胡"), std::string::npos) << ledger_name;
    EXPECT_NE(ledger_name.find("（旧账开四门：任意三风成组）"), std::string::npos) << ledger_name;

    // 五五五筒 and 一二三万: one pair, one triplet and one run, each with its growth bonus.
    const Tiles groups = {T5, T5, T5, W1, W2, W3};
    // Taken from the scorer rather than written out, so the next check measures the bonuses alone
    // and survives a change in the basic price.
    const int64_t plain = jint(score_tiles(groups, {}, kRed, {}, {}), "prize");
    EXPECT_EQ(jint(score_tiles(groups, {}, kRed, {}, {}, 7, 11, 13), "prize"), plain + 7 + 11 + 13);
}

TEST(MahjongAdjustments, PenaltiesAndWealthRelicsKeepTheirBounds) {
    struct Penalty {
        int64_t value, ghosts, levy, expected;
    };
    // A ghost costs 10% and the loss stops at 35%, so four and nine ghosts both leave 65. The levy
    // comes off after the percentage: 100 becomes 90, then 60. Taken first, it would leave 63. A
    // levy larger than the value ends at zero, not below.
    for (const Penalty& p : {Penalty{100, 3, 0, 70}, Penalty{100, 4, 0, 65}, Penalty{100, 9, 0, 65},
                             Penalty{100, 1, 30, 60}, Penalty{10, 0, 25, 0}}) {
        EXPECT_EQ(apply_variant_penalties(p.value, p.ghosts, p.levy), p.expected)
            << p.value << " with " << p.ghosts << " ghosts and levy " << p.levy;
    }
    struct Wealth {
        int64_t gold;
        bool toad, bowl;
        int64_t expected;
    };
    // The toad's cases fit 5% for a full hundred gold: nothing at 99, 10% at 250, 30% at 650. The
    // bowl works below 80 gold and gives 135 + 18 = 153. Negative gold counts as poor and earns
    // nothing from the toad, so both relics together still give 153.
    for (const Wealth& w :
         {Wealth{650, true, false, 130}, Wealth{99, true, false, 100}, Wealth{250, true, false, 110},
          Wealth{79, false, true, 153}, Wealth{80, false, true, 100}, Wealth{-5, true, true, 153}}) {
        EXPECT_EQ(apply_wealth_relics(100, w.gold, w.toad, w.bowl), w.expected)
            << w.gold << " gold, toad " << w.toad << ", bowl " << w.bowl;
    }
}

TEST(MahjongNotes, ListFacesAndRelicsInTheirFixedOrder) {
    EXPECT_EQ(variant_score_note(0, 0, 0, 0, 0), "");
    // Two gold faces give 2 x 15 and two debts 2 x 60. Five ghosts read as 35%, the same limit the
    // penalty keeps, not as 50%.
    EXPECT_EQ(variant_score_note(2, 5, 1, 2, 3, 15),
              "（金牌+30，鬼牌万能-35%，封印+35，债牌+120/催收30，透明3张）");
    EXPECT_EQ(relic_score_note({}), "");
    // The flags are set with the ink ruler first, yet it is printed last: the note follows its own
    // order, not the order of the calls.
    RelicFlags relics;
    relics.ink_ruler = true;
    relics.red_lantern = true;
    relics.gold_toad = true;
    EXPECT_EQ(relic_score_note(relics), "（遗物：红灯牌坠，聚财金蟾，墨尺）");
}

}  // namespace
}  // namespace cindermoth::mahjong_scoring
