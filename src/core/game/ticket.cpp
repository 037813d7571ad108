// The play of a ticket between its deal and its settlement: how digits are
// rolled, which cells are peeked, what a press on a cell and the reroll do.

#include <algorithm>
#include <numeric>

#include "core/game/scratch_game.h"
#include "core/platform/global_random.h"
#include "core/platform/utf8.h"

namespace cindermoth {

ScratchGame::DigitWeights ScratchGame::_digit_weights() const {
    if (stage_talent_upgrades.contains("stage_trinity_apostle")) return {0, 2, 3, 88, 3, 2, 2};
    // A level below 0 (only damaged data holds one) must not leave a negative
    // weight: the draw and the merchant's enumeration divide by the total.
    return {0, std::max<int64_t>(0, 1 + 2 * upgrade_levels.get("one_weight")), 1, 1, 1, 1, 1};
}

int64_t ScratchGame::_straight_paving_level() const {
    return upgrade_levels.get("straight_paving") + item_straight_paving_bonus;
}

ScratchGame::DigitWeights ScratchGame::_digit_weights_for_context(const std::vector<int64_t>& context) const {
    DigitWeights weights = _digit_weights();
    const int64_t paving = _straight_paving_level();
    if (paving <= 0 || context.empty()) return weights;
    // Each shown digit, once per occurrence, pulls its two neighbours up; its
    // own weight stays. Values outside the digits (a damaged list) pull nothing.
    for (const int64_t v : context) {
        if (v < 1 || v > 6) continue;
        if (v - 1 >= 1) weights[static_cast<std::size_t>(v - 1)] += paving;
        if (v + 1 <= 6) weights[static_cast<std::size_t>(v + 1)] += paving;
    }
    return weights;
}

int64_t ScratchGame::_weighted_digit(const DigitWeights& weights) {
    return _weighted_digit_with_rng(weights, rng);
}

int64_t ScratchGame::_roll_digit() {
    return _weighted_digit(_digit_weights_for_context({}));
}

int64_t ScratchGame::_roll_digit_with_context(const std::vector<int64_t>& context) {
    return _weighted_digit(_digit_weights_for_context(context));
}

namespace {
long long ll(int64_t v) {
    return static_cast<long long>(v);
}

void mark(std::vector<bool>& list, int64_t index) {
    const auto i = static_cast<std::size_t>(index);
    if (list.size() <= i) list.resize(i + 1, false);
    list[i] = true;
}

template <class T>
void put(std::vector<T>& list, int64_t index, T value) {
    const auto i = static_cast<std::size_t>(index);
    if (list.size() <= i) list.resize(i + 1);
    list[i] = std::move(value);
}
}  // namespace

void ScratchGame::_apply_peeks() {
    if (stage_talent_upgrades.contains("stage_arrogance")) return;
    const int64_t cells = _active_cell_count();
    int64_t count = _meta_level("start_peek") + upgrade_levels.get("fire_eye") +
                    stage_talent_upgrades.get("intel_network") + next_round_peek_bonus;
    count = std::clamp<int64_t>(count, 0, cells);
    if (game_mode == "poker") {
        count = std::clamp<int64_t>(count + upgrade_levels.get("poker_card_peek"), 0, cells);
    }

    std::vector<int64_t> order(static_cast<std::size_t>(cells));
    std::iota(order.begin(), order.end(), 0);
    global_shuffle(order);
    for (int64_t i = 0; i < count; ++i) mark(peeked_cells, order[static_cast<std::size_t>(i)]);

    if (game_mode != "poker") return;
    const int64_t suit_count = std::clamp<int64_t>(upgrade_levels.get("poker_suit_peek"), 0, cells);
    if (suit_count <= 0) return;
    std::vector<int64_t> rest;
    for (int64_t i = 0; i < cells; ++i) {
        if (!_cell_peeked(i)) rest.push_back(i);
    }
    global_shuffle(rest);
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(suit_count), rest.size());
    for (std::size_t i = 0; i < n; ++i) mark(suit_peeked_cells, rest[i]);
}

