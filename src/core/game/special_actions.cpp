// The special-actions panel under the board: the tricks the player can play on
// the current ticket, the merchant's bargain and the usable items. While a
// trick waits for a cell the panel offers only the way out of it, so two tools
// can never wait at once.

#include "core/game/scratch_game.h"
#include "core/platform/utf8.h"
#include "core/ui/entries.h"

namespace cindermoth {

namespace {
// int64_t is plain long on some platforms, while %lld reads a long long, so counts are cast before
// they go into a format call.
long long ll(int64_t v) { return static_cast<long long>(v); }

// "名字" for one use, "名字 x3" for several: a single use needs no count.
std::string with_uses(const std::string& caption, int64_t uses) {
    if (uses == 1) return caption;
    return utf8::format("%s x%lld", caption.c_str(), ll(uses));
}
}  // namespace

// One active cell that is both revealed and not hidden from the merchant is enough. A ticket whose
// revealed cells are all hidden gives false, as does one with no active cells, and the tricks that
// need a target are then not offered.
bool ScratchGame::_has_revealed_for_trick() const {
    const int64_t cells = _active_cell_count();
    for (int64_t i = 0; i < cells; ++i) {
        if (_cell_revealed(i) && !_cell_hidden_from_merchant(i)) return true;
    }
    return false;
}

// The bargain button depends on this: once the last active cell is revealed it turns false and the
// button goes at the next refresh.
bool ScratchGame::_has_unrevealed_cell() const {
    const int64_t cells = _active_cell_count();
    for (int64_t i = 0; i < cells; ++i) {
        if (!_cell_revealed(i)) return true;
    }
    return false;
}

// The mode strings count as waiting when they are not empty, the other two are plain flags.
// _refresh_special_actions tests the same five states one by one, so a new waiting tool has to be
// added in both places.
bool ScratchGame::_has_waiting_table_tool() const {
    return !mask_digit_mode.empty() || !pair_magnet_mode.empty() || choosing_hide_cell || dream_reroll_mode ||
           !poker_tool_mode.empty();
}

void ScratchGame::_add_special_button(const std::string& caption, Action action) {
    Look look = entries::look("contract", "#eef7ff", 14, 44);
    look.min_width = 104;
    ui.special_options.add(entries::button(caption, std::move(look), std::move(action)));
}

// The cancel button is added whatever the step, so the player can always back out. The digit
// buttons appear only in the "digit" step; with another non-empty mode the panel holds the cancel
// button alone.
void ScratchGame::_refresh_mask_digit_actions() {
    ui.special_options.clear();
    if (mask_digit_mode == "digit") {
        for (const int64_t d : DIGITS) {
            // The digit travels as the action's index, so one operation serves all the buttons.
            _add_special_button(utf8::format("伪装%lld", ll(d)), Action::with_index("_apply_mask_digit", d));
        }
    }
    _add_special_button("取消假面", Action::of("_cancel_mask_digit"));
    ui.special_panel.visible = true;
}

// Rebuilds the panel from the current state on each call. Clearing first keeps repeated calls from
// doubling buttons, and the order of the checks below is the order of precedence.
void ScratchGame::_refresh_special_actions() {
    ui.special_options.clear();
    if (shop_active || round_resolved || game_mode == "mahjong") {
        ui.special_panel.visible = false;
        return;
    }

    // A waiting tool owns the panel; the order matches the cell press.
    if (!mask_digit_mode.empty()) return _refresh_mask_digit_actions();
    // These three tools differ only in caption and operation, so they share one button below. A
    // null caption means that none of them is waiting.
    const char* cancel_caption = nullptr;
    const char* cancel_op = nullptr;
    if (!pair_magnet_mode.empty()) {
        cancel_caption = "取消磁石";
        cancel_op = "_cancel_pair_magnet";
    } else if (choosing_hide_cell) {
        cancel_caption = "取消藏匿";
        cancel_op = "_cancel_hide_selection";
    } else if (dream_reroll_mode) {
        cancel_caption = "取消梦蝶";
        cancel_op = "_cancel_dream_reroll";
    }
    if (cancel_caption != nullptr) {
        _add_special_button(cancel_caption, Action::of(cancel_op));
        ui.special_panel.visible = true;
        return;
    }
    if (!poker_tool_mode.empty()) return _refresh_poker_tool_actions();

    const bool digits = game_mode == "scratch";
    const bool poker = game_mode == "poker";
    const bool revealed = _has_revealed_for_trick();

    if (digits && mask_uses_left > 0 && revealed) {
        _add_special_button(with_uses("假面数字：骗商人", mask_uses_left), Action::of("_use_mask_digit"));
    }
    if (poker && revealed) {
        struct PokerTrick {
            const char* level_id;
            bool used;
            const char* caption;
            const char* op;
        };
        // The flags are copied into the table, which is harmless because it is built anew at each
        // refresh. A trick shows while its level is above zero and it is still unused.
        const PokerTrick before_ghost[] = {
            {"poker_suit_ink", poker_suit_ink_used, "变花墨水", "_use_poker_suit_ink"},
            {"poker_rank_up", poker_rank_up_used, "升点刻笔", "_use_poker_rank_up"},
            {"poker_rank_down", poker_rank_down_used, "降点刻笔", "_use_poker_rank_down"},
        };
        for (const auto& t : before_ghost) {
            if (upgrade_levels.get(t.level_id) > 0 && !t.used) _add_special_button(t.caption, Action::of(t.op));
        }
    }
    if (poker && _has_revealed_ghost_card_for_choice()) {
        _add_special_button("指定鬼纹", Action::of("_use_poker_ghost_choice"));
    }
    if (poker && revealed && upgrade_levels.get("poker_fake_card") > 0 && !poker_fake_used) {
        _add_special_button("假牌术：骗商人", Action::of("_use_poker_fake_card"));
    }
    // Not tied to a mode: mahjong has already returned above, so this serves both the digit and
    // the poker table.
    if (hide_uses_left > 0 && revealed) {
        _add_special_button(with_uses("暗格藏匿", hide_uses_left), Action::of("_use_hide_revealed"));
    }
    if (digits && stage_talent_upgrades.get("stage_butterfly_dream") > 0 && revealed) {
        _add_special_button("庄周梦蝶", Action::of("_use_dream_reroll"));
    }
    if (merchant_offer_visible && !negotiation_used && _has_unrevealed_cell() && !_must_full_reveal()) {
        _add_special_button(_ticket_merchant_name() + "讲价", Action::of("_negotiate_merchant_offer"));
    }
    _add_item_buttons();

    // Tested last, after every possible addition, so an empty panel is never left on screen.
    ui.special_panel.visible = !ui.special_options.entries.empty();
}

}  // namespace cindermoth
