// The full rune-table score, names and all: it prices every revealed card, the
// settlement and the merchant's look at a finished ticket. Each iteration
// scores one hand of a fixed, seeded list of eight-card hands under a
// mid-stage build. To time a change of the rule, build this file in Release
// on both sides of it and run the two programs back to back.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "core/data/poker_prize.h"
#include "core/data/poker_scoring.h"
#include "core/game/scratch_game.h"

namespace {

using cindermoth::OrderedMap;
using cindermoth::ScratchGame;

struct Hand {
    std::vector<int64_t> ranks;
    std::vector<std::string> suits;
    std::vector<std::string> variants;
};

std::vector<Hand> hands() {
    std::mt19937_64 gen(20261231);
    const auto roll = [&gen](int64_t low, int64_t high) {
        return std::uniform_int_distribution<int64_t>(low, high)(gen);
    };
    const std::vector<std::string> faces = {"", "", "", "", "", "gold", "ghost", "sealed", "high_score"};
    std::vector<Hand> out(256);
    for (Hand& h : out) {
        for (int i = 0; i < 8; ++i) {
            h.ranks.push_back(roll(1, 13));
            h.suits.push_back(ScratchGame::POKER_SUITS[static_cast<std::size_t>(roll(0, 3))]);
            h.variants.push_back(faces[static_cast<std::size_t>(roll(0, 8))]);
        }
    }
    return out;
}

OrderedMap<int64_t> build() {
    OrderedMap<int64_t> up;
    up.set("poker_pair", 2);
    up.set("poker_straight", 1);
    up.set("poker_relic_suit_incense", 1);
    up.set("poker_all_in", 1);
    up.set("poker_run_stipend", 1);
    up.set("poker_item_pair_chip", 1);
    return up;
}

void BM_ScoreCards(benchmark::State& state) {
    const std::vector<Hand> list = hands();
    const OrderedMap<int64_t> up = build();
    const OrderedMap<int64_t> stage;
    std::size_t next = 0;
    for (auto _ : state) {
        const Hand& h = list[next];
        next = (next + 1) % list.size();
        benchmark::DoNotOptimize(cindermoth::poker_scoring::score_cards(
            h.ranks, h.suits, h.variants, up, stage, ScratchGame::POKER_SUITS, 8, 7, "红心", 5, 5, 5));
    }
}
BENCHMARK(BM_ScoreCards)->Unit(benchmark::kNanosecond);

// The same hands priced as the merchant prices his imagined ones: the prize
// alone, on typed cards.
void BM_PrizeOnly(benchmark::State& state) {
    using cindermoth::poker_scoring::PrizeRules;
    const std::vector<Hand> list = hands();
    PrizeRules rules(build(), {}, ScratchGame::POKER_SUITS, 8, 7, "红心", 5, 5, 5);
    std::vector<std::vector<PrizeRules::Card>> typed;
    for (const Hand& h : list) {
        std::vector<PrizeRules::Card>& cards = typed.emplace_back();
        for (std::size_t i = 0; i < h.ranks.size(); ++i) {
            cards.push_back(
                PrizeRules::Card{h.ranks[i], rules.suit_id(h.suits[i]), PrizeRules::variant_of(h.variants[i])});
        }
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const std::vector<PrizeRules::Card>& cards = typed[next];
        next = (next + 1) % typed.size();
        benchmark::DoNotOptimize(rules.prize(cards.data(), cards.size()));
    }
}
BENCHMARK(BM_PrizeOnly)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
