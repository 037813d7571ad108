// Feeds arbitrary bytes to the run-file loader. A load may fail, but never
// crash; a loaded run holds only values the rules can take; and a run that
// was loaded, saved and loaded again no longer changes.

#include <cstdlib>

#include "core/game/scratch_game.h"
#include "core/platform/atomic_file.h"
#include "core/platform/config_file.h"
#include "save_fuzz_support.h"

using namespace cindermoth;

namespace {

void save_run(const ScratchGame& g) {
    // What _auto_save_run writes, without its save-point conditions.
    ConfigFile file;
    const Json data = g._run_save_data();
    for (auto it = data.begin(); it != data.end(); ++it) file.set_value("run", it.key(), it.value());
    file.save(g.RUN_SAVE_PATH());
}

void check_bounded(const ScratchGame& g) {
    const auto max_cells = static_cast<std::size_t>(ScratchGame::MAX_CELL_COUNT);
    const std::size_t n = g.cell_values.size();
    CINDERMOTH_FUZZ_CHECK(n <= max_cells);
    CINDERMOTH_FUZZ_CHECK(n >= static_cast<std::size_t>(g._active_cell_count()));
    CINDERMOTH_FUZZ_CHECK(g.card_suits.size() == n && g.card_variants.size() == n);
    CINDERMOTH_FUZZ_CHECK(g.revealed_cells.size() == n && g.peeked_cells.size() == n);
    CINDERMOTH_FUZZ_CHECK(g.suit_peeked_cells.size() == n && g.hidden_from_merchant.size() == n);
    const bool known_mode = g.game_mode == "scratch" || g.game_mode == "poker" || g.game_mode == "mahjong";
    CINDERMOTH_FUZZ_CHECK(known_mode);
    const int64_t lo = g.game_mode == "poker" ? 1 : 0;
    const int64_t hi = g.game_mode == "poker" ? 13 : (g.game_mode == "mahjong" ? 33 : 6);
    for (int64_t v : g.cell_values) CINDERMOTH_FUZZ_CHECK(v >= lo && v <= hi);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& face = g.card_variants[i];
        if (g.game_mode == "scratch") {
            CINDERMOTH_FUZZ_CHECK(face.empty() || face == "void");
            CINDERMOTH_FUZZ_CHECK((face == "void") == (g.cell_values[i] == 0));
        } else {
            CINDERMOTH_FUZZ_CHECK(face != "void");
        }
    }
    for (const auto& [id, count] : g.item_inventory) CINDERMOTH_FUZZ_CHECK(count > 0);
    for (const auto& [index, value] : g.merchant_overrides) {
        CINDERMOTH_FUZZ_CHECK(index >= 0 && static_cast<std::size_t>(index) < n);
        CINDERMOTH_FUZZ_CHECK(value >= lo && value <= hi);
    }
    for (const auto& [index, rank] : g.poker_final_rank_overrides) {
        CINDERMOTH_FUZZ_CHECK(index >= 0 && static_cast<std::size_t>(index) < n);
        CINDERMOTH_FUZZ_CHECK(rank >= 1 && rank <= 13);
    }
    for (const auto& [index, suit] : g.merchant_suit_overrides) {
        CINDERMOTH_FUZZ_CHECK(index >= 0 && static_cast<std::size_t>(index) < n);
    }
    for (const auto& [index, suit] : g.poker_final_suit_overrides) {
        CINDERMOTH_FUZZ_CHECK(index >= 0 && static_cast<std::size_t>(index) < n);
    }
    CINDERMOTH_FUZZ_CHECK(g.scratched_count >= 0 && g.scratched_count <= g._active_cell_count());
    CINDERMOTH_FUZZ_CHECK(g.round_index >= 1 && g.run_round_limit >= g.round_index);
    CINDERMOTH_FUZZ_CHECK(g.completed_stage_count >= 0 && g.completed_stage_count <= 3);
    for (const auto& [key, copies] : g.poker_rank_bonus_copies) CINDERMOTH_FUZZ_CHECK(key >= 1 && key <= 13);
    for (const auto& [key, copies] : g.poker_rank_bonus_copies) CINDERMOTH_FUZZ_CHECK(copies >= 0 && copies <= 999);
    for (const auto& [key, copies] : g.poker_card_bonus_copies) CINDERMOTH_FUZZ_CHECK(copies >= 0 && copies <= 999);
    for (const auto& [key, copies] : g.poker_special_card_copies) CINDERMOTH_FUZZ_CHECK(copies >= 0 && copies <= 999);
    for (const auto& tile : g.mahjong_wall) CINDERMOTH_FUZZ_CHECK(tile.tile >= 0 && tile.tile <= 33);
    CINDERMOTH_FUZZ_CHECK(g.mahjong_wall.size() <= 512 && g.upgrade_levels.size() <= 512);
    for (const auto& [id, level] : g.upgrade_levels) CINDERMOTH_FUZZ_CHECK(level >= -999 && level <= 999);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::reset_dir();
    ScratchGame g(fuzz::data_dir());
    // An odd first byte puts the input into the backup behind a damaged main
    // file, so the fallback is fuzzed too.
    if (size > 0 && (data[0] & 1)) {
        static const char kDamaged[] = "[run]\ngold=";
        fuzz::write_input(g.RUN_SAVE_PATH(), reinterpret_cast<const uint8_t*>(kDamaged), sizeof(kDamaged) - 1);
        fuzz::write_input(backup_path_for(g.RUN_SAVE_PATH()), data, size);
    } else {
        fuzz::write_input(g.RUN_SAVE_PATH(), data, size);
    }

    g.gold = 777;
    const Json before = g._run_save_data();
    if (!g._load_run_save()) {
        CINDERMOTH_FUZZ_CHECK(g._run_save_data() == before);  // a failed load changes nothing
        return 0;
    }
    check_bounded(g);

    // Texts with broken UTF-8 are mended by the first save, so compare the
    // second and the third reading.
    fuzz::reset_dir();
    save_run(g);
    ScratchGame second(fuzz::data_dir());
    CINDERMOTH_FUZZ_CHECK(second._load_run_save());
    check_bounded(second);
    const Json once = second._run_save_data();
    fuzz::reset_dir();
    save_run(second);
    ScratchGame third(fuzz::data_dir());
    CINDERMOTH_FUZZ_CHECK(third._load_run_save());
    CINDERMOTH_FUZZ_CHECK(third._run_save_data() == once);

    // Optionally also reopen the saved screen and play on, to reach the rules
    // that read the loaded run (not part of the bounded run in scripts/fuzz).
    static const bool resume = std::getenv("CINDERMOTH_FUZZ_RESUME") != nullptr;
    if (resume) {
        third._continue_saved_game();
        third.run_deferred();
        // Play on from the loaded state: reveal, reroll, sell or settle, and
        // go on to the next round, as a player pressing everything would.
        const int64_t cells = third._active_cell_count();
        third._on_reroll_pressed();
        for (int64_t i = 0; i < cells; ++i) {
            third._on_cell_pressed(i);
            third.run_deferred();
        }
        third._on_collect_pressed();
        third._on_collect_pressed();
        third.run_deferred();
        third._next_round();
        third.run_deferred();
        check_bounded(third);
    }
    return 0;
}
