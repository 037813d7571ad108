#include "core/platform/global_random.h"

namespace cindermoth {

namespace {
std::mt19937_64 make_seeded() {
    std::random_device rd;
    std::seed_seq seq{rd(), rd(), rd(), rd()};
    return std::mt19937_64(seq);
}
}  // namespace

std::mt19937_64& global_random() {
    thread_local std::mt19937_64 engine = make_seeded();
    return engine;
}

void seed_global_random(uint64_t seed) { global_random().seed(seed); }

int64_t global_randi_range(int64_t a, int64_t b) {
    if (a > b) std::swap(a, b);
    std::uniform_int_distribution<int64_t> dist(a, b);
    return dist(global_random());
}

double global_randf() {
    std::uniform_real_distribution<double> dist(0.0, 1.0);
    return dist(global_random());
}

}  // namespace cindermoth
