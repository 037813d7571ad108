// Feeds arbitrary bytes to the progress-file loader: it never crashes, keeps
// every level inside the meta book, never prices a level below zero, and what
// it saves reads back the same.

#include "core/game/scratch_game.h"
#include "core/platform/atomic_file.h"
#include "save_fuzz_support.h"

using namespace cindermoth;

namespace {

// Three game objects share one data directory. The first reads the fuzzer's bytes, the second
// reads what the first saved, and after the directory is emptied the third can read only what the
// second saved. The bounds are checked after the first two loads; equality of the second and third
// is the round-trip check. A failed check aborts the process.
void check_bounded(const ScratchGame& g) {
    CINDERMOTH_FUZZ_CHECK(g.meta_points >= 0);
    CINDERMOTH_FUZZ_CHECK(g.highest_unlocked_difficulty_rank >= 0 && g.highest_unlocked_difficulty_rank <= 3);
    const std::vector<Json> book = g._meta_catalog();
    for (const auto& [id, level] : g.meta_upgrades) {
        bool known = false;
        for (const Json& record : book) {
            if (jtext(record, "id") != id) continue;
            known = true;
            CINDERMOTH_FUZZ_CHECK(level >= 0 && level <= jint(record, "max"));
        }
        // An id missing from the catalog fails here even at level 0, so the loader has to drop
        // unknown upgrades, not just clamp them.
        CINDERMOTH_FUZZ_CHECK(known);
    }
    for (const Json& record : book) CINDERMOTH_FUZZ_CHECK(g._meta_cost(record) >= jint(record, "cost"));
    for (const auto& [id, points] : g.character_points) CINDERMOTH_FUZZ_CHECK(points >= 0);
    for (const auto& [id, levels] : g.character_upgrades) {
        for (const auto& [training, level] : levels) CINDERMOTH_FUZZ_CHECK(level >= 0);
    }
}

// Compares exactly the fields named here; a newly saved setting is covered by the round trip only
// once it is added.
bool same_progress(const ScratchGame& a, const ScratchGame& b) {
    return a.meta_points == b.meta_points && a.meta_upgrades == b.meta_upgrades &&
           a.character_points == b.character_points && a.character_upgrades == b.character_upgrades &&
           a.highest_unlocked_difficulty_rank == b.highest_unlocked_difficulty_rank &&
           a.onboarding_tutorial_done == b.onboarding_tutorial_done &&
           a.settings_music_enabled == b.settings_music_enabled && a.settings_sfx_enabled == b.settings_sfx_enabled &&
           a.settings_haptics_enabled == b.settings_haptics_enabled &&
           a.settings_fast_story_default == b.settings_fast_story_default &&
           a.settings_low_effects == b.settings_low_effects && a.settings_high_contrast == b.settings_high_contrast;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::reset_dir();
    ScratchGame g(fuzz::data_dir());
    // The low bit of the first byte picks the route, and that byte stays part of the input.
    if (size > 0 && (data[0] & 1)) {
        static const char kDamaged[] = "[meta]\npoints=";
        // The size less one leaves out the terminating NUL, so the file ends right after the
        // equals sign.
        fuzz::write_input(g.SAVE_PATH(), reinterpret_cast<const uint8_t*>(kDamaged), sizeof(kDamaged) - 1);
        fuzz::write_input(backup_path_for(g.SAVE_PATH()), data, size);
    } else {
        fuzz::write_input(g.SAVE_PATH(), data, size);
    }
    g._load_progress();
    check_bounded(g);

    // Whatever was read is written whole, and the damaged input is kept aside.
    g._save_progress();
    ScratchGame second(fuzz::data_dir());
    second._load_progress();
    check_bounded(second);
    fuzz::reset_dir();
    second._save_progress();
    ScratchGame third(fuzz::data_dir());
    third._load_progress();
    // The first game is left out: a value may still change in the first save, but not in the next.
    CINDERMOTH_FUZZ_CHECK(same_progress(second, third));
    return 0;
}
