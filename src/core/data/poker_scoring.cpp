#include "core/data/poker_scoring.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/platform/utf8.h"

namespace cindermoth::poker_scoring {

namespace {

long long ll(int64_t v) { return static_cast<long long>(v); }

int64_t round_half_away(double value) { return clamp_to_int64(std::round(value)); }

// Numbers 1..14 that a list of ranks marks; the ace also stands above the king.
using Marks = std::array<bool, 16>;

void mark_rank(Marks& marks, int64_t rank) {
    if (rank < 1 || rank > 13) return;
    marks[static_cast<std::size_t>(rank)] = true;
    if (rank == 1) marks[14] = true;
}

int64_t longest_marked_stretch(const Marks& marks) {
    int64_t best = 0;
    int64_t run = 0;
    for (std::size_t n = 1; n <= 14; ++n) {
        run = marks[n] ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

int64_t unmarked_in_window(const Marks& marks, int64_t start, int64_t length) {
    int64_t missing = 0;
    for (int64_t n = start; n < start + length; ++n) {
        if (!marks[static_cast<std::size_t>(n)]) ++missing;
    }
    return missing;
}

bool is_red(const std::string& suit) { return suit == "红心" || suit == "方片"; }
bool is_black(const std::string& suit) { return suit == "黑桃" || suit == "梅花"; }

struct Candidate {
    std::string name;
    double mult = 1.0;
    std::string kind;
};

double level_of(const OrderedMap<int64_t>& upgrades, std::string_view id) {
    return static_cast<double>(upgrades.get(id));
}

double adjusted(const Candidate& c, const OrderedMap<int64_t>& up) {
    double mult = c.mult;
    const std::string& kind = c.kind;
    if (kind == "pair" || kind == "same") {
        mult += 0.35 * level_of(up, "poker_pair");
        if (up.get("poker_item_pair_chip") > 0) mult *= 1.2;
    } else if (kind == "chain_pair") {
        mult += 0.8 * level_of(up, "poker_chain_pair");
        if (up.get("poker_item_pair_chip") > 0) mult *= 1.2;
    }
    if (kind == "straight" || kind == "straight_flush") {
        mult += 0.6 * level_of(up, "poker_straight");
        mult += 0.15 * level_of(up, "poker_straight_growth");
        if (up.get("poker_item_straight_chip") > 0) mult *= 1.2;
    }
    if (kind == "flush" || kind == "straight_flush") {
        mult += 0.7 * level_of(up, "poker_flush");
        if (kind == "straight_flush") mult += 1.1 * level_of(up, "poker_straight_flush_growth");
        if (up.get("poker_item_flush_chip") > 0) mult *= 1.2;
    }
    return mult;
}

// Automatic ghosts copy the rest of the hand: its most common rank when one
// repeats, else the card that fills a one-card gap, else its first card.
int64_t ghost_rank(const std::vector<int64_t>& ranks, const std::vector<bool>& is_auto_ghost) {
    std::vector<std::pair<int64_t, int64_t>> counts;  // rank, count, in order of first appearance
    Marks marks{};
    int64_t first = 0;
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        if (is_auto_ghost[i]) continue;
        const int64_t r = ranks[i];
        if (first == 0) first = r;
        mark_rank(marks, r);
        auto it = std::find_if(counts.begin(), counts.end(), [r](const auto& p) { return p.first == r; });
        if (it == counts.end()) {
            counts.emplace_back(r, 1);
        } else {
            ++it->second;
        }
    }
    int64_t best_rank = 0;
    int64_t best_count = 0;
    for (const auto& [r, n] : counts) {
        if (n > best_count) {
            best_rank = r;
            best_count = n;
        }
    }
    if (best_count >= 2) return best_rank;
    for (int64_t length = 8; length >= 5; --length) {
        for (int64_t start = 1; start <= 15 - length; ++start) {
            if (unmarked_in_window(marks, start, length) != 1) continue;
            for (int64_t n = start; n < start + length; ++n) {
                if (!marks[static_cast<std::size_t>(n)]) return n == 14 ? 1 : n;
            }
        }
    }
    return first != 0 ? first : 13;
}

std::string ghost_suit(const std::vector<std::string>& suits, const std::vector<bool>& is_auto_ghost,
                       const std::vector<std::string>& poker_suits) {
    std::string best = poker_suits.empty() ? std::string("黑桃") : poker_suits.front();
    int64_t best_count = 0;
    for (const std::string& suit : poker_suits) {
        int64_t n = 0;
        for (std::size_t i = 0; i < suits.size(); ++i) {
            if (!is_auto_ghost[i] && suits[i] == suit) ++n;
        }
        if (n > best_count) {
            best = suit;
            best_count = n;
        }
    }
    return best;
}

}  // namespace

int64_t rank_value(int64_t rank, const OrderedMap<int64_t>& upgrades) {
    if (rank <= 5) return rank + 2 * upgrades.get("poker_low_value");
    if (rank <= 10) return rank;
    int64_t value = 20 + 5 * upgrades.get("poker_face_value");
    if (upgrades.get("poker_relic_noble_cane") > 0) value *= 2;
    return value;
}

std::string rank_text(int64_t rank) {
    switch (rank) {
        case 1: return "A";
        case 11: return "J";
        case 12: return "Q";
        case 13: return "K";
        default: return std::to_string(rank);
    }
}

int64_t longest_straight(const std::vector<int64_t>& ranks) {
    Marks marks{};
    for (const int64_t r : ranks) mark_rank(marks, r);
    return longest_marked_stretch(marks);
}

int64_t longest_gap_straight(const std::vector<int64_t>& ranks) {
    Marks marks{};
    for (const int64_t r : ranks) mark_rank(marks, r);
    int64_t best = 0;
    for (int64_t length = 5; length <= 8; ++length) {
        for (int64_t start = 1; start <= 15 - length; ++start) {
            if (unmarked_in_window(marks, start, length) == 1) best = std::max(best, length);
        }
    }
    return best;
}

int64_t longest_count_chain(const IntMap<int64_t>& counts, int64_t needed_count) {
    Marks marks{};
    for (const auto& [rank, n] : counts) {
        if (n >= needed_count) mark_rank(marks, rank);
    }
    return longest_marked_stretch(marks);
}

bool has_poker_royal_flush(const std::vector<int64_t>& ranks, const std::vector<std::string>& suits,
                           const std::vector<std::string>& poker_suits) {
    static constexpr int64_t kRoyal[] = {1, 10, 11, 12, 13};
    for (const std::string& suit : poker_suits) {
        bool all = true;
        for (const int64_t need : kRoyal) {
            bool found = false;
            for (std::size_t i = 0; i < ranks.size() && i < suits.size(); ++i) {
                if (ranks[i] == need && suits[i] == suit) {
                    found = true;
                    break;
                }
            }
            if (!found) {
                all = false;
                break;
            }
        }
        if (all) return true;
    }
    return false;
}

Json score_cards(const std::vector<int64_t>& ranks_in, const std::vector<std::string>& suits_in,
                 const std::vector<std::string>& variants, const OrderedMap<int64_t>& up,
                 const OrderedMap<int64_t>& stage_up, const std::vector<std::string>& poker_suits,
                 int64_t full_card_count, int64_t poker_mark_rank, const std::string& favored_suit,
                 int64_t pair_growth_bonus, int64_t straight_growth_bonus, int64_t same_growth_bonus) {
    if (ranks_in.empty()) return Json{{"name", "未揭开"}, {"prize", 0}};
    const std::size_t size = ranks_in.size();
    const auto lvl = [&up](std::string_view id) { return up.get(id); };
    const auto variant_at = [&variants](std::size_t i) -> const std::string& {
        static const std::string kPlain;
        return i < variants.size() ? variants[i] : kPlain;
    };

    // Copies: the caller's lists stay as they are.
    std::vector<int64_t> ranks = ranks_in;
    std::vector<std::string> suits = suits_in;
    suits.resize(size);
    std::vector<bool> auto_ghost(size);
    bool any_auto_ghost = false;
    for (std::size_t i = 0; i < size; ++i) {
        auto_ghost[i] = variant_at(i) == "ghost";
        any_auto_ghost = any_auto_ghost || auto_ghost[i];
    }
    if (any_auto_ghost) {
        const int64_t rank = ghost_rank(ranks, auto_ghost);
        const std::string suit = ghost_suit(suits, auto_ghost, poker_suits);
        for (std::size_t i = 0; i < size; ++i) {
            if (!auto_ghost[i]) continue;
            ranks[i] = rank;
            suits[i] = suit;
        }
    }

    const bool relic_666 = lvl("poker_relic_666") > 0;
    if (relic_666) {
        for (int64_t& r : ranks) {
            if (r == 9) r = 6;
        }
    }
    int64_t crystal_value = 0;
    const bool crystal = lvl("poker_relic_prism_crystal") > 0;
    if (crystal) {
        for (const int64_t r : ranks) crystal_value = std::max(crystal_value, rank_value(r, up));
    }
    const bool crystal_in_force = crystal && crystal_value > 0;

    const int64_t low_bell = lvl("poker_relic_low_bell");
    const int64_t suit_faith = lvl("poker_suit_faith");
    const bool red_merge = lvl("poker_red_merge") > 0;
    const bool black_merge = lvl("poker_black_merge") > 0;

    int64_t base = 0;
    int64_t red = 0, black = 0, low = 0, face = 0;
    int64_t gold_cards = 0, ghost_cards = 0, sealed_cards = 0, debt_cards = 0, high_cards = 0;
    std::vector<int64_t> red_ranks, black_ranks;
    IntMap<int64_t> rank_counts;
    std::vector<int64_t> suit_counts(poker_suits.size());
    std::vector<std::vector<int64_t>> suit_ranks(poker_suits.size());
    for (std::size_t i = 0; i < size; ++i) {
        const int64_t r = ranks[i];
        const std::string& suit = suits[i];
        const std::string& variant = variant_at(i);
        int64_t card_base = crystal_in_force ? crystal_value : rank_value(r, up);
        if (low_bell > 0) {
            if (r <= 5) card_base += 5 * low_bell;
            if (r >= 11) card_base = std::max<int64_t>(1, card_base - 5 * low_bell);
        }
        base += card_base;
        if (variant == "gold") {
            base += 25;
            ++gold_cards;
        } else if (variant == "sealed") {
            base += 35;
            ++sealed_cards;
        } else if (variant == "debt") {
            base += 60;
            ++debt_cards;
        } else if (variant == "high_score") {
            base += card_base;
            ++high_cards;
        } else if (variant == "ghost" || variant == "ghost_manual") {
            ++ghost_cards;
        }
        if (suit_faith > 0 && !favored_suit.empty() && suit == favored_suit) base += 2 * suit_faith;
        if (is_red(suit)) {
            ++red;
            if (red_merge) red_ranks.push_back(r);
        } else if (is_black(suit)) {
            ++black;
            if (black_merge) black_ranks.push_back(r);
        }
        if (r <= 5) ++low;
        if (r >= 11) ++face;
        rank_counts[r] += 1;
        for (std::size_t s = 0; s < poker_suits.size(); ++s) {
            if (poker_suits[s] != suit) continue;
            ++suit_counts[s];
            suit_ranks[s].push_back(r);
            break;
        }
    }

    base += 10 * lvl("base_value");
    const int64_t low_revolt = lvl("poker_low_revolt");
    const int64_t royal_table = lvl("poker_royal_table");
    if (low_revolt > 0 && low >= 5) base += 3 * low_revolt * low;
    if (royal_table > 0 && face >= 4) base += 5 * royal_table * face;

    int64_t pairs = 0, triples = 0, max_same = 0;
    for (const auto& [r, n] : rank_counts) {
        if (n >= 2) ++pairs;
        if (n >= 3) ++triples;
        max_same = std::max(max_same, n);
    }
    const int64_t straight = longest_straight(ranks);
    const int64_t gap = longest_gap_straight(ranks);
    const int64_t pair_chain = longest_count_chain(rank_counts, 2);

    int64_t flush = 0;
    for (const int64_t n : suit_counts) flush = std::max(flush, n);
    if (red_merge) flush = std::max(flush, red);
    if (black_merge) flush = std::max(flush, black);

    int64_t straight_flush = 0;
    for (const auto& list : suit_ranks) straight_flush = std::max(straight_flush, longest_straight(list));
    if (red_merge) straight_flush = std::max(straight_flush, longest_straight(red_ranks));
    if (black_merge) straight_flush = std::max(straight_flush, longest_straight(black_ranks));

    std::vector<Candidate> candidates;
    candidates.push_back({"散牌", 1.0, "base"});
    if (pairs >= 1) candidates.push_back({"一对", 1.5, "pair"});
    if (pairs >= 2) candidates.push_back({"两对", 2.2, "pair"});
    if (pairs >= 3) candidates.push_back({"三组对子", 3.4, "pair"});
    if (pairs >= 4) candidates.push_back({"四组对子", 5.0, "pair"});
    if (pair_chain >= 3) {
        candidates.push_back(
            {utf8::format("%lld连对", ll(pair_chain)), 5.0 * std::pow(2.0, static_cast<double>(pair_chain - 3)),
             "chain_pair"});
    }
    if (triples >= 1) candidates.push_back({"三条", 3.2, "same"});
    if (triples >= 1 && pairs >= 2) candidates.push_back({"葫芦", 7.5, "same"});
    if (triples >= 2) candidates.push_back({"双三条", 10.0, "same"});
    if (max_same >= 4) {
        candidates.push_back({utf8::format("%lld条", ll(max_same)),
                              8.0 * std::pow(1.7, static_cast<double>(max_same - 4)), "same"});
    }
    if (straight >= 5) {
        candidates.push_back({utf8::format("%lld连顺", ll(straight)),
                              4.0 * std::pow(2.0, static_cast<double>(straight - 5)), "straight"});
    } else if (lvl("poker_gap_straight") > 0 && gap >= 5) {
        candidates.push_back({utf8::format("%lld缺口顺", ll(gap)),
                              4.0 * std::pow(2.0, static_cast<double>(gap - 5)) * 0.7, "straight"});
    }
    if (flush >= 5) {
        candidates.push_back(
            {utf8::format("%lld张同花", ll(flush)), 3.5 + 1.5 * static_cast<double>(flush - 5), "flush"});
    }
    const bool incense = lvl("poker_relic_suit_incense") > 0;
    if (incense && flush >= 4) {
        candidates.push_back(
            {utf8::format("%lld张花香", ll(flush)), 2.6 + 1.25 * static_cast<double>(flush - 4), "flush"});
    }
    if (straight_flush >= 5) {
        candidates.push_back({utf8::format("%lld连同花顺", ll(straight_flush)),
                              8.0 * std::pow(2.0, static_cast<double>(straight_flush - 5)), "straight_flush"});
    }
    if (has_poker_royal_flush(ranks, suits, poker_suits)) candidates.push_back({"皇家同花顺", 40.0, "straight_flush"});
    const int64_t lonely = lvl("poker_lonely_high");
    if (lonely > 0 && pairs == 0 && straight < 5 && flush < 5) {
        candidates.push_back({"孤牌之王", 4.0 + 1.2 * static_cast<double>(lonely), "lonely"});
    }

    // Ties keep the earlier candidate.
    std::size_t chosen = 0;
    double chosen_adjusted = adjusted(candidates[0], up);
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        const double a = adjusted(candidates[i], up);
        if (a > chosen_adjusted) {
            chosen = i;
            chosen_adjusted = a;
        }
    }
    std::string name = candidates[chosen].name;
    double mult = candidates[chosen].mult;
    const std::string kind = candidates[chosen].kind;
    int64_t fixed_bonus = 0;
    const auto d = [&lvl](std::string_view id) { return static_cast<double>(lvl(id)); };
    const bool pair_chip = lvl("poker_item_pair_chip") > 0;

