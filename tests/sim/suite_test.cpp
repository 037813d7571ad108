// Whole runs, the summary of a suite, the threaded runner and its command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "sim/difficulty_fast_sim.h"
#include "sim/sim_runner.h"

namespace cindermoth {
namespace {

using RunResult = DifficultyFastSim::RunResult;

// An empty reason stands for a full clear, so the two fields cannot disagree. Fields not set here
// keep their defaults.
RunResult result_of(int64_t stages, const std::string& reason, int64_t gold = 0, int64_t rounds = 1) {
    RunResult r;
    r.completed_stage_count = stages;
    r.fail_reason = reason;
    r.full_clear = reason.empty();
    r.final_gold = gold;
    r.rounds_played = rounds;
    r.character = "gu_yan";
    return r;
}

TEST(SuiteSeeds, TrialsRotateSeedsAndCharacters) {
    const DifficultyFastSim sim;
    struct Case {
        int64_t difficulty, profile, trial;
        int64_t seed;
        std::string character;
    };
    // The seed is 910000 + 10000 * difficulty + 1000 * profile + 61 * trial, so the last case
    // gives 910000 + 30000 + 1000 + 366 = 941366. The character depends on the trial alone and
    // fits a cycle of four: trial 5 lands on place 1 and trial 6 on place 2.
    const std::vector<Case> cases = {
        {0, 0, 0, 910000, "gu_yan"},
        {0, 0, 5, 910000 + 61 * 5, "qin_jiu"},
        {2, 2, 3, 910000 + 10000 * 2 + 1000 * 2 + 61 * 3, "luo_banxian"},
        {3, 1, 6, 910000 + 30000 + 1000 + 366, "shen_wantang"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DifficultyFastSim::suite_seed(c.difficulty, c.profile, c.trial), c.seed);
        EXPECT_EQ(sim.suite_character(c.trial), c.character);
    }
}

// Each stage rate counts the runs that completed at least that many stages. With 0, 1, 3 and 2
// stages, three of four runs pass the first (0.75) and two pass the second (0.5). Gold averages
// (100 + 300 + 900 + 0) / 4 = 325 and rounds (20 + 30 + 70 + 120) / 4 = 60.
TEST(SuiteSummary, AbsorbsRunsIntoRatesAndAverages) {
    DifficultyFastSim::Summary cell;
    cell.absorb(result_of(0, "debt", 100, 20));  // failed in the first stage: in no stage rate
    cell.absorb(result_of(1, "gold", 300, 30));
    cell.absorb(result_of(3, "", 900, 70));
    cell.absorb(result_of(2, "loop", 0, 120));
    const Json out = cell.finish();
    EXPECT_EQ(jint(out, "runs"), 4);
    EXPECT_DOUBLE_EQ(jreal(out, "stage1_rate"), 0.75);
    EXPECT_DOUBLE_EQ(jreal(out, "stage2_rate"), 0.5);
    EXPECT_DOUBLE_EQ(jreal(out, "full_rate"), 0.25);
    EXPECT_EQ(jint(out, "fail_debt"), 1);
    EXPECT_EQ(jint(out, "fail_gold"), 1);
    // The reason "loop" is neither debt nor gold, so it falls into the remaining count.
    EXPECT_EQ(jint(out, "fail_other"), 1);
    EXPECT_DOUBLE_EQ(jreal(out, "avg_final_gold"), 325.0);
    EXPECT_DOUBLE_EQ(jreal(out, "avg_rounds"), 60.0);
    // Four runs went in, but just the first two are kept as samples, in the order they were
    // absorbed.
    ASSERT_EQ(jarray(out, "samples").size(), 2u);
    EXPECT_EQ(jarray(out, "samples")[0], result_of(0, "debt", 100, 20).to_json());
    EXPECT_EQ(jarray(out, "samples")[1], result_of(1, "gold", 300, 30).to_json());
}

// With a count of one, the zero totals divide to 0.0; dividing by zero runs would give NaN
// instead.
TEST(SuiteSummary, AnEmptyCellReadsAsOneRunOfZeros) {
    const Json out = DifficultyFastSim::Summary{}.finish();
    EXPECT_EQ(jint(out, "runs"), 1);
    for (const char* key : {"stage1_rate", "stage2_rate", "full_rate", "avg_final_gold", "avg_loan",
                            "avg_stage_points", "avg_talents", "avg_rounds"}) {
        // Stops the test on a missing key, because out is const and the lookups below cannot add
        // one.
        ASSERT_TRUE(out.contains(key)) << key;
        // A zero must still be stored as a floating-point number, so that readers find the same
        // type in empty and filled cells.
        EXPECT_TRUE(out[key].is_number_float()) << key;
        EXPECT_EQ(out[key].get<double>(), 0.0) << key;
    }
    EXPECT_TRUE(jarray(out, "samples").empty());
}

class RunTest : public ::testing::Test {
  protected:
    // Declared before game, which takes its path. Members are destroyed in reverse order, so the
    // game is gone before its folder is removed.
    sim::SimStore store;
    ScratchGame game{store.path()};
    DifficultyFastSim sim;
    void SetUp() override {
        game._load_progress();
        sim.global_seed = 77;
    }
};

TEST_F(RunTest, ARunPlaysToAnEndAndReportsIt) {
    struct Case {
        std::string difficulty, profile, character;
        int64_t seed;
    };
    const std::vector<Case> cases = {
        {"easy", "cautious", "gu_yan", 910000},          {"normal", "greedy", "qin_jiu", 921061},
        {"nightmare", "normal", "shen_wantang", 941183}, {"easy", "greedy", "luo_banxian", 912244},
        {"hard", "normal", "nobody_at_all", 930001},  // no such character: the run still plays
    };
    // Majors are checked against the game's own catalog, so a change to the catalog needs no
    // change here.
    std::set<std::string> majors;
    for (const auto& m : game._major_talent_catalog()) majors.insert(jtext(m, "id"));
    for (const auto& c : cases) {
        // One game object plays all the cases in turn, so state carried over from one run would
        // show in the next.
        const RunResult r = sim.run_single(game, c.difficulty, c.profile, c.character, c.seed);
        const std::string label = c.difficulty + " " + c.profile + " " + std::to_string(c.seed);
        // Debt, gold or a full clear are the accepted ends. Any other reason, such as "loop",
        // fails the test.
        EXPECT_TRUE(r.fail_reason.empty() || r.fail_reason == "debt" || r.fail_reason == "gold")
            << label << ": " << r.fail_reason;
        EXPECT_GE(r.rounds_played, 1) << label;
        EXPECT_LE(r.rounds_played, DifficultyFastSim::MAX_PASSES) << label;
        EXPECT_EQ(r.full_clear, r.fail_reason.empty()) << label;
        // Checked both ways: a cleared run has completed exactly three stages, and a failed run
        // must report another number.
        EXPECT_EQ(r.full_clear, r.completed_stage_count == 3) << label;
        if (r.full_clear) {
            EXPECT_EQ(r.game_mode, "mahjong") << label;
        }
        // The report is compared with the game as the run left it, so run_single must not reset
        // the game after filling in the result.
        EXPECT_EQ(r.game_mode, game.game_mode) << label;
        EXPECT_EQ(r.round, game.round_index) << label;
        EXPECT_EQ(r.final_gold, game.gold) << label;
        // An unknown character is reported as an empty name, not as the name that was asked for.
        EXPECT_EQ(r.character, c.character == "nobody_at_all" ? "" : c.character) << label;
        EXPECT_TRUE(majors.count(r.major)) << label << ": " << r.major;
        EXPECT_GE(r.stage_points_gained, 0) << label;
        // Runs start afresh: nothing of the last run's stage is left over.
        EXPECT_TRUE(game.meta_upgrades.empty()) << label;
    }
}

TEST_F(RunTest, TheSameSeedPlaysTheSameRun) {
    const RunResult first = sim.run_single(game, "normal", "normal", "qin_jiu", 921305);
    // Differs in difficulty, profile, character and seed, so random or game state that leaked
    // between runs would be likely to change the repeat.
    sim.run_single(game, "hard", "greedy", "gu_yan", 932183);  // something else in between
    const RunResult again = sim.run_single(game, "normal", "normal", "qin_jiu", 921305);
    EXPECT_EQ(first, again) << first.to_json().dump() << "\n" << again.to_json().dump();

    // A second game object with a history of its own agrees too.
    sim::SimStore other_store;
    // Its own store keeps this game from reading progress saved by the fixture's game.
    ScratchGame other{other_store.path()};
    other._load_progress();
    DifficultyFastSim other_sim;
    // Must equal the value from SetUp, or the two simulators would not start from the same
    // settings.
    other_sim.global_seed = 77;
    EXPECT_EQ(other_sim.run_single(other, "normal", "normal", "qin_jiu", 921305), first);
}

// With no trials nothing is played, and each cell is the empty summary, which is why its run count
// reads 1.
TEST_F(RunTest, AnEmptySuiteHasEveryCellInOrder) {
    const Json suite = sim.run_suite(game, 0);
    std::vector<std::string> difficulties;
    for (const auto& [difficulty, cells] : suite.items()) {
        difficulties.push_back(difficulty);
        std::vector<std::string> profiles;
        for (const auto& [profile, summary] : cells.items()) {
            profiles.push_back(profile);
            EXPECT_EQ(jint(summary, "runs"), 1);
        }
        // Comparing whole lists catches a missing, an extra or a misplaced cell. It relies on
        // items() giving the cells in the order of the simulator's own lists.
        EXPECT_EQ(profiles, sim.profiles);
    }
    EXPECT_EQ(difficulties, sim.difficulty_ids);
}

TEST(ThreadedSuite, ThreadsAgreeAndEveryCellKeepsBothSamples) {
    sim::SuiteOptions options;
    options.trials = 2;
    options.seed = 11;
    options.threads = 4;
    // Each suite gets a store of its own, so the second run cannot pick up progress saved by the
    // first.
    const sim::SimStore store;
    const Json four = sim::run_suite(options, store.path());
    options.threads = 2;
    const sim::SimStore store2;
    const Json two = sim::run_suite(options, store2.path());
    EXPECT_EQ(four, two);

    // Plays nothing; it just supplies the lists of difficulties and profiles.
    const DifficultyFastSim names;
    for (const std::string& difficulty : names.difficulty_ids) {
        for (const std::string& profile : names.profiles) {
            const Json cell = four[difficulty][profile];
            EXPECT_EQ(jint(cell, "runs"), 2) << difficulty << " " << profile;
            const Json samples = jarray(cell, "samples");
            ASSERT_EQ(samples.size(), 2u) << difficulty << " " << profile;
            // Samples must stand in trial order, trial 0 and then trial 1, whichever thread
            // finishes first.
            EXPECT_EQ(jtext(samples[0], "character"), "gu_yan");
            EXPECT_EQ(jtext(samples[1], "character"), "qin_jiu");
            // Every run must be counted once, as a failure or as a full clear. The rate is turned
            // back into a count by rounding: one clear in two runs gives 0.5 * 2 + 0.5 = 1.5,
            // which is cut to 1.
            EXPECT_EQ(jint(cell, "fail_gold") + jint(cell, "fail_debt") + jint(cell, "fail_other") +
                          static_cast<int64_t>(jreal(cell, "full_rate") * 2 + 0.5),
                      2)
                << difficulty << " " << profile;
            EXPECT_EQ(jint(cell, "fail_other"), 0) << difficulty << " " << profile;
        }
    }

    // Each game object kept to its own folder of the store, and nothing else was written there.
    for (const auto& entry : std::filesystem::directory_iterator(store.path())) {
        EXPECT_TRUE(entry.is_directory()) << entry.path();
        EXPECT_EQ(entry.path().filename().string().rfind("worker-", 0), 0u) << entry.path();
    }
}

// The direct run on a single game is the reference: its seed and trial count must match the
// options above, or the results could not be compared.
TEST(ThreadedSuite, PlaysTheSameSuiteAsOneGameObject) {
    sim::SuiteOptions options;
    options.trials = 1;
    options.seed = 23;
    options.threads = 3;
    const sim::SimStore store;
    const Json threaded = sim::run_suite(options, store.path());

    const sim::SimStore own;
    ScratchGame game{own.path()};
    game._load_progress();
    DifficultyFastSim sim;
    sim.global_seed = 23;
    EXPECT_EQ(sim.run_suite(game, 1), threaded);
}

TEST(SimStoreTest, EachStoreIsFreshAndGoesAway) {
    std::filesystem::path kept;
    {
        // Both stores are alive at once in one process, so the pid alone cannot tell their folders
        // apart.
        const sim::SimStore a;
        const sim::SimStore b;
        EXPECT_NE(a.path(), b.path());
        EXPECT_TRUE(std::filesystem::is_empty(a.path()));
        // Copied out, because the path is needed after the store has been destroyed.
        kept = a.path();
        ScratchGame game{a.path()};
        game.highest_unlocked_difficulty_rank = 3;
        game._start_game("easy");
        // Saving puts the store to real use, so its removal is not tried on an untouched folder
        // alone.
        game._save_progress();
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(SimArgs, ReadsTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int64_t trials;
        std::optional<uint64_t> seed;
        int64_t threads;
    };
    // Zero trials are allowed but zero threads are not. The largest seed, 2^64 - 1, must survive
    // unchanged, and a seed that is not given stays unset instead of becoming 0. In refused cases
    // the last three values are fillers.
    const std::vector<Case> cases = {
        {{}, true, 20, std::nullopt, 1},
        {{"--trials", "3", "--seed", "42", "--threads", "8"}, true, 3, 42, 8},
        {{"--trials=0", "--seed=18446744073709551615"}, true, 0, 18446744073709551615ULL, 1},
        {{"--trials", "-1"}, false, 0, std::nullopt, 0},
        {{"--trials", "100001"}, false, 0, std::nullopt, 0},
        {{"--trials", "3x"}, false, 0, std::nullopt, 0},
        {{"--seed", "-5"}, false, 0, std::nullopt, 0},
        {{"--seed", "18446744073709551616"}, false, 0, std::nullopt, 0},
        {{"--threads", "0"}, false, 0, std::nullopt, 0},
        {{"--threads"}, false, 0, std::nullopt, 0},
        {{"--fast"}, false, 0, std::nullopt, 0},
        {{"7"}, false, 0, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const sim::ParsedArgs parsed = sim::parse_args(c.args);
        std::string label;
        for (const auto& a : c.args) label += a + " ";
        EXPECT_EQ(parsed.error.empty(), c.ok) << label << parsed.error;
        // After a refusal the options are not compared, so the parser may leave them in any state.
        if (!c.ok) continue;
        EXPECT_EQ(parsed.options.trials, c.trials) << label;
        EXPECT_EQ(parsed.options.seed, c.seed) << label;
        EXPECT_EQ(parsed.options.threads, c.threads) << label;
    }
    EXPECT_TRUE(sim::parse_args({"--help"}).show_help);
}

}  // namespace
}  // namespace cindermoth
