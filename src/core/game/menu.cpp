// The screens between runs: the main menu, the difficulty list, the
// meta-upgrade book, the character list and the settings. Every screen is
// drawn into the one menu column, rebuilt from the run state each time it is
// shown, so a screen never shows a stale level, price or setting.

#include "core/game/scratch_game.h"
#include "core/platform/utf8.h"
#include "core/ui/entries.h"

namespace cindermoth {

namespace {

// The menu palette: gold headings, pale ink for the explanations.
constexpr const char* kHeadingColor = "#f4d47a";
constexpr const char* kNoteColor = "#d8c8a8";
constexpr const char* kButtonFont = "#fff1c8";
// For the entries of the list screens, which carry a title and an explanation; the main menu's
// large rows use the button colour above.
constexpr const char* kEntryFont = "#fff8e8";

// The %lld format needs exactly long long, and int64_t is plain long on some platforms.
long long ll(int64_t v) { return static_cast<long long>(v); }

}  // namespace

// ---- Builders -------------------------------------------------------------------

void ScratchGame::_clear_menu_options() { ui.menu_options.clear(); }

// The common builder for every button on these screens. It leaves the enabled flag at its default,
// so a caller that wants a dead row must clear it on the returned entry before adding it.
Entry ScratchGame::_menu_action_button(const std::string& caption, int64_t min_height, Action action,
                                       const std::string& bg, const std::string& border, const std::string& font,
                                       int64_t font_size) const {
    Entry e;
    e.kind = EntryKind::Button;
    e.text = caption;
    e.look.style = "contract";
    e.look.bg = bg;
    e.look.border = border;
    e.look.font_color = font;
    e.look.font_size = font_size;
    e.look.min_height = min_height;
    e.action = std::move(action);
    return e;
}

// Size comes before colour here, the reverse of the helper it calls.
Entry ScratchGame::_menu_label(const std::string& text, int64_t font_size, const std::string& color) const {
    return entries::label(text, color, font_size);
}

namespace {

// The way out that closes each list screen. Going through the main menu's own function also resets
// the choice flags and redraws the points and the resume row.
Entry back_to_main_menu(const ScratchGame& game) {
    return game._menu_action_button("返回主菜单", 50, Action::of("_show_menu"), "#2a1d18", "#9b764c", "#efe8fa", 16);
}

}  // namespace

// ---- Main menu --------------------------------------------------------------------

void ScratchGame::_show_menu() {
    _start_menu_music();
    // Leaving a choice half made must end it. The talent press is accepted only while its flag is
    // set, so clearing the flag here makes a late press do nothing.
    choosing_character = false;
    choosing_major_talent = false;
    // The talent screen names the chosen character whenever this id is filled, so an old choice
    // must not linger.
    selected_character_id.clear();

    _set_title_visible(true);
    _close_all_popups();
    ui.game_root.visible = false;
    // The other screens here only refill the menu column and do not touch these two visibility
    // flags, so they count on the menu being up already.
    ui.menu_panel.visible = true;
    _clear_menu_options();

    ui.menu_options.add(_menu_label("命契工坊", 22, kHeadingColor));
    ui.menu_options.add(_menu_label(utf8::format("命运碎片 %lld  | 已解锁难度：%s", ll(meta_points),
                                                 _highest_unlocked_difficulty_name().c_str()),
                                    13, kNoteColor));

    // Nothing is written here: a run left through "回到门口" stays in the run
    // file exactly as it was last saved.
    if (_has_run_save()) {
        // Present only while a run file exists; without one the rows below move up a place.
        ui.menu_options.add(_menu_action_button("续局", 52, Action::of("_continue_saved_game"), "#2a1d18",
                                                "#9b764c", kButtonFont, 18));
    }
    // Opens the difficulty list and starts nothing yet; the run begins when a difficulty is
    // pressed there.
    ui.menu_options.add(
        _menu_action_button("入局", 52, Action::of("_show_start_game_menu"), "#2a1d18", "#9b764c", kButtonFont, 18));
    ui.menu_options.add(_menu_action_button("命契簿", 52, Action::of("_show_meta_upgrade_menu"), "#2a1d18",
                                            "#9b764c", kButtonFont, 18));
    ui.menu_options.add(_menu_action_button("契客录", 52, Action::of("_show_character_growth_menu"), "#2a1d18",
                                            "#9b764c", kButtonFont, 18));
    ui.menu_options.add(_menu_action_button("灯火与声音", 52, Action::of("_show_settings_menu"), "#2a1d18",
                                            "#9b764c", kButtonFont, 18));
    ui.menu_options.add(
        _menu_action_button("离席", 48, Action::of("_quit_game"), "#2a1d18", "#9b764c", "#efe8fa", 16));
}

// ---- Difficulty menu -------------------------------------------------------------

void ScratchGame::_show_start_game_menu() {
    // Each screen empties the shared column before adding its rows, otherwise they would pile up
    // under those of the screen before.
    _clear_menu_options();
    ui.menu_options.add(_menu_label("开始游戏", 22, kHeadingColor));
    ui.menu_options.add(_menu_label(
        "默认从最低难度开始。完整打通数字、符纹、方纹三张地图后，解锁下一档难度。", 14, kNoteColor));

    // The rows follow the order list, and each difficulty is checked for its own lock, so locked
    // ones stay in view at their place.
    for (const std::string& id : _difficulty_order()) {
        const Json record = _difficulty_config(id);
        const std::string name = jtext(record, "name");
        if (_is_difficulty_unlocked(id)) {
            // Only the id travels with the press, not the record that was used to draw the row.
            ui.menu_options.add(_menu_action_button(utf8::format("%s\n%s", name.c_str(), jtext(record, "desc").c_str()),
                                                    76, Action::with_id("_start_game", id), "#2a1d18", "#9b764c",
                                                    kEntryFont, 15));
        } else {
            // A locked row shows how to unlock it in place of its description. It has no action
            // and is disabled as well, so there is nothing to call even if a press reaches it.
            Entry locked = _menu_action_button(
                utf8::format("%s（未解锁）\n%s", name.c_str(), _difficulty_unlock_hint(id).c_str()), 76,
                Action::none(), "#2a1d18", "#9b764c", kEntryFont, 15);
            locked.enabled = false;
            ui.menu_options.add(std::move(locked));
        }
    }
    ui.menu_options.add(back_to_main_menu(*this));
}

// ---- Meta-upgrade book ------------------------------------------------------------

void ScratchGame::_show_meta_upgrade_menu() {
    _clear_menu_options();
    ui.menu_options.add(_menu_label("天赋升级", 22, kHeadingColor));
    ui.menu_options.add(_menu_label(utf8::format("命运碎片%lld", ll(meta_points)), 18, kButtonFont));
    ui.menu_options.add(_menu_label("失败也会获得碎片，回头变强再挑战。", 14, kNoteColor));

    // An upgrade is drawn in one of three ways: full, without a price; affordable; or too dear,
    // with the price shown but the button off.
    for (const Json& upgrade : _meta_catalog()) {
        const std::string name = jtext(upgrade, "name");
        const std::string desc = jtext(upgrade, "desc");
        const int64_t level = _meta_level(jtext(upgrade, "id"));
        const int64_t max_level = jint(upgrade, "max");
        // Not a test for equality, so a stored level above the maximum, such as 6 of 5, still
        // counts as full and is not offered again.
        if (level >= max_level) {
            Entry full = _menu_action_button(
                utf8::format("%s  Lv.%lld/%lld\n%s", name.c_str(), ll(level), ll(max_level), desc.c_str()), 72,
                Action::none(), "#2a1d18", "#9b764c", kEntryFont, 14);
            full.enabled = false;
            ui.menu_options.add(std::move(full));
            continue;
        }
        // Asked only below the maximum, since the full rows have already left the loop.
        const int64_t price = _meta_cost(upgrade);
        // The whole catalog record travels with the press, unlike the difficulty rows, which send
        // an id.
        Entry offer = _menu_action_button(utf8::format("%s  Lv.%lld/%lld  花费%lld\n%s", name.c_str(), ll(level),
                                                       ll(max_level), ll(price), desc.c_str()),
                                          72, Action::with_record("_buy_meta_upgrade", upgrade), "#2a1d18",
                                          "#9b764c", kEntryFont, 14);
        // Having exactly the price is enough: with 30 points a price of 30 is open and 31 is not.
        // The flag is fixed when the row is built, so a change in points needs a redraw to show.
        offer.enabled = meta_points >= price;
        ui.menu_options.add(std::move(offer));
    }
    ui.menu_options.add(back_to_main_menu(*this));
}

// ---- Character list ---------------------------------------------------------------

void ScratchGame::_show_character_growth_menu() {
    _clear_menu_options();
    ui.menu_options.add(_menu_label("人物培养", 22, kHeadingColor));
    ui.menu_options.add(_menu_label(
        "使用某个角色完整通关后，该角色获得2点专属天赋点。专属点只能强化对应角色。", 14, kNoteColor));

    // Every character in the catalog gets a row that leads to a detail screen; nothing is bought
    // or changed from this list.
    for (const Json& character : _character_catalog()) {
        const std::string id = jtext(character, "id");
        // Name and role are printed with nothing between them, so a separator has to come from the
        // catalog text. The numbers are the points held, then the levels trained out of the cap.
        // Temporary strings behind c_str() live until the whole statement ends, so they outlast
        // the formatting.
        const std::string caption = utf8::format(
            "%s%s\n专属点：%lld    已培养：%lld/%lld\n%s\n%s", jtext(character, "name").c_str(),
            jtext(character, "role").c_str(), ll(_character_points(id)), ll(_character_total_upgrade_level(id)),
            ll(_character_total_upgrade_cap(id)), _character_growth_theme(id).c_str(),
            jtext(character, "intro").c_str());
        // The caption has four lines against two for a difficulty, hence the taller row and
        // smaller font.
        ui.menu_options.add(_menu_action_button(caption, 132, Action::with_id("_show_character_detail_menu", id),
                                                "#2a1d18", "#9b764c", kEntryFont, 13));
    }
    ui.menu_options.add(back_to_main_menu(*this));
}

// ---- Settings ---------------------------------------------------------------------

std::string ScratchGame::_settings_on_off(bool value) { return value ? "开" : "关"; }

// The value follows the title after two spaces, and the description goes on its own line. An empty
// value leaves out the spaces too, which suits rows that do something instead of showing a state.
Entry ScratchGame::_settings_option_button(const std::string& title, const std::string& value,
                                           const std::string& desc, Action action) const {
    std::string caption = title;
    if (!value.empty()) caption += "  " + value;
    caption += "\n" + desc;
    return _menu_action_button(caption, 62, std::move(action), "#2a1d18", "#9b764c", kEntryFont, 14);
}

// Each caption is read from the current fields while the row is built, so a toggle must change its
// field first and then have this screen drawn again.
void ScratchGame::_show_settings_menu() {
    _clear_menu_options();
    ui.menu_options.add(_menu_label("灯火与声音", 22, kHeadingColor));
    ui.menu_options.add(_menu_label("偏好会自动保存", 13, kNoteColor));

    ui.menu_options.add(_settings_option_button("灯火", _settings_on_off(settings_music_enabled), "背景音乐与气氛声",
                                                Action::of("_toggle_music_setting")));
    ui.menu_options.add(_settings_option_button("声响", _settings_on_off(settings_sfx_enabled),
                                                "按钮、揭契、结算与事件音效", Action::of("_toggle_sfx_setting")));
    ui.menu_options.add(_settings_option_button("触感", _settings_on_off(settings_haptics_enabled),
                                                "移动设备轻震反馈", Action::of("_toggle_haptics_setting")));
    // This row and the effects row below name a mode instead of on or off. In both, true is the
    // reduced form: the short story, the power-saving effects.
    ui.menu_options.add(_settings_option_button("剧情", settings_fast_story_default ? "精简" : "完整",
                                                "新开局默认剧情节奏",
                                                Action::of("_toggle_fast_story_default_setting")));
    ui.menu_options.add(_settings_option_button("画面特效", settings_low_effects ? "省电" : "完整",
                                                "漂字、缩放和粒子反馈", Action::of("_toggle_low_effects_setting")));
    ui.menu_options.add(_settings_option_button("文字对比", _settings_on_off(settings_high_contrast),
                                                "加深背景并提亮文字", Action::of("_toggle_high_contrast_setting")));
    ui.menu_options.add(_settings_option_button("全屏", _settings_on_off(window_full_screen), "铺满屏幕，F11 亦可切换",
                                                Action::of("_toggle_full_screen_setting")));
    ui.menu_options.add(
        _settings_option_button("重看引导", "", "重新显示基础教学", Action::of("_reset_onboarding_setting")));
    ui.menu_options.add(
        _settings_option_button("还原默认", "", "恢复默认灯火与显示偏好", Action::of("_restore_default_settings")));
    ui.menu_options.add(back_to_main_menu(*this));
}

// The shared last step of the settings kept in the progress file. Callers change their fields
// before calling it, because it saves and applies whatever the fields hold at that moment.
void ScratchGame::_refresh_settings_menu() {
    // The file first: a setting the player saw change must survive a crash
    // right after.
    _save_progress();
    _apply_audio_settings();
    _apply_visual_settings();
    // Drawn last, so the rebuilt captions show the values just saved and applied.
    _show_settings_menu();
}

void ScratchGame::_toggle_music_setting() {
    settings_music_enabled = !settings_music_enabled;
    _refresh_settings_menu();
}

void ScratchGame::_toggle_sfx_setting() {
    settings_sfx_enabled = !settings_sfx_enabled;
    _refresh_settings_menu();
}

void ScratchGame::_toggle_haptics_setting() {
    settings_haptics_enabled = !settings_haptics_enabled;
    // After the switch, so only turning haptics on is felt.
    _play_haptic(24);
    _refresh_settings_menu();
}

void ScratchGame::_toggle_fast_story_default_setting() {
    settings_fast_story_default = !settings_fast_story_default;
    // The mode in force follows the new default at once, so the two agree after every press.
    fast_story_mode = settings_fast_story_default;
    _refresh_settings_menu();
}

void ScratchGame::_toggle_low_effects_setting() {
    settings_low_effects = !settings_low_effects;
    _refresh_settings_menu();
}

void ScratchGame::_toggle_high_contrast_setting() {
    settings_high_contrast = !settings_high_contrast;
    _refresh_settings_menu();
}

// The window's state, not a preference: the progress file is left alone and
// the front end makes the switch when it draws the flag.
void ScratchGame::_toggle_full_screen_setting() {
    // Only the flag and the caption change here, so this toggle skips the shared refresh and with
    // it the save and the audio and visual steps.
    window_full_screen = !window_full_screen;
    _show_settings_menu();
}

void ScratchGame::_reset_onboarding_setting() {
    // A saved run keeps its own record of shown tutorials (the run file
    // restores it); this only makes the next new run teach again.
    onboarding_tutorial_done = false;
    // The set of tutorials seen is emptied together with the done flag, and the refresh then saves
    // both.
    tutorial_seen.clear();
    _refresh_settings_menu();
}

// All fields are set before the single refresh, so the defaults are saved, applied and drawn once
// and no half-restored mix is written. Full screen and the tutorial record are not touched.
void ScratchGame::_restore_default_settings() {
    settings_music_enabled = true;
    settings_sfx_enabled = true;
    settings_haptics_enabled = true;
    settings_fast_story_default = false;
    settings_low_effects = false;
    settings_high_contrast = false;
    // Reset along with its default, as the story toggle does; otherwise the old pace would stay in
    // force beside a row that shows the full story.
    fast_story_mode = false;
    _refresh_settings_menu();
}

// ---- Quitting ---------------------------------------------------------------------

void ScratchGame::_quit_game() {
    // Nothing to write: the progress file is current after every change and
    // the run file holds the run as of its last save point.
    ui.quit_requested = true;
}

}  // namespace cindermoth
