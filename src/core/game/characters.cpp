// The debtor a run is played as: the choice screen right after run start,
// the selection, the trait added to the run, and the lookups other screens use.

#include "core/data/characters.h"

#include "core/ui/entries.h"
#include "core/game/scratch_game.h"
#include "core/platform/utf8.h"

namespace cindermoth {

const std::vector<Json>& ScratchGame::_character_catalog() const {
    return catalogs::character_catalog();
}

// Scans the catalog in order and returns the first match by value. An unknown id gives an empty
// object, which callers can test with empty().
Json ScratchGame::_character_by_id(std::string_view id) const {
    for (auto& record : _character_catalog()) {
        if (jtext(record, "id") == id) return record;
    }
    return Json::object();
}

void ScratchGame::_show_character_choice() {
    _set_title_visible(false);
    // This flag is what lets _select_character act, so the buttons built below do nothing unless
    // it is set.
    choosing_character = true;
    choosing_major_talent = false;
    shop_active = true;
    round_resolved = false;

    _set_play_ui_visible(false);
    ui.shop_panel.visible = true;

    ui.result_label.text = "选择一个入契者";
    _set_log("每个角色都有自己的打法，也会在后续解锁个人剧情");

    // The options list belongs to the shared shop panel; without clearing it, rows from an earlier
    // screen would stay above the choices.
    ui.shop_options.clear();
    ui.shop_options.add(entries::label("命契工坊：入场", "#f4d47a", 22));
    ui.shop_options.add(entries::label(
        "烛河城子时，收到黑券的人会被带到命契工坊。命契工坊送出第一份命契，陆铁算盘收购未揭完的契。",
        "#b9afc8", 14));
    ui.shop_options.add(entries::label("他们不是来发财的，是来把自己的命赎回去。", "#b9afc8", 14));
    for (const auto& character : _character_catalog()) {
        const std::string text =
            utf8::format("%s%s\n入契缘由：%s\n命契工坊传闻：%s\n天赋：%s", jtext(character, "name").c_str(),
                         jtext(character, "role").c_str(), jtext(character, "debt").c_str(),
                         jtext(character, "rumor").c_str(), jtext(character, "talent").c_str());
        // Size and text colour are the same for all cards; background and border come from the
        // character's own record.
        Look style = entries::look("flat", "#fff4e2", 13, 112);
        style.bg = jtext(character, "bg");
        style.border = jtext(character, "border");
        // The button carries the whole record, so the press needs no second lookup by id.
        ui.shop_options.add(
            entries::button(text, style, Action::with_record("_select_character", character)));
    }
}

void ScratchGame::_select_character(const Json& character) {
    // Only from the choice screen: a stale press later in the run would add
    // the trait a second time.
    if (!choosing_character) return;
    selected_character_id = jtext(character, "id");
    _apply_character_trait(character);
    choosing_character = false;
    choosing_major_talent = false;
    // The shop state stays on while its panel is hidden, so the run still counts as being between
    // rounds while the intro popup is open.
    shop_active = true;
    ui.shop_panel.visible = false;
    ui.new_game_button.visible = false;
    _open_character_intro_popup(character);
    _set_log(utf8::format("请完成%s的开场选择", jtext(character, "name").c_str()));
}

// Everything here is added to what the run already has: an effect of 1 on a talent at level 2
// gives level 3. Running it twice therefore doubles the trait.
void ScratchGame::_apply_character_trait(const Json& character) {
    // Kept in a named local because the loop walks a view of it; calling items() on the temporary
    // itself would leave the loop reading a destroyed object.
    const Json effects = jobject(character, "effects");
    for (const auto& [id, level] : effects.items()) upgrade_levels[id] += as_int(level);
    _apply_character_growth_effects(jtext(character, "id"));
    gold += jint(character, "gold_bonus");
    debt_extra += jint(character, "debt_bonus");
}

Json ScratchGame::_selected_character() const {
    return _character_by_id(selected_character_id);
}

std::string ScratchGame::_selected_character_name() const {
    const Json character = _selected_character();
    // Covers both a run without a selection and an id the catalog does not know, so the name is
    // never built from an empty record.
    if (selected_character_id.empty() || character.empty()) return "无名入场";
    return jtext(character, "name") + jtext(character, "role");
}

std::string ScratchGame::_selected_character_start_line() const {
    return catalogs::selected_character_start_line(selected_character_id);
}

}  // namespace cindermoth
