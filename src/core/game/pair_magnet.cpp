// The pair magnet (pick a hidden cell, then a revealed digit; the hidden cell
// opens as a copy of it) and the random peek of the peek lamp.

#include <algorithm>

#include "core/game/scratch_game.h"
#include "core/platform/global_random.h"
#include "core/platform/utf8.h"

namespace cindermoth {

void ScratchGame::_start_pair_magnet() {
    if (_drop_tools_if_round_over() || _has_waiting_table_tool()) return;
    if (!_has_revealed_for_trick() || !_has_unrevealed_cell()) {
        _set_log("对子磁石需要至少一格明牌和一格暗格");
        return;
    }
    // The item stays in the bag until the digit has actually moved.
    pair_magnet_mode = "hidden";
    pair_magnet_target_index = -1;
    _update_cells();
    _set_log("对子磁石：先选择一个未揭开的暗格");
}

void ScratchGame::_choose_pair_magnet_cell(int64_t index) {
    if (_drop_tools_if_round_over()) return;
    const int64_t cells = _active_cell_count();
    const bool in_ticket = index >= 0 && index < cells;

    if (pair_magnet_mode == "hidden") {
        if (!in_ticket || _cell_revealed(index)) {
            _set_log("第一步要选择一个还没揭开的暗格");
            return;
        }
        pair_magnet_target_index = index;
        pair_magnet_mode = "revealed";
        _update_cells();
        _set_log("对子磁石：再选择一个已揭开的数字，暗格会变成它");
        return;
    }
    if (pair_magnet_mode != "revealed") return;

    const int64_t target = pair_magnet_target_index;
    // Without a hidden target, or without the magnet still in the bag (it was
    // discarded meanwhile), there is nothing to complete.
    if (target < 0 || target >= cells || _cell_revealed(target) || item_inventory.get("pair_magnet") <= 0) {
        _cancel_pair_magnet();
        return;
    }
    // A void cell holds no digit to copy.
    if (!in_ticket || !_cell_revealed(index) || _is_scratch_void_cell(index)) {
        _set_log("第二步要选择一个已经揭开的数字");
        return;
    }

    _pad_cell_lists();
    const int64_t value = _cell_value(index);
    const auto t = static_cast<std::size_t>(target);
    // Only the value moves: the target keeps its own variant.
    cell_values[t] = value;
    revealed_cells[t] = true;
    peeked_cells[t] = false;
    scratched_count += 1;
    _consume_item("pair_magnet");
    pair_magnet_mode.clear();
    pair_magnet_target_index = -1;

    // Not a scratch: no last-cut bonus, no reveal effect, no save of its own.
    _reset_merchant_quote();
    _update_offer();
    _update_cells();
    _update_hud();
    _set_log(utf8::format("对子磁石：暗格被翻开，并变成%lld", static_cast<long long>(value)));
}

void ScratchGame::_cancel_pair_magnet() {
    pair_magnet_mode.clear();
    pair_magnet_target_index = -1;
    _update_cells();
    _set_log("已取消对子磁石");
}

int64_t ScratchGame::_peek_random_hidden_cells(int64_t amount) {
    _pad_cell_lists();
    std::vector<int64_t> open;
    const int64_t n = std::min<int64_t>(_active_cell_count(), static_cast<int64_t>(cell_values.size()));
    for (int64_t i = 0; i < n; ++i) {
        if (!_cell_revealed(i) && !_cell_peeked(i)) open.push_back(i);
    }
    // The process-wide source, not rng: a peek must not shift the run's seeded draws.
    global_shuffle(open);
    const auto marked = static_cast<std::size_t>(std::clamp<int64_t>(amount, 0, static_cast<int64_t>(open.size())));
    for (std::size_t k = 0; k < marked; ++k) peeked_cells[static_cast<std::size_t>(open[k])] = true;
    return static_cast<int64_t>(marked);
}

}  // namespace cindermoth
