// The table's feedback: music loops and cues, sound cues, vibration, and the
// short visual effects. Each operation checks its own setting and leaves an
// event in ui.feedback for the front end to play. Pitches and chip shapes are
// drawn here, from the run's rng, so that a seed reproduces a whole run
// whatever the front end does; a cue or burst that is skipped draws nothing.

#include <string>

#include "core/game/scratch_game.h"
#include "core/platform/utf8.h"
#include "core/ui/audio_assets.h"
#include "core/ui/colors.h"

namespace cindermoth {

namespace {

double asset_volume_db(std::string_view key) {
    const AudioAsset* asset = find_audio_asset(key);
    return asset != nullptr ? asset->volume_db : 0.0;
}

FeedbackEvent event(std::string kind, std::string name) {
    FeedbackEvent e;
    e.kind = std::move(kind);
    e.name = std::move(name);
    return e;
}

std::string cell_target(int64_t index) { return "cell:" + std::to_string(index); }

}  // namespace

// ---- Audio ----------------------------------------------------------------------

void ScratchGame::_setup_audio(const OrderedMap<bool>& loaded) {
    loaded_assets = loaded;
    menu_music_loop = std::string(MUSIC_MENU_STREAM);
}

bool ScratchGame::_audio_asset_loaded(std::string_view key) const {
    if (find_audio_asset(key) == nullptr) return false;
    return loaded_assets.get(key, true);
}

void ScratchGame::_start_menu_music() {
    _switch_loop_music(menu_music_loop.empty() ? std::string(MUSIC_MENU_STREAM) : menu_music_loop, "menu",
                       MUSIC_MENU_VOLUME_DB);
}

void ScratchGame::_start_table_music() {
    _switch_loop_music(std::string(MUSIC_TABLE_STREAM), "table", MUSIC_TABLE_VOLUME_DB);
}

void ScratchGame::_switch_loop_music(const std::string& stream, const std::string& mode, double volume_db) {
    if (!_audio_asset_loaded(stream)) return;
    // The mode and stream are recorded even with music off, so turning music
    // on later plays the loop of the screen the player is on.
    if (mode != current_music_mode || stream != music_player_stream) {
        music_player_stream = stream;
        current_music_mode = mode;
    }
    if (!settings_music_enabled) {
        ui.feedback.push_back(event("music", "stop"));
        return;
    }
    // The front end swaps the stream only when it differs, so a loop that
    // already plays the right stream keeps playing and only changes volume.
    FeedbackEvent e = event("music", mode);
    e.text = stream;
    e.value = volume_db;
    e.volume_db = volume_db;
    ui.feedback.push_back(std::move(e));
}

double ScratchGame::_current_music_volume_db() const {
    return current_music_mode == "menu" ? MUSIC_MENU_VOLUME_DB : MUSIC_TABLE_VOLUME_DB;
}

void ScratchGame::_apply_audio_settings() {
    if (!settings_music_enabled) {
        ui.feedback.push_back(event("music", "stop"));
        return;
    }
    if (current_music_mode == "table") {
        _start_table_music();
    } else {
        _start_menu_music();
    }
}

void ScratchGame::_play_music_cue(const std::string& name, double pitch_spread) {
    // With music off a cue neither plays nor ducks, and draws nothing.
    if (!settings_music_enabled || !_audio_asset_loaded(name)) return;
    if (!music_player_stream.empty() && _audio_asset_loaded(music_player_stream)) {
        FeedbackEvent duck = event("music_duck", music_player_stream);
        duck.value = MUSIC_DUCK_DB;
        duck.volume_db = _current_music_volume_db();
        duck.duration = MUSIC_DUCK_RETURN_SECONDS;
        ui.feedback.push_back(std::move(duck));
    }
    FeedbackEvent e = event("music_cue", name);
    e.value = rng.randf_range(1.0 - pitch_spread, 1.0 + pitch_spread);
    e.volume_db = asset_volume_db(name);
    ui.feedback.push_back(std::move(e));
}

void ScratchGame::_play_sfx(const std::string& cue, double pitch_spread) {
    if (!settings_sfx_enabled || !_audio_asset_loaded(cue)) return;
    FeedbackEvent e = event("sfx", cue);
    e.value = rng.randf_range(1.0 - pitch_spread, 1.0 + pitch_spread);
    e.volume_db = asset_volume_db(cue);
    ui.feedback.push_back(std::move(e));
}

// ---- Haptics --------------------------------------------------------------------

void ScratchGame::_play_haptic(int64_t duration_ms) {
    if (!settings_haptics_enabled || duration_ms <= 0) return;
    FeedbackEvent e = event("vibrate", "");
    e.value = static_cast<double>(duration_ms);
    ui.feedback.push_back(std::move(e));
}

// ---- Visual effects -------------------------------------------------------------

bool ScratchGame::_control_on_screen(const std::string& target) const {
    if (!ui.game_root.visible) return false;
    if (target == "board_panel") return ui.board_panel.visible;
    if (target == "result_panel") return ui.result_panel.visible;
    if (target == "collect_button") return ui.action_row.visible && ui.collect_button.visible;
    if (target == "reroll_button") return ui.action_row.visible && ui.reroll_button.visible;
    if (target.starts_with("cell:")) {
        if (!ui.board_panel.visible) return false;
        const std::string digits = target.substr(5);
        if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        const auto index = static_cast<std::size_t>(std::stoi(digits));
        return index < ui.cells.size() && ui.cells[index].visible;
    }
    return false;
}

void ScratchGame::_pulse_control(const std::string& target, double factor) {
    // A pulse draws nothing, so whether its control is on screen is left to
    // the front end, which sees the real widget when it plays the event.
    if (settings_low_effects) return;
    FeedbackEvent e = event("pulse", target);
    e.value = factor;
    ui.feedback.push_back(std::move(e));
}

void ScratchGame::_emit_float_text(const std::string& text, const std::string& target, const std::string& color,
                                   int64_t font_size) {
    if (settings_low_effects || text.empty()) return;
    FeedbackEvent e = event("float_text", target);
    e.text = text;
    e.value = static_cast<double>(font_size);
    e.color = color;
    ui.feedback.push_back(std::move(e));
}

void ScratchGame::_emit_scratch_particles(const std::string& target) {
    if (settings_low_effects || !_control_on_screen(target)) return;
    int64_t index = -1;
    if (target.starts_with("cell:")) index = std::stoi(target.substr(5));
    for (int chip = 0; chip < 9; ++chip) {
        FeedbackEvent e = event("chip", target);
        e.index = index;
        e.color = "#dbb87a";  // RGB (0.86, 0.72, 0.48); the alpha is the chip's own
        // Ten draws per chip, in this order: a seed reproduces the run only
        // if every burst consumes rng the same way.
        e.alpha = rng.randf_range(0.48, 0.82);
        e.size = rng.randf_range(3.0, 7.0);
        e.height_factor = rng.randf_range(0.55, 1.15);
        e.x = rng.randf_range(-16.0, 16.0);
        e.y = rng.randf_range(-10.0, 10.0);
        e.rotation = rng.randf_range(-0.7, 0.7);
        e.drift_x = rng.randf_range(-34.0, 34.0);
        e.drift_y = rng.randf_range(-46.0, -12.0);
        e.duration = rng.randf_range(0.34, 0.52);
        e.spin = rng.randf_range(-1.4, 1.4);
        ui.feedback.push_back(std::move(e));
    }
}

void ScratchGame::_animate_cell_reveal(int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(ui.cells.size())) return;
    const std::string target = cell_target(index);
    _play_sfx("sfx_scratch", 0.04);
    _play_haptic(18);
    _pulse_control(target, 1.08);
    _emit_scratch_particles(target);
    // RGBA (1.0, 0.86, 0.56, 0.95).
    _emit_float_text(_cell_inline_text(index), target, "#ffdb8ff2", 17);
}

