#include "core/data/poker_prize.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "core/platform/json.h"

namespace cindermoth::poker_scoring {

namespace {

int64_t round_half_away(double value) {
    return clamp_to_int64(std::round(value));
}

// Numbers 1..14 that a list of ranks marks, as bits; the ace also stands above the king.
using Marks = uint32_t;

void mark_rank(Marks& marks, int64_t rank) {
    if (rank < 1 || rank > 13) return;
    marks |= Marks{1} << rank;
    if (rank == 1) marks |= Marks{1} << 14;
}

int64_t longest_marked_stretch(Marks marks) {
    int64_t best = 0;
    for (; marks != 0; marks &= marks << 1) ++best;
    return best;
}

Marks window(int64_t start, int64_t length) {
    return ((Marks{1} << length) - 1) << start;
}

// Exactly one number of the window is unmarked: its unmarked bits are a power of two.
bool one_unmarked_in_window(Marks marks, int64_t start, int64_t length) {
    const Marks unmarked = ~marks & window(start, length);
    return unmarked != 0 && (unmarked & (unmarked - 1)) == 0;
}

struct RankCount {
    int64_t rank;
    int64_t count;
};

enum class Kind : uint8_t { base, pair, chain_pair, same, straight, flush, straight_flush, lonely };

struct Candidate {
    double mult;
    Kind kind;
};

}  // namespace

PrizeRules::PrizeRules(const OrderedMap<int64_t>& up, const OrderedMap<int64_t>& stage_up,
                       const std::vector<std::string>& poker_suits, int64_t full_card_count,
                       int64_t poker_mark_rank, const std::string& favored_suit, int64_t pair_growth_bonus,
                       int64_t straight_growth_bonus, int64_t same_growth_bonus)
    : full_card_count_(full_card_count),
      mark_rank_(poker_mark_rank),
      has_favored_(!favored_suit.empty()),
      pair_growth_(pair_growth_bonus),
      straight_growth_(straight_growth_bonus),
      same_growth_(same_growth_bonus) {
    favored_text_ = favored_suit;
    suits_.push_back(Suit{"", -1, false, false, false});
    for (const std::string& text : poker_suits) table_suits_.push_back(suit_id(text));
    // A suit's place among the table's suits is the first place it holds.
    for (std::size_t t = table_suits_.size(); t-- > 0;) {
        suits_[static_cast<std::size_t>(table_suits_[t])].table_index = static_cast<int>(t);
    }
    ghost_fallback_suit_ = suit_id("黑桃");

    const auto l = [&up](std::string_view id) { return up.get(id); };
    relic_666_ = l("poker_relic_666");
    prism_crystal_ = l("poker_relic_prism_crystal");
    low_bell_ = l("poker_relic_low_bell");
    suit_faith_ = l("poker_suit_faith");
    red_merge_ = l("poker_red_merge");
    black_merge_ = l("poker_black_merge");
    base_value_ = l("base_value");
    low_revolt_ = l("poker_low_revolt");
    royal_table_ = l("poker_royal_table");
    gap_straight_ = l("poker_gap_straight");
    suit_incense_ = l("poker_relic_suit_incense");
    lonely_high_ = l("poker_lonely_high");
    pair_ = l("poker_pair");
    pair_chip_ = l("poker_item_pair_chip");
    chain_pair_ = l("poker_chain_pair");
    straight_ = l("poker_straight");
    straight_growth_lvl_ = l("poker_straight_growth");
    straight_chip_ = l("poker_item_straight_chip");
    flush_ = l("poker_flush");
    straight_flush_growth_ = l("poker_straight_flush_growth");
    flush_chip_ = l("poker_item_flush_chip");
    run_stipend_ = l("poker_run_stipend");
    same_stipend_ = l("poker_same_stipend");
    pair_bonus_ = l("pair_bonus");
    long_straight_ = l("poker_long_straight");
    straight_bonus_ = l("straight_bonus");
    same_bonus_ = l("same_bonus");
    same_growth_lvl_ = l("poker_same_growth");
    split_pair_ = l("poker_split_pair");
    pair_ring_ = l("poker_relic_pair_ring");
    red_black_ = l("poker_red_black");
    black_lantern_ = l("poker_relic_black_lantern");
    red_contract_ = l("poker_relic_red_contract");
    noble_cane_ = l("poker_relic_noble_cane");
    mark_bet_ = l("poker_mark_bet");
    all_in_ = l("all_in") + stage_up.get("all_in");
    stage_all_in_ = stage_up.get("stage_all_in");
    all_in_chip_ = l("poker_item_all_in_chip");
    poker_all_in_ = l("poker_all_in");
    low_value_ = l("poker_low_value");
    face_value_ = l("poker_face_value");
}

int PrizeRules::suit_id(std::string_view suit) {
    for (std::size_t i = 0; i < suits_.size(); ++i) {
        if (suits_[i].text == suit) return static_cast<int>(i);
    }
    Suit s;
    s.text = std::string(suit);
    s.red = suit == "红心" || suit == "方片";
    s.black = suit == "黑桃" || suit == "梅花";
    s.favored = has_favored_ && suit == favored_text_;
    suits_.push_back(std::move(s));
    return static_cast<int>(suits_.size() - 1);
}

PrizeRules::Variant PrizeRules::variant_of(std::string_view variant) {
    if (variant == "gold") return Variant::gold;
    if (variant == "ghost") return Variant::ghost;
    if (variant == "ghost_manual") return Variant::ghost_manual;
    if (variant == "sealed") return Variant::sealed;
    if (variant == "debt") return Variant::debt;
    if (variant == "high_score") return Variant::high_score;
    return Variant::plain;
}

int64_t PrizeRules::rank_value(int64_t rank) const {
    if (rank <= 5) return rank + 2 * low_value_;
    if (rank <= 10) return rank;
    int64_t value = 20 + 5 * face_value_;
    if (noble_cane_ > 0) value *= 2;
    return value;
}

int64_t PrizeRules::prize(const Card* cards, std::size_t size) const {
    if (size == 0) return 0;

    // Uninitialised on purpose: every entry below size is written first.
    std::array<int64_t, kMaxCards> ranks;
    std::array<int, kMaxCards> suits;
    std::array<bool, kMaxCards> auto_ghost;
    bool any_auto_ghost = false;
    for (std::size_t i = 0; i < size; ++i) {
        ranks[i] = cards[i].rank;
        suits[i] = cards[i].suit;
        auto_ghost[i] = cards[i].variant == Variant::ghost;
        any_auto_ghost = any_auto_ghost || auto_ghost[i];
    }
    if (any_auto_ghost) {
        // Automatic ghosts copy the rest of the hand: its most common rank
        // when one repeats, else the card that fills a one-card gap, else its
        // first card; the suit held most often.
        std::array<RankCount, kMaxCards> counts;
        std::size_t kinds = 0;
        Marks marks = 0;
        int64_t first = 0;
        for (std::size_t i = 0; i < size; ++i) {
            if (auto_ghost[i]) continue;
            const int64_t r = ranks[i];
            if (first == 0) first = r;
            mark_rank(marks, r);
            std::size_t k = 0;
            while (k < kinds && counts[k].rank != r) ++k;
            if (k == kinds) counts[kinds++] = RankCount{r, 0};
            ++counts[k].count;
        }
        int64_t best_rank = 0;
        int64_t best_count = 0;
        for (std::size_t k = 0; k < kinds; ++k) {
            if (counts[k].count > best_count) {
                best_rank = counts[k].rank;
                best_count = counts[k].count;
            }
        }
        int64_t rank = 0;
        if (best_count >= 2) {
            rank = best_rank;
        } else {
            for (int64_t length = 8; length >= 5 && rank == 0; --length) {
                for (int64_t start = 1; start <= 15 - length && rank == 0; ++start) {
                    if (!one_unmarked_in_window(marks, start, length)) continue;
                    const int64_t n = std::countr_zero(~marks & window(start, length));
                    rank = n == 14 ? 1 : n;
                }
            }
            if (rank == 0) rank = first != 0 ? first : 13;
        }
        int suit = table_suits_.empty() ? ghost_fallback_suit_ : table_suits_.front();
        int64_t suit_best = 0;
        for (const int table_suit : table_suits_) {
            int64_t n = 0;
            for (std::size_t i = 0; i < size; ++i) {
                if (!auto_ghost[i] && suits[i] == table_suit) ++n;
            }
            if (n > suit_best) {
                suit = table_suit;
                suit_best = n;
            }
        }
        for (std::size_t i = 0; i < size; ++i) {
            if (!auto_ghost[i]) continue;
            ranks[i] = rank;
            suits[i] = suit;
        }
    }

    const bool relic_666 = relic_666_ > 0;
    if (relic_666) {
        for (std::size_t i = 0; i < size; ++i) {
            if (ranks[i] == 9) ranks[i] = 6;
        }
    }
    int64_t crystal_value = 0;
    const bool crystal = prism_crystal_ > 0;
    if (crystal) {
        for (std::size_t i = 0; i < size; ++i) crystal_value = std::max(crystal_value, rank_value(ranks[i]));
    }
    const bool crystal_in_force = crystal && crystal_value > 0;
    const bool red_merge = red_merge_ > 0;
    const bool black_merge = black_merge_ > 0;

    int64_t base = 0;
    int64_t red = 0, black = 0, low = 0, face = 0, favored_held = 0;
    int64_t debt_cards = 0;
    Marks all_marks = 0, red_marks = 0, black_marks = 0;
    std::array<RankCount, kMaxCards> rank_counts;
    std::size_t kinds = 0;
    const std::size_t table = table_suits_.size();
    // Four suits at this table; a longer list of suits goes to the heap.
    std::array<int64_t, 8> small_suit_counts{};
    std::array<Marks, 8> small_suit_marks{};
    std::vector<int64_t> suit_counts;
    std::vector<Marks> suit_marks;
    int64_t* counts_of_suit = small_suit_counts.data();
    Marks* marks_of_suit = small_suit_marks.data();
    if (table > small_suit_counts.size()) {
        suit_counts.assign(table, 0);
        suit_marks.assign(table, Marks{0});
        counts_of_suit = suit_counts.data();
        marks_of_suit = suit_marks.data();
    }
    for (std::size_t i = 0; i < size; ++i) {
        const int64_t r = ranks[i];
        const Suit& suit = suits_[static_cast<std::size_t>(suits[i])];
        const Variant variant = cards[i].variant;
        int64_t card_base = crystal_in_force ? crystal_value : rank_value(r);
        if (low_bell_ > 0) {
            if (r <= 5) card_base += 5 * low_bell_;
            if (r >= 11) card_base = std::max<int64_t>(1, card_base - 5 * low_bell_);
        }
        base += card_base;
        if (variant == Variant::gold) {
            base += 25;
        } else if (variant == Variant::sealed) {
            base += 35;
        } else if (variant == Variant::debt) {
            base += 60;
            ++debt_cards;
        } else if (variant == Variant::high_score) {
            base += card_base;
        }
        if (suit.favored) {
            ++favored_held;
            if (suit_faith_ > 0) base += 2 * suit_faith_;
        }
        if (suit.red) {
            ++red;
            if (red_merge) mark_rank(red_marks, r);
        } else if (suit.black) {
            ++black;
            if (black_merge) mark_rank(black_marks, r);
        }
        if (r <= 5) ++low;
        if (r >= 11) ++face;
        mark_rank(all_marks, r);
        std::size_t k = 0;
        while (k < kinds && rank_counts[k].rank != r) ++k;
        if (k == kinds) rank_counts[kinds++] = RankCount{r, 0};
        ++rank_counts[k].count;
        if (suit.table_index >= 0) {
            ++counts_of_suit[suit.table_index];
            mark_rank(marks_of_suit[suit.table_index], r);
        }
    }

    base += 10 * base_value_;
    if (low_revolt_ > 0 && low >= 5) base += 3 * low_revolt_ * low;
    if (royal_table_ > 0 && face >= 4) base += 5 * royal_table_ * face;

    int64_t pairs = 0, triples = 0, max_same = 0;
    Marks pair_marks = 0;
    int64_t sixes = 0, mark_held = 0;
    for (std::size_t k = 0; k < kinds; ++k) {
        const int64_t n = rank_counts[k].count;
        if (n >= 2) {
            ++pairs;
            mark_rank(pair_marks, rank_counts[k].rank);
        }
        if (n >= 3) ++triples;
        max_same = std::max(max_same, n);
        if (rank_counts[k].rank == 6) sixes = n;
        if (rank_counts[k].rank == mark_rank_) mark_held = n;
    }
    const int64_t straight = longest_marked_stretch(all_marks);
    // The longest window of 5 to 8 with exactly one number missing.
    int64_t gap = 0;
    for (int64_t length = 8; length >= 5 && gap == 0; --length) {
        for (int64_t start = 1; start <= 15 - length; ++start) {
            if (one_unmarked_in_window(all_marks, start, length)) {
                gap = length;
                break;
            }
        }
    }
    const int64_t pair_chain = longest_marked_stretch(pair_marks);

    int64_t flush = 0;
    int64_t straight_flush = 0;
    for (std::size_t s = 0; s < table; ++s) {
        flush = std::max(flush, counts_of_suit[s]);
        straight_flush = std::max(straight_flush, longest_marked_stretch(marks_of_suit[s]));
    }
    if (red_merge) flush = std::max(flush, red);
    if (black_merge) flush = std::max(flush, black);
    if (red_merge) straight_flush = std::max(straight_flush, longest_marked_stretch(red_marks));
    if (black_merge) straight_flush = std::max(straight_flush, longest_marked_stretch(black_marks));

    // Ace, ten and the three faces of one of the table's suits.
    bool royal = false;
    for (const int table_suit : table_suits_) {
        bool all = true;
        for (const int64_t need : {1, 10, 11, 12, 13}) {
            bool found = false;
            for (std::size_t i = 0; i < size && !found; ++i)
                found = ranks[i] == need && suits[i] == table_suit;
            if (!found) {
                all = false;
                break;
            }
        }
        if (all) {
            royal = true;
            break;
        }
    }

    const double d_pair = static_cast<double>(pair_);
    const auto adjusted = [&](const Candidate& c) {
        double mult = c.mult;
        const Kind kind = c.kind;
        if (kind == Kind::pair || kind == Kind::same) {
            mult += 0.35 * d_pair;
            if (pair_chip_ > 0) mult *= 1.2;
        } else if (kind == Kind::chain_pair) {
            mult += 0.8 * static_cast<double>(chain_pair_);
            if (pair_chip_ > 0) mult *= 1.2;
        }
        if (kind == Kind::straight || kind == Kind::straight_flush) {
            mult += 0.6 * static_cast<double>(straight_);
            mult += 0.15 * static_cast<double>(straight_growth_lvl_);
            if (straight_chip_ > 0) mult *= 1.2;
        }
        if (kind == Kind::flush || kind == Kind::straight_flush) {
            mult += 0.7 * static_cast<double>(flush_);
            if (kind == Kind::straight_flush) mult += 1.1 * static_cast<double>(straight_flush_growth_);
            if (flush_chip_ > 0) mult *= 1.2;
        }
        return mult;
    };

    std::array<Candidate, 20> candidates;
    std::size_t n_candidates = 0;
    const auto add = [&](double mult, Kind kind) { candidates[n_candidates++] = Candidate{mult, kind}; };
    add(1.0, Kind::base);
    if (pairs >= 1) add(1.5, Kind::pair);
    if (pairs >= 2) add(2.2, Kind::pair);
    if (pairs >= 3) add(3.4, Kind::pair);
    if (pairs >= 4) add(5.0, Kind::pair);
    if (pair_chain >= 3) add(5.0 * std::pow(2.0, static_cast<double>(pair_chain - 3)), Kind::chain_pair);
    if (triples >= 1) add(3.2, Kind::same);
    if (triples >= 1 && pairs >= 2) add(7.5, Kind::same);
    if (triples >= 2) add(10.0, Kind::same);
    if (max_same >= 4) add(8.0 * std::pow(1.7, static_cast<double>(max_same - 4)), Kind::same);
    if (straight >= 5) {
        add(4.0 * std::pow(2.0, static_cast<double>(straight - 5)), Kind::straight);
    } else if (gap_straight_ > 0 && gap >= 5) {
        add(4.0 * std::pow(2.0, static_cast<double>(gap - 5)) * 0.7, Kind::straight);
    }
    if (flush >= 5) add(3.5 + 1.5 * static_cast<double>(flush - 5), Kind::flush);
    const bool incense = suit_incense_ > 0;
    if (incense && flush >= 4) add(2.6 + 1.25 * static_cast<double>(flush - 4), Kind::flush);
    if (straight_flush >= 5)
        add(8.0 * std::pow(2.0, static_cast<double>(straight_flush - 5)), Kind::straight_flush);
    if (royal) add(40.0, Kind::straight_flush);
    if (lonely_high_ > 0 && pairs == 0 && straight < 5 && flush < 5)
        add(4.0 + 1.2 * static_cast<double>(lonely_high_), Kind::lonely);

    // Ties keep the earlier candidate.
    std::size_t chosen = 0;
    double chosen_adjusted = adjusted(candidates[0]);
    for (std::size_t i = 1; i < n_candidates; ++i) {
        const double a = adjusted(candidates[i]);
        if (a > chosen_adjusted) {
            chosen = i;
            chosen_adjusted = a;
        }
    }
    double mult = candidates[chosen].mult;
    const Kind kind = candidates[chosen].kind;
    int64_t fixed_bonus = 0;
    const auto d = [](int64_t level) { return static_cast<double>(level); };
    const bool pair_chip = pair_chip_ > 0;

    if (run_stipend_ > 0) {
        if (straight >= 5) {
            fixed_bonus += 18 * run_stipend_ * straight;
        } else if (straight == 4) {
            fixed_bonus += 55 * run_stipend_;
        }
    }
    if (same_stipend_ > 0 && max_same >= 3) fixed_bonus += 80 * same_stipend_ * (max_same - 2);
    if (kind == Kind::pair || kind == Kind::same) {
        // One term at a time, left to right, as the full score adds them.
        mult += 0.35 * d(pair_);
        mult += 0.15 * d(pair_bonus_);
        mult += static_cast<double>(pair_growth_) / 100.0;
        if (pair_chip) mult *= 1.2;
    }
    if (kind == Kind::chain_pair) {
        mult += 0.8 * d(chain_pair_);
        mult += 0.25 * d(pair_);
        if (pair_chip) mult *= 1.2;
    }
    if (kind == Kind::straight || kind == Kind::straight_flush) {
        mult += 0.6 * d(straight_);
        mult +=
            0.25 * d(long_straight_) * static_cast<double>(std::max<int64_t>(0, std::max(straight, gap) - 4));
        mult += 0.25 * d(straight_bonus_);
        mult += 0.15 * d(straight_growth_lvl_);
        mult += static_cast<double>(straight_growth_) / 100.0;
        if (straight_chip_ > 0) mult *= 1.2;
    }
    if (kind == Kind::flush || kind == Kind::straight_flush) {
        mult += 0.7 * d(flush_);
        if (kind == Kind::straight_flush) mult += 1.1 * d(straight_flush_growth_);
        if (flush_chip_ > 0) mult *= 1.2;
    }
    if (kind == Kind::same) {
        mult += 0.25 * d(same_bonus_);
        mult += 0.15 * d(same_growth_lvl_);
        mult += static_cast<double>(same_growth_) / 100.0;
    }
    if (split_pair_ > 0 && pairs >= 2 &&
        (kind == Kind::pair || kind == Kind::chain_pair || kind == Kind::same)) {
        mult += 0.9 * static_cast<double>(split_pair_);
    }
    if (pair_ring_ > 0 && pairs >= 1) {
        mult += 0.45 * static_cast<double>(pair_ring_) * static_cast<double>(pairs);
    }
    if (red_black_ > 0 && (red >= 6 || black >= 6)) mult += 0.75 * static_cast<double>(red_black_);
    if (low_revolt_ > 0 && low >= 5) mult += 0.8 * static_cast<double>(low_revolt_);
    if (royal_table_ > 0 && face >= 4) mult += 1.0 * static_cast<double>(royal_table_);
    if (suit_faith_ > 0 && has_favored_ && favored_held >= 5) mult += 0.8 * static_cast<double>(suit_faith_);
    if (incense && flush >= 4 && kind == Kind::flush) mult *= 1.25;
    if (black_lantern_ > 0 && black >= 4) mult *= 1.0 + 0.35 * static_cast<double>(black_lantern_);
    if (red_contract_ > 0 && red >= 4) base += 6 * red_contract_ * red;
    if (low_bell_ > 0 && low >= 5) mult *= 1.25;
    if (relic_666 && sixes >= 3) {
        const int64_t factor = int64_t{1} << std::min<int64_t>(sixes - 2, 60);
        mult *= static_cast<double>(factor);
    }

    const bool full = static_cast<int64_t>(size) >= full_card_count_;
    if (mark_bet_ > 0 && mark_rank_ != 0) {
        if (mark_held >= 2) {
            mult += 1.2 * static_cast<double>(mark_bet_);
        } else if (full && mark_held == 0) {
            mult = std::max(1.0, mult - 0.6 * static_cast<double>(mark_bet_));
        }
    }

    base = std::max<int64_t>(base, 1);
    int64_t prize = std::max<int64_t>(1, round_half_away(static_cast<double>(base) * mult));
    if (fixed_bonus > 0) prize += fixed_bonus;
    if (full) {
        const auto scale = [&prize](double factor) {
            prize = round_half_away(static_cast<double>(prize) * factor);
        };
        if (all_in_ > 0) scale(1.0 + 0.15 * static_cast<double>(all_in_));
        if (stage_all_in_ > 0) scale(1.0 + 0.4 * static_cast<double>(stage_all_in_));
        if (poker_all_in_ > 0) scale(1.0 + 0.3 * static_cast<double>(poker_all_in_));
        if (all_in_chip_ > 0) scale(1.35);
    }
    if (debt_cards > 0) prize = std::max<int64_t>(1, prize - 35 * debt_cards);
    return prize;
}

}  // namespace cindermoth::poker_scoring
