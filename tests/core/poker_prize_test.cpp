// The merchant prices his imagined hands with the typed prize rule; it must
// give score_cards' prize on every hand and every build.

#include "core/data/poker_prize.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/data/poker_scoring.h"
#include "core/game/scratch_game.h"

namespace cindermoth::poker_scoring {
namespace {

// Every effect id the rule reads.
const char* const kIds[] = {
    "poker_relic_666",
    "poker_relic_prism_crystal",
    "poker_relic_low_bell",
    "poker_suit_faith",
    "poker_red_merge",
    "poker_black_merge",
    "base_value",
    "poker_low_revolt",
    "poker_royal_table",
    "poker_gap_straight",
    "poker_relic_suit_incense",
    "poker_lonely_high",
    "poker_pair",
    "poker_item_pair_chip",
    "poker_chain_pair",
    "poker_straight",
    "poker_straight_growth",
    "poker_item_straight_chip",
    "poker_flush",
    "poker_straight_flush_growth",
    "poker_item_flush_chip",
    "poker_run_stipend",
    "poker_same_stipend",
    "pair_bonus",
    "poker_long_straight",
    "straight_bonus",
    "same_bonus",
    "poker_same_growth",
    "poker_split_pair",
    "poker_relic_pair_ring",
    "poker_red_black",
    "poker_relic_black_lantern",
    "poker_relic_red_contract",
    "poker_relic_noble_cane",
    "poker_mark_bet",
    "all_in",
    "poker_item_all_in_chip",
    "poker_all_in",
    "poker_low_value",
    "poker_face_value",
};

// Builds each random hand in two forms, parallel lists for score_cards and PrizeRules::Card
// records for the typed rule, and requires equal prizes. One PrizeRules serves the fifty hands of
// its build, so a hand that left state behind would spoil the ones after it.
TEST(PokerPrize, GivesTheFullScoresPrizeOnRandomHandsAndBuilds) {
    // The seed fixes the engine's output, but the standard does not fix how
    // uniform_int_distribution maps it, so a build number from a failure may name another hand
    // under a different standard library.
    std::mt19937_64 gen(20261231);
    const auto roll = [&gen](int64_t low, int64_t high) {
        return std::uniform_int_distribution<int64_t>(low, high)(gen);
    };
    const std::vector<std::string>& table = ScratchGame::POKER_SUITS;
    // Three entries, one of them doubled, with spades and diamonds absent. Hands still draw from
    // the normal four suits, so this covers cards whose suit the table lacks.
    const std::vector<std::string> odd_table = {"梅花", "红心", "梅花"};
    const std::vector<std::string> variants = {"gold", "ghost",      "ghost_manual", "sealed",
                                               "debt", "high_score", "transparent"};
    int64_t hands = 0;
    for (int build = 0; build < 4000; ++build) {
        // A build: a few ids at low levels, now and then a stage all-in,
        // the round's marks and the growth bonuses.
        OrderedMap<int64_t> up;
        OrderedMap<int64_t> stage;
        // Chance in tenths that an id joins the build. 0 gives an empty build, and 4 gives about
        // 16 of the 40 ids.
        const int64_t density = roll(0, 4);
        for (const char* id : kIds) {
            if (roll(0, 9) < density) up.set(id, roll(1, 3));
        }
        if (roll(0, 5) == 0) stage.set("all_in", roll(1, 2));
        if (roll(0, 5) == 0) stage.set("stage_all_in", 1);
        const std::vector<std::string>& suits_of_table = roll(0, 19) == 0 ? odd_table : table;
        // Half the builds have no mark, which is written as 0.
        const int64_t mark = roll(0, 1) ? roll(1, 13) : 0;
        const std::string favored = roll(0, 2) ? table[static_cast<std::size_t>(roll(0, 3))] : "";
        const int64_t pair_growth = roll(0, 20), straight_growth = roll(0, 20), same_growth = roll(0, 20);
        // The 8 is the size of a full ticket and must match the one passed to score_cards below,
        // or the two rules would judge fullness differently.
        PrizeRules rules(up, stage, suits_of_table, 8, mark, favored, pair_growth, straight_growth,
                         same_growth);

        for (int h = 0; h < 50; ++h, ++hands) {
            // Hands crowded into a few ranks or one suit make the patterns common.
            const int64_t size = roll(1, 10);
            const int64_t low_rank = roll(1, 9);
            // A spread of 4 crowds the hand into five neighbouring ranks, which favours runs and
            // pairs.
            const int64_t rank_spread = roll(0, 1) ? 4 : 12;
            const bool one_suit = roll(0, 3) == 0;
            const std::string main_suit = table[static_cast<std::size_t>(roll(0, 3))];
            std::vector<int64_t> ranks;
            std::vector<std::string> suits;
            std::vector<std::string> faces;
            std::vector<PrizeRules::Card> cards;
            for (int64_t i = 0; i < size; ++i) {
                // One card in fifty may fall outside 1 to 13, as 0, 14 or 15. Otherwise the sum is
                // capped at 13: a low rank of 9 plus 7 becomes a king.
                const int64_t rank =
                    roll(0, 49) == 0 ? roll(0, 15) : std::min<int64_t>(13, low_rank + roll(0, rank_spread));
                std::string suit =
                    one_suit && roll(0, 5) ? main_suit : table[static_cast<std::size_t>(roll(0, 3))];
                // Blank and unknown suits check that suit_id treats them as score_cards treats the
                // raw text.
                if (roll(0, 39) == 0) suit = roll(0, 1) ? "" : "星纹";
                // The upper bound 6 is the last index of variants and has to move with that list.
                const std::string face =
                    roll(0, 3) == 0 ? variants[static_cast<std::size_t>(roll(0, 6))] : std::string();
                ranks.push_back(rank);
                suits.push_back(suit);
                faces.push_back(face);
                cards.push_back(PrizeRules::Card{rank, rules.suit_id(suit), PrizeRules::variant_of(face)});
            }
            const Json full = score_cards(ranks, suits, faces, up, stage, suits_of_table, 8, mark, favored,
                                          pair_growth, straight_growth, same_growth);
            // ASSERT ends the test at the first mismatch, and the build and hand numbers say where
            // it arose.
            ASSERT_EQ(rules.prize(cards.data(), cards.size()), jint(full, "prize"))
                << "build " << build << " hand " << h << ": " << jtext(full, "name");
        }
    }
    // 4000 builds of 50 hands, so a shortened loop cannot pass unnoticed.
    EXPECT_EQ(hands, 200000);
}

}  // namespace
}  // namespace cindermoth::poker_scoring