void ScratchGame::_show_shuffle_feedback(int64_t count) {
    _play_sfx("sfx_shuffle", 0.04);
    if (!_control_on_screen("board_panel")) return;
    _pulse_control("board_panel", 1.018);
    // RGBA (0.66, 0.88, 1.0, 0.95).
    _emit_float_text(utf8::format("reshuffle x%lld", static_cast<long long>(count)), "board_panel", "#a8e0fff2",
                     16);
}

// ---- Display settings -----------------------------------------------------------

void ScratchGame::_set_background_mode(bool menu_mode) {
    ui.menu_bg_visible = menu_mode;
    ui.ui_bg_visible = !menu_mode;
}

void ScratchGame::_apply_visual_settings() {
    if (settings_high_contrast) {
        ui.menu_bg_tint = {0.78, 0.72, 0.62, 0.44};
        ui.ui_bg_tint = {0.72, 0.66, 0.56, 0.42};
    } else {
        ui.menu_bg_tint = {1.0, 0.95, 0.88, 0.72};
        ui.ui_bg_tint = {1.0, 0.94, 0.86, 0.58};
    }
    // Both colours are opaque, so the six-digit form loses nothing.
    ui.app_title_label.look.font_color = colors::to_hex(_ui_text_color("#f6d06d"));
    ui.app_subtitle_label.look.font_color = colors::to_hex(_ui_text_color("#b9a98f"));
}

}  // namespace cindermoth
