/*
 * Checks how between-round events that cost the player are scored, weighted and drawn.
 * _event_pressure_score rates an event's choices, and _difficulty_adjust_event_weight turns cost,
 * event id and selected difficulty into a weight. The pool mixes ordinary events weighted this way
 * with pressure events whose weights are already set per difficulty. Mode, round and round limit
 * are shared state that tests overwrite before they ask for a catalog. Comparing two draws also
 * needs both random sources put back to the same state.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/data/event_catalog.h"
#include "core/data/events.h"
#include "core/game/scratch_game.h"
#include "core/platform/global_random.h"
#include "test_support.h"

namespace cindermoth {
namespace {

// Only the first choice carries the given effects; the second is free, so a score comes from one
// place. With weight 0 the key is left out and the event falls back to the default of 100.
Json record(const std::string& id, const char* effects, int64_t weight = 0) {
    Json e = Json{{"id", id}, {"title", "灯下"}, {"desc", "有人招手。"}};
    if (weight > 0) e["weight"] = weight;
    e["choices"] =
        Json::array({Json{{"text", "应下"}, {"result", "照办。"}, {"effects", Json::parse(effects)}},
                     Json{{"text", "离开"}, {"result", "无事。"}, {"effects", Json::object()}}});
    return e;
}

class PressureEvents : public ::testing::Test {
  protected:
    testing::TempDir dir;
    ScratchGame g{dir.path()};

    void SetUp() override {
        g.game_mode = "scratch";
        g.selected_character_id = "";
        // Round 6 of 20 is well before the late event, which with this limit starts at round 15.
        g.round_index = 6;
        g.run_round_limit = 20;
    }
    std::vector<std::pair<std::string, int64_t>> pressure_ids_and_weights() const {
        std::vector<std::pair<std::string, int64_t>> out;
        for (const Json& e : g._difficulty_pressure_event_catalog())
            out.emplace_back(jtext(e, "id"), jint(e, "weight", -1));
        return out;
    }
};

TEST_F(PressureEvents, ScoreCountsEachCostlyChoice) {
    struct Case {
        const char* effects;
        int64_t score;
    };
    // The kind of cost matters, not its size: lost gold gives 1, more debt 2, a loan or a shorter
    // run 2, and the story_ upgrades here 3 at level 1 or 2. A loan and a shorter run together
    // still give 2, while the last row adds up 1 + 2 + 3 = 6. Gains and reduced debt give 0.
    for (const Case& c :
         {Case{R"({})", 0}, Case{R"({"gold": 30, "debt_extra": -20})", 0}, Case{R"({"gold": -1})", 1},
          Case{R"({"debt_extra": 5})", 2}, Case{R"({"loan": 80})", 2}, Case{R"({"round_limit": -1})", 2},
          Case{R"({"loan": 80, "round_limit": -1})", 2},
          Case{R"({"upgrade": {"story_loan_blacklist": 1}})", 3},
          Case{R"({"gold": -10, "debt_extra": 10, "upgrade": {"story_merchant_blackmark": 2}})", 6}}) {
        EXPECT_EQ(g._event_pressure_score(record("x", c.effects)), c.score) << c.effects;
    }
    // Choices add up; an entry that is not a choice counts for nothing.
    Json two = record("x", R"({"gold": -5})");
    // The first choice gives 1 for lost gold and this one 2 for debt; the string pushed next is
    // skipped, which leaves 3.
    two["choices"][1]["effects"] = Json::parse(R"({"debt_extra": 40})");
    two["choices"].push_back("not a choice");
    EXPECT_EQ(g._event_pressure_score(two), 3);
}

TEST_F(PressureEvents, WeightsShiftWithDifficulty) {
    const Json calm = record("calm", R"({"gold": 10})");
    const Json costly = record("costly", R"({"gold": -20})");
    Json stall = record("travelling_merchant_random", R"({"gold": -30})", 135);
    const Json small = record("small", R"({"debt_extra": 10})", 5);
    struct Case {
        const char* difficulty;
        int64_t calm, costly, stall, small;
    };
    // calm and costly start from 100, so their columns read as percentages: harmless events drop
    // from 100 to 76 while costly ones climb from 82 to 195. The stall is told by its id and rises
    // far less. On easy it is 135 x 0.82 = 110.7, rounded to 111, and small's 5 is lifted to the
    // floor of 8.
    for (const Case& c : {Case{"easy", 100, 82, 111, 8}, Case{"normal", 92, 110, 122, 8},
                          Case{"hard", 84, 145, 122, 8}, Case{"nightmare", 76, 195, 119, 10}}) {
        g.selected_difficulty = c.difficulty;
        EXPECT_EQ(jint(g._difficulty_adjust_event_weight(calm), "weight"), c.calm) << c.difficulty;
        EXPECT_EQ(jint(g._difficulty_adjust_event_weight(costly), "weight"), c.costly) << c.difficulty;
        EXPECT_EQ(jint(g._difficulty_adjust_event_weight(stall), "weight"), c.stall) << c.difficulty;
        EXPECT_EQ(jint(g._difficulty_adjust_event_weight(small), "weight"), c.small) << c.difficulty;
    }
    // The given record is left as it was.
    EXPECT_FALSE(calm.contains("weight"));
    // A pressure-free stall on the hardest table: 135 x 0.45 x 0.76, never under the floor.
    g.selected_difficulty = "nightmare";
    EXPECT_EQ(jint(g._difficulty_adjust_event_weight(record("item_merchant_x", "{}", 135)), "weight"), 46);
    // 9 x 0.45 x 0.76 is about 3.1, so the floor of 8 applies.
    EXPECT_EQ(jint(g._difficulty_adjust_event_weight(record("item_merchant_x", "{}", 9)), "weight"), 8);
}

TEST_F(PressureEvents, CatalogOpensFromNormalAndRingsLate) {
    using List = std::vector<std::pair<std::string, int64_t>>;
    struct Case {
        const char* difficulty;
        int64_t round, limit;
        List expected;
    };
    // The rows bracket the start of the late event. With limits of 20 and 30 it appears five
    // rounds before the limit, at 15 and 25 but not at 14 or 24. With a limit of 14 it waits for
    // round 12 and is still absent at 11. Order is compared too, and the late event comes last.
    const std::vector<Case> cases = {
        {"easy", 19, 20, {}},
        {"normal", 14, 20, {{"difficulty_house_audit", 85}}},
        {"normal", 15, 20, {{"difficulty_house_audit", 85}, {"difficulty_late_pressure", 130}}},
        {"hard",
         11,
         14,
         {{"difficulty_house_audit", 105},
          {"difficulty_black_umbrella_patrol", 140},
          {"difficulty_sealed_table", 120}}},
        {"hard",
         25,
         30,
         {{"difficulty_house_audit", 105},
          {"difficulty_black_umbrella_patrol", 140},
          {"difficulty_sealed_table", 120},
          {"difficulty_late_pressure", 165}}},
        {"nightmare",
         24,
         30,
         {{"difficulty_house_audit", 125},
          {"difficulty_black_umbrella_patrol", 165},
          {"difficulty_sealed_table", 140},
          {"difficulty_nightmare_cut", 135}}},
        {"nightmare",
         12,
         14,
         {{"difficulty_house_audit", 125},
          {"difficulty_black_umbrella_patrol", 165},
          {"difficulty_sealed_table", 140},
          {"difficulty_nightmare_cut", 135},
          {"difficulty_late_pressure", 200}}},
    };
    for (const Case& c : cases) {
        g.selected_difficulty = c.difficulty;
        g.round_index = c.round;
        g.run_round_limit = c.limit;
        EXPECT_EQ(pressure_ids_and_weights(), c.expected) << c.difficulty << " round " << c.round;
    }
}

TEST_F(PressureEvents, LateStallingCostRisesWithRankAndIsNamed) {
    struct Case {
        int64_t rank, stall;
    };
    for (const Case& c : {Case{1, 70}, Case{2, 95}, Case{3, 120}}) {
        const std::vector<Json> all = events::difficulty_pressure_event_catalog(c.rank, true);
        const Json& bell = all.back();
        ASSERT_EQ(jtext(bell, "id"), "difficulty_late_pressure");
        const Json stall = jarray(bell, "choices").at(1);
        EXPECT_EQ(stall["effects"], (Json{{"debt_extra", c.stall}}));
        // The amount stands in the result text as well as in the effect, so changing one without
        // the other fails here.
        EXPECT_NE(jtext(stall, "result").find(std::to_string(c.stall)), std::string::npos);
    }
}

TEST_F(PressureEvents, AcceptingTheSealedTableNeverEndsTheStageBehindThePlayer) {
    Json sealing;
    for (const Json& e : events::difficulty_pressure_event_catalog(2, false))
        if (jtext(e, "id") == "difficulty_sealed_table") sealing = jarray(e, "choices").at(1);
    // If the event were missing, sealing would still be null and this would stop the test before
    // the loop.
    ASSERT_EQ(sealing["effects"], (Json{{"round_limit", -1}}));
    struct Case {
        int64_t round, limit, after;
    };
    // The limit drops by one but not below the current round: at round 19 it goes from 20 to 19,
    // while at round 20 it stays 20.
    for (const Case& c : {Case{10, 20, 19}, Case{19, 20, 19}, Case{20, 20, 20}}) {
        g.round_index = c.round;
        g.run_round_limit = c.limit;
        g._apply_between_round_event_effects(sealing);
        EXPECT_EQ(g.run_round_limit, c.after) << "round " << c.round;
    }
}

TEST_F(PressureEvents, ThePoolAddsPressureEventsUnadjusted) {
    auto pool_weights = [&] {
        std::vector<std::pair<std::string, int64_t>> out;
        for (const Json& e : g._between_round_event_catalog())
            out.emplace_back(jtext(e, "id"), jint(e, "weight", 100));
        return out;
    };
    auto weight_of = [](const std::vector<std::pair<std::string, int64_t>>& pool, const std::string& id) {
        for (const auto& [pid, w] : pool)
            if (pid == id) return w;
        return int64_t{-1};
    };
    g.selected_difficulty = "easy";
    auto easy = pool_weights();
    EXPECT_EQ(weight_of(easy, "difficulty_house_audit"), -1);
    EXPECT_EQ(weight_of(easy, "old_chips"), 82);      // adds debt: pressure
    EXPECT_EQ(weight_of(easy, "lucky_receipt"), 90);  // pure help keeps its weight on easy

    g.selected_difficulty = "hard";
    auto hard = pool_weights();
    // 105 and 140 are the catalog's own weights for hard, so the pool has not scaled these events
    // a second time.
    EXPECT_EQ(weight_of(hard, "difficulty_house_audit"), 105);
    EXPECT_EQ(weight_of(hard, "difficulty_black_umbrella_patrol"), 140);
    EXPECT_EQ(weight_of(hard, "old_chips"), 145);
    // 90 x 0.84 = 75.6, rounded to 76: the same hard factor that takes calm from 100 to 84.
    EXPECT_EQ(weight_of(hard, "lucky_receipt"), 76);

    // Every pressure choice means something at the square-pattern table too.
    g.selected_difficulty = "nightmare";
    g.game_mode = "mahjong";
    g.round_index = 16;
    for (const Json& e : g._difficulty_pressure_event_catalog())
        EXPECT_EQ(events::sanitize_event_for_mode(e, "mahjong"), e) << jtext(e, "id");
    EXPECT_EQ(weight_of(pool_weights(), "difficulty_late_pressure"), 200);
}

// The pool points at the shared catalog's records instead of copying them;
// what it hands out, and what a draw from it takes, is the reweighted copy.
TEST_F(PressureEvents, ThePoolDrawsWhatItsCopiesWouldDraw) {
    for (const char* mode : {"scratch", "poker", "mahjong"}) {
        for (const char* difficulty : {"easy", "normal", "hard", "nightmare"}) {
            g.game_mode = mode;
            g.selected_difficulty = difficulty;
            for (int64_t round : {2, 9, 30}) {
                g.round_index = round;
                // The stall's stock comes from the process-wide source.
                const uint64_t seed = 0x9E3779B97F4A7C15ULL * static_cast<uint64_t>(round);
                // Both sources are seeded because building the pool may draw from either one.
                g.rng.set_state(seed);
                seed_global_random(seed);
                const Rng start = g.rng;
                const ScratchGame::EventPool pool = g._between_round_event_pool();
                const Rng built = g.rng;
                const Json drawn = g._pick_weighted_pool_event(pool);
                const uint64_t after = g.rng.state();

                // Rewinds to the state before the first build. Without reseeding the global source
                // too, the stall's stock could differ and the copies would not match.
                g.rng = start;
                seed_global_random(seed);
                const std::vector<Json> copies = g._between_round_event_catalog();
                // Both ways of building must leave the generator in the same state, otherwise the
                // two draws would start from different points.
                ASSERT_EQ(g.rng.state(), built.state());
                ASSERT_EQ(copies.size(), pool.size());
                for (std::size_t i = 0; i < pool.size(); ++i) {
                    // Entries marked with weight go through the adjustment; the others are handed
                    // out as they stand.
                    const Json expected =
                        pool.entries[i].weight ? g._difficulty_adjust_event_weight(pool[i]) : pool[i];
                    EXPECT_EQ(copies[i], expected) << mode << " " << difficulty << " " << i;
                }
                EXPECT_EQ(g._pick_weighted_event(copies), drawn) << mode << " " << difficulty;
                // An equal end state means both draws used the same randomness, so what the run
                // draws next does not depend on the path taken.
                EXPECT_EQ(g.rng.state(), after);
            }
        }
    }
}

}  // namespace
}  // namespace cindermoth
