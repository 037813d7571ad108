// The between-round event: which one waits at this rest (a scheduled visitor
// first, else a chance of a random encounter drawn by weight), and carrying
// out the choice the player presses on it.

#include "core/data/events.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data/event_catalog.h"
#include "core/game/record_view.h"
#include "core/game/scratch_game.h"
#include "core/platform/saturating.h"

namespace cindermoth {

namespace {

// A choice that draws talents at random names what came, after its own
// sentence that lists the pool: "抽到：台边小消息、对子收藏家。"
std::string drawn_line(const ScratchGame& g) {
    if (g.random_upgrade_picks.empty()) return {};
    std::string names;
    for (const std::string& id : g.random_upgrade_picks) {
        if (!names.empty()) names += "、";
        // The two boons for the next round are no talents and have no record.
        if (id == "next_peek") {
            names += "下回合多偷看1格";
        } else if (id == "next_reroll") {
            names += "下回合多一次重拓";
        } else {
            names += jtext(g._upgrade_data(id), "name", id);
        }
    }
    return "抽到：" + names + "。";
}

bool is_empty_record(const Json& record) {
    return !record.is_object() || record.empty();
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Weights come from records and saved files: a product never wraps around.
int64_t rounded_product(int64_t value, double factor) {
    return clamp_to_int64(std::round(static_cast<double>(value) * factor));
}

}  // namespace

// ---- The slot ------------------------------------------------------------

bool ScratchGame::_has_active_between_round_event() const {
    return !is_empty_record(between_round_event) && !between_round_event_resolved;
}

void ScratchGame::_set_between_round_event(const Json& event) {
    between_round_event = event.is_object() ? event : Json::object();
    between_round_event_resolved = false;
    const std::string id = jtext(between_round_event, "id");
    if (!id.empty()) event_seen_counts.set(id, saturating_add(event_seen_counts.get(id), 1));
}

void ScratchGame::_ensure_between_round_event() {
    // An event without a single choice (a damaged file) could never be
    // answered and would hold the rest screen for good: it counts as answered.
    if (!between_round_event_resolved && !is_empty_record(between_round_event)) {
        if (jarray(between_round_event, "choices").empty()) {
            between_round_event = Json::object();
            between_round_event_resolved = true;
        }
    }
    if (between_round_event_resolved || !is_empty_record(between_round_event)) return;
    between_round_event = Json::object();

    // Scheduled visitors, in their order of precedence. A source that has
    // nothing to show lets the next one try.
    if (stranger_loan_active && round_index >= stranger_loan_due_round) {
        const Json back = _stranger_loan_followup_event();
        if (!is_empty_record(back)) return _set_between_round_event(back);
    }
    const Json linked = _next_due_linked_event();
    if (!is_empty_record(linked)) return _set_between_round_event(linked);
    const Json chapter = _next_character_story_event();
    if (!is_empty_record(chapter)) return _set_between_round_event(chapter);
    const int64_t merchant_round = _due_fixed_item_merchant_round();
    if (merchant_round > 0) {
        _mark_fixed_item_merchant_seen(merchant_round);
        const Json stall = _travelling_merchant_event("fixed");
        if (!is_empty_record(stall)) return _set_between_round_event(stall);
    }
    // The black umbrella only calls on a digit-table player who cannot afford
    // a talent; no number is drawn unless every condition holds.
    if (game_mode == "scratch" && !loan_unlocked && round_index > 1 && gold < _talent_cost()) {
        if (rng.randi_range(1, 100) <= 70) {
            const Json lender = _loan_shark_event();
            if (!is_empty_record(lender)) {
                loan_unlocked = true;
                return _set_between_round_event(lender);
            }
        }
    }

    const int64_t chance = _difficulty_event_chance(_base_event_chance());
    if (rng.randi_range(1, 100) > chance) {
        between_round_event_resolved = true;
        return;
    }
    const Json drawn = _pick_weighted_pool_event(_between_round_event_pool());
    if (is_empty_record(drawn)) {
        between_round_event_resolved = true;
        return;
    }
    _set_between_round_event(drawn);
}

// ---- The random pool -----------------------------------------------------

int64_t ScratchGame::_base_event_chance() const {
    if (round_index >= 1 && round_index <= 3) return 60;
    if (round_index >= 4 && round_index <= 8) return 48;
    if (round_index >= std::max<int64_t>(12, run_round_limit - 6)) return 55;
    return 42;
}

int64_t ScratchGame::_difficulty_event_chance(int64_t base_chance) const {
    const int64_t rank = _difficulty_rank(selected_difficulty);
    int64_t chance = base_chance;
    if (rank <= 0) {
        chance -= 6;
    } else if (rank == 1) {
        chance += 2;
    } else if (rank == 2) {
        chance += 8;
    } else {
        chance += 14;
    }
    // The stage's end grows busier, the more so on harder tables.
    if (round_index >= std::max<int64_t>(12, run_round_limit - 6))
        chance += 2 + 2 * std::max<int64_t>(0, rank);
    return std::clamp<int64_t>(chance, 15, 88);
}

namespace {

// The fixed catalog as a table mode offers it: the same records every time,
// so each is fitted to the mode once per thread (the shared catalog is
// never changed, and neither is this).
const std::vector<Json>& fitted_catalog(const std::vector<Json>& catalog, const std::string& mode) {
    thread_local std::map<std::pair<const std::vector<Json>*, std::string>, std::vector<Json>> fitted;
    const auto key = std::make_pair(&catalog, mode);
    if (const auto found = fitted.find(key); found != fitted.end()) return found->second;
    std::vector<Json> kept;
    kept.reserve(catalog.size());
    for (const Json& record : catalog) {
        Json fit = events::sanitize_event_for_mode(record, mode);
        if (!is_empty_record(fit)) kept.push_back(std::move(fit));
    }
    return fitted.emplace(key, std::move(kept)).first->second;
}

}  // namespace

std::vector<Json> ScratchGame::_between_round_event_catalog() {
    const EventPool pool = _between_round_event_pool();
    std::vector<Json> records;
    records.reserve(pool.size());
    for (std::size_t i = 0; i < pool.size(); ++i) records.push_back(pool.record(i));
    return records;
}

ScratchGame::EventPool ScratchGame::_between_round_event_pool() {
    EventPool pool;
    const std::vector<Json>& catalog =
        fitted_catalog(events::between_round_event_catalog(selected_character_id), game_mode);
    pool.entries.reserve(catalog.size() + 5);
    for (const Json& fit : catalog) pool.entries.push_back({&fit, _difficulty_adjusted_weight(fit)});
    Json stall = events::sanitize_event_for_mode(_travelling_merchant_event("random"), game_mode);
    if (!is_empty_record(stall)) {
        // Reweighted as a record: a stall that is no object becomes an empty one.
        if (!stall.is_object()) stall = Json::object();
        const Json& kept = pool.owned.emplace_back(std::move(stall));
        pool.entries.push_back({&kept, _difficulty_adjusted_weight(kept)});
    }
    const int64_t rank = _difficulty_rank(selected_difficulty);
    if (const auto* shared =
            events::shared_difficulty_pressure_event_catalog(rank, _pressure_events_late())) {
        // Kept as they stand, fitted to the table once like the catalog.
        for (const Json& fit : fitted_catalog(*shared, game_mode))
            pool.entries.push_back({&fit, std::nullopt});
        return pool;
    }
    for (Json& record : _difficulty_pressure_event_catalog()) {
        Json fit = events::sanitize_event_for_mode(record, game_mode);
        if (is_empty_record(fit)) continue;
        pool.entries.push_back({&pool.owned.emplace_back(std::move(fit)), std::nullopt});
    }
    return pool;
}

Json ScratchGame::EventPool::record(std::size_t i) const {
    const Entry& entry = entries[i];
    if (!entry.weight) return *entry.event;
    Json out = *entry.event;
    out["weight"] = *entry.weight;
    return out;
}

Json ScratchGame::_pick_weighted_pool_event(const EventPool& pool) {
    if (pool.empty()) return Json::object();
    std::vector<int64_t> weights;
    weights.reserve(pool.size());
    int64_t total = 0;
    for (const EventPool::Entry& entry : pool.entries) {
        weights.push_back(entry.weight ? _event_weight(*entry.event, *entry.weight)
                                       : _event_weight(*entry.event));
        total = saturating_add(total, weights.back());
    }
    if (total <= 0) return pool.record(0);
    const int64_t roll = rng.randi_range(1, total);
    int64_t sum = 0;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        sum = saturating_add(sum, weights[i]);
        if (roll <= sum) return pool.record(i);
    }
    return pool.record(pool.size() - 1);
}

Json ScratchGame::_pick_weighted_event(const std::vector<Json>& events) {
    if (events.empty()) return Json::object();
    std::vector<int64_t> weights;
    weights.reserve(events.size());
    int64_t total = 0;
    for (const Json& event : events) {
        weights.push_back(_event_weight(event));
        total = saturating_add(total, weights.back());
    }
    if (total <= 0) return events.front();
    const int64_t roll = rng.randi_range(1, total);
    int64_t sum = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        sum = saturating_add(sum, weights[i]);
        if (roll <= sum) return events[i];
    }
    return events.back();
}

