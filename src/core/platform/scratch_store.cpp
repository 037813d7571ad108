/*
 * Finds a place for scratch folders, marks one as in use, and clears those left behind. An owner
 * holds a flock on its folder through ScratchStoreLock; the cleanup reads the pid from each
 * folder's name, probes that lock and deletes only when name, kind, user, lock and age all agree.
 * Doubt at any of these checks keeps the folder.
 */
#include "core/platform/scratch_store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdint>
#include <string>
#include <system_error>

namespace cindermoth {

namespace fs = std::filesystem;

namespace {

enum class Owner { Alive, Gone, Unknown };

// Whether a process of that pid can exist here; Unknown for a name that holds no pid.
Owner pid_owner(std::string_view name, std::string_view prefix) {
    // The name must go on past the prefix. With prefix "sim-", "sim-4120-ab" yields pid 4120,
    // while "sim-" and "sim-4120ab" are Unknown.
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return Owner::Unknown;
    const std::string_view rest = name.substr(prefix.size());
    uint64_t pid = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (ec == std::errc::result_out_of_range) return Owner::Gone;  // no pid is that large
    if (ec != std::errc() || end == rest.data()) return Owner::Unknown;
    if (end != rest.data() + rest.size() && *end != '-') return Owner::Unknown;
    // Must come before kill: pid 0 would address the caller's own process group, and a larger
    // number could turn negative in the cast and address a group too.
    if (pid == 0 || pid > static_cast<uint64_t>(INT_MAX)) return Owner::Gone;
    // EPERM: the process exists and belongs to someone else.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) return Owner::Alive;
    return Owner::Gone;
}

int open_folder(const fs::path& dir) {
    // O_NOFOLLOW refuses a symbolic link in the folder's place; O_CLOEXEC keeps a program started
    // by exec from holding the lock on.
    return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
}

// False too when the folder cannot be opened: then it is not ours to judge.
bool lock_is_free(const fs::path& dir) {
    const int fd = open_folder(dir);
    if (fd < 0) return false;
    // The lock belongs to this opening of the folder, so the probe also fails against a lock held
    // elsewhere in the same process.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (free) ::flock(fd, LOCK_UN);
    ::close(fd);
    return free;
}

bool left_alone_for_a_minute(const fs::path& dir) {
    std::error_code ec;
    const auto written = fs::last_write_time(dir, ec);
    // An unreadable time counts as recent, so the folder stays.
    if (ec) return false;
    return fs::file_time_type::clock::now() - written > std::chrono::minutes(1);
}

}  // namespace

fs::path scratch_store_base() {
    std::error_code ec;
    const fs::path shm = "/dev/shm";
    if (fs::is_directory(shm, ec) && ::access(shm.c_str(), W_OK | X_OK) == 0) return shm;
    // On failure this is an empty path, not an exception.
    return fs::temp_directory_path(ec);
}

ScratchStoreLock::ScratchStoreLock(const fs::path& dir) {
    const int fd = open_folder(dir);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    // Kept open on purpose: closing the descriptor is what releases the lock.
    fd_ = fd;
}

ScratchStoreLock::~ScratchStoreLock() {
    if (fd_ >= 0) ::close(fd_);
}

int remove_abandoned_scratch_stores(const fs::path& base, std::string_view prefix) {
    int removed = 0;
    std::error_code ec;
    const uid_t me = ::getuid();
    for (const auto& entry : fs::directory_iterator(base, ec)) {
        const std::string name = entry.path().filename().string();
        const Owner owner = pid_owner(name, prefix);
        if (owner == Owner::Unknown) continue;
        std::error_code kind_ec;
        // is_directory follows links, so a link to a folder has to be ruled out separately.
        if (!entry.is_directory(kind_ec) || entry.is_symlink(kind_ec)) continue;
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || info.st_uid != me) continue;
        if (!lock_is_free(entry.path())) continue;
        // Only a live pid needs the age test; a folder whose pid is gone can go at once.
        if (owner == Owner::Alive && !left_alone_for_a_minute(entry.path())) continue;
        std::error_code remove_ec;
        // Counts a folder only if something was deleted without error; one that has already
        // vanished gives 0.
        if (fs::remove_all(entry.path(), remove_ec) > 0 && !remove_ec) ++removed;
    }
    return removed;
}

}  // namespace cindermoth
