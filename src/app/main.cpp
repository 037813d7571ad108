#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>
#include <QSysInfo>

#include "app/haptics.h"
#include "app/main_window.h"
#include "core/platform/data_lock.h"

namespace {

// One copy of the game at a time: a second one would save its older progress
// over the first one's and replace its run. It says so and leaves the files alone.
bool hold_data_folder(cindermoth::DataFolderLock& lock, const QString& dir) {
    if (lock.acquire(dir.toStdString()) != cindermoth::DataFolderLock::State::HeldByOther) return true;
    QMessageBox::information(nullptr, QStringLiteral("岚纸星桥"),
                             QStringLiteral("岚纸星桥已经开着了。\n同一份存档一次只能由一个窗口使用，"
                                            "请回到已经打开的那个窗口。"));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("cindermoth");
    QApplication::setOrganizationName("cindermoth");
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    cindermoth::DataFolderLock lock;
    if (!hold_data_folder(lock, dir)) return 0;
    cindermoth::app::MainWindow window(dir.toStdString());
    window.start_saving_off_the_press();
    // A phone or tablet gives the whole screen to the game; a desktop opens
    // the portrait window, which the player may resize or make full screen.
    if (cindermoth::app::Haptics::_is_mobile(QSysInfo::productType())) {
        window.showFullScreen();
    } else {
        window.show();
    }
    return QApplication::exec();
}
