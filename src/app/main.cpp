#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include "app/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("cindermoth");
    QApplication::setOrganizationName("cindermoth");
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    cindermoth::app::MainWindow window(dir.toStdString());
    window.show();
    return QApplication::exec();
}
