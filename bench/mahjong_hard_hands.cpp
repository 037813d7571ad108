// Hunts for the shown hands that cost the win search the most: hill-climbing
// on the plain search's node count from random starts, one tile swapped at a
// time, for every mix of hand size, wild centres and wind sets. What it finds
// becomes the fixtures of mahjong_bench; it also times the game's own search on
// each worst hand, so a change that makes some other hand slow shows here.
//
//   mahjong_hard_hands [seconds per mix, default 2] [seed, default 1] [game]
//
// With "game" it climbs on the time of the game's own search instead (the
// best of a few runs, so noisier), to look for hands that are hard for it.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/data/mahjong_scoring.h"
#include "tests/core/mahjong_reference_search.h"

namespace {

namespace ms = cindermoth::mahjong_scoring;
using ms::Counts;
constexpr int64_t kRed = 31;

struct Mix {
    int64_t tiles;
    bool wild;
    int64_t reds;  // with the wild on, red centres held; the rest are natural tiles
    bool wind_sets;
};

struct Hand {
    std::vector<int64_t> natural;  // codes, at most four of a kind
    Counts counts() const {
        Counts c{};
        for (const int64_t code : natural) ++c[static_cast<std::size_t>(code)];
        return c;
    }
};

Counts with_reds(Counts c, int64_t reds) {
    c[kRed] += reds;
    return c;
}

bool g_climb_game = false;

// The game's search, in tenths of a microsecond: the best of five runs.
int64_t game_cost_of(const Counts& counts, const Mix& mix) {
    double best = 1e18;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        volatile std::size_t sink = ms::win_type(counts, kRed, mix.wild, mix.wind_sets).size();
        (void)sink;
        best = std::min(
            best,
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    return static_cast<int64_t>(best * 10.0);
}

int64_t plain_nodes_of(const Counts& counts, const Mix& mix) {
    cindermoth::mahjong_reference::Search search{mix.wind_sets};
    search.win_type(counts, kRed, mix.wild);
    return search.nodes;
}

int64_t nodes_of(const Counts& counts, const Mix& mix) {
    return g_climb_game ? game_cost_of(counts, mix) : plain_nodes_of(counts, mix);
}

double micros_of(const Counts& counts, const Mix& mix) {
    int reps = 0;
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0.0;
    do {
        volatile std::size_t sink = ms::win_type(counts, kRed, mix.wild, mix.wind_sets).size();
        (void)sink;
        ++reps;
        elapsed = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    } while (elapsed < 20000.0);
    return elapsed / reps;
}

int64_t random_code(std::mt19937_64& gen, const Mix& mix) {
    std::uniform_int_distribution<int64_t> code(0, ms::TILE_KINDS - 1);
    for (;;) {
        const int64_t c = code(gen);
        if (!(mix.wild && c == kRed)) return c;
    }
}

Hand random_hand(std::mt19937_64& gen, const Mix& mix) {
    Hand hand;
    Counts held{};
    while (static_cast<int64_t>(hand.natural.size()) < mix.tiles - mix.reds) {
        const int64_t c = random_code(gen, mix);
        if (held[static_cast<std::size_t>(c)] >= 4) continue;
        ++held[static_cast<std::size_t>(c)];
        hand.natural.push_back(c);
    }
    return hand;
}

Hand mutate(std::mt19937_64& gen, Hand hand, const Mix& mix) {
    std::uniform_int_distribution<int> swaps(1, 2);
    const int n = swaps(gen);
    for (int s = 0; s < n; ++s) {
        std::uniform_int_distribution<std::size_t> pick(0, hand.natural.size() - 1);
        const std::size_t i = pick(gen);
        Counts held = hand.counts();
        for (;;) {
            const int64_t c = random_code(gen, mix);
            if (held[static_cast<std::size_t>(c)] >= 4 || c == hand.natural[i]) continue;
            hand.natural[i] = c;
            break;
        }
    }
    return hand;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    std::mt19937_64 gen(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1);
    g_climb_game = argc > 3 && std::string(argv[3]) == "game";

    std::vector<Mix> mixes;
    for (const int64_t tiles : {20, 21}) {
        for (const bool wind_sets : {false, true}) {
            mixes.push_back({tiles, false, 0, wind_sets});
            for (int64_t reds = 0; reds <= 4; ++reds) mixes.push_back({tiles, true, reds, wind_sets});
        }
    }

    std::printf("tiles wild reds winds | nodes (plain) | this search us | hand\n");
    for (const Mix& mix : mixes) {
        Hand best;
        int64_t best_nodes = -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            // One climb: random start, then single swaps that do not lower the count.
            Hand hand = random_hand(gen, mix);
            int64_t nodes = nodes_of(with_reds(hand.counts(), mix.reds), mix);
            for (int step = 0, stale = 0; step < 4000 && stale < 400; ++step) {
                const Hand next = mutate(gen, hand, mix);
                const int64_t n = nodes_of(with_reds(next.counts(), mix.reds), mix);
                if (n >= nodes) {
                    stale = n > nodes ? 0 : stale + 1;
                    hand = next;
                    nodes = n;
                } else {
                    ++stale;
                }
            }
            if (nodes > best_nodes) {
                best = hand;
                best_nodes = nodes;
            }
        }
        const Counts counts = with_reds(best.counts(), mix.reds);
        std::vector<int64_t> tiles = best.natural;
        for (int64_t r = 0; r < mix.reds; ++r) tiles.push_back(kRed);
        std::sort(tiles.begin(), tiles.end());
        std::string text;
        for (const int64_t t : tiles) text += (text.empty() ? "" : ", ") + std::to_string(t);
        std::printf("%5lld %4s %4lld %5s | %13lld | %14.1f | {%s} %s\n", static_cast<long long>(mix.tiles),
                    mix.wild ? "on" : "off", static_cast<long long>(mix.reds), mix.wind_sets ? "on" : "off",
                    static_cast<long long>(plain_nodes_of(counts, mix)), micros_of(counts, mix), text.c_str(),
                    ms::win_type(counts, kRed, mix.wild, mix.wind_sets).c_str());
        std::fflush(stdout);
    }
    return 0;
}
