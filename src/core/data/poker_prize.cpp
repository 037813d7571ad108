/*
 * Scores a hand of cards into a prize and, if asked, the named hand, multiplier and notes behind
 * it. The constructor reads suits and effect levels into s_; score() and prize() then run the same
 * score_hand steps on a copy of the cards. Ghosts are settled, the cards are tallied into a base,
 * the best hand is chosen from the shapes found, and its multiplier is lifted by kind, table and
 * mark before pay() makes a whole number of it. The Tell parameter, Recorder or Silent, decides
 * only what is written down, so both entries share their arithmetic.
 */
#include "core/data/poker_prize.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/platform/json.h"

namespace cindermoth::poker_scoring {

namespace {

using Card = PrizeRules::Card;
using Hand = PrizeRules::Hand;
using Note = PrizeRules::Note;
using Setting = PrizeRules::Setting;
using Variant = PrizeRules::Variant;

// The steps of a score are separate functions to be read, not to be called:
// the merchant runs them all hundreds of times a press, and kept as calls
// they cost him a few percent.
#define STEP [[gnu::always_inline]] inline

// Halves go away from zero, so 2.5 becomes 3. The clamp matters because multipliers grow by
// powers, and casting a double beyond the int64 range is undefined.
int64_t round_half_away(double value) {
    return clamp_to_int64(std::round(value));
}

double d(int64_t level) {
    return static_cast<double>(level);
}

struct RankCount {
    int64_t rank;
    int64_t count;
};

// The kinds of hand, as the talents that lift them read them.
enum class Kind : uint8_t { base, pair, chain_pair, same, straight, flush, straight_flush, lonely };

// mult is the bare multiplier, before any talent. length stays 0 for hands named without a count,
// such as one pair or a full house.
struct Candidate {
    double mult;
    Kind kind;
    Hand hand;
    int64_t length;
};

// The prize alone: every note is dropped, and the compiler drops the work
// that only a note reads.
struct Silent {
    void hand(Hand, int64_t) {}
    void note(Note, int64_t = 0) {}
    void shown(int64_t, double) {}
};

// The whole score, for the name.
struct Recorder {
    PrizeRules::Score& score;
    void hand(Hand hand, int64_t length) {
        score.hand = hand;
        score.hand_length = length;
    }
    void note(Note note, int64_t amount = 0) {
        // Notes keep the order in which the steps tell them, so moving a step moves its note. The
        // array must have room for all the notes one score can tell.
        score.notes[score.note_count++] = PrizeRules::Told{note, amount};
    }
    void shown(int64_t base, double mult) {
        score.base = base;
        score.mult = mult;
    }
};

// The ace is rank 1 and so counts as low, not as a face. With low_value 1 a 3 is worth 5; with
// face_value 1 a king is worth 25, or 50 under noble_cane.
int64_t rank_value_in(const Setting& s, int64_t rank) {
    if (rank <= 5) return rank + 2 * s.low_value;
    if (rank <= 10) return rank;
    int64_t value = 20 + 5 * s.face_value;
    if (s.noble_cane > 0) value *= 2;
    return value;
}

// Counts the ranks of the cards, in order of first appearance, into counts;
// returns how many ranks there are. Cards that skip() says to leave out are not counted.
template <class Skip>
std::size_t count_ranks(const Card* cards, std::size_t size, RankCount* counts, Skip skip) {
    // counts needs room for size entries, since each card may bring a new rank. Ranks 9, 4, 9 give
    // {9, 2} and {4, 1}.
    std::size_t kinds = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (skip(i)) continue;
        const int64_t r = cards[i].rank;
        std::size_t k = 0;
        while (k < kinds && counts[k].rank != r) ++k;
        if (k == kinds) counts[kinds++] = RankCount{r, 0};
        ++counts[k].count;
    }
    return kinds;
}

// Automatic ghosts copy the rest of the hand: its most common rank when one
// repeats, else the card that fills a one-card gap, else its first card; the
// table's suit held most often.
STEP void settle_ghosts(const Setting& s, Card* cards, std::size_t size, RankCount* scratch) {
    // A ghost_manual card is not settled here and keeps the rank and suit it came with. The test
    // reads the variant, which stays unchanged, so it still finds the ghosts in the last loop.
    const auto auto_ghost = [cards](std::size_t i) { return cards[i].variant == Variant::ghost; };
    bool any = false;
    for (std::size_t i = 0; i < size && !any; ++i) any = auto_ghost(i);
    if (!any) return;

    const std::size_t kinds = count_ranks(cards, size, scratch, auto_ghost);
    Marks marks = 0;
    int64_t first = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (auto_ghost(i)) continue;
        // Zero means no real card has been seen. A hand made only of ghosts leaves it at 0 and
        // falls through to rank 13.
        if (first == 0) first = cards[i].rank;
        mark_rank(marks, cards[i].rank);
    }
    int64_t best_rank = 0;
    int64_t best_count = 0;
    for (std::size_t k = 0; k < kinds; ++k) {
        // Strictly greater, so between ranks held equally often the first to appear wins: 8, 4, 4,
        // 8 makes the ghost an 8.
        if (scratch[k].count > best_count) {
            best_rank = scratch[k].rank;
            best_count = scratch[k].count;
        }
    }
    int64_t rank = 0;
    if (best_count >= 2) {
        rank = best_rank;
    } else {
        // Longer windows are tried before shorter ones, and lower starts before higher. With 5, 6,
        // 8, 9 the first window lacking one rank is 5 to 9, so the ghost becomes 7. With 5, 6, 7,
        // 8 the window from 4 comes first, giving 4 rather than 9.
        for (int64_t length = 8; length >= 5 && rank == 0; --length) {
            for (int64_t start = 1; start <= 15 - length && rank == 0; ++start) {
                if (!one_unmarked_in_window(marks, start, length)) continue;
                const int64_t n = std::countr_zero(~marks & window(start, length));
                // Position 14 is the ace above the king; cards store the ace as rank 1.
                rank = n == 14 ? 1 : n;
            }
        }
        if (rank == 0) rank = first != 0 ? first : 13;
    }
    // The fallback serves only a table without suits. Otherwise the first listed suit stands until
    // another is held more often, so ties go to the suit listed earlier.
    int suit = s.table_suits.empty() ? s.ghost_fallback_suit : s.table_suits.front();
    int64_t suit_best = 0;
    for (const int table_suit : s.table_suits) {
        int64_t n = 0;
        for (std::size_t i = 0; i < size; ++i) {
            if (!auto_ghost(i) && cards[i].suit == table_suit) ++n;
        }
        if (n > suit_best) {
            suit = table_suit;
            suit_best = n;
        }
    }
    // All automatic ghosts get the same rank and suit, so two of them filling a gap also make a
    // pair.
    for (std::size_t i = 0; i < size; ++i) {
        if (!auto_ghost(i)) continue;
        cards[i].rank = rank;
        cards[i].suit = suit;
    }
}

