// The ticket merchant's quote: what he sees of the ticket, what he expects
// it to be worth, and what he pays for it now. Recomputed after every change
// to the ticket, so the digit estimate is kept cheap (see the enumerator).

#include <algorithm>
#include <cmath>
#include <string>

#include "core/data/digit_scoring.h"
#include "core/data/poker_scoring.h"
#include "core/game/scratch_game.h"
#include "core/platform/hash.h"
#include "core/platform/utf8.h"

namespace cindermoth {

namespace {

// Turns the state of a ticket into a true prize, an expected prize and an offer, and writes them
// to the quote fields and the result label. _update_offer drives it: a fully scratched ticket
// settles at its true prize, while an unfinished one is estimated from what the merchant sees,
// then passes through rate, multiplier, bargain and cap. Digit tickets are estimated here by
// enumeration or sampling, both through a DigitPricer built afresh for the estimate; poker has its
// own estimator, and mahjong leaves for its own update at the start.
constexpr std::span<const int64_t> kDigits{ScratchGame::DIGITS};
// Also the divisor of the sampled mean, so changing it shifts the quotes of tickets with more than
// five unseen cells.
constexpr int64_t kDigitSampleCount = 240;
// Up to this many unseen cells the merchant weighs every possible ticket;
// beyond it he samples.
constexpr int64_t kExactUnseenLimit = 5;

bool is_digit_value(int64_t v) {
    return v >= 1 && v <= 6;
}

// Halves round away from zero, 2.5 to 3 and -2.5 to -3, and the result is clamped to the int64
// range.
int64_t round_to_int(double x) {
    return clamp_to_int64(std::round(x));
}

// The run's digit rule, with its levels read out of the counters once, so
// that the merchant can score thousands of imagined tickets per quote.
struct DigitPricer {
    digit_scoring::Rules rules;
    // Switches the scoring rule as soon as the contract has an entry in the map, whatever its
    // level.
    bool uniformity = false;
    // Weight added to each neighbour of a drawn digit; zero leaves the weights untouched.
    int64_t paving = 0;

    int64_t prize(const digit_scoring::Summary& s) const {
        return uniformity ? digit_scoring::uniformity_prize_of_summary(s, rules)
                          : digit_scoring::prize_of_summary(s, kDigits, rules);
    }

    // The context weights after one more digit: exactly what the weights of
    // the longer context list come to, since paving only ever adds.
    ScratchGame::DigitWeights after(const ScratchGame::DigitWeights& w, int64_t d) const {
        // Works on a copy, because sibling branches of the enumeration start from the same
        // weights. With paving 2, a drawn 3 adds 2 to digits 2 and 4, while a drawn 1 adds 2 to
        // digit 2 alone. Weights are indexed by the digit itself, so slot 0 is not a digit.
        ScratchGame::DigitWeights next = w;
        if (paving > 0) {
            if (d - 1 >= 1) next[static_cast<std::size_t>(d - 1)] += paving;
            if (d + 1 <= 6) next[static_cast<std::size_t>(d + 1)] += paving;
        }
        return next;
    }
};

DigitPricer digit_pricer(const ScratchGame& g) {
    DigitPricer p;
    // A snapshot of the levels: upgrades gained after this point do not reach the pricer. The
    // arguments are the same ones _score_values passes, which keeps imagined and real tickets
    // priced by one set of rules.
    p.rules = digit_scoring::make_rules(g.upgrade_levels, g.stage_talent_upgrades, g.item_gold_dust_bonus,
                                        g.pair_growth_bonus, g.straight_growth_bonus, g.same_growth_bonus,
                                        g.parity_target, g._active_cell_count());
    p.uniformity = g.stage_talent_upgrades.contains("stage_uniformity");
    p.paving = g._straight_paving_level();
    return p;
}

digit_scoring::Summary clean_summary(const std::vector<int64_t>& values) {
    digit_scoring::Summary s;
    for (int64_t v : values) {
        // Values outside 1..6 are dropped here just as _scratch_clean_values drops them, so both
        // scoring paths judge the same digits.
        if (is_digit_value(v)) s.add(v);
    }
    return s;
}

int64_t weight_total(const ScratchGame::DigitWeights& w) {
    int64_t total = 0;
    for (int64_t d : ScratchGame::DIGITS) total += w[static_cast<std::size_t>(d)];
    return total;
}

// A ticket's prize depends only on its digit counts and its first and last
// digit, so the many orders that reach one multiset are scored once. Keys are
// exact (no two states share one), so the memo changes no result.
class PrizeMemo {
  public:
    explicit PrizeMemo(const DigitPricer& pricer) : pricer_(pricer) {}

