#pragma once
// Every test starts from the same draws. The process-wide source places the
// peeks and shuffles the offers, the deck and the wall; it seeds itself from
// the machine unless told otherwise, so a test that reached it unseeded would
// pass or fail by luck. Each test program installs SeededSources, which seeds
// it before every test (and before the test's fixture is built). The run's
// own generator lives in the game: a bare ScratchGame starts from a fixed
// state, and whatever reseeds it at random (the window does at start-up) is
// followed by seed_run.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/game/scratch_game.h"
#include "core/platform/global_random.h"

namespace cindermoth::testing {

inline constexpr uint64_t kTestSeed = 20261231;

class SeededSources : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo&) override { seed_global_random(kTestSeed); }
};

// Installs SeededSources; call once, after InitGoogleTest and before RUN_ALL_TESTS.
inline void seed_every_test() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeededSources);
}

// The run's generator, back on the seed every test shares.
inline void seed_run(ScratchGame& game, uint64_t seed = kTestSeed) { game.rng.set_seed(seed); }

}  // namespace cindermoth::testing
