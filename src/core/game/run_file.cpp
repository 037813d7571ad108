// The run file: the whole run state, written at the save points of a run and
// read back by "续局". Loading builds the run in a fresh game object, bounds
// every value, and only then takes it over, so a damaged file changes nothing.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <string_view>
#include <system_error>

#include "core/data/event_catalog.h"
#include "core/data/items.h"
#include "core/game/run_bounds.h"
#include "core/game/run_file_codec.h"
#include "core/game/scratch_game.h"
#include "core/platform/atomic_file.h"
#include "core/platform/save_writer.h"

namespace cindermoth {

namespace {

const std::initializer_list<std::string_view> kRunSections = {"run"};
constexpr int64_t kRunFileVersion = 1;

// ---- Writing a field ------------------------------------------------------

Json encode(int64_t v) { return v; }
Json encode(double v) { return v; }
Json encode(bool v) { return v; }
Json encode(const std::string& v) { return v; }
Json encode(const Json& v) { return v; }

template <class V>
Json encode(const OrderedMap<V>& map) {
    Json out = Json::object();
    for (const auto& [key, value] : map) out[key] = encode(value);
    return out;
}

// Integer keys are spelled as text: the file's dictionaries have text keys.
template <class V>
Json encode(const IntMap<V>& map) {
    Json out = Json::object();
    for (const auto& [key, value] : map) out[std::to_string(key)] = encode(value);
    return out;
}

// Built entry by entry: a wall holds over a hundred tiles and is saved every round.
Json encode(const ScratchGame::WallTile& t) {
    Json out = Json::object();
    auto& entries = out.get_ref<Json::object_t&>();
    entries.reserve(2);
    entries.emplace_back("tile", t.tile);
    entries.emplace_back("variant", t.variant);
    return out;
}

template <class T>
Json encode(const std::vector<T>& list) {
    Json out = Json::array();
    out.get_ref<Json::array_t&>().reserve(list.size());
    for (const auto& value : list) out.push_back(encode(value));
    return out;
}

Json encode(const std::vector<bool>& list) {
    Json out = Json::array();
    for (bool value : list) out.push_back(value);
    return out;
}

// ---- Writing a field straight as text ------------------------------------
// A run saves after every round. Spelling each field's JSON straight into the
// file's text gives the same bytes as building the record and dumping it,
// without a record of a hundred-odd keys built and torn down at every save.

class FieldText {
  public:
    explicit FieldText(std::string& out)
        : out_(out),
          json_(nlohmann::detail::output_adapter<char, std::string>(out), ' ',
                Json::error_handler_t::replace) {}

    void put(const Json& v) { json_.dump(v, false, false, 0); }
    void put(int64_t v) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        out_.append(digits, end);
    }
    void put(uint64_t v) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        out_.append(digits, end);
    }
    void put(double v) { put(Json(v)); }
    void put(bool v) { out_ += v ? "true" : "false"; }
    void put(std::string_view v) {
        // Plain printable ASCII is written as it stands; anything the JSON
        // writer would escape or check as UTF-8 goes through it.
        const bool plain = std::all_of(v.begin(), v.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f &&
                   c != '"' && c != '\\';
        });
        if (!plain) return put(Json(std::string(v)));
        out_ += '"';
        out_ += v;
        out_ += '"';
    }
    void put(const std::string& v) { put(std::string_view(v)); }
    void put(const ScratchGame::WallTile& t) {
        out_ += "{\"tile\":";
        put(t.tile);
        out_ += ",\"variant\":";
        put(t.variant);
        out_ += '}';
    }
    template <class V>
    void put(const OrderedMap<V>& map) {
        put_object(map, [this](const std::string& key) { put(key); });
    }
    // Integer keys are spelled as text, as the record spells them.
    template <class V>
    void put(const IntMap<V>& map) {
        put_object(map, [this](long long key) {
            out_ += '"';
            put(static_cast<int64_t>(key));
            out_ += '"';
        });
    }
    template <class T>
    void put(const std::vector<T>& list) {
        out_ += '[';
        bool first = true;
        for (const auto& value : list) {
            if (!first) out_ += ',';
            first = false;
            put(static_cast<const T&>(value));
        }
        out_ += ']';
    }
    void put(const std::vector<bool>& list) {
        out_ += '[';
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i > 0) out_ += ',';
            put(static_cast<bool>(list[i]));
        }
        out_ += ']';
    }

  private:
    template <class Map, class PutKey>
    void put_object(const Map& map, PutKey put_key) {
        out_ += '{';
        bool first = true;
        for (const auto& [key, value] : map) {
            if (!first) out_ += ',';
            first = false;
            put_key(key);
            out_ += ':';
            put(value);
        }
        out_ += '}';
    }

    std::string& out_;
    nlohmann::detail::serializer<Json> json_;
};

