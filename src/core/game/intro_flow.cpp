// The debtor's introduction between the character choice and the major
// talent: the story, the opening choice and its outcome, then the merchant's
// word on the opening contracts. Every step fills the story popup directly and
// moves on only through its buttons; fast story keeps just the choice.

#include "core/data/characters.h"
#include "core/ui/entries.h"
#include "core/game/scratch_game.h"

namespace cindermoth {

namespace {
Look intro_button() {
    return entries::look("contract", "#fff4e2", 16, 54);
}
Look intro_choice_button() {
    return entries::look("contract", "#fff2dc", 13, 78);
}
constexpr const char* kOpeningChoiceTitle = "开局抉择";
constexpr const char* kFirstContractTitle = "第一份命契";
}  // namespace

std::string ScratchGame::_character_intro_text(const std::string& character_id) const {
    return catalogs::character_intro_text(character_id, _merchant_opening_line());
}

std::string ScratchGame::_character_intro_choice_prompt(const std::string& character_id) const {
    return catalogs::character_intro_choice_prompt(character_id);
}

std::vector<Json> ScratchGame::_character_intro_choices(const std::string& character_id) const {
    return catalogs::character_intro_choices(character_id);
}

void ScratchGame::_open_character_intro_popup(const Json& character) {
    const std::string id = jtext(character, "id");
    if (fast_story_mode) {
        _open_character_intro_choice_popup(id);
        return;
    }
    _fill_story_popup_direct(jtext(character, "name") + jtext(character, "role"), _character_intro_text(id));
    ui.story_popup.actions.add(entries::button("听完，再做选择", intro_button(),
                                                 Action::with_id("_open_character_intro_choice_popup", id)));
    ui.story_popup.visible = true;
}

void ScratchGame::_open_character_intro_choice_popup(const std::string& character_id) {
    _fill_story_popup_direct(kOpeningChoiceTitle, _character_intro_choice_prompt(character_id));
    for (const auto& choice : _character_intro_choices(character_id)) {
        Entry button = entries::button(jtext(choice, "text", "选择") + "\n" + jtext(choice, "result"),
                                         intro_choice_button(), Action::with_record("_choose_character_intro", choice));
        button.enabled = _can_apply_event_choice(choice);
        ui.story_popup.actions.add(std::move(button));
    }
    ui.story_popup.visible = true;
}

void ScratchGame::_choose_character_intro(const Json& choice) {
    // The same effects as an event choice; no intro choice costs gold, so
    // none of its levels counts as a paid talent that a new stage takes away.
    _apply_between_round_event_effects(choice);
    _open_character_intro_result_popup(choice);
}

void ScratchGame::_open_character_intro_result_popup(const Json& choice) {
    if (fast_story_mode) {
        _show_major_talent_choice();
        return;
    }
    _fill_story_popup_direct(kOpeningChoiceTitle, jtext(choice, "after") + "\n\n效果：" + jtext(choice, "result"));
    ui.story_popup.actions.add(entries::button("进入试炼", intro_button(),
                                                 Action::with_record("_start_after_character_intro", choice)));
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
    _fill_story_popup_direct(kFirstContractTitle, catalogs::major_talent_intro_story());
    ui.story_popup.actions.add(
        entries::button("查看开局命契", intro_button(), Action::of("_show_major_talent_choice")));
    ui.story_popup.visible = true;
}

}  // namespace cindermoth
