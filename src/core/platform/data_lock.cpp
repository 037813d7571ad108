#include "core/platform/data_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>

#include "core/platform/atomic_file.h"

namespace cindermoth {

namespace fs = std::filesystem;

namespace {

// When the process started, in clock ticks since boot: with the pid it names
// one process, so a pid the system gave out again is not taken for the holder.
std::optional<unsigned long long> process_start(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    // The name in parentheses may hold spaces; the fields after it do not.
    const auto close = line.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    // The start time is the 22nd field; the state, the 3rd, comes first here.
    for (int i = 3; i < 22 && fields >> field;) ++i;
    unsigned long long start = 0;
    if (!(fields >> start)) return std::nullopt;
    return start;
}

std::string holder_tag() {
    const pid_t pid = ::getpid();
    return std::to_string(pid) + " " + std::to_string(process_start(pid).value_or(0)) + "\n";
}

std::string read_tag(const fs::path& path) {
    const int fd = open_regular_file(path);
    if (fd < 0) return {};
    char buffer[64];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

// Whether the process a pid file names still runs. An empty or garbled file
// (a copy killed while it wrote it) names nobody.
bool holder_alive(const std::string& tag) {
    long long pid = 0;
    unsigned long long start = 0;
    std::istringstream in(tag);
    if (!(in >> pid) || pid <= 0 || tag == holder_tag()) return false;
    in >> start;
    if (const auto now = process_start(static_cast<pid_t>(pid))) return start == 0 || *now == start;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool write_tag(int fd) {
    const std::string tag = holder_tag();
    return ::pwrite(fd, tag.data(), tag.size(), 0) == static_cast<ssize_t>(tag.size());
}

}  // namespace

DataFolderLock::~DataFolderLock() {
    release();
}

void DataFolderLock::release() {
    for (const Hold& hold : holds_) {
        if (hold.fd >= 0) {
            ::flock(hold.fd, LOCK_UN);
            ::close(hold.fd);
        }
        // Only our own: a copy that took a stale file over owns it now.
        if (!hold.pid_file.empty() && read_tag(hold.pid_file) == holder_tag())
            ::unlink(hold.pid_file.c_str());
    }
    holds_.clear();
    held_ = false;
}

DataFolderLock::State DataFolderLock::hold_folder(const fs::path& folder) {
    const fs::path path = folder / kFileName;
    // Non-blocking opens: a FIFO planted under the name must not stop the start.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    const bool writable = fd >= 0;
    // Another account's lock file, in a folder both may write: a system lock
    // holds on a file opened for reading just as well.
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0) {
        // Readable by every account, whatever the umask, so that another
        // account's copy can take the lock read-only and find it held.
        if (writable) ::fchmod(fd, 0644);
        int e = save_step_fault(SaveStep::Lock);
        if (e == 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) e = errno;
        if (e == 0) {
            // The holder's process id, for whoever looks at the file.
            if (writable && ::ftruncate(fd, 0) == 0) write_tag(fd);
            holds_.push_back({fd, {}});
            return State::Held;
        }
        ::close(fd);
        if (e == EWOULDBLOCK) return State::HeldByOther;
    }
    // The file system takes no system locks here: a file that only one copy
    // can create stands in for the lock.
    const fs::path pid_file = folder / kPidFileName;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int pid_fd =
            ::open(pid_file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (pid_fd >= 0) {
            write_tag(pid_fd);
            ::close(pid_fd);
            holds_.push_back({-1, pid_file});
            return State::Held;
        }
        if (errno != EEXIST) return State::Unavailable;
        if (holder_alive(read_tag(pid_file))) return State::HeldByOther;
        ::unlink(pid_file.c_str());  // left by a copy that is gone
    }
    return State::HeldByOther;
}

DataFolderLock::State DataFolderLock::acquire(const fs::path& dir) {
    release();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The data folder first, then the folder of every linked save's target.
    std::vector<fs::path> folders{dir};
    std::vector<fs::path> linked;
    for (const char* name : kSaveFiles) {
        const fs::path save = dir / name;
        if (!fs::is_symlink(fs::symlink_status(save, ec))) continue;
        linked.push_back(save);
        folders.push_back(resolve_save_target(save).parent_path());
    }
    // One folder may be reached by several paths; it is locked once.
    using FolderId = std::pair<dev_t, ino_t>;
    const auto folder_id = [](const fs::path& folder) -> std::optional<FolderId> {
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
        return FolderId{info.st_dev, info.st_ino};
    };
    std::vector<FolderId> held_folders;
    const auto is_held = [&](const std::optional<FolderId>& id) {
        return id && std::find(held_folders.begin(), held_folders.end(), *id) != held_folders.end();
    };
    State state = State::Unavailable;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        // A target folder that is missing holds nothing to guard: a save
        // there fails and says so.
        const auto id = folder_id(folders[i]);
        if (!id || is_held(id)) continue;
        const State got = hold_folder(folders[i]);
        if (got == State::HeldByOther) {
            release();
            return got;
        }
        if (got == State::Held) held_folders.push_back(*id);
        if (i == 0) state = got;
    }
    held_ = state == State::Held;
    if (held_) remove_leftover_temporaries(dir);
    for (const fs::path& save : linked) {
        if (is_held(folder_id(resolve_save_target(save).parent_path()))) remove_leftover_temporaries_of(save);
    }
    return state;
}

}  // namespace cindermoth