// Whether a field, as its record, nests no deeper than the file's reader
// takes (the rule ConfigFile::set_value keeps): a list or map is one level
// more than its deepest element.
bool fits(const Json& v, std::size_t depth) { return ConfigFile::value_fits(v, depth); }
bool fits(int64_t, std::size_t) { return true; }
bool fits(double, std::size_t) { return true; }
bool fits(bool, std::size_t) { return true; }
bool fits(const std::string&, std::size_t) { return true; }
bool fits(const ScratchGame::WallTile&, std::size_t depth) { return depth > 0; }
template <class V>
bool fits(const OrderedMap<V>& map, std::size_t depth) {
    if (depth == 0) return false;
    return std::all_of(map.begin(), map.end(), [&](const auto& kv) { return fits(kv.second, depth - 1); });
}
template <class V>
bool fits(const IntMap<V>& map, std::size_t depth) {
    if (depth == 0) return false;
    return std::all_of(map.begin(), map.end(), [&](const auto& kv) { return fits(kv.second, depth - 1); });
}
template <class T>
bool fits(const std::vector<T>& list, std::size_t depth) {
    if (depth == 0) return false;
    return std::all_of(list.begin(), list.end(), [&](const T& v) { return fits(v, depth - 1); });
}
bool fits(const std::vector<bool>&, std::size_t depth) { return depth > 0; }

// ---- Reading a field ------------------------------------------------------
// Scalars of the wrong kind leave the field at its fresh default; dictionaries
// and lists of the wrong kind read as empty.

void decode(const Json& v, int64_t& field) {
    if (v.is_number() || v.is_boolean()) field = save_files::bounded_int(as_int(v, field));
}
void decode(const Json& v, double& field) {
    if (v.is_number()) field = save_files::bounded_real(as_real(v, field));
}
void decode(const Json& v, bool& field) { field = as_bool(v, field); }
void decode(const Json& v, std::string& field) { field = as_text(v, field); }
void decode(const Json& v, Json& field) { field = ScratchGame::_saved_dictionary(v); }

template <class V>
V element_as(const Json& v);
template <>
int64_t element_as<int64_t>(const Json& v) {
    return save_files::bounded_int(as_int(v, 0));
}
template <>
bool element_as<bool>(const Json& v) {
    return as_bool(v, false);
}
template <>
std::string element_as<std::string>(const Json& v) {
    return as_text(v, "");
}
template <>
Json element_as<Json>(const Json& v) {
    return save_files::bounded_record(v);
}

template <class V>
void decode(const Json& v, OrderedMap<V>& field) {
    field.clear();
    const Json dict = ScratchGame::_saved_dictionary(v);
    for (auto it = dict.begin(); it != dict.end(); ++it) field.set(it.key(), element_as<V>(it.value()));
}

template <class V>
void decode(const Json& v, IntMap<V>& field) {
    field.clear();
    for (const auto& [key, value] : ScratchGame::_saved_int_key_dictionary(v)) field.set(key, element_as<V>(value));
}

void decode(const Json& v, std::vector<int64_t>& field) { field = ScratchGame::_saved_int_array(v); }
void decode(const Json& v, std::vector<std::string>& field) { field = ScratchGame::_saved_string_array(v); }
void decode(const Json& v, std::vector<bool>& field) { field = ScratchGame::_saved_bool_array(v); }
void decode(const Json& v, std::vector<Json>& field) { field = ScratchGame::_saved_dictionary_array(v); }
// Only the entries as they stand; which of them name a tile is checked with the rest of the file.
void decode(const Json& v, std::vector<ScratchGame::WallTile>& field) {
    field.clear();
    for (const Json& entry : ScratchGame::_saved_dictionary_array(v)) {
        const auto tile = entry.find("tile");
        // A tile that is not a number is marked with a code no check lets through.
        const int64_t code = (tile != entry.end() && tile->is_number()) ? as_int(*tile, -1) : -1;
        field.push_back(ScratchGame::WallTile{code, jtext(entry, "variant")});
    }
}

// ---- The table of stored fields -------------------------------------------

struct RunField {
    std::string_view key;
    Json (*save)(const ScratchGame&);
    // Appends the field's value as the file spells it; false, and nothing
    // written, for a value too deep to read back.
    bool (*write)(const ScratchGame&, FieldText&);
    // Null for a key that is written but never read back.
    void (*load)(ScratchGame&, const Json&);
    // Moves the field from a staged game into the live one.
    void (*adopt)(ScratchGame& to, ScratchGame& from);
};

template <auto Member>
constexpr RunField field(std::string_view key) {
    return RunField{key, [](const ScratchGame& g) { return encode(g.*Member); },
                    [](const ScratchGame& g, FieldText& out) {
                        if (!fits(g.*Member, ConfigFile::kMaxDepth)) return false;
                        out.put(g.*Member);
                        return true;
                    },
                    [](ScratchGame& g, const Json& v) { decode(v, g.*Member); },
                    [](ScratchGame& to, ScratchGame& from) { to.*Member = std::move(from.*Member); }};
}

