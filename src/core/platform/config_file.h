#pragma once
// The sectioned key-value file both saves use:
//
//   [meta]
//   points=12
//   upgrades={"start_gold":2}
//
// Sections and keys keep the order in which they were first set; each value is
// spelled as JSON after "key=". Loading never throws: a garbled or truncated
// file is reported as a failure and nothing of it is kept.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/platform/json.h"
#include "core/platform/ordered_map.h"

namespace cindermoth {

class ConfigFile {
public:
    enum class LoadResult { Ok, Missing, Unreadable };
    // Where a load-with-backup found its data.
    enum class Source { Main, Backup, None };

    // Parses text; false (and the file left empty) when any line is garbled.
    bool parse(std::string_view text);
    std::string serialize() const;

    LoadResult load(const std::filesystem::path& path);
    // Loads the main file, or the backup when the main one is missing or
    // unreadable. `main_unreadable` tells whether the main file exists but is damaged.
    Source load_with_backup(const std::filesystem::path& path, bool* main_unreadable = nullptr);
    // Atomic save. An existing main file that does not parse is set aside
    // first instead of being replaced, and never becomes the backup.
    // `error`, when given, says why a save failed.
    bool save(const std::filesystem::path& path, std::error_code* error = nullptr) const;

    bool has_section(std::string_view section) const { return sections_.contains(section); }
    bool has_key(std::string_view section, std::string_view key) const;
    Json get_value(std::string_view section, std::string_view key, const Json& fallback = Json()) const;
    // False, and nothing stored, for a value nested deeper than kMaxDepth.
    bool set_value(std::string_view section, std::string_view key, Json value);
    std::vector<std::string> section_keys(std::string_view section) const;
    void clear() { sections_.clear(); }

    // Bounds on what a file may hold, so that a hostile file cannot exhaust memory.
    static constexpr std::size_t kMaxDepth = 32;
    // Whether a value nests no deeper than `max_depth` as the reader counts
    // it (a list or map is one level more than its deepest element): what
    // set_value takes.
    static bool value_fits(const Json& value, std::size_t max_depth = kMaxDepth);

private:
    OrderedMap<OrderedMap<Json>> sections_;
};

}  // namespace cindermoth
