// The one strong opening talent of a run: four offers drawn once per run, the
// choice screen, signing, and the stage round limit it can stretch.

#include "core/data/major_talents.h"

#include <algorithm>

#include "core/ui/entries.h"
#include "core/game/scratch_game.h"
#include "core/platform/global_random.h"
#include "core/platform/utf8.h"

namespace cindermoth {

const std::vector<Json>& ScratchGame::_major_talent_catalog() const {
    return catalogs::major_talent_catalog();
}

const std::vector<Json>& ScratchGame::_major_talent_options() {
    // Drawn once per run, so showing the choice again shows the same four. The
    // global source shuffles, so a run seed does not fix the offers.
    if (!major_talent_options.empty()) return major_talent_options;
    std::vector<Json> catalog = _major_talent_catalog();
    global_shuffle(catalog);
    const std::size_t n = std::min<std::size_t>(4, catalog.size());
    major_talent_options.assign(catalog.begin(), catalog.begin() + static_cast<std::ptrdiff_t>(n));
    return major_talent_options;
}

void ScratchGame::_show_major_talent_choice() {
    _close_story_popup();
    _set_title_visible(false);
    choosing_major_talent = true;
    shop_active = true;
    round_resolved = false;
    _set_play_ui_visible(false);
    ui.shop_panel.visible = true;

    ui.result_label.text = "选择一个强力开局天赋";
    _set_log("开局天赋只能选一个，会决定本局的主要打法");

    ui.shop_options.clear();
    ui.shop_options.add(entries::label("强力开局天赋", "#f4d47a", 22));
    if (!selected_character_id.empty()) {
        ui.shop_options.add(
            entries::label(utf8::format("已选择%s", _selected_character_name().c_str()), "#f6e7a8", 15));
    }
    ui.shop_options.add(
        entries::label("本局随机出现4份命契，只能签下一份。签完后才会进入游玩界面。", "#b9afc8", 14));
    const Look style = entries::look("contract", "#fff4ff", 12, 76);
    for (const auto& talent : _major_talent_options()) {
        ui.shop_options.add(entries::button(jtext(talent, "name") + "\n" + jtext(talent, "desc"), style,
                                              Action::with_record("_select_major_talent", talent)));
    }
}

void ScratchGame::_select_major_talent(const Json& talent) {
    // Only from the choice screen: a stale press mid-run would add the effects
    // again and deal the open round anew.
    if (!choosing_major_talent) return;
    major_talent_id = jtext(talent, "id");
    _apply_major_talent(talent);
    choosing_major_talent = false;
    shop_active = false;
    ui.shop_panel.visible = false;
    // The choice screens keep the door hidden so no half-chosen run is left
    // behind; once the first round is dealt (and saved) the player may leave
    // for the menu and come back, as on every later stage and after a resume.
    ui.new_game_button.visible = true;
    _start_round();
    _set_log(utf8::format("%s\n已选择开局天赋%s。通关每个小关后，可以继续选择弱一些的小天赋",
                          _selected_character_start_line().c_str(), jtext(talent, "name").c_str()));
}

void ScratchGame::_apply_major_talent(const Json& talent) {
    const Json effects = jobject(talent, "effects");
    for (const auto& [id, level] : effects.items()) upgrade_levels[id] += as_int(level);
    const int64_t steady = upgrade_levels.get("steady_start");
    if (steady > 0) gold += 15 * steady;
    run_round_limit = _stage_round_limit();
}

int64_t ScratchGame::_stage_round_limit() const {
    const int64_t base = game_mode == "mahjong" ? 30 : MAX_ROUNDS;
    return base + 5 * upgrade_levels.get("extra_stage_rounds") + 2 * _meta_level("stage_extension");
}

}  // namespace cindermoth
