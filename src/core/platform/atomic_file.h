#pragma once
// Saves never leave a half-written file behind: the new content goes to a
// temporary file in the same directory, is flushed to disk and renamed over
// the old one. The previous file is kept as "<name>.bak" before it is replaced.
//
// Every temporary file gets a name of its own, so two writers in one folder
// can never truncate each other's half-written file. A save path that is a
// symbolic link (saves kept in a synced folder) is written beside the link's
// target and renamed there, so the link stays a link.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

namespace cindermoth {

// Maximum size of a save file we are willing to read; anything larger is not ours.
inline constexpr std::uintmax_t kMaxSaveFileBytes = 4u * 1024u * 1024u;

// The file a save path stands for: the path itself, or the end of its chain
// of symbolic links (which need not exist yet).
std::filesystem::path resolve_save_target(const std::filesystem::path& path);

// "<target>.bak", beside the file the path resolves to.
std::filesystem::path backup_path_for(const std::filesystem::path& path);

// Writes `data` to `path` atomically. When `keep_backup` is set and `path`
// exists, it is kept as the backup first. Returns false on any failure, in
// which case the old file is untouched and `error` (when given) says why.
bool write_file_atomic(const std::filesystem::path& path, const std::string& data, bool keep_backup = true,
                       std::error_code* error = nullptr);

// Opens `path` for reading when it is a regular file; -1 otherwise. Never
// waits: a FIFO in a save's place must not stop the thread that looks at it.
int open_regular_file(const std::filesystem::path& path);

// Reads a whole file (at most kMaxSaveFileBytes); nullopt when missing,
// unreadable, too large or not a regular file.
std::optional<std::string> read_file(const std::filesystem::path& path);

// Moves an unreadable file out of the way ("<name>.unreadable-N") so that a
// later save never overwrites what a player might still recover.
bool set_aside_unreadable(const std::filesystem::path& path);

// Removes the file the save path resolves to; a link in front of it stays.
bool remove_file(const std::filesystem::path& path);

// Temporary files a save in `dir` leaves behind when it is killed before its
// rename. Only safe to remove while no other copy of the game writes there.
void remove_leftover_temporaries(const std::filesystem::path& dir);
// The same beside the file the save path resolves to (a linked save's
// target), but only names made from that file's own name: the folder there
// may hold anyone's files.
void remove_leftover_temporaries_of(const std::filesystem::path& path);

// ---- Fault injection ------------------------------------------------------------
// Tests and benchmarks stand in for a full disk, a read-only folder or a slow
// disk: the hook runs before each step of a save (on whatever thread saves)
// and returns 0 to let the step run, or an errno value to make it fail.
// Lock stands for the system lock on a data folder (a file system that
// refuses locks).
enum class SaveStep { Create, Write, Sync, Rename, Link, Lock };
using SaveStepHook = std::function<int(SaveStep)>;
void set_save_step_hook(SaveStepHook hook);
// What the hook says for `step`: 0 when there is none.
int save_step_fault(SaveStep step);

}  // namespace cindermoth
