/*
 * Checks the feedback events a game queues in `game.ui.feedback` for reveals, shuffles and music,
 * and the colours its contrast setting picks. A test changes a setting or a visibility flag, calls
 * the game method directly, then reads the queue through `Kinds` and `Find`. The queue keeps
 * growing until it is cleared, so tests clear it before looking at a new step. Several tests also
 * compare the generator's state, because feedback takes its random numbers from the same
 * `game.rng` as the deals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "test_support.h"

namespace cindermoth {
namespace {

class FeedbackTest : public ::testing::Test {
  protected:
    // Must stay above `game`: members are built in declaration order, and `game` takes its path
    // from `dir`. Destruction runs in reverse, so the directory also outlives the game.
    testing::TempDir dir;
    ScratchGame game{dir.path()};

    void SetUp() override {
        game.ui.game_root.visible = true;
        game.ui.board_panel.visible = true;
        game.ui.cells[0].visible = true;
        game.game_mode = "scratch";
        game.cell_values = {4, 1, 2, 3, 5, 6};
        game.revealed_cells = {true, false, false, false, false, false};
        game.card_variants.assign(6, "");
    }

    // Lists event kinds in queue order with neighbouring repeats folded into one, so nine chips in
    // a row read as a single "chip". A kind that returns after another one is listed again.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (const FeedbackEvent& e : game.ui.feedback) {
            if (out.empty() || out.back() != e.kind) out.push_back(e.kind);
        }
        return out;
    }
    // Gives the first event of a kind, or null when there is none. The pointer leads into the
    // queue, so use it before the queue is cleared or grows.
    const FeedbackEvent* Find(const std::string& kind) const {
        for (const FeedbackEvent& e : game.ui.feedback) {
            if (e.kind == kind) return &e;
        }
        return nullptr;
    }
    // The generator as it would stand after `draws` reals from where it is now.
    uint64_t StateAfter(int draws) const {
        // Works on a copy, so predicting the state does not move the game's own generator.
        Rng copy = game.rng;
        for (int i = 0; i < draws; ++i) copy.randf();
        return copy.state();
    }
};

// Each setting silences only its own piece, and a piece that does not play
// draws nothing from the run's generator, so later deals stay as they were.
TEST_F(FeedbackTest, CellRevealPlaysWhatItsSettingsAllowAndDrawsOnlyForThat) {
    struct Case {
        bool sfx, haptics, low_effects;
        std::vector<std::string> kinds;
        int draws;  // one pitch per sound, ten per chip
    } cases[] = {
        {true, true, false, {"sfx", "vibrate", "pulse", "chip", "float_text"}, 1 + 90},
        {false, true, false, {"vibrate", "pulse", "chip", "float_text"}, 90},
        {true, false, true, {"sfx"}, 1},
        {false, false, true, {}, 0},
    };
    // The generator is not reset between rows, so each expected state is worked out from where the
    // last row stopped. The first row needs 91 draws: one pitch plus nine chips of ten.
    for (const Case& c : cases) {
        game.ui.feedback.clear();
        game.settings_sfx_enabled = c.sfx;
        game.settings_haptics_enabled = c.haptics;
        game.settings_low_effects = c.low_effects;
        const uint64_t expected = StateAfter(c.draws);
        game._animate_cell_reveal(0);
        EXPECT_EQ(Kinds(), c.kinds) << c.sfx << c.haptics << c.low_effects;
        EXPECT_EQ(game.rng.state(), expected) << c.sfx << c.haptics << c.low_effects;
    }

    // The pieces carry the reveal's own sizes and colours.
    game.ui.feedback.clear();
    game.settings_sfx_enabled = game.settings_haptics_enabled = true;
    game.settings_low_effects = false;
    game._animate_cell_reveal(0);
    ASSERT_NE(Find("sfx"), nullptr);
    EXPECT_EQ(Find("sfx")->name, "sfx_scratch");
    EXPECT_GE(Find("sfx")->value, 0.96);
    EXPECT_LE(Find("sfx")->value, 1.04);
    EXPECT_EQ(Find("sfx")->volume_db, 5.0);
    EXPECT_EQ(Find("vibrate")->value, 18.0);
    EXPECT_EQ(Find("pulse")->name, "cell:0");
    EXPECT_EQ(Find("pulse")->value, 1.08);
    EXPECT_EQ(Find("float_text")->text, game._cell_inline_text(0));
    EXPECT_EQ(Find("float_text")->color, "#ffdb8ff2");
}

// The chips take their ten draws in one fixed order; a reordering would shift
// every later deal of a seeded run.
TEST_F(FeedbackTest, EachChipDrawsItsShapeInOneFixedOrder) {
    game.rng.set_seed(2026);
    // A copy taken after seeding runs in step with the game's generator. The checks below draw
    // from it in the order the chip fields are rolled, so swapping two of them would make the test
    // fail.
    Rng expected = game.rng;
    game._emit_scratch_particles("cell:0");
    ASSERT_EQ(game.ui.feedback.size(), 9u);
    for (const FeedbackEvent& chip : game.ui.feedback) {
        EXPECT_EQ(chip.kind, "chip");
        EXPECT_EQ(chip.index, 0);
        EXPECT_EQ(chip.alpha, expected.randf_range(0.48, 0.82));
        EXPECT_EQ(chip.size, expected.randf_range(3.0, 7.0));
        EXPECT_EQ(chip.height_factor, expected.randf_range(0.55, 1.15));
        EXPECT_EQ(chip.x, expected.randf_range(-16.0, 16.0));
        EXPECT_EQ(chip.y, expected.randf_range(-10.0, 10.0));
        EXPECT_EQ(chip.rotation, expected.randf_range(-0.7, 0.7));
        EXPECT_EQ(chip.drift_x, expected.randf_range(-34.0, 34.0));
        EXPECT_EQ(chip.drift_y, expected.randf_range(-46.0, -12.0));
        EXPECT_EQ(chip.duration, expected.randf_range(0.34, 0.52));
        EXPECT_EQ(chip.spin, expected.randf_range(-1.4, 1.4));
    }
    // Equal states show that the nine chips took their 90 draws and nothing more.
    EXPECT_EQ(game.rng.state(), expected.state());
}

TEST_F(FeedbackTest, ChipsNeedTheirCellOnScreenAndOutOfRangeCellsDoNothing) {
    // A cell that is not on screen gets no chips and draws nothing for them.
    game.ui.cells[0].visible = false;
    // The sound still plays for a hidden cell, so its one pitch draw is expected while the 90 chip
    // draws are not.
    const uint64_t one_pitch = StateAfter(1);
    game._animate_cell_reveal(0);
    EXPECT_EQ(game.rng.state(), one_pitch);
    EXPECT_EQ(Find("chip"), nullptr);

    game.ui.feedback.clear();
    const uint64_t before = game.rng.state();
    // One index below the range and the first one past its end. Neither may queue an event or move
    // the generator.
    for (const int64_t index : {int64_t{-1}, static_cast<int64_t>(game.ui.cells.size())}) {
        game._animate_cell_reveal(index);
    }
    EXPECT_TRUE(game.ui.feedback.empty());
    EXPECT_EQ(game.rng.state(), before);
}

TEST_F(FeedbackTest, ShuffleFloatsItsCountOnlyWhileTheBoardShows) {
    game._show_shuffle_feedback(3);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"sfx", "pulse", "float_text"}));
    EXPECT_EQ(Find("sfx")->name, "sfx_shuffle");
    EXPECT_EQ(Find("pulse")->value, 1.018);
    EXPECT_EQ(Find("float_text")->text, "reshuffle x3");

    game.ui.feedback.clear();
    // With the board hidden the sound still plays, but the pulse and the floating count are
    // dropped.
    game.ui.board_panel.visible = false;
    game._show_shuffle_feedback(2);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"sfx"}));
}

TEST_F(FeedbackTest, MusicCueDucksTheLoopOnlyWithMusicOn) {
    // Starts the table loop first, because the duck event must carry the volume to return to. Its
    // own events are cleared so that the queue holds the cue's alone.
    game._start_table_music();
    game.ui.feedback.clear();

    game.settings_music_enabled = false;
    const uint64_t before = game.rng.state();
    game._play_music_cue("music_cue_win", 0.006);
    EXPECT_TRUE(game.ui.feedback.empty());
    EXPECT_EQ(game.rng.state(), before);

    game.settings_music_enabled = true;
    game._play_music_cue("music_cue_win", 0.006);
    ASSERT_EQ(Kinds(), (std::vector<std::string>{"music_duck", "music_cue"}));
    const FeedbackEvent& duck = game.ui.feedback[0];
    EXPECT_EQ(duck.value, -7.0);
    EXPECT_EQ(duck.volume_db, 4.0);  // back to the table loop's volume
    EXPECT_EQ(duck.duration, 1.8);
    const FeedbackEvent& cue = game.ui.feedback[1];
    EXPECT_EQ(cue.volume_db, 6.0);
    // The second argument is the pitch spread around 1: 0.006 allows 0.994 to 1.006.
    EXPECT_GE(cue.value, 0.994);
    EXPECT_LE(cue.value, 1.006);
}

TEST_F(FeedbackTest, LoopSwitchesRememberTheModeWhileMusicIsOff) {
    game.settings_music_enabled = false;
    game._start_menu_music();
    game._start_table_music();
    // With music off the last requested loop is still remembered, and the first music event is a
    // stop.
    EXPECT_EQ(game.current_music_mode, "table");
    EXPECT_EQ(Find("music")->name, "stop");

    // Turning music on plays the loop of the screen the player is on.
    game.ui.feedback.clear();
    game.settings_music_enabled = true;
    game._apply_audio_settings();
    ASSERT_NE(Find("music"), nullptr);
    EXPECT_EQ(Find("music")->name, "table");
    EXPECT_EQ(Find("music")->text, "music_table_loop");
    EXPECT_EQ(Find("music")->volume_db, 4.0);

    // A sound the front end could not load is skipped without a draw.
    game.ui.feedback.clear();
    game._setup_audio([] {
        OrderedMap<bool> loaded;
        loaded.set("sfx_stamp", false);
        return loaded;
    }());
    const uint64_t before = game.rng.state();
    game._play_sfx("sfx_stamp");
    game._play_sfx("no_such_sound");
    EXPECT_TRUE(game.ui.feedback.empty());
    EXPECT_EQ(game.rng.state(), before);
}

// The title goes from #f6d06d to #f8d98a by moving each channel 0.2 of its distance to 255: 246
// becomes 247.8, 208 becomes 217.4 and 109 becomes 138.2, rounded to 248, 217 and 138. Switching
// the setting off must bring back the plain colours, not lighten them again.
TEST_F(FeedbackTest, HighContrastDarkensTheBackgroundsAndBrightensTheTitles) {
    game.settings_high_contrast = true;
    game._apply_visual_settings();
    EXPECT_EQ(game.ui.menu_bg_tint, (std::array<double, 4>{0.78, 0.72, 0.62, 0.44}));
    EXPECT_EQ(game.ui.ui_bg_tint, (std::array<double, 4>{0.72, 0.66, 0.56, 0.42}));
    // #f6d06d moved a fifth of the way to white.
    EXPECT_EQ(game.ui.app_title_label.look.font_color, "#f8d98a");

    game.settings_high_contrast = false;
    game._apply_visual_settings();
    EXPECT_EQ(game.ui.menu_bg_tint, (std::array<double, 4>{1.0, 0.95, 0.88, 0.72}));
    EXPECT_EQ(game.ui.app_title_label.look.font_color, "#f6d06d");
    EXPECT_EQ(game.ui.app_subtitle_label.look.font_color, "#b9a98f");
}

}  // namespace
}  // namespace cindermoth
