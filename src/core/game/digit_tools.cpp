// The table tricks that work on revealed cells: the mask digit (a false digit
// for the merchant, or a true rewrite under the operator's contract), the hide
// tool (a revealed cell the merchant must price as unseen), the dream reroll
// (a revealed digit redrawn, at a rising risk of turning void) and the one
// bargain per shown quote. None of them reveals a cell.

#include <algorithm>

#include "core/game/scratch_game.h"
#include "core/platform/utf8.h"

namespace cindermoth {

namespace {
long long ll(int64_t v) { return static_cast<long long>(v); }

std::string uses_note(int64_t uses_left) {
    if (uses_left > 0) return utf8::format("本轮还剩%lld次", ll(uses_left));
    return "本轮次数已用完";
}

template <class T>
void put(std::vector<T>& list, int64_t index, T value) {
    const auto i = static_cast<std::size_t>(index);
    if (list.size() <= i) list.resize(i + 1);
    list[i] = std::move(value);
}
}  // namespace

bool ScratchGame::_drop_tools_if_round_over() {
    if (!shop_active && !round_resolved) return false;
    // A press left over from before the settlement (a tool button, a cell)
    // must not change a ticket that has already been paid.
    _clear_waiting_tool_modes();
    return true;
}

// ---- Mask digit ------------------------------------------------------------------

void ScratchGame::_use_mask_digit() {
    if (_drop_tools_if_round_over() || game_mode != "scratch" || _has_waiting_table_tool()) return;
    if (mask_uses_left <= 0) return;
    if (!_has_revealed_for_trick()) {
        _set_log("需要先揭开至少一格，才能使用假面数字");
        return;
    }
    mask_digit_mode = "card";
    mask_digit_target_index = -1;
    _update_cells();
    if (stage_talent_upgrades.get("stage_operator") > 0) {
        _set_log("改纹手：先点击一格已经揭开的明纹，再选择要改写成的真实数字。");
    } else {
        _set_log("假面数字：先点击一格已经揭开的明纹，再选择要让商人看见的假数字。真实结算不会改变");
    }
}

void ScratchGame::_choose_mask_digit_cell(int64_t index) {
    if (_drop_tools_if_round_over()) return;
    if (mask_digit_mode != "card") return;  // waiting for a digit button, not a cell
    // A void cell is not among the digits the merchant sees: a mask on it
    // would spend a use and change nothing.
    if (index < 0 || index >= _active_cell_count() || !_cell_revealed(index) || _cell_hidden_from_merchant(index) ||
        _is_scratch_void_cell(index)) {
        _set_log("只能选择商人看得见的明牌");
        return;
    }
    mask_digit_target_index = index;
    mask_digit_mode = "digit";
    // Only the panel changes: the board keeps its selection marks until the tool ends.
    _refresh_special_actions();
    if (stage_talent_upgrades.get("stage_operator") > 0) {
        _set_log("请选择要改写成的真实数字。操盘手会直接改变这格命契。");
    } else {
        _set_log("请选择要让商人看见的假数字。真实数字不会改变，只影响商人的报价。");
    }
}

void ScratchGame::_apply_mask_digit(int64_t digit) {
    if (_drop_tools_if_round_over()) return;
    const int64_t target = mask_digit_target_index;
    if (mask_digit_mode != "digit" || target < 0 || target >= _active_cell_count()) {
        _cancel_mask_digit();
        return;
    }
    if (digit < 1 || digit > 6) return;
    const bool rewrite = stage_talent_upgrades.get("stage_operator") > 0;
    if (!rewrite && digit == _cell_value(target)) {
        _set_log("假面数字不能伪装成原本的数字");
        return;
    }

    const std::string before = _cell_inline_text(target);
    if (rewrite) {
        put(cell_values, target, digit);
        merchant_overrides.erase(target);
    } else {
        merchant_overrides.set(target, digit);
    }
    mask_uses_left = std::max<int64_t>(0, mask_uses_left - 1);
    mask_digit_mode.clear();
    mask_digit_target_index = -1;

    _reset_merchant_quote();
    _update_offer();
    _update_cells();
    const std::string note = uses_note(mask_uses_left);
    if (rewrite) {
        _set_log(utf8::format("操盘手：这格从%s改写为%lld。%s", before.c_str(), ll(digit), note.c_str()));
    } else {
        _set_log(utf8::format("假面数字：这格真实是%s，但商人会看成%lld%s", before.c_str(), ll(digit), note.c_str()));
    }
}

void ScratchGame::_cancel_mask_digit() {
    mask_digit_mode.clear();
    mask_digit_target_index = -1;
    _update_cells();
    _set_log("已取消假面数字");
}

// ---- Hide a revealed cell -----------------------------------------------------------

void ScratchGame::_use_hide_revealed() {
    if (_drop_tools_if_round_over() || game_mode == "mahjong" || _has_waiting_table_tool()) return;
    if (hide_uses_left <= 0) return;
    if (!_has_revealed_for_trick()) {
        _set_log("需要先揭开至少一格，才能使用暗格藏匿");
        return;
    }
    choosing_hide_cell = true;
    _update_cells();
    _set_log("请选择一个已经揭开的格子，把它从商人眼前藏起来");
}

void ScratchGame::_choose_hide_cell(int64_t index) {
    if (_drop_tools_if_round_over() || !choosing_hide_cell) return;
    // A void cell is already outside the merchant's count, seen or unseen:
    // hiding it would spend a use and change nothing.
    if (index < 0 || index >= _active_cell_count() || !_cell_revealed(index) || _is_scratch_void_cell(index)) {
        _set_log("只能选择已经揭开的格子");
        return;
    }
    if (_cell_hidden_from_merchant(index)) {
        _set_log("这个格子已经藏起来了");
        return;
    }
    put(hidden_from_merchant, index, true);
    // Whatever false face the merchant was shown on this cell goes with it.
    merchant_overrides.erase(index);
    merchant_suit_overrides.erase(index);
    hide_uses_left = std::max<int64_t>(0, hide_uses_left - 1);
    choosing_hide_cell = false;

    _reset_merchant_quote();
    _update_offer();
    _update_cells();
    _set_log(utf8::format("暗格藏匿：你选择隐藏 %s，商人现在把它当成未知格%s", _cell_inline_text(index).c_str(),
                          uses_note(hide_uses_left).c_str()));
}

void ScratchGame::_cancel_hide_selection() {
    choosing_hide_cell = false;
    _update_cells();
    _set_log("已取消暗格藏匿");
}

// ---- Dream reroll -----------------------------------------------------------------

void ScratchGame::_use_dream_reroll() {
    if (_drop_tools_if_round_over() || _has_waiting_table_tool()) return;
    if (game_mode != "scratch" || stage_talent_upgrades.get("stage_butterfly_dream") <= 0) return;
    if (!_has_revealed_for_trick()) {
        _set_log("需要先揭开至少一格，才能让梦蝶改写命契。");
        return;
    }
    dream_reroll_mode = true;
    _update_cells();
    _set_log("庄周梦蝶：选择一个已经揭开的数字重拓。每次使用，揭到虚无的概率都会提高5%。");
}

void ScratchGame::_choose_dream_reroll_cell(int64_t index) {
    if (_drop_tools_if_round_over() || !dream_reroll_mode) return;
    // The board offers neither a void cell nor one hidden from the merchant;
    // the press keeps to the same cells, so a void cell cannot be dreamt back.
    if (game_mode != "scratch" || index < 0 || index >= _active_cell_count() || !_cell_revealed(index) ||
        _is_scratch_void_cell(index) || _cell_hidden_from_merchant(index)) {
        _set_log("只能选择已经揭开的数字格。");
        return;
    }
    dream_reroll_count += 1;
    const int64_t void_chance = std::min<int64_t>(95, 5 * dream_reroll_count);
    const std::string before = _cell_inline_text(index);
    // The context is taken before the change: the cell's own old digit is part of it.
    const std::vector<int64_t> context = _visible_truth_values();
    std::string message;
    if (rng.randi_range(1, 100) <= void_chance) {
        put(cell_values, index, int64_t{0});
        put(card_variants, index, std::string("void"));
        // Nothing is left for a false digit to cover.
        merchant_overrides.erase(index);
        message = utf8::format("庄周梦蝶吞掉了%s：这一格变成虚无。本次虚无概率已涨到%lld%%。", before.c_str(),
                               ll(void_chance));
    } else {
        put(card_variants, index, std::string());
        put(cell_values, index, _roll_digit_with_context(context));
        message = utf8::format("庄周梦蝶把%s改写成%s。下一次使用，虚无概率会继续提高。", before.c_str(),
                               _cell_inline_text(index).c_str());
    }
    dream_reroll_mode = false;

    _reset_merchant_quote();
    _update_offer();
    _update_cells();
    _update_hud();
    _set_log(message);
    _auto_save_run();
}

void ScratchGame::_cancel_dream_reroll() {
    dream_reroll_mode = false;
    _update_cells();
    _set_log("已取消庄周梦蝶。");
}

// ---- Bargaining -----------------------------------------------------------------------

void ScratchGame::_negotiate_merchant_offer() {
    if (shop_active || round_resolved) return;
    if (negotiation_used || !merchant_offer_visible || !_has_unrevealed_cell() || _must_full_reveal()) return;
    negotiation_used = true;
    int64_t roll = rng.randi_range(1, 100);
    if (stage_talent_upgrades.get("bargain_friend") > 0) roll -= 20;

    // The figure each message names is the change the quote line shows as its
    // bargain correction, so the two never disagree.
    const std::string merchant = _ticket_merchant_name();
    std::string message;
    if (roll <= 55) {
        merchant_bargain_bonus += 0.15;
        message = merchant + "慢慢把算盘推回来：行，这张契我多给15%";
    } else if (roll <= 85) {
        merchant_bargain_bonus += 0.28;
        message = "你抓住了他的算漏，报价提28%";
    } else {
        merchant_bargain_bonus -= 0.10;
        message = merchant + "看穿了你的犹豫，报价反压10%";
    }
    _update_offer();
    _update_cells();
    _set_log(message);
}

}  // namespace cindermoth
