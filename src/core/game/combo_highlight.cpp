// Combo highlighting: when the revealed part of a ticket pays well, the cells
// of the paying pattern get the brushed ring and one burst of feedback plays.
// The quote refreshes call this after every change of the ticket, so the rings
// always follow the revealed cells; the signature keeps the burst from
// repeating while nothing about the pattern has changed.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"

namespace cindermoth {

namespace {

// The least visible prize that earns rings on each table. The limits are inclusive: a digit ticket
// at 120 qualifies, one at 119 does not. A winning mahjong hand skips its limit.
constexpr int64_t kDigitThreshold = 120;
constexpr int64_t kPokerThreshold = 160;
constexpr int64_t kMahjongThreshold = 220;

// Cells grouped by a key (a digit, a rank, a suit group), groups in the order
// of their first cell, cells in index order.
struct IndexGroup {
    // Grouping goes by the key alone. The value is the number behind it for lookups by rank or
    // digit; suit groups all carry 0, so they must not be searched by value.
    std::string key;
    int64_t value = 0;
    std::vector<int64_t> indices;
};
using IndexGroups = std::vector<IndexGroup>;
using IndexTarget = std::set<int64_t>;

// Cells 0, 1 and 2 holding 3, 5 and 3 give the group "3" with cells 0 and 2, then the group "5"
// with cell 1. The value counts only when a group is first made.
void add_to_group(IndexGroups& groups, const std::string& key, int64_t value, int64_t index) {
    for (IndexGroup& g : groups) {
        if (g.key == key) {
            g.indices.push_back(index);
            return;
        }
    }
    groups.push_back(IndexGroup{key, value, {index}});
}

// The pointer leads into the given vector and holds only until that vector grows or goes away;
// null means no cell has the value.
const IndexGroup* group_for_value(const IndexGroups& groups, int64_t value) {
    for (const IndexGroup& g : groups) {
        if (g.value == value) return &g;
    }
    return nullptr;
}

// Matches substrings, so "同花" is also found inside "同花顺". Callers rely on this and try the more
// specific pattern first.
bool contains_text(const std::string& text, std::initializer_list<const char*> needles) {
    return std::any_of(needles.begin(), needles.end(),
                       [&](const char* n) { return text.find(n) != std::string::npos; });
}

// The longest stretch of consecutive present values from first to last; the
// lower stretch wins a tie. Runs never wrap around.
std::vector<int64_t> _best_number_run(const std::set<int64_t>& present, int64_t first, int64_t last) {
    int64_t best_start = 0;
    int64_t best_length = 0;
    int64_t start = 0;
    int64_t length = 0;
    for (int64_t v = first; v <= last; ++v) {
        if (present.count(v) > 0) {
            if (length == 0) start = v;
            ++length;
            // Strictly longer, so an equal later run does not replace the first: with 1, 2, 4 and
            // 5 present the result is 1, 2.
            if (length > best_length) {
                best_length = length;
                best_start = start;
            }
        } else {
            length = 0;
        }
    }
    std::vector<int64_t> run;
    // With nothing present the best length is still 0 and the result is empty.
    for (int64_t v = best_start; v < best_start + best_length; ++v) run.push_back(v);
    return run;
}

void _mark_highlight_indices(IndexTarget& target, const std::vector<int64_t>& indices) {
    target.insert(indices.begin(), indices.end());
}

// Rings one cell per value, the one with the lowest index, so a repeated digit inside a run does
// not ring twice. Values without a group are skipped.
void _mark_first_index_for_values(IndexTarget& target, const IndexGroups& groups,
                                  const std::vector<int64_t>& values) {
    for (const int64_t v : values) {
        if (const IndexGroup* g = group_for_value(groups, v); g != nullptr && !g->indices.empty()) {
            target.insert(g->indices.front());
        }
    }
}

// The group with the most cells; among equal sizes the one whose first cell
// comes first. Marks nothing below the minimum size.
bool _mark_largest_index_group(IndexTarget& target, const IndexGroups& groups, std::size_t minimum_size) {
    const IndexGroup* best = nullptr;
    for (const IndexGroup& g : groups) {
        // Strictly larger, which keeps the earlier group on a tie; this depends on the groups
        // standing in the order of their first cells.
        if (best == nullptr || g.indices.size() > best->indices.size()) best = &g;
    }
    if (best == nullptr || best->indices.size() < minimum_size) return false;
    _mark_highlight_indices(target, best->indices);
    return true;
}

struct PokerCell {
    int64_t index;
    int64_t rank;
};

// For each suit group in order keep the one whose run is strictly longer than
// every earlier group's; ring the first cell of each rank of that run.
bool _mark_best_poker_straight_flush(IndexTarget& target,
                                     const std::vector<std::pair<std::string, std::vector<PokerCell>>>& by_suit) {
    // Points into the caller's list, which outlives this search, so the cells need not be copied.
    const std::vector<PokerCell>* kept = nullptr;
    std::vector<int64_t> kept_run;
    for (const auto& [suit, cells] : by_suit) {
        std::set<int64_t> ranks;
        for (const PokerCell& c : cells) ranks.insert(c.rank);
        std::vector<int64_t> run = _best_number_run(ranks, ScratchGame::POKER_RANK_MIN, ScratchGame::POKER_RANK_MAX);
        // The first group is taken whatever its run; later ones must beat it. The test for five
        // comes after the loop, on the winner alone.
        if (kept == nullptr || run.size() > kept_run.size()) {
            kept = &cells;
            kept_run = std::move(run);
        }
    }
    if (kept == nullptr || kept_run.size() < 5) return false;
    for (const int64_t rank : kept_run) {
        for (const PokerCell& c : *kept) {
            if (c.rank == rank) {
                target.insert(c.index);
                // Two cards of the same rank in one suit group would otherwise both be ringed.
                break;
            }
        }
    }
    return true;
}

// A set iterates in ascending order, so the list comes out sorted and without duplicates. The
// binary search in _sync_combo_circle_visibility depends on that order.
std::vector<int64_t> as_sorted_list(const IndexTarget& target) { return {target.begin(), target.end()}; }

}  // namespace

// ---- Refresh ------------------------------------------------------------------------

void ScratchGame::_refresh_combo_highlights(bool feedback, const Json* shown_mahjong_score) {
    // Stored first because both the signature and the rings below are taken from this list.
    combo_highlight_indices = _high_combo_cell_indices(shown_mahjong_score);
    if (combo_highlight_indices.empty()) {
        // Still needed with no pattern: it takes down the rings left from the previous state. The
        // last signature is left as it is.
        _sync_combo_circle_visibility();
        return;
    }
    // Mode, combo name, prize and cells together: a 葫芦 worth 180 on cells 0, 2 and 5 gives
    // "poker:葫芦:180:0:2:5". A change in any part makes it a new pattern and lets the burst play
    // again.
    std::string signature = game_mode + ":" + current_combo_name + ":" + std::to_string(_current_visible_combo_prize());
    for (const int64_t i : combo_highlight_indices) signature += ":" + std::to_string(i);
    // With feedback off the signature is not recorded either, so a later call with feedback on can
    // still play the burst for this same pattern.
    if (feedback) _show_high_combo_feedback(signature);
    _sync_combo_circle_visibility();
}

std::vector<int64_t> ScratchGame::_high_combo_cell_indices(const Json* shown_mahjong_score) const {
    // Nothing revealed means no pattern, whichever table is in play. Past this, any mode other
    // than poker and mahjong is handled as the digit table, and only mahjong uses the score passed
    // in.
    if (scratched_count <= 0) return {};
    if (game_mode == "poker") return _poker_high_combo_cell_indices();
    if (game_mode == "mahjong") return _mahjong_high_combo_cell_indices(shown_mahjong_score);
    return _scratch_high_combo_cell_indices();
}

int64_t ScratchGame::_current_visible_combo_prize() const {
    if (game_mode == "mahjong") return current_true_prize;
    return _visible_current_value();
}

void ScratchGame::_sync_combo_circle_visibility() {
    const auto n = std::min<std::size_t>(ui.cells.size(), static_cast<std::size_t>(MAX_CELL_COUNT));
    for (std::size_t i = 0; i < n; ++i) {
        const auto index = static_cast<int64_t>(i);
        // Written for each cell, true or false, so old rings vanish without a separate clearing
        // step. An index in the list still gets no ring while its cell is hidden.
        ui.cells[i].ring = _cell_revealed(index) && std::binary_search(combo_highlight_indices.begin(),
                                                                      combo_highlight_indices.end(), index);
    }
}

void ScratchGame::_show_high_combo_feedback(const std::string& signature) {
    if (signature.empty() || signature == last_high_combo_signature) return;
    // Recorded before the effects start, so a repeated refresh of the same pattern returns above.
    last_high_combo_signature = signature;
    _play_sfx("sfx_big_combo", 0.025);
    _play_haptic(42);
    _play_music_cue("music_cue_win", 0.006);
    // Sound and vibration play regardless; only the effects drawn on the board need it to be on
    // screen.
    if (ui.game_root.visible && ui.board_panel.visible) {
        _pulse_control("board_panel", 1.025);
        // RGBA (1.0, 0.76, 0.32, 0.96).
        _emit_float_text("高倍率", "board_panel", "#ffc252f5", 20);
    }
}

// ---- Digit table ----------------------------------------------------------------------

std::vector<int64_t> ScratchGame::_scratch_high_combo_cell_indices() const {
    // The prize must qualify before any pattern is sought. The patterns are then tried in a fixed
    // order and the first hit returns: three alike, two pairs, a run of four, then all odd or all
    // even.
    if (_current_visible_combo_prize() < kDigitThreshold) return {};
    const int64_t active = _active_cell_count();
    IndexGroups by_digit;
    std::vector<int64_t> revealed;
    std::set<int64_t> present;
    for (int64_t i = 0; i < active; ++i) {
        if (!_cell_revealed(i) || _is_scratch_void_cell(i)) continue;
        const int64_t digit = _cell_value(i);
        revealed.push_back(i);
        present.insert(digit);
        add_to_group(by_digit, std::to_string(digit), digit, i);
    }

    IndexTarget target;
    // Three alike hide everything else: 2, 2, 2, 5, 5, 1 rings only the 2s.
    if (_mark_largest_index_group(target, by_digit, 3)) return as_sorted_list(target);

    std::vector<const IndexGroup*> pairs;
    for (const IndexGroup& g : by_digit) {
        if (g.indices.size() >= 2) pairs.push_back(&g);
    }
    // Any larger group has returned above, so each group here has exactly two cells. A single pair
    // is not enough and falls through to the run.
    if (pairs.size() >= 2) {
        for (const IndexGroup* g : pairs) _mark_highlight_indices(target, g->indices);
        return as_sorted_list(target);
    }

    const std::vector<int64_t> run = _best_number_run(present, 1, 6);
    if (run.size() >= 4) {
        // For 1, 2, 3, 3, 4 this rings cells 0, 1, 2 and 4; the second 3 stays plain.
        _mark_first_index_for_values(target, by_digit, run);
        return as_sorted_list(target);
    }

    // A void cell never counts, so a ticket holding one never gets here.
    if (static_cast<int64_t>(revealed.size()) >= active && contains_text(current_combo_name, {"全奇", "全偶"})) {
        _mark_highlight_indices(target, revealed);
    }
    // May be empty: a prize can pass the limit without any of these patterns being present.
    return as_sorted_list(target);
}

// ---- Rune table ------------------------------------------------------------------------

std::string ScratchGame::_poker_combo_suit_group(const std::string& suit) const {
    // Merged suits share one group name, so hearts and diamonds then count together both for
    // flushes and for runs within a suit. Other suits keep their own name.
    if (upgrade_levels.get("poker_red_merge") > 0 && (suit == "红心" || suit == "方片")) return "红色";
    if (upgrade_levels.get("poker_black_merge") > 0 && (suit == "黑桃" || suit == "梅花")) return "黑色";
    return suit;
}

std::vector<int64_t> ScratchGame::_poker_high_combo_cell_indices() const {
    if (_current_visible_combo_prize() < kPokerThreshold) return {};
    return _poker_high_combo_pattern_indices();
}

std::vector<int64_t> ScratchGame::_poker_high_combo_pattern_indices() const {
    const int64_t active = _active_cell_count();
    IndexGroups by_rank;
    IndexGroups by_suit;
    std::vector<std::pair<std::string, std::vector<PokerCell>>> suit_cells;
    std::set<int64_t> present;
    for (int64_t i = 0; i < active; ++i) {
        if (!_cell_revealed(i)) continue;
        const int64_t rank = _poker_final_rank(i);
        const std::string group = _poker_combo_suit_group(_poker_final_suit(i));
        add_to_group(by_rank, std::to_string(rank), rank, i);
        add_to_group(by_suit, group, 0, i);
        // A list instead of a map keeps the groups in the order of their first cells, which
        // decides ties between equally long runs.
        auto it = std::find_if(suit_cells.begin(), suit_cells.end(), [&](const auto& kv) { return kv.first == group; });
        if (it == suit_cells.end()) {
            suit_cells.push_back({group, {PokerCell{i, rank}}});
        } else {
            it->second.push_back(PokerCell{i, rank});
        }
        present.insert(rank);
    }

    // The combo name chooses which rules are tried, but the cells decide: a rule whose pattern is
    // not found leaves the target empty and the search goes on.
    const std::string& name = current_combo_name;
    IndexTarget target;
    auto straight = [&]() {
        const std::vector<int64_t> run = _best_number_run(present, POKER_RANK_MIN, POKER_RANK_MAX);
        if (run.size() < 5) return false;
        _mark_first_index_for_values(target, by_rank, run);
        return true;
    };
    auto done = [&]() { return !target.empty(); };

    // The rules are tried in order; the first that rings something ends the search.
    if (contains_text(name, {"同花", "皇家"}) && _mark_best_poker_straight_flush(target, suit_cells)) {
        return as_sorted_list(target);
    }
    // The name is tested first, so straight() only marks cells when the name asks for a run.
    if (contains_text(name, {"连顺", "缺口", "顺路"}) && straight()) return as_sorted_list(target);
    if (contains_text(name, {"连对"})) {
        // Ranks 4, 4, 5, 5, 6, 6, 9, 9 give the paired ranks 4, 5, 6 and 9; the run is 4 to 6, so
        // six cells are ringed and the 9s are left out.
        std::set<int64_t> paired;
        for (const IndexGroup& g : by_rank) {
            if (g.indices.size() >= 2) paired.insert(g.value);
        }
        const std::vector<int64_t> run = _best_number_run(paired, POKER_RANK_MIN, POKER_RANK_MAX);
        if (run.size() >= 3) {
            // The lookup cannot return null here, since each rank in the run was taken from
            // by_rank just above.
            for (const int64_t rank : run) _mark_highlight_indices(target, group_for_value(by_rank, rank)->indices);
            return as_sorted_list(target);
        }
    }
    // A flush name reaches this rule when no suit group held a run of five; four cells of one
    // group are then enough.
    if (contains_text(name, {"同花", "花香"}) && _mark_largest_index_group(target, by_suit, 4)) {
        return as_sorted_list(target);
    }
    // Only the largest group is ringed, so for 7, 7, 7, 9, 9 the pair of 9s stays plain.
    if (contains_text(name, {"条", "葫芦", "重号"}) && _mark_largest_index_group(target, by_rank, 3)) {
        return as_sorted_list(target);
    }
    if (contains_text(name, {"对", "成双"})) {
        for (const IndexGroup& g : by_rank) {
            if (g.indices.size() >= 2) _mark_highlight_indices(target, g.indices);
        }
        if (done()) return as_sorted_list(target);
    }
    // From here on the name no longer matters. The suit rule asks for five cells instead of four,
    // as no flush or suit name backs it up.
    if (_mark_largest_index_group(target, by_rank, 3)) return as_sorted_list(target);
    if (_mark_largest_index_group(target, by_suit, 5)) return as_sorted_list(target);
    // The result is not needed: the target is returned as it stands, empty if there is no run of
    // five.
    straight();
    return as_sorted_list(target);
}

// ---- Square-pattern table --------------------------------------------------------------

std::vector<int64_t> ScratchGame::_mahjong_high_combo_cell_indices(const Json* shown_score) const {
    // A caller that has already scored the hand passes the score in and spares a second scoring;
    // with null the visible tiles are scored here.
    const bool win = shown_score ? jbool(*shown_score, "win")
                                 : jbool(_score_mahjong_tiles(_visible_mahjong_tiles_for_score(),
                                                              _visible_mahjong_variants_for_score()),
                                         "win");
    // A winning hand goes on at any prize. Without a win, 219 gives no rings and 220 does go on.
    if (!win && _current_visible_combo_prize() < kMahjongThreshold) return {};
    const std::vector<int64_t> groups = _mahjong_highlighted_cell_indices();
    IndexTarget target(groups.begin(), groups.end());
    // A win uses the whole hand, so each revealed cell joins the set; those already marked by the
    // groups are not added twice.
    if (win) {
        const int64_t active = _active_cell_count();
        for (int64_t i = 0; i < active; ++i) {
            if (_cell_revealed(i)) target.insert(i);
        }
    }
    return as_sorted_list(target);
}

}  // namespace cindermoth
