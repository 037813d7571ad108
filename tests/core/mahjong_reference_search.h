/*
 * Decides whether a hand holds a pair and four melds, with any spare tiles left over. The win
 * checks take out a candidate pair and pass the remaining counts to a recursive search, which
 * settles the lowest held tile and moves on. One search works on natural tiles alone; the other
 * also carries a number of wilds that stand in for missing tiles. The two settings on the object,
 * the wind rule and the node counter, are shared by the calls made on it.
 */
#pragma once
// The plain search for a standard win, exactly as the tile table first shipped
// it: every branch re-walks a fresh copy of the counts and nothing is
// remembered. The faster search in the game must give its answers on every
// hand; the comparison test and the hard-hand hunt in bench/ both use this
// copy, which also counts the search nodes it visits.

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/data/mahjong_scoring.h"

namespace cindermoth::mahjong_reference {

using mahjong_scoring::Counts;
using mahjong_scoring::TILE_KINDS;

struct Search {
    bool wind_sets = false;
    // Adds up over the calls made on this object and is not reset here, so a count for one hand
    // needs a fresh Search or a reset by the caller.
    int64_t nodes = 0;

    // No bounds check: the code must lie inside the table, and -1 would turn into a huge index.
    static int64_t& at(Counts& counts, int64_t code) { return counts[static_cast<std::size_t>(code)]; }
    static int64_t at(const Counts& counts, int64_t code) { return counts[static_cast<std::size_t>(code)]; }
    // Ranks one to seven of a suit can start a run. Code 6 starts 6, 7, 8, while code 7 would
    // cross into the next suit.
    static bool run_start(int64_t code) { return code < 27 && code % 9 <= 6; }
    static int64_t total(const Counts& counts) {
        int64_t n = 0;
        for (const int64_t c : counts) n += c;
        return n;
    }
    static int64_t winds(const Counts& counts) {
        return at(counts, 27) + at(counts, 28) + at(counts, 29) + at(counts, 30);
    }
    static int64_t lowest_held(const Counts& counts) {
        for (int64_t code = 0; code < TILE_KINDS; ++code) {
            if (at(counts, code) > 0) return code;
        }
        return -1;
    }
    // Takes winds from the lowest code up and changes counts in place. The result can be less than
    // want; the wild search fills that gap with wilds.
    static int64_t take_winds(Counts& counts, int64_t want) {
        int64_t taken = 0;
        for (int64_t code = 27; code <= 30 && taken < want; ++code) {
            const int64_t k = std::min(at(counts, code), want - taken);
            at(counts, code) -= k;
            taken += k;
        }
        return taken;
    }

    // The lowest held tile is either a spare, part of a triplet or the bottom of a run, so these
    // branches cover it. Counts come by value, which keeps one branch's removals out of the
    // others.
    bool melds(Counts counts, int64_t melds_wanted) {
        ++nodes;
        if (melds_wanted <= 0) return true;
        // Also bounds the spares: eighteen tiles with four melds wanted leave room to drop six.
        if (total(counts) < 3 * melds_wanted) return false;
        const int64_t c = lowest_held(counts);
        if (c < 0) return false;
        Counts rest = counts;
        --at(rest, c);
        if (melds(rest, melds_wanted)) return true;
        if (at(counts, c) >= 3) {
            Counts next = counts;
            at(next, c) -= 3;
            if (melds(next, melds_wanted - 1)) return true;
        }
        if (run_start(c) && at(counts, c + 1) > 0 && at(counts, c + 2) > 0) {
            Counts next = counts;
            --at(next, c);
            --at(next, c + 1);
            --at(next, c + 2);
            if (melds(next, melds_wanted - 1)) return true;
        }
        if (wind_sets && winds(counts) >= 3) {
            Counts next = counts;
            take_winds(next, 3);
            if (melds(next, melds_wanted - 1)) return true;
        }
        return false;
    }