// What one pass over the settled cards gathers.
struct Tally {
    // The sum the multiplier acts on. lift_by_table may still add to it after the tally.
    int64_t base = 0;
    bool crystal_in_force = false;
    // low counts ranks up to 5 and face ranks from 11; ranks 6 to 10 are in neither.
    int64_t red = 0, black = 0, low = 0, face = 0, favored_held = 0;
    int64_t gold = 0, ghost = 0, sealed = 0, debt = 0, high_score = 0;
    // The red and black marks are filled only while the matching merge is held.
    Marks all_marks = 0, red_marks = 0, black_marks = 0;
    std::size_t kinds = 0;  // of the rank counts
    // Per suit of the table, zeroed by the caller.
    int64_t* suit_counts = nullptr;
    Marks* suit_marks = nullptr;
};

// Each card's base value with its face, and the counts of colours, low cards,
// faces, ranks and suits.
STEP void tally_cards(const Setting& s, const Card* cards, std::size_t size, RankCount* rank_counts,
                      Tally& t) {
    int64_t crystal_value = 0;
    // The crystal gives each card the value of the hand's dearest rank, which must be known before
    // the first card is summed; hence the separate pass.
    if (s.prism_crystal > 0) {
        for (std::size_t i = 0; i < size; ++i)
            crystal_value = std::max(crystal_value, rank_value_in(s, cards[i].rank));
    }
    t.crystal_in_force = s.prism_crystal > 0 && crystal_value > 0;
    const bool red_merge = s.red_merge > 0;
    const bool black_merge = s.black_merge > 0;
    for (std::size_t i = 0; i < size; ++i) {
        const int64_t r = cards[i].rank;
        const PrizeRules::Suit& suit = s.suits[static_cast<std::size_t>(cards[i].suit)];
        const Variant variant = cards[i].variant;
        int64_t card_base = t.crystal_in_force ? crystal_value : rank_value_in(s, r);
        // The bell goes by the card's own rank even when the crystal has replaced its value. For a
        // 3 and a king with only the crystal and low_bell 1, both start at 20; the 3 rises to 25,
        // the king drops to 15, and the base gets 40.
        if (s.low_bell > 0) {
            if (r <= 5) card_base += 5 * s.low_bell;
            if (r >= 11) card_base = std::max<int64_t>(1, card_base - 5 * s.low_bell);
        }
        t.base += card_base;
        if (variant == Variant::gold) {
            // Gold, sealed and debt amounts join the base and are therefore multiplied. A debt
            // card also costs 35 in pay(), after the multiplication.
            t.base += 25;
            ++t.gold;
        } else if (variant == Variant::sealed) {
            t.base += 35;
            ++t.sealed;
        } else if (variant == Variant::debt) {
            t.base += 60;
            ++t.debt;
        } else if (variant == Variant::high_score) {
            // Adds the card's value a second time, as crystal and bell left it. The suit_faith
            // extra below is not doubled.
            t.base += card_base;
            ++t.high_score;
        } else if (variant == Variant::ghost || variant == Variant::ghost_manual) {
            ++t.ghost;
        }
        if (suit.favored) {
            ++t.favored_held;
            if (s.suit_faith > 0) t.base += 2 * s.suit_faith;
        }
        if (suit.red) {
            ++t.red;
            if (red_merge) mark_rank(t.red_marks, r);
        } else if (suit.black) {
            ++t.black;
            if (black_merge) mark_rank(t.black_marks, r);
        }
        if (r <= 5) ++t.low;
        if (r >= 11) ++t.face;
        mark_rank(t.all_marks, r);
        // A suit outside the table still counts for colour and rank, but has no slot in the
        // per-suit arrays.
        if (suit.table_index >= 0) {
            ++t.suit_counts[suit.table_index];
            mark_rank(t.suit_marks[suit.table_index], r);
        }
    }
    // Counted afresh over all cards: settle_ghosts left counts without the ghosts in this buffer,
    // and ranks may have changed since.
    t.kinds = count_ranks(cards, size, rank_counts, [](std::size_t) { return false; });

    t.base += 10 * s.base_value;
    // Paid per low or face card once the threshold is met: low_revolt 2 with five low cards adds 3
    // * 2 * 5 = 30. lift_by_table tests the same thresholds, so they need changing together.
    if (s.low_revolt > 0 && t.low >= 5) t.base += 3 * s.low_revolt * t.low;
    if (s.royal_table > 0 && t.face >= 4) t.base += 5 * s.royal_table * t.face;
}

