// The widget tests need one QApplication for the whole program, made before
// any test builds a window. Offscreen unless the caller chose a platform; the
// offscreen desk has a full-HD screen and, beside it, a 1366x768 laptop's and
// a denser one of two device pixels to the unit, so the window can be opened
// and made full screen on either, and moved to the dense one.
// Every test starts with the process-wide source seeded.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "seeded_sources.h"

int main(int argc, char** argv) {
    QTemporaryDir config_dir;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if ((platform.isEmpty() || platform == "offscreen") && config_dir.isValid()) {
        const QString path = config_dir.filePath("screens.json");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true, "screens": [
                {"name": "full-hd", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
                {"name": "laptop", "x": 1920, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
                {"name": "dense", "x": 3286, "y": 0, "width": 2560, "height": 1600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}]})");
            file.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    if (qEnvironmentVariableIsEmpty("ALSOFT_DRIVERS")) qputenv("ALSOFT_DRIVERS", "null");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    cindermoth::testing::seed_every_test();
    return RUN_ALL_TESTS();
}
