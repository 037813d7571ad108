#pragma once
// The digit table's prize rule. Stateless: every level and bonus comes in as
// an argument, because the same rule prices the true ticket, its visible part
// and every ticket the merchant imagines (thousands of times per quote).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/platform/json.h"
#include "core/platform/ordered_map.h"

namespace cindermoth::digit_scoring {

// Count of each digit, indexed by the digit itself (1..6); [0] is unused.
using DigitCounts = std::array<int64_t, 7>;

// The effect levels and bonuses the rule reads, taken out of the counters once
// so that scoring many tickets under one state does no map lookups.
struct Rules {
    int64_t base_value = 0;
    int64_t gold_one = 0;
    int64_t pair_bonus = 0;
    int64_t straight_bonus = 0;
    int64_t same_bonus = 0;
    int64_t triple_one = 0;
    int64_t parity_bonus = 0;
    int64_t parity_faith = 0;
    int64_t edge_match = 0;
    int64_t pair_echo = 0;
    int64_t same_burst = 0;
    int64_t all_in = 0;        // run level plus stage level
    int64_t stage_all_in = 0;  // stage level
    int64_t gold_dust_bonus = 0;
    int64_t pair_growth_bonus = 0;
    int64_t straight_growth_bonus = 0;
    int64_t same_growth_bonus = 0;
    int64_t parity_target = 0;
    int64_t full_cell_count = 0;
};

Rules make_rules(const OrderedMap<int64_t>& upgrades, const OrderedMap<int64_t>& stage_upgrades,
                 int64_t gold_dust_bonus, int64_t pair_growth_bonus, int64_t straight_growth_bonus,
                 int64_t same_growth_bonus, int64_t parity_target, int64_t full_cell_count);

// What the rule needs to know of a list of values. Built from the list, or
// kept up to date one appended digit at a time by the merchant's enumeration.
struct Summary {
    DigitCounts counts{};  // of the values that are digits of the digit list
    int64_t size = 0;      // number of values
    int64_t sum = 0;
    int64_t first = 0;
    int64_t last = 0;
    bool has_odd = false;
    bool has_even = false;

    void add(int64_t value);
};

Summary summarize(std::span<const int64_t> values, std::span<const int64_t> digits);

struct Score {
    std::string name;
    int64_t prize = 0;
};

// The full rule: name and prize.
Score score_summary(const Summary& summary, std::span<const int64_t> digits, const Rules& rules);
// Only the prize, without building the name (the merchant's hot path).
int64_t prize_of_summary(const Summary& summary, std::span<const int64_t> digits, const Rules& rules);

// The result record {"name", "prize"} for the values in cell order.
Json score_values(std::span<const int64_t> values, std::span<const int64_t> digits,
                  const OrderedMap<int64_t>& upgrades, const OrderedMap<int64_t>& stage_upgrades,
                  int64_t gold_dust_bonus, int64_t pair_growth_bonus, int64_t straight_growth_bonus,
                  int64_t same_growth_bonus, int64_t parity_target, int64_t full_cell_count);

// The longest stretch of consecutive entries of the digit list whose count is above 0.
int64_t longest_sequence_length(const DigitCounts& counts, std::span<const int64_t> digits);

// The stage contract under which every digit also counts for its neighbours:
// only the high card and a same-digit price by the best neighbourhood count.
Score score_uniformity(std::span<const int64_t> values, const Rules& rules);
int64_t uniformity_prize_of_summary(const Summary& summary, const Rules& rules);

}  // namespace cindermoth::digit_scoring