// The patterns the hands are made of.
struct Shape {
    // pairs counts ranks held at least twice, so a triple is also a pair. K K K 4 4 gives triples
    // 1 and pairs 2, which is what the full house test asks for.
    int64_t pairs = 0, triples = 0, max_same = 0, sixes = 0, mark_held = 0;
    int64_t straight = 0, gap = 0, pair_chain = 0, flush = 0, straight_flush = 0;
    bool royal = false;
};

// Ace, ten and the three faces of one of the table's suits.
STEP bool has_royal(const Setting& s, const Card* cards, std::size_t size) {
    // Each suit is tried alone. The colour merges play no part, so hearts mixed with diamonds
    // never make a royal.
    for (const int table_suit : s.table_suits) {
        bool all = true;
        for (const int64_t need : {1, 10, 11, 12, 13}) {
            bool found = false;
            for (std::size_t i = 0; i < size && !found; ++i)
                found = cards[i].rank == need && cards[i].suit == table_suit;
            if (!found) {
                all = false;
                break;
            }
        }
        if (all) return true;
    }
    return false;
}

STEP Shape shape_of(const Setting& s, const Card* cards, std::size_t size, const RankCount* rank_counts,
                    const Tally& t) {
    Shape h;
    Marks pair_marks = 0;
    for (std::size_t k = 0; k < t.kinds; ++k) {
        const int64_t n = rank_counts[k].count;
        if (n >= 2) {
            ++h.pairs;
            mark_rank(pair_marks, rank_counts[k].rank);
        }
        if (n >= 3) ++h.triples;
        h.max_same = std::max(h.max_same, n);
        if (rank_counts[k].rank == 6) h.sixes = n;
        if (rank_counts[k].rank == s.mark_rank) h.mark_held = n;
    }
    h.straight = longest_marked_stretch(t.all_marks);
    h.gap = longest_one_gap_window(t.all_marks);
    h.pair_chain = longest_marked_stretch(pair_marks);
    for (std::size_t i = 0; i < s.table_suits.size(); ++i) {
        h.flush = std::max(h.flush, t.suit_counts[i]);
        h.straight_flush = std::max(h.straight_flush, longest_marked_stretch(t.suit_marks[i]));
    }
    // A merge treats the suits of a colour as one: under red_merge four hearts and three diamonds
    // make a flush of 7 instead of 4. Taking the maximum means a merge can only lengthen a flush.
    if (s.red_merge > 0) h.flush = std::max(h.flush, t.red);
    if (s.black_merge > 0) h.flush = std::max(h.flush, t.black);
    if (s.red_merge > 0) h.straight_flush = std::max(h.straight_flush, longest_marked_stretch(t.red_marks));
    if (s.black_merge > 0)
        h.straight_flush = std::max(h.straight_flush, longest_marked_stretch(t.black_marks));
    h.royal = has_royal(s, cards, size);
    return h;
}

