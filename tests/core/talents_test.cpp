/*
 * Checks the talent shop from its catalogs to the price, the offers and the story line of a
 * talent. A talent can be offered while its level in upgrade_levels is below its max, and a max of
 * 0 keeps it out for good. Offers are drawn from those available: by weight with the run's own
 * g.rng on the rune table ("poker"), and by a plain shuffle with the global generator in the other
 * modes. Tests must therefore seed the generator that belongs to the mode they use. The fixture's
 * game is reused across cases within a test, so levels and counters are reset by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/data/story_text.h"
#include "core/data/talent_catalogs.h"
#include "core/game/scratch_game.h"
#include "core/platform/global_random.h"
#include "test_support.h"

namespace cindermoth {
namespace {

// Serves both as the price at which doubling saturates and as the largest purchase or free-buy
// count tried.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// Keeps the order of the records, so a comparison of two results also compares the order in which
// talents were drawn.
std::vector<std::string> ids_of(const std::vector<Json>& records) {
    std::vector<std::string> out;
    for (const auto& r : records) out.push_back(jtext(r, "id"));
    return out;
}

class TalentsTest : public ::testing::Test {
  protected:
    testing::TempDir dir;
    ScratchGame g{dir.path()};
};

TEST(TalentCatalogs, ShapesAndRuneTableWeights) {
    const auto scratch = catalogs::scratch_talent_catalog();
    const auto poker = catalogs::poker_talent_catalog();
    const auto mahjong = catalogs::mahjong_talent_catalog();
    EXPECT_EQ(scratch.size(), 25u);
    EXPECT_EQ(poker.size(), 43u);
    EXPECT_EQ(mahjong.size(), 27u);
    int64_t never_offered = 0;
    // The set of seen ids starts afresh for each catalog: an id must be unique within its table
    // but may appear in more than one.
    for (const auto* catalog : {&scratch, &poker, &mahjong}) {
        std::set<std::string> seen;
        for (const auto& t : *catalog) {
            const std::string id = jtext(t, "id");
            EXPECT_TRUE(seen.insert(id).second) << id;
            EXPECT_FALSE(jtext(t, "name").empty()) << id;
            EXPECT_FALSE(jtext(t, "desc").empty()) << id;
            // The default of -1 makes a record without a max fail here, whereas an explicit 0
            // passes and is counted as never offered.
            EXPECT_GE(jint(t, "max", -1), 0) << id;
            if (jint(t, "max") == 0) ++never_offered;
        }
    }
    EXPECT_EQ(never_offered, 7);  // all in the square-pattern catalog
    // Shared ids keep their per-table names.
    EXPECT_EQ(jtext(scratch[13], "name"), "镀金拓印层");
    EXPECT_EQ(jtext(mahjong[21], "name"), "镀金纹面");
    EXPECT_EQ(jtext(poker.back(), "id"), "merchant_bonus");

    // The weight groups of the rune table, and 100 for anything else.
    const std::vector<std::pair<int64_t, std::vector<std::string>>> groups = {
        {190, {"poker_face_value", "poker_low_value", "poker_low_revolt", "poker_royal_table"}},
        {155, {"poker_run_stipend", "poker_same_stipend"}},
        {135,
         {"poker_flush", "poker_straight", "poker_long_straight", "poker_chain_pair", "poker_pair",
          "poker_red_black", "poker_red_merge", "poker_black_merge", "merchant_bonus"}},
        {115, {"poker_face_weight", "poker_low_pack", "poker_ace_pack", "poker_gold_cards"}},
        {95, {"poker_straight_growth", "poker_same_growth", "poker_straight_flush_growth"}},
        {100, {"one_weight", "base_value", "", "poker_unknown"}},
    };
    // Counts the ids with a weight of their own: 4 + 2 + 9 + 4 + 3 = 22. The 100 group is left out
    // because it holds the fallback for ids unknown to the rune table. With the 21 mechanisms of
    // weight 45 this accounts for all 43 talents, so a new rune talent without a deliberate weight
    // breaks the sum.
    size_t listed = 0;
    for (const auto& [weight, ids] : groups) {
        for (const auto& id : ids) EXPECT_EQ(catalogs::poker_talent_weight(id), weight) << id;
        if (weight != 100) listed += ids.size();
    }
    // Every other rune talent is a 45-weight mechanism.
    size_t mechanisms = 0;
    for (const auto& t : poker) mechanisms += catalogs::poker_talent_weight(jtext(t, "id")) == 45 ? 1 : 0;
    EXPECT_EQ(listed + mechanisms, poker.size());
    EXPECT_EQ(mechanisms, 21u);
}

// One shop situation and the prices it must give. A zero in an upgrade or discount field leaves
// the key unset, so those cases also cover reading a missing level.
struct PriceCase {
    const char* label;
    const char* mode;
    const char* character;
    int64_t chosen_one;
    int64_t stage_free;
    // Ten percent off per level, capped at 90%. At level 3 the price of 35 becomes 24.5 and is
    // rounded down to 24.
    int64_t meta_discount;
    // Takes a tenth off per level and is added to stage_discount; the cap of 90% applies to the
    // sum.
    int64_t bargain_master;
    // Takes a fifth off per level, so 2 levels here and 2 of bargain_master make 0.6.
    int64_t stage_discount;
    int64_t first_purchase;       // talent_purchases of the first price
    std::vector<int64_t> prices;  // prices of consecutive purchases
};

TEST_F(TalentsTest, PriceSequences) {
    // Paid prices start at 35 and double. "shen_wantang" lowers only the first paid one, to 15,
    // and the next is 70 as usual. The meta and run discounts are applied one after the other with
    // rounding down in between: 35 becomes 24 at 30% off, then 21 at 10% off, while a single step
    // from 35 would give 22. Prices don't fall below 12 unless the buy is free. At 2^57 doublings
    // 35 still fits in 64 bits; one more doubling does not.
    const std::vector<PriceCase> cases = {
        {"digit, no discount", "scratch", "", 0, 0, 0, 0, 0, 0, {0, 35, 70, 140, 280, 560}},
        {"rune, no discount", "poker", "", 0, 0, 0, 0, 0, 0, {35, 70, 140, 280}},
        {"square, no discount", "mahjong", "", 0, 0, 0, 0, 0, 0, {35, 70, 140, 280}},
        {"unknown mode is digit", "", "", 0, 0, 0, 0, 0, 0, {35, 70}},
        {"digit, chosen_one", "scratch", "", 1, 0, 0, 0, 0, 0, {0, 0, 35, 70}},
        {"rune, chosen_one", "poker", "", 1, 0, 0, 0, 0, 0, {0, 35, 70}},
        {"rune, two stage free buys", "poker", "", 0, 2, 0, 0, 0, 0, {0, 0, 35, 70}},
        {"digit, 沈晚棠", "scratch", "shen_wantang", 0, 0, 0, 0, 0, 0, {0, 15, 70, 140}},
        {"rune, 沈晚棠", "poker", "shen_wantang", 0, 0, 0, 0, 0, 0, {15, 70, 140}},
        {"square, 沈晚棠", "mahjong", "shen_wantang", 0, 0, 0, 0, 0, 0, {15, 70, 140}},
        {"rune, meta discount 3", "poker", "", 0, 0, 3, 0, 0, 0, {24, 49, 98, 196}},
        // 0.1 x 2 + 0.2 x 2 comes out a hair over 0.6, so 35 drops to 13.
        {"rune, run discount 0.6", "poker", "", 0, 0, 0, 2, 2, 0, {13, 27, 55}},
        {"rune, run discount 90% floors at 12", "poker", "", 0, 0, 0, 9, 0, 0, {12, 12, 13, 27}},
        {"rune, run discount beyond 90% is capped", "poker", "", 0, 0, 0, 5, 5, 0, {12, 12, 13, 27}},
        {"rune, both discounts multiply", "poker", "", 0, 0, 3, 1, 0, 0, {21, 44, 88}},
        {"rune, meta discount capped at 90%", "poker", "", 0, 0, 12, 0, 0, 0, {12, 12, 13}},
        // Far into a stage the doubling leaves the 64-bit range: it saturates.
        {"rune, 2^57 still exact", "poker", "", 0, 0, 0, 0, 0, 57, {5044031582654955520, kMax, kMax}},
        {"rune, huge counts saturate", "poker", "", 0, 0, 0, 0, 0, 1000000, {kMax, kMax}},
        {"rune, saturated then discounted", "poker", "", 0, 0, 0, 5, 0, 1000000, {4611686018427387904}},
        {"digit, largest count", "scratch", "shen_wantang", 0, 0, 0, 0, 0, kMax, {kMax}},
        {"free buys beyond any count", "poker", "", kMax, kMax, 0, 0, 0, kMax - 1, {0}},
        {"negative count while free", "poker", "", 0, 0, 0, 0, 0, -5, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        g.game_mode = c.mode;
        g.selected_character_id = c.character;
        g.upgrade_levels.clear();
        g.stage_talent_upgrades.clear();
        g.meta_upgrades.clear();
        if (c.chosen_one) g.upgrade_levels.set("chosen_one", c.chosen_one);
        if (c.bargain_master) g.upgrade_levels.set("bargain_master", c.bargain_master);
        if (c.stage_free) g.stage_talent_upgrades.set("stage_free_talent_buys", c.stage_free);
        if (c.stage_discount) g.stage_talent_upgrades.set("talent_price_discount", c.stage_discount);
        if (c.meta_discount) g.meta_upgrades.set("talent_discount", c.meta_discount);
        std::vector<int64_t> got;
        for (size_t i = 0; i < c.prices.size(); ++i) {
            // The two cases that start at or next to kMax list a single price, because counting
            // further up would overflow the signed sum.
            g.talent_purchases = c.first_purchase + static_cast<int64_t>(i);
            got.push_back(g._talent_cost());
        }
        EXPECT_EQ(got, c.prices);
    }
}

TEST_F(TalentsTest, PriceNeverFallsAsPurchasesGrow) {
    for (const char* mode : {"scratch", "poker"}) {
        g.game_mode = mode;
        g.meta_upgrades.set("talent_discount", 2);
        g.upgrade_levels.set("bargain_master", 1);
        int64_t last = 0;
        for (int64_t n = 0; n < 200; ++n) {
            g.talent_purchases = n;
            const int64_t price = g._talent_cost();
            EXPECT_GE(price, last) << mode << " purchase " << n;
            last = price;
        }
        // Proves that the loop really reached saturation. With 20% and 10% off, the saturated
        // price is about 0.72 x 2^63, which is still above 2^62.
        EXPECT_GT(last, int64_t{1} << 62);
    }
}

// A run state where some talents are at their max, others part-way.
void level_up(ScratchGame& g, const std::vector<Json>& catalog, int64_t every) {
    // Sorts the catalog into groups by position. With every = 3, entries 0, 3, 6 are at their max,
    // entries 1, 4, 7 one level below it, and the rest have no level at all.
    g.upgrade_levels.clear();
    for (size_t i = 0; i < catalog.size(); ++i) {
        const std::string id = jtext(catalog[i], "id");
        if (i % every == 0)
            g.upgrade_levels.set(id, jint(catalog[i], "max"));
        else if (i % every == 1)
            g.upgrade_levels.set(id, jint(catalog[i], "max") - 1);
    }
}

TEST_F(TalentsTest, OffersNeverRepeatAndNeverOfferAMaxedTalent) {
    // Both generators are seeded because the loop covers the rune table as well as the modes that
    // draw from the global generator.
    seed_global_random(7);
    g.rng.set_seed(11);
    for (const char* mode : {"scratch", "poker", "mahjong"}) {
        g.game_mode = mode;
        for (int64_t chosen = 0; chosen <= 2; ++chosen) {
            level_up(g, g._talent_catalog(), 3);
            if (chosen) g.upgrade_levels.set("chosen_one", chosen);
            // Taken after chosen_one is set, since that level may itself change which talents are
            // available.
            const auto available = g._available_talents();
            for (int trial = 0; trial < 150; ++trial) {
                const auto offers = g._roll_talent_options();
                // Each chosen_one level adds one offer to the usual three, but never more than
                // there are talents left. The assertion stops the test at the first wrong size
                // instead of repeating the failure over 150 trials.
                ASSERT_EQ(offers.size(), std::min<size_t>(3 + chosen, available.size())) << mode;
                std::set<std::string> seen;
                for (const auto& t : offers) {
                    const std::string id = jtext(t, "id");
                    EXPECT_TRUE(seen.insert(id).second) << mode << " repeats " << id;
                    EXPECT_LT(g.upgrade_levels.get(id), jint(t, "max")) << mode << " offers maxed " << id;
                    EXPECT_GT(jint(t, "max"), 0) << id;
                }
            }
        }
    }
}

TEST_F(TalentsTest, AvailabilityFollowsLevelsAndMax) {
    g.game_mode = "mahjong";
    // Story-only talents are never offered, whatever their level.
    g.upgrade_levels.set("mahjong_wind_any_triplet", -3);
    // The level of -3 above lies below a max of 0 and 2 lies over it, and neither may be offered.
    // A plain comparison of level and max would let the first one through.
    g.upgrade_levels.set("story_loan_blacklist", 2);
    auto available = ids_of(g._available_talents());
    // The square table has 27 talents, of which the 7 with a max of 0 drop out.
    EXPECT_EQ(available.size(), 20u);
    for (const char* id : {"mahjong_wind_any_triplet", "story_loan_blacklist", "gu_yan_old_ledger_winds"}) {
        EXPECT_EQ(std::count(available.begin(), available.end(), id), 0) << id;
    }
    // A shared id's level comes from wherever it was granted.
    g.upgrade_levels.set("base_value", 5);
    available = ids_of(g._available_talents());
    EXPECT_EQ(std::count(available.begin(), available.end(), "base_value"), 0);

    // All at max: nothing on offer and nothing rolled.
    g.game_mode = "poker";
    for (const auto& t : g._poker_talent_catalog()) g.upgrade_levels.set(jtext(t, "id"), jint(t, "max"));
    EXPECT_TRUE(g._available_talents().empty());
    EXPECT_TRUE(g._roll_talent_options().empty());
    // An empty list has no valid index, so callers must check for -1 before using the result.
    EXPECT_EQ(g._weighted_talent_index({}), -1);

    // Two left: two offers, each once.
    g.upgrade_levels.set("poker_flush", 3);
    g.upgrade_levels.set("poker_all_in", 0);
    for (int trial = 0; trial < 20; ++trial) {
        auto offers = ids_of(g._roll_talent_options());
        // The order of the two offers is random, so they are sorted before the comparison.
        std::sort(offers.begin(), offers.end());
        EXPECT_EQ(offers, (std::vector<std::string>{"poker_all_in", "poker_flush"}));
    }
}

TEST_F(TalentsTest, RuneTableDrawFollowsTheRunSeedOthersLeaveItAlone) {
    g.game_mode = "poker";
    g.rng.set_seed(2024);
    const uint64_t start = g.rng.state();
    const auto first = ids_of(g._roll_talent_options());
    const uint64_t after = g.rng.state();
    EXPECT_NE(after, start);
    // Going back to the saved state must repeat both the offers and the state after them. A draw
    // from any other source on the rune table would break this.
    g.rng.set_state(start);
    EXPECT_EQ(ids_of(g._roll_talent_options()), first);
    EXPECT_EQ(g.rng.state(), after);

    // Pinned: a change in the order or number of draws shows here at once.
    g.rng.set_seed(1);
    EXPECT_EQ(ids_of(g._roll_talent_options()),
              (std::vector<std::string>{"poker_long_straight", "poker_gap_straight", "poker_flush"}));

    // Off the rune table the run's generator is not touched.
    for (const char* mode : {"scratch", "mahjong", "unknown"}) {
        g.game_mode = mode;
        const uint64_t before = g.rng.state();
        // Three offers are made even in an unknown mode, so the unchanged state below isn't just
        // the result of nothing having been rolled.
        EXPECT_EQ(g._roll_talent_options().size(), 3u);
        EXPECT_EQ(g.rng.state(), before) << mode;
    }
}

TEST_F(TalentsTest, WeightedPickLeansByWeight) {
    g.game_mode = "poker";
    g.rng.set_seed(99);
    const std::vector<Json> options = {Json{{"id", "poker_face_value"}}, Json{{"id", "poker_all_in"}},
                                       Json{{"id", "poker_same_growth"}}};
    int64_t counts[3] = {0, 0, 0};
    const int trials = 33000;
    // The list is never empty here, so the index is always 0, 1 or 2 and can be used on counts
    // directly. At 33000 draws the standard deviation of a share is below 0.003, which leaves the
    // tolerance of 0.015 ample room.
    for (int i = 0; i < trials; ++i) ++counts[g._weighted_talent_index(options)];
    // 190 : 45 : 95 of 330.
    EXPECT_NEAR(counts[0] / double(trials), 190.0 / 330.0, 0.015);
    EXPECT_NEAR(counts[1] / double(trials), 45.0 / 330.0, 0.015);
    EXPECT_NEAR(counts[2] / double(trials), 95.0 / 330.0, 0.015);
    // Elsewhere every talent weighs the same.
    g.game_mode = "scratch";
    // The same record weighs 190 on the rune table, so the weight depends on the mode as well as
    // on the id.
    EXPECT_EQ(g._talent_roll_weight(options[0]), 100);
}

TEST(TalentLore, OwnLinesAndGenericFallbacks) {
    const std::string poker_generic = story_text::generic_talent_lore("poker");
    const std::string mahjong_generic = story_text::generic_talent_lore("mahjong");
    const std::string digit_generic = story_text::generic_talent_lore("scratch");
    EXPECT_NE(poker_generic, mahjong_generic);
    EXPECT_NE(poker_generic, digit_generic);
    // A mode that isn't known gets the digit table's generic line rather than an empty one.
    EXPECT_EQ(story_text::generic_talent_lore("anything"), digit_generic);

    struct Case {
        Json talent;
        const char* mode;
        std::string expected;
    };
    // The fallback must hold for a known id without a line of its own, for a missing or empty id,
    // for an id that only begins like a known one, and for an id that isn't a string.
    const std::vector<Case> cases = {
        {Json{{"id", "poker_red_merge"}}, "poker", poker_generic},
        {Json{{"id", "poker_black_merge"}}, "poker", poker_generic},
        {Json{{"name", "无名"}}, "scratch", digit_generic},
        {Json{{"id", ""}}, "mahjong", mahjong_generic},
        {Json{{"id", "poker_flush_extra"}}, "poker", poker_generic},  // exact ids only
        {Json{{"id", 7}}, "mahjong", mahjong_generic},
    };
    for (const auto& c : cases)
        EXPECT_EQ(story_text::talent_lore_text(c.talent, c.mode), c.expected) << c.talent;

    // One table for every mode: base_value on the square table keeps its own line.
    const std::string base = story_text::talent_lore_text(Json{{"id", "base_value"}}, "mahjong");
    EXPECT_NE(base, mahjong_generic);
    EXPECT_EQ(base, story_text::talent_lore_text(Json{{"id", "base_value"}}, "scratch"));

    // Every talent the shops can offer has its own line but the two merges.
    std::set<std::string> lines;
    for (const auto& catalog : {catalogs::scratch_talent_catalog(), catalogs::poker_talent_catalog(),
                                catalogs::mahjong_talent_catalog()}) {
        for (const auto& t : catalog) {
            const std::string id = jtext(t, "id");
            if (id == "poker_red_merge" || id == "poker_black_merge") continue;
            // The mode is fixed to "poker" for all three catalogs, so a talent without its own
            // line would return poker_generic and be caught by the comparison below.
            const std::string line = story_text::talent_lore_text(t, "poker");
            EXPECT_FALSE(line.empty()) << id;
            EXPECT_NE(line, poker_generic) << id;
            // Ids shared between tables pass here twice with the same line and count once. The set
            // would come out smaller than 91 if two different ids had the same text.
            lines.insert(line);
        }
    }
    EXPECT_EQ(lines.size(), 91u);  // 93 distinct ids less the two merges, no line shared
}

TEST_F(TalentsTest, LoreFollowsTheCurrentMode) {
    // A talent without its own line is used on purpose, because only the generic text reveals
    // which mode was passed on.
    const Json merge{{"id", "poker_red_merge"}, {"name", "红色同花"}};
    g.game_mode = "mahjong";
    EXPECT_EQ(g._talent_lore_text(merge), story_text::generic_talent_lore("mahjong"));
    g.game_mode = "poker";
    EXPECT_EQ(g._talent_lore_text(merge), story_text::generic_talent_lore("poker"));
}

// Off the rune table the offer shuffles pointers into the catalog; it must
// draw what shuffling the copied records drew, for any source state and any
// number of talents already maxed.
TEST_F(TalentsTest, OffersOffTheRuneTableAreTheShuffledCopiesFirstFew) {
    for (const char* mode : {"scratch", "mahjong"}) {
        g.game_mode = mode;
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            g.upgrade_levels.clear();
            // Levels have just been cleared, so this holds every talent of the mode that can be
            // offered at all. The stride below is 1 to 4: seed 4 maxes each of them, seed 5 every
            // second one.
            const std::vector<Json> all = g._available_talents();
            // Some talents at their maximum, some wanting more than three offers.
            for (std::size_t i = 0; i < all.size(); i += 1 + seed % 4)
                g.upgrade_levels.set(jtext(all[i], "id"), jint(all[i], "max"));
            // Set after the loop so that it overrides any max given there. It raises the number of
            // offers to between 3 and 5, the same 3 + seed % 3 used for the cut below.
            g.upgrade_levels.set("chosen_one", static_cast<int64_t>(seed % 3));
            std::vector<Json> copies = g._available_talents();
            EXPECT_EQ(g._has_available_talent(), !copies.empty());
            // The generator is seeded twice with the same value, so the reference shuffle and the
            // game's roll begin from the same state. The whole list is shuffled before it is cut:
            // shuffling only the part that is kept would draw differently.
            seed_global_random(seed);
            global_shuffle(copies);
            copies.resize(std::min<std::size_t>(copies.size(), 3 + static_cast<std::size_t>(seed % 3)));
            seed_global_random(seed);
            EXPECT_EQ(g._roll_talent_options(), copies) << mode << " seed " << seed;
        }
    }
}

}  // namespace
}  // namespace cindermoth