// Written so the file shows it, never read: a resume always starts outside
// the regret contract's confirmation.
template <auto Member>
constexpr RunField written_only(std::string_view key) {
    RunField f = field<Member>(key);
    f.load = nullptr;
    f.adopt = nullptr;
    return f;
}

using G = ScratchGame;

// Keys 3 to 104 of the file, in the file's order. `version` and `rng_state`
// come first and are handled on their own.
const RunField kRunFields[] = {
    field<&G::selected_difficulty>("selected_difficulty"),
    field<&G::game_mode>("game_mode"),
    field<&G::round_index>("round_index"),
    field<&G::run_round_limit>("run_round_limit"),
    field<&G::gold>("gold"),
    field<&G::loan_unlocked>("loan_unlocked"),
    field<&G::loan_balance>("loan_balance"),
    field<&G::loan_limit_bonus>("loan_limit_bonus"),
    field<&G::talent_purchases>("talent_purchases"),
    field<&G::debt_extra>("debt_extra"),
    field<&G::paid_debt_rounds>("paid_debt_rounds"),
    field<&G::run_awarded>("run_awarded"),
    field<&G::completed_stage_count>("completed_stage_count"),
    field<&G::stage_talent_points>("stage_talent_points"),
    field<&G::pending_stage_talent_points>("pending_stage_talent_points"),
    field<&G::stage_talent_upgrades>("stage_talent_upgrades"),
    field<&G::paid_talent_upgrades>("paid_talent_upgrades"),
    field<&G::stage_reward_shop_active>("stage_reward_shop_active"),
    field<&G::stage_gold_converted>("stage_gold_converted"),
    field<&G::stage_conversion_gold>("stage_conversion_gold"),
    field<&G::stage_conversion_points>("stage_conversion_points"),
    field<&G::discovery_used_this_round>("discovery_used_this_round"),
    field<&G::discovery_count_this_round>("discovery_count_this_round"),
    field<&G::layer_contract_seen_rounds>("layer_contract_seen_rounds"),
    field<&G::regret_contract_last_round>("regret_contract_last_round"),
    written_only<&G::regret_contract_confirming_sale>("regret_contract_confirming_sale"),
    field<&G::event_seen_counts>("event_seen_counts"),
    field<&G::fixed_item_merchant_seen_rounds>("fixed_item_merchant_seen_rounds"),
    field<&G::pending_linked_events>("pending_linked_events"),
    field<&G::stranger_loan_active>("stranger_loan_active"),
    field<&G::stranger_loan_due_round>("stranger_loan_due_round"),
    field<&G::stranger_loan_amount>("stranger_loan_amount"),
    field<&G::stranger_loan_name>("stranger_loan_name"),
    field<&G::item_inventory>("item_inventory"),
    field<&G::item_offer_bonus>("item_offer_bonus"),
    field<&G::item_gold_dust_bonus>("item_gold_dust_bonus"),
    field<&G::item_straight_paving_bonus>("item_straight_paving_bonus"),
    field<&G::next_debt_reduction>("next_debt_reduction"),
    field<&G::next_round_peek_bonus>("next_round_peek_bonus"),
    field<&G::next_round_reroll_bonus>("next_round_reroll_bonus"),
    field<&G::winner_chip_bonus>("winner_chip_bonus"),
    field<&G::major_talent_id>("major_talent_id"),
    field<&G::major_talent_options>("major_talent_options"),
    field<&G::selected_character_id>("selected_character_id"),
    field<&G::talent_intro_seen>("talent_intro_seen"),
    field<&G::fast_story_mode>("fast_story_mode"),
    field<&G::tutorial_seen>("tutorial_seen"),
    field<&G::character_story_seen>("character_story_seen"),
    field<&G::character_story_flags>("character_story_flags"),
    field<&G::character_truth_score>("character_truth_score"),
    field<&G::cell_values>("cell_values"),
    field<&G::card_suits>("card_suits"),
    field<&G::card_variants>("card_variants"),
    field<&G::suit_peeked_cells>("suit_peeked_cells"),
    field<&G::revealed_cells>("revealed_cells"),
    field<&G::peeked_cells>("peeked_cells"),
    field<&G::hidden_from_merchant>("hidden_from_merchant"),
    field<&G::merchant_overrides>("merchant_overrides"),
    field<&G::merchant_suit_overrides>("merchant_suit_overrides"),
    field<&G::poker_final_rank_overrides>("poker_final_rank_overrides"),
    field<&G::poker_final_suit_overrides>("poker_final_suit_overrides"),
    field<&G::scratched_count>("scratched_count"),
    field<&G::mask_uses_left>("mask_uses_left"),
    field<&G::hide_uses_left>("hide_uses_left"),
    field<&G::poker_suit_ink_used>("poker_suit_ink_used"),
    field<&G::poker_rank_up_used>("poker_rank_up_used"),
    field<&G::poker_rank_down_used>("poker_rank_down_used"),
    field<&G::poker_fake_used>("poker_fake_used"),
    field<&G::poker_round_bonus_upgrades>("poker_round_bonus_upgrades"),
    field<&G::poker_rank_bonus_copies>("poker_rank_bonus_copies"),
    field<&G::poker_card_bonus_copies>("poker_card_bonus_copies"),
    field<&G::poker_card_removed_copies>("poker_card_removed_copies"),
    field<&G::poker_special_card_copies>("poker_special_card_copies"),
    field<&G::poker_tail_reroll_used>("poker_tail_reroll_used"),
    field<&G::poker_mark_rank>("poker_mark_rank"),
    field<&G::poker_favored_suit>("poker_favored_suit"),
    field<&G::mahjong_wall>("mahjong_wall"),
    field<&G::mahjong_phase>("mahjong_phase"),
    field<&G::mahjong_score_ghost_active>("mahjong_score_ghost_active"),
    field<&G::last_cut_bonus>("last_cut_bonus"),
    field<&G::parity_target>("parity_target"),
    field<&G::current_offer>("current_offer"),
    field<&G::current_expected_value>("current_expected_value"),
    field<&G::current_combo_name>("current_combo_name"),
    field<&G::current_true_prize>("current_true_prize"),
    field<&G::payout_breakdown_title>("payout_breakdown_title"),
    field<&G::payout_breakdown_total>("payout_breakdown_total"),
    field<&G::payout_breakdown_entries>("payout_breakdown_entries"),
    field<&G::merchant_offer_visible>("merchant_offer_visible"),
    field<&G::negotiation_used>("negotiation_used"),
    field<&G::merchant_bargain_bonus>("merchant_bargain_bonus"),
    field<&G::round_resolved>("round_resolved"),
    field<&G::shop_active>("shop_active"),
    field<&G::rerolls_left>("rerolls_left"),
    field<&G::upgrade_levels>("upgrade_levels"),
    field<&G::between_round_event>("between_round_event"),
    field<&G::between_round_event_resolved>("between_round_event_resolved"),
    field<&G::story_popup_seen_round>("story_popup_seen_round"),
    field<&G::pair_growth_bonus>("pair_growth_bonus"),
    field<&G::straight_growth_bonus>("straight_growth_bonus"),
    field<&G::same_growth_bonus>("same_growth_bonus"),
    // Added last so older files still load: a shortfall carried past the
    // stage's last debt round is owed at the stage end, and must not vanish
    // when the player leaves and resumes in between. Missing reads as 0.
    field<&G::carried_debt_uncharged>("carried_debt_uncharged"),
};

