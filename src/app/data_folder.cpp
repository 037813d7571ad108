#include "app/data_folder.h"

#include <QStandardPaths>
#include <array>
#include <system_error>

namespace cindermoth::app {

namespace {
// The progress and run files with their backups: what a save folder is.
constexpr std::array<const char*, 4> kSaveFiles = {"cindermoth_save.cfg", "cindermoth_save.cfg.bak",
                                                   "cindermoth_run_save.cfg", "cindermoth_run_save.cfg.bak"};
}  // namespace

int adopt_old_saves(const std::filesystem::path& dir, const std::filesystem::path& old_dir) {
    std::error_code ec;
    for (const char* name : kSaveFiles) {
        if (std::filesystem::exists(dir / name, ec)) return 0;
    }
    int moved = 0;
    for (const char* name : kSaveFiles) {
        const std::filesystem::path from = old_dir / name;
        if (!std::filesystem::is_regular_file(from, ec)) continue;
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(from, ec))) {
            // A relative link moved a folder up would point elsewhere: it is
            // made again with its target spelled out from the old folder's
            // real place, which goes once it is empty.
            std::filesystem::path target = std::filesystem::read_symlink(from, ec);
            if (ec) continue;
            if (target.is_relative()) {
                target = (std::filesystem::canonical(old_dir, ec) / target).lexically_normal();
                if (ec) continue;
            }
            std::filesystem::create_symlink(target, dir / name, ec);
            if (ec) continue;
            std::filesystem::remove(from, ec);
            ++moved;
            continue;
        }
        std::filesystem::rename(from, dir / name, ec);
        if (ec) {
            // Another file system: a copy serves as well; the old one stays.
            ec.clear();
            if (!std::filesystem::copy_file(from, dir / name, ec)) continue;
        }
        ++moved;
    }
    // The old folder goes once it is empty, so this happens only once.
    std::filesystem::remove(old_dir, ec);
    return moved;
}

std::filesystem::path choose_data_folder() {
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const std::filesystem::path dir = std::filesystem::path(home.toStdString()) / "cindermoth";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

int adopt_old_saves(const DataFolderLock& lock, const std::filesystem::path& dir) {
    return lock.held() ? adopt_old_saves(dir, dir / "cindermoth") : 0;
}

}  // namespace cindermoth::app
