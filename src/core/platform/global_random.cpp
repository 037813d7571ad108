/*
 * Backs the shared shuffle with one engine per thread, seeded from the system on first use;
 * seeding restarts only the calling thread's engine.
 */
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

}  // namespace cindermoth
