/*
 * Scores a set of tiles, from the raw codes to the prize and the line of text that explains it.
 * The tiles are first reduced to a count for each code, and the pattern counters and win tests
 * work on those counts. score_tiles ties it together: it adds up a partial score, asks win_type
 * whether the hand wins, and then either multiplies or pays the partial alone, with penalties and
 * wealth relics applied last. The meld search behind the standard win tries every way of splitting
 * the hand, and remembers failed hands in a table that each thread reuses.
 */
#include "core/data/mahjong_scoring.h"

#include <algorithm>
#include <cmath>

#include "core/platform/utf8.h"

namespace cindermoth::mahjong_scoring {

namespace {

long long ll(int64_t v) {
    return static_cast<long long>(v);
}

// std::round sends halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
int64_t round_half_away(double value) {
    return clamp_to_int64(std::round(value));
}

// Codes 0 to 26 are three suits of nine, 27 to 30 the winds and 31 to 33 the dragons. The thirteen
// orphans are therefore both ends of each suit and all seven honours.
constexpr int64_t kOrphans[] = {0, 8, 9, 17, 18, 26, 27, 28, 29, 30, 31, 32, 33};
constexpr int64_t kFirstWind = 27;
constexpr int64_t kLastWind = 30;
constexpr int64_t kFirstDragon = 31;
constexpr int64_t kFirstHonour = 27;

// There is no range check, so callers must pass a code from 0 to TILE_KINDS - 1.
int64_t& at(Counts& counts, int64_t code) {
    return counts[static_cast<std::size_t>(code)];
}
int64_t at(const Counts& counts, int64_t code) {
    return counts[static_cast<std::size_t>(code)];
}

// A run needs two higher tiles in its own suit, so it may start at ranks 1 to 7. Code 6 works with
// 7 and 8, while code 7 would reach 9, which is already the next suit. Honours never form runs.
bool run_start(int64_t code) {
    return code < 27 && code % 9 <= 6;
}

// Counts kinds, not tiles, with both ends included: counts of 3 and 1 with at_least 2 give 1,
// where tiles_in gives 4.
int64_t count_in(const Counts& counts, int64_t first, int64_t last, int64_t at_least) {
    int64_t n = 0;
    for (int64_t code = first; code <= last; ++code) {
        if (at(counts, code) >= at_least) ++n;
    }
    return n;
}

int64_t tiles_in(const Counts& counts, int64_t first, int64_t last) {
    int64_t n = 0;
    for (int64_t code = first; code <= last; ++code) n += at(counts, code);
    return n;
}

// Takes up to `want` winds from east upward; returns how many it took.
int64_t take_winds(Counts& counts, int64_t want) {
    int64_t taken = 0;
    for (int64_t code = kFirstWind; code <= kLastWind && taken < want; ++code) {
        // May take several of the same wind, so a set need not hold three different ones. With one
        // east and four south, asking for 3 takes one east and two south. It changes the counts in
        // place, so the meld searches save a copy beforehand.
        const int64_t k = std::min(at(counts, code), want - taken);
        at(counts, code) -= k;
        taken += k;
    }
    return taken;
}

bool is_orphan(int64_t code) {
    return std::find(std::begin(kOrphans), std::end(kOrphans), code) != std::end(kOrphans);
}

std::string join(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const std::string& part : parts) {
        if (!out.empty()) out += separator;
        out += part;
    }
    return out;
}

}  // namespace

Counts counts_with_variants(const std::vector<int64_t>& tiles, const std::vector<std::string>& variants,
                            int64_t red_code) {
    Counts counts{};
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // The variant list may be shorter than the tile list; tiles past its end are plain. A
        // ghost is counted under red_code instead of its own face, which is how it becomes a wild
        // centre. If red_code is out of range, the ghost drops out of the counts.
        const bool ghost = i < variants.size() && variants[i] == "ghost";
        const int64_t code = ghost ? red_code : tiles[i];
        if (code >= 0 && code < TILE_KINDS) ++at(counts, code);
    }
    return counts;
}

// Suit tiles are worth their rank, so codes 4 and 13 both give 5. Everything else gives 10,
// including a code outside the table.
int64_t tile_value(int64_t code) {
    return code >= 0 && code < 27 ? code % 9 + 1 : 10;
}

int64_t tile_total(const Counts& counts) {
    return tiles_in(counts, 0, TILE_KINDS - 1);
}
// The pair, triplet and quad counts overlap: four of one kind count once in each, so the partial
// score pays for all three.
int64_t pair_count_from_counts(const Counts& counts) {
    return count_in(counts, 0, TILE_KINDS - 1, 2);
}
int64_t triplet_count_from_counts(const Counts& counts) {
    return count_in(counts, 0, TILE_KINDS - 1, 3);
}
int64_t quad_count_from_counts(const Counts& counts) {
    return count_in(counts, 0, TILE_KINDS - 1, 4);
}

// Counts the places where a run can start, not separate runs. Tiles 1-2-3-4 give two although they
// share tiles, while 1-1-2-2-3-3 gives only one.
int64_t sequence_count(const Counts& counts) {
    int64_t n = 0;
    for (int64_t code = 0; code < 27; ++code) {
        if (run_start(code) && at(counts, code) > 0 && at(counts, code + 1) > 0 && at(counts, code + 2) > 0)
            ++n;
    }
    return n;
}

