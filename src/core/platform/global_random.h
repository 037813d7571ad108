#pragma once
// The process-wide source for shuffling lists (peek cells, offers, the wall).
// No run seed fixes it; tests and the simulator's reproducible mode may seed it.

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace cindermoth {

std::mt19937_64& global_random();
void seed_global_random(uint64_t seed);

template <class T>
void global_shuffle(std::vector<T>& items) {
    std::shuffle(items.begin(), items.end(), global_random());
}

}  // namespace cindermoth