    if (const int64_t stipend = lvl("poker_run_stipend"); stipend > 0) {
        if (straight >= 5) {
            fixed_bonus += 18 * stipend * straight;
            name += "（顺路底金）";
        } else if (straight == 4) {
            fixed_bonus += 55 * stipend;
            name += "（四连铺垫）";
        }
    }
    if (const int64_t stipend = lvl("poker_same_stipend"); stipend > 0 && max_same >= 3) {
        fixed_bonus += 80 * stipend * (max_same - 2);
        name += "（重号赏格）";
    }
    // Each term joins the multiplier on its own, left to right: their sum
    // added at once lands on a neighbouring double, and the name's one decimal
    // or a prize at an exact half would tell.
    if (kind == "pair" || kind == "same") {
        mult += 0.35 * d("poker_pair");
        mult += 0.15 * d("pair_bonus");
        mult += static_cast<double>(pair_growth_bonus) / 100.0;
        if (pair_chip) {
            mult *= 1.2;
            name += "（成双凭印）";
        }
    }
    if (kind == "chain_pair") {
        mult += 0.8 * d("poker_chain_pair");
        mult += 0.25 * d("poker_pair");
        if (pair_chip) {
            mult *= 1.2;
            name += "（成双凭印）";
        }
    }
    if (kind == "straight" || kind == "straight_flush") {
        mult += 0.6 * d("poker_straight");
        mult += 0.25 * d("poker_long_straight") * static_cast<double>(std::max<int64_t>(0, std::max(straight, gap) - 4));
        mult += 0.25 * d("straight_bonus");
        mult += 0.15 * d("poker_straight_growth");
        mult += static_cast<double>(straight_growth_bonus) / 100.0;
        if (lvl("poker_item_straight_chip") > 0) {
            mult *= 1.2;
            name += "（顺路凭印）";
        }
    }
    if (kind == "flush" || kind == "straight_flush") {
        mult += 0.7 * d("poker_flush");
        if (kind == "straight_flush") mult += 1.1 * d("poker_straight_flush_growth");
        if (lvl("poker_item_flush_chip") > 0) {
            mult *= 1.2;
            name += "（同花凭印）";
        }
    }
    if (kind == "same") {
        mult += 0.25 * d("same_bonus");
        mult += 0.15 * d("poker_same_growth");
        mult += static_cast<double>(same_growth_bonus) / 100.0;
    }
    if (const int64_t split = lvl("poker_split_pair");
        split > 0 && pairs >= 2 && (kind == "pair" || kind == "chain_pair" || kind == "same")) {
        mult += 0.9 * static_cast<double>(split);
        name += "（拆对子）";
    }
    if (const int64_t ring = lvl("poker_relic_pair_ring"); ring > 0 && pairs >= 1) {
        mult += 0.45 * static_cast<double>(ring) * static_cast<double>(pairs);
        name += "（双生戒）";
    }
    if (const int64_t oath = lvl("poker_red_black"); oath > 0 && (red >= 6 || black >= 6)) {
        mult += 0.75 * static_cast<double>(oath);
        name += "（红黑誓约）";
    }
    if (low_revolt > 0 && low >= 5) {
        mult += 0.8 * static_cast<double>(low_revolt);
        name += "（低牌暴动）";
    }
    if (royal_table > 0 && face >= 4) {
        mult += 1.0 * static_cast<double>(royal_table);
        name += "（宫廷压桌）";
    }
    if (suit_faith > 0 && !favored_suit.empty()) {
        int64_t held = 0;
        for (const std::string& s : suits) {
            if (s == favored_suit) ++held;
        }
        if (held >= 5) {
            mult += 0.8 * static_cast<double>(suit_faith);
            name += utf8::format("（%s信仰）", favored_suit.c_str());
        }
    }
    if (red_merge && red >= 5) name += "（红色同花）";
    if (black_merge && black >= 5) name += "（黑色同花）";
    if (incense && flush >= 4 && kind == "flush") {
        mult *= 1.25;
        name += "（四花香炉）";
    }
    if (const int64_t lantern = lvl("poker_relic_black_lantern"); lantern > 0 && black >= 4) {
        mult *= 1.0 + 0.35 * static_cast<double>(lantern);
        name += "（黑灯笼）";
    }
    if (const int64_t contract = lvl("poker_relic_red_contract"); contract > 0 && red >= 4) {
        base += 6 * contract * red;
        name += "（红袖契）";
    }
    if (low_bell > 0 && low >= 5) {
        mult *= 1.25;
        name += "（小牌铃）";
    }
    if (relic_666) {
        const int64_t sixes = rank_counts.get(6);
        if (sixes >= 3) {
            const int64_t factor = int64_t{1} << std::min<int64_t>(sixes - 2, 60);
            mult *= static_cast<double>(factor);
            name += utf8::format("（666 x%lld）", ll(factor));
        }
    }
    if (lvl("poker_relic_noble_cane") > 0 && face >= 1) name += "（贵族手杖）";
    if (crystal_in_force) name += "（珍贵水晶）";

