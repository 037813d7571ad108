#pragma once
// What the progress file and the run file share: reading a save file with its
// backup, writing it without ever replacing a file we could not read, and the
// bounds that keep a damaged or hand-made file from reaching the rules.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <system_error>

#include "core/platform/config_file.h"
#include "core/platform/json.h"

namespace cindermoth::save_files {

// Our own files are a few kilobytes; anything far larger was not written by
// this game, and refusing it early keeps the parser's work small.
inline constexpr std::uintmax_t kMaxProgressFileBytes = 64u * 1024u;
inline constexpr std::uintmax_t kMaxRunFileBytes = 128u * 1024u;

// Lists and maps in a save never hold more than this many entries.
inline constexpr std::size_t kMaxEntries = 512;
// Every stored number is kept within this magnitude, so that the sums and
// products of the rules cannot overflow whatever a file says.
inline constexpr int64_t kMaxMagnitude = 1'000'000'000'000;  // 1e12

enum class Found { Main, Backup, None };

// Loads `path`, or its backup when the main copy is missing, unreadable, too
// large or not one of ours (none of `sections` present: an empty or foreign
// file). `out` is empty when nothing was found.
Found load_save_file(ConfigFile& out, const std::filesystem::path& path, std::uintmax_t max_bytes,
                     std::initializer_list<std::string_view> sections);

// Writes atomically with a backup. A main file that we could not read back is
// moved aside first, so it is neither overwritten nor made the backup.
// `error`, when given, says why a save failed.
bool save_save_file(const ConfigFile& file, const std::filesystem::path& path, std::uintmax_t max_bytes,
                    std::initializer_list<std::string_view> sections, std::error_code* error = nullptr);

// The same for a file already spelled as text; `ours` tells whether it holds
// any of `sections`, so that it would read back as one of ours.
bool save_save_text(std::string text, bool ours, const std::filesystem::path& path, std::uintmax_t max_bytes,
                    std::initializer_list<std::string_view> sections, std::error_code* error = nullptr);

// True while `path` holds exactly what this thread last saved there: such a
// file is ours and readable without parsing it again.
bool holds_last_write(const std::filesystem::path& path);

int64_t clamp_int(int64_t value, int64_t lo, int64_t hi);
int64_t bounded_int(int64_t value);
double bounded_real(double value);

// A deep copy of a stored record with every number bounded and every list or
// map cut to kMaxEntries, so a record read back can be trusted by the rules.
Json bounded_record(const Json& value);

}  // namespace cindermoth::save_files