// Covers winds and dragons together, so a dragon triplet is counted here, in the dragon count and
// in the general triplet count, and earns a bonus from each.
int64_t honor_triplet_count(const Counts& counts) {
    return count_in(counts, kFirstHonour, 33, 3);
}
int64_t dragon_triplet_count(const Counts& counts) {
    return count_in(counts, kFirstDragon, 33, 3);
}
int64_t wind_triplet_count(const Counts& counts) {
    return count_in(counts, kFirstWind, kLastWind, 3);
}
int64_t honor_count_from_counts(const Counts& counts) {
    return tiles_in(counts, kFirstHonour, 33);
}
int64_t wind_count_from_counts(const Counts& counts) {
    return tiles_in(counts, kFirstWind, kLastWind);
}
int64_t dragon_count_from_counts(const Counts& counts) {
    return tiles_in(counts, kFirstDragon, 33);
}

// Only the ends of the suits count here; the honours in kOrphans are left out.
int64_t terminal_count_from_counts(const Counts& counts) {
    int64_t n = 0;
    for (const int64_t code : {0, 8, 9, 17, 18, 26}) n += at(counts, code);
    return n;
}

int64_t best_suit_count_from_counts(const Counts& counts) {
    return std::max({tiles_in(counts, 0, 8), tiles_in(counts, 9, 17), tiles_in(counts, 18, 26)});
}

// ---- Winning hands ---------------------------------------------------------------

bool is_thirteen_orphans(const Counts& counts) {
    // All thirteen kinds must be present and at least one of them held twice. Further tiles do not
    // spoil the hand.
    bool doubled = false;
    for (const int64_t code : kOrphans) {
        if (at(counts, code) == 0) return false;
        if (at(counts, code) >= 2) doubled = true;
    }
    return doubled;
}

bool is_thirteen_orphans_wild(const Counts& counts, int64_t red_code) {
    // Every red centre counts as a wild here, natural ones as well as ghosts, because
    // counts_with_variants has already merged them.
    const int64_t wilds = red_code >= 0 && red_code < TILE_KINDS ? at(counts, red_code) : 0;
    int64_t missing = is_orphan(red_code) ? 1 : 0;  // the wild centre's own place needs a wild too
    bool doubled = false;
    for (const int64_t code : kOrphans) {
        if (code == red_code) continue;
        if (at(counts, code) == 0) ++missing;
        if (at(counts, code) >= 2) doubled = true;
    }
    if (missing > wilds) return false;
    // A pair comes either from an orphan held twice or from a wild left over. With the other
    // twelve orphans held once and two wilds, one wild fills the centre's own place and the second
    // makes the pair.
    return doubled || wilds - missing >= 1;
}

bool is_seven_pairs(const Counts& counts) {
    int64_t pairs = 0;
    // Four of a kind counts as two pairs.
    for (const int64_t c : counts) pairs += c / 2;
    return pairs >= 7;
}

bool is_seven_pairs_wild(const Counts& counts, int64_t red_code) {
    int64_t wilds = 0;
    int64_t pairs = 0;
    int64_t singles = 0;
    for (int64_t code = 0; code < TILE_KINDS; ++code) {
        const int64_t c = at(counts, code);
        if (code == red_code) {
            wilds = c;
            continue;
        }
        pairs += c / 2;
        if (c % 2 == 1) ++singles;
    }
    // Wilds go to single tiles first, where each one completes a pair, and only the rest pair up
    // with each other. Five pairs, one single and three wilds give 5 + 1 + 1 = 7.
    const int64_t matched = std::min(singles, wilds);
    pairs += matched + (wilds - matched) / 2;
    return pairs >= 7;
}

