#include "core/platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace cindermoth {

namespace fs = std::filesystem;

fs::path backup_path_for(const fs::path& path) {
    fs::path b = path;
    b += ".bak";
    return b;
}

namespace {

bool write_all(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void sync_directory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool write_file_atomic(const fs::path& path, const std::string& data, bool keep_backup) {
    std::error_code ec;
    const fs::path dir = path.parent_path();
    if (!dir.empty()) fs::create_directories(dir, ec);

    fs::path tmp = path;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = write_all(fd, data) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        fs::remove(tmp, ec);
        return false;
    }

    if (keep_backup && fs::exists(path, ec)) {
        // A hard link keeps the current file in place until the rename below,
        // so there is no moment without a main file.
        fs::path bak = backup_path_for(path);
        fs::path bak_tmp = bak;
        bak_tmp += ".tmp";
        fs::remove(bak_tmp, ec);
        if (::link(path.c_str(), bak_tmp.c_str()) == 0) {
            fs::rename(bak_tmp, bak, ec);
        } else {
            fs::copy_file(path, bak, fs::copy_options::overwrite_existing, ec);
        }
    }

    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    sync_directory(dir);
    return true;
}

std::optional<std::string> read_file(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const auto size = fs::file_size(path, ec);
    if (ec || size > kMaxSaveFileBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data;
    data.resize(static_cast<std::size_t>(size));
    in.read(data.data(), static_cast<std::streamsize>(size));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) return std::nullopt;
    return data;
}

bool set_aside_unreadable(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;
    for (int n = 1; n < 1000; ++n) {
        fs::path target = path;
        target += ".unreadable-" + std::to_string(n);
        if (fs::exists(target, ec)) continue;
        fs::rename(path, target, ec);
        return !ec;
    }
    return false;
}

bool remove_file(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    return !ec;
}

}  // namespace cindermoth
