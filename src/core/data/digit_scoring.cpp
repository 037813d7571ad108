/*
 * Scores a ticket of numbers and names its winning pattern. Values are first folded into a Summary
 * of counts, sum, ends and parity flags, and upgrade levels into a flat Rules; evaluate then picks
 * the best single pattern and, on a full ticket, adds chain bonuses and multipliers. score_values
 * runs the whole path, while callers with many tickets can build Rules once and ask for prizes
 * alone. The uniformity functions are a separate rule that groups neighbouring digits and uses
 * neither runs, parity, chains nor multipliers.
 */
#include "core/data/digit_scoring.h"

#include <algorithm>
#include <cmath>

namespace cindermoth::digit_scoring {

namespace {

// Guards every index into DigitCounts in this code; widening the range also requires a larger
// array and a longer target loop in best_uniformity_target.
bool is_counted_digit(int64_t value) {
    return value >= 1 && value <= 6;
}

// Digits outside 1 to 6 read as 0 instead of indexing the array, which lets callers ask for
// neighbours such as 0 and 7.
int64_t count_of(const DigitCounts& counts, int64_t digit) {
    return is_counted_digit(digit) ? counts[static_cast<std::size_t>(digit)] : 0;
}

int64_t same_base_prize(int64_t count) {
    if (count >= 6) return 2200;
    if (count == 5) return 920;
    if (count == 4) return 380;
    if (count == 3) return 140;
    return 0;
}

int64_t run_base_prize(int64_t length) {
    if (length >= 6) return 760;
    if (length == 5) return 320;
    if (length == 4) return 150;
    if (length == 3) return 70;
    return 0;
}

// Expects a length of at least 3, since any shorter length would also get the name for three.
// evaluate selects Kind::Run only from that length on.
const char* run_name(int64_t length) {
    if (length >= 6) return "六连顺";
    if (length == 5) return "五连顺";
    if (length == 4) return "四连顺";
    return "三连顺";
}

// One pass of the rule. With want_name false no text is built, so the
// merchant's thousands of imagined tickets cost only integer work; both
// callers go through this one function, so their prizes cannot drift apart.
// Candidates are tried in a fixed order and a later one wins only when
// strictly better, so a tie keeps the earlier (plainer) pattern.
int64_t evaluate(const Summary& s, std::span<const int64_t> digits, const Rules& r, bool want_name,
                 std::string* name_out) {
    enum class Kind { HighCard, Pairs, Run, Same, Odd, Even };
    Kind best_kind = Kind::HighCard;
    // The high card is the starting value every pattern has to beat. For 1, 1, 3 with base_value 1
    // and gold_one 1 it is 10 + 5 + 10 + 40 = 65, so the plain pair prize of 25 loses and the
    // ticket keeps the high-card name.
    int64_t best =
        10 + s.sum + 10 * r.base_value + 20 * r.gold_one * count_of(s.counts, 1) + r.gold_dust_bonus;
    // Kept for the name only; both are set together with Kind::Same.
    int64_t best_same_digit = 0;
    int64_t best_same_count = 0;

    int64_t pair_count = 0;
    int64_t largest_count = 0;
    for (int64_t d : digits) {
        const int64_t c = count_of(s.counts, d);
        // Counts distinct digits held at least twice, so four of a kind is one pair, not two. A
        // digit repeated in the digits list would be counted twice.
        if (c >= 2) ++pair_count;
        largest_count = std::max(largest_count, c);
    }

    // Added once per ticket, however many pairs there are: with pair_bonus 1 and a growth of 5,
    // two pairs give 60 + 35 = 95.
    const int64_t pair_extra = 30 * r.pair_bonus + r.pair_growth_bonus;
    int64_t pair_prize = 0;
    if (pair_count >= 3) {
        pair_prize = 130 + pair_extra;
    } else if (pair_count == 2) {
        pair_prize = 60 + pair_extra;
    } else if (pair_count == 1) {
        pair_prize = 25 + pair_extra;
    }
    // The count check keeps the initial pair_prize of 0 from winning on a ticket without pairs if
    // the high card is negative.
    if (pair_count >= 1 && pair_prize > best) {
        best = pair_prize;
        best_kind = Kind::Pairs;
    }

    const int64_t run_length = longest_sequence_length(s.counts, digits);
    if (run_length >= 3) {
        const int64_t run_prize =
            run_base_prize(run_length) + 50 * r.straight_bonus + r.straight_growth_bonus;
        if (run_prize > best) {
            best = run_prize;
            best_kind = Kind::Run;
        }
    }

    // Each digit competes on its own. Three 2s and three 3s both give 140, so with ascending
    // digits the 2 is kept and named.
    for (int64_t d : digits) {
        const int64_t c = count_of(s.counts, d);
        if (c < 3) continue;
        int64_t prize = same_base_prize(c) + 60 * r.same_bonus + r.same_growth_bonus;
        // Raises three 1s from 140 to 220 at level 1; other digits get nothing from this upgrade.
        if (d == 1) prize += 80 * r.triple_one;
        if (prize > best) {
            best = prize;
            best_kind = Kind::Same;
            best_same_digit = d;
            best_same_count = c;
        }
    }

    // The flags cover every value on the ticket, including values missing from the digits list.
    // For 5, 5, 5 without upgrades the high card is 25, the pair ties at 25, three of a kind gives
    // 140 and all odd wins with 180.
    const bool all_odd = !s.has_even;
    const bool all_even = !s.has_odd;
    const int64_t parity_prize = 180 + 60 * r.parity_bonus;
    if (all_odd) {
        // parity_target 1 favours odd and 2 favours even; any other value leaves parity_faith
        // without effect. A favoured odd ticket at faith level 1 gets 180 + 120 = 300.
        const int64_t prize = parity_prize + (r.parity_target == 1 ? 120 * r.parity_faith : 0);
        if (prize > best) {
            best = prize;
            best_kind = Kind::Odd;
        }
    }
    if (all_even) {
        const int64_t prize = parity_prize + (r.parity_target == 2 ? 120 * r.parity_faith : 0);
        if (prize > best) {
            best = prize;
            best_kind = Kind::Even;
        }
    }

    // Chains and multipliers need at least full_cell_count values; a shorter ticket gets its best
    // pattern alone.
    const bool full = s.size >= r.full_cell_count;
    bool chained = false;
    int all_in_marks = 0;
    if (full) {
        int64_t chain = 0;
        if (s.size > 0 && s.first == s.last) chain += 80 * r.edge_match;
        // The first pair and the first three equal digits earn nothing: three pairs at pair_echo 1
        // add 80, and five of a kind at same_burst 1 adds 200.
        if (pair_count >= 2) chain += 40 * r.pair_echo * (pair_count - 1);
        if (largest_count >= 4) chain += 100 * r.same_burst * (largest_count - 3);
        if (chain > 0) {
            // Added after the pattern is chosen, so a chain raises the prize without changing
            // which pattern wins.
            best += chain;
            chained = true;
        }
        // Order matters, as the multipliers also apply to the chain and each result is rounded
        // before the next step. A best of 200 with both levels at 1 becomes 230, then 322.
        if (r.all_in > 0) {
            best = static_cast<int64_t>(
                std::round(static_cast<double>(best) * (1.0 + 0.15 * static_cast<double>(r.all_in))));
            ++all_in_marks;
        }
        if (r.stage_all_in > 0) {
            best = static_cast<int64_t>(
                std::round(static_cast<double>(best) * (1.0 + 0.4 * static_cast<double>(r.stage_all_in))));
            ++all_in_marks;
        }
    }

    if (want_name && name_out != nullptr) {
        std::string name;
        switch (best_kind) {
            case Kind::HighCard:
                name = "散牌";
                break;
            case Kind::Pairs:
                name = pair_count >= 3 ? "三组对子" : (pair_count == 2 ? "两组对子" : "一对");
                break;
            case Kind::Run:
                name = run_name(run_length);
                break;
            case Kind::Same:
                name = std::to_string(best_same_count) + "个" + std::to_string(best_same_digit);
                break;
            case Kind::Odd:
                name = "全奇数";
                break;
            case Kind::Even:
                name = "全偶数";
                break;
        }
        if (chained) name += "+连锁";
        // One mark per multiplier applied, not per level, so at most two appear.
        for (int i = 0; i < all_in_marks; ++i) name += "（孤契）";
        *name_out = std::move(name);
    }
    return best;
}

// Neighbourhood count of the best target; a tie keeps the smaller target.
void best_uniformity_target(const DigitCounts& counts, int64_t* target, int64_t* count) {
    *target = 1;
    *count = -1;
    // Sums the counts of t and both neighbours. For 2, 2, 3, 4 the targets 1 to 4 give 2, 3, 4, 2,
    // so target 3 wins with 4. Starting from -1 makes target 1 win even when all counts are 0.
    for (int64_t t = 1; t <= 6; ++t) {
        const int64_t c = count_of(counts, t - 1) + count_of(counts, t) + count_of(counts, t + 1);
        if (c > *count) {
            *count = c;
            *target = t;
        }
    }
}

// A neighbourhood spans up to three digits, so larger counts come more easily than with equal
// digits; seven or more have a step of their own above the 2200 for six.
int64_t uniformity_same_prize(int64_t count) {
    if (count >= 7) return 3800;
    return same_base_prize(count);
}

int64_t level_of(const OrderedMap<int64_t>& levels, std::string_view id) {
    return levels.get(id, 0);
}

}  // namespace

// Applies no digits list, unlike summarize: each value from 1 to 6 is counted. Call it in ticket
// order, because first and last come from the order of calls.
void Summary::add(int64_t value) {
    if (is_counted_digit(value)) ++counts[static_cast<std::size_t>(value)];
    if (size == 0) first = value;
    last = value;
    ++size;
    sum += value;
    if (value % 2 == 0) {
        has_even = true;
    } else {
        has_odd = true;
    }
}

Summary summarize(std::span<const int64_t> values, std::span<const int64_t> digits) {
    Summary s;
    for (int64_t v : values) {
        // Only the digits of the list are counted; the sum and the parity see every value.
        const bool listed = std::find(digits.begin(), digits.end(), v) != digits.end();
        // The range check is needed even for listed digits, since it protects the array index.
        // With digits 1 to 5, the values 4, 6, 6 have sum 16 and are all even, but the 6s form no
        // pair.
        if (listed && is_counted_digit(v)) ++s.counts[static_cast<std::size_t>(v)];
        if (s.size == 0) s.first = v;
        s.last = v;
        ++s.size;
        s.sum += v;
        if (v % 2 == 0) {
            s.has_even = true;
        } else {
            s.has_odd = true;
        }
    }
    return s;
}

Rules make_rules(const OrderedMap<int64_t>& upgrades, const OrderedMap<int64_t>& stage_upgrades,
                 int64_t gold_dust_bonus, int64_t pair_growth_bonus, int64_t straight_growth_bonus,
                 int64_t same_growth_bonus, int64_t parity_target, int64_t full_cell_count) {
    Rules r;
    r.base_value = level_of(upgrades, "base_value");
    r.gold_one = level_of(upgrades, "gold_one");
    r.pair_bonus = level_of(upgrades, "pair_bonus");
    r.straight_bonus = level_of(upgrades, "straight_bonus");
    r.same_bonus = level_of(upgrades, "same_bonus");
    r.triple_one = level_of(upgrades, "triple_one");
    r.parity_bonus = level_of(upgrades, "parity_bonus");
    r.parity_faith = level_of(upgrades, "parity_faith");
    r.edge_match = level_of(upgrades, "edge_match");
    r.pair_echo = level_of(upgrades, "pair_echo");
    r.same_burst = level_of(upgrades, "same_burst");
    // Levels from both maps add up to one multiplier: 1 in each gives a factor of 1.3 and a single
    // mark in the name. stage_all_in is read from the stage map alone.
    r.all_in = level_of(upgrades, "all_in") + level_of(stage_upgrades, "all_in");
    r.stage_all_in = level_of(stage_upgrades, "stage_all_in");
    r.gold_dust_bonus = gold_dust_bonus;
    r.pair_growth_bonus = pair_growth_bonus;
    r.straight_growth_bonus = straight_growth_bonus;
    r.same_growth_bonus = same_growth_bonus;
    r.parity_target = parity_target;
    r.full_cell_count = full_cell_count;
    return r;
}

Score score_summary(const Summary& summary, std::span<const int64_t> digits, const Rules& rules) {
    Score out;
    out.prize = evaluate(summary, digits, rules, true, &out.name);
    return out;
}

int64_t prize_of_summary(const Summary& summary, std::span<const int64_t> digits, const Rules& rules) {
    return evaluate(summary, digits, rules, false, nullptr);
}

Json score_values(std::span<const int64_t> values, std::span<const int64_t> digits,
                  const OrderedMap<int64_t>& upgrades, const OrderedMap<int64_t>& stage_upgrades,
                  int64_t gold_dust_bonus, int64_t pair_growth_bonus, int64_t straight_growth_bonus,
                  int64_t same_growth_bonus, int64_t parity_target, int64_t full_cell_count) {
    const Rules rules = make_rules(upgrades, stage_upgrades, gold_dust_bonus, pair_growth_bonus,
                                   straight_growth_bonus, same_growth_bonus, parity_target, full_cell_count);
    const Score s = score_summary(summarize(values, digits), digits, rules);
    return Json{{"name", s.name}, {"prize", s.prize}};
}

// A run means neighbouring entries of the digits list, so the list must be ascending without gaps
// for runs to be consecutive numbers. With digits 1 to 6 and 1, 2, 3, 5 present, the missing 4
// resets the run and the result is 3.
int64_t longest_sequence_length(const DigitCounts& counts, std::span<const int64_t> digits) {
    int64_t best = 0;
    int64_t run = 0;
    for (int64_t d : digits) {
        if (count_of(counts, d) > 0) {
            ++run;
            best = std::max(best, run);
        } else {
            run = 0;
        }
    }
    return best;
}

int64_t uniformity_prize_of_summary(const Summary& summary, const Rules& rules) {
    const int64_t baseline = 10 + summary.sum + 10 * rules.base_value + rules.gold_dust_bonus;
    int64_t target = 1;
    int64_t count = 0;
    best_uniformity_target(summary.counts, &target, &count);
    int64_t same = uniformity_same_prize(count);
    // Below three the bonuses stay out, leaving same at 0. For 1, 1, 2 targets 1 and 2 tie at 3
    // and target 1 is kept, so triple_one applies and level 1 gives 140 + 80 = 220.
    if (count >= 3) {
        same += 60 * rules.same_bonus + rules.same_growth_bonus;
        if (target == 1) same += 80 * rules.triple_one;
    }
    return same > baseline ? same : baseline;
}

// Values outside 1 to 6 are dropped before summing, so they add nothing to the baseline either,
// whereas summarize keeps them in the sum.
Score score_uniformity(std::span<const int64_t> values, const Rules& rules) {
    Summary kept;
    for (int64_t v : values) {
        if (is_counted_digit(v)) kept.add(v);
    }
    // Must stay the same formula as in uniformity_prize_of_summary. The comparison below uses it
    // to tell whether the neighbourhood prize won, so a change in one place would give the wrong
    // name or prize.
    const int64_t baseline = 10 + kept.sum + 10 * rules.base_value + rules.gold_dust_bonus;
    const int64_t prize = uniformity_prize_of_summary(kept, rules);
    if (prize > baseline) {
        int64_t target = 1;
        int64_t count = 0;
        best_uniformity_target(kept.counts, &target, &count);
        return Score{"千篇一律" + std::to_string(count) + "同号", prize};
    }
    return Score{"散牌", baseline};
}

}  // namespace cindermoth::digit_scoring
