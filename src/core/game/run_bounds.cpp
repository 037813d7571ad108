#include "core/game/run_bounds.h"

#include <algorithm>
#include <string>

#include "core/data/catalogs.h"
#include "core/game/run_file_codec.h"
#include "core/game/scratch_game.h"

namespace cindermoth::run_bounds {

bool is_known_variant(std::string_view v) {
    return v.empty() || v == "gold" || v == "ghost" || v == "sealed" || v == "debt" || v == "transparent" ||
           v == "high_score";
}

// Levels only ever rise, except the extra copies of a wall tile, which
// removal takes below zero. The common relics come from the layer contracts
// alone, and a contract already held is never offered again.
std::pair<int64_t, int64_t> run_level_range(std::string_view id) {
    if (id.starts_with("mahjong_extra_tile_")) return {-kWallCopiesPerTile, kMaxDeckCopies};
    if (id.starts_with("relic_")) return {0, 1};
    return {0, kMaxLevel};
}

// Stage rewards are bought up to their record's maximum, and each stage
// contract is signed at most once.
std::pair<int64_t, int64_t> stage_level_range(std::string_view id) {
    static const LevelMap maxima = [] {
        LevelMap out;
        // The card table's shop sells every reward there is.
        for (const Json& record : catalogs::stage_reward_catalog("poker")) {
            out.set(jtext(record, "id"), std::max<int64_t>(0, jint(record, "max")));
        }
        for (const char* contract : {"stage_trinity_apostle", "stage_arrogance", "stage_operator",
                                     "stage_speculator_trick", "stage_butterfly_dream", "stage_uniformity"}) {
            out.set(contract, 1);
        }
        return out;
    }();
    if (const int64_t* max = maxima.ptr(id)) return {0, *max};
    return {0, kMaxLevel};
}

namespace {

struct Amount {
    const char* key;
    int64_t lo;
    int64_t hi;
};

// The widest amount each effect takes in any event, stall, chapter, contract
// or intro of the game (the catalog tests hold every record to this table).
// The stranger's return pays back what he was lent, so its record is rebuilt
// from the run instead of bounded here.
constexpr Amount kEffectAmounts[] = {
    {"truth", 0, 2},
    {"loan", 0, 100},
    {"gold", -120, 320},
    {"debt_extra", -90, 180},
    {"loan_limit_bonus", -200, 100},
    {"round_limit", -1, 1},
    {"stage_points", 0, 3},
    {"next_peek", 0, 1},
    {"next_reroll", 0, 1},
    {"queue_delay", 1, 4},
    {"stranger_loan", 0, 60},
    {"stranger_reloan", 0, 50},
    {"stranger_due", 1, 4},
    {"stranger_clear", 0, 1},
    {"borrow_to_limit", 0, 1},
    {"random_upgrade_count", 1, 2},
};
// One level of a talent or relic per choice, two at most.
constexpr Amount kUpgradeAmount = {"upgrade", 0, 2};
constexpr Amount kStageUpgradeAmount = {"stage_upgrade", 0, 1};
// Cards, tiles and items come one or two copies to an entry.
constexpr int64_t kMaxCopiesPerEntry = 2;

void hold(Json& value, int64_t lo, int64_t hi) {
    if (!value.is_number() && !value.is_boolean()) return;  // read as the default, which is in range
    const int64_t read = as_int(value);
    const int64_t held = save_files::clamp_int(read, lo, hi);
    if (held != read) value = held;
}

void hold_key(Json& record, const char* key, int64_t lo, int64_t hi) {
    const auto it = record.find(key);
    if (it != record.end()) hold(*it, lo, hi);
}

void hold_entry_counts(Json& effects, const char* key) {
    const auto list = effects.find(key);
    if (list == effects.end() || !list->is_array()) return;
    for (Json& entry : *list) {
        if (entry.is_object()) hold_key(entry, "count", 0, kMaxCopiesPerEntry);
    }
}

void hold_levels(Json& effects, const Amount& amount) {
    const auto levels = effects.find(amount.key);
    if (levels == effects.end() || !levels->is_object()) return;
    for (auto it = levels->begin(); it != levels->end(); ++it) hold(it.value(), amount.lo, amount.hi);
}

void hold_effects(Json& effects) {
    for (const Amount& a : kEffectAmounts) hold_key(effects, a.key, a.lo, a.hi);
    hold_levels(effects, kUpgradeAmount);
    hold_levels(effects, kStageUpgradeAmount);
    for (const char* key : {"poker_cards", "poker_special_cards", "poker_remove_cards", "mahjong_cards",
                            "mahjong_remove_tiles", "items"})
        hold_entry_counts(effects, key);
}

}  // namespace

Json bounded_event(const Json& event) {
    Json out = event;
    if (!out.is_object()) return out;
    const auto choices = out.find("choices");
    if (choices == out.end() || !choices->is_array()) return out;
    for (Json& choice : *choices) {
        if (!choice.is_object()) continue;
        const auto effects = choice.find("effects");
        if (effects != choice.end() && effects->is_object()) hold_effects(*effects);
    }
    return out;
}

}  // namespace cindermoth::run_bounds
