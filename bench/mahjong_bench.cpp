// The square-pattern table scores its shown tiles on every reveal, once for
// the value and once more for the highlight, with plain recursive searches
// for a winning hand. A hand that almost wins with several wild centres is the
// slow case: every wild can fill a run, a triplet or a wind set.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "core/data/mahjong_scoring.h"
#include "core/game/scratch_game.h"

namespace {

namespace ms = cindermoth::mahjong_scoring;
using cindermoth::OrderedMap;
using Tiles = std::vector<int64_t>;

// A standard win among twenty tiles.
const Tiles kTwentyWin = {0, 1, 2, 3, 4, 5, 6, 6, 6, 27, 27, 27, 33, 33, 17, 19, 22, 25, 28, 32};
// The slowest of some thousands of random twenty-tile tickets without a win,
// wind sets on: without wilds, and with four wild centres.
const Tiles kTwentyLoose = {31, 33, 7, 1, 3, 2, 33, 28, 27, 1, 5, 30, 29, 2, 29, 28, 8, 4, 8, 32};
const Tiles kFourWildsNoWin = {31, 31, 31, 26, 11, 5, 31, 2, 19, 22, 8, 1, 3, 33, 30, 1, 28, 32, 14, 10};

void BM_WinType(benchmark::State& state, const Tiles& tiles, bool wild, bool wind_sets) {
    const ms::Counts counts = ms::counts_with_variants(tiles, {}, 31);
    for (auto _ : state) benchmark::DoNotOptimize(ms::win_type(counts, 31, wild, wind_sets));
}
BENCHMARK_CAPTURE(BM_WinType, twenty_tile_win, kTwentyWin, false, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WinType, twenty_loose_tiles, kTwentyLoose, false, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WinType, four_wilds_no_win, kFourWildsNoWin, true, true)->Unit(benchmark::kMicrosecond);

void BM_ScoreTiles(benchmark::State& state, const Tiles& tiles) {
    OrderedMap<int64_t> upgrades;
    upgrades.set("mahjong_red_wild", 1);
    upgrades.set("mahjong_wind_any_triplet", 1);
    upgrades.set("mahjong_sequence_bonus", 2);
    const OrderedMap<int64_t> stage;
    for (auto _ : state)
        benchmark::DoNotOptimize(ms::score_tiles(tiles, {}, 31, upgrades, stage, 10, 15, 20, 400));
}
BENCHMARK_CAPTURE(BM_ScoreTiles, twenty_tile_win, kTwentyWin)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScoreTiles, four_wilds_no_win, kFourWildsNoWin)->Unit(benchmark::kMicrosecond);

// What one reveal costs on a full twenty-tile board: the value refresh
// (which also recomputes the highlight).
void BM_UpdateMahjongOffer(benchmark::State& state, const Tiles& tiles) {
    cindermoth::ScratchGame game(std::filesystem::temp_directory_path());
    game.game_mode = "mahjong";
    game.upgrade_levels.set("mahjong_red_wild", 1);
    game.upgrade_levels.set("mahjong_wind_any_triplet", 1);
    game.ui.cells.resize(static_cast<std::size_t>(cindermoth::ScratchGame::MAX_CELL_COUNT));
    game.cell_values = tiles;
    game.card_variants.assign(tiles.size(), "");
    game.card_suits.assign(tiles.size(), "");
    game.revealed_cells.assign(tiles.size(), true);
    game.peeked_cells.assign(tiles.size(), false);
    game.suit_peeked_cells.assign(tiles.size(), false);
    game.hidden_from_merchant.assign(tiles.size(), false);
    game.scratched_count = static_cast<int64_t>(tiles.size());
    for (auto _ : state) {
        game._update_mahjong_offer();
        game.ui.feedback.clear();
        benchmark::DoNotOptimize(game.current_offer);
    }
}
BENCHMARK_CAPTURE(BM_UpdateMahjongOffer, twenty_tile_win, kTwentyWin)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UpdateMahjongOffer, four_wilds_no_win, kFourWildsNoWin)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
