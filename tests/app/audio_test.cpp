// The sound and vibration layers against the core's feedback events. CI runs
// these with OpenAL's null driver, so a device opens but nothing is heard.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/audio_player.h"
#include "app/haptics.h"
#include "app/main_window.h"
#include "core/ui/audio_assets.h"
#include "seeded_sources.h"

namespace cindermoth::app {
namespace {

QString data_dir() {
    return QDir::cleanPath(QStringLiteral(CINDERMOTH_ASSET_DIR "/.."));
}

FeedbackEvent music(const std::string& name, const std::string& stream, double volume_db) {
    FeedbackEvent e;
    e.kind = "music";
    e.name = name;
    e.text = stream;
    e.volume_db = volume_db;
    return e;
}

TEST(AudioPlayerTest, LoopSwitchesStopAndDucksFollowTheEvents) {
    AudioPlayer player(data_dir());
    for (const auto& [key, ok] : player.loaded()) EXPECT_TRUE(ok) << key;
    ASSERT_TRUE(player.has_device()) << "no OpenAL device, even the null one";

    player.play(music("menu", "music_menu_loop", 3.0));
    EXPECT_EQ(player.loop_stream(), "music_menu_loop");
    EXPECT_TRUE(player.loop_playing());
    EXPECT_EQ(player.loop_gain_db(), 3.0);

    player.play(music("table", "music_table_loop", 4.0));
    EXPECT_EQ(player.loop_stream(), "music_table_loop");
    EXPECT_TRUE(player.loop_playing());

    // A cue dips the loop to -7 dB and brings it back to the mode's volume.
    FeedbackEvent duck;
    duck.kind = "music_duck";
    duck.value = -7.0;
    duck.volume_db = 4.0;
    duck.duration = 1.8;
    player.play(duck);
    EXPECT_TRUE(player.ducking());
    EXPECT_LT(player.loop_gain_db(), -6.0);
    player.advance_duck(0.9);
    EXPECT_GT(player.loop_gain_db(), -7.0);
    EXPECT_LT(player.loop_gain_db(), 4.0);
    player.advance_duck(1.0);
    EXPECT_FALSE(player.ducking());
    EXPECT_EQ(player.loop_gain_db(), 4.0);

    player.play(music("stop", "", 0.0));
    EXPECT_FALSE(player.loop_playing());
    EXPECT_EQ(player.loop_stream(), "music_table_loop");  // turning music on resumes this loop

    // One-shot cues and events that are not sounds never disturb the loop.
    FeedbackEvent cue;
    cue.kind = "sfx";
    cue.name = "sfx_scratch";
    cue.value = 1.02;
    cue.volume_db = 5.0;
    player.play(cue);
    FeedbackEvent pulse;
    pulse.kind = "pulse";
    pulse.name = "board_panel";
    player.play(pulse);
    EXPECT_FALSE(player.loop_playing());
}

TEST(AudioPlayerTest, MissingOrBrokenFilesAreLeftOutWithoutStoppingAnything) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath("assets/audio");
    // One file that is not a sound at all; the rest are missing.
    QFile broken(dir.filePath(QString::fromUtf8(SFX_SCRATCH.data(), static_cast<int>(SFX_SCRATCH.size()))));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("RIFF-not-really");
    broken.close();

    AudioPlayer player(dir.path());
    for (const auto& [key, ok] : player.loaded()) EXPECT_FALSE(ok) << key;
    player.play(music("menu", "music_menu_loop", 3.0));
    EXPECT_FALSE(player.loop_playing());
    EXPECT_EQ(player.loop_stream(), "");
    FeedbackEvent cue;
    cue.kind = "sfx";
    cue.name = "sfx_scratch";
    player.play(cue);  // must not crash
}

TEST(AudioPlayerTest, DecibelsBecomeGain) {
    EXPECT_DOUBLE_EQ(AudioPlayer::gain_from_db(0.0), 1.0);
    EXPECT_NEAR(AudioPlayer::gain_from_db(6.0), 1.995, 0.001);
    EXPECT_NEAR(AudioPlayer::gain_from_db(-7.0), 0.447, 0.001);
}

TEST(HapticsTest, OnlyAMobilePlatformVibrates) {
    struct Case {
        const char* product;
        bool mobile;
    } cases[] = {{"android", true}, {"ios", true}, {"ubuntu", false}, {"windows", false}, {"macos", false}};
    for (const Case& c : cases) EXPECT_EQ(Haptics::_is_mobile(c.product), c.mobile) << c.product;

    Haptics desktop(false);
    desktop.vibrate(42);
    EXPECT_TRUE(desktop.requests().empty());

    Haptics phone(true);
    phone.vibrate(18);
    phone.vibrate(0);
    EXPECT_EQ(phone.requests(), std::vector<int>{18});
}

TEST(AudioPlayerTest, TheWindowReportsItsSoundsAndPlaysTheMenuLoop) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MainWindow window(dir.path().toStdString());
    testing::seed_run(window.game());
    ASSERT_NE(window.audio_player(), nullptr);
    // The core knows every sound loaded, so it draws pitches for them.
    for (const auto& [key, ok] : window.game().loaded_assets) EXPECT_TRUE(ok) << key;
    EXPECT_EQ(window.audio_player()->loop_stream(), "music_menu_loop");
    EXPECT_EQ(window.audio_player()->loop_playing(), window.game().settings_music_enabled);
    // This desktop never vibrates, whatever the setting.
    EXPECT_FALSE(window.haptics()->is_mobile());
    window.game()._play_haptic(24);
    window.sync();
    EXPECT_TRUE(window.haptics()->requests().empty());
}

}  // namespace
}  // namespace cindermoth::app
