/*
 * Every draw, whole or real, comes from next_u32, which moves the single state word on. The same
 * state and the same calls therefore repeat the same results, and an extra or missing draw shifts
 * all later ones.
 */
#include "core/platform/rng.h"

#include <cmath>
#include <random>

namespace cindermoth {

void Rng::set_seed(uint64_t seed) {
    state_ = 0;
    next_u32();
    state_ += seed;
    next_u32();
}

uint32_t Rng::next_u32() {
    uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int64_t Rng::randi_range(int64_t a, int64_t b) {
    if (a > b) std::swap(a, b);
    // Subtracted as unsigned, since b - a can overflow int64_t when the bounds lie far apart.
    const uint64_t span = static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
    // A single-value range uses no draw and leaves the state alone.
    if (span == 0) return a;
    if (span < 0xffffffffULL) {
        // Unbiased bounded draw (rejection below the threshold).
        const auto bound = static_cast<uint32_t>(span + 1);
        // This is 2^32 mod bound. For a bound of 6 it is 4: draws 0 to 3 are rejected, and the
        // 4294967292 left divide evenly by 6.
        const uint32_t threshold = (-bound) % bound;
        for (;;) {
            uint32_t r = next_u32();
            if (r >= threshold) return a + static_cast<int64_t>(r % bound);
        }
    }
    // Wide ranges: combine two draws (never needed by the rules, kept correct).
    for (;;) {
        uint64_t r = (static_cast<uint64_t>(next_u32()) << 32) | next_u32();
        // The full range must leave here, as span + 1 would wrap to 0 and the modulo would divide
        // by zero.
        if (span == UINT64_MAX) return static_cast<int64_t>(r);
        const uint64_t bound = span + 1;
        const uint64_t threshold = (-bound) % bound;
        if (r >= threshold) return static_cast<int64_t>(static_cast<uint64_t>(a) + r % bound);
    }
}

double Rng::randf() { return std::ldexp(static_cast<double>(next_u32()), -32); }

double Rng::randf_range(double a, double b) { return a + (b - a) * randf(); }

}  // namespace cindermoth
