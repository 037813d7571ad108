#pragma once
// The run's seeded generator. PCG32 with a fixed stream, so that its whole
// state is one 64-bit integer that the run file can store exactly.

#include <cstdint>

namespace cindermoth {

class Rng {
public:
    Rng() = default;
    explicit Rng(uint64_t seed) { set_seed(seed); }

    // Seeds the way PCG recommends (state advanced past the seed once).
    void set_seed(uint64_t seed);

    uint64_t state() const { return state_; }
    void set_state(uint64_t s) { state_ = s; }

    uint32_t next_u32();
    // Uniform integer in [a, b], inclusive; the bounds may come in either order.
    int64_t randi_range(int64_t a, int64_t b);
    // Uniform real in [0, 1).
    double randf();
    // Uniform real in [a, b).
    double randf_range(double a, double b);

private:
    static constexpr uint64_t kMultiplier = 6364136223846793005ULL;
    static constexpr uint64_t kIncrement = 1442695040888963407ULL;
    uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace cindermoth
