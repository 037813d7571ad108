// The progress file: meta points, meta upgrades, training, the unlocked
// difficulty, the onboarding flag and the six settings. The fields in memory
// are the truth; every write stores all of them again.

#include <algorithm>

#include "core/game/run_file_codec.h"
#include "core/game/scratch_game.h"

namespace cindermoth {

namespace {

const std::initializer_list<std::string_view> kProgressSections = {"meta", "characters", "settings"};

// No training record goes anywhere near this many levels.
constexpr int64_t kMaxTrainingLevel = 99;

template <class V>
Json map_to_json(const OrderedMap<V>& map) {
    Json out = Json::object();
    for (const auto& [key, value] : map) out[key] = value;
    return out;
}

const Json* find_record(const std::vector<Json>& records, std::string_view id) {
    for (const Json& record : records) {
        if (jtext(record, "id") == id) return &record;
    }
    return nullptr;
}

}  // namespace

void ScratchGame::_load_progress() {
    _wait_for_saves();
    ConfigFile file;
    const auto found =
        save_files::load_save_file(file, SAVE_PATH(), save_files::kMaxProgressFileBytes, kProgressSections);
    if (found == save_files::Found::None) {
        // Nothing readable: the permanent progress starts afresh, the settings
        // keep what they hold. Nothing is written here, and a damaged file stays
        // where it is until the next save moves it aside.
        meta_points = 0;
        meta_upgrades.clear();
        character_points.clear();
        character_upgrades.clear();
        highest_unlocked_difficulty_rank = 0;
        onboarding_tutorial_done = false;
        return;
    }

    meta_points = std::max<int64_t>(0, save_files::bounded_int(as_int(file.get_value("meta", "points"), 0)));

    // Only the book's own upgrades, each within 0 .. its maximum: a stored
    // level outside it would price the next level wrongly or sell past the cap.
    meta_upgrades.clear();
    const std::vector<Json> catalog = _meta_catalog();
    const Json upgrades = _saved_dictionary(file.get_value("meta", "upgrades"));
    for (auto it = upgrades.begin(); it != upgrades.end(); ++it) {
        const Json* record = find_record(catalog, it.key());
        if (!record) continue;
        const int64_t max_level = std::max<int64_t>(0, jint(*record, "max"));
        meta_upgrades.set(it.key(), std::clamp<int64_t>(as_int(it.value(), 0), 0, max_level));
    }

    character_points.clear();
    const Json points = _saved_dictionary(file.get_value("characters", "points"));
    for (auto it = points.begin(); it != points.end(); ++it) {
        character_points.set(it.key(), std::max<int64_t>(0, save_files::bounded_int(as_int(it.value(), 0))));
    }

    // Training levels are kept for the character's own tree only, each within
    // 0 .. its record's maximum.
    character_upgrades.clear();
    const Json trained = _saved_dictionary(file.get_value("characters", "upgrades"));
    for (auto it = trained.begin(); it != trained.end(); ++it) {
        LevelMap levels;
        // A character whose entry is not a dictionary has no training.
        if (it.value().is_object()) {
            const std::vector<Json> tree = _character_training_catalog(it.key());
            for (auto lv = it.value().begin(); lv != it.value().end(); ++lv) {
                const Json* record = find_record(tree, lv.key());
                if (!record) continue;
                const int64_t max_level = std::clamp<int64_t>(jint(*record, "max"), 0, kMaxTrainingLevel);
                levels.set(lv.key(), std::clamp<int64_t>(as_int(lv.value(), 0), 0, max_level));
            }
        }
        character_upgrades.set(it.key(), std::move(levels));
    }

    highest_unlocked_difficulty_rank = std::clamp<int64_t>(
        as_int(file.get_value("meta", "highest_unlocked_difficulty_rank"), 0), 0, _max_difficulty_rank());
    onboarding_tutorial_done = as_bool(file.get_value("meta", "onboarding_tutorial_done"), false);

    settings_music_enabled = as_bool(file.get_value("settings", "music_enabled"), true);
    settings_sfx_enabled = as_bool(file.get_value("settings", "sfx_enabled"), true);
    settings_haptics_enabled = as_bool(file.get_value("settings", "haptics_enabled"), true);
    settings_fast_story_default = as_bool(file.get_value("settings", "fast_story_default"), false);
    settings_low_effects = as_bool(file.get_value("settings", "low_effects"), false);
    settings_high_contrast = as_bool(file.get_value("settings", "high_contrast"), false);
}

void ScratchGame::_save_progress() {
    ConfigFile file;
    file.set_value("meta", "points", meta_points);
    file.set_value("meta", "upgrades", map_to_json(meta_upgrades));
    file.set_value("characters", "points", map_to_json(character_points));
    Json trained = Json::object();
    for (const auto& [character, levels] : character_upgrades) trained[character] = map_to_json(levels);
    file.set_value("characters", "upgrades", std::move(trained));
    file.set_value("meta", "highest_unlocked_difficulty_rank", highest_unlocked_difficulty_rank);
    file.set_value("meta", "onboarding_tutorial_done", onboarding_tutorial_done);
    file.set_value("settings", "music_enabled", settings_music_enabled);
    file.set_value("settings", "sfx_enabled", settings_sfx_enabled);
    file.set_value("settings", "haptics_enabled", settings_haptics_enabled);
    file.set_value("settings", "fast_story_default", settings_fast_story_default);
    file.set_value("settings", "low_effects", settings_low_effects);
    file.set_value("settings", "high_contrast", settings_high_contrast);
    // The snapshot is handed to the writer; a failed write keeps the values in
    // memory, and the player hears of it once.
    _submit_save(SaveSlot::Progress, [file = std::move(file), path = SAVE_PATH()] {
        std::error_code error;
        if (!save_files::save_save_file(file, path, save_files::kMaxProgressFileBytes, kProgressSections,
                                        &error) &&
            !error) {
            error = std::make_error_code(std::errc::io_error);
        }
        return error;
    });
}

int64_t ScratchGame::_meta_cost(const Json& upgrade) const {
    const int64_t max_level = std::max<int64_t>(0, jint(upgrade, "max"));
    const int64_t level = std::clamp<int64_t>(_meta_level(jtext(upgrade, "id")), 0, max_level);
    const int64_t cost = std::clamp<int64_t>(jint(upgrade, "cost"), 0, save_files::kMaxMagnitude);
    const int64_t step = std::clamp<int64_t>(jint(upgrade, "cost_step"), 0, save_files::kMaxMagnitude / 1000);
    return cost + std::min<int64_t>(level, 1000) * step;
}

void ScratchGame::_buy_meta_upgrade(const Json& upgrade) {
    // The book's own record decides price and cap, whatever record the button carried.
    const std::vector<Json> catalog = _meta_catalog();
    const std::string id = jtext(upgrade, "id");
    const Json* record = find_record(catalog, id);
    if (!record) return;
    const int64_t level = std::max<int64_t>(0, _meta_level(id));
    if (level >= jint(*record, "max")) return;
    const int64_t price = _meta_cost(*record);
    if (meta_points < price) return;
    meta_points -= price;
    meta_upgrades.set(id, level + 1);
    _save_progress();
    _show_meta_upgrade_menu();
}

}  // namespace cindermoth
