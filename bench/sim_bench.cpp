// Whole simulated runs per second: the balancing suite is only useful when
// thousands of runs finish while the developer waits. One iteration plays a
// full suite of one trial per cell (four difficulties, three profiles:
// twelve runs) with a fixed seed, game objects and store included.

#include <benchmark/benchmark.h>

#include "sim/sim_runner.h"

namespace {

using namespace cindermoth::sim;

void BM_SimSuite(benchmark::State& state) {
    const SimStore store;
    SuiteOptions options;
    options.trials = 1;
    options.seed = 1;
    options.threads = state.range(0);
    int64_t runs = 0;
    for (auto _ : state) {
        const cindermoth::Json summary = run_suite(options, store.path());
        benchmark::DoNotOptimize(summary.size());
        runs += 12;
    }
    state.SetItemsProcessed(runs);
    state.counters["runs_per_s"] = benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_SimSuite)->Arg(1)->Arg(4)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
