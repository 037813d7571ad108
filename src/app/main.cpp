#include <QApplication>
#include <QSettings>
#include <QSysInfo>

#include "app/data_folder.h"
#include "app/haptics.h"
#include "app/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("cindermoth");
    QApplication::setOrganizationName("cindermoth");
    cindermoth::app::MainWindow window(cindermoth::app::choose_data_folder());
    // A phone or tablet gives the whole screen to the game; a desktop opens
    // the portrait window as it was left (Qt's own settings store keeps its
    // size, place and full-screen state; the saves never do).
    if (cindermoth::app::Haptics::_is_mobile(QSysInfo::productType())) {
        window.showFullScreen();
    } else {
        window.use_window_settings(std::make_unique<QSettings>());
        window.show_as_last_left();
    }
    return QApplication::exec();
}
