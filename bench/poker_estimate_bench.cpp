// The merchant re-prices a rune-table ticket after every press by sampling
// whole decks: 320 hands with three or fewer cards unseen, 160 with more. One
// estimate must stay far below a frame. Each case is timed with the game's
// estimate and with the one it replaced (poker_estimate_baseline.h), in the
// same run; both must give the same figure.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/game/scratch_game.h"
#include "poker_estimate_baseline.h"

namespace {

using cindermoth::ScratchGame;

void deal_poker_ticket(ScratchGame& game, std::size_t shown) {
    game.game_mode = "poker";
    game.selected_difficulty = "normal";
    game.round_index = 7;
    game.cell_values = {2, 2, 5, 7, 9, 11, 12, 13};
    game.card_suits = {"黑桃", "红心", "方片", "梅花", "黑桃", "红心", "方片", "梅花"};
    game.card_variants.assign(8, "");
    game.revealed_cells.assign(8, false);
    for (std::size_t i = 0; i < shown; ++i) game.revealed_cells[i] = true;
    game.peeked_cells.assign(8, false);
    game.suit_peeked_cells.assign(8, false);
    game.hidden_from_merchant.assign(8, false);
    game.scratched_count = static_cast<int64_t>(shown);
    // A mid-stage build: variant rolls on every draw, a few relics and talents
    // that the scoring walks, a thicker deck.
    game.upgrade_levels.set("poker_gold_cards", 2);
    game.upgrade_levels.set("poker_ghost_cards", 1);
    game.upgrade_levels.set("poker_pair", 2);
    game.upgrade_levels.set("poker_straight", 1);
    game.upgrade_levels.set("poker_relic_suit_incense", 1);
    game.upgrade_levels.set("poker_face_weight", 1);
    game.upgrade_levels.set("poker_all_in", 1);
    game._add_poker_special_card_bonus(1, "黑桃", "gold", 2);
}

// Shown cards: 0 and 4 (160 samples of 8 and 4 draws), 5 and 7 (320 samples of 3 and 1).
void BM_PokerEstimate(benchmark::State& state) {
    ScratchGame game(std::filesystem::temp_directory_path());
    deal_poker_ticket(game, static_cast<std::size_t>(state.range(0)));
    if (game._expected_poker_prize_for_visible() != cindermoth::baseline::today_expected_poker_prize(game))
        state.SkipWithError("the estimate differs from the one it replaced");
    for (auto _ : state) benchmark::DoNotOptimize(game._expected_poker_prize_for_visible());
}
BENCHMARK(BM_PokerEstimate)->Arg(0)->Arg(4)->Arg(5)->Arg(7)->Unit(benchmark::kMicrosecond);

void BM_PokerEstimateBefore(benchmark::State& state) {
    ScratchGame game(std::filesystem::temp_directory_path());
    deal_poker_ticket(game, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(cindermoth::baseline::today_expected_poker_prize(game));
}
BENCHMARK(BM_PokerEstimateBefore)->Arg(0)->Arg(4)->Arg(5)->Arg(7)->Unit(benchmark::kMicrosecond);

// Five shown (320 samples of 3) from a deck thickened by bonus copies of every
// rank in every suit: the argument is the copies per card, the deck about 66
// entries times one plus it.
void deck_of(ScratchGame& game, int64_t copies) {
    deal_poker_ticket(game, 5);
    for (int64_t rank = 1; rank <= 13; ++rank) game.poker_rank_bonus_copies.set(rank, copies);
}

void BM_PokerEstimateDeck(benchmark::State& state) {
    ScratchGame game(std::filesystem::temp_directory_path());
    deck_of(game, state.range(0));
    if (game._expected_poker_prize_for_visible() != cindermoth::baseline::today_expected_poker_prize(game))
        state.SkipWithError("the estimate differs from the one it replaced");
    for (auto _ : state) benchmark::DoNotOptimize(game._expected_poker_prize_for_visible());
    state.counters["deck"] = static_cast<double>(game._poker_deck_cards().size());
}
BENCHMARK(BM_PokerEstimateDeck)->Arg(0)->Arg(9)->Arg(99)->Arg(999)->Unit(benchmark::kMicrosecond);

void BM_PokerEstimateDeckBefore(benchmark::State& state) {
    ScratchGame game(std::filesystem::temp_directory_path());
    deck_of(game, state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(cindermoth::baseline::today_expected_poker_prize(game));
    state.counters["deck"] = static_cast<double>(game._poker_deck_cards().size());
}
BENCHMARK(BM_PokerEstimateDeckBefore)->Arg(0)->Arg(9)->Arg(99)->Arg(999)->Unit(benchmark::kMicrosecond);

void BM_PokerUpdateOffer(benchmark::State& state) {
    ScratchGame game(std::filesystem::temp_directory_path());
    deal_poker_ticket(game, 5);
    for (auto _ : state) {
        game._update_offer();
        benchmark::DoNotOptimize(game.current_expected_value);
    }
}
BENCHMARK(BM_PokerUpdateOffer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
