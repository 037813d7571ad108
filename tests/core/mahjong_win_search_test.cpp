// The win search remembers the hands it has seen fail; these tests hold its
// answers to those of the plain search it replaced.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/data/mahjong_scoring.h"
#include "mahjong_reference_search.h"

namespace cindermoth::mahjong_scoring {
namespace {

constexpr int64_t kRed = 31;

// A shown hand as the table deals it: up to twenty-one tiles from a wall of
// four of each kind, then the given number of red centres on top.
Counts random_hand(std::mt19937_64& gen, int64_t tiles, int64_t reds) {
    std::vector<int64_t> wall;
    for (int64_t code = 0; code < TILE_KINDS; ++code) {
        if (code == kRed) continue;
        for (int copy = 0; copy < 4; ++copy) wall.push_back(code);
    }
    std::shuffle(wall.begin(), wall.end(), gen);
    Counts counts{};
    for (int64_t i = 0; i < tiles - reds; ++i)
        ++counts[static_cast<std::size_t>(wall[static_cast<std::size_t>(i)])];
    counts[kRed] += reds;
    return counts;
}

std::string shown(const Counts& counts) {
    std::string out;
    for (int64_t code = 0; code < TILE_KINDS; ++code) {
        for (int64_t k = 0; k < counts[static_cast<std::size_t>(code)]; ++k)
            out += std::to_string(code) + " ";
    }
    return out;
}

TEST(MahjongWinSearch, AgreesWithThePlainSearchOnRandomHands) {
    std::mt19937_64 gen(20261231);
    // Most hands near a full ticket, where the search is deep; some short
    // ones, and a bias towards few kinds (many pairs and runs) so that wins
    // and near-wins are common, not only loose tiles.
    std::uniform_int_distribution<int64_t> tiles_dist(14, 21);
    std::uniform_int_distribution<int64_t> reds_dist(0, 4);
    std::uniform_int_distribution<int> coin(0, 1);
    int wins = 0;
    for (int trial = 0; trial < 100000; ++trial) {
        const int64_t tiles = trial % 10 == 0 ? trial / 10 % 14 : tiles_dist(gen);
        const int64_t reds = std::min(tiles, reds_dist(gen));
        Counts counts = random_hand(gen, tiles, reds);
        if (trial % 3 == 0) {
            // Crowd the hand into one suit and the winds.
            Counts crowded{};
            for (int64_t code = 0; code < TILE_KINDS; ++code) {
                const int64_t n = counts[static_cast<std::size_t>(code)];
                const int64_t to = code == kRed ? kRed : (code < 27 ? code % 9 : 27 + code % 4);
                crowded[static_cast<std::size_t>(to)] += n;
            }
            for (int64_t& n : crowded) n = std::min<int64_t>(n, 4);
            crowded[kRed] = reds;
            counts = crowded;
        }
        const bool wild = reds > 0 || coin(gen) == 1;
        const bool wind_sets = coin(gen) == 1;

        mahjong_reference::Search reference{wind_sets};
        const std::string type = reference.win_type(counts, kRed, wild);
        // The type already says what the standard search found, unless a
        // thirteen-orphans or seven-pairs hand came first.
        const bool expected =
            type == "普通胡" || (!type.empty() && (wild ? reference.standard_win_wild(counts, kRed)
                                                        : reference.standard_win(counts)));
        const std::string what = shown(counts) + (wild ? " wild" : "") + (wind_sets ? " wind sets" : "");
        ASSERT_EQ(win_type(counts, kRed, wild, wind_sets), type) << what;
        ASSERT_EQ(wild ? is_standard_win_wild(counts, kRed, wind_sets) : is_standard_win(counts, wind_sets),
                  expected)
            << what;
        wins += expected ? 1 : 0;
    }
    // The comparison means little unless both answers are common.
    EXPECT_GT(wins, 10000);
    EXPECT_LT(wins, 90000);
}

TEST(MahjongWinSearch, MeldSearchesAgreeForEveryMeldCount) {
    std::mt19937_64 gen(7);
    std::uniform_int_distribution<int64_t> tiles_dist(0, 21);
    std::uniform_int_distribution<int64_t> wilds_dist(0, 4);
    std::uniform_int_distribution<int64_t> melds_dist(0, 7);
    std::uniform_int_distribution<int> coin(0, 1);
    for (int trial = 0; trial < 20000; ++trial) {
        Counts natural = random_hand(gen, tiles_dist(gen), 0);
        const int64_t wilds = wilds_dist(gen);
        const int64_t melds = melds_dist(gen);
        const bool wind_sets = coin(gen) == 1;
        mahjong_reference::Search reference{wind_sets};
        ASSERT_EQ(can_form_melds_subset(natural, melds, wind_sets), reference.melds(natural, melds))
            << shown(natural) << " melds " << melds;
        ASSERT_EQ(can_form_melds_wild_subset(natural, wilds, melds, wind_sets),
                  reference.wild_melds(natural, wilds, melds))
            << shown(natural) << " wilds " << wilds << " melds " << melds;
    }
}

TEST(MahjongWinSearch, CountsBeyondATicketAreStillSearchedExactly) {
    // Bonus tiles can put many copies of a kind on the table; such hands take
    // the plain path, with the same answers.
    struct Case {
        const char* what;
        Counts counts;
        int64_t wilds;
        int64_t melds;
    };
    Counts many_ones{};
    many_ones[0] = 20;
    Counts winds_and_ones = many_ones;
    winds_and_ones[27] = 17;
    winds_and_ones[1] = 1;
    winds_and_ones[2] = 1;
    const Case cases[] = {
        {"twenty of one kind", many_ones, 0, 6},
        {"twenty of one kind and wilds", many_ones, 20, 9},
        {"a crowd of winds", winds_and_ones, 3, 8},
    };
    for (const Case& c : cases) {
        for (const bool wind_sets : {false, true}) {
            mahjong_reference::Search reference{wind_sets};
            EXPECT_EQ(can_form_melds_subset(c.counts, c.melds, wind_sets), reference.melds(c.counts, c.melds))
                << c.what;
            EXPECT_EQ(can_form_melds_wild_subset(c.counts, c.wilds, c.melds, wind_sets),
                      reference.wild_melds(c.counts, c.wilds, c.melds))
                << c.what;
        }
    }
}

}  // namespace
}  // namespace cindermoth::mahjong_scoring
