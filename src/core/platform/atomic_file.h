#pragma once
// Saves never leave a half-written file behind: the new content goes to a
// temporary file in the same directory, is flushed to disk and renamed over
// the old one. The previous file is kept as "<name>.bak" before it is replaced.

#include <filesystem>
#include <optional>
#include <string>

namespace cindermoth {

// Maximum size of a save file we are willing to read; anything larger is not ours.
inline constexpr std::uintmax_t kMaxSaveFileBytes = 4u * 1024u * 1024u;

std::filesystem::path backup_path_for(const std::filesystem::path& path);

// Writes `data` to `path` atomically. When `keep_backup` is set and `path`
// exists, it is kept as the backup first. Returns false on any failure, in
// which case the old file is untouched.
bool write_file_atomic(const std::filesystem::path& path, const std::string& data, bool keep_backup = true);

// Reads a whole file (at most kMaxSaveFileBytes); nullopt when missing,
// unreadable or too large.
std::optional<std::string> read_file(const std::filesystem::path& path);

// Moves an unreadable file out of the way ("<name>.unreadable-N") so that a
// later save never overwrites what a player might still recover.
bool set_aside_unreadable(const std::filesystem::path& path);

bool remove_file(const std::filesystem::path& path);

}  // namespace cindermoth