static_assert(std::size(kRunFields) == 102, "the run file holds 102 run fields after version and rng_state");

// ---- The generator state ----------------------------------------------------
// PCG's state uses all 64 bits, so it is written as an unsigned JSON integer.
// A negative integer (a signed writer) or a decimal text is taken as well.

bool read_rng_state(const Json& v, uint64_t& out) {
    if (v.is_number_unsigned()) {
        out = v.get<uint64_t>();
        return true;
    }
    if (v.is_number_integer()) {
        out = static_cast<uint64_t>(v.get<int64_t>());
        return true;
    }
    if (v.is_string()) {
        const std::string& text = v.get_ref<const std::string&>();
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
    }
    return false;
}

// ---- Bounds on what a loaded run may hold ------------------------------------

using save_files::clamp_int;

using run_bounds::kMaxCount;
using run_bounds::kMaxDeckCopies;
using run_bounds::kMaxLevel;
using run_bounds::kMaxRounds;
using run_bounds::run_level_range;
using run_bounds::stage_level_range;
constexpr std::size_t kMaxWallTiles = 512;

bool is_known_mode(std::string_view mode) { return mode == "scratch" || mode == "poker" || mode == "mahjong"; }

bool is_known_difficulty(std::string_view id) {
    return id == "easy" || id == "normal" || id == "hard" || id == "nightmare";
}

bool is_suit(std::string_view suit) {
    const auto& suits = ScratchGame::POKER_SUITS;
    return std::find(suits.begin(), suits.end(), suit) != suits.end();
}

using run_bounds::is_known_variant;

// "void" belongs to the digit table alone.
bool is_cell_variant(std::string_view mode, std::string_view v) {
    if (mode == "scratch") return v.empty() || v == "void";
    return is_known_variant(v);
}

// "12|红心", or with a variant "1|黑桃|gold".
bool is_card_key(std::string_view key, bool special) {
    const auto bar = key.find('|');
    if (bar == std::string_view::npos) return false;
    int64_t rank = 0;
    auto [ptr, ec] = std::from_chars(key.data(), key.data() + bar, rank);
    if (ec != std::errc() || ptr != key.data() + bar || rank < 1 || rank > 13) return false;
    std::string_view rest = key.substr(bar + 1);
    const auto second = rest.find('|');
    if (!special) return second == std::string_view::npos && is_suit(rest);
    if (second == std::string_view::npos) return false;
    const std::string_view variant = rest.substr(second + 1);
    return is_suit(rest.substr(0, second)) && !variant.empty() && is_known_variant(variant);
}

