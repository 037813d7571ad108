/*
 * Times one scoring call on a fixed eight-card hand, with the same seven upgrade levels set in
 * both variants, so the two results differ only by the size of the level map.
 */
#include <benchmark/benchmark.h>
#include "core/data/poker_scoring.h"
#include "core/game/scratch_game.h"
using namespace cindermoth;
static void BM_Score(benchmark::State& state) {
    LevelMap up;
    for (auto [k,v] : std::vector<std::pair<const char*,int64_t>>{{"poker_gold_cards", 2},{"poker_ghost_cards", 1},{"poker_pair", 2},{"poker_straight", 1},{"poker_relic_suit_incense", 1},{"poker_face_weight", 1},{"poker_all_in", 1}}) up.set(k,v);
    // With argument 0 the map holds 7 entries; with 1 it holds 37.
    if (state.range(0)) for (int i=0;i<30;i++) up.set("other_talent_"+std::to_string(i), 1);
    LevelMap stage;
    std::vector<int64_t> r{2,2,5,7,9,11,12,13}; std::vector<std::string> s{"黑桃", "红心", "方片", "梅花", "黑桃", "红心", "方片", "梅花"}; std::vector<std::string> v{"","","gold","","","","",""};
    for (auto _ : state) benchmark::DoNotOptimize(poker_scoring::score_cards(r,s,v,up,stage,ScratchGame::POKER_SUITS,8,0,"",0,0,0));
}
BENCHMARK(BM_Score)->Arg(0)->Arg(1);
BENCHMARK_MAIN();
