// A press that reveals a cell is a save point. Written on the GUI thread, the
// press waits for the disk's fsync (tens of milliseconds on a spinning or busy
// disk); handed to the writer thread, it costs the same on a slow disk as on
// a fast one. The slow disk is injected: every fsync of a save takes 50 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "core/game/scratch_game.h"
#include "core/platform/atomic_file.h"

namespace {

using cindermoth::SaveStep;
using cindermoth::ScratchGame;

class BenchDir {
public:
    BenchDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("cindermoth-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void deal(ScratchGame& g) {
    g.cell_values = {3, 1, 4, 1, 5, 2};
    g.card_suits.assign(6, "");
    g.card_variants.assign(6, "");
    g.revealed_cells.assign(6, false);
    g.peeked_cells.assign(6, false);
    g.suit_peeked_cells.assign(6, false);
    g.hidden_from_merchant.assign(6, false);
    g.scratched_count = 0;
    g.round_resolved = false;
    g.merchant_offer_visible = false;
}

// args: 0 = written on the pressing thread (as before), 1 = writer thread;
// 0 = fast disk, 1 = every fsync takes 50 ms.
void BM_RevealPress(benchmark::State& state) {
    const bool threaded = state.range(0) != 0;
    const bool slow_disk = state.range(1) != 0;
    BenchDir dir;
    cindermoth::set_save_step_hook([slow_disk](SaveStep step) {
        if (slow_disk && step == SaveStep::Sync) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return 0;
    });
    {
        ScratchGame g(dir.path());
        if (threaded) g._start_save_thread();
        g.onboarding_tutorial_done = true;
        g.fast_story_mode = true;
        g.rng.set_state(12345);
        g.game_mode = "scratch";
        g.selected_difficulty = "normal";
        g.round_index = 3;
        g.gold = 200;
        g.ui.game_root.visible = true;
        g.ui.menu_panel.visible = false;
        deal(g);
        int64_t cell = 0;
        for (auto _ : state) {
            if (cell == 5) {
                // Five of six shown: a fresh ticket, outside the measured time.
                state.PauseTiming();
                deal(g);
                cell = 0;
                state.ResumeTiming();
            }
            g._on_cell_pressed(cell++);
            benchmark::DoNotOptimize(g.current_offer);
        }
        // Leaving the scope waits for the last write, as quitting does; it is not a press.
    }
    cindermoth::set_save_step_hook(nullptr);
}

BENCHMARK(BM_RevealPress)
    ->ArgNames({"thread", "slow_fsync"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