    int64_t prize(const digit_scoring::Summary& s) {
        uint64_t key = 0;
        // One byte per digit count, then one for the two ends. The digits 3, 3, 5 give the count
        // bytes 0, 0, 2, 0, 1, 0 and the end byte 3 x 8 + 5 = 29. A field that overflowed its byte
        // would make two states share a key.
        for (std::size_t d = 1; d <= 6; ++d) {
            // Counts above 255 cannot occur on a board of MAX_CELL_COUNT cells;
            // such a state simply bypasses the memo.
            if (s.counts[d] > 255) return pricer_.prize(s);
            key = (key << 8) | static_cast<uint64_t>(s.counts[d]);
        }
        if (s.first < 0 || s.first > 6 || s.last < 0 || s.last > 6) return pricer_.prize(s);
        key = (key << 8) | static_cast<uint64_t>(s.first * 8 + s.last);
        // The multiplication spreads the key, and its top kBits bits become the slot, which is
        // therefore below kSize.
        std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - kBits));
        for (std::size_t probes = 0; probes < kSize; ++probes) {
            Entry& e = table_[slot];
            // Entries are never removed, so an empty slot on the probe path proves that the key
            // has not been stored yet.
            if (e.key == kEmpty) {
                e = Entry{key, pricer_.prize(s)};
                return e.prize;
            }
            if (e.key == key) return e.prize;
            // Linear probing; the mask wraps the last slot to slot 0 and works only while kSize is
            // a power of two.
            slot = (slot + 1) & (kSize - 1);
        }
        return pricer_.prize(s);  // full: score directly
    }

  private:
    // Five unseen digits reach at most 6 x 6 x 252 states, usually under 1512.
    static constexpr int kBits = 11;
    static constexpr std::size_t kSize = std::size_t{1} << kBits;
    // Real keys fill 56 bits and leave the top byte zero, so all ones cannot collide with one.
    // Widening the key would need a new look at this marker.
    static constexpr uint64_t kEmpty = ~uint64_t{0};
    struct Entry {
        uint64_t key = kEmpty;
        int64_t prize = 0;
    };
    // Held by reference: the pricer must outlive the memo, and its rules must not change while
    // prizes are stored.
    const DigitPricer& pricer_;
    std::vector<Entry> table_ = std::vector<Entry>(kSize);
};

// Walks every completion of the ticket depth first, digits 1 to 6 at each
// step, adding probability x prize in that same order: the sum is the one a
// plain recursion over value lists gives, to the last bit. Only the scoring
// of a list and its context weights are carried along instead of rebuilt.
void enumerate(const DigitPricer& pricer, PrizeMemo& memo, const digit_scoring::Summary& s,
               const ScratchGame::DigitWeights& w, int64_t unseen_left, double probability,
               double& accumulator) {
    // Reached only when the first call already has nothing unseen; deeper calls stop at the last
    // digit in the loop below. A fully seen ticket thus adds its own prize at the given
    // probability.
    if (unseen_left <= 0) {
        accumulator += probability * static_cast<double>(memo.prize(s));
        return;
    }
    // Must be positive, since each branch divides by it. It is taken once because the six branches
    // share the same weights.
    const double total = static_cast<double>(weight_total(w));
    for (int64_t d : ScratchGame::DIGITS) {
        digit_scoring::Summary next = s;
        next.add(d);
        // With weights 1, 1, 1, 1, 1, 3 the total is 8, and digit 6 receives 3/8 of the
        // probability handed down. Multiplying before dividing is part of the result: another
        // order can change the last bits.
        const double p = probability * static_cast<double>(w[static_cast<std::size_t>(d)]) / total;
        if (unseen_left == 1) {
            // The last unseen digit: no weights are needed past it.
            accumulator += p * static_cast<double>(memo.prize(next));
        } else {
            enumerate(pricer, memo, next, pricer.after(w, d), unseen_left - 1, p, accumulator);
        }
    }
}