void bound_levels(LevelMap& map, int64_t lo, int64_t hi) {
    for (auto& [key, level] : map) level = clamp_int(level, lo, hi);
}

template <class Range>
void bound_levels_by(LevelMap& map, Range range) {
    for (auto& [id, level] : map) {
        const auto [lo, hi] = range(id);
        level = clamp_int(level, lo, hi);
    }
}

void keep_card_keys(LevelMap& map, bool special, int64_t lo, int64_t hi) {
    LevelMap kept;
    for (const auto& [key, count] : map) {
        if (is_card_key(key, special)) kept.set(key, clamp_int(count, lo, hi));
    }
    map = std::move(kept);
}

// The value domain of a cell on the given table.
std::pair<int64_t, int64_t> cell_domain(std::string_view mode) {
    if (mode == "poker") return {ScratchGame::POKER_RANK_MIN, ScratchGame::POKER_RANK_MAX};
    if (mode == "mahjong") return {0, 33};
    return {0, 6};  // a digit, or 0 for a cell the dream reroll voided
}

template <class V>
void keep_cells(IntMap<V>& map, int64_t cell_count) {
    IntMap<V> kept;
    for (auto& [index, value] : map) {
        if (index >= 0 && index < cell_count) kept.set(index, std::move(value));
    }
    map = std::move(kept);
}

// The event waiting for an answer is outside input like the rest of the file:
// its choices are pressed as they stand. The stranger's return carries what
// he was lent, so it is built again from the loan the file holds (bounded
// before this); any other record keeps its choices with every amount held to
// what the game's own records give.
Json bound_waiting_event(const ScratchGame& g) {
    const std::string id = jtext(g.between_round_event, "id");
    if (id.starts_with("stranger_loan_")) {
        // The return is told by the roll it came with: the first roll that tells this one.
        for (int64_t roll = 1; roll <= 100; ++roll) {
            Json back =
                events::stranger_loan_followup_event(g.stranger_loan_name, g.stranger_loan_amount, roll);
            if (jtext(back, "id") == id) return back;
        }
    }
    return run_bounds::bounded_event(g.between_round_event);
}

// Scalars, maps and records: everything but the per-cell lists.
void bound_run_values(ScratchGame& g) {
    if (!is_known_mode(g.game_mode)) g.game_mode = "scratch";
    // Any other id plays as "normal" anyway; storing it so keeps texts short.
    if (!is_known_difficulty(g.selected_difficulty)) g.selected_difficulty = "normal";

    g.round_index = clamp_int(g.round_index, 1, kMaxRounds);
    g.run_round_limit = clamp_int(g.run_round_limit, 1, kMaxRounds);
    g.completed_stage_count = clamp_int(g.completed_stage_count, 0, 3);
    g.loan_balance = clamp_int(g.loan_balance, 0, save_files::kMaxMagnitude);
    g.stranger_loan_amount = clamp_int(g.stranger_loan_amount, 0, run_bounds::kMaxStrangerLoan);
    g.talent_purchases = clamp_int(g.talent_purchases, 0, kMaxCount);
    g.stage_talent_points = clamp_int(g.stage_talent_points, 0, kMaxCount);
    g.pending_stage_talent_points = clamp_int(g.pending_stage_talent_points, 0, kMaxCount);
    g.stage_conversion_points = clamp_int(g.stage_conversion_points, 0, kMaxCount);
    g.discovery_count_this_round = clamp_int(g.discovery_count_this_round, 0, kMaxCount);
    g.next_round_peek_bonus = clamp_int(g.next_round_peek_bonus, 0, kMaxLevel);
    g.next_round_reroll_bonus = clamp_int(g.next_round_reroll_bonus, 0, kMaxLevel);
    g.item_straight_paving_bonus = clamp_int(g.item_straight_paving_bonus, 0, kMaxLevel);
    g.item_gold_dust_bonus = clamp_int(g.item_gold_dust_bonus, -kMaxLevel, kMaxLevel);
    g.rerolls_left = clamp_int(g.rerolls_left, 0, kMaxLevel);
    g.mask_uses_left = clamp_int(g.mask_uses_left, 0, kMaxLevel);
    g.hide_uses_left = clamp_int(g.hide_uses_left, 0, kMaxLevel);
    g.parity_target = clamp_int(g.parity_target, 0, 2);
    g.poker_mark_rank = clamp_int(g.poker_mark_rank, 0, ScratchGame::POKER_RANK_MAX);
    if (!g.poker_favored_suit.empty() && !is_suit(g.poker_favored_suit)) g.poker_favored_suit.clear();

    // Each level within what play can produce: a relic below zero would make
    // tickets pay the player, a discount past its maximum make them free, and a
    // negative extra-cell level leave a ticket with no cells at all.
    bound_levels_by(g.upgrade_levels, run_level_range);
    bound_levels_by(g.stage_talent_upgrades, stage_level_range);
    // Counts of what was bought or used: never below none.
    bound_levels(g.paid_talent_upgrades, 0, kMaxLevel);
    bound_levels(g.poker_round_bonus_upgrades, 0, kMaxLevel);
    bound_levels(g.event_seen_counts, 0, kMaxCount);

    LevelMap items;
    for (const auto& [id, count] : g.item_inventory) {
        // An id no catalog knows could be neither shown, used nor discarded,
        // and an entry of no copies would fill a bag slot with nothing.
        if (items::is_known_item(id) && count > 0) items.set(id, std::min(count, kMaxLevel));
    }
    g.item_inventory = std::move(items);

    // Deck edits: a malformed key would read as an ace of spades, and a huge
    // count would make the deck builder loop for ever.
    IntMap<int64_t> ranks;
    for (const auto& [rank, copies] : g.poker_rank_bonus_copies) {
        if (rank >= ScratchGame::POKER_RANK_MIN && rank <= ScratchGame::POKER_RANK_MAX) {
            ranks.set(rank, clamp_int(copies, 0, kMaxDeckCopies));
        }
    }
    g.poker_rank_bonus_copies = std::move(ranks);
    // Copies are only ever added here; taking cards out is the removed map's job.
    keep_card_keys(g.poker_card_bonus_copies, false, 0, kMaxDeckCopies);
    keep_card_keys(g.poker_card_removed_copies, false, 0, kMaxCount);
    keep_card_keys(g.poker_special_card_copies, true, 0, kMaxDeckCopies);

    std::vector<ScratchGame::WallTile> wall;
    for (ScratchGame::WallTile& entry : g.mahjong_wall) {
        if (wall.size() >= kMaxWallTiles) break;
        if (entry.tile < 0 || entry.tile > 33) continue;
        if (!is_known_variant(entry.variant)) entry.variant.clear();
        wall.push_back(std::move(entry));
    }
    g.mahjong_wall = std::move(wall);

    g.between_round_event = bound_waiting_event(g);
}

