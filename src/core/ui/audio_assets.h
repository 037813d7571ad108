#pragma once
// The game's sounds: one table shared by the core, which names a sound by its
// key and decides whether it plays, and the front end, which loads the files
// and reports back which keys it could load.

#include <string_view>

namespace cindermoth {

struct AudioAsset {
    std::string_view key;   // the name the core's feedback events use
    std::string_view path;  // relative to the game's data folder
    double volume_db;       // playback volume; the loops take theirs from the mode
    bool loop;
};

inline constexpr std::string_view MUSIC_MENU_LOOP = "assets/audio/menu_bgm_loop.wav";
inline constexpr std::string_view MUSIC_TABLE_LOOP = "assets/audio/bgm_loop.wav";
inline constexpr std::string_view MUSIC_CUE_WIN = "assets/audio/music_cue_win.wav";
inline constexpr std::string_view MUSIC_CUE_TENSION = "assets/audio/music_cue_tension.wav";
inline constexpr std::string_view SFX_SCRATCH = "assets/audio/scratch.wav";
inline constexpr std::string_view SFX_POPUP = "assets/audio/popup.wav";
inline constexpr std::string_view SFX_STAMP = "assets/audio/stamp.wav";
inline constexpr std::string_view SFX_BUY = "assets/audio/buy.wav";
inline constexpr std::string_view SFX_SHUFFLE = "assets/audio/shuffle.wav";
inline constexpr std::string_view SFX_BIG_COMBO = "assets/audio/big_combo.wav";

// The two loop streams of the music player, by key.
inline constexpr std::string_view MUSIC_MENU_STREAM = "music_menu_loop";
inline constexpr std::string_view MUSIC_TABLE_STREAM = "music_table_loop";

inline constexpr AudioAsset AUDIO_ASSETS[] = {
    {MUSIC_MENU_STREAM, MUSIC_MENU_LOOP, 3.0, true},
    {MUSIC_TABLE_STREAM, MUSIC_TABLE_LOOP, 4.0, true},
    {"music_cue_win", MUSIC_CUE_WIN, 6.0, false},
    {"music_cue_tension", MUSIC_CUE_TENSION, 5.0, false},
    {"sfx_scratch", SFX_SCRATCH, 5.0, false},
    {"sfx_stamp", SFX_STAMP, 4.0, false},
    {"sfx_popup", SFX_POPUP, 3.0, false},
    {"sfx_buy", SFX_BUY, 2.0, false},
    {"sfx_shuffle", SFX_SHUFFLE, 3.0, false},
    {"sfx_big_combo", SFX_BIG_COMBO, 5.0, false},
};

// The asset of a key, or nullptr for a name no sound has.
constexpr const AudioAsset* find_audio_asset(std::string_view key) {
    for (const AudioAsset& a : AUDIO_ASSETS) {
        if (a.key == key) return &a;
    }
    return nullptr;
}

// How far the loop dips under a music cue, and how long it takes to come back.
inline constexpr double MUSIC_DUCK_DB = -7.0;
inline constexpr double MUSIC_DUCK_RETURN_SECONDS = 1.8;

}  // namespace cindermoth