// The text feeds the sampling seed, so its format and the order of the values decide the estimate:
// [3,5] and [5,3] are different texts.
std::string values_text(const std::vector<int64_t>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ",";
        out += std::to_string(values[i]);
    }
    return out + "]";
}

// Also part of the sampling seed. Entries follow the map's iteration order, so the same levels in
// another order give another text.
std::string levels_text(const LevelMap& levels) {
    std::string out = "{";
    bool first = true;
    for (const auto& [id, level] : levels) {
        if (!first) out += ",";
        first = false;
        out += id + ":" + std::to_string(level);
    }
    return out + "}";
}


}  // namespace

// ---- Digit scoring glue ---------------------------------------------------

std::vector<int64_t> ScratchGame::_scratch_clean_values(const std::vector<int64_t>& values) {
    // Keeps the order of the digits, since the first and last digit count towards the prize.
    std::vector<int64_t> out;
    out.reserve(values.size());
    for (int64_t v : values) {
        if (is_digit_value(v)) out.push_back(v);
    }
    return out;
}

Json ScratchGame::_score_values(const std::vector<int64_t>& values) const {
    // Filtering comes before the choice of rule, so the uniformity path receives clean digits too.
    const std::vector<int64_t> kept = _scratch_clean_values(values);
    if (stage_talent_upgrades.contains("stage_uniformity")) return _score_uniformity_values(kept);
    return digit_scoring::score_values(kept, kDigits, upgrade_levels, stage_talent_upgrades,
                                       item_gold_dust_bonus, pair_growth_bonus, straight_growth_bonus,
                                       same_growth_bonus, parity_target, _active_cell_count());
}

Json ScratchGame::_score_uniformity_values(const std::vector<int64_t>& values) const {
    // Borrows the pricer for its rules alone, which gives this score the same inputs as the
    // merchant's estimate.
    const digit_scoring::Score s = digit_scoring::score_uniformity(values, digit_pricer(*this).rules);
    return Json{{"name", s.name}, {"prize", s.prize}};
}

Json ScratchGame::_score_current_truth() const {
    // Poker and mahjong score whole tickets by their own rules. _update_offer leaves before this
    // call in mahjong, so the mahjong branch serves other callers.
    if (game_mode == "poker") return _score_poker_truth();
    if (game_mode == "mahjong") {
        // The whole dealt ticket, hidden tiles included.
        std::vector<int64_t> tiles;
        std::vector<std::string> variants;
        for (int64_t i = 0; i < _active_cell_count(); ++i) {
            tiles.push_back(_cell_value(i));
            variants.push_back(_mahjong_card_variant(i));
        }
        return _score_mahjong_tiles(tiles, variants);
    }
    return _score_values(_scratch_all_truth_values());
}

// ---- What the merchant sees ------------------------------------------------

bool ScratchGame::_is_scratch_void_cell(int64_t index) const {
    // Those two modes have no void cells here, whatever variant a cell carries.
    if (game_mode == "poker" || game_mode == "mahjong") return false;
    return _cell_variant(index) == "void";
}

std::vector<int64_t> ScratchGame::_visible_truth_values() const {
    std::vector<int64_t> out;
    const int64_t n = _active_cell_count();
    for (int64_t i = 0; i < n; ++i) {
        // The player's own view: cells hidden from the merchant are included and planted values
        // ignored, unlike in _merchant_visible_values.
        if (_cell_revealed(i) && !_is_scratch_void_cell(i)) out.push_back(_cell_value(i));
    }
    return out;
}

