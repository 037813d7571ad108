#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "core/platform/hash.h"
#include "game_fixture.h"

namespace cindermoth {
namespace {

class QuoteTest : public ::testing::Test {
  protected:
    testing::TempDir dir;
    ScratchGame game{dir.path()};

    // A digit ticket whose first `shown` cells are revealed.
    void deal(const std::vector<int64_t>& digits, std::size_t shown) {
        game.game_mode = "scratch";
        game.selected_difficulty = "normal";
        testing::lay_digits(game, digits, static_cast<int64_t>(shown));
    }
};

// The merchant's expectation written the plain way: rebuild the value list and
// its weights at every step and score every complete list.
void reference_accumulate(const ScratchGame& g, const std::vector<int64_t>& values, int64_t left, double p,
                          double& acc) {
    if (left == 0) {
        acc += p * static_cast<double>(jint(g._score_values(values), "prize"));
        return;
    }
    const auto w = g._digit_weights_for_context(values);
    int64_t total = 0;
    for (int64_t d = 1; d <= 6; ++d) total += w[static_cast<std::size_t>(d)];
    for (int64_t d = 1; d <= 6; ++d) {
        auto next = values;
        next.push_back(d);
        reference_accumulate(
            g, next, left - 1,
            p * static_cast<double>(w[static_cast<std::size_t>(d)]) / static_cast<double>(total), acc);
    }
}

TEST_F(QuoteTest, ExactEstimateOfOneUnseenCellByHand) {
    deal({1, 1, 2, 2, 4, 6}, 5);
    game.upgrade_levels.set("one_weight", 1);  // the digit 1 weighs 3, the others 1
    // Completions: 1 -> 3个1 140 (x3), 2 -> 3个2 140, 3 -> 四连顺 150, 4 -> 三组对子 130, 5 and 6 ->
    // 两组对子 60.
    EXPECT_DOUBLE_EQ(game._expected_prize_for_visible(), 960.0 / 8.0);
    game._update_offer();
    EXPECT_DOUBLE_EQ(game.current_expected_value, 120.0);
    EXPECT_EQ(game.current_offer, 40);  // round(120 x 0.33)
    EXPECT_EQ(game.current_true_prize, 60);
    EXPECT_EQ(game.current_combo_name, "两组对子");
    EXPECT_FALSE(game.merchant_offer_visible);
}

TEST_F(QuoteTest, FastEnumerationMatchesPlainEnumerationBitForBit) {
    std::mt19937 gen(20261231);
    auto roll = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    const char* run_ids[] = {"pair_bonus",   "straight_bonus", "same_bonus", "triple_one",     "parity_bonus",
                             "parity_faith", "edge_match",     "pair_echo",  "same_burst",     "all_in",
                             "base_value",   "gold_one",       "one_weight", "straight_paving"};
    const char* stage_ids[] = {"stage_all_in", "stage_trinity_apostle", "stage_uniformity", "all_in",
                               "stage_speculator_trick"};
    for (int trial = 0; trial < 60; ++trial) {
        game.upgrade_levels.clear();
        game.stage_talent_upgrades.clear();
        for (const char* id : run_ids) {
            if (roll(0, 2) == 0) game.upgrade_levels.set(id, roll(1, 2));
        }
        for (const char* id : stage_ids) {
            if (roll(0, 4) == 0) game.stage_talent_upgrades.set(id, 1);
        }
        game.item_gold_dust_bonus = roll(0, 1) * 80;
        game.item_straight_paving_bonus = roll(0, 1) * 2;
        game.pair_growth_bonus = roll(0, 20);
        game.same_growth_bonus = roll(0, 20);
        game.parity_target = roll(0, 2);
        const int64_t cells = game._active_cell_count();
        std::vector<int64_t> digits;
        for (int64_t i = 0; i < cells; ++i) digits.push_back(roll(1, 6));
        const int unseen = roll(0, 5);
        deal(digits, static_cast<std::size_t>(cells - unseen));
        if (roll(0, 3) == 0) game.card_variants[0] = "void";
        if (roll(0, 3) == 0 && cells - unseen > 1) game.hidden_from_merchant[1] = true;
        if (roll(0, 3) == 0) game.merchant_overrides.set(0, roll(1, 6));

        const auto visible = game._merchant_visible_values();
        const int64_t u = game._merchant_unknown_count();
        ASSERT_LE(u, 5);
        double reference = 0.0;
        reference_accumulate(game, visible, u, 1.0, reference);
        EXPECT_EQ(game._expected_prize_for_visible(), reference) << "trial " << trial;
        game.merchant_overrides.clear();
    }
}

TEST_F(QuoteTest, SixUnseenCellsAreSampledReproduciblyWithoutTouchingRng) {
    deal({3, 1, 4, 1, 5, 2}, 0);
    game.round_index = 4;
    game.rng.set_state(12345);
    game._update_offer();
    const double first = game.current_expected_value;
    EXPECT_EQ(game.rng.state(), 12345u);
    EXPECT_EQ(first, game._sample_expected_digit_prize({}, 6));
    // Asking again, or the same view in a fresh game object, prices alike.
    game._update_offer();
    EXPECT_EQ(game.current_expected_value, first);
    testing::TempDir other_dir;
    ScratchGame other(other_dir.path());
    other.round_index = 4;
    EXPECT_EQ(other._sample_expected_digit_prize({}, 6), first);
    // Another round reseeds the sampler.
    game.round_index = 5;
    EXPECT_NE(game._sample_expected_digit_prize({}, 6), first);
    // Revealing one cell switches to the exact enumeration.
    game.round_index = 4;
    deal({3, 1, 4, 1, 5, 2}, 1);
    double exact = 0.0;
    reference_accumulate(game, {3}, 5, 1.0, exact);
    game._update_offer();
    EXPECT_EQ(game.current_expected_value, exact);
    EXPECT_EQ(game.rng.state(), 12345u);
}

// The sampler written the plain way, seeded from the text of what the
// merchant sees through the unsigned 64-bit FNV-1a hash.
double reference_sample(const ScratchGame& g, const std::vector<int64_t>& visible, int64_t unseen,
                        const std::string& seed_text) {
    Rng sampler(fnv1a64(seed_text));
    double total = 0.0;
    for (int sample = 0; sample < 240; ++sample) {
        std::vector<int64_t> values = visible;
        for (int64_t k = 0; k < unseen; ++k) {
            values.push_back(
                ScratchGame::_weighted_digit_with_rng(g._digit_weights_for_context(values), sampler));
        }
        total += static_cast<double>(jint(g._score_values(values), "prize"));
    }
    return total / 240.0;
}

TEST_F(QuoteTest, TheSamplerIsSeededFromTheViewThroughFnv1a) {
    struct Case {
        std::vector<int64_t> visible;
        int64_t unseen;
        int64_t round;
        std::vector<std::pair<const char*, int64_t>> stage;
        const char* seed_text;
    };
    // These seeds hash above 2^63: a signed hash folded by its absolute value
    // would land elsewhere (or overflow).
    const std::vector<Case> cases = {
        {{}, 6, 4, {}, "[]|6|4|{}"},
        {{3, 1}, 6, 12, {{"stage_all_in", 1}}, "[3,1]|6|12|{stage_all_in:1}"},
        {{}, 7, 1, {{"stage_speculator_trick", 1}, {"intel_network", 1}},
         "[]|7|1|{stage_speculator_trick:1,intel_network:1}"},
    };
    game.upgrade_levels.set("straight_paving", 1);  // the draws lean on the digits before them
    bool some_seed_is_high = false;
    for (const auto& c : cases) {
        game.stage_talent_upgrades.clear();
        for (const auto& [id, level] : c.stage) game.stage_talent_upgrades.set(id, level);
        game.round_index = c.round;
        some_seed_is_high = some_seed_is_high || fnv1a64(c.seed_text) > (uint64_t{1} << 63);
        EXPECT_EQ(game._sample_expected_digit_prize(c.visible, c.unseen),
                  reference_sample(game, c.visible, c.unseen, c.seed_text))
            << c.seed_text;
    }
    EXPECT_TRUE(some_seed_is_high) << "the table should hold a seed past the signed range";
}

TEST_F(QuoteTest, OfferRoundsCapsAndBargains) {
    game.selected_difficulty = "normal";
    struct Case {
        double expected;
        double item_bonus;  // added straight onto the multiplier of 1.0
        double bargain;
        int64_t offer;
    };
    const std::vector<Case> cases = {
        {100.0, 0.0, 0.0, 33},   {100.0, 0.0, 0.15, 38}, {100.0, 2.5, 0.0, 100}, {100.0, 2.5, 0.28, 100},
        {100.0, 0.0, -0.10, 30}, {0.4, 0.0, 0.0, 1},     {0.4, 0.0, -0.10, 1},   {0.0, 5.0, 0.28, 0},
        {-3.0, 0.0, 0.0, 0},     {7.9, 9.0, 0.0, 7},
    };
    for (const Case& c : cases) {
        game.item_offer_bonus = c.item_bonus;
        game.merchant_bargain_bonus = c.bargain;
        const int64_t offer = game._apply_bargain_to_offer(game._offer_from_expected(c.expected), c.expected);
        EXPECT_EQ(offer, c.offer) << c.expected << " " << c.item_bonus << " " << c.bargain;
    }
    game.item_offer_bonus = -5.0;
    EXPECT_DOUBLE_EQ(game._merchant_offer_multiplier(), 0.1);
}

TEST_F(QuoteTest, MultiplierTerms) {
    deal({2, 2, 5, 1, 3, 4}, 2);
    game.meta_upgrades.set("merchant_floor", 2);
    game.upgrade_levels.set("pair_guild", 1);
    game.upgrade_levels.set("gambler", 3);
    game.upgrade_levels.set("black_market", 1);
    game.stage_talent_upgrades.set("black_market", 1);
    // 1 + 0.10 + 0.44 + 0.25 (pair shown) + 0.25 (gambler, once)
    EXPECT_NEAR(game._merchant_offer_multiplier(), 2.04, 1e-12);
    game.hidden_from_merchant[1] = true;  // the pair is no longer seen
    EXPECT_NEAR(game._merchant_offer_multiplier(), 1.79, 1e-12);

    // On the rune table a shown straight draw of four pays the route talent; an ace also stands above the king.
    game.upgrade_levels.clear();
    game.meta_upgrades.clear();
    game.stage_talent_upgrades.clear();
    game.upgrade_levels.set("poker_route_merchant", 1);
    deal({1, 11, 12, 13, 2, 3, 4, 5}, 4);
    game.game_mode = "poker";
    EXPECT_NEAR(game._merchant_offer_multiplier(), 1.08, 1e-12);
    game.merchant_overrides.set(0, 7);  // the merchant now believes a 7 where the ace lies
    EXPECT_DOUBLE_EQ(game._merchant_offer_multiplier(), 1.0);
    game.game_mode = "scratch";
    game.merchant_overrides.clear();
    EXPECT_DOUBLE_EQ(game._merchant_offer_multiplier(), 1.0);
}

TEST_F(QuoteTest, MerchantViewHidingAndMasks) {
    deal({1, 6, 6, 2, 3, 4}, 3);
    game.hidden_from_merchant[0] = true;
    game.merchant_overrides.set(1, 3);
    EXPECT_EQ(game._merchant_visible_values(), (std::vector<int64_t>{3, 6}));
    EXPECT_EQ(game._visible_truth_values(), (std::vector<int64_t>{1, 6, 6}));
    EXPECT_EQ(game._merchant_unknown_count(), 4);
    EXPECT_FALSE(game._merchant_visible_has_pair());

    // A revealed void cell is neither seen nor unseen, and leaves the truth.
    game.card_variants[0] = "void";
    EXPECT_EQ(game._merchant_unknown_count(), 3);
    EXPECT_EQ(game._scratch_all_truth_values(), (std::vector<int64_t>{6, 6, 2, 3, 4}));
    EXPECT_EQ(game._visible_truth_values(), (std::vector<int64_t>{6, 6}));
}

TEST_F(QuoteTest, HidingAPoorDigitRaisesTheEstimate) {
    deal({6, 6, 5, 5, 1, 3}, 5);
    // The last digit: 1 -> 三组对子 130, 2 and 3 -> 两组对子 60, 4 -> 三连顺 70, 5 and 6 -> 140.
    EXPECT_DOUBLE_EQ(game._expected_prize_for_visible(), 100.0);
    game.hidden_from_merchant[4] = true;
    EXPECT_EQ(game._merchant_unknown_count(), 2);
    EXPECT_GT(game._expected_prize_for_visible(), 100.0);
    // The merchant's fake digit enters the estimate; the visible value keeps the truth.
    game.hidden_from_merchant[4] = false;
    game.merchant_overrides.set(4, 6);
    EXPECT_EQ(game._visible_current_value(), 60);
    EXPECT_GT(game._expected_prize_for_visible(), 100.0);
}

TEST_F(QuoteTest, VisibleValueIsNotTheParityPriceUntilFull) {
    deal({3, 1, 4, 1, 5, 2}, 1);
    EXPECT_EQ(game._visible_current_value(), 13);
    game.upgrade_levels.set("base_value", 1);
    game.item_gold_dust_bonus = 80;
    EXPECT_EQ(game._visible_current_value(), 103);
    deal({3, 1, 4, 1, 5, 2}, 0);
    EXPECT_EQ(game._visible_current_value(), 0);
    deal({1, 3, 5, 1, 3, 5}, 6);
    game.upgrade_levels.clear();
    game.item_gold_dust_bonus = 0;
    EXPECT_EQ(game._visible_current_value(), 180);
}

TEST_F(QuoteTest, FullRevealPriceAndResultText) {
    deal({1, 2, 3, 4, 5, 6}, 6);
    game.stage_talent_upgrades.set("stage_all_in", 1);
    game.last_cut_bonus = 60;
    game._update_offer();
    // The scoring's own factor: round(760 x 1.4) = 1064; then the price's: round((1064 + 60) x 1.4).
    EXPECT_EQ(game.current_true_prize, 1574);
    EXPECT_EQ(game.current_offer, 1574);
    EXPECT_DOUBLE_EQ(game.current_expected_value, 1574.0);
    EXPECT_EQ(game.ui.result_label.text, "真实结果六连顺（孤契）\n结算价格1574 灵印（最后一刀 +60）");

    game.stage_talent_upgrades.clear();
    game.last_cut_bonus = 0;
    game.upgrade_levels.set("gambler", 1);
    game._update_offer();
    EXPECT_EQ(game.current_true_prize, 684);  // round(760 x 0.9)
    EXPECT_EQ(game.ui.result_label.text, "真实结果六连顺\n结算价格684 灵印");
}

TEST_F(QuoteTest, LiveQuoteAndMustRevealNote) {
    deal({1, 1, 2, 2, 4, 6}, 5);
    game.upgrade_levels.set("one_weight", 1);  // expected 120, as in the hand count above
    game.upgrade_levels.set("merchant_apprentice", 1);
    game._update_offer();
    EXPECT_TRUE(game.merchant_offer_visible);
    const std::string merchant = game._ticket_merchant_name();
    // Multiplier 1 - 0.08: round(120 x 0.33 x 0.92) = 36.
    EXPECT_EQ(game.current_offer, 36);
    EXPECT_EQ(game.ui.result_label.text,
              "当前明纹估值：60 灵印\n" + merchant + "评估：36 灵印\n期望120.0，未揭暗纹 1 个");
    game.merchant_bargain_bonus = 0.15;
    game._update_offer();
    EXPECT_EQ(game.current_offer, 41);
    EXPECT_EQ(game.ui.result_label.text,
              "当前明纹估值：60 灵印\n" + merchant + "评估：41 灵印\n期望120.0，未揭暗纹 1 个\n讲价修正+15%");

    game._reset_merchant_quote();
    EXPECT_EQ(game.merchant_bargain_bonus, 0.0);
    game.stage_talent_upgrades.set("stage_all_in", 1);
    game._update_offer();
    EXPECT_FALSE(game.merchant_offer_visible);
    EXPECT_TRUE(game._must_full_reveal());
    EXPECT_EQ(game.ui.result_label.text, "当前明纹估值：60 灵印\n继续揭纹，或请" + merchant +
                                             "给出评估。\n未揭暗纹 1 个\n孤契：必须全揭开才能结算");
}

TEST_F(QuoteTest, ShortCellListsNeverCrash) {
    // A contract signed between rounds adds a cell the lists do not have yet.
    game.game_mode = "scratch";
    game.stage_talent_upgrades.set("stage_speculator_trick", 40);
    ASSERT_LE(game._active_cell_count(), ScratchGame::MAX_CELL_COUNT);
    game.cell_values = {2, 2};
    game.revealed_cells = {true};
    game.hidden_from_merchant.clear();
    game.card_variants.clear();
    game.scratched_count = 1;
    game._update_offer();
    EXPECT_EQ(game._merchant_visible_values(), (std::vector<int64_t>{2}));
    EXPECT_EQ(game._merchant_unknown_count(), game._active_cell_count() - 1);
    EXPECT_EQ(game._scratch_all_truth_values(), (std::vector<int64_t>{2, 2}));
    EXPECT_GT(game.current_expected_value, 0.0);

    // A damaged count past the lists counts as fully revealed without reading past them.
    game.scratched_count = 99;
    game._update_offer();
    EXPECT_EQ(game.current_offer, game.current_true_prize);

    // Every list empty.
    game.stage_talent_upgrades.clear();
    game.cell_values.clear();
    game.revealed_cells.clear();
    game.scratched_count = 0;
    game._update_offer();
    EXPECT_EQ(game._merchant_unknown_count(), 6);

    // The card tables score with their own rules; until then they stay quiet.
    for (const char* mode : {"poker", "mahjong"}) {
        game.game_mode = mode;
        game._update_offer();
        EXPECT_GE(game.current_offer, 0);
    }
}

}  // namespace
}  // namespace cindermoth
