#pragma once
#include <cstdint>
#include <string_view>

namespace cindermoth {

// Unsigned FNV-1a, 64 bit: a stable hash of a text (the merchant's estimates
// seed their own generator from it, so one ticket view always prices alike).
constexpr uint64_t fnv1a64(std::string_view text) {
    uint64_t h = 14695981039346656037ULL;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

}  // namespace cindermoth
