#pragma once
// How far the counters of a run can go, and what one event choice can carry.
// The run file's loader holds what it reads to these, and the operations that
// change the counters in play hold them as well, so no press, whatever record
// it came from, takes a run past what a loaded file could hold.

#include <cstdint>
#include <string_view>
#include <utility>

#include "core/platform/json.h"

namespace cindermoth::run_bounds {

// Counts and levels of a real run stay far below these.
inline constexpr int64_t kMaxLevel = 999;
inline constexpr int64_t kMaxCount = 9999;
// Growth rewards add copies every round, so a long stage can pass a hundred;
// a thousand per card keeps a deck build quick whatever the file says.
inline constexpr int64_t kMaxDeckCopies = 999;
inline constexpr int64_t kMaxRounds = 999;
// Copies of one tile a plain wall holds; taking tiles out goes no lower.
inline constexpr int64_t kWallCopiesPerTile = 4;
// The stranger's loan grows by one small sum at each of his returns, which
// come four rounds apart at the soonest.
inline constexpr int64_t kMaxStrangerLoan = 9999;

// The faces a card or a tile can carry ("" for a plain one).
bool is_known_variant(std::string_view variant);

// The range play can bring a run's effect level to (`upgrade_levels`).
std::pair<int64_t, int64_t> run_level_range(std::string_view id);
// The range of a stage's level (`stage_talent_upgrades`).
std::pair<int64_t, int64_t> stage_level_range(std::string_view id);

// The event record with every amount its choices carry held to what the
// game's own event records give; everything else as it stands. A record of
// the game's own comes back unchanged.
Json bounded_event(const Json& event);

}  // namespace cindermoth::run_bounds
