// The square-pattern table scores its shown tiles on every reveal, searching
// them for a winning hand. A hand that almost wins with several wild centres
// and wind sets on is the slow case: every wild can fill a run, a triplet or a
// wind set. The hands below are the worst that mahjong_hard_hands found; each
// is timed with the game's search and with the plain search it replaced (kept
// with the tests), in the same run.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/data/mahjong_scoring.h"
#include "core/game/scratch_game.h"
#include "tests/core/mahjong_reference_search.h"

namespace {

namespace ms = cindermoth::mahjong_scoring;
using cindermoth::OrderedMap;
using Tiles = std::vector<int64_t>;

struct Fixture {
    const char* name;
    Tiles tiles;
    bool wild;
    bool wind_sets;
};

// A standard win among twenty tiles.
const Tiles kTwentyWin = {0, 1, 2, 3, 4, 5, 6, 6, 6, 27, 27, 27, 33, 33, 17, 19, 22, 25, 28, 32};
// The slowest of some thousands of random twenty-tile tickets without a win.
const Tiles kTwentyLoose = {31, 33, 7, 1, 3, 2, 33, 28, 27, 1, 5, 30, 29, 2, 29, 28, 8, 4, 8, 32};
const Tiles kFourWildsNoWin = {31, 31, 31, 26, 11, 5, 31, 2, 19, 22, 8, 1, 3, 33, 30, 1, 28, 32, 14, 10};
// Found by hill-climbing on the plain search's node count (nodes in brackets).
// Twenty tiles, four wild centres, wind sets on (65,185): the ticket's worst.
const Tiles kWorstTwenty = {3, 3, 5, 9, 12, 12, 14, 18, 21, 24, 27, 28, 29, 30, 31, 31, 31, 31, 32, 33};
// Twenty-one tiles (one speculator level), four wild centres, wind sets on (96,541).
const Tiles kWorstTwentyOne = {0, 5, 5, 6, 9, 9, 10, 15, 19, 22, 25, 26, 27, 28, 29, 30, 31, 31, 31, 31, 32};
// Twenty-one tiles, three wild centres, wind sets on (64,976).
const Tiles kWorstTwentyOneThreeWilds = {0,  4,  10, 15, 19, 20, 20, 20, 21, 22, 25,
                                         26, 27, 28, 28, 30, 31, 31, 31, 32, 33};
// Twenty-one tiles, four wild centres, wind sets off (26,847).
const Tiles kWorstTwentyOneNoWindSets = {0,  2,  2,  3,  3,  3,  4,  5,  9,  13, 18,
                                         21, 25, 26, 27, 28, 29, 31, 31, 31, 31};
// Twenty-one tiles, no wild, wind sets on (9,880).
const Tiles kWorstTwentyOneNoWild = {18, 18, 19, 19, 19, 20, 21, 25, 26, 26, 28,
                                     28, 28, 29, 29, 29, 30, 30, 31, 32, 33};

// Climbing on the game's own search time instead found nothing slower than
// this (twenty-one tiles, two wild centres, wind sets on; 30,201 plain nodes).
const Tiles kGameHardest = {0, 0, 0, 1, 1, 2, 3, 5, 10, 13, 17, 18, 22, 26, 27, 28, 29, 29, 31, 31, 33};

const std::vector<Fixture>& fixtures() {
    static const std::vector<Fixture> all = {
        {"twenty_tile_win", kTwentyWin, false, false},
        {"twenty_loose_tiles", kTwentyLoose, false, true},
        {"four_wilds_no_win", kFourWildsNoWin, true, true},
        {"worst_20_four_wilds_wind_sets", kWorstTwenty, true, true},
        {"worst_21_four_wilds_wind_sets", kWorstTwentyOne, true, true},
        {"worst_21_three_wilds_wind_sets", kWorstTwentyOneThreeWilds, true, true},
        {"worst_21_four_wilds", kWorstTwentyOneNoWindSets, true, false},
        {"worst_21_no_wild_wind_sets", kWorstTwentyOneNoWild, false, true},
        {"game_hardest_21_two_wilds_wind_sets", kGameHardest, true, true},
    };
    return all;
}

void BM_WinType(benchmark::State& state, const Fixture& f) {
    const ms::Counts counts = ms::counts_with_variants(f.tiles, {}, 31);
    for (auto _ : state) benchmark::DoNotOptimize(ms::win_type(counts, 31, f.wild, f.wind_sets));
}

// The search as it was: the same hands, the plain recursion.
void BM_WinTypePlain(benchmark::State& state, const Fixture& f) {
    const ms::Counts counts = ms::counts_with_variants(f.tiles, {}, 31);
    cindermoth::mahjong_reference::Search search{f.wind_sets};
    for (auto _ : state) benchmark::DoNotOptimize(search.win_type(counts, 31, f.wild));
    state.counters["nodes"] = static_cast<double>(search.nodes) / static_cast<double>(state.iterations());
}

OrderedMap<int64_t> wild_and_wind_sets() {
    OrderedMap<int64_t> upgrades;
    upgrades.set("mahjong_red_wild", 1);
    upgrades.set("mahjong_wind_any_triplet", 1);
    upgrades.set("mahjong_sequence_bonus", 2);
    return upgrades;
}

void BM_ScoreTiles(benchmark::State& state, const Tiles& tiles) {
    const OrderedMap<int64_t> upgrades = wild_and_wind_sets();
    const OrderedMap<int64_t> stage;
    for (auto _ : state)
        benchmark::DoNotOptimize(ms::score_tiles(tiles, {}, 31, upgrades, stage, 10, 15, 20, 400));
}

// What one reveal costs on a full board: the value refresh, which also
// recomputes the highlight.
void BM_UpdateMahjongOffer(benchmark::State& state, const Tiles& tiles) {
    cindermoth::ScratchGame game(std::filesystem::temp_directory_path());
    game.game_mode = "mahjong";
    game.upgrade_levels = wild_and_wind_sets();
    if (tiles.size() > 20) game.stage_talent_upgrades.set("stage_speculator_trick", 1);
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

void register_all() {
    for (const Fixture& f : fixtures()) {
        benchmark::RegisterBenchmark((std::string("BM_WinType/") + f.name).c_str(), BM_WinType, f)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BM_WinTypePlain/") + f.name).c_str(), BM_WinTypePlain, f)
            ->Unit(benchmark::kMicrosecond);
    }
    const std::pair<const char*, const Tiles*> boards[] = {
        {"twenty_tile_win", &kTwentyWin},
        {"four_wilds_no_win", &kFourWildsNoWin},
        {"worst_20_four_wilds_wind_sets", &kWorstTwenty},
        {"worst_21_four_wilds_wind_sets", &kWorstTwentyOne},
    };
    for (const auto& [name, tiles] : boards) {
        benchmark::RegisterBenchmark((std::string("BM_ScoreTiles/") + name).c_str(), BM_ScoreTiles, *tiles)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const auto& [name, tiles] : boards) {
        benchmark::RegisterBenchmark((std::string("BM_UpdateMahjongOffer/") + name).c_str(),
                                     BM_UpdateMahjongOffer, *tiles)
            ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    register_all();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