namespace {

// The meld searches walk the lowest tile still held and either leave one of it
// out or take a meld that starts there. Many different orders of leaving tiles
// out reach the same hand again, and a hand that almost wins with several wild
// centres was re-searched tens of thousands of times on every reveal. So one
// search keeps, for the whole win test, the hands it has already seen fail.
//
// Every step changes only the lowest held code c, the two codes above it (a
// run) and the winds (a wind set). Every code below c is therefore empty and
// every other code still holds what the win test started from, less the pair
// taken out before the meld search. A hand is thus known by c, the counts of
// c, c + 1, c + 2 and of the four winds, the melds and wilds still wanted, and
// the taken pair while it lies above that window.
class FailedHands {
public:
    // Moving to a new generation empties the table without touching its slots, because only stamps
    // equal to the current generation count as filled. It must run before each new starting hand,
    // since the keys leave out the tiles that hand began with.
    void start() {
        if (++generation_ == 0) {  // wrapped: forget every old stamp
            std::fill(stamps_.begin(), stamps_.end(), 0);
            generation_ = 1;
        }
        if (keys_.empty()) grow(4096);
        size_ = 0;
    }
    // Probes slot after slot until it meets the key or a slot not filled in this generation. Keys
    // are never removed one by one, so such a slot proves the key is absent, and insert keeps the
    // table at most half full, so one is always found.
    bool contains(uint64_t key) const {
        for (std::size_t i = slot(key);; i = (i + 1) & mask_) {
            if (stamps_[i] != generation_) return false;
            if (keys_[i] == key) return true;
        }
    }
    void insert(uint64_t key) {
        // Doubles before the table passes half full: with 4096 slots, the 2049th key triggers the
        // growth.
        if (2 * (size_ + 1) > keys_.size()) grow(2 * keys_.size());
        put(key);
    }

private:
    std::size_t slot(uint64_t key) const {
        // Takes the top bits of the product, as many as the capacity needs. With 4096 slots shift_
        // is 52, leaving 12 bits. This and the mask both require the capacity to be a power of
        // two.
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift_);
    }
    void put(uint64_t key) {
        std::size_t i = slot(key);
        // Slots from older generations are simply overwritten. A key already present returns
        // early, so size_ counts different keys only.
        while (stamps_[i] == generation_) {
            if (keys_[i] == key) return;
            i = (i + 1) & mask_;
        }
        stamps_[i] = generation_;
        keys_[i] = key;
        ++size_;
    }
    void grow(std::size_t capacity) {
        std::vector<uint64_t> old_keys(capacity);
        std::vector<uint32_t> old_stamps(capacity, 0);
        old_keys.swap(keys_);
        old_stamps.swap(stamps_);
        mask_ = capacity - 1;
        shift_ = 64;
        for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
        const uint32_t live = generation_;
        size_ = 0;
        for (std::size_t i = 0; i < old_keys.size(); ++i) {
            // Only the keys of the current generation move over. They are hashed again, as the new
            // shift changes their slots.
            if (old_stamps[i] == live) put(old_keys[i]);
        }
    }

    // keys_ and stamps_ run in parallel: keys_[i] means something only while stamps_[i] equals
    // generation_.
    std::vector<uint64_t> keys_;
    std::vector<uint32_t> stamps_;
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::size_t size_ = 0;
    uint32_t generation_ = 0;
};

// A backtracking search over one set of counts that it changes in place. Each branch must restore
// counts_ and total_ before the next is tried, otherwise later branches and the remembered keys
// would describe a different hand.
class MeldSearch {
public:
    // Counts, wilds and melds of real tickets are small; anything else is
    // searched plainly, without remembering.
    MeldSearch(const Counts& counts, int64_t wilds, int64_t melds, bool wind_sets) : wind_sets_(wind_sets) {
        counts_ = counts;
        // These limits come from the key: a count or a number of wilds above 15, or more than 7
        // melds, would spill into the neighbouring bits and make different hands look alike.
        bool small = wilds >= 0 && wilds <= kMaxSmall && melds <= kMaxMelds;
        for (const int64_t c : counts_) {
            total_ += c;
            small = small && c >= 0 && c <= kMaxSmall;
        }
        if (small) {
            // All searches on a thread share this table and start() clears it, so only one search
            // may be in use at a time on a thread.
            static thread_local FailedHands failed;
            failed.start();
            failed_ = &failed;
        }
    }

    // Takes the pair out before a meld search, and puts it back.
    void take_pair(int64_t code, int64_t tiles) {
        at(counts_, code) -= tiles;
        total_ -= tiles;
        // Remembered for return_pair and for key_for, which needs it to tell hands apart. Two
        // tiles mean a natural pair, one means a tile paired with a wild. Only one pair can be out
        // at a time.
        pair_code_ = code;
        pair_tiles_ = tiles;
    }
    void return_pair() {
        at(counts_, pair_code_) += pair_tiles_;
        total_ += pair_tiles_;
        pair_code_ = -1;
        pair_tiles_ = 0;
    }
    int64_t count(int64_t code) const { return at(counts_, code); }
    int64_t total() const { return total_; }

    bool melds(int64_t from, int64_t wanted) {
        if (wanted <= 0) return true;
        // Cuts off hands that cannot hold enough tiles. With 12 tiles and four melds wanted,
        // leaving out a single tile already ends that branch.
        if (total_ < 3 * wanted) return false;
        const int64_t c = lowest_held(from);
        if (c < 0) return false;
        // Computed before any branch changes the counts. The same key is stored at the end, once
        // every branch has failed and the hand is back as it was.
        const uint64_t key = failed_ ? key_for(c, 0, wanted) : 0;
        if (failed_ && failed_->contains(key)) return false;

        // Leaves one copy of the lowest tile unused, which lets hands with more tiles than the
        // melds need still win.
        if (step(c, -1, [&] { return melds(c, wanted); })) return true;
        if (at(counts_, c) >= 3 && step(c, -3, [&] { return melds(c, wanted - 1); })) return true;
        if (run_start(c) && at(counts_, c + 1) > 0 && at(counts_, c + 2) > 0) {
            take_run(c, -1);
            const bool found = melds(c, wanted - 1);
            take_run(c, +1);
            if (found) return true;
        }
        // A wind set takes any three winds, even when the lowest held tile is not a wind, so it is
        // tried at every step. The copy is needed because take_winds does not report which winds
        // it took.
        if (wind_sets_ && winds() >= 3) {
            const Counts before = counts_;
            total_ -= take_winds(counts_, 3);
            const bool found = melds(c, wanted - 1);
            put_winds_back(before);
            if (found) return true;
        }
        if (failed_) failed_->insert(key);
        return false;
    }