// A hand's multiplier as the talents of its kind would lift it: the hands are
// ranked by this, not by their bare multipliers.
STEP double ranking_mult(const Setting& s, const Candidate& c) {
    // These terms reappear in lift_by_kind and must be changed in both places. Others, such as
    // pair_bonus, same_bonus and the growth amounts, act only there and do not sway the choice of
    // hand.
    double mult = c.mult;
    const Kind kind = c.kind;
    if (kind == Kind::pair || kind == Kind::same) {
        mult += 0.35 * d(s.pair);
        if (s.pair_chip > 0) mult *= 1.2;
    } else if (kind == Kind::chain_pair) {
        mult += 0.8 * d(s.chain_pair);
        if (s.pair_chip > 0) mult *= 1.2;
    }
    // A straight flush passes through this block and the next, and the order shows in the result:
    // 8.0 with straight 1, straight_chip and flush 1 gives (8.0 + 0.6) * 1.2 + 0.7 = 11.02.
    if (kind == Kind::straight || kind == Kind::straight_flush) {
        mult += 0.6 * d(s.straight);
        mult += 0.15 * d(s.straight_growth_lvl);
        if (s.straight_chip > 0) mult *= 1.2;
    }
    if (kind == Kind::flush || kind == Kind::straight_flush) {
        mult += 0.7 * d(s.flush);
        if (kind == Kind::straight_flush) mult += 1.1 * d(s.straight_flush_growth);
        if (s.flush_chip > 0) mult *= 1.2;
    }
    return mult;
}

// Every hand the cards make, the best of them by ranking_mult; ties keep the earlier.
STEP Candidate best_hand(const Setting& s, const Shape& h) {
    // At most sixteen of the add() calls below can run, as straight and gap straight exclude each
    // other. New hands must stay within the array.
    std::array<Candidate, 20> candidates;
    std::size_t n = 0;
    const auto add = [&](double mult, Kind kind, Hand hand, int64_t length = 0) {
        candidates[n++] = Candidate{mult, kind, hand, length};
    };
    // Added unconditionally, so candidates[0] always exists when the choice starts from it.
    add(1.0, Kind::base, Hand::high_card);
    if (h.pairs >= 1) add(1.5, Kind::pair, Hand::one_pair);
    if (h.pairs >= 2) add(2.2, Kind::pair, Hand::two_pairs);
    if (h.pairs >= 3) add(3.4, Kind::pair, Hand::three_pairs);
    if (h.pairs >= 4) add(5.0, Kind::pair, Hand::four_pairs);
    if (h.pair_chain >= 3)
        add(5.0 * std::pow(2.0, d(h.pair_chain - 3)), Kind::chain_pair, Hand::pair_chain, h.pair_chain);
    if (h.triples >= 1) add(3.2, Kind::same, Hand::three_of_a_kind);
    if (h.triples >= 1 && h.pairs >= 2) add(7.5, Kind::same, Hand::full_house);
    if (h.triples >= 2) add(10.0, Kind::same, Hand::two_triples);
    // Each card past the fourth multiplies by 1.7: four of a kind gives 8.0, five 13.6.
    if (h.max_same >= 4) add(8.0 * std::pow(1.7, d(h.max_same - 4)), Kind::same, Hand::of_a_kind, h.max_same);
    // The multiplier doubles with each further rank: five give 4.0, six 8.0, seven 16.0. The gap
    // version pays 0.7 of that scale and is considered only when the unbroken run is shorter than
    // 5.
    if (h.straight >= 5) {
        add(4.0 * std::pow(2.0, d(h.straight - 5)), Kind::straight, Hand::straight, h.straight);
    } else if (s.gap_straight > 0 && h.gap >= 5) {
        add(4.0 * std::pow(2.0, d(h.gap - 5)) * 0.7, Kind::straight, Hand::gap_straight, h.gap);
    }
    if (h.flush >= 5) add(3.5 + 1.5 * d(h.flush - 5), Kind::flush, Hand::flush, h.flush);
    // Competes with the plain flush rather than replacing it. At length 5 it offers 3.85 against
    // 3.5 and at 6 5.1 against 5.0, but at 7 the plain flush leads with 6.5 against 6.35.
    if (s.suit_incense > 0 && h.flush >= 4)
        add(2.6 + 1.25 * d(h.flush - 4), Kind::flush, Hand::incense_flush, h.flush);
    if (h.straight_flush >= 5) {
        add(8.0 * std::pow(2.0, d(h.straight_flush - 5)), Kind::straight_flush, Hand::straight_flush,
            h.straight_flush);
    }
    // A long straight flush can still beat the royal: seven ranks give 32.0, eight give 64.0.
    if (h.royal) add(40.0, Kind::straight_flush, Hand::royal_flush);
    if (s.lonely_high > 0 && h.pairs == 0 && h.straight < 5 && h.flush < 5)
        add(4.0 + 1.2 * d(s.lonely_high), Kind::lonely, Hand::lonely_high);

    std::size_t chosen = 0;
    double chosen_ranking = ranking_mult(s, candidates[0]);
    for (std::size_t i = 1; i < n; ++i) {
        const double a = ranking_mult(s, candidates[i]);
        // Lifts can change the winner: three of a kind at 3.2 loses to a five-card flush at 3.5,
        // but with pair 1 it ranks 3.55 and wins. Without talents, four pairs and a chain of three
        // tie at 5.0, and four pairs stays.
        if (a > chosen_ranking) {
            chosen = i;
            chosen_ranking = a;
        }
    }
    // The returned mult is still bare. lift_by_kind applies the lifts from scratch, so returning
    // the ranking value would count them twice.
    return candidates[chosen];
}