// The ticket: at most MAX_CELL_COUNT cells, every list as long as the longest,
// every value within its table's domain, overrides only on existing cells.
void bound_cells(ScratchGame& g) {
    const auto max_cells = static_cast<std::size_t>(ScratchGame::MAX_CELL_COUNT);
    auto cut = [&](auto& list) {
        if (list.size() > max_cells) list.resize(max_cells);
    };
    cut(g.cell_values);
    cut(g.card_suits);
    cut(g.card_variants);
    cut(g.revealed_cells);
    cut(g.peeked_cells);
    cut(g.suit_peeked_cells);
    cut(g.hidden_from_merchant);

    const auto [lo, hi] = cell_domain(g.game_mode);
    const bool poker = g.game_mode == "poker";
    std::size_t n = std::max({g.cell_values.size(), g.card_suits.size(), g.card_variants.size(),
                              g.revealed_cells.size(), g.peeked_cells.size(), g.suit_peeked_cells.size(),
                              g.hidden_from_merchant.size()});
    if (n > 0) {
        g.cell_values.resize(n, g.game_mode == "mahjong" ? 0 : 1);
        g.card_suits.resize(n, poker ? ScratchGame::POKER_SUITS.front() : std::string());
        g.card_variants.resize(n);
        g.revealed_cells.resize(n, false);
        g.peeked_cells.resize(n, false);
        g.suit_peeked_cells.resize(n, false);
        g.hidden_from_merchant.resize(n, false);
    }
    for (auto& value : g.cell_values) value = clamp_int(value, lo, hi);
    for (auto& suit : g.card_suits) {
        if (poker && !is_suit(suit)) suit = ScratchGame::POKER_SUITS.front();
        if (!poker && !suit.empty() && !is_suit(suit)) suit.clear();
    }
    for (auto& variant : g.card_variants) {
        if (!is_cell_variant(g.game_mode, variant)) variant.clear();
    }
    if (g.game_mode == "scratch") {
        // A digit is 0 exactly when the dream reroll voided its cell, and that
        // is always a shown cell: a hidden one would be rerolled into a digit
        // that still reads as void. Any other 0 reads as the lowest digit.
        for (std::size_t i = 0; i < g.cell_values.size(); ++i) {
            if (i < g.card_variants.size() && g.card_variants[i] == "void" &&
                !(i < g.revealed_cells.size() && g.revealed_cells[i])) {
                g.card_variants[i].clear();
            }
            if (i < g.card_variants.size() && g.card_variants[i] == "void") {
                g.cell_values[i] = 0;
            } else if (g.cell_values[i] == 0) {
                g.cell_values[i] = 1;
            }
        }
    }

    const auto cells = static_cast<int64_t>(n);
    keep_cells(g.merchant_overrides, cells);
    keep_cells(g.merchant_suit_overrides, cells);
    keep_cells(g.poker_final_rank_overrides, cells);
    keep_cells(g.poker_final_suit_overrides, cells);
    for (auto& [index, value] : g.merchant_overrides) value = clamp_int(value, lo, hi);
    for (auto& [index, rank] : g.poker_final_rank_overrides) {
        rank = clamp_int(rank, ScratchGame::POKER_RANK_MIN, ScratchGame::POKER_RANK_MAX);
    }
    IntMap<std::string> suits;
    for (auto& [index, suit] : g.merchant_suit_overrides) {
        if (is_suit(suit)) suits.set(index, suit);
    }
    g.merchant_suit_overrides = std::move(suits);
    suits.clear();
    for (auto& [index, suit] : g.poker_final_suit_overrides) {
        if (is_suit(suit)) suits.set(index, suit);
    }
    g.poker_final_suit_overrides = std::move(suits);
}