std::vector<int64_t> ScratchGame::_merchant_visible_values() const {
    std::vector<int64_t> out;
    const int64_t n = _active_cell_count();
    for (int64_t i = 0; i < n; ++i) {
        if (!_cell_revealed(i) || _cell_hidden_from_merchant(i) || _is_scratch_void_cell(i)) continue;
        // An override replaces the digit only in the merchant's eyes; the true prize is scored
        // from the cell itself. It has no effect on an unrevealed or hidden cell, which was
        // skipped above.
        out.push_back(merchant_overrides.contains(i) ? merchant_overrides.get(i) : _cell_value(i));
    }
    return out;
}

std::vector<int64_t> ScratchGame::_scratch_all_truth_values() const {
    std::vector<int64_t> out;
    // Stops at the shorter of the two counts, so a ticket with fewer stored values than active
    // cells yields a shorter list.
    const int64_t n = std::min<int64_t>(_active_cell_count(), static_cast<int64_t>(cell_values.size()));
    for (int64_t i = 0; i < n; ++i) {
        if (!_is_scratch_void_cell(i)) out.push_back(_cell_value(i));
    }
    return out;
}

int64_t ScratchGame::_merchant_unknown_count() const {
    int64_t unknown = 0;
    const int64_t n = _active_cell_count();
    for (int64_t i = 0; i < n; ++i) {
        // A revealed void cell holds no digit: neither seen nor waiting to be.
        if (_cell_revealed(i) && _is_scratch_void_cell(i)) continue;
        // An unrevealed void cell counts as unknown like any other, so the number does not give it
        // away. Of nine cells with four unrevealed, one revealed but hidden and one revealed void,
        // five are unknown and three visible.
        if (!_cell_revealed(i) || _cell_hidden_from_merchant(i)) ++unknown;
    }
    return unknown;
}

bool ScratchGame::_merchant_visible_has_pair() const {
    const std::vector<int64_t> values = _merchant_visible_values();
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            // Compares what the merchant believes, so a planted digit can make the pair that
            // raises the pair_guild bonus, or break it.
            if (values[i] == values[j]) return true;
        }
    }
    return false;
}

int64_t ScratchGame::_merchant_visible_poker_straight_draw_len() const {
    // The ranks the merchant believes: a planted fake rank over the settling rank.
    std::vector<int64_t> ranks;
    for (const PokerCard& card : _merchant_visible_poker_cards()) ranks.push_back(card.rank);
    return poker_scoring::longest_straight(ranks);
}

// ---- The estimate ------------------------------------------------------------

int64_t ScratchGame::_weighted_digit_with_rng(const DigitWeights& weights, Rng& generator) {
    // Must be at least 1 for the draw below to have a valid range.
    const int64_t total = weight_total(weights);
    const int64_t r = generator.randi_range(1, total);
    int64_t running = 0;
    for (int64_t d : DIGITS) {
        running += weights[static_cast<std::size_t>(d)];
        // Picks the digit whose share of the running sum contains r. With weights 1, 1, 3, 1, 1, 1
        // the sums run 1, 2, 5, 6, 7, 8, so r = 4 gives digit 3, as do 3 and 5.
        if (running >= r) return d;
    }
    return 6;
}

void ScratchGame::_accumulate_expected(const std::vector<int64_t>& values, int64_t unseen_left,
                                       double probability, double& accumulator) const {
    const DigitPricer pricer = digit_pricer(*this);
    // The memo lives for one estimate, so prizes stored under older upgrade levels cannot leak
    // into a later quote.
    PrizeMemo memo(pricer);
    enumerate(pricer, memo, clean_summary(values), _digit_weights_for_context(values), unseen_left,
              probability, accumulator);
}

