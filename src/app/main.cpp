#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>

#include "app/haptics.h"
#include "app/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("cindermoth");
    QApplication::setOrganizationName("cindermoth");
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    cindermoth::app::MainWindow window(dir.toStdString());
    // A phone or tablet gives the whole screen to the game; a desktop opens
    // the portrait window, which the player may resize or make full screen.
    if (cindermoth::app::Haptics::_is_mobile(QSysInfo::productType())) {
        window.showFullScreen();
    } else {
        window.show();
    }
    return QApplication::exec();
}
