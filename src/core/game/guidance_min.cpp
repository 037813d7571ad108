// The run-start resets of the event and story flows, the debtor's
// introduction that leads to the major talent, and the onboarding hooks of the
// round. The one-time guides and the onboarding tour are quiet here: the round
// only needs them not to get in the way.

#include <algorithm>

#include "core/data/characters.h"
#include "core/game/run_setup_entries.h"
#include "core/game/scratch_game.h"

namespace cindermoth {

void ScratchGame::_reset_event_flow() {
    event_seen_counts.clear();
    fixed_item_merchant_seen_rounds.clear();
    layer_contract_seen_rounds.clear();
    pending_linked_events.clear();
    between_round_event = Json::object();
    between_round_event_resolved = false;
    story_popup_seen_round = 0;
    regret_contract_last_round = -999;
    regret_contract_confirming_sale = false;
}

void ScratchGame::_reset_stranger_loan_story() {
    stranger_loan_active = false;
    stranger_loan_due_round = 0;
    stranger_loan_amount = 0;
    stranger_loan_name = "阿七";
}

void ScratchGame::_reset_tutorial_flow() {
    tutorial_seen.clear();
}

void ScratchGame::_reset_character_story_flow() {
    character_story_seen.clear();
    character_story_flags.clear();
    character_truth_score = 0;
}

namespace {
Look intro_button() {
    return run_setup::look("contract", "#fff4e2", 16, 54);
}
Look intro_choice_button() {
    return run_setup::look("contract", "#fff2dc", 13, 78);
}
constexpr const char* kIntroChoiceTitle = "开局抉择";
}  // namespace

void ScratchGame::_open_character_intro_popup(const Json& character) {
    const std::string id = jtext(character, "id");
    if (fast_story_mode) {
        _open_character_intro_choice_popup(id);
        return;
    }
    _fill_story_popup_direct(jtext(character, "name") + jtext(character, "role"),
                             catalogs::character_intro_story(id));
    ui.story_popup.actions.add(run_setup::button("听完，再做选择", intro_button(),
                                                 Action::with_id("_open_character_intro_choice_popup", id)));
    ui.story_popup.visible = true;
}

void ScratchGame::_open_character_intro_choice_popup(const std::string& character_id) {
    _fill_story_popup_direct(kIntroChoiceTitle, catalogs::character_intro_choice_prompt(character_id));
    for (const auto& choice : catalogs::character_intro_choices(character_id)) {
        ui.story_popup.actions.add(
            run_setup::button(jtext(choice, "text", "选择") + "\n" + jtext(choice, "result"),
                              intro_choice_button(), Action::with_record("_choose_character_intro", choice)));
    }
    ui.story_popup.visible = true;
}

void ScratchGame::_choose_character_intro(const Json& choice) {
    // Intro choices only ever grant: gold, extra debt and run-long levels (none
    // costs gold, so none is a paid talent stripped at the next stage).
    const Json effects = jobject(choice, "effects");
    gold = std::max<int64_t>(0, gold + jint(effects, "gold"));
    debt_extra += jint(effects, "debt_extra");
    const Json upgrades = jobject(effects, "upgrade");
    for (const auto& [id, level] : upgrades.items()) upgrade_levels[id] += as_int(level);
    _update_hud();
    _open_character_intro_result_popup(choice);
}

void ScratchGame::_open_character_intro_result_popup(const Json& choice) {
    if (fast_story_mode) {
        _show_major_talent_choice();
        return;
    }
    _fill_story_popup_direct(kIntroChoiceTitle,
                             jtext(choice, "after") + "\n\n效果：" + jtext(choice, "result"));
    ui.story_popup.actions.add(run_setup::button(
        "进入试炼", intro_button(), Action::with_record("_start_after_character_intro", choice)));
    ui.story_popup.visible = true;
}

void ScratchGame::_start_after_character_intro(const Json& /*choice*/) {
    _open_major_talent_intro_popup();
}

void ScratchGame::_open_major_talent_intro_popup() {
    if (fast_story_mode) {
        _show_major_talent_choice();
        return;
    }
    _fill_story_popup_direct("第一份命契", catalogs::major_talent_intro_story());
    ui.story_popup.actions.add(
        run_setup::button("查看开局命契", intro_button(), Action::of("_show_major_talent_choice")));
    ui.story_popup.visible = true;
}

bool ScratchGame::_open_tutorial_once(const std::string& id, const std::string& title,
                                      const std::string& body) {
    if (fast_story_mode || tutorial_seen.contains(id) || ui.story_popup.visible) return false;
    tutorial_seen.set(id, true);
    _fill_story_popup_direct(title, body);
    ui.story_popup.actions.add(run_setup::button("知道了", intro_button(), Action::of("_close_story_popup")));
    ui.story_popup.visible = true;
    return true;
}

// The one-time guides of the round and the onboarding tour come with their
// texts; until then these hooks show nothing.
void ScratchGame::_maybe_open_round_start_tutorial() {}
void ScratchGame::_maybe_start_onboarding_tutorial() {}
void ScratchGame::_maybe_open_cell_reveal_tutorial() {}
void ScratchGame::_maybe_open_onboarding_merchant_step() {}

bool ScratchGame::_is_onboarding_round() const {
    return !onboarding_tutorial_done && !fast_story_mode && game_mode == "scratch" && round_index == 1 &&
           completed_stage_count == 0;
}

void ScratchGame::_apply_onboarding_first_ticket() {
    if (!_is_onboarding_round()) return;
    // A first ticket that teaches: a pair to find, and a magnet to make another.
    constexpr int64_t kPreset[] = {1, 1, 3, 4, 5, 6};
    const std::size_t n = std::min(std::size(kPreset), cell_values.size());
    for (std::size_t i = 0; i < n; ++i) cell_values[i] = kPreset[i];
    if (item_inventory.get("pair_magnet") <= 0 && _can_receive_item("pair_magnet", 1)) {
        _add_item("pair_magnet", 1);
    }
}

void ScratchGame::_maybe_force_onboarding_reveal(int64_t index) {
    if (!_is_onboarding_round()) return;
    if (index < 0 || index >= _active_cell_count() || static_cast<std::size_t>(index) >= cell_values.size())
        return;
    const auto revealed = std::count(revealed_cells.begin(), revealed_cells.end(), true);
    if (revealed < 2) cell_values[static_cast<std::size_t>(index)] = 1;
}

}  // namespace cindermoth