// The stipends: a fixed sum paid on top of base times multiplier.
template <class Tell>
int64_t stipends(const Setting& s, const Shape& h, Tell& tell) {
    int64_t fixed = 0;
    // Stipends read the shape, not the chosen hand, so a run pays even when another hand is named.
    // At level 1 a run of five pays 18 * 5 = 90, while a run of exactly four pays a flat 55.
    if (s.run_stipend > 0) {
        if (h.straight >= 5) {
            fixed += 18 * s.run_stipend * h.straight;
            tell.note(Note::run_stipend);
        } else if (h.straight == 4) {
            fixed += 55 * s.run_stipend;
            tell.note(Note::four_run_stipend);
        }
    }
    if (s.same_stipend > 0 && h.max_same >= 3) {
        // At level 1, three of a rank pay 80 and four pay 160.
        fixed += 80 * s.same_stipend * (h.max_same - 2);
        tell.note(Note::same_stipend);
    }
    return fixed;
}

// The talents and chips that lift the chosen hand's kind. Each term joins the
// multiplier on its own, left to right: their sum added at once lands on a
// neighbouring double, and the name's one decimal or a prize at an exact half
// would tell.
template <class Tell>
double lift_by_kind(const Setting& s, Kind kind, const Shape& h, double mult, Tell& tell) {
    // A chip multiplies only what was gathered before its call; terms added later escape it. Its
    // level is just a switch: level 2 still gives 1.2.
    const auto chip = [&](int64_t level, Note note) {
        if (level <= 0) return;
        mult *= 1.2;
        tell.note(note);
    };
    if (kind == Kind::pair || kind == Kind::same) {
        mult += 0.35 * d(s.pair);
        mult += 0.15 * d(s.pair_bonus);
        mult += d(s.pair_growth) / 100.0;
        chip(s.pair_chip, Note::pair_chip);
    }
    if (kind == Kind::chain_pair) {
        mult += 0.8 * d(s.chain_pair);
        mult += 0.25 * d(s.pair);
        chip(s.pair_chip, Note::pair_chip);
    }
    if (kind == Kind::straight || kind == Kind::straight_flush) {
        mult += 0.6 * d(s.straight);
        // Counts ranks beyond the fourth in the longer of the unbroken and the one-gap run: length
        // 7 at level 1 adds 0.25 * 3 = 0.75.
        mult += 0.25 * d(s.long_straight) * d(std::max<int64_t>(0, std::max(h.straight, h.gap) - 4));
        mult += 0.25 * d(s.straight_bonus);
        mult += 0.15 * d(s.straight_growth_lvl);
        mult += d(s.straight_growth) / 100.0;
        chip(s.straight_chip, Note::straight_chip);
    }
    if (kind == Kind::flush || kind == Kind::straight_flush) {
        mult += 0.7 * d(s.flush);
        if (kind == Kind::straight_flush) mult += 1.1 * d(s.straight_flush_growth);
        chip(s.flush_chip, Note::flush_chip);
    }
    // Comes after the pair block, so pair_chip does not lift these terms. Three of a kind with
    // pair 1, pair_chip and same_bonus 1 gives (3.2 + 0.35) * 1.2 + 0.25 = 4.51.
    if (kind == Kind::same) {
        mult += 0.25 * d(s.same_bonus);
        mult += 0.15 * d(s.same_growth_lvl);
        mult += d(s.same_growth) / 100.0;
    }
    return mult;
}

