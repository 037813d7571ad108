#pragma once
// Integer arithmetic that stops at the ends of the 64-bit range instead of
// wrapping. Levels, counts, gold and debts can come from saved files and
// event records; a damaged value must clamp, never turn a large sum negative.

#include <cstdint>
#include <limits>

namespace cindermoth {

inline int64_t saturating_add(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return sum;
}

inline int64_t saturating_sub(int64_t a, int64_t b) {
    int64_t diff = 0;
    if (__builtin_sub_overflow(a, b, &diff)) {
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return diff;
}

}  // namespace cindermoth
