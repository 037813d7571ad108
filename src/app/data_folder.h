#pragma once
// Where the saves live: one folder per user, `<data home>/cindermoth/`.
// Earlier builds wrote them one level deeper (`<data home>/cindermoth/cindermoth/`,
// the organisation and the application sharing the name); the first start
// with an empty folder brings those files up, once.

#include <filesystem>

namespace cindermoth::app {

// The per-user data folder, made if missing, with any saves of the old place
// moved into it.
std::filesystem::path choose_data_folder();

// Moves the save files of `old_dir` into `dir` when `dir` holds none of
// them. Returns how many files moved; nothing moves when `dir` already has a
// save, so a player's newer saves are never overwritten.
int adopt_old_saves(const std::filesystem::path& dir, const std::filesystem::path& old_dir);

}  // namespace cindermoth::app