// The talents and relics that read the whole table, whatever the hand; the red
// contract pays into the base.
template <class Tell>
double lift_by_table(const Setting& s, Kind kind, const Shape& h, Tally& t, double mult, Tell& tell) {
    // The sums from here to suit_faith run before the factors, so incense, lantern, bell and the
    // 666 relic multiply them too.
    if (s.split_pair > 0 && h.pairs >= 2 &&
        (kind == Kind::pair || kind == Kind::chain_pair || kind == Kind::same)) {
        mult += 0.9 * d(s.split_pair);
        tell.note(Note::split_pair);
    }
    if (s.pair_ring > 0 && h.pairs >= 1) {
        mult += 0.45 * d(s.pair_ring) * d(h.pairs);
        tell.note(Note::pair_ring);
    }
    if (s.red_black > 0 && (t.red >= 6 || t.black >= 6)) {
        mult += 0.75 * d(s.red_black);
        tell.note(Note::red_black);
    }
    if (s.low_revolt > 0 && t.low >= 5) {
        mult += 0.8 * d(s.low_revolt);
        tell.note(Note::low_revolt);
    }
    if (s.royal_table > 0 && t.face >= 4) {
        mult += 1.0 * d(s.royal_table);
        tell.note(Note::royal_table);
    }
    if (s.suit_faith > 0 && s.has_favored && t.favored_held >= 5) {
        mult += 0.8 * d(s.suit_faith);
        tell.note(Note::suit_faith);
    }
    // Notes only: the merges already did their work in shape_of.
    if (s.red_merge > 0 && t.red >= 5) tell.note(Note::red_flush);
    if (s.black_merge > 0 && t.black >= 5) tell.note(Note::black_flush);
    // The kind must be a flush itself; a straight flush gets no incense factor.
    if (s.suit_incense > 0 && h.flush >= 4 && kind == Kind::flush) {
        mult *= 1.25;
        tell.note(Note::incense);
    }
    if (s.black_lantern > 0 && t.black >= 4) {
        mult *= 1.0 + 0.35 * d(s.black_lantern);
        tell.note(Note::black_lantern);
    }
    if (s.red_contract > 0 && t.red >= 4) {
        // Level 1 with four red cards adds 24 to the base. This has to happen before score_hand
        // reads t.base.
        t.base += 6 * s.red_contract * t.red;
        tell.note(Note::red_contract);
    }
    if (s.low_bell > 0 && t.low >= 5) {
        mult *= 1.25;
        tell.note(Note::low_bell);
    }
    if (s.relic_666 > 0 && h.sixes >= 3) {
        // Three sixes double the multiplier, four give 4, five give 8. The cap of 60 keeps the
        // shift within int64_t.
        const int64_t factor = int64_t{1} << std::min<int64_t>(h.sixes - 2, 60);
        mult *= d(factor);
        tell.note(Note::six_six_six, factor);
    }
    // The cane and the crystal have already acted through the card values, so they are only told
    // here.
    if (s.noble_cane > 0 && t.face >= 1) tell.note(Note::noble_cane);
    if (t.crystal_in_force) tell.note(Note::crystal);
    return mult;
}

// The round's marked rank: held twice it lifts, missing from a full ticket it cuts.
template <class Tell>
double mark_bet(const Setting& s, const Shape& h, bool full, double mult, Tell& tell) {
    // A mark_rank of 0 means no rank is marked. Holding the marked rank exactly once changes
    // nothing.
    if (s.mark_bet <= 0 || s.mark_rank == 0) return mult;
    if (h.mark_held >= 2) {
        mult += 1.2 * d(s.mark_bet);
        tell.note(Note::mark_hit, s.mark_rank);
    } else if (full && h.mark_held == 0) {
        // The cut stops at 1.0: a multiplier of 1.5 at level 1 would fall to 0.9 and is held at
        // 1.0.
        mult = std::max(1.0, mult - 0.6 * d(s.mark_bet));
        tell.note(Note::mark_miss);
    }
    return mult;
}

// Base times multiplier, the stipends, the all-in scalings of a full ticket,
// and what the faces add or take.
template <class Tell>
int64_t pay(const Setting& s, int64_t base, double mult, int64_t fixed, bool full, const Tally& t,
            Tell& tell) {
    // Base 100 at 1.5 gives 150; a stipend of 90 makes 240; on a full ticket all_in 1 makes 276;
    // one debt card leaves 241. Stipends are thus scaled by the all-in factors but not by the
    // multiplier.
    int64_t prize = std::max<int64_t>(1, round_half_away(d(base) * mult));
    if (fixed > 0) {
        prize += fixed;
        tell.note(Note::fixed_bonus, fixed);
    }
    if (full) {
        // Rounds after each factor, so the order of the scalings can change the last digit of the
        // prize.
        const auto scale = [&prize](double factor) { prize = round_half_away(d(prize) * factor); };
        if (s.all_in > 0) {
            scale(1.0 + 0.15 * d(s.all_in));
            tell.note(Note::all_in);
        }
        if (s.stage_all_in > 0) {
            scale(1.0 + 0.4 * d(s.stage_all_in));
            tell.note(Note::stage_all_in);
        }
        if (s.poker_all_in > 0) {
            scale(1.0 + 0.3 * d(s.poker_all_in));
            tell.note(Note::poker_all_in);
        }
        if (s.all_in_chip > 0) {
            scale(1.35);
            tell.note(Note::all_in_chip);
        }
    }
    // Gold and sealed amounts are already in the base; the notes only report them, before
    // multiplication.
    if (t.gold > 0) tell.note(Note::gold, 25 * t.gold);
    if (t.ghost > 0) tell.note(Note::ghost);
    if (t.sealed > 0) tell.note(Note::sealed, 35 * t.sealed);
    if (t.debt > 0) {
        // Taken after all scaling, so the cost stays 35 a card, and the prize never drops below 1.
        prize = std::max<int64_t>(1, prize - 35 * t.debt);
        tell.note(Note::debt, 35 * t.debt);
    }
    if (t.high_score > 0) tell.note(Note::high_score, t.high_score);
    return prize;
}

