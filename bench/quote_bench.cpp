// The merchant re-prices the ticket after every press, so one quote update
// must stay far below a frame. Five unseen cells are enumerated exactly, six
// are sampled.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/game/scratch_game.h"

namespace {

using cindermoth::ScratchGame;

void deal_digit_ticket(ScratchGame& game, std::size_t shown) {
    game.game_mode = "scratch";
    game.selected_difficulty = "normal";
    game.cell_values = {3, 1, 4, 1, 5, 2};
    game.revealed_cells.assign(6, false);
    for (std::size_t i = 0; i < shown; ++i) game.revealed_cells[i] = true;
    game.peeked_cells.assign(6, false);
    game.suit_peeked_cells.assign(6, false);
    game.hidden_from_merchant.assign(6, false);
    game.card_variants.assign(6, "");
    game.card_suits.assign(6, "");
    game.scratched_count = static_cast<int64_t>(shown);
    // A mid-run build: paving bends the weights, chains and all-in reach full tickets.
    game.upgrade_levels.set("straight_paving", 1);
    game.upgrade_levels.set("pair_echo", 1);
    game.upgrade_levels.set("edge_match", 1);
    game.upgrade_levels.set("pair_bonus", 2);
    game.upgrade_levels.set("all_in", 1);
}

void BM_UpdateOffer(benchmark::State& state, std::size_t shown) {
    ScratchGame game(std::filesystem::temp_directory_path());
    deal_digit_ticket(game, shown);
    for (auto _ : state) {
        game._update_offer();
        benchmark::DoNotOptimize(game.current_expected_value);
    }
}

void BM_UpdateOfferExactFiveUnseen(benchmark::State& state) {
    BM_UpdateOffer(state, 1);
}
void BM_UpdateOfferSampledSixUnseen(benchmark::State& state) {
    BM_UpdateOffer(state, 0);
}

BENCHMARK(BM_UpdateOfferExactFiveUnseen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateOfferSampledSixUnseen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