    // The wilds are passed along as a number and are not part of counts_ or total_, which hold
    // only natural tiles.
    bool wild_melds(int64_t from, int64_t wilds, int64_t wanted) {
        if (wanted <= 0) return true;
        if (total_ + wilds < 3 * wanted) return false;
        const int64_t c = lowest_held(from);
        // With no natural tile left, the remaining melds have to be made of wilds alone, three for
        // each.
        if (c < 0) return wilds >= 3 * wanted;
        const uint64_t key = failed_ ? key_for(c, wilds, wanted) : 0;
        if (failed_ && failed_->contains(key)) return false;

        if (step(c, -1, [&] { return wild_melds(c, wilds, wanted); })) return true;
        {
            // Uses as many natural copies as it can, up to three, and fills up with wilds: two
            // natural tiles cost one wild, a single one costs two.
            const int64_t k = std::min<int64_t>(3, at(counts_, c));
            if (3 - k <= wilds && step(c, -k, [&] { return wild_melds(c, wilds - (3 - k), wanted - 1); }))
                return true;
        }
        // The run starts at the lowest natural tile, so a wild never stands below it.
        if (run_start(c)) {
            // Noted before the counts change, because the undo below has to put back exactly the
            // tiles that were taken. Holding 4 and 6 of a suit gives second false and third true,
            // so one wild stands in for the 5.
            const bool second = at(counts_, c + 1) > 0;
            const bool third = at(counts_, c + 2) > 0;
            const int64_t needed = (second ? 0 : 1) + (third ? 0 : 1);
            if (needed <= wilds) {
                change_run(c, second, third, -1);
                const bool found = wild_melds(c, wilds - needed, wanted - 1);
                change_run(c, second, third, +1);
                if (found) return true;
            }
        }
        if (wind_sets_ && winds() >= 1) {
            const Counts before = counts_;
            const int64_t taken = take_winds(counts_, 3);
            total_ -= taken;
            const int64_t needed = 3 - taken;
            // If the wilds do not suffice, the search is skipped, but the winds are still put back
            // below.
            const bool found = needed <= wilds && wild_melds(c, wilds - needed, wanted - 1);
            put_winds_back(before);
            if (found) return true;
        }
        if (failed_) failed_->insert(key);
        return false;
    }

private:
    static constexpr int64_t kMaxSmall = 15;  // four bits a count
    // The key keeps three bits for the melds still wanted.
    static constexpr int64_t kMaxMelds = 7;

    // Changes one code for the branch below and undoes the change after it.
    template <class Search>
    bool step(int64_t code, int64_t change, Search&& search) {
        at(counts_, code) += change;
        total_ += change;
        const bool found = search();
        at(counts_, code) -= change;
        total_ -= change;
        return found;
    }
    void take_run(int64_t c, int64_t change) {
        at(counts_, c) += change;
        at(counts_, c + 1) += change;
        at(counts_, c + 2) += change;
        total_ += 3 * change;
    }
    void change_run(int64_t c, bool second, bool third, int64_t change) {
        at(counts_, c) += change;
        if (second) at(counts_, c + 1) += change;
        if (third) at(counts_, c + 2) += change;
        total_ += change * (1 + (second ? 1 : 0) + (third ? 1 : 0));
    }
    void put_winds_back(const Counts& before) {
        for (int64_t code = kFirstWind; code <= kLastWind; ++code) {
            // The total is corrected from the difference before the count is overwritten; the
            // other way round the difference would be zero.
            total_ += at(before, code) - at(counts_, code);
            at(counts_, code) = at(before, code);
        }
    }
    int64_t winds() const {
        return at(counts_, 27) + at(counts_, 28) + at(counts_, 29) + at(counts_, 30);
    }
    // Nothing below the last lowest code is ever held again.
    int64_t lowest_held(int64_t from) const {
        for (int64_t code = from; code < TILE_KINDS; ++code) {
            if (at(counts_, code) > 0) return code;
        }
        return -1;
    }
    uint64_t key_for(int64_t c, int64_t wilds, int64_t wanted) const {
        const auto n = [&](int64_t code) {
            return code < TILE_KINDS ? static_cast<uint64_t>(at(counts_, code)) : uint64_t{0};
        };
        // The parts take 6 bits for the code, 12 for the window, 16 for the winds, 3 for the
        // melds, 4 for the wilds and 8 for the pair: 49 in all, so nothing is shifted out of the
        // 64.
        uint64_t key = static_cast<uint64_t>(c);
        key = key << 4 | n(c);
        key = key << 4 | n(c + 1);
        key = key << 4 | n(c + 2);
        for (int64_t code = kFirstWind; code <= kLastWind; ++code) key = key << 4 | n(code);
        key = key << 3 | static_cast<uint64_t>(wanted);
        key = key << 4 | static_cast<uint64_t>(wilds);
        // The taken pair only tells hands apart while it lies above the window
        // and off the winds; below, its code is empty either way.
        const bool pair_matters = pair_code_ > c + 2 && (pair_code_ < kFirstWind || pair_code_ > kLastWind);
        // 63 stands for no relevant pair and cannot clash with a real code, the highest of which
        // is 33.
        key = key << 6 | static_cast<uint64_t>(pair_matters ? pair_code_ : 63);
        key = key << 2 | static_cast<uint64_t>(pair_matters ? pair_tiles_ : 0);
        return key;
    }