// The score's steps in order. cards are worked on in place (ghosts and the
// 666 relic change what they count as); rank_counts holds at least size entries.
template <class Tell>
int64_t score_hand(const Setting& s, Card* cards, std::size_t size, RankCount* rank_counts, Tell& tell) {
    // Ghosts settle before the relic turns nines into sixes, so a ghost that copied a 9 becomes a
    // 6 as well.
    settle_ghosts(s, cards, size, rank_counts);
    if (s.relic_666 > 0) {
        for (std::size_t i = 0; i < size; ++i) {
            if (cards[i].rank == 9) cards[i].rank = 6;
        }
    }
    // Four suits at this table; a longer list of suits goes to the heap.
    const std::size_t table = s.table_suits.size();
    std::array<int64_t, 8> small_suit_counts{};
    std::array<Marks, 8> small_suit_marks{};
    std::vector<int64_t> suit_counts;
    std::vector<Marks> suit_marks;
    Tally t;
    t.suit_counts = small_suit_counts.data();
    t.suit_marks = small_suit_marks.data();
    if (table > small_suit_counts.size()) {
        suit_counts.assign(table, 0);
        suit_marks.assign(table, Marks{0});
        t.suit_counts = suit_counts.data();
        t.suit_marks = suit_marks.data();
    }
    tally_cards(s, cards, size, rank_counts, t);
    const Shape h = shape_of(s, cards, size, rank_counts, t);
    const Candidate chosen = best_hand(s, h);
    tell.hand(chosen.hand, chosen.length);

    const int64_t fixed = stipends(s, h, tell);
    const bool full = static_cast<int64_t>(size) >= s.full_card_count;
    double mult = lift_by_kind(s, chosen.kind, h, chosen.mult, tell);
    mult = lift_by_table(s, chosen.kind, h, t, mult, tell);
    mult = mark_bet(s, h, full, mult, tell);
    // Read only after lift_by_table, which may have added the red contract. The floor of 1 keeps
    // the product positive.
    const int64_t base = std::max<int64_t>(t.base, 1);
    tell.shown(base, mult);
    return pay(s, base, mult, fixed, full, t, tell);
}

#undef STEP

}  // namespace

