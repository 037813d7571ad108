#pragma once

#include <cstdint>

namespace cindermoth::assets {

// splitmix64: tiny, fast and identical everywhere (unlike the standard distributions, whose algorithms the
// library may choose).
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next_u64() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next_u64() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double a, double b) { return a + (b - a) * uniform(); }
    int range_int(int a, int b) { return a + static_cast<int>(uniform() * (b - a + 1)); }
    // Roughly normal (sum of four uniforms), enough for scatter.
    double gaussish() { return (uniform() + uniform() + uniform() + uniform() - 2.0) * 1.7320508; }

  private:
    uint64_t state_;
};

}  // namespace cindermoth::assets
