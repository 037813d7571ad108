#pragma once
// The balancing simulator: plays whole runs on a game object of its own by a
// fixed, simple policy (one of three temperaments) and sums the outcomes per
// difficulty and profile, so the difficulties can be tuned against each other.
//
// It drives the game only through ScratchGame's own operations and fields:
// whatever rule the game changes, the simulator plays the changed rule.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "core/platform/json.h"
#include "core/platform/rng.h"

namespace cindermoth {

class DifficultyFastSim {
  public:
    // ---- What one policy step reports ------------------------------------
    struct Step {
        bool ok = true;
        int64_t value = 0;   // the payout of a round, or the points a stage end converted
        std::string reason;  // "debt" or "gold" when the step failed
    };

    // ---- One run ---------------------------------------------------------
    struct RunResult {
        bool full_clear = false;
        std::string fail_reason;  // "", "debt", "gold" or "loop"
        int64_t completed_stage_count = 0;
        std::string game_mode;
        int64_t round = 0;
        int64_t final_gold = 0;
        int64_t loan_balance = 0;
        int64_t stage_points_gained = 0;
        int64_t talent_purchases = 0;
        int64_t rounds_played = 0;
        std::string major;
        std::string character;

        Json to_json() const;
        bool operator==(const RunResult&) const = default;
    };

    // ---- One cell of the suite (a difficulty and a profile) --------------
    struct Summary {
        int64_t runs = 0;
        int64_t stage1 = 0;
        int64_t stage2 = 0;
        int64_t full = 0;
        int64_t fail_gold = 0;
        int64_t fail_debt = 0;
        int64_t fail_other = 0;
        int64_t gold_total = 0;
        int64_t loan_total = 0;
        int64_t stage_points_total = 0;
        int64_t talents_total = 0;
        int64_t rounds_total = 0;
        std::vector<Json> samples;  // the first two run results, whole

        void absorb(const RunResult& result);
        // Rates and averages over max(1, runs), so an empty cell reads as zeros.
        Json finish() const;
    };

    // ---- The simulator's own members -------------------------------------
    Rng rng;  // reseeded at every run; draws only the event chance
    const std::vector<std::string> difficulty_ids = {"easy", "normal", "hard", "nightmare"};
    const std::vector<std::string> profiles = {"cautious", "normal", "greedy"};
    const std::vector<std::string> character_ids = {"gu_yan", "qin_jiu", "shen_wantang", "luo_banxian"};
    static constexpr int64_t debt_rounds[4] = {5, 10, 15, 20};
    static constexpr int64_t MAX_PASSES = 120;
    static constexpr int64_t DEFAULT_TRIALS = 20;

    // Unset, the process-wide shuffles follow whatever state the source has,
    // so two suites need not agree. Set, every run reseeds that source from
    // this and the run's seed: the same seed then gives the same summary,
    // whichever thread played which run.
    std::optional<uint64_t> global_seed;

    // The seed and character of trial t of cell (d, p).
    static int64_t suite_seed(int64_t difficulty_index, int64_t profile_index, int64_t trial);
    std::string suite_character(int64_t trial) const;

    // difficulty id -> (profile -> finished summary), in suite order.
    Json run_suite(ScratchGame& game, int64_t trials = DEFAULT_TRIALS);
    RunResult run_single(ScratchGame& game, const std::string& difficulty_id, const std::string& profile,
                         const std::string& character_id, int64_t seed);

    // ---- The play policy -------------------------------------------------
    // Scores the dealt ticket whole, pays it and charges the round's debt.
    Step _play_fast_round(ScratchGame& game);
    // Maybe an event, then maybe one talent.
    void _rest(ScratchGame& game, const std::string& profile);
    // Buys the next ticket (borrowing the shortfall when the loan allows) and deals it.
    Step _start_next_round(ScratchGame& game);
    // Settles the stage, converts its gold, buys stage rewards, starts the next table.
    Step _finish_stage(ScratchGame& game, const std::string& profile);
    void _maybe_event(ScratchGame& game, const std::string& profile);
    // The first best-scoring choice the purse can pay for, over the pool's
    // records and their dictionary choices in order; nothing when none is.
    struct EventPick {
        Json event;
        Json choice;
    };
    static std::optional<EventPick> _pick_event_choice(const ScratchGame& game, const std::vector<Json>& pool,
                                                       const std::string& profile);
    static std::optional<EventPick> _pick_event_choice(const ScratchGame& game,
                                                       const ScratchGame::EventPool& pool,
                                                       const std::string& profile);
    static std::optional<EventPick> _pick_event_choice(const ScratchGame& game,
                                                       const std::vector<const Json*>& pool,
                                                       const std::string& profile);
    void _buy_one_talent(ScratchGame& game, const std::string& profile);
    static int64_t _event_score(const ScratchGame& game, const Json& choice, const std::string& profile);
    static std::vector<Json> _roll_major_options(const ScratchGame& game);
    static Json _best_major(const std::vector<Json>& options, const std::string& profile);
    static Json _best_talent(const std::vector<Json>& options, const std::string& profile,
                             const std::string& mode);
    // An empty object when no reward is affordable and below its max.
    static Json _best_stage_reward(const ScratchGame& game, const std::string& profile);

  private:
    static bool is_debt_round(int64_t round);
    // Runs the game's deferred work and drops the feedback no front end plays,
    // so a long suite holds no growing queues.
    static void settle_screen(ScratchGame& game);
    RunResult end_run(const ScratchGame& game, const std::string& reason, int64_t passes,
                      int64_t stage_points) const;
};

}  // namespace cindermoth