    const bool full = static_cast<int64_t>(size) >= full_card_count;
    if (const int64_t mark = lvl("poker_mark_bet"); mark > 0 && poker_mark_rank != 0) {
        const int64_t held = rank_counts.get(poker_mark_rank);
        if (held >= 2) {
            mult += 1.2 * static_cast<double>(mark);
            name += utf8::format("（记号命中%s）", rank_text(poker_mark_rank).c_str());
        } else if (full && held == 0) {
            mult = std::max(1.0, mult - 0.6 * static_cast<double>(mark));
            name += "（记号落空）";
        }
    }

    base = std::max<int64_t>(base, 1);
    int64_t prize = std::max<int64_t>(1, round_half_away(static_cast<double>(base) * mult));
    if (fixed_bonus > 0) {
        prize += fixed_bonus;
        name += utf8::format("（固定+%lld）", ll(fixed_bonus));
    }
    if (full) {
        const auto scale = [&prize](double factor) {
            prize = round_half_away(static_cast<double>(prize) * factor);
        };
        if (const int64_t all_in = lvl("all_in") + stage_up.get("all_in"); all_in > 0) {
            scale(1.0 + 0.15 * static_cast<double>(all_in));
            name += "（孤契）";
        }
        if (const int64_t stage_all_in = stage_up.get("stage_all_in"); stage_all_in > 0) {
            scale(1.0 + 0.4 * static_cast<double>(stage_all_in));
            name += "（孤契）";
        }
        if (const int64_t poker_all_in = lvl("poker_all_in"); poker_all_in > 0) {
            scale(1.0 + 0.3 * static_cast<double>(poker_all_in));
            name += "（孤契纹台）";
        }
        if (lvl("poker_item_all_in_chip") > 0) {
            scale(1.35);
            name += "（孤契凭印）";
        }
    }
    if (gold_cards > 0) name += utf8::format("（金牌+%lld）", ll(25 * gold_cards));
    if (ghost_cards > 0) name += "（鬼牌拟态）";
    if (sealed_cards > 0) name += utf8::format("（封印+%lld）", ll(35 * sealed_cards));
    if (debt_cards > 0) {
        prize = std::max<int64_t>(1, prize - 35 * debt_cards);
        name += utf8::format("（债牌-%lld）", ll(35 * debt_cards));
    }
    if (high_cards > 0) name += utf8::format("（高分牌x%lld）", ll(high_cards));

    return Json{{"name", utf8::format("%s（基础%lld x %.1f）", name.c_str(), ll(base), mult)}, {"prize", prize}};
}

}  // namespace cindermoth::poker_scoring