void copy_progress_fields(ScratchGame& to, const ScratchGame& from) {
    to.meta_points = from.meta_points;
    to.meta_upgrades = from.meta_upgrades;
    to.character_points = from.character_points;
    to.character_upgrades = from.character_upgrades;
    to.highest_unlocked_difficulty_rank = from.highest_unlocked_difficulty_rank;
    to.onboarding_tutorial_done = from.onboarding_tutorial_done;
    to.settings_music_enabled = from.settings_music_enabled;
    to.settings_sfx_enabled = from.settings_sfx_enabled;
    to.settings_haptics_enabled = from.settings_haptics_enabled;
    to.settings_fast_story_default = from.settings_fast_story_default;
    to.settings_low_effects = from.settings_low_effects;
    to.settings_high_contrast = from.settings_high_contrast;
}

}  // namespace

// ---- Saving -------------------------------------------------------------------

Json ScratchGame::_run_save_data() const {
    Json data = Json::object();
    // The keys are distinct (a test holds them to it), so each is appended
    // without looking for it first: a run saves after every round.
    auto& entries = data.get_ref<Json::object_t&>();
    entries.reserve(std::size(kRunFields) + 2);
    entries.emplace_back("version", kRunFileVersion);
    entries.emplace_back("rng_state", rng.state());
    for (const RunField& f : kRunFields) entries.emplace_back(std::string(f.key), f.save(*this));
    return data;
}

std::string ScratchGame::_run_save_text() const {
    std::string text;
    text.reserve(8192);
    text += "[run]\n\n";
    FieldText out(text);
    text += "version=";
    out.put(kRunFileVersion);
    text += "\nrng_state=";
    out.put(rng.state());
    text += '\n';
    for (const RunField& f : kRunFields) {
        const std::size_t line = text.size();
        text += f.key;
        text += '=';
        if (!f.write(*this, out)) {
            text.resize(line);
            continue;
        }
        text += '\n';
    }
    return text;
}

bool ScratchGame::_should_auto_save_run() const {
    if (choosing_character || choosing_major_talent) return false;
    if (!ui.game_root.visible) return false;
    if (cell_values.empty() && !shop_active && !round_resolved) return false;
    // An ended run is known as such; the flags below only back that up for a
    // run end that forgot to say so.
    if (run_over) return false;
    if (round_resolved && !shop_active) return false;
    return true;
}

void ScratchGame::_auto_save_run() {
    if (!_should_auto_save_run()) return;
    // Handed to the writer, so the press never waits for the disk. A failed
    // write is said once; the next save point tries again.
    _submit_save(SaveSlot::Run, [text = _run_save_text(), path = RUN_SAVE_PATH()] {
        std::error_code error;
        if (!save_files::save_save_text(text, true, path, save_files::kMaxRunFileBytes, kRunSections, &error) &&
            !error) {
            error = std::make_error_code(std::errc::io_error);
        }
        return error;
    });
    // Progress whose last write failed is written again with the run, so
    // what memory holds reaches the disk as soon as the disk takes it.
    if (save_failed_[static_cast<std::size_t>(SaveSlot::Progress)]) _save_progress();
}

bool ScratchGame::_has_run_save() const {
    if (run_over) return false;
    // The menu asks this on the way back from the table: the last save is
    // finished first, so what it finds is what a restart would find.
    _wait_for_saves();
    std::error_code ec;
    return std::filesystem::exists(RUN_SAVE_PATH(), ec) ||
           std::filesystem::exists(backup_path_for(RUN_SAVE_PATH()), ec);
}