double ScratchGame::_sample_expected_digit_prize(const std::vector<int64_t>& visible, int64_t unseen) const {
    // Seeded from what the merchant sees, the round and the stage contracts
    // only: asking again, bargaining or resuming gives the same estimate, and
    // the run's own generator is never touched.
    const std::string seed_text = values_text(visible) + "|" + std::to_string(unseen) + "|" +
                                  std::to_string(round_index) + "|" + levels_text(stage_talent_upgrades);
    // Upgrades outside the seed text keep the same random sequence, so buying one changes the
    // estimate through its effect on weights or prizes and not through new luck.
    Rng sampler(fnv1a64(seed_text));
    const DigitPricer pricer = digit_pricer(*this);
    const digit_scoring::Summary start = clean_summary(visible);
    const DigitWeights start_weights = _digit_weights_for_context(visible);
    double total = 0.0;
    for (int64_t sample = 0; sample < kDigitSampleCount; ++sample) {
        digit_scoring::Summary s = start;
        // Each sample restarts from the visible digits and their weights; paving from one imagined
        // ticket must not carry over into the next.
        DigitWeights w = start_weights;
        for (int64_t k = 0; k < unseen; ++k) {
            const int64_t d = _weighted_digit_with_rng(w, sampler);
            s.add(d);
            w = pricer.after(w, d);
        }
        total += static_cast<double>(pricer.prize(s));
    }
    return total / static_cast<double>(kDigitSampleCount);
}

double ScratchGame::_expected_prize_for_visible() const {
    // No guess is made for mahjong: the stored true prize stands in for the expectation, so it
    // must be up to date.
    if (game_mode == "mahjong") return static_cast<double>(current_true_prize);
    if (game_mode == "poker") return _expected_poker_prize_for_visible();
    const std::vector<int64_t> visible = _merchant_visible_values();
    const int64_t unseen = _merchant_unknown_count();
    // The tree grows sixfold per unseen cell: five cells mean up to 7776 completions, six would
    // mean 46656. Sampling costs 240 draws per unseen cell instead.
    if (unseen > kExactUnseenLimit) return _sample_expected_digit_prize(visible, unseen);
    double accumulator = 0.0;
    _accumulate_expected(visible, unseen, 1.0, accumulator);
    return accumulator;
}

int64_t ScratchGame::_visible_current_value() const {
    if (game_mode == "mahjong") return current_true_prize;
    if (game_mode == "poker") return _visible_poker_value();
    const std::vector<int64_t> values = _visible_truth_values();
    // With nothing shown the value is 0, without the base of 10 that a scored digit would bring.
    if (values.empty()) return 0;
    const Json score = _score_values(values);
    const std::string name = jtext(score, "name");
    // An unfinished ticket is not "all odd" yet: one shown 3 is worth its
    // digit, not the parity prize.
    if (static_cast<int64_t>(values.size()) < _active_cell_count() &&
        (name == "全奇数" || name == "全偶数")) {
        // With base_value at level 2 and a gold dust bonus of 4, a single shown 3 is worth 10 + 3
        // + 20 + 4 = 37. Several shown digits are summed under the one base.
        int64_t sum = 0;
        for (int64_t v : values) sum += v;
        return 10 + sum + 10 * upgrade_levels.get("base_value") + item_gold_dust_bonus;
    }
    return jint(score, "prize");
}

// ---- Rate, multiplier and caps ---------------------------------------------

double ScratchGame::_merchant_rate() const {
    // Without a configured rate the merchant pays 0.33 of the expectation; the clamp keeps a bad
    // entry from paying nothing or more than the whole.
    return std::clamp(jreal(_difficulty_config(selected_difficulty), "merchant", 0.33), 0.05, 1.0);
}

