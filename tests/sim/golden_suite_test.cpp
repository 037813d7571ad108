// A fixed seed prints the same summary, byte for byte, whatever the thread
// count: the pinned file is what `cindermoth-sim --trials 1 --seed 1` printed
// before the simulator was made faster. A change to the rules that moves a
// draw or a payout changes it on purpose; print it anew with that command.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "sim/sim_runner.h"

namespace cindermoth {
namespace {

std::string golden_text() {
    std::ifstream in(CINDERMOTH_SIM_GOLDEN_DIR "/suite_trials1_seed1.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GoldenSuite, AFixedSeedPrintsThePinnedSummaryOnAnyThreadCount) {
    const std::string golden = golden_text();
    ASSERT_FALSE(golden.empty()) << "the pinned summary is missing";
    for (const int64_t threads : {1, 3}) {
        sim::SuiteOptions options;
        options.trials = 1;
        options.seed = 1;
        options.threads = threads;
        const sim::SimStore store;
        // As cindermoth-sim prints it.
        const std::string printed = sim::run_suite(options, store.path()).dump(2) + "\n";
        EXPECT_EQ(printed, golden) << threads << " threads";
    }
}

}  // namespace
}  // namespace cindermoth
