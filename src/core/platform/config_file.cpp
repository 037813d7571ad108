#include "core/platform/config_file.h"

#include "core/platform/atomic_file.h"

namespace cindermoth {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Nesting depth of a JSON text, counted outside strings; cheap to run before
// the parser so that deep nesting is refused without recursion.
bool depth_within(std::string_view text, std::size_t max_depth) {
    std::size_t depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (char c : text) {
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_depth) return false;
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
        }
    }
    return true;
}

// Nesting depth of a value as the reader counts it: a list or map is one
// level more than its deepest element. Stops looking past `max_depth`.
bool value_depth_within(const Json& value, std::size_t max_depth) {
    if (!value.is_structured()) return true;
    if (max_depth == 0) return false;
    for (const Json& element : value) {
        if (!value_depth_within(element, max_depth - 1)) return false;
    }
    return true;
}

}  // namespace

bool ConfigFile::parse(std::string_view text) {
    sections_.clear();
    // A text editor may have saved the file with a byte-order mark in front.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    OrderedMap<OrderedMap<Json>> parsed;
    std::string current;
    bool have_section = false;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = trim(text.substr(pos, eol - pos));
        pos = eol + 1;
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            if (eol == text.size()) break;
            continue;
        }
        if (line.front() == '[') {
            if (line.back() != ']' || line.size() < 3) return false;
            current = std::string(line.substr(1, line.size() - 2));
            have_section = true;
            parsed[current];
        } else {
            const std::size_t eq = line.find('=');
            if (!have_section || eq == std::string_view::npos || eq == 0) return false;
            std::string key(trim(line.substr(0, eq)));
            std::string_view value_text = trim(line.substr(eq + 1));
            if (value_text.empty() || !depth_within(value_text, kMaxDepth)) return false;
            Json value = Json::parse(value_text.begin(), value_text.end(), nullptr, false);
            if (value.is_discarded()) return false;
            parsed[current].set(key, std::move(value));
        }
        if (eol == text.size()) break;
    }
    sections_ = std::move(parsed);
    return true;
}

std::string ConfigFile::serialize() const {
    std::string out;
    bool first = true;
    for (const auto& [name, keys] : sections_) {
        if (!first) out += "\n";
        first = false;
        out += "[" + name + "]\n\n";
        for (const auto& [key, value] : keys) {
            out += key;
            out += "=";
            // Non-ASCII stays as UTF-8; invalid bytes are replaced rather than thrown on.
            out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
            out += "\n";
        }
    }
    return out;
}

ConfigFile::LoadResult ConfigFile::load(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        sections_.clear();
        return LoadResult::Missing;
    }
    auto data = read_file(path);
    if (!data || !parse(*data)) {
        sections_.clear();
        return LoadResult::Unreadable;
    }
    return LoadResult::Ok;
}

ConfigFile::Source ConfigFile::load_with_backup(const std::filesystem::path& path, bool* main_unreadable) {
    const LoadResult main = load(path);
    if (main_unreadable) *main_unreadable = (main == LoadResult::Unreadable);
    if (main == LoadResult::Ok) return Source::Main;
    if (load(backup_path_for(path)) == LoadResult::Ok) return Source::Backup;
    sections_.clear();
    return Source::None;
}

bool ConfigFile::save(const std::filesystem::path& path, std::error_code* error) const {
    std::error_code ec;
    bool keep_backup = true;
    if (std::filesystem::exists(path, ec)) {
        ConfigFile probe;
        if (probe.load(path) != LoadResult::Ok) {
            // Keep the damaged file for the player; the good backup stays the backup.
            set_aside_unreadable(path);
            keep_backup = false;
        }
    }
    return write_file_atomic(path, serialize(), keep_backup, error);
}

bool ConfigFile::has_key(std::string_view section, std::string_view key) const {
    const auto* keys = sections_.ptr(section);
    return keys && keys->contains(key);
}

Json ConfigFile::get_value(std::string_view section, std::string_view key, const Json& fallback) const {
    const auto* keys = sections_.ptr(section);
    if (!keys) return fallback;
    const Json* v = keys->ptr(key);
    return v ? *v : fallback;
}

bool ConfigFile::set_value(std::string_view section, std::string_view key, Json value) {
    // What is written must read back: a value nested deeper than the reader
    // accepts would make the whole file unreadable on the next start.
    if (!value_fits(value)) return false;
    sections_[section].set(key, std::move(value));
    return true;
}

bool ConfigFile::value_fits(const Json& value, std::size_t max_depth) {
    return value_depth_within(value, max_depth);
}

std::vector<std::string> ConfigFile::section_keys(std::string_view section) const {
    const auto* keys = sections_.ptr(section);
    return keys ? keys->keys() : std::vector<std::string>{};
}

}  // namespace cindermoth