double ScratchGame::_merchant_offer_multiplier() const {
    const auto run = [this](std::string_view id) { return static_cast<double>(upgrade_levels.get(id)); };
    // Bonuses add up and do not compound: one merchant_friend and one greedy_contract give 1 +
    // 0.08 + 0.12 = 1.20.
    double m = 1.0;
    m += 0.05 * static_cast<double>(_meta_level("merchant_floor"));
    m += 0.03 * run("merchant_hint_small");
    m += 0.05 * run("merchant_hint");
    m += 0.08 * run("merchant_bonus");
    m += 0.08 * run("merchant_friend");
    m += 0.4 * run("relic_old_abacus_bead");
    m -= 0.08 * run("merchant_apprentice");
    m -= 0.1 * run("story_merchant_blackmark");
    m += 0.22 *
         static_cast<double>(upgrade_levels.get("black_market") + stage_talent_upgrades.get("black_market"));
    m += 0.12 * run("greedy_contract");
    if (upgrade_levels.get("pair_guild") > 0 && _merchant_visible_has_pair()) m += 0.25 * run("pair_guild");
    // Flat, whatever the level, unlike the terms that multiply by run.
    if (upgrade_levels.get("gambler") > 0) m += 0.25;
    // The draw length is tested last, so the cards are gathered only in poker with this route
    // owned. A draw of four at level 2 adds 0.16.
    if (game_mode == "poker" && upgrade_levels.get("poker_route_merchant") > 0 &&
        _merchant_visible_poker_straight_draw_len() >= 4) {
        m += 0.08 * run("poker_route_merchant");
    }
    m += item_offer_bonus;
    // Penalties alone could push the sum to zero or below; the floor keeps a positive factor.
    return std::max(m, 0.1);
}

int64_t ScratchGame::_merchant_offer_cap(double expected) const {
    if (expected <= 0.0) return 0;
    // The offer never exceeds the whole part of the expectation: 37.9 allows 37. A positive
    // expectation below 1 still allows 1.
    return std::max<int64_t>(1, clamp_to_int64(std::floor(expected)));
}

int64_t ScratchGame::_cap_merchant_offer(int64_t offer, double expected) const {
    if (expected <= 0.0) return 0;
    // The lower bound is applied first and cannot break the cap, which is itself at least 1 here.
    return std::min(_merchant_offer_cap(expected), std::max<int64_t>(1, offer));
}

int64_t ScratchGame::_offer_from_expected(double expected) const {
    if (expected <= 0.0) return 0;
    // An expectation of 100 at rate 0.33 and multiplier 1.2 gives 39.6, rounded to 40. Large
    // multipliers end at the cap of 100.
    return _cap_merchant_offer(round_to_int(expected * _merchant_rate() * _merchant_offer_multiplier()),
                               expected);
}

int64_t ScratchGame::_apply_bargain_to_offer(int64_t base_offer, double expected) const {
    int64_t offer = base_offer;
    if (merchant_bargain_bonus != 0.0) {
        // Starts from the offer already rounded and capped: 40 with a bonus of 0.5 becomes 60.
        // Capping again is needed because the bonus can lift it past the expectation.
        offer = round_to_int(static_cast<double>(base_offer) * (1.0 + merchant_bargain_bonus));
    }
    return _cap_merchant_offer(offer, expected);
}

int64_t ScratchGame::_full_reveal_prize(int64_t raw_prize) const {
    int64_t price = raw_prize;
    const auto scaled = [](int64_t p, double factor) {
        // Each step rounds before the next, so the order matters: 57 with all three goes 51, 71,
        // 142, where one combined factor would give 144. The minimum of 1 applies only when a
        // factor does; a raw 0 stays 0 otherwise.
        return std::max<int64_t>(1, round_to_int(static_cast<double>(p) * factor));
    };
    if (upgrade_levels.get("gambler") > 0) price = scaled(price, 0.9);
    if (stage_talent_upgrades.get("stage_all_in") > 0) price = scaled(price, 1.4);
    if (stage_talent_upgrades.get("stage_arrogance") > 0) price = scaled(price, 2.0);
    return price;
}

// While this holds, _update_offer adds the note and does not open the live offer, but it still
// computes the offer amount.
bool ScratchGame::_must_full_reveal() const {
    if (game_mode == "mahjong") return true;
    if (upgrade_levels.get("all_in") + stage_talent_upgrades.get("all_in") +
            stage_talent_upgrades.get("stage_all_in") >
        0) {
        return true;
    }
    if (stage_talent_upgrades.get("stage_arrogance") > 0) return true;
    if (game_mode == "poker" && (upgrade_levels.get("poker_all_in") > 0 ||
                                 poker_round_bonus_upgrades.get("poker_item_all_in_chip") > 0)) {
        return true;
    }
    return false;
}

