// The main of the test programs without a window: gtest's own, plus the
// listener that seeds the process-wide source before every test.
#include <gtest/gtest.h>

#include "seeded_sources.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    cindermoth::testing::seed_every_test();
    return RUN_ALL_TESTS();
}