    Counts counts_{};
    int64_t total_ = 0;
    bool wind_sets_ = false;
    int64_t pair_code_ = -1;
    int64_t pair_tiles_ = 0;
    // Null when the hand is too large for the key; the search then gives the same answers without
    // remembering failures.
    FailedHands* failed_ = nullptr;
};

}  // namespace

// Tiles may be left over, so this asks whether the melds fit into the hand, not whether they use
// it up. Zero melds or fewer always succeed.
bool can_form_melds_subset(Counts counts, int64_t melds, bool wind_sets) {
    MeldSearch search(counts, 0, melds, wind_sets);
    return search.melds(0, melds);
}

// The wild tiles must already be out of the natural counts, or they would be used twice.
bool can_form_melds_wild_subset(Counts natural, int64_t wilds, int64_t melds, bool wind_sets) {
    MeldSearch search(natural, wilds, melds, wind_sets);
    return search.wild_melds(0, wilds, melds);
}

bool is_standard_win(const Counts& counts, bool wind_sets) {
    // Four melds and a pair take 14 tiles, so a smaller hand cannot win and the search is skipped.
    if (tile_total(counts) < 14) return false;
    // One search for every pair: a hand that failed after one pair fails after another.
    MeldSearch search(counts, 0, 4, wind_sets);
    for (int64_t code = 0; code < TILE_KINDS; ++code) {
        if (search.count(code) < 2) continue;
        search.take_pair(code, 2);
        const bool found = search.melds(0, 4);
        // The pair goes back before the result is looked at, so the next code starts from the full
        // hand.
        search.return_pair();
        if (found) return true;
    }
    return false;
}

bool is_standard_win_wild(const Counts& counts, int64_t red_code, bool wind_sets) {
    if (tile_total(counts) < 14) return false;
    Counts natural = counts;
    int64_t wilds = 0;
    if (red_code >= 0 && red_code < TILE_KINDS) {
        // Moves the red centres out of the hand into a separate number, so that none is used both
        // as a tile and as a wild.
        wilds = at(natural, red_code);
        at(natural, red_code) = 0;
    }
    MeldSearch search(natural, wilds, 4, wind_sets);
    for (int64_t code = 0; code < TILE_KINDS; ++code) {
        if (code == red_code) continue;
        if (search.count(code) >= 2) {
            search.take_pair(code, 2);
            const bool found = search.wild_melds(0, wilds, 4);
            search.return_pair();
            if (found) return true;
        }
        // The pair may also be one natural tile and a wild, which leaves one wild fewer for the
        // melds.
        if (search.count(code) >= 1 && wilds >= 1) {
            search.take_pair(code, 1);
            const bool found = search.wild_melds(0, wilds - 1, 4);
            search.return_pair();
            if (found) return true;
        }
    }
    // The last way to form a pair is two wilds, with the natural tiles left whole.
    return wilds >= 2 && search.wild_melds(0, wilds - 2, 4);
}

// The order decides: a hand that fits several patterns takes the first match, so one that is both
// seven pairs and a standard win is named seven pairs. score_tiles compares these exact strings to
// pick the multiplier, so a renamed type must change there as well. An empty string means no win.
std::string win_type(const Counts& counts, int64_t red_code, bool wild, bool wind_sets) {
    if (wild) {
        if (is_thirteen_orphans_wild(counts, red_code)) return "十三幺";
        if (is_seven_pairs_wild(counts, red_code)) return "七对子";
        if (is_standard_win_wild(counts, red_code, wind_sets)) return "普通胡";
        return "";
    }
    if (is_thirteen_orphans(counts)) return "十三幺";
    if (is_seven_pairs(counts)) return "七对子";
    if (is_standard_win(counts, wind_sets)) return "普通胡";
    return "";
}

// ---- Notes and adjustments ---------------------------------------------------------

RelicFlags relic_flags(const OrderedMap<int64_t>& upgrades) {
    const auto on = [&](const char* id) { return upgrades.get(id) > 0; };
    RelicFlags r;
    r.red_lantern = on("mahjong_relic_red_lantern");
    r.four_wind_bell = on("mahjong_relic_four_wind_bell");
    r.lacquer_box = on("mahjong_relic_lacquer_box");
    r.orphan_lamp = on("mahjong_relic_orphan_lamp");
    r.pure_suit_seal = on("mahjong_relic_pure_suit_seal");
    r.jade_abacus = on("mahjong_relic_jade_abacus");
    r.gold_toad = on("mahjong_relic_gold_toad");
    r.beggar_bowl = on("mahjong_relic_beggar_bowl");
    r.pair_mirror = on("mahjong_relic_pair_mirror");
    r.moon_gate = on("mahjong_relic_moon_gate");
    r.ink_ruler = on("mahjong_relic_ink_ruler");
    return r;
}