bool ScratchGame::_has_live_merchant_offer() const {
    // The same upgrade lowers the offer multiplier by 0.08 per level, the price of seeing an offer
    // without asking.
    return upgrade_levels.get("merchant_apprentice") > 0;
}

// ---- The quote fields ----------------------------------------------------------

void ScratchGame::_reset_merchant_quote() {
    // Clears the negotiation state together, so a bargain struck on one quote cannot alter the
    // next. The stored offer stays as it was until _update_offer runs.
    merchant_offer_visible = false;
    negotiation_used = false;
    merchant_bargain_bonus = 0.0;
}

void ScratchGame::_update_offer() {
    if (game_mode == "mahjong") {
        _update_mahjong_offer();
        return;
    }
    const Json truth = _score_current_truth();
    // Stored before any cell count is checked, so the true prize is known here while cells are
    // still covered; the unfinished branch leaves it out of the label.
    current_true_prize = jint(truth, "prize");
    current_combo_name = jtext(truth, "name");

    if (scratched_count >= _active_cell_count()) {
        // The last cut bonus joins before the factors and is scaled with the prize: 100 + 10 under
        // gambler settles at 99.
        current_true_prize = _full_reveal_prize(current_true_prize + last_cut_bonus);
        current_expected_value = static_cast<double>(current_true_prize);
        // Full price: rate, multiplier and bargain play no part once everything is scratched.
        current_offer = current_true_prize;
        if (last_cut_bonus > 0) {
            ui.result_label.text = utf8::format(
                "真实结果%s\n结算价格%lld 灵印（最后一刀 +%lld）", current_combo_name.c_str(),
                static_cast<long long>(current_true_prize), static_cast<long long>(last_cut_bonus));
        } else {
            ui.result_label.text = utf8::format("真实结果%s\n结算价格%lld 灵印", current_combo_name.c_str(),
                                                static_cast<long long>(current_true_prize));
        }
    } else {
        const bool must_full = _must_full_reveal();
        // Switched on here but never off; _reset_merchant_quote closes it again.
        if (_has_live_merchant_offer() && !must_full) merchant_offer_visible = true;
        current_expected_value = _expected_prize_for_visible();
        // The expectation must be refreshed first, since both the offer and its cap are derived
        // from it. The amount is stored even when the label below does not show it.
        current_offer =
            _apply_bargain_to_offer(_offer_from_expected(current_expected_value), current_expected_value);
        const std::string note = must_full ? "\n孤契：必须全揭开才能结算" : "";
        const long long visible_value = static_cast<long long>(_visible_current_value());
        const long long unseen = static_cast<long long>(_merchant_unknown_count());
        const std::string merchant = _ticket_merchant_name();
        if (merchant_offer_visible) {
            std::string bargain;
            if (merchant_bargain_bonus != 0.0) {
                // The sign is printed for gains and losses alike: 0.15 reads +15% and -0.1 reads
                // -10%.
                bargain = utf8::format("\n讲价修正%+lld%%",
                                       static_cast<long long>(round_to_int(merchant_bargain_bonus * 100.0)));
            }
            ui.result_label.text =
                utf8::format("当前明纹估值：%lld 灵印\n%s评估：%lld 灵印\n期望%.1f，未揭暗纹 %lld 个%s%s",
                             visible_value, merchant.c_str(), static_cast<long long>(current_offer),
                             current_expected_value, unseen, note.c_str(), bargain.c_str());
        } else {
            ui.result_label.text =
                utf8::format("当前明纹估值：%lld 灵印\n继续揭纹，或请%s给出评估。\n未揭暗纹 %lld 个%s",
                             visible_value, merchant.c_str(), unseen, note.c_str());
        }
    }
    // Runs after both branches, once the combo name and the amounts are up to date.
    _refresh_combo_highlights(true);
}

}  // namespace cindermoth
