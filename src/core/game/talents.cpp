// Ordinary talents: which are on offer, how one purchase draws its offers, and
// what the next purchase costs.

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/data/talent_catalogs.h"
#include "core/game/scratch_game.h"
#include "core/platform/saturating.h"
#include "core/platform/global_random.h"

namespace cindermoth {

namespace {

// The base price doubles with every paid purchase of the stage. Past 2^62 the
// real is beyond any 64-bit integer, so it saturates instead of wrapping.
int64_t doubling_price(int64_t paid) {
    const int exponent = static_cast<int>(std::min<int64_t>(paid, 1100));
    return clamp_to_int64(std::round(std::ldexp(35.0, exponent)));
}

// floor(cost x (1 - rate)), in reals as the discount is written.
int64_t discounted(int64_t cost, double rate) {
    return clamp_to_int64(std::floor(static_cast<double>(cost) * (1.0 - rate)));
}

}  // namespace

const std::vector<Json>& ScratchGame::_poker_talent_catalog() const {
    return catalogs::poker_talent_catalog();
}

const std::vector<Json>& ScratchGame::_mahjong_talent_catalog() const {
    return catalogs::mahjong_talent_catalog();
}

const std::vector<Json>& ScratchGame::_talent_catalog() const {
    if (game_mode == "poker") return _poker_talent_catalog();
    if (game_mode == "mahjong") return _mahjong_talent_catalog();
    return catalogs::scratch_talent_catalog();
}

std::vector<const Json*> ScratchGame::_available_talent_records() const {
    const int64_t rank = jint(_difficulty_config(selected_difficulty), "rank");
    std::vector<const Json*> kept;
    for (const Json& talent : _talent_catalog()) {
        const int64_t level = upgrade_levels.get(jtext(talent, "id"), 0);
        const int64_t max = jint(talent, "max");
        // A max of 0 marks a story-only record: never on offer, even when an
        // event has pushed its level below 0.
        if (max > 0 && level < max && rank >= jint(talent, "rank_min")) kept.push_back(&talent);
    }
    return kept;
}

std::vector<Json> ScratchGame::_available_talents() const {
    std::vector<Json> kept;
    for (const Json* talent : _available_talent_records()) kept.push_back(*talent);
    return kept;
}

bool ScratchGame::_has_available_talent() const {
    return !_available_talent_records().empty();
}

std::vector<Json> ScratchGame::_roll_talent_options() {
    const int64_t wanted = saturating_add(3, upgrade_levels.get("chosen_one", 0));

    // Off the rune table every talent on offer is equally likely, and the
    // draw comes from the process-wide source so a run seed does not fix it.
    // The shuffle moves pointers; only the records drawn are copied.
    if (game_mode != "poker") {
        std::vector<const Json*> records = _available_talent_records();
        const auto count =
            static_cast<size_t>(std::clamp<int64_t>(wanted, 0, static_cast<int64_t>(records.size())));
        global_shuffle(records);
        std::vector<Json> options;
        options.reserve(count);
        for (std::size_t i = 0; i < count; ++i) options.push_back(*records[i]);
        return options;
    }

    std::vector<Json> options = _available_talents();
    const auto count =
        static_cast<size_t>(std::clamp<int64_t>(wanted, 0, static_cast<int64_t>(options.size())));

    // On the rune table the weights matter and the draw follows the run's seed.
    std::vector<Json> picks;
    picks.reserve(count);
    while (picks.size() < count) {
        const int64_t index = _weighted_talent_index(options);
        if (index < 0) break;
        picks.push_back(std::move(options[static_cast<size_t>(index)]));
        options.erase(options.begin() + index);
    }
    return picks;
}

int64_t ScratchGame::_weighted_talent_index(const std::vector<Json>& options) {
    if (options.empty()) return -1;
    std::vector<int64_t> weights;
    weights.reserve(options.size());
    int64_t total = 0;
    for (const auto& option : options) {
        weights.push_back(_talent_roll_weight(option));
        total = saturating_add(total, weights.back());
    }
    const auto n = static_cast<int64_t>(options.size());
    if (total <= 0) return rng.randi_range(0, n - 1);
    const int64_t roll = rng.randi_range(1, total);
    int64_t running = 0;
    for (int64_t i = 0; i < n; ++i) {
        running = saturating_add(running, weights[static_cast<size_t>(i)]);
        if (running >= roll) return i;
    }
    return n - 1;
}

int64_t ScratchGame::_talent_roll_weight(const Json& talent) const {
    if (game_mode != "poker") return 100;
    return catalogs::poker_talent_weight(jtext(talent, "id"));
}

int64_t ScratchGame::_talent_cost() const {
    int64_t free = saturating_add(stage_talent_upgrades.get("stage_free_talent_buys", 0),
                                  upgrade_levels.get("chosen_one", 0));
    if (game_mode == "scratch") free = saturating_add(free, 1);
    if (talent_purchases < free) return 0;

    // 沈晚棠 gets a flat discount on the first paid purchase of each stage.
    const int64_t flat = (selected_character_id == "shen_wantang" && talent_purchases == free) ? 20 : 0;
    const int64_t paid = std::max<int64_t>(0, saturating_sub(talent_purchases, free));
    int64_t cost = std::max<int64_t>(12, saturating_sub(doubling_price(paid), flat));

    const double meta_rate = std::clamp(0.1 * static_cast<double>(_meta_level("talent_discount")), 0.0, 0.9);
    if (meta_rate > 0) cost = discounted(cost, meta_rate);

    // The two run discounts are summed first, then capped together.
    double run_rate = 0.1 * static_cast<double>(upgrade_levels.get("bargain_master", 0));
    run_rate = run_rate + 0.2 * static_cast<double>(stage_talent_upgrades.get("talent_price_discount", 0));
    if (run_rate > 0) cost = discounted(cost, std::clamp(run_rate, 0.0, 0.9));

    return std::max<int64_t>(12, cost);
}

}  // namespace cindermoth
