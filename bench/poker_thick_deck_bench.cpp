// A stage rich in bonus copies holds a rune deck of tens of thousands of
// cards, and the merchant re-prices on every press: one estimate over such a
// deck must stay far below a frame. Three shown cards of a pair ticket, as the
// thick-deck case of the tests sets them.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/game/scratch_game.h"

namespace {

using cindermoth::ScratchGame;

void BM_PokerEstimateThickDeck(benchmark::State& state) {
    ScratchGame game(std::filesystem::temp_directory_path());
    game.onboarding_tutorial_done = true;
    game.rng.set_state(0x5eed);
    game.game_mode = "poker";
    game.shop_active = false;
    game.round_resolved = false;
    game.cell_values = {2, 2, 5, 7, 9, 11, 12, 13};
    game.card_suits = {"黑桃", "红心", "方片", "梅花", "黑桃", "红心", "方片", "梅花"};
    game.card_variants.assign(8, "");
    game.revealed_cells.assign(8, false);
    for (std::size_t i = 0; i < 3; ++i) game.revealed_cells[i] = true;
    game.peeked_cells.assign(8, false);
    game.suit_peeked_cells.assign(8, false);
    game.hidden_from_merchant.assign(8, false);
    game.scratched_count = 3;
    const int64_t copies = state.range(0);
    for (int64_t rank = 1; rank <= 13; ++rank) game.poker_rank_bonus_copies.set(rank, copies);
    game.upgrade_levels.set("poker_gold_cards", 2);
    if (copies > 0) game.poker_special_card_copies.set(game._poker_special_card_key(9, "黑桃", "gold"), copies);
    for (auto _ : state) benchmark::DoNotOptimize(game._expected_poker_prize_for_visible());
}
// Bonus copies of every rank in each suit (and as many gold 9s of spades): none, a few, the thick deck.
BENCHMARK(BM_PokerEstimateThickDeck)->Arg(0)->Arg(2)->Arg(999)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
