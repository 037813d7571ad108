#pragma once
// The rune table's score with its name. Stateless: every level, bonus and the
// round's marks come in as arguments, because the same rule prices the true
// ticket, its revealed cards and every hand the merchant imagines. The rule
// itself is PrizeRules (poker_prize.h); this lays the player's text on it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/json.h"
#include "core/platform/ordered_map.h"

namespace cindermoth::poker_scoring {

// The base value of one rank: low cards gain from the low-value talent, faces
// from the face-value talent and the noble cane.
int64_t rank_value(int64_t rank, const OrderedMap<int64_t>& upgrades);
// "A", "2" .. "10", "J", "Q", "K"; any other number in decimal.
std::string rank_text(int64_t rank);

// Runs count the ace at both ends (A-2-3-4-5 and 10-J-Q-K-A), never wrapping past K.
int64_t longest_straight(const std::vector<int64_t>& ranks);
// The longest window of 5 to 8 numbers with exactly one missing, or 0.
int64_t longest_gap_straight(const std::vector<int64_t>& ranks);
// The longest run of ranks held at least needed_count times.
int64_t longest_count_chain(const IntMap<int64_t>& counts, int64_t needed_count);
bool has_poker_royal_flush(const std::vector<int64_t>& ranks, const std::vector<std::string>& suits,
                           const std::vector<std::string>& poker_suits);

// The score result {"name", "prize"} of the cards in list order. Suits and
// variants may be shorter than ranks; a missing entry is no suit, a plain card.
Json score_cards(const std::vector<int64_t>& ranks, const std::vector<std::string>& suits,
                 const std::vector<std::string>& variants, const OrderedMap<int64_t>& upgrades,
                 const OrderedMap<int64_t>& stage_upgrades, const std::vector<std::string>& poker_suits,
                 int64_t full_card_count, int64_t poker_mark_rank = 0, const std::string& favored_suit = "",
                 int64_t pair_growth_bonus = 0, int64_t straight_growth_bonus = 0,
                 int64_t same_growth_bonus = 0);

}  // namespace cindermoth::poker_scoring