PrizeRules::PrizeRules(const OrderedMap<int64_t>& up, const OrderedMap<int64_t>& stage_up,
                       const std::vector<std::string>& poker_suits, int64_t full_card_count,
                       int64_t poker_mark_rank, const std::string& favored_suit, int64_t pair_growth_bonus,
                       int64_t straight_growth_bonus, int64_t same_growth_bonus)
    : favored_text_(favored_suit) {
    s_.full_card_count = full_card_count;
    s_.mark_rank = poker_mark_rank;
    // Must be set before the first suit_id call, which uses it to decide whether a new suit is
    // favored.
    s_.has_favored = !favored_suit.empty();
    // The three growth amounts are hundredths of a multiplier: 15 adds 0.15. They are separate
    // from the levels kept in the _lvl fields.
    s_.pair_growth = pair_growth_bonus;
    s_.straight_growth = straight_growth_bonus;
    s_.same_growth = same_growth_bonus;
    s_.suits.push_back(Suit{"", -1, false, false, false});
    for (const std::string& text : poker_suits) s_.table_suits.push_back(suit_id(text));
    // A suit's place among the table's suits is the first place it holds.
    for (std::size_t t = s_.table_suits.size(); t-- > 0;) {
        // Walking backwards lets the lowest place be written last: for hearts, spades, hearts the
        // index of hearts ends as 0.
        s_.suits[static_cast<std::size_t>(s_.table_suits[t])].table_index = static_cast<int>(t);
    }
    s_.ghost_fallback_suit = suit_id("黑桃");

    // The game's effect ids: the only place the rule reads a level.
    const auto l = [&up](std::string_view id) { return up.get(id); };
    s_.relic_666 = l("poker_relic_666");
    s_.prism_crystal = l("poker_relic_prism_crystal");
    s_.low_bell = l("poker_relic_low_bell");
    s_.suit_faith = l("poker_suit_faith");
    s_.red_merge = l("poker_red_merge");
    s_.black_merge = l("poker_black_merge");
    s_.base_value = l("base_value");
    s_.low_revolt = l("poker_low_revolt");
    s_.royal_table = l("poker_royal_table");
    s_.gap_straight = l("poker_gap_straight");
    s_.suit_incense = l("poker_relic_suit_incense");
    s_.lonely_high = l("poker_lonely_high");
    s_.pair = l("poker_pair");
    s_.pair_chip = l("poker_item_pair_chip");
    s_.chain_pair = l("poker_chain_pair");
    s_.straight = l("poker_straight");
    s_.straight_growth_lvl = l("poker_straight_growth");
    s_.straight_chip = l("poker_item_straight_chip");
    s_.flush = l("poker_flush");
    s_.straight_flush_growth = l("poker_straight_flush_growth");
    s_.flush_chip = l("poker_item_flush_chip");
    s_.run_stipend = l("poker_run_stipend");
    s_.same_stipend = l("poker_same_stipend");
    s_.pair_bonus = l("pair_bonus");
    s_.long_straight = l("poker_long_straight");
    s_.straight_bonus = l("straight_bonus");
    s_.same_bonus = l("same_bonus");
    s_.same_growth_lvl = l("poker_same_growth");
    s_.split_pair = l("poker_split_pair");
    s_.pair_ring = l("poker_relic_pair_ring");
    s_.red_black = l("poker_red_black");
    s_.black_lantern = l("poker_relic_black_lantern");
    s_.red_contract = l("poker_relic_red_contract");
    s_.noble_cane = l("poker_relic_noble_cane");
    s_.mark_bet = l("poker_mark_bet");
    // Lasting and stage levels add up: one of each makes level 2, a factor of 1.3 in pay().
    // stage_all_in is read from the stage map alone.
    s_.all_in = l("all_in") + stage_up.get("all_in");
    s_.stage_all_in = stage_up.get("stage_all_in");
    s_.all_in_chip = l("poker_item_all_in_chip");
    s_.poker_all_in = l("poker_all_in");
    s_.low_value = l("poker_low_value");
    s_.face_value = l("poker_face_value");
}

// Returns the suit's index in s_.suits, adding it on first sight. Ids depend on the order of
// registration, so a card's suit id must come from the same PrizeRules object that scores it.
int PrizeRules::suit_id(std::string_view suit) {
    for (std::size_t i = 0; i < s_.suits.size(); ++i) {
        if (s_.suits[i].text == suit) return static_cast<int>(i);
    }
    Suit s;
    s.text = std::string(suit);
    s.red = suit == "红心" || suit == "方片";
    s.black = suit == "黑桃" || suit == "梅花";
    s.favored = s_.has_favored && suit == favored_text_;
    s_.suits.push_back(std::move(s));
    return static_cast<int>(s_.suits.size() - 1);
}

// Any name not listed counts as a plain card.
PrizeRules::Variant PrizeRules::variant_of(std::string_view variant) {
    if (variant == "gold") return Variant::gold;
    if (variant == "ghost") return Variant::ghost;
    if (variant == "ghost_manual") return Variant::ghost_manual;
    if (variant == "sealed") return Variant::sealed;
    if (variant == "debt") return Variant::debt;
    if (variant == "high_score") return Variant::high_score;
    return Variant::plain;
}

// The value from rank and value talents alone, without crystal, bell or the card's variant.
int64_t PrizeRules::rank_value(int64_t rank) const {
    return rank_value_in(s_, rank);
}

// Takes the cards by value because scoring rewrites ranks and suits in place. An empty hand
// returns a default Score.
PrizeRules::Score PrizeRules::score(std::vector<Card> cards) const {
    Score score;
    if (cards.empty()) return score;
    std::vector<RankCount> rank_counts(cards.size());
    Recorder tell{score};
    score.prize = score_hand(s_, cards.data(), cards.size(), rank_counts.data(), tell);
    return score;
}

// Gives the same prize as score() without recording anything, and works in fixed arrays instead of
// allocating for the cards. size must not exceed kMaxCards; an empty hand is worth 0.
int64_t PrizeRules::prize(const Card* cards, std::size_t size) const {
    if (size == 0) return 0;
    // Uninitialised on purpose: every entry below size is written first.
    std::array<Card, kMaxCards> hand;
    std::array<RankCount, kMaxCards> rank_counts;
    for (std::size_t i = 0; i < size; ++i) hand[i] = cards[i];
    Silent tell;
    return score_hand(s_, hand.data(), size, rank_counts.data(), tell);
}

}  // namespace cindermoth::poker_scoring
