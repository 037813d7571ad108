#include "core/game/scratch_game.h"

namespace cindermoth {

// Every button of every screen lands here with the action its entry carries.
// Each area adds the operations it offers; an unknown name does nothing.
void ScratchGame::press(const Action& pressed) {
    // A copy: the action usually lives in an entry of a column that the
    // handler itself clears and refills (a popup replacing its own buttons).
    const Action a = pressed;
    if (a.op.empty()) return;
    // (areas add their dispatch lines below, grouped by file)
    // run_start.cpp, ticket.cpp, characters.cpp, major_talents.cpp, guidance_min.cpp
    if (a.op == "_start_game") return _start_game(a.id);
    if (a.op == "_enable_fast_story_mode") return _enable_fast_story_mode();
    if (a.op == "_close_story_popup") return _close_story_popup();
    if (a.op == "_on_cell_pressed") return _on_cell_pressed(a.index);
    if (a.op == "_on_reroll_pressed") return _on_reroll_pressed();
    if (a.op == "_select_character") return _select_character(a.record);
    if (a.op == "_show_major_talent_choice") return _show_major_talent_choice();
    if (a.op == "_select_major_talent") return _select_major_talent(a.record);
    if (a.op == "_open_character_intro_choice_popup") return _open_character_intro_choice_popup(a.id);
    if (a.op == "_choose_character_intro") return _choose_character_intro(a.record);
    if (a.op == "_start_after_character_intro") return _start_after_character_intro(a.record);
    // settlement.cpp, stage.cpp, loans_min.cpp
    if (a.op == "_on_collect_pressed") return _on_collect_pressed();
    if (a.op == "_next_round") return _next_round();
    if (a.op == "_cash_out_current_run") return _cash_out_current_run();
    if (a.op == "_show_stage_reward_shop") return _show_stage_reward_shop();
    if (a.op == "_open_stage_reward_popup") return _open_stage_reward_popup();
    if (a.op == "_buy_stage_reward") return _buy_stage_reward(a.record);
    if (a.op == "_finish_stage_reward_shop") return _finish_stage_reward_shop();
    if (a.op == "_accept_loan_offer") return _accept_loan_offer(a.index);
    if (a.op == "_confirm_regret_contract_sale") return _confirm_regret_contract_sale();
    if (a.op == "_use_regret_contract") return _use_regret_contract();
    // rest.cpp, items.cpp, story.cpp, status_popup.cpp
    if (a.op == "_open_talent_choices") return _open_talent_choices();
    if (a.op == "_apply_talent") return _apply_talent(a.record);
    if (a.op == "_use_item") return _use_item(a.id);
    if (a.op == "_open_bag_popup") return _open_bag_popup();
    if (a.op == "_open_discard_item_confirm") return _open_discard_item_confirm(a.id);
    if (a.op == "_discard_item") return _discard_item(a.id);
    if (a.op == "_story_popup_next_page") return _story_popup_next_page();
    if (a.op == "_story_popup_previous_page") return _story_popup_previous_page();
    if (a.op == "_story_popup_skip_text") return _story_popup_skip_text();
    if (a.op == "_close_status_popup") return _close_status_popup();
    if (a.op == "_show_status_detail") return _show_status_detail(jtext(a.record, "title"), jtext(a.record, "body"));
    if (a.op == "_open_current_talents_popup") return _open_current_talents_popup();
    // progress_file.cpp, run_file.cpp
    if (a.op == "_buy_meta_upgrade") return _buy_meta_upgrade(a.record);
    if (a.op == "_continue_saved_game") return _continue_saved_game();
}

}  // namespace cindermoth
