#pragma once
// The prize of a rune-table hand and nothing else, for the merchant, who
// imagines hundreds of hands on every press and never shows their names. It
// must give score_cards' prize for every hand: the same steps, in the same
// order, on typed cards and levels read once, with no text built. A test
// compares the two on many random hands and builds; a change to the rule in
// score_cards belongs here as well.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/ordered_map.h"

namespace cindermoth::poker_scoring {

class PrizeRules {
  public:
    enum class Variant : uint8_t { plain, gold, ghost, ghost_manual, sealed, debt, high_score };
    struct Card {
        int64_t rank = 1;
        int suit = 0;  // from suit_id
        Variant variant = Variant::plain;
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

    // score_cards' "prize" for these cards in this order; at most kMaxCards
    // of them (a longer list is for score_cards itself).
    static constexpr std::size_t kMaxCards = 32;
    int64_t prize(const Card* cards, std::size_t count) const;

  private:
    struct Suit {
        std::string text;
        int table_index = -1;  // first place in the table's suits, or -1
        bool red = false;
        bool black = false;
        bool favored = false;
    };
    int64_t rank_value(int64_t rank) const;

    std::vector<Suit> suits_;
    std::string favored_text_;
    std::vector<int> table_suits_;  // suit id of each of the table's suits, in order
    int ghost_fallback_suit_ = 0;   // a ghost's suit when the table has no suits
    int64_t full_card_count_ = 0;
    int64_t mark_rank_ = 0;
    bool has_favored_ = false;
    int64_t pair_growth_ = 0, straight_growth_ = 0, same_growth_ = 0;

    // Levels of every effect id the rule reads.
    int64_t relic_666_ = 0, prism_crystal_ = 0, low_bell_ = 0, suit_faith_ = 0, red_merge_ = 0,
            black_merge_ = 0;
    int64_t base_value_ = 0, low_revolt_ = 0, royal_table_ = 0, gap_straight_ = 0, suit_incense_ = 0;
    int64_t lonely_high_ = 0, pair_ = 0, pair_chip_ = 0, chain_pair_ = 0, straight_ = 0,
            straight_growth_lvl_ = 0;
    int64_t straight_chip_ = 0, flush_ = 0, straight_flush_growth_ = 0, flush_chip_ = 0, run_stipend_ = 0;
    int64_t same_stipend_ = 0, pair_bonus_ = 0, long_straight_ = 0, straight_bonus_ = 0, same_bonus_ = 0;
    int64_t same_growth_lvl_ = 0, split_pair_ = 0, pair_ring_ = 0, red_black_ = 0, black_lantern_ = 0;
    int64_t red_contract_ = 0, noble_cane_ = 0, mark_bet_ = 0, all_in_ = 0, stage_all_in_ = 0;
    int64_t all_in_chip_ = 0, poker_all_in_ = 0, low_value_ = 0, face_value_ = 0;
};

}  // namespace cindermoth::poker_scoring