// The figures repeat sums made elsewhere: 15, 35 and 60 a tile come from score_tiles, and the
// ghost percentage from apply_variant_penalties, where four ghosts stop at 35 percent. A change
// there must be copied here.
std::string variant_score_note(int64_t gold, int64_t ghost, int64_t sealed, int64_t debt, int64_t transparent,
                               int64_t debt_levy_per_tile) {
    std::vector<std::string> parts;
    if (gold > 0) parts.push_back(utf8::format("金牌+%lld", ll(gold * 15)));
    if (ghost > 0) parts.push_back(utf8::format("鬼牌万能-%lld%%", ll(std::min<int64_t>(35, ghost * 10))));
    if (sealed > 0) parts.push_back(utf8::format("封印+%lld", ll(sealed * 35)));
    if (debt > 0)
        parts.push_back(utf8::format("债牌+%lld/催收%lld", ll(debt * 60), ll(debt * debt_levy_per_tile)));
    if (transparent > 0) parts.push_back(utf8::format("透明%lld张", ll(transparent)));
    if (parts.empty()) return "";
    return "（" + join(parts, "，") + "）";
}

std::string relic_score_note(const RelicFlags& r) {
    const std::pair<bool, const char*> relics[] = {
        {r.red_lantern, "红灯牌坠"},
        {r.four_wind_bell, "四风铃"},
        {r.lacquer_box, "漆木牌盒"},
        {r.orphan_lamp, "幺九纸灯"},
        {r.pure_suit_seal, "清一色旧契"},
        {r.jade_abacus, "青玉算盘"},
        {r.gold_toad, "聚财金蟾"},
        {r.beggar_bowl, "破碗契"},
        {r.pair_mirror, "对子铜镜"},
        {r.moon_gate, "月门牌谱"},
        {r.ink_ruler, "墨尺"},
    };
    std::vector<std::string> names;
    for (const auto& [owned, name] : relics) {
        if (owned) names.emplace_back(name);
    }
    if (names.empty()) return "";
    return "（遗物：" + join(names, "，") + "）";
}

// The percentage comes off first, then the flat levy, and the result never falls below zero. A
// value of 200 with two ghosts and a levy of 50 becomes 160, then 110.
int64_t apply_variant_penalties(int64_t value, int64_t ghosts, int64_t debt_levy) {
    if (ghosts > 0) {
        const double rate = std::max(0.65, 1.0 - 0.1 * static_cast<double>(ghosts));
        value = round_half_away(static_cast<double>(value) * rate);
    }
    value -= debt_levy;
    return std::max<int64_t>(0, value);
}

int64_t apply_wealth_relics(int64_t value, int64_t current_gold, bool gold_toad, bool beggar_bowl) {
    if (gold_toad) {
        // Five percent for each full hundred gold, at most six times. With 350 gold there are
        // three steps, so 200 becomes 230; negative gold counts as none.
        const int64_t steps = std::min<int64_t>(6, std::max<int64_t>(0, current_gold) / 100);
        value = round_half_away(static_cast<double>(value) * (1.0 + 0.05 * static_cast<double>(steps)));
    }
    // Below 80 gold a value of 100 becomes 135 + 18 = 153, and a value of zero still pays 18. The
    // toad has no steps at that level of gold, so the two relics never add up.
    if (beggar_bowl && current_gold < 80) value = round_half_away(static_cast<double>(value) * 1.35) + 18;
    return value;
}

// ---- The whole score ---------------------------------------------------------------

