#pragma once
// The game's sound: one OpenAL source per sound of AUDIO_ASSETS (the loop
// player holds whichever loop plays), buffers decoded from the WAV files with
// libsndfile. The core decides what plays and at which pitch; this only does
// as its feedback events say. With no audio device the game runs silent, and
// a file that will not decode just leaves its sound out.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <map>
#include <string>

#include "core/platform/ordered_map.h"
#include "core/ui/screen_state.h"

namespace cindermoth::app {

class AudioPlayer : public QObject {
    Q_OBJECT
  public:
    // Loads every sound of AUDIO_ASSETS from under the folder that holds "assets/".
    explicit AudioPlayer(const QString& data_dir, QObject* parent = nullptr);
    ~AudioPlayer() override;

    // Which sounds decoded, by key. Reported whether or not a device opened,
    // so a run draws the same pitches on every machine.
    OrderedMap<bool> loaded() const;
    bool has_device() const { return context_ != nullptr; }

    // Plays one event of kind "sfx", "music_cue", "music" or "music_duck";
    // every other kind is not a sound and is ignored.
    void play(const FeedbackEvent& e);

    // What the loop player holds and does, for the tests.
    std::string loop_stream() const { return loop_stream_; }
    double loop_volume_db() const { return loop_volume_db_; }
    // The loop's volume right now, a duck's dip included.
    double loop_gain_db() const { return loop_gain_db_; }
    bool loop_playing() const;
    // Whether a duck's return to the loop's volume is still under way.
    bool ducking() const { return duck_timer_.isActive(); }
    // Moves a running duck forward as if `seconds` had passed, for the tests.
    void advance_duck(double seconds);

    static double gain_from_db(double db);

  private:
    struct Sound {
        unsigned buffer = 0;  // 0: not loaded, or no device to hold it
        unsigned source = 0;
        bool decoded = false;
    };
    bool open_device();
    void load(const std::string& key, const QString& path);
    void play_one_shot(const std::string& key, double pitch, double volume_db);
    void switch_loop(const std::string& stream, double volume_db);
    void stop_loop();
    void set_loop_gain(double db);
    void duck_tick();

    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    std::map<std::string, Sound> sounds_;
    unsigned loop_source_ = 0;
    std::string loop_stream_;
    double loop_volume_db_ = 0.0;
    double loop_gain_db_ = 0.0;

    // A music cue dips the loop and brings it back linearly (in decibels).
    QTimer duck_timer_;
    QElapsedTimer duck_clock_;
    double duck_from_db_ = 0.0;
    double duck_to_db_ = 0.0;
    double duck_seconds_ = 0.0;
    double duck_offset_ = 0.0;  // seconds added by advance_duck
};

}  // namespace cindermoth::app
