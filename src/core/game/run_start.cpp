// Run start and round start: a difficulty turns into a fresh run, and every
// round deals a fresh ticket onto a known round state.

#include <algorithm>

#include "core/data/characters.h"
#include "core/ui/entries.h"
#include "core/game/scratch_game.h"

namespace cindermoth {

// Turns a difficulty id into a fresh run by overwriting run state field by field on the same
// object, so a new per-run field must be reset here or it carries over from the previous run. It
// ends at the character choice and the opening popup; dealing is left to _start_round.
void ScratchGame::_start_game(const std::string& difficulty_id) {
    // The lock is checked before the run file goes: a refused start (only a
    // caller passing a locked id can reach it) must not cost the saved run.
    if (!_is_difficulty_unlocked(difficulty_id)) {
        stage_reward_shop_active = false;
        _show_start_game_menu();
        return;
    }
    _clear_run_save();
    // The run that ended before this one no longer stops saves.
    run_over = false;
    stage_reward_shop_active = false;

    selected_difficulty = difficulty_id;
    const Json difficulty = _difficulty_config(difficulty_id);
    round_index = 1;
    run_round_limit = MAX_ROUNDS;
    // Each start_gold meta level adds 15 to the difficulty's own amount: with a configured 40 and
    // level 2, the run opens with 70.
    gold = jint(difficulty, "start_gold") + 15 * _meta_level("start_gold");

    talent_purchases = 0;
    debt_extra = 0;
    carried_debt_uncharged = 0;
    paid_debt_rounds.clear();
    run_awarded = false;
    completed_stage_count = 0;
    // _start_round and _active_cell_count branch on this string, and any value other than "poker"
    // or "mahjong" takes the scratch path.
    game_mode = "scratch";

    upgrade_levels.clear();
    paid_talent_upgrades.clear();
    stage_talent_points = 0;
    pending_stage_talent_points = 0;
    stage_talent_upgrades.clear();
    winner_chip_bonus = 0;

    _reset_stage_gold_conversion();
    discovery_used_this_round = false;
    discovery_count_this_round = 0;

    _reset_stranger_loan_story();
    _reset_event_flow();

    major_talent_id.clear();
    major_talent_options.clear();
    selected_character_id.clear();
    talent_intro_seen = false;
    // The settings default only seeds the run; _enable_fast_story_mode later changes this copy and
    // leaves the default alone.
    fast_story_mode = settings_fast_story_default;

    _reset_tutorial_flow();
    _reset_character_story_flow();

    _reset_scratch_growth();
    _reset_poker_run_state();
    _reset_item_state();

    ui.menu_panel.visible = false;
    ui.game_root.visible = true;
    ui.new_game_button.visible = true;

    _show_character_choice();
    _open_gambling_house_opening_popup();
}

void ScratchGame::_open_gambling_house_opening_popup() {
    std::string body;
    for (const auto& paragraph : catalogs::opening_story_paragraphs()) {
        // The blank line goes in only once there is text before it, so three paragraphs get two
        // gaps and an empty list gives an empty body.
        if (!body.empty()) body += "\n\n";
        body += paragraph;
    }
    _open_opening_story_popup(body);
}

void ScratchGame::_open_opening_story_popup(const std::string& body) {
    _fill_story_popup_direct("命契工坊", body);
    const Look style = entries::look("contract", "#fff4e2", 15, 58);
    // Actions are named by string, so the compiler does not notice if a handler is renamed and
    // this text is not.
    ui.story_popup.actions.add(
        entries::button("慢慢看\n保留本局剧情说明", style, Action::of("_close_story_popup")));
    ui.story_popup.actions.add(entries::button("本局少看剧情\n保留角色抉择和事件，跳过说明弹窗", style,
                                                 Action::of("_enable_fast_story_mode")));
    ui.story_popup.visible = true;
}

void ScratchGame::_enable_fast_story_mode() {
    fast_story_mode = true;
    _close_story_popup();
    _set_log("本局已开启快速剧情：关键选择保留，说明弹窗会减少");
}

namespace {
// Sets one entry of a per-cell list, growing the list when it is short.
template <class T>
void put(std::vector<T>& list, int64_t index, T value) {
    // This must come before the cast: -1 would become the largest size_t, i + 1 would wrap to 0,
    // the resize would empty the list and the write would land out of range.
    if (index < 0) return;
    const auto i = static_cast<std::size_t>(index);
    if (list.size() <= i) list.resize(i + 1);
    list[i] = std::move(value);
}
}  // namespace

// Prepares one round in a strict order: clear the old round, work out the allowances, draw and
// deal, apply the relic, size the per-cell flags, peek, refresh the screen, save. Later steps rely
// on earlier ones, so moving one can change both the ticket and what gets saved.
void ScratchGame::_start_round() {
    stage_reward_shop_active = false;
    _start_table_music();
    _set_title_visible(false);
    _close_all_popups();
    _set_play_ui_visible(true);
    _set_ticket_board_visible(true);

    shop_active = false;
    round_resolved = false;
    between_round_event = Json::object();
    between_round_event_resolved = false;
    story_popup_seen_round = 0;
    discovery_used_this_round = false;
    discovery_count_this_round = 0;

    scratched_count = 0;
    current_offer = 0;
    current_expected_value = 0.0;
    current_combo_name.clear();
    current_true_prize = 0;
    combo_highlight_indices.clear();
    last_high_combo_signature.clear();
    _reset_payout_breakdown();
    _reset_merchant_quote();

    // Base 1, meta level 2, one reroll upgrade, no relic and a carried bonus of 1 make 5 rerolls.
    rerolls_left = 1 + _meta_level("start_reroll") + upgrade_levels.get("reroll") +
                   upgrade_levels.get("relic_sharp_scraper") + next_round_reroll_bonus;
    if (game_mode == "poker") rerolls_left += upgrade_levels.get("poker_extra_reroll");
    // Assigned after every addition, so the talent wins over all bonuses; placed earlier, the
    // poker upgrade could raise the count again.
    if (stage_talent_upgrades.contains("stage_arrogance")) rerolls_left = 0;

    // The scratch deal appends to these lists, so leftovers would keep the old ticket in the first
    // cells.
    cell_values.clear();
    card_suits.clear();
    card_variants.clear();
    suit_peeked_cells.clear();
    revealed_cells.clear();
    peeked_cells.clear();
    hidden_from_merchant.clear();
    merchant_overrides.clear();
    merchant_suit_overrides.clear();
    poker_final_rank_overrides.clear();
    poker_final_suit_overrides.clear();

    mask_uses_left = upgrade_levels.get("mask_digit") + upgrade_levels.get("relic_fake_ticket_ink");
    mask_digit_mode.clear();
    // Index 0 is a real cell, so -1 stands for no target.
    mask_digit_target_index = -1;
    hide_uses_left = upgrade_levels.get("hide_revealed");
    choosing_hide_cell = false;
    dream_reroll_mode = false;
    dream_reroll_count = 0;
    pair_magnet_mode.clear();
    pair_magnet_target_index = -1;

    poker_suit_ink_used = false;
    poker_rank_up_used = false;
    poker_rank_down_used = false;
    poker_fake_used = false;
    poker_tool_mode.clear();
    poker_tool_target_index = -1;
    poker_tool_item_id.clear();
    poker_tool_deck_sample.clear();
    poker_round_bonus_upgrades.clear();
    poker_tail_reroll_used = false;
    poker_mark_rank = 0;
    poker_favored_suit.clear();

    // The draws from rng come in a fixed order (mark rank, favoured suit,
    // parity, the deal, the relic's suit) so a restored state replays a round.
    if (game_mode == "poker") {
        if (upgrade_levels.get("poker_mark_bet") > 0) {
            poker_mark_rank = rng.randi_range(POKER_RANK_MIN, POKER_RANK_MAX);
        }
        if (upgrade_levels.get("poker_suit_faith") > 0) {
            // The range includes both ends, hence size minus one: four suits give indexes 0 to 3.
            const auto last = static_cast<int64_t>(POKER_SUITS.size()) - 1;
            poker_favored_suit = POKER_SUITS[static_cast<std::size_t>(rng.randi_range(0, last))];
        }
    }

    mahjong_phase.clear();
    last_cut_bonus = 0;
    item_offer_bonus = 0.0;
    item_gold_dust_bonus = 0;
    item_straight_paving_bonus = 0;
    parity_target = 0;

    if (game_mode == "scratch" && upgrade_levels.get("parity_faith") > 0) {
        // A draw of 0 becomes 1 and a draw of 1 becomes 2, which keeps 0 free to mean no target
        // this round.
        parity_target = rng.randi_range(0, 1) == 0 ? 1 : 2;
    }

    const int64_t count = _active_cell_count();
    if (game_mode == "poker") {
        _deal_poker_cards();
    } else if (game_mode == "mahjong") {
        _deal_mahjong_tiles();
    } else {
        for (int64_t i = 0; i < count; ++i) {
            cell_values.push_back(_roll_digit());
            // Empty suit and variant entries keep the three lists the same length, so one index
            // means the same cell in each.
            card_suits.emplace_back();
            card_variants.emplace_back();
        }
        _apply_onboarding_first_ticket();
    }

    // Runs after the deal because it overwrites the first cell, and before the peeks and the offer
    // so that they work from the final value.
    _apply_round_relic_overrides();

    suit_peeked_cells.assign(static_cast<std::size_t>(count), false);
    revealed_cells.assign(static_cast<std::size_t>(count), false);
    peeked_cells.assign(static_cast<std::size_t>(count), false);
    hidden_from_merchant.assign(static_cast<std::size_t>(count), false);
    // A table that dealt fewer cells than the count still gets one entry per cell.
    _pad_cell_lists();

    if (game_mode == "mahjong") mahjong_phase = "scratch";

    _apply_peeks();
    // The carried bonuses count for one round: rerolls were added above and the peeks have just
    // been applied, so clearing either sooner would lose it.
    next_round_peek_bonus = 0;
    next_round_reroll_bonus = 0;

    ui.shop_panel.visible = false;
    _update_offer();
    _update_cells();
    _update_hud();

    _maybe_open_round_start_tutorial();
    // The deferred call captures this, so the game object must still exist when it runs.
    defer([this] { _maybe_start_onboarding_tutorial(); });

    // Saved last, so the stored state has the finished ticket and the spent bonuses already at
    // zero.
    _auto_save_run();
}

// With a base of 9, a maximum of 12 and five speculator levels, the sum 14 is cut to 12. The lower
// bound of 0 keeps the result fit for the size_t casts in _start_round.
int64_t ScratchGame::_active_cell_count() const {
    int64_t base = SCRATCH_CELL_COUNT;
    if (game_mode == "poker") base = POKER_CELL_COUNT;
    if (game_mode == "mahjong") base = MAHJONG_CELL_COUNT;
    // The board has MAX_CELL_COUNT cells; stacked speculator levels must not
    // ask for more tiles than it can show.
    return std::clamp<int64_t>(base + stage_talent_upgrades.get("stage_speculator_trick"), 0, MAX_CELL_COUNT);
}

// Forces only the first cell, and a higher relic level changes nothing more. In poker a suit
// already dealt is kept, so rng is drawn from only when that suit is empty.
void ScratchGame::_apply_round_relic_overrides() {
    if (upgrade_levels.get("relic_sixty_six") <= 0 || cell_values.empty()) return;
    if (game_mode == "poker") {
        cell_values[0] = 6;
        if (_cell_suit(0).empty()) {
            const auto last = static_cast<int64_t>(POKER_SUITS.size()) - 1;
            // Padding of the per-cell lists comes later in _start_round, so card_suits may still
            // be too short for a plain index.
            put(card_suits, 0, POKER_SUITS[static_cast<std::size_t>(rng.randi_range(0, last))]);
        }
        put(card_variants, 0, std::string());
    } else if (game_mode == "mahjong") {
        cell_values[0] = 5;
        put(card_variants, 0, std::string());
    } else {
        cell_values[0] = 6;
    }
}

}  // namespace cindermoth
