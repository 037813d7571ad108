#include "core/platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>

namespace cindermoth {

namespace fs = std::filesystem;

namespace {

std::mutex& hook_mutex() {
    static std::mutex m;
    return m;
}

SaveStepHook& hook_slot() {
    static SaveStepHook hook;
    return hook;
}

std::error_code errno_code(int e) { return {e, std::generic_category()}; }

bool fail(std::error_code* error, int e) {
    if (error) *error = errno_code(e != 0 ? e : EIO);
    return false;
}

bool write_all(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void sync_directory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// "<name>.tmp-<pid>-<n>-<clock>": distinct per process, per save and per
// attempt, so no two writers ever share a temporary file.
fs::path temporary_name(const fs::path& beside) {
    static std::atomic<uint64_t> counter{0};
    const auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    fs::path name = beside;
    name += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + "-" +
            std::to_string(ticks % 1000000007u);
    return name;
}

constexpr int kNameAttempts = 16;

// Creates a new temporary file beside `beside`; never opens an existing one
// and never follows a link someone left under that name.
int create_temporary(const fs::path& beside, fs::path& out, int& error) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        out = temporary_name(beside);
        int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) return fd;
        error = errno;
        if (error != EEXIST) return -1;
    }
    return -1;
}

bool write_and_sync(int fd, const char* data, std::size_t size, int& error) {
    if ((error = save_step_fault(SaveStep::Write)) != 0) return false;
    if (!write_all(fd, data, size)) {
        error = errno;
        return false;
    }
    if ((error = save_step_fault(SaveStep::Sync)) != 0) return false;
    if (::fsync(fd) != 0) {
        error = errno;
        return false;
    }
    return true;
}

// A fresh file holding a copy of `source`, for file systems without hard
// links. Writing into a new file of our own, never into "<name>.bak" itself,
// means a link planted there is replaced by the rename, not written through.
bool copy_to_temporary(const fs::path& source, const fs::path& beside, fs::path& out) {
    const auto data = read_file(source);
    if (!data) return false;
    int error = 0;
    int fd = create_temporary(beside, out, error);
    if (fd < 0) return false;
    bool ok = write_and_sync(fd, data->data(), data->size(), error);
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        std::error_code ec;
        fs::remove(out, ec);
    }
    return ok;
}

// Keeps the current file as the backup. A hard link keeps it in place until
// the main rename, so there is no moment without a main file; where links do
// not work the backup is a copy. A failure here costs the backup, not the save.
void keep_backup_of(const fs::path& target) {
    const fs::path bak = backup_path_for(target);
    std::error_code ec;
    // Already the backup (another save linked it a moment ago): renaming a
    // link over its own twin would do nothing and leave the link behind.
    if (fs::equivalent(target, bak, ec)) return;
    fs::path staged;
    bool linked = false;
    for (int attempt = 0; attempt < kNameAttempts && !linked; ++attempt) {
        staged = temporary_name(bak);
        if (save_step_fault(SaveStep::Link) != 0) break;
        if (::link(target.c_str(), staged.c_str()) == 0) {
            linked = true;
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (!linked && !copy_to_temporary(target, bak, staged)) return;
    fs::rename(staged, bak, ec);
    // When another writer made "<name>.bak" a link to the same file meanwhile,
    // the rename did nothing and still succeeded: the staged name is left over.
    if (ec || fs::exists(fs::symlink_status(staged, ec))) fs::remove(staged, ec);
}

// "<name>.tmp-…", "<name>.bak.tmp-…" or the old fixed "<name>.tmp": what a
// save of `name` leaves when it is killed before its rename.
bool is_temporary_of(const std::string& entry, const std::string& name) {
    for (const std::string& base : {name, name + ".bak"}) {
        if (entry.starts_with(base + ".tmp-")) return true;
    }
    return entry == name + ".tmp";
}

void remove_regular_files_if(const fs::path& dir, const std::function<bool(const std::string&)>& ours) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (ours(it->path().filename().string()) &&
            it->symlink_status(kind).type() == fs::file_type::regular) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

}  // namespace

fs::path resolve_save_target(const fs::path& path) {
    fs::path p = path;
    // A loop of links resolves nowhere; forty hops is what the kernel allows.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        const auto st = fs::symlink_status(p, ec);
        if (ec || !fs::is_symlink(st)) return p;
        const fs::path next = fs::read_symlink(p, ec);
        if (ec || next.empty()) return p;
        p = (next.is_absolute() ? next : p.parent_path() / next).lexically_normal();
    }
    return p;
}