int64_t ScratchGame::_event_weight(const Json& event) const {
    return _event_weight(event, jint(event, "weight", 100));
}

int64_t ScratchGame::_event_weight(const Json& event, int64_t weight) const {
    // A record weighted 0 (or below) is switched off; sightings never bring it back.
    if (weight <= 0) return 0;
    weight = rounded_product(weight, _event_pacing_multiplier(event));
    if (upgrade_levels.get("black_market_ears") > 0 && _is_black_market_ears_event(event)) {
        weight = rounded_product(weight, 1.75);
    }
    const std::string id = jtext(event, "id");
    const int64_t seen = id.empty() ? 0 : event_seen_counts.get(id);
    // Once the weight is down to 1 it stays there, so a huge count needs no loop.
    for (int64_t i = 0; i < seen && weight > 1; ++i)
        weight = std::max<int64_t>(1, rounded_product(weight, 0.35));
    return std::max<int64_t>(0, weight);
}

double ScratchGame::_event_pacing_multiplier(const Json& event) const {
    int64_t support = 0;
    int64_t risk = 0;
    for (const Json& choice : jarray_view(event, "choices")) {
        if (!choice.is_object()) continue;
        const Json& effects = jobject_view(choice, "effects");
        if (jint(effects, "gold") > 0) support += 2;
        if (jint(effects, "debt_extra") < 0) support += 2;
        if (jint(effects, "stage_points") > 0 || jhas(effects, "item") || jhas(effects, "items") ||
            jhas(effects, "upgrade") || jhas(effects, "random_upgrade_pool")) {
            support += 1;
        }
        if (jint(effects, "debt_extra") > 0) risk += 2;
        if (jint(effects, "loan") > 0 || jint(effects, "stranger_loan") > 0 ||
            jint(effects, "stranger_reloan") > 0) {
            risk += 2;
        }
    }
    // Early rounds favour help over danger; late rounds the reverse.
    if (round_index >= 1 && round_index <= 8) {
        if (support > 0 && support >= risk) return 1.35;
        if (risk - support > 1) return 0.65;
        return 1.0;
    }
    if (round_index >= std::max<int64_t>(12, run_round_limit - 8)) {
        if (risk > 0) return 1.25;
        if (support - risk > 1) return 0.9;
        return 1.0;
    }
    return 1.0;
}

