/*
 * Plays whole runs of the game without a window, using a simple scoring policy in place of a
 * player, and condenses the outcomes into rates and averages. run_suite goes through difficulties,
 * profiles and trials, and run_single plays one run: it sets the game up, then alternates scoring
 * a round, resting and buying the next ticket until a stage ends or the money does. Steps report
 * failure through a reason text, and an empty reason at the end means a full clear. One
 * ScratchGame is shared by all runs and changed in place, so the setup order in run_single
 * matters. Event, talent and reward choices come from fixed scores that the profile shifts.
 */
#include "sim/difficulty_fast_sim.h"

#include <algorithm>
#include <string_view>

#include "core/game/record_view.h"
#include "core/platform/global_random.h"

namespace cindermoth {

namespace {

bool contains(std::string_view text, std::string_view part) {
    // An empty part counts as contained in every text, as find returns 0 for it.
    return text.find(part) != std::string_view::npos;
}

// True from the first match on, so several matching parts count once for the caller. An empty list
// gives false.
bool contains_any(std::string_view text, std::initializer_list<std::string_view> parts) {
    return std::any_of(parts.begin(), parts.end(), [&](std::string_view p) { return contains(text, p); });
}

// Serves for shares and for averages alike. The casts avoid integer division, so 3 of 4 gives
// 0.75; runs must not be 0, which finish ensures.
double ratio(int64_t count, int64_t runs) {
    return static_cast<double>(count) / static_cast<double>(runs);
}

// Spreads the developer's seed and the run's seed over the whole state, so
// neighbouring run seeds do not give neighbouring shuffles.
uint64_t mix_seed(uint64_t a, uint64_t b) {
    // Unsigned arithmetic wraps on overflow, so a given pair of seeds yields the same result
    // everywhere.
    uint64_t z = a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
    // Multiplying carries changes only toward higher bits; the shift before it brings the high
    // bits down so that they take part too.
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

// ---- Results and summaries ---------------------------------------------------------

Json DifficultyFastSim::RunResult::to_json() const {
    // The form in which Summary::absorb keeps its sample runs.
    return Json{{"full_clear", full_clear},
                {"fail_reason", fail_reason},
                {"completed_stage_count", completed_stage_count},
                {"game_mode", game_mode},
                {"round", round},
                {"final_gold", final_gold},
                {"loan_balance", loan_balance},
                {"stage_points_gained", stage_points_gained},
                {"talent_purchases", talent_purchases},
                {"rounds_played", rounds_played},
                {"major", major},
                {"character", character}};
}

// Adds one run to the counters. The stage counters are cumulative: a run that completed two stages
// raises both stage1 and stage2, and a full clear with three completed raises full as well.
void DifficultyFastSim::Summary::absorb(const RunResult& result) {
    ++runs;
    if (result.completed_stage_count >= 1) ++stage1;
    if (result.completed_stage_count >= 2) ++stage2;
    if (result.full_clear) ++full;
    if (result.fail_reason == "gold") {
        ++fail_gold;
    } else if (result.fail_reason == "debt") {
        // Reached by a debt round the gold cannot cover at the round limit and by a stage
        // settlement that fails.
        ++fail_debt;
    } else if (!result.fail_reason.empty()) {
        // The "loop" reason of a run that used up its passes lands here. A full clear has an empty
        // reason and raises no failure counter.
        ++fail_other;
    }
    gold_total += result.final_gold;
    loan_total += result.loan_balance;
    stage_points_total += result.stage_points_gained;
    talents_total += result.talent_purchases;
    rounds_total += result.rounds_played;
    // The first two runs are kept whole as examples; later ones live on only in the totals.
    if (samples.size() < 2) samples.push_back(result.to_json());
}

Json DifficultyFastSim::Summary::finish() const {
    // With no runs absorbed this divides by 1, so the rates and averages come out as 0 rather than
    // as not-a-number.
    const int64_t n = std::max<int64_t>(1, runs);
    Json out = Json::object();
    out["runs"] = n;
    out["stage1_rate"] = ratio(stage1, n);
    out["stage2_rate"] = ratio(stage2, n);
    out["full_rate"] = ratio(full, n);
    // Failures are given as plain counts, unlike the rates around them.
    out["fail_gold"] = fail_gold;
    out["fail_debt"] = fail_debt;
    out["fail_other"] = fail_other;
    out["avg_final_gold"] = ratio(gold_total, n);
    out["avg_loan"] = ratio(loan_total, n);
    out["avg_stage_points"] = ratio(stage_points_total, n);
    out["avg_talents"] = ratio(talents_total, n);
    out["avg_rounds"] = ratio(rounds_total, n);
    out["samples"] = Json::array();
    for (const Json& sample : samples) out["samples"].push_back(sample);
    return out;
}

// ---- The suite and one run ---------------------------------------------------------

int64_t DifficultyFastSim::suite_seed(int64_t difficulty_index, int64_t profile_index, int64_t trial) {
    // Depends on positions in the lists, not on names, so reordering difficulties or profiles
    // changes the seeds. Difficulty 1, profile 2, trial 3 gives 910000 + 10000 + 2000 + 183 =
    // 922183.
    return 910000 + 10000 * difficulty_index + 1000 * profile_index + 61 * trial;
}

// Deals the characters out in turn. character_ids must not be empty, since its size is the
// divisor.
std::string DifficultyFastSim::suite_character(int64_t trial) const {
    const auto n = static_cast<int64_t>(character_ids.size());
    // The second modulo keeps the index valid for a negative trial: with five characters, -1
    // leaves -1, then 4.
    return character_ids[static_cast<std::size_t>(((trial % n) + n) % n)];
}

// Returns an object keyed by difficulty and then by profile, with a finished summary in each
// place.
Json DifficultyFastSim::run_suite(ScratchGame& game, int64_t trials) {
    Json suite = Json::object();
    for (std::size_t d = 0; d < difficulty_ids.size(); ++d) {
        Json by_profile = Json::object();
        for (std::size_t p = 0; p < profiles.size(); ++p) {
            Summary cell;
            for (int64_t t = 0; t < trials; ++t) {
                const int64_t seed = suite_seed(static_cast<int64_t>(d), static_cast<int64_t>(p), t);
                // The character depends on the trial alone, so every difficulty and profile meets
                // the same sequence of characters and their summaries can be compared.
                cell.absorb(run_single(game, difficulty_ids[d], profiles[p], suite_character(t), seed));
            }
            by_profile[profiles[p]] = cell.finish();
        }
        suite[difficulty_ids[d]] = std::move(by_profile);
    }
    return suite;
}

// Plays one run from setup to its end. The caller's game is reused, so everything a run depends on
// has to be set again here before the first round starts.
DifficultyFastSim::RunResult DifficultyFastSim::run_single(ScratchGame& game,
                                                           const std::string& difficulty_id,
                                                           const std::string& profile,
                                                           const std::string& character_id, int64_t seed) {
    rng.set_seed(static_cast<uint64_t>(seed));
    // Without global_seed the global generator simply continues from where it stands, and the
    // major talents drawn through it may then differ between two runs of the same seed.
    if (global_seed) seed_global_random(mix_seed(*global_seed, static_cast<uint64_t>(seed)));

    // Every difficulty can be started, and no permanent upgrade shapes the run.
    game.highest_unlocked_difficulty_rank = 3;
    game.meta_upgrades.clear();
    game._start_game(difficulty_id);
    // Seeded after _start_game, so that numbers drawn while starting do not shift those of the
    // run. The offset gives the game a different seed from the policy's own generator.
    game.rng.set_seed(static_cast<uint64_t>(seed) + 19);

    const std::vector<Json>& characters = game._character_catalog();
    const auto found = std::find_if(characters.begin(), characters.end(),
                                    [&](const Json& c) { return jtext(c, "id") == character_id; });
    // An unknown character id is passed over: no trait is applied and the run goes on.
    if (found != characters.end()) {
        game.selected_character_id = character_id;
        game._apply_character_trait(*found);
    }
    // The choices are made directly here, so the flags of the choice screens are lowered by hand
    // instead of by a player's tap.
    game.choosing_character = false;
    game.fast_story_mode = true;

    const Json major = _best_major(_roll_major_options(game), profile);
    // The id is recorded first and the effect applied second, both before _start_round, so the
    // first round is already dealt with the talent in place.
    game.major_talent_id = jtext(major, "id");
    game._apply_major_talent(major);
    game.choosing_major_talent = false;
    game.shop_active = false;
    game.round_resolved = false;

    game._start_round();
    settle_screen(game);

    int64_t passes = 0;
    int64_t stage_points = 0;
    // One pass is one round played. The bound makes sure that a run ends even if the game never
    // reaches a stage end or a failure.
    for (int64_t pass = 0; pass < MAX_PASSES; ++pass) {
        const Step round = _play_fast_round(game);
        // Counted before the result is checked, so the round that ended the run is included in
        // rounds_played.
        ++passes;
        if (!round.ok) return end_run(game, round.reason, passes, stage_points);

        // The last round of a stage leads to the settlement instead of to a rest and another
        // ticket.
        if (game.round_index >= game.run_round_limit) {
            const Step stage = _finish_stage(game, profile);
            if (!stage.ok) return end_run(game, stage.reason, passes, stage_points);
            stage_points += stage.value;
            // Three completed stages are the whole game, so the run ends with an empty reason,
            // which end_run reads as a full clear.
            if (game.completed_stage_count >= 3) return end_run(game, "", passes, stage_points);
            continue;  // the next stage's first round is already dealt
        }

        // Resting comes before the next ticket is bought, so event gold can help to pay for it,
        // while a talent purchase competes with it.
        _rest(game, profile);
        const Step next = _start_next_round(game);
        if (!next.ok) return end_run(game, next.reason, passes, stage_points);
    }
    // All passes were used without a win or a loss.
    return end_run(game, "loop", passes, stage_points);
}

// Takes a snapshot of the game as it stands at the moment the run stops. Success follows from the
// reason alone.
DifficultyFastSim::RunResult DifficultyFastSim::end_run(const ScratchGame& game, const std::string& reason,
                                                        int64_t passes, int64_t stage_points) const {
    RunResult result;
    result.full_clear = reason.empty();
    result.fail_reason = reason;
    result.completed_stage_count = game.completed_stage_count;
    result.game_mode = game.game_mode;
    result.round = game.round_index;
    result.final_gold = game.gold;
    result.loan_balance = game.loan_balance;
    result.stage_points_gained = stage_points;
    result.talent_purchases = game.talent_purchases;
    result.rounds_played = passes;
    result.major = game.major_talent_id;
    result.character = game.selected_character_id;
    return result;
}

// ---- The play policy ---------------------------------------------------------------

bool DifficultyFastSim::is_debt_round(int64_t round) {
    return std::find(std::begin(debt_rounds), std::end(debt_rounds), round) != std::end(debt_rounds);
}

// Does what a front end would do between frames. Deferred work runs first so that any feedback it
// adds is cleared as well; nothing drains the list here, and it would otherwise grow from round to
// round.
void DifficultyFastSim::settle_screen(ScratchGame& game) {
    game.run_deferred();
    game.ui.feedback.clear();
}

// Scores the dealt ticket as it truly is, without scratching cells one by one, pays the prize and
// then collects a debt that falls due. The prize comes first, so this round's winnings can pay
// this round's debt.
DifficultyFastSim::Step DifficultyFastSim::_play_fast_round(ScratchGame& game) {
    int64_t payout = jint(game._score_current_truth(), "prize", 0);
    // Mahjong prizes are taken as scored; in the other modes the prize goes through the game's
    // adjustment for a fully revealed ticket.
    if (game.game_mode != "mahjong") payout = game._full_reveal_prize(payout);
    game.gold += payout;

    // The longer table's later debt rounds (25, 30) are left to the stage end.
    const int64_t round = game.round_index;
    // The paid mark keeps a debt from being charged twice for one round.
    if (is_debt_round(round) && !game.paid_debt_rounds.get(round, false)) {
        const int64_t debt = game._debt_for_round(round);
        if (game.gold >= debt) {
            game.gold -= debt;
            game.paid_debt_rounds.set(round, true);
            // This debt held debt_extra, and with it any earlier shortfall.
            game.carried_debt_uncharged = 0;
        } else if (round >= game.run_round_limit) {
            // On the stage's last round there is no later debt to move a shortfall to, so the run
            // is lost.
            return Step{false, 0, "debt"};
        } else {
            // With a debt of 100 and 60 gold, the gold drops to 0 and 40 moves into debt_extra.
            // Negative gold counts as 0, so the shortage is never larger than the debt itself.
            const int64_t shortage = debt - std::max<int64_t>(0, game.gold);
            game.gold = 0;
            // Marked as paid although part of it was moved on, because the remainder now lives in
            // debt_extra.
            game.paid_debt_rounds.set(round, true);
            game.debt_extra += shortage;
            // A stage that ends before another debt round still asks for it.
            game.carried_debt_uncharged = shortage;
        }
        // A debt reduction is spent on the debt it was taken off, as at the table.
        game.next_debt_reduction = 0;
    }
    return Step{true, payout, ""};
}

// The event comes first, so gold it brings can go toward a talent in the same rest.
void DifficultyFastSim::_rest(ScratchGame& game, const std::string& profile) {
    _maybe_event(game, profile);
    _buy_one_talent(game, profile);
    settle_screen(game);
}

void DifficultyFastSim::_maybe_event(ScratchGame& game, const std::string& profile) {
    // The chance of meeting an event in a rest; any profile other than greedy and normal gets the
    // lowest.
    const double chance = profile == "greedy" ? 0.4 : profile == "normal" ? 0.3 : 0.22;
    // One number is drawn before the pool is looked at, so the pool's contents do not shift the
    // draws of later rests.
    if (rng.randf() > chance) return;
    // Read where the records stand: the table's pool shares the catalog's.
    const ScratchGame::EventPool pool = game._between_round_event_pool();
    if (pool.empty()) return;
    const std::optional<EventPick> pick = _pick_event_choice(game, pool, profile);
    if (!pick) return;
    // Never made the current event: no popup, no log line, no weight.
    const std::string id = jtext(pick->event, "id");
    // An event without an id is not counted, but its effects still apply.
    if (!id.empty()) game.event_seen_counts[id] += 1;
    game._apply_between_round_event_effects(pick->choice);
}

// This overload and the next only gather pointers into the pool, so that the shared search below
// reads the records in place. The pool has to outlive the call.
std::optional<DifficultyFastSim::EventPick> DifficultyFastSim::_pick_event_choice(
    const ScratchGame& game, const std::vector<Json>& pool, const std::string& profile) {
    std::vector<const Json*> events;
    events.reserve(pool.size());
    for (const Json& event : pool) events.push_back(&event);
    return _pick_event_choice(game, events, profile);
}

std::optional<DifficultyFastSim::EventPick> DifficultyFastSim::_pick_event_choice(
    const ScratchGame& game, const ScratchGame::EventPool& pool, const std::string& profile) {
    std::vector<const Json*> events;
    events.reserve(pool.size());
    for (const auto& entry : pool.entries) events.push_back(entry.event);
    return _pick_event_choice(game, events, profile);
}

// Looks through every choice of every event and returns the best-scoring one with its event, or
// nothing when no choice can be taken. Entries of the wrong shape are skipped. On equal scores the
// earlier choice stays.
std::optional<DifficultyFastSim::EventPick> DifficultyFastSim::_pick_event_choice(
    const ScratchGame& game, const std::vector<const Json*>& pool, const std::string& profile) {
    const Json* best_event = nullptr;
    const Json* best_choice = nullptr;
    int64_t best_score = -99999;
    for (const Json* entry : pool) {
        const Json& event = *entry;
        if (!event.is_object()) continue;
        const auto choices = event.find("choices");
        if (choices == event.end() || !choices->is_array()) continue;
        for (const Json& choice : *choices) {
            if (!choice.is_object()) continue;
            // Choices the game refuses, and those the player lacks the gold for, are left out
            // before scoring.
            if (!game._can_apply_event_choice(choice) || game._choice_gold_shortage(choice) > 0) continue;
            const int64_t score = _event_score(game, choice, profile);
            // A choice must beat the floor to be taken at all.
            if (score > best_score) {
                best_score = score;
                best_event = &event;
                best_choice = &choice;
            }
        }
    }
    if (best_choice == nullptr) return std::nullopt;
    return EventPick{*best_event, *best_choice};
}

// Weighs a choice in units of gold, with flat amounts for gains that have no price. The score only
// ranks choices against each other and is never paid out.
int64_t DifficultyFastSim::_event_score(const ScratchGame& game, const Json& choice,
                                        const std::string& profile) {
    const Json& effects = jobject_view(choice, "effects");
    const int64_t gold = jint(effects, "gold");
    const int64_t debt_extra = jint(effects, "debt_extra");
    const bool upgrade = jhas(effects, "upgrade");
    const bool stage_points = jint(effects, "stage_points") > 0;

    int64_t score = gold - debt_extra;
    // Gold counts twice while the player is poor: with 100 gold in hand, a choice giving 50 and
    // adding 20 debt scores 50 - 20 + 50 = 80.
    if (game.gold < 150 && gold > 0) score += gold;
    if (upgrade) score += 60;
    if (jhas(effects, "item") || jhas(effects, "items")) score += 30;
    if (stage_points) score += 70;
    // One penalty covers either kind of loan, whatever its size.
    if (jint(effects, "loan") > 0 || jint(effects, "stranger_loan") > 0) score -= 90;
    if (profile == "cautious" && debt_extra > 0) score -= 50;
    // Added once, even when a choice brings both an upgrade and stage points.
    if (profile == "greedy" && (upgrade || stage_points)) score += 30;
    return score;
}

// Buys at most one talent per rest, and only if enough gold remains for the next ticket and a
// cushion set by the profile.
void DifficultyFastSim::_buy_one_talent(ScratchGame& game, const std::string& profile) {
    const int64_t price = game._talent_cost();
    if (!game._has_available_talent() || game.gold < price) return;
    // A free talent skips the reserve, since taking it costs nothing.
    if (price > 0) {
        const int64_t reserve = game._ticket_price_for_round(game.round_index + 1) + 45;
        const int64_t margin = profile == "cautious" ? 120 : profile == "normal" ? 60 : 0;
        // For a normal player with a price of 50 and a next ticket of 30, 30 + 45 + 60 = 135 must
        // remain, so the purchase needs at least 185 gold.
        if (game.gold - price < reserve + margin) return;
    }
    game.gold -= price;
    game.talent_purchases += 1;
    const std::vector<Json> options = game._roll_talent_options();
    if (options.empty()) return;  // the price stays paid
    // Not recorded as bought in paid_talent_upgrades: it survives the next stage start.
    game.upgrade_levels[jtext(_best_talent(options, profile, game.game_mode), "id")] += 1;
}

// Pays for the next ticket, borrowing if needed, and deals the round. Fails with "gold" when even
// the loan does not reach the price.
DifficultyFastSim::Step DifficultyFastSim::_start_next_round(ScratchGame& game) {
    const int64_t price = game._ticket_price_for_round(game.round_index + 1);
    if (game.gold < price) {
        // Borrows just the gap, within what the loan still allows: with 20 gold, a price of 50 and
        // room for 100, it takes 30 and the gold is back at 0 after paying.
        const int64_t borrow = std::min(price - game.gold, game._loan_remaining_limit());
        if (borrow > 0) {
            game.loan_unlocked = true;
            game.gold += borrow;
            game.loan_balance += borrow;
        }
    }
    // A loan too small to close the gap has already been taken at this point, and it appears in
    // the run's final gold and balance.
    if (game.gold < price) return Step{false, 0, "gold"};
    game.gold -= price;
    game.round_index += 1;
    // Comes after the borrowing, so a loan taken for this very ticket is already part of the
    // balance being advanced.
    if (game.loan_balance > 0) game.loan_balance = game._loan_next_balance();
    game._start_round();
    settle_screen(game);
    return Step{true, 0, ""};
}

// Settles the stage's debts, hands out and spends its talent points, and starts the next stage.
// The step's value is the points gained by converting gold, which run_single adds up over the
// stages.
DifficultyFastSim::Step DifficultyFastSim::_finish_stage(ScratchGame& game, const std::string& profile) {
    const Json settled = game._settle_stage_debts_before_reward("sim");
    settle_screen(game);
    if (!jbool(settled, "ok")) return Step{false, 0, "debt"};
    if (game.game_mode == "mahjong") {
        // Mahjong is the last stage, so nothing is bought or started; the count of 3 makes
        // run_single end the run as a full clear.
        game.completed_stage_count = 3;
        return Step{true, 0, ""};
    }

    const bool digit_stage = game.game_mode != "poker";
    // A mode that is neither poker nor mahjong is the first stage. Taking the maximum keeps the
    // count from ever going down.
    game.completed_stage_count = std::max<int64_t>(game.completed_stage_count, digit_stage ? 1 : 2);
    game.stage_talent_points = 5 + game.pending_stage_talent_points + game._meta_level("stage_scholar");
    // Emptied once they are included above, so the next stage does not pay them again.
    game.pending_stage_talent_points = 0;
    // The finished stage's rewards and contracts end with it, as at the table:
    // the shop then sells the next stage's rewards from nothing.
    game.stage_talent_upgrades.clear();

    game._reset_stage_gold_conversion();
    game._convert_stage_gold_to_talent_points();
    const int64_t points = game.stage_conversion_points;

    // Each pick costs no more than the points left, so the total cannot fall below 0. The cap on
    // purchases also ends the loop if a reward costs nothing.
    for (int buys = 0; buys < 12 && game.stage_talent_points > 0; ++buys) {
        const Json reward = _best_stage_reward(game, profile);
        if (reward.empty()) break;
        game.stage_talent_points -= jint(reward, "cost", 1);
        game.stage_talent_upgrades[jtext(reward, "id")] += 1;
    }

    if (digit_stage) {
        game._start_poker_stage();
    } else {
        game._start_mahjong_stage();
    }
    settle_screen(game);
    return Step{true, points, ""};
}

// ---- The policy's choices ------------------------------------------------------------

std::vector<Json> DifficultyFastSim::_roll_major_options(const ScratchGame& game) {
    // Shuffles a vector of its own, so the game's catalogue keeps its order. The draw uses the
    // global generator, which run_single seeds only when global_seed is set.
    std::vector<Json> options = game._major_talent_catalog();
    global_shuffle(options);
    if (options.size() > 4) options.resize(4);
    return options;
}

// Ranks the offered majors by a fixed table; an id outside the table gets 60. No options give an
// empty object, which run_single then applies like any other major.
Json DifficultyFastSim::_best_major(const std::vector<Json>& options, const std::string& profile) {
    const auto score_of = [&](const Json& option) {
        const std::string id = jtext(option, "id");
        int64_t score = 60;
        if (id == "steady_banker") {
            score = 115;
        } else if (id == "chosen_one") {
            score = 105;
        } else if (id == "fire_eye") {
            score = 96;
        } else if (id == "collector" || id == "straight_runner" || id == "same_oracle" ||
                   id == "golden_one") {
            score = 92;
        } else if (id == "long_game") {
            score = 88;
        } else if (id == "rumor_hunter" || id == "black_guard") {
            score = 82;
        } else if (id == "gambler" || id == "merchant_lord") {
            score = 76;
        } else if (id == "reckless") {
            score = profile == "greedy" ? 70 : 45;
        }
        // Profile bonuses come on top of the table: steady_banker reaches 135 for a cautious
        // player, and reckless 70 + 25 = 95 for a greedy one against 45 for the others.
        if (id == "steady_banker" && profile == "cautious") score += 20;
        if (id == "reckless" && profile == "greedy") score += 25;
        return score;
    };
    const Json* best = nullptr;
    int64_t best_score = 0;
    for (const Json& option : options) {
        const int64_t score = score_of(option);
        // The first option is taken whatever it scores, and a tie keeps the earlier one, so the
        // shuffle decides between equal majors.
        if (best == nullptr || score > best_score) {
            best = &option;
            best_score = score;
        }
    }
    return best == nullptr ? Json::object() : *best;
}

// Ranks talents by words found in their ids, so a new talent gets a score without being listed
// here, and its id alone decides how it is rated.
Json DifficultyFastSim::_best_talent(const std::vector<Json>& options, const std::string& profile,
                                     const std::string& mode) {
    const auto score_of = [&](const Json& option) {
        const std::string id = jtext(option, "id");
        int64_t score = 20;
        // Each group of words counts once, but different groups add up: in poker mode, an id
        // containing value, flush and poker scores 20 + 55 + 45 + 35 = 155.
        if (contains_any(id, {"base", "value"})) score += 55;
        if (contains_any(id, {"pair", "straight", "same", "flush", "mahjong"})) score += 45;
        if (contains(id, "poker") && mode == "poker") score += 35;
        if (contains_any(id, {"merchant", "bargain"})) score += 24;
        if (contains_any(id, {"reroll", "peek"})) score += 20;
        // A greedy player minds the risky talents far less.
        if (contains_any(id, {"debt", "black_market", "greedy"})) score -= profile == "greedy" ? 2 : 18;
        if (contains(id, "all_in") && profile == "cautious") score -= 50;
        return score;
    };
    const Json* best = nullptr;
    int64_t best_score = 0;
    for (const Json& option : options) {
        const int64_t score = score_of(option);
        if (best == nullptr || score > best_score) {
            best = &option;
            best_score = score;
        }
    }
    return best == nullptr ? Json::object() : *best;
}

// Picks the reward to buy next from those still below their maximum and within the points held. An
// empty object tells _finish_stage to stop buying.
Json DifficultyFastSim::_best_stage_reward(const ScratchGame& game, const std::string& profile) {
    const auto bonus_of = [&](const std::string& id) -> int64_t {
        if (id == "mahjong_red_wild") return 100;
        if (id == "ticket_discount") return 95;
        if (id == "stage_free_talent_buys") return 90;
        if (id == "talent_price_discount") return 82;
        if (id == "debt_buffer") return 78;
        if (id == "stage_item_box") return 70;
        if (id == "mahjong_pair_bonus" || id == "mahjong_color_bonus") return 66;
        if (id == "carry_item_limit") return 52;
        // Rewards tied to risk attract only the greedy profile; for the others they fall below the
        // 35 of an unlisted one.
        if (id == "loan_boost" || id == "stage_all_in") return profile == "greedy" ? 25 : -15;
        return 35;
    };
    Json best = Json::object();
    int64_t best_score = 0;
    for (const Json& reward : game._stage_reward_catalog()) {
        const std::string id = jtext(reward, "id");
        const int64_t cost = jint(reward, "cost", 1);
        if (game.stage_talent_upgrades.get(id) >= jint(reward, "max", 1)) continue;
        if (cost > game.stage_talent_points) continue;
        // Price weighs lightly against the bonus: ticket_discount at a cost of 2 scores 20 - 6 +
        // 95 = 109.
        const int64_t score = 20 - 3 * cost + bonus_of(id);
        // The first reward that qualifies is taken even with a negative score, so points are spent
        // on a poor reward rather than left over.
        if (best.empty() || score > best_score) {
            best = reward;
            best_score = score;
        }
    }
    return best;
}

}  // namespace cindermoth