fs::path backup_path_for(const fs::path& path) {
    fs::path b = resolve_save_target(path);
    b += ".bak";
    return b;
}

bool write_file_atomic(const fs::path& path, const std::string& data, bool keep_backup, std::error_code* error) {
    std::error_code ec;
    const fs::path target = resolve_save_target(path);
    const fs::path dir = target.parent_path();
    // Only the save's own folder is made. A link whose target folder is gone
    // (a synced drive not mounted, a folder renamed) is a failed save: a
    // fresh tree in its place would take the saves where nobody looks.
    if (target == path && !dir.empty()) fs::create_directories(dir, ec);

    // Older builds used one fixed temporary name; what they left is stale.
    fs::path legacy = target;
    legacy += ".tmp";
    fs::remove(legacy, ec);

    int e = save_step_fault(SaveStep::Create);
    if (e != 0) return fail(error, e);
    fs::path tmp;
    int fd = create_temporary(target, tmp, e);
    if (fd < 0) return fail(error, e);
    bool ok = write_and_sync(fd, data.data(), data.size(), e);
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        fs::remove(tmp, ec);
        return fail(error, e);
    }

    if (keep_backup && fs::is_regular_file(target, ec)) keep_backup_of(target);

    e = save_step_fault(SaveStep::Rename);
    if (e == 0 && ::rename(tmp.c_str(), target.c_str()) != 0) e = errno;
    if (e != 0) {
        fs::remove(tmp, ec);
        return fail(error, e);
    }
    sync_directory(dir);
    if (error) error->clear();
    return true;
}

int open_regular_file(const fs::path& path) {
    // Non-blocking, so that opening a FIFO or a device returns at once
    // instead of waiting for a writer; it is then refused for what it is.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<std::string> read_file(const fs::path& path) {
    const int fd = open_regular_file(path);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> data;
    if (::fstat(fd, &info) == 0 && static_cast<std::uintmax_t>(info.st_size) <= kMaxSaveFileBytes) {
        data.emplace(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t at = 0;
        while (at < data->size()) {
            const ssize_t got = ::read(fd, data->data() + at, data->size() - at);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            at += static_cast<std::size_t>(got);
        }
        // Shorter than fstat said: the file changed under us.
        if (at != data->size()) data.reset();
    }
    ::close(fd);
    return data;
}

bool set_aside_unreadable(const fs::path& path) {
    std::error_code ec;
    const fs::path target = resolve_save_target(path);
    if (!fs::exists(fs::symlink_status(target, ec))) return true;
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = target;
        aside += ".unreadable-" + std::to_string(n);
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(target, aside, ec);
        return !ec;
    }
    return false;
}

bool remove_file(const fs::path& path) {
    std::error_code ec;
    fs::remove(resolve_save_target(path), ec);
    return !ec;
}

void remove_leftover_temporaries(const fs::path& dir) {
    remove_regular_files_if(dir, [](const std::string& name) {
        return name.find(".tmp-") != std::string::npos || name.ends_with(".tmp");
    });
}

void remove_leftover_temporaries_of(const fs::path& path) {
    const fs::path target = resolve_save_target(path);
    const std::string name = target.filename().string();
    if (name.empty()) return;
    remove_regular_files_if(target.parent_path(),
                            [&](const std::string& entry) { return is_temporary_of(entry, name); });
}

void set_save_step_hook(SaveStepHook hook) {
    std::lock_guard lock(hook_mutex());
    hook_slot() = std::move(hook);
}

int save_step_fault(SaveStep step) {
    SaveStepHook hook;
    {
        std::lock_guard lock(hook_mutex());
        hook = hook_slot();
    }
    return hook ? hook(step) : 0;
}

}  // namespace cindermoth
