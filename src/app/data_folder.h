#pragma once
// Where the saves live: one folder per user, `<data home>/cindermoth/`.
// Earlier builds wrote them one level deeper (`<data home>/cindermoth/cindermoth/`,
// the organisation and the application sharing the name); the first start
// with an empty folder brings those files up, once, and only after it holds
// the folder's lock, so a second copy never moves files under the first.

#include <filesystem>

#include "core/platform/data_lock.h"

namespace cindermoth::app {

// The per-user data folder, made if missing; nothing in it is touched.
std::filesystem::path choose_data_folder();

// Brings the saves of the old place (`dir/cindermoth`) up into `dir` when
// `lock` holds the folder; otherwise moves nothing.
int adopt_old_saves(const DataFolderLock& lock, const std::filesystem::path& dir);

// Moves the save files of `old_dir` into `dir` when `dir` holds none of
// them. Returns how many files moved; nothing moves when `dir` already has a
// save, so a player's newer saves are never overwritten. A save that is a
// link moves as a link that still reaches the same file.
int adopt_old_saves(const std::filesystem::path& dir, const std::filesystem::path& old_dir);

}  // namespace cindermoth::app
