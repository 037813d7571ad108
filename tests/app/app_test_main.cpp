// The widget tests need one QApplication for the whole program, made before
// any test builds a window. Offscreen unless the caller chose a platform.
// Every test starts with the process-wide source seeded.
#include <gtest/gtest.h>

#include <QApplication>

#include "seeded_sources.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ALSOFT_DRIVERS")) qputenv("ALSOFT_DRIVERS", "null");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    cindermoth::testing::seed_every_test();
    return RUN_ALL_TESTS();
}
