/*
 * Turns a pressed button into one method call. ScratchGame::press copies the action and compares
 * its op string with each known name in turn; the first match runs its handler and returns, so one
 * press dispatches at most one operation. The button's data travels in the action's id, index or
 * record, and each line hands on the field its handler takes. The names must equal, letter for
 * letter, those the screens put on their buttons. Whether a press still fits the state of the run
 * is not checked here but left to the handlers.
 */
#include "core/game/scratch_game.h"

namespace cindermoth {

// Every button of every screen lands here with the action its entry carries.
// Each area adds the operations it offers; an unknown name does nothing.
void ScratchGame::press(const Action& pressed) {
    // A copy: the action usually lives in an entry of a column that the
    // handler itself clears and refills (a popup replacing its own buttons).
    const Action a = pressed;
    // An entry without an operation ends here, before the long row of comparisons.
    if (a.op.empty()) return;
    // (areas add their dispatch lines below, grouped by file)
    // run_start.cpp, ticket.cpp, characters.cpp, major_talents.cpp, guidance.cpp, intro_flow.cpp
    if (a.op == "_start_game") return _start_game(a.id);
    // Handlers without arguments, like this one, work from the run state alone; whatever else the
    // action carries is dropped.
    if (a.op == "_enable_fast_story_mode") return _enable_fast_story_mode();
    if (a.op == "_close_story_popup") return _close_story_popup();
    // The index is the cell's place on the board. Cells come through the same dispatch as ordinary
    // buttons.
    if (a.op == "_on_cell_pressed") return _on_cell_pressed(a.index);
    if (a.op == "_on_reroll_pressed") return _on_reroll_pressed();
    // A record carries the whole choice the button was built from. The handler gets a reference or
    // value taken from the local copy, so it may rebuild the screen that held the button.
    if (a.op == "_select_character") return _select_character(a.record);
    if (a.op == "_show_major_talent_choice") return _show_major_talent_choice();
    if (a.op == "_select_major_talent") return _select_major_talent(a.record);
    if (a.op == "_open_character_intro_choice_popup") return _open_character_intro_choice_popup(a.id);
    if (a.op == "_choose_character_intro") return _choose_character_intro(a.record);
    if (a.op == "_start_after_character_intro") return _start_after_character_intro(a.record);
    if (a.op == "_advance_onboarding_tutorial") return _advance_onboarding_tutorial();
    if (a.op == "_skip_onboarding_tutorial") return _skip_onboarding_tutorial();
    // settlement.cpp, stage.cpp, loans.cpp
    if (a.op == "_on_collect_pressed") return _on_collect_pressed();
    // screen.cpp: the board's "回到门口" button
    if (a.op == "_show_menu") return _show_menu();
    if (a.op == "_next_round") return _next_round();
    if (a.op == "_cash_out_current_run") return _cash_out_current_run();
    if (a.op == "_show_stage_reward_shop") return _show_stage_reward_shop();
    if (a.op == "_open_stage_reward_popup") return _open_stage_reward_popup();
    if (a.op == "_buy_stage_reward") return _buy_stage_reward(a.record);
    if (a.op == "_finish_stage_reward_shop") return _finish_stage_reward_shop();
    // The index is passed on as it came, without a range test, so the handler is the place where
    // its limits have to be kept.
    if (a.op == "_accept_loan_offer") return _accept_loan_offer(a.index);
    if (a.op == "_borrow_loan_from_button") return _borrow_loan_from_button(a.index);
    if (a.op == "_repay_loan") return _repay_loan(a.index);
    if (a.op == "_confirm_regret_contract_sale") return _confirm_regret_contract_sale();
    if (a.op == "_use_regret_contract") return _use_regret_contract();
    // events.cpp
    if (a.op == "_choose_between_round_event") return _choose_between_round_event(a.record);
    if (a.op == "_open_between_round_event_popup") return _open_between_round_event_popup();
    // discoveries.cpp
    if (a.op == "_open_discovery_event") return _open_discovery_event(a.id);
    if (a.op == "_open_layer_contract_event") return _open_layer_contract_event();
    // rest.cpp, items.cpp, story.cpp, status_popup.cpp
    if (a.op == "_open_talent_choices") return _open_talent_choices();
    if (a.op == "_apply_talent") return _apply_talent(a.record);
    // Items are named by id rather than by their place in a list, so the press does not depend on
    // the order in which the bag was shown.
    if (a.op == "_use_item") return _use_item(a.id);
    if (a.op == "_open_bag_popup") return _open_bag_popup();
    if (a.op == "_open_discard_item_confirm") return _open_discard_item_confirm(a.id);
    if (a.op == "_discard_item") return _discard_item(a.id);
    if (a.op == "_story_popup_next_page") return _story_popup_next_page();
    if (a.op == "_story_popup_previous_page") return _story_popup_previous_page();
    if (a.op == "_story_popup_skip_text") return _story_popup_skip_text();
    if (a.op == "_close_status_popup") return _close_status_popup();
    // The one line that unpacks two texts from the record: the detail popup gets its title and
    // body straight from the button.
    if (a.op == "_show_status_detail") return _show_status_detail(jtext(a.record, "title"), jtext(a.record, "body"));
    if (a.op == "_open_current_talents_popup") return _open_current_talents_popup();
    // special_actions.cpp, digit_tools.cpp, pair_magnet.cpp
    if (a.op == "_use_mask_digit") return _use_mask_digit();
    if (a.op == "_apply_mask_digit") return _apply_mask_digit(a.index);
    if (a.op == "_cancel_mask_digit") return _cancel_mask_digit();
    if (a.op == "_use_hide_revealed") return _use_hide_revealed();
    if (a.op == "_cancel_hide_selection") return _cancel_hide_selection();
    if (a.op == "_use_dream_reroll") return _use_dream_reroll();
    if (a.op == "_cancel_dream_reroll") return _cancel_dream_reroll();
    if (a.op == "_negotiate_merchant_offer") return _negotiate_merchant_offer();
    if (a.op == "_cancel_pair_magnet") return _cancel_pair_magnet();
    if (a.op == "_open_payout_breakdown_popup") return _open_payout_breakdown_popup();
    // poker_tools.cpp, poker_truth.cpp
    if (a.op == "_use_poker_suit_ink") return _use_poker_suit_ink();
    if (a.op == "_use_poker_rank_up") return _use_poker_rank_up();
    if (a.op == "_use_poker_rank_down") return _use_poker_rank_down();
    if (a.op == "_use_poker_fake_card") return _use_poker_fake_card();
    if (a.op == "_use_poker_ghost_choice") return _use_poker_ghost_choice();
    if (a.op == "_cancel_poker_tool") return _cancel_poker_tool();
    // The second steps of the cell tools. A suit travels as id and a rank as index, matching
    // with_id and with_index in _refresh_poker_tool_actions; the target cell is not in the action
    // but in poker_tool_target_index.
    if (a.op == "_apply_poker_suit_choice") return _apply_poker_suit_choice(a.id);
    if (a.op == "_apply_poker_ghost_rank_choice") return _apply_poker_ghost_rank_choice(a.index);
    if (a.op == "_apply_poker_ghost_suit_choice") return _apply_poker_ghost_suit_choice(a.id);
    if (a.op == "_apply_poker_fake_rank") return _apply_poker_fake_rank(a.index);
    if (a.op == "_apply_poker_trim_item_choice") return _apply_poker_trim_item_choice(a.record);
    // A fusion needs two cards but an action has one record, so the button nests them under left
    // and right. Both keys must stay the same here and where the button is built.
    if (a.op == "_apply_poker_fusion_item_choice") {
        return _apply_poker_fusion_item_choice(jobject(a.record, "left"), jobject(a.record, "right"));
    }
    // rules_popup.cpp
    if (a.op == "_open_rules_popup") return _open_rules_popup();
    if (a.op == "_close_rules_popup") return _close_rules_popup();
    if (a.op == "_open_deck_popup") return _open_deck_popup();
    if (a.op == "_close_deck_popup") return _close_deck_popup();
    // progress_file.cpp, run_file.cpp
    if (a.op == "_buy_meta_upgrade") return _buy_meta_upgrade(a.record);
    if (a.op == "_continue_saved_game") return _continue_saved_game();
    // menu.cpp, training.cpp (the main menu's "_show_menu" is dispatched above)
    if (a.op == "_show_start_game_menu") return _show_start_game_menu();
    if (a.op == "_show_meta_upgrade_menu") return _show_meta_upgrade_menu();
    if (a.op == "_show_character_growth_menu") return _show_character_growth_menu();
    if (a.op == "_show_settings_menu") return _show_settings_menu();
    if (a.op == "_toggle_music_setting") return _toggle_music_setting();
    if (a.op == "_toggle_sfx_setting") return _toggle_sfx_setting();
    if (a.op == "_toggle_haptics_setting") return _toggle_haptics_setting();
    if (a.op == "_toggle_fast_story_default_setting") return _toggle_fast_story_default_setting();
    if (a.op == "_toggle_low_effects_setting") return _toggle_low_effects_setting();
    if (a.op == "_toggle_high_contrast_setting") return _toggle_high_contrast_setting();
    if (a.op == "_toggle_full_screen_setting") return _toggle_full_screen_setting();
    if (a.op == "_reset_onboarding_setting") return _reset_onboarding_setting();
    if (a.op == "_restore_default_settings") return _restore_default_settings();
    if (a.op == "_quit_game") return _quit_game();
    if (a.op == "_show_character_detail_menu") return _show_character_detail_menu(a.id);
    // Takes both the id and the record, so the button has to fill both. An op that matched none of
    // the names falls out below this line without any effect.
    if (a.op == "_buy_character_upgrade") return _buy_character_upgrade(a.id, a.record);
}

}  // namespace cindermoth