    bool wild_melds(Counts natural, int64_t wilds, int64_t melds_wanted) {
        ++nodes;
        if (melds_wanted <= 0) return true;
        if (total(natural) + wilds < 3 * melds_wanted) return false;
        const int64_t c = lowest_held(natural);
        // With no natural tile left, melds are built from wilds alone, three apiece.
        if (c < 0) return wilds >= 3 * melds_wanted;
        Counts rest = natural;
        --at(rest, c);
        if (wild_melds(rest, wilds, melds_wanted)) return true;
        {
            // Uses as many natural copies as a triplet can hold: two copies cost one wild, a
            // single copy costs two.
            const int64_t k = std::min<int64_t>(3, at(natural, c));
            if (3 - k <= wilds) {
                Counts next = natural;
                at(next, c) -= k;
                if (wild_melds(next, wilds - (3 - k), melds_wanted - 1)) return true;
            }
        }
        if (run_start(c)) {
            Counts next = natural;
            --at(next, c);
            int64_t needed = 0;
            // Counts the missing upper tiles of the run. With 七万 and 九万 held, 八万 is missing and
            // needed becomes 1.
            for (const int64_t code : {c + 1, c + 2}) {
                if (at(next, code) > 0) {
                    --at(next, code);
                } else {
                    ++needed;
                }
            }
            if (needed <= wilds && wild_melds(next, wilds - needed, melds_wanted - 1)) return true;
        }
        if (wind_sets && winds(natural) >= 1) {
            Counts next = natural;
            const int64_t needed = 3 - take_winds(next, 3);
            if (needed <= wilds && wild_melds(next, wilds - needed, melds_wanted - 1)) return true;
        }
        return false;
    }

    bool standard_win(const Counts& counts) {
        if (total(counts) < 14) return false;
        for (int64_t code = 0; code < TILE_KINDS; ++code) {
            if (at(counts, code) < 2) continue;
            Counts rest = counts;
            at(rest, code) -= 2;
            if (melds(rest, 4)) return true;
        }
        return false;
    }

    bool standard_win_wild(const Counts& counts, int64_t red_code) {
        if (total(counts) < 14) return false;
        Counts natural = counts;
        int64_t wilds = 0;
        // Wild centres leave the natural counts, so one tile cannot serve twice. A red_code
        // outside the table means no wilds.
        if (red_code >= 0 && red_code < TILE_KINDS) {
            wilds = at(natural, red_code);
            at(natural, red_code) = 0;
        }
        // The pair may be two natural tiles, one natural and one wild, or, after the loop, two
        // wilds.
        for (int64_t code = 0; code < TILE_KINDS; ++code) {
            if (code == red_code) continue;
            if (at(natural, code) >= 2) {
                Counts rest = natural;
                at(rest, code) -= 2;
                if (wild_melds(rest, wilds, 4)) return true;
            }
            if (at(natural, code) >= 1 && wilds >= 1) {
                Counts rest = natural;
                --at(rest, code);
                if (wild_melds(rest, wilds - 1, 4)) return true;
            }
        }
        return wilds >= 2 && wild_melds(natural, wilds - 2, 4);
    }

    // The orphan and pair tests are plain counting and were never slow; the
    // game's own are used.
    std::string win_type(const Counts& counts, int64_t red_code, bool wild) {
        namespace ms = mahjong_scoring;
        // The order decides hands that fit two types: 112233 in two suits plus a pair is both
        // seven pairs and a standard win, and reads as 七对子.
        if (wild) {
            if (ms::is_thirteen_orphans_wild(counts, red_code)) return "十三幺";
            if (ms::is_seven_pairs_wild(counts, red_code)) return "七对子";
            if (standard_win_wild(counts, red_code)) return "普通胡";
            return "";
        }
        if (ms::is_thirteen_orphans(counts)) return "十三幺";
        if (ms::is_seven_pairs(counts)) return "七对子";
        if (standard_win(counts)) return "普通胡";
        return "";
    }
};

}  // namespace cindermoth::mahjong_reference
