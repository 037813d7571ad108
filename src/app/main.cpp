#include <QApplication>
#include <QSettings>
#include <QSysInfo>

#include "app/data_folder.h"
#include "app/haptics.h"
#include "app/main_window.h"
#include "app/single_instance.h"
#include "core/platform/data_lock.h"

namespace {

// One copy of the game at a time: a second one would save its older progress
// over the first one's and replace its run. It brings the first one's window
// forward, says so and leaves the files alone.
bool hold_data_folder(cindermoth::DataFolderLock& lock, const QString& dir) {
    if (lock.acquire(dir.toStdString()) != cindermoth::DataFolderLock::State::HeldByOther) return true;
    cindermoth::app::ask_first_copy_to_raise(cindermoth::app::instance_server_name(dir.toStdString()));
    cindermoth::app::AlreadyOpenDialog refusal;
    refusal.exec();
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("cindermoth");
    QApplication::setOrganizationName("cindermoth");
    const std::filesystem::path dir = cindermoth::app::choose_data_folder();
    cindermoth::DataFolderLock lock;
    if (!hold_data_folder(lock, QString::fromStdString(dir.string()))) return 0;
    // Only the copy that holds the folder brings the old saves up.
    cindermoth::app::adopt_old_saves(lock, dir);
    // Listening before the window is built: a start in the meantime still
    // finds this copy, and its request waits for the event loop. Without the
    // lock there is no telling whose the name is, so it is left alone.
    cindermoth::app::InstanceServer instance;
    if (lock.held()) instance.listen(cindermoth::app::instance_server_name(dir));
    cindermoth::app::MainWindow window(dir);
    QObject::connect(&instance, &cindermoth::app::InstanceServer::raise_requested, &window,
                     [&window] { cindermoth::app::raise_window(&window); });
    window.start_saving_off_the_press();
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
