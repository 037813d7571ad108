// What a chosen event choice does to the run. Every encounter, stall,
// chapter and contract is written in this one effects vocabulary, applied in
// a fixed order so that a choice's later effects see its earlier ones (a loan
// limit raised by an upgrade is borrowed in full by the same choice).

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "core/game/run_bounds.h"
#include "core/game/run_file_codec.h"
#include "core/game/scratch_game.h"
#include "core/platform/global_random.h"
#include "core/platform/saturating.h"

namespace cindermoth {

namespace {

using run_bounds::kMaxCount;
using run_bounds::kMaxLevel;
using save_files::bounded_int;
using save_files::clamp_int;

// Every counter stays within what the run file holds, so no choice, whatever
// record it came from, takes the run past what a resume would keep.
void add_level(LevelMap& levels, const std::string& id, int64_t amount, std::pair<int64_t, int64_t> range) {
    // The sum stops at the edge of int64 before it is clamped. A wrapped sum would change sign and
    // land at the wrong end of the range.
    levels.set(id, clamp_int(saturating_add(levels.get(id), amount), range.first, range.second));
}

void add_run_level(LevelMap& levels, const std::string& id, int64_t amount) {
    add_level(levels, id, amount, run_bounds::run_level_range(id));
}

// Unlike the run's own levels, a paid level has the same bounds for every id: never below 0, never
// above kMaxLevel.
void add_paid_level(LevelMap& levels, const std::string& id, int64_t amount) {
    add_level(levels, id, amount, {0, kMaxLevel});
}

// With bounds from 0 up, adding -5 to 3 gives 0, not -2.
int64_t add_bounded(int64_t value, int64_t amount, int64_t lo, int64_t hi) {
    return clamp_int(saturating_add(value, amount), lo, hi);
}

}  // namespace

// Nothing here asks whether the choice can be afforded: _choose_between_round_event turns away a
// short purse or a full bag before it calls this. Afterwards it builds its log from
// random_upgrade_picks and pending_item_overflow_notice, so both must describe this choice alone.
void ScratchGame::_apply_between_round_event_effects(const Json& choice) {
    const Json effects = jobject(choice, "effects");
    // Levels bought with gold leave again when the next stage starts.
    const bool paid = jint(effects, "gold") < 0;

    character_truth_score = bounded_int(saturating_add(character_truth_score, jint(effects, "truth")));
    const std::string flag = jtext(effects, "story_flag");
    if (!flag.empty()) character_story_flags.set(flag, true);
    // Applied after the single flag, so an entry of the same name here overrides the true set
    // above. The object is held in a variable because begin() and end() must walk the same one.
    const Json flags = jobject(effects, "story_flags");
    if (flags.is_object()) {
        for (auto it = flags.begin(); it != flags.end(); ++it)
            character_story_flags.set(it.key(), it.value());
    }

    // The loan is taken before the gold change, so the floor at zero below applies to the purse as
    // the loan left it.
    const int64_t loan = jint(effects, "loan");
    if (loan > 0) _borrow_loan(loan, false);
    // A cost beyond the purse empties it and the rest is dropped: 20 gold with -50 ends at 0, and
    // no debt is made of the missing 30.
    gold = std::max<int64_t>(0, bounded_int(saturating_add(gold, jint(effects, "gold"))));
    debt_extra = bounded_int(saturating_add(debt_extra, jint(effects, "debt_extra")));
    loan_limit_bonus = bounded_int(saturating_add(loan_limit_bonus, jint(effects, "loan_limit_bonus")));
    // Applied every time, so a limit left below the current round is raised to it.
    run_round_limit = std::max(
        round_index, add_bounded(run_round_limit, jint(effects, "round_limit"), 1, run_bounds::kMaxRounds));
    pending_stage_talent_points =
        add_bounded(pending_stage_talent_points, jint(effects, "stage_points"), 0, kMaxCount);
    next_round_peek_bonus = add_bounded(next_round_peek_bonus, jint(effects, "next_peek"), 0, kMaxLevel);
    next_round_reroll_bonus =
        add_bounded(next_round_reroll_bonus, jint(effects, "next_reroll"), 0, kMaxLevel);

    const std::string queued = jtext(effects, "queue_event");
    if (!queued.empty()) _queue_linked_event(queued, jint(effects, "queue_delay", 2));

    // Counted from the current round, for a new loan and a top-up alike: in round 7 the default of
    // 4 gives round 11, the first rest at which _ensure_between_round_event lets the stranger
    // return.
    const int64_t stranger_due = bounded_int(saturating_add(round_index, jint(effects, "stranger_due", 4)));
    const int64_t lent = jint(effects, "stranger_loan");
    // A new loan replaces the amount owed, while a reloan adds to it. With 30 owed, lending 50
    // leaves 50 and relending 50 leaves 80, as far as the cap allows.
    if (lent > 0) {
        stranger_loan_active = true;
        stranger_loan_amount = std::min(lent, run_bounds::kMaxStrangerLoan);
        stranger_loan_due_round = stranger_due;
    }
    const int64_t relent = jint(effects, "stranger_reloan");
    if (relent > 0) {
        stranger_loan_active = true;
        stranger_loan_amount = add_bounded(stranger_loan_amount, relent, 0, run_bounds::kMaxStrangerLoan);
        stranger_loan_due_round = stranger_due;
    }
    // Comes after both loan branches, so a choice that lends and clears has the reset act last.
    if (jint(effects, "stranger_clear") > 0) _reset_stranger_loan_story();

    const Json upgrades = jobject(effects, "upgrade");
    if (upgrades.is_object()) {
        for (auto it = upgrades.begin(); it != upgrades.end(); ++it) {
            if (it.key().empty()) continue;
            const int64_t amount = as_int(it.value());
            add_run_level(upgrade_levels, it.key(), amount);
            // Only gains are noted as paid. A choice costing gold that gives +2 adds 2 to both
            // lists; a -1 entry lowers upgrade_levels alone.
            if (paid && amount > 0) add_paid_level(paid_talent_upgrades, it.key(), amount);
        }
    }
    // Stage levels have their own range and are not entered as paid, even when the choice costs
    // gold.
    const Json stage_upgrades = jobject(effects, "stage_upgrade");
    if (stage_upgrades.is_object()) {
        for (auto it = stage_upgrades.begin(); it != stage_upgrades.end(); ++it) {
            if (!it.key().empty()) {
                add_level(stage_talent_upgrades, it.key(), as_int(it.value()),
                          run_bounds::stage_level_range(it.key()));
            }
        }
    }
    // Must follow the loan limit bonus and the fixed upgrades. The random draw comes later, so a
    // level drawn there has no part in this borrowing.
    if (jint(effects, "borrow_to_limit") > 0) _borrow_to_loan_limit_quiet();

    // The random pick shuffles on the process-wide source, not the run's rng.
    random_upgrade_picks.clear();
    // Repeated ids are kept: one listed twice is twice as likely to come first and can be picked
    // twice.
    std::vector<std::string> pool;
    for (const Json& entry : jarray(effects, "random_upgrade_pool")) {
        if (entry.is_string() && !entry.get<std::string>().empty()) pool.push_back(entry.get<std::string>());
    }
    if (!pool.empty()) {
        global_shuffle(pool);
        // Taking the front of the shuffled pool draws without putting back. The count is held
        // between 1 and the pool's size: 0 asked still draws one, and 5 asked from 3 draws three.
        const int64_t wanted = std::max<int64_t>(1, jint(effects, "random_upgrade_count", 1));
        const auto taken =
            static_cast<std::size_t>(std::min<int64_t>(wanted, static_cast<int64_t>(pool.size())));
        for (std::size_t i = 0; i < taken; ++i) {
            const std::string& id = pool[i];
            random_upgrade_picks.push_back(id);
            // These two ids are counters for the next round, not talents, so they never reach
            // upgrade_levels or the paid list.
            if (id == "next_peek") {
                next_round_peek_bonus = add_bounded(next_round_peek_bonus, 1, 0, kMaxLevel);
            } else if (id == "next_reroll") {
                next_round_reroll_bonus = add_bounded(next_round_reroll_bonus, 1, 0, kMaxLevel);
            } else {
                add_run_level(upgrade_levels, id, 1);
                if (paid) add_paid_level(paid_talent_upgrades, id, 1);
            }
        }
    }

    _apply_card_pool_effects(effects);

    pending_item_overflow_notice.clear();
    std::vector<std::string> skipped;
    const std::string single = jtext(effects, "item");
    // The single item and the list are both granted if a choice has both, and they share one list
    // of skipped names, so the player gets one notice.
    if (!single.empty()) _track_item_reward(single, 1, skipped);
    for (const Json& entry : jarray(effects, "items")) {
        if (entry.is_object()) {
            _track_item_reward(jtext(entry, "id"), jint(entry, "count", 1), skipped);
        } else if (entry.is_string()) {
            _track_item_reward(entry.get<std::string>(), 1, skipped);
        }
    }
    if (!skipped.empty()) {
        pending_item_overflow_notice = "背包已满，放不下的道具留在命契工坊：" + _join_strings(skipped, ", ");
    }

    _update_rules_visibility();
    _update_hud();
}

// Copies are added before any are removed, so a removal sees what the same choice just gave.
// Entries that are not objects are passed over, and absent fields fall back to rank 1, the first
// suit and one copy.
void ScratchGame::_apply_card_pool_effects(const Json& effects) {
    for (const Json& entry : jarray(effects, "poker_cards")) {
        if (!entry.is_object()) continue;
        _add_poker_card_bonus(jint(entry, "rank", 1), jtext(entry, "suit", POKER_SUITS.front()),
                              jint(entry, "count", 1));
    }
    for (const Json& entry : jarray(effects, "poker_special_cards")) {
        if (!entry.is_object()) continue;
        _add_poker_special_card_bonus(jint(entry, "rank", 1), jtext(entry, "suit", POKER_SUITS.front()),
                                      jtext(entry, "variant", "high_score"), jint(entry, "count", 1));
    }
    for (const Json& entry : jarray(effects, "poker_remove_cards")) {
        if (!entry.is_object()) continue;
        _remove_poker_card_copy(jint(entry, "rank", 1), jtext(entry, "suit", POKER_SUITS.front()),
                                jtext(entry, "variant"), jint(entry, "count", 1));
    }
    // Tiles come as {"tile", "count"} or as a bare tile code meaning one copy.
    const auto each_tile = [this, &effects](const char* key, int64_t sign) {
        for (const Json& entry : jarray(effects, key)) {
            if (entry.is_object()) {
                const int64_t count = jint(entry, "count", 1);
                // Negating the smallest integer would wrap to itself.
                if (count == std::numeric_limits<int64_t>::min()) continue;
                // Removal is an addition with the sign turned: tile 5 with count 2 under
                // mahjong_remove_tiles arrives as (5, -2).
                _add_mahjong_tile_bonus(jint(entry, "tile", 0), sign * count);
            } else if (entry.is_number()) {
                _add_mahjong_tile_bonus(as_int(entry), sign);
            }
        }
    };
    each_tile("mahjong_cards", 1);
    each_tile("mahjong_remove_tiles", -1);
}

// Tile codes run from 0 to 33; any other code, or a count of 0, changes nothing.
void ScratchGame::_add_mahjong_tile_bonus(int64_t tile, int64_t count) {
    if (tile < 0 || tile > 33 || count == 0) return;
    const std::string key = "mahjong_extra_tile_" + std::to_string(tile);
    // Extra tiles live among the upgrade levels, so they take the range add_run_level would use
    // for the same key. Its lower end decides how far removals can push the counter.
    const auto [lo, hi] = run_bounds::run_level_range(key);
    const int64_t sum = add_bounded(upgrade_levels.get(key), count, lo, hi);
    // A counter back at zero leaves the list, so the talents popup never shows it.
    if (sum == 0) {
        upgrade_levels.erase(key);
    } else {
        upgrade_levels.set(key, sum);
    }
}

}  // namespace cindermoth