bool ScratchGame::_is_black_market_ears_event(const Json& event) const {
    const std::string id = jtext(event, "id");
    for (const char* word :
         {"merchant", "item", "discard", "broker", "relic", "stall", "box", "tool", "inventory"}) {
        if (contains(id, word)) return true;
    }
    for (const Json& choice : jarray_view(event, "choices")) {
        if (!choice.is_object()) continue;
        const Json& effects = jobject_view(choice, "effects");
        for (const char* key : {"item", "items", "poker_cards", "poker_special_cards", "poker_remove_cards",
                                "mahjong_cards", "mahjong_remove_tiles"}) {
            if (jhas(effects, key)) return true;
        }
    }
    return false;
}

// ---- Choosing ------------------------------------------------------------

bool ScratchGame::_can_apply_event_choice(const Json& /*choice*/) const {
    // A short purse and a full bag are answered when the choice is pressed
    // (the loan offer, the bag notice), so every button stays pressable.
    return true;
}

int64_t ScratchGame::_choice_gold_shortage(const Json& choice) const {
    const int64_t after = saturating_add(gold, jint(jobject_view(choice, "effects"), "gold"));
    // Negating the smallest integer would wrap; the subtraction stops at the top instead.
    return after < 0 ? saturating_sub(0, after) : 0;
}

void ScratchGame::_choose_between_round_event(const Json& choice) {
    // Only a choice of the event on show counts: a second press on a bought
    // stall line, or a button left over from an answered event, does nothing.
    if (!_has_active_between_round_event()) return;
    const Json offered = jarray(between_round_event, "choices");
    if (std::find(offered.begin(), offered.end(), choice) == offered.end()) return;

    const int64_t shortage = _choice_gold_shortage(choice);
    if (shortage > 0) {
        // The choice is not retried after borrowing: the player presses it again.
        _open_loan_offer_popup(shortage);
        return;
    }
    const std::vector<std::string> overflow = _choice_item_overflow_names(choice);
    if (!overflow.empty()) {
        _set_log("背包已满");
        _open_bag_full_popup(overflow);
        return;
    }

    const std::string title = jtext(between_round_event, "title", "事件");
    std::string result = jtext(choice, "result", "事件已经处理");
    const std::string after = jtext(choice, "after");
    const bool keep_open = _should_keep_event_shop_open(choice);

    _close_story_popup();
    _apply_between_round_event_effects(choice);
    if (keep_open) {
        // The line just bought tells the bag with the ware in it.
        Json bought = choice;
        _restate_stall_item_count(bought);
        result = jtext(bought, "result", result);
    }

    std::string log = title + result + drawn_line(*this);
    if (!pending_item_overflow_notice.empty()) {
        log += "\n" + pending_item_overflow_notice;
        pending_item_overflow_notice.clear();
    }

    if (keep_open) {
        // A stall stays open for the next purchase, without the line just bought.
        _remove_current_event_choice(choice);
        if (const auto it = between_round_event.find("choices"); it != between_round_event.end()) {
            for (Json& offer : *it) _restate_stall_item_count(offer);
        }
        _set_log(log);
        _update_cells();
        _update_hud();
        _auto_save_run();
        _open_between_round_event_popup();
        // The stall's description was read before the purchase: it comes back
        // on its choice page, with what it sold above what is left.
        if (!story_popup_choices.empty()) {
            story_popup_choice_note = log;
            _story_popup_skip_text();
        }
        return;
    }

    between_round_event_resolved = true;
    // The rest's story line must not open again in a round whose event was answered.
    story_popup_seen_round = round_index;
    between_round_event = Json::object();
    _set_log(log);
    _show_talent_shop();
    if (!after.empty() && !fast_story_mode) _open_story_popup(title + jtext(choice, "text", "后续"), after);
}

}  // namespace cindermoth