void ScratchGame::_clear_run_save() {
    // A snapshot still waiting would bring the run back after its removal;
    // one being written is let finish before the file goes.
    if (save_writer_) save_writer_->drop_pending(static_cast<int>(SaveSlot::Run));
    _wait_for_saves();
    _collect_save_outcomes();
    // A file we cannot read is kept aside for the player rather than deleted;
    // either way it no longer stands where "续局" looks.
    ConfigFile probe;
    std::error_code ec;
    if (std::filesystem::exists(RUN_SAVE_PATH(), ec) && !save_files::holds_last_write(RUN_SAVE_PATH()) &&
        save_files::load_save_file(probe, RUN_SAVE_PATH(), save_files::kMaxRunFileBytes, kRunSections) !=
            save_files::Found::Main) {
        set_aside_unreadable(RUN_SAVE_PATH());
    }
    // The backup goes too: it would otherwise bring the run back.
    remove_file(RUN_SAVE_PATH());
    remove_file(backup_path_for(RUN_SAVE_PATH()));
    std::filesystem::path tmp = RUN_SAVE_PATH();
    tmp += ".tmp";
    remove_file(tmp);
    // No run file is wanted any more, so a write of it that failed is moot;
    // whether saving works again is for the next write to tell.
    save_failed_[static_cast<std::size_t>(SaveSlot::Run)] = false;
}

void ScratchGame::_mark_run_over() {
    run_over = true;
    _clear_run_save();
}

// ---- Loading ------------------------------------------------------------------

bool ScratchGame::_load_run_save() {
    _wait_for_saves();
    ConfigFile file;
    if (save_files::load_save_file(file, RUN_SAVE_PATH(), save_files::kMaxRunFileBytes, kRunSections) ==
        save_files::Found::None) {
        return false;
    }

    // The run is read into a fresh game: a key the file lacks takes its start-up
    // default instead of whatever the last run left in memory, and nothing of
    // the live game changes until the whole file has been read and bounded.
    auto staged = std::make_unique<ScratchGame>(data_dir_);
    copy_progress_fields(*staged, *this);
    staged->rng = rng;

    uint64_t state = 0;
    if (read_rng_state(file.get_value("run", "rng_state"), state)) staged->rng.set_state(state);
    for (const RunField& f : kRunFields) {
        if (!f.load || !file.has_key("run", f.key)) continue;
        f.load(*staged, file.get_value("run", f.key));
    }

    bound_run_values(*staged);
    // The mahjong stage is never shorter than its own round limit, whatever an
    // older file stored.
    if (staged->game_mode == "mahjong") {
        staged->run_round_limit = std::max(staged->run_round_limit, staged->_stage_round_limit());
    }
    // A stage's last round is the one equal to its limit; a limit below the
    // current round would never end the stage.
    staged->run_round_limit = std::max(staged->run_round_limit, staged->round_index);

    bound_cells(*staged);
    staged->_ensure_round_cell_arrays();
    bound_cells(*staged);
    staged->scratched_count = clamp_int(staged->scratched_count, 0, staged->_active_cell_count());

    for (const RunField& f : kRunFields) {
        if (f.adopt) f.adopt(*this, *staged);
    }
    rng = staged->rng;

    // Selections that were waiting for a press are not in the file: the run
    // resumes with every tool idle, and an item that started one is still held.
    regret_contract_confirming_sale = false;
    _clear_waiting_tool_modes();
    discard_confirm_item_id.clear();
    run_over = false;
    return true;
}

// ---- Resuming -------------------------------------------------------------------

void ScratchGame::_continue_saved_game() {
    if (run_over) {
        // A file left over from a run that has ended (its removal failed) is
        // never resumed; removing it again takes "续局" off the menu.
        _clear_run_save();
        _show_menu();
        return;
    }
    if (!_load_run_save()) {
        _show_menu();
        return;
    }

    choosing_character = false;
    choosing_major_talent = false;
    _start_table_music();
    _set_title_visible(false);
    _close_all_popups();
    ui.menu_panel.visible = false;
    ui.game_root.visible = true;
    ui.new_game_button.visible = true;
    _set_play_ui_visible(true);
    ui.special_panel.visible = false;

    if (stage_reward_shop_active) {
        if (stage_gold_converted) {
            _open_stage_reward_popup();
        } else {
            _show_stage_reward_shop();
        }
    } else if (shop_active && round_resolved && stage_talent_points > 0) {
        _show_stage_exit_choice(0, 0);
    } else if (shop_active) {
        _show_talent_shop();
    } else {
        ui.shop_panel.visible = false;
        _update_offer();
        _update_cells();
        _update_hud();
        _refresh_special_actions();
    }
    // A program started afresh has no result line: after a settled round it
    // names the saved settlement again, so the panel shows and opens its
    // breakdown as it did before quitting.
    const bool result_blank = ui.result_label.text.find_first_not_of(" \t\r\n") == std::string::npos;
    if (round_resolved && !payout_breakdown_entries.empty() && result_blank) {
        ui.result_label.text = _payout_breakdown_result_text();
        _update_hud();
    }
    _set_log("已读取自动存档，可以继续这局");
}

}  // namespace cindermoth