void ScratchGame::_on_cell_pressed(int64_t index) {
    _ensure_round_cell_arrays();
    const int64_t cells = _active_cell_count();
    if (index < 0 || index >= cells) return;

    // A table tool waiting for its target takes the press, in this order.
    if (!mask_digit_mode.empty()) return _choose_mask_digit_cell(index);
    if (!pair_magnet_mode.empty()) return _choose_pair_magnet_cell(index);
    if (choosing_hide_cell) return _choose_hide_cell(index);
    if (dream_reroll_mode) return _choose_dream_reroll_cell(index);
    if (!poker_tool_mode.empty()) return _choose_poker_tool_cell(index);

    if (shop_active || round_resolved || _cell_revealed(index)) return;

    const bool digit_mode = game_mode != "poker" && game_mode != "mahjong";
    const bool last_reveal = scratched_count == cells - 1;
    const int64_t last_cut = upgrade_levels.get("last_cut");
    int64_t prize_before = 0;
    if (digit_mode && last_reveal && last_cut > 0) {
        prize_before = jint(_score_values(_visible_truth_values()), "prize");
    }

    // Under straight paving an unpeeked digit is settled only at its reveal;
    // a peeked one keeps what the player has already seen.
    if (digit_mode && _straight_paving_level() > 0 && !_cell_peeked(index) &&
        static_cast<std::size_t>(index) < cell_values.size()) {
        cell_values[static_cast<std::size_t>(index)] = _roll_digit_with_context(_visible_truth_values());
    }

    _maybe_force_onboarding_reveal(index);
    _reset_merchant_quote();
    mark(revealed_cells, index);
    scratched_count += 1;

    // The poker table's tail reroll may swap the card just shown; its note
    // then leads the log line.
    std::string tail_note;
    if (game_mode == "poker" && _maybe_apply_poker_tail_reroll(index)) {
        tail_note = "断尾重排触发，低牌被立刻换掉。\n";
    }

    if (digit_mode && last_reveal && last_cut > 0) {
        const int64_t prize_after = jint(_score_values(_scratch_all_truth_values()), "prize");
        if (prize_after > prize_before) last_cut_bonus = 60 * last_cut;
    }

    _update_offer();
    _update_cells();
    _animate_cell_reveal(index);

    const bool all_revealed = scratched_count >= cells;
    if (all_revealed && game_mode == "mahjong") {
        _set_log(tail_note + "20张方纹已经揭开，可以结算本轮组合。");
    } else if (all_revealed && last_cut_bonus > 0) {
        _set_log(tail_note + utf8::format("最后一揭显出更高结果，额外奖励%lld灵印。", ll(last_cut_bonus)));
    } else if (all_revealed) {
        _set_log(tail_note + "已经全揭开，商人只能按真实规则结算。");
    } else if (game_mode == "mahjong") {
        _set_log(utf8::format("已揭开 %lld/%lld 张，当前明纹组合会先给小奖励预览", ll(scratched_count),
                              ll(cells)));
    } else {
        _set_log(tail_note + utf8::format("已拓开 %lld/%lld 格，当前只显示明纹估值；需要时可请%s评估",
                                          ll(scratched_count), ll(cells), _ticket_merchant_name().c_str()));
    }

    _maybe_open_cell_reveal_tutorial();
    defer([this] { _maybe_open_onboarding_merchant_step(); });
    _auto_save_run();
}

void ScratchGame::_on_reroll_pressed() {
    if (stage_talent_upgrades.contains("stage_arrogance")) {
        _set_log("狂妄契约生效中：本大关不能重拓。");
        return;
    }
    const int64_t cells = _active_cell_count();
    if (shop_active || round_resolved || rerolls_left <= 0 || scratched_count >= cells) return;

    int64_t changed = 0;
    if (game_mode == "poker") {
        changed = _reroll_poker_hidden_cards();
    } else if (game_mode == "mahjong") {
        for (int64_t i = 0; i < cells; ++i) {
            if (_cell_revealed(i) || _mahjong_card_variant(i) == "sealed") continue;
            const std::optional<WallTile> tile = _draw_mahjong_card();
            if (!tile) break;  // an empty wall has nothing left to give
            put(cell_values, i, tile->tile);
            put(card_variants, i, tile->variant);
            ++changed;
        }
    } else {
        // The context is taken once: every hidden cell is redrawn against the
        // same shown digits, peeked or not.
        const std::vector<int64_t> context = _visible_truth_values();
        for (int64_t i = 0; i < cells; ++i) {
            if (_cell_revealed(i) || static_cast<std::size_t>(i) >= cell_values.size()) continue;
            cell_values[static_cast<std::size_t>(i)] = _roll_digit_with_context(context);
            ++changed;
        }
    }
    if (changed == 0) {
        _set_log("没有可重拓的暗格。封印纹不会被重拓。");
        return;
    }

    rerolls_left -= 1;
    _show_shuffle_feedback(changed);
    _reset_merchant_quote();
    _update_offer();
    _update_cells();
    _update_hud();
    _set_log(utf8::format("未揭开的%lld格已重新排布，封印纹不会变化。", ll(changed)));
    _auto_save_run();
}

}  // namespace cindermoth
