#pragma once
// The rune table's prize rule on typed cards, with the build's levels read
// once. The full score (score_cards) and the merchant, who imagines hundreds
// of hands on every press, both run it: the score lays its name text on what
// the rule tells, the merchant asks for the prize alone and no note is kept.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/ordered_map.h"

namespace cindermoth::poker_scoring {

// Numbers 1..14 that a list of ranks marks, as bits; the ace also stands above the king.
using Marks = uint32_t;

inline void mark_rank(Marks& marks, int64_t rank) {
    if (rank < 1 || rank > 13) return;
    marks |= Marks{1} << rank;
    if (rank == 1) marks |= Marks{1} << 14;
}

inline int64_t longest_marked_stretch(Marks marks) {
    int64_t best = 0;
    for (; marks != 0; marks &= marks << 1) ++best;
    return best;
}

inline Marks window(int64_t start, int64_t length) {
    return ((Marks{1} << length) - 1) << start;
}

// Exactly one number of the window is unmarked: its unmarked bits are a power of two.
inline bool one_unmarked_in_window(Marks marks, int64_t start, int64_t length) {
    const Marks unmarked = ~marks & window(start, length);
    return unmarked != 0 && (unmarked & (unmarked - 1)) == 0;
}

// The longest window of 5 to 8 numbers with exactly one unmarked, or 0.
inline int64_t longest_one_gap_window(Marks marks) {
    for (int64_t length = 8; length >= 5; --length) {
        for (int64_t start = 1; start <= 15 - length; ++start) {
            if (one_unmarked_in_window(marks, start, length)) return length;
        }
    }
    return 0;
}

class PrizeRules {
  public:
    enum class Variant : uint8_t { plain, gold, ghost, ghost_manual, sealed, debt, high_score };
    // A plain aggregate, left unset when not given: the merchant's working
    // hands are arrays filled card by card, hundreds of times a press.
    struct Card {
        int64_t rank;
        int suit;  // from suit_id
        Variant variant;
    };

    // The hand a score is named after; a run, a flush or n of a kind carries its length.
    enum class Hand : uint8_t {
        high_card,
        one_pair,
        two_pairs,
        three_pairs,
        four_pairs,
        pair_chain,
        three_of_a_kind,
        full_house,
        two_triples,
        of_a_kind,
        straight,
        gap_straight,
        flush,
        incense_flush,
        straight_flush,
        royal_flush,
        lonely_high,
    };
    // What moved a score, each at most once, in the order the score meets them.
    enum class Note : uint8_t {
        run_stipend,
        four_run_stipend,
        same_stipend,
        pair_chip,
        straight_chip,
        flush_chip,
        split_pair,
        pair_ring,
        red_black,
        low_revolt,
        royal_table,
        suit_faith,
        red_flush,
        black_flush,
        incense,
        black_lantern,
        red_contract,
        low_bell,
        six_six_six,  // amount: the factor
        noble_cane,
        crystal,
        mark_hit,  // amount: the marked rank
        mark_miss,
        fixed_bonus,  // amount: the bonus
        all_in,
        stage_all_in,
        poker_all_in,
        all_in_chip,
        gold,  // amount: what the gold cards added
        ghost,
        sealed,      // amount: what the sealed cards added
        debt,        // amount: what the debt cards took
        high_score,  // amount: how many there are
    };
    static constexpr std::size_t kNoteKinds = static_cast<std::size_t>(Note::high_score) + 1;
    struct Told {
        Note note;
        int64_t amount;
    };
    struct Score {
        int64_t prize = 0;
        int64_t base = 0;
        double mult = 1.0;
        Hand hand = Hand::high_card;
        int64_t hand_length = 0;
        std::array<Told, kNoteKinds> notes;
        std::size_t note_count = 0;
    };

    // The arguments of score_cards that do not describe the cards.
    PrizeRules(const OrderedMap<int64_t>& upgrades, const OrderedMap<int64_t>& stage_upgrades,
               const std::vector<std::string>& poker_suits, int64_t full_card_count, int64_t poker_mark_rank,
               const std::string& favored_suit, int64_t pair_growth_bonus, int64_t straight_growth_bonus,
               int64_t same_growth_bonus);

    // A number for a suit text, the same for equal texts; the empty text is 0.
    int suit_id(std::string_view suit);
    // Faces the rule does not read (transparent, say) count as plain.
    static Variant variant_of(std::string_view variant);

    // The whole score of cards in this order, any number of them; none scores 0.
    Score score(std::vector<Card> cards) const;
    // The same prize with nothing told; at most kMaxCards cards.
    static constexpr std::size_t kMaxCards = 32;
    int64_t prize(const Card* cards, std::size_t count) const;

    // The base value of one rank: low cards gain from the low-value talent,
    // faces from the face-value talent and the noble cane.
    int64_t rank_value(int64_t rank) const;

    // What the rule knows of the build and the table, read once. Public only
    // so that the steps of a score can be plain functions beside the rule.
    struct Suit {
        std::string text;
        int table_index = -1;  // first place in the table's suits, or -1
        bool red = false;
        bool black = false;
        bool favored = false;
    };
    struct Setting {
        std::vector<Suit> suits;
        std::vector<int> table_suits;  // suit id of each of the table's suits, in order
        int ghost_fallback_suit = 0;   // a ghost's suit when the table has no suits
        int64_t full_card_count = 0;
        int64_t mark_rank = 0;
        bool has_favored = false;
        int64_t pair_growth = 0, straight_growth = 0, same_growth = 0;

        // Levels of every effect id the rule reads.
        int64_t relic_666 = 0, prism_crystal = 0, low_bell = 0, suit_faith = 0, red_merge = 0,
                black_merge = 0;
        int64_t base_value = 0, low_revolt = 0, royal_table = 0, gap_straight = 0, suit_incense = 0;
        int64_t lonely_high = 0, pair = 0, pair_chip = 0, chain_pair = 0, straight = 0,
                straight_growth_lvl = 0;
        int64_t straight_chip = 0, flush = 0, straight_flush_growth = 0, flush_chip = 0, run_stipend = 0;
        int64_t same_stipend = 0, pair_bonus = 0, long_straight = 0, straight_bonus = 0, same_bonus = 0;
        int64_t same_growth_lvl = 0, split_pair = 0, pair_ring = 0, red_black = 0, black_lantern = 0;
        int64_t red_contract = 0, noble_cane = 0, mark_bet = 0, all_in = 0, stage_all_in = 0;
        int64_t all_in_chip = 0, poker_all_in = 0, low_value = 0, face_value = 0;
    };

  private:
    Setting s_;
    std::string favored_text_;
};

}  // namespace cindermoth::poker_scoring