Json score_tiles(const std::vector<int64_t>& tiles, const std::vector<std::string>& variants,
                 int64_t red_code, const OrderedMap<int64_t>& upgrades,
                 const OrderedMap<int64_t>& stage_upgrades, int64_t pair_growth_bonus,
                 int64_t straight_growth_bonus, int64_t same_growth_bonus, int64_t current_gold) {
    if (tiles.empty()) return Json{{"name", "未揭开"}, {"prize", 0}, {"win", false}, {"win_prize", 0}};

    const auto level = [&](const char* id) { return upgrades.get(id); };
    const auto flag = [&](const char* id) { return upgrades.get(id) > 0; };
    const auto run_or_stage = [&](const char* id) {
        return upgrades.get(id) > 0 || stage_upgrades.get(id) > 0;
    };
    const RelicFlags relics = relic_flags(upgrades);

    const Counts counts = counts_with_variants(tiles, variants, red_code);

    int64_t base_value = 10 * level("base_value");
    int64_t ones = 0;
    int64_t gold_tiles = 0, ghost_tiles = 0, sealed_tiles = 0, debt_tiles = 0, transparent_tiles = 0;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const int64_t code = tiles[i];
        // Uses the tile's own face, so a ghost still brings its printed value to the base even
        // though the counts treat it as a red centre.
        base_value += tile_value(code);
        if (code == 0 || code == 9 || code == 18) ++ones;
        const std::string& variant = i < variants.size() ? variants[i] : std::string();
        if (variant == "gold") ++gold_tiles;
        if (variant == "ghost") ++ghost_tiles;
        if (variant == "sealed") ++sealed_tiles;
        if (variant == "debt") ++debt_tiles;
        if (variant == "transparent") ++transparent_tiles;
    }
    const int64_t special_faces = gold_tiles + ghost_tiles + sealed_tiles + debt_tiles + transparent_tiles;

    // Without a ghost tile or the red-wild upgrade, red centres are ordinary dragons and win_type
    // takes the plain tests.
    const bool wild = ghost_tiles > 0 || run_or_stage("mahjong_red_wild");
    const bool old_ledger = flag("gu_yan_old_ledger_winds");
    const bool wind_sets_on = run_or_stage("mahjong_wind_any_triplet") || old_ledger;
    const std::string wind_label = old_ledger ? "旧账开四门" : "四风会盟";
    const std::string type = win_type(counts, red_code, wild, wind_sets_on);

    const bool leave_table = flag("qin_jiu_leave_table_token");
    const bool blank_house = flag("shen_wantang_blank_house");
    const bool three_lamps = flag("luo_banxian_three_lamps");

    // The poker stage's reward shop sells stage levels of these two for the tile stage that follows;
    // they would be bought for nothing if only the run counters counted.
    const auto run_and_stage = [&](const char* id) { return upgrades.get(id) + stage_upgrades.get(id); };
    // Levels of mahjong_seven_pairs count twice: here for every pair, and again in the multiplier
    // of a seven-pairs win.
    const int64_t P = run_and_stage("mahjong_pair_bonus") + level("pair_bonus") + level("mahjong_seven_pairs");
    const int64_t S = level("mahjong_sequence_bonus") + level("straight_bonus");
    const int64_t T = level("mahjong_triplet_bonus") + level("same_bonus");
    const int64_t H = level("mahjong_honor_bonus");
    const int64_t F = run_and_stage("mahjong_color_bonus");
    const int64_t O = level("mahjong_orphan_bonus");
    const int64_t gold_one = level("gold_one");
    const int64_t triple_one = level("triple_one");

    const int64_t pairs = pair_count_from_counts(counts);
    const int64_t runs = sequence_count(counts);
    const int64_t triplets = triplet_count_from_counts(counts);
    const int64_t quads = quad_count_from_counts(counts);
    const int64_t honour_triplets = honor_triplet_count(counts);
    const int64_t dragon_triplets = dragon_triplet_count(counts);
    const int64_t wind_triplets = wind_triplet_count(counts);
    const int64_t honours = honor_count_from_counts(counts);
    const int64_t winds = wind_count_from_counts(counts);
    const int64_t dragons = dragon_count_from_counts(counts);
    const int64_t terminals = terminal_count_from_counts(counts);
    const int64_t best_suit = best_suit_count_from_counts(counts);
    const int64_t reds = red_code >= 0 && red_code < TILE_KINDS ? at(counts, red_code) : 0;
    const int64_t whites = at(counts, 33);
    const int64_t wind_sets = wind_sets_on ? winds / 3 : 0;

    // Starts from 15 percent of the base, so a base of 60 gives 9. The pattern bonuses below stack
    // on purpose of the overlapping counts: with no upgrades, three of one dragon earn 10 as a
    // pair, 36 as a triplet, 18 as an honour triplet, 20 as a dragon triplet and 24 for three
    // dragon tiles, 108 together.
    int64_t partial = std::max<int64_t>(0, round_half_away(static_cast<double>(base_value) * 0.15));
    partial += pairs * (10 + 3 * P + pair_growth_bonus);
    partial += runs * (18 + 6 * S + straight_growth_bonus);
    partial += triplets * (36 + 6 * P + 10 * T + same_growth_bonus);
    partial += quads * (90 + 12 * P + 18 * T + 2 * same_growth_bonus);
    partial += honour_triplets * (18 + 10 * H);
    partial += dragon_triplets * (20 + 12 * H);
    partial += wind_triplets * (14 + 8 * H);
    if (winds >= 3) partial += (winds - 2) * (10 + 5 * H);
    if (wind_sets > 0) partial += wind_sets * (80 + 18 * H);
    if (leave_table && reds > 0) partial += 70 + 35 * reds;
    if (blank_house && whites > 0) partial += whites * (50 + 4 * pairs);
    if (three_lamps && dragons >= 2) partial += 45 * dragons + 50 * dragon_triplets;
    if (dragons >= 2) partial += (dragons - 1) * (12 + 6 * H);
    if (terminals >= 6) partial += (terminals - 5) * (12 + 10 * O);
    if (relics.four_wind_bell && winds >= 4) partial += 18 * winds;
    if (relics.orphan_lamp && terminals >= 4) partial += 16 * terminals;
    if (relics.red_lantern && reds > 0) partial += 18 * reds;
    if (gold_one > 0 && ones > 0) partial += ones * gold_one * 10;
    if (triple_one > 0 && ones >= 3) partial += ones * triple_one * 12;
    // Pays from the eighth tile of a suit onward: nine tiles with one colour level give 2 * 23 =
    // 46.
    if (best_suit >= 8) partial += (best_suit - 7) * (15 + 8 * F);
    if (relics.pure_suit_seal && best_suit >= 7) partial += 12 * best_suit;
    if (relics.pair_mirror && pairs >= 3) partial += 24 * pairs;
    if (relics.moon_gate && runs >= 3) partial += 22 * runs;
    if (relics.ink_ruler && special_faces > 0) partial += 28 * special_faces;
    partial += 15 * gold_tiles + 35 * sealed_tiles + 60 * debt_tiles;
    if (relics.lacquer_box) partial += 20 * gold_tiles + 20 * sealed_tiles + 12 * transparent_tiles;

    // The levy is only noted here; it comes off after the multiplier or the abacus has its input,
    // inside apply_variant_penalties. The lacquer box lowers it from 25 to 15 a tile.
    const int64_t levy_per_tile = relics.lacquer_box ? 15 : 25;
    const int64_t debt_levy = debt_tiles * levy_per_tile;

    std::string notes = variant_score_note(gold_tiles, ghost_tiles, sealed_tiles, debt_tiles,
                                           transparent_tiles, levy_per_tile);
    notes += relic_score_note(relics);
    if (wind_sets_on && winds >= 3) notes += "（" + wind_label + "：任意三风成组）";
    if (leave_table && reds > 0) notes += "（不等下一张：红中离场收益）";
    if (blank_house && whites > 0) notes += "（白板立户：白板收益）";
    if (three_lamps && dragons >= 2) notes += "（三灯听魂：三元收益）";

    if (!type.empty()) {
        // Later tags go in front, so the win type always reads last.
        std::vector<std::string> tags{type};
        const auto tag = [&](const std::string& t) { tags.insert(tags.begin(), t); };
        // Starts from the win type and grows by addition, so the bonuses below do not multiply one
        // another. A standard win with S at 2 and T at 1 starts at 8 + 0.8 + 0.3 = 9.1.
        double multiplier = 0.0;
        if (type == "普通胡") multiplier = 8.0 + 0.4 * static_cast<double>(S) + 0.3 * static_cast<double>(T);
        if (type == "七对子") multiplier = 18.0 + 4.0 * static_cast<double>(level("mahjong_seven_pairs"));
        if (type == "十三幺") multiplier = 60.0 + 15.0 * static_cast<double>(O);
        if (best_suit >= 14) {
            multiplier += 4.0 + 1.2 * static_cast<double>(F);
            tag("清一色");
        }
        if (honours >= 10) {
            multiplier += 3.0 + 1.0 * static_cast<double>(H);
            tag("字牌压桌");
        }
        // The relic bonuses raise the multiplier without a tag; the player sees the relics in the
        // notes instead.
        if (relics.pure_suit_seal && best_suit >= 14) multiplier += 3.0;
        if (relics.four_wind_bell && winds >= 4) multiplier += 2.0;
        if (wind_sets_on && winds >= 3) {
            multiplier += 2.5;
            tag(wind_label);
        }
        if (leave_table && reds > 0) {
            multiplier += 1.2;
            tag("不等下一张");
        }
        if (blank_house && whites > 0) {
            multiplier += 1.0;
            tag("白板立户");
        }
        if (three_lamps && dragons >= 2) {
            multiplier += 1.4;
            tag("三灯听魂");
        }
        if (relics.red_lantern && wild) multiplier += 1.5;
        if (relics.orphan_lamp && type == "十三幺") multiplier += 12.0;
        if (relics.lacquer_box && special_faces >= 3) multiplier += 1.5;
        if (relics.pair_mirror && pairs >= 5) multiplier += 2.5;
        if (relics.moon_gate && runs >= 4) multiplier += 2.0;
        if (relics.ink_ruler && special_faces >= 2) multiplier += 0.45 * static_cast<double>(special_faces);

        const int64_t shown = base_value + partial;
        // The partial score goes into the product and also serves as a floor. A base of 60 and a
        // partial of 120 at 8.0 give 180 * 8 = 1440.
        int64_t prize = std::max(partial, round_half_away(static_cast<double>(shown) * multiplier));
        prize = apply_variant_penalties(prize, ghost_tiles, debt_levy);
        prize = apply_wealth_relics(prize, current_gold, relics.gold_toad, relics.beggar_bowl);
        const std::string name =
            utf8::format("%s大回响（基础%lld x %.1f）", join(tags, "·").c_str(), ll(shown), multiplier) +
            notes;
        return Json{{"name", name}, {"prize", prize}, {"win", true}, {"win_prize", prize}};
    }

    std::string label;
    // Tested on the partial score before penalties, so a hand whose prize the levy wipes out still
    // lists its patterns.
    if (partial == 0) {
        label = "散牌";
    } else if (wind_sets > 0) {
        label =
            utf8::format("未胡：对子%lld 顺子%lld 刻子%lld 杠子%lld 四风组%lld 字牌%lld 幺九%lld", ll(pairs),
                         ll(runs), ll(triplets), ll(quads), ll(wind_sets), ll(honours), ll(terminals));
    } else {
        label = utf8::format("未胡：对子%lld 顺子%lld 刻子%lld 杠子%lld 字牌%lld 幺九%lld", ll(pairs),
                             ll(runs), ll(triplets), ll(quads), ll(honours), ll(terminals));
    }
    int64_t prize = apply_variant_penalties(partial, ghost_tiles, debt_levy);
    // The abacus works only on hands that did not win, and after the penalties: 120 becomes 150 +
    // 20 = 170, and a prize cut to zero still pays 20. The wealth relics then work on that larger
    // sum.
    if (relics.jade_abacus) prize = round_half_away(static_cast<double>(prize) * 1.25) + 20;
    prize = apply_wealth_relics(prize, current_gold, relics.gold_toad, relics.beggar_bowl);
    return Json{{"name", label + notes}, {"prize", prize}, {"win", false}, {"win_prize", 0}};
}

}  // namespace cindermoth::mahjong_scoring
