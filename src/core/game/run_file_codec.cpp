#include "core/game/run_file_codec.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <system_error>

#include "core/game/scratch_game.h"
#include "core/platform/atomic_file.h"

namespace cindermoth {

namespace save_files {

namespace fs = std::filesystem;

namespace {

bool load_if_ours(ConfigFile& out, const fs::path& path, std::uintmax_t max_bytes,
                  std::initializer_list<std::string_view> sections) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    const auto size = fs::file_size(path, ec);
    if (ec || size > max_bytes) return false;
    if (out.load(path) != ConfigFile::LoadResult::Ok) return false;
    for (std::string_view section : sections) {
        if (out.has_section(section)) return true;
    }
    // An empty file parses, but holds nothing of ours: a truncated copy must
    // not pass for a fresh start and later become the backup.
    out.clear();
    return false;
}

// Records nest a few levels at most; ConfigFile already refuses deep files,
// this only guards records built some other way.
constexpr int kMaxRecordDepth = 40;

Json bounded_record_at(const Json& value, int depth) {
    if (depth > kMaxRecordDepth) return Json();
    if (value.is_object()) {
        Json out = Json::object();
        std::size_t n = 0;
        for (auto it = value.begin(); it != value.end() && n < kMaxEntries; ++it, ++n) {
            out[it.key()] = bounded_record_at(it.value(), depth + 1);
        }
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        const std::size_t n = std::min(value.size(), kMaxEntries);
        for (std::size_t i = 0; i < n; ++i) out.push_back(bounded_record_at(value[i], depth + 1));
        return out;
    }
    if (value.is_number_float()) return bounded_real(value.get<double>());
    if (value.is_number_integer()) return bounded_int(as_int(value));
    return value;
}

}  // namespace

Found load_save_file(ConfigFile& out, const fs::path& path, std::uintmax_t max_bytes,
                     std::initializer_list<std::string_view> sections) {
    if (load_if_ours(out, path, max_bytes, sections)) return Found::Main;
    if (load_if_ours(out, backup_path_for(path), max_bytes, sections)) return Found::Backup;
    out.clear();
    return Found::None;
}

namespace {

// The text this thread last wrote to each save file. A run saves after every
// round; while the main file still holds exactly those bytes it is ours and
// readable, and reading it back costs a compare instead of a parse. Anything
// else on disk (another copy's write, a damaged or foreign file) is checked
// the full way. Per thread, so that game objects on several threads (the
// simulator's tables) need no lock; a miss only means the full check.
std::map<fs::path, std::string>& last_written() {
    thread_local std::map<fs::path, std::string> texts;
    return texts;
}

// Compared a block at a time, without a copy of the file.
bool still_holds(const fs::path& path, const std::string& text) {
    // Only a regular file can hold it; anything else (a FIFO) is not opened to wait on.
    const int fd = open_regular_file(path);
    if (fd < 0) return false;
    struct stat info {};
    bool same = ::fstat(fd, &info) == 0 && static_cast<std::uintmax_t>(info.st_size) == text.size();
    char block[16 * 1024];
    std::size_t at = 0;
    while (same && at < text.size()) {
        const ssize_t got = ::read(fd, block, std::min(sizeof block, text.size() - at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || std::memcmp(block, text.data() + at, static_cast<std::size_t>(got)) != 0)
            same = false;
        if (got > 0) at += static_cast<std::size_t>(got);
    }
    // Nothing past the end either: the file did not grow since fstat.
    if (same && ::read(fd, block, 1) != 0) same = false;
    ::close(fd);
    return same;
}

}  // namespace

bool holds_last_write(const fs::path& path) {
    const auto& memo = last_written();
    const auto known = memo.find(path);
    return known != memo.end() && still_holds(path, known->second);
}

bool save_save_file(const ConfigFile& file, const fs::path& path, std::uintmax_t max_bytes,
                    std::initializer_list<std::string_view> sections, std::error_code* error) {
    const bool ours =
        std::any_of(sections.begin(), sections.end(), [&](auto s) { return file.has_section(s); });
    return save_save_text(file.serialize(), ours, path, max_bytes, sections, error);
}

bool save_save_text(std::string text, bool ours, const fs::path& path, std::uintmax_t max_bytes,
                    std::initializer_list<std::string_view> sections, std::error_code* error) {
    auto& memo = last_written();
    const auto known = memo.find(path);
    std::error_code ec;
    bool keep_backup = true;
    // The file this thread wrote last, still as written, needs no look at all.
    if (!holds_last_write(path) && fs::exists(path, ec)) {
        ConfigFile probe;
        // A file that could not be moved aside is still not made the backup.
        if (!load_if_ours(probe, path, max_bytes, sections)) keep_backup = set_aside_unreadable(path);
    }
    // What stands at `path` now is gone, or ours and readable: it may become the backup.
    if (!write_file_atomic(path, text, keep_backup, error)) {
        memo.erase(path);
        return false;
    }
    // Only a file that would read back as ours is remembered: one too large
    // or without any of our sections is checked the full way next time too.
    if (!ours || text.size() > max_bytes) {
        memo.erase(path);
        return true;
    }
    // A game object keeps two files; a thread that has written many (a test
    // suite's temporary folders) starts over rather than grow.
    if (memo.size() >= 16 && known == memo.end()) memo.clear();
    memo[path] = std::move(text);
    return true;
}

int64_t clamp_int(int64_t value, int64_t lo, int64_t hi) { return std::clamp(value, lo, hi); }

int64_t bounded_int(int64_t value) { return std::clamp(value, -kMaxMagnitude, kMaxMagnitude); }

double bounded_real(double value) {
    if (!std::isfinite(value)) return 0.0;
    const double limit = static_cast<double>(kMaxMagnitude);
    return std::clamp(value, -limit, limit);
}

Json bounded_record(const Json& value) { return bounded_record_at(value, 0); }

}  // namespace save_files

namespace {

// A key written from an integer: an optional minus and at most 18 digits.
bool parse_int_key(std::string_view text, long long& out) {
    if (text.empty() || text.size() > 19) return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last;
}

}  // namespace

Json ScratchGame::_saved_dictionary(const Json& value) {
    if (!value.is_object()) return Json::object();
    return save_files::bounded_record(value);
}

IntMap<Json> ScratchGame::_saved_int_key_dictionary(const Json& value) {
    IntMap<Json> out;
    if (!value.is_object()) return out;
    std::size_t n = 0;
    for (auto it = value.begin(); it != value.end() && n < save_files::kMaxEntries; ++it, ++n) {
        long long key = 0;
        // A key that is not a number names no cell, round or rank: dropped.
        if (!parse_int_key(it.key(), key)) continue;
        out.set(key, save_files::bounded_record(it.value()));
    }
    return out;
}

std::vector<int64_t> ScratchGame::_saved_int_array(const Json& value) {
    std::vector<int64_t> out;
    if (!value.is_array()) return out;
    const std::size_t n = std::min(value.size(), save_files::kMaxEntries);
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(save_files::bounded_int(as_int(value[i], 0)));
    return out;
}

std::vector<std::string> ScratchGame::_saved_string_array(const Json& value) {
    std::vector<std::string> out;
    if (!value.is_array()) return out;
    const std::size_t n = std::min(value.size(), save_files::kMaxEntries);
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(as_text(value[i], ""));
    return out;
}

std::vector<bool> ScratchGame::_saved_bool_array(const Json& value) {
    std::vector<bool> out;
    if (!value.is_array()) return out;
    const std::size_t n = std::min(value.size(), save_files::kMaxEntries);
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(as_bool(value[i], false));
    return out;
}

std::vector<Json> ScratchGame::_saved_dictionary_array(const Json& value) {
    std::vector<Json> out;
    if (!value.is_array()) return out;
    for (const Json& element : value) {
        if (out.size() >= save_files::kMaxEntries) break;
        if (element.is_object()) out.push_back(save_files::bounded_record(element));
    }
    return out;
}

}  // namespace cindermoth
